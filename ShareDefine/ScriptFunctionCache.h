#pragma once
// The script functions that the host has called, by the file and function
// names its callers give: which script file and module entry a file name
// resolves to, the function's name as an interpreter object, and the function
// object found under it with the version of the module dictionary it was found
// in. A call whose dictionary is unchanged since (the same dictionary, the same
// version) calls the kept function object, which is what a lookup by name
// would find; any change of the dictionary (a script that assigns a global, a
// reload) makes the next call look the function up again.
//
// Owned by the script host; used with the interpreter lock held. Clear drops
// every entry with its references (all scripts loaded again); Forget drops
// the function objects alone (one module reloaded).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tagModuleDict.h"

class ScriptFunctionCache
{
public:
    struct tagEntry
    {
        // As the callers name them.
        std::string File;
        std::string Function;
        // The resolved script file and its module entry (which lives as long
        // as the host).
        std::string Path;
        tagModuleDict* Module = nullptr;
        // The function name as an interned text object (a reference).
        PyObject* Name = nullptr;
        // The dictionary and version the function object was found in; the
        // function object itself is a reference, or null.
        PyObject* Dict = nullptr;
        uint64_t Version = 0;
        PyObject* Callable = nullptr;
    };

    // What a caller that calls one function again and again keeps to reach
    // its entry without the names: good until the cache drops its entries
    // (Clear), after which it reaches nothing.
    struct tagHandle
    {
        const ScriptFunctionCache* Cache = nullptr;
        tagEntry* Entry = nullptr;
        uint32_t Generation = 0;
    };

    ScriptFunctionCache() = default;
    ~ScriptFunctionCache();
    ScriptFunctionCache(const ScriptFunctionCache&) = delete;
    ScriptFunctionCache& operator=(const ScriptFunctionCache&) = delete;

    // The entry of a file and function, or null.
    tagEntry* Find(const std::string& file, const std::string& function) const;
    // Adds the entry of a file and function that Find does not know; null
    // when the interpreter cannot make the name object.
    tagEntry* Add(const std::string& file, const std::string& function, const std::string& path,
                  tagModuleDict* module);

    // The entry a handle reaches, or null when it reaches none (made by
    // another cache, or before the entries were last dropped).
    tagEntry* Resolve(const tagHandle& handle) const
    {
        return handle.Cache == this && handle.Generation == m_Generation ? handle.Entry : nullptr;
    }
    tagHandle MakeHandle(tagEntry* entry) const { return tagHandle{this, entry, m_Generation}; }

    // The kept function object when the dictionary is unchanged since it was
    // found there; null otherwise.
    static PyObject* KeptCallable(const tagEntry& entry, PyObject* dict)
    {
        return entry.Callable && entry.Dict == dict && Version(dict) == entry.Version ? entry.Callable : nullptr;
    }
    // Keeps the function object found in the dictionary now.
    static void Keep(tagEntry& entry, PyObject* dict, PyObject* callable);
    // The version of a dictionary: it changes with every change of its content.
    static uint64_t Version(PyObject* dict)
    {
        return reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
    }

    // Drops every function object kept; the entries stay.
    void Forget();
    // Drops every entry.
    void Clear();
    int GetCount() const { return int(m_Entries.size()); }

private:
    static uint64_t Hash(const std::string& file, const std::string& function);
    void Index(size_t entry);
    void Grow();

    std::vector<std::unique_ptr<tagEntry>> m_Entries;
    // Counts the times the entries were dropped; handles carry it.
    uint32_t m_Generation = 1;
    // Open addressing: entry position + 1, 0 for a free slot; at most half full.
    std::vector<uint32_t> m_Slots;
};
