/*
 * Keeps resolved script functions in a list of entries, with an open-addressed table of their
 * positions beside it. Find hashes both names and probes the table; Add appends an entry and
 * indexes it, growing the table when it would pass half full; Keep stores the function object with
 * the dictionary version it came from. Entries sit behind unique pointers, so growth leaves the
 * addresses that handles hold unchanged.
 */
#include "ScriptFunctionCache.h"

#include <cstring>

namespace
{
// Eight bytes at a time: a call hashes its two names, and a path is some
// forty bytes long.
uint64_t Mix(uint64_t h, const std::string& text)
{
    const char* p = text.data();
    size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8)
    {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15u;
        h ^= h >> 29;
    }
    // The last bytes: the eight that end the text when it has that many
    // (read again, overlapping), else byte by byte.
    uint64_t tail = 0;
    if (text.size() >= 8)
        std::memcpy(&tail, text.data() + text.size() - 8, 8);
    else
        for (size_t i = 0; i < n; ++i)
            tail |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    // The length enters the top byte, so "a" and "a" plus a zero byte, whose tails are equal,
    // still differ.
    h = (h ^ tail ^ (uint64_t(text.size()) << 56)) * 0x9E3779B97F4A7C15u;
    return h ^ (h >> 32);
}
} // namespace

ScriptFunctionCache::~ScriptFunctionCache()
{
    // The interpreter may be gone by now: its objects are not touched.
}

uint64_t ScriptFunctionCache::Hash(const std::string& file, const std::string& function)
{
    return Mix(Mix(0x243F6A8885A308D3u, file), function);
}

ScriptFunctionCache::tagEntry* ScriptFunctionCache::Find(const std::string& file, const std::string& function) const
{
    if (m_Slots.empty())
        return nullptr;
    const size_t mask = m_Slots.size() - 1;
    // At least half the slots are 0, so the probe for an unknown pair ends.
    for (size_t i = size_t(Hash(file, function)) & mask; m_Slots[i] != 0; i = (i + 1) & mask)
    {
        tagEntry* entry = m_Entries[m_Slots[i] - 1].get();
        if (entry->File == file && entry->Function == function)
            return entry;
    }
    return nullptr;
}

ScriptFunctionCache::tagEntry* ScriptFunctionCache::Add(const std::string& file, const std::string& function,
                                                        const std::string& path, tagModuleDict* module)
{
    PyObject* name = PyUnicode_FromStringAndSize(function.data(), Py_ssize_t(function.size()));
    if (!name)
    {
        PyErr_Clear();
        return nullptr;
    }
    PyUnicode_InternInPlace(&name);
    auto entry = std::make_unique<tagEntry>();
    entry->File = file;
    entry->Function = function;
    entry->Path = path;
    entry->Module = module;
    entry->Name = name;
    m_Entries.push_back(std::move(entry));
    // The first entry finds no slots and makes 16; the ninth gives 18 > 16 and doubles them.
    if ((m_Entries.size()) * 2 > m_Slots.size())
        Grow();
    else
        Index(m_Entries.size() - 1);
    return m_Entries.back().get();
}

void ScriptFunctionCache::Keep(tagEntry& entry, PyObject* dict, PyObject* callable)
{
    // Taken before the old reference goes, so keeping the same object again cannot free it.
    Py_INCREF(callable);
    Py_XSETREF(entry.Callable, callable);
    entry.Dict = dict;
    entry.Version = Version(dict);
}

void ScriptFunctionCache::Index(size_t entry)
{
    const size_t mask = m_Slots.size() - 1;
    size_t i = size_t(Hash(m_Entries[entry]->File, m_Entries[entry]->Function)) & mask;
    while (m_Slots[i] != 0)
        i = (i + 1) & mask;
    m_Slots[i] = uint32_t(entry + 1);
}

void ScriptFunctionCache::Grow()
{
    // Sizes stay powers of two, which the masks in Find and Index need.
    m_Slots.assign(std::max<size_t>(16, m_Slots.size() * 2), 0);
    for (size_t i = 0; i < m_Entries.size(); ++i)
        Index(i);
}

void ScriptFunctionCache::Forget()
{
    for (auto& entry : m_Entries)
    {
        Py_CLEAR(entry->Callable);
        entry->Dict = nullptr;
    }
}

void ScriptFunctionCache::Clear()
{
    for (auto& entry : m_Entries)
    {
        Py_CLEAR(entry->Callable);
        Py_CLEAR(entry->Name);
    }
    m_Entries.clear();
    m_Slots.clear();
    // Older handles now fail Resolve's comparison instead of reaching a freed entry.
    ++m_Generation;
}
