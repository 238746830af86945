#pragma once
// A settings table read from a tab-separated text file: the first line names the
// keys, every further line is a row name followed by one value per key. The owner
// loads the file, selects one row by name and reads typed values of that row.
//
// A load that fails keeps the table that was in force before it, whole, with its
// file name and selected row: a broken file never leaves a half-read table behind
// for the getters or a later reload.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AIndexListPro.h"

class CConfigEx
{
public:
    // A handle of a key, for code that reads the same key very often (the
    // sight refresh reads its keys for every object of every frame): the
    // value of the current row is found and converted once per load or
    // selection, and a read through the handle answers from there. What it
    // answers, and the lines it writes, are those of the read by name.
    class Key
    {
    public:
        explicit Key(const std::string& name);
        const std::string& GetName() const;

    private:
        friend class CConfigEx;
        size_t m_Index;
    };

    CConfigEx();
    ~CConfigEx();
    CConfigEx(const CConfigEx&) = delete;
    CConfigEx& operator=(const CConfigEx&) = delete;

    // No current row; every row deleted.
    void Reset();
    // Reads the table; on success no row is selected. False (with a ConfigError or
    // SystemError line) when the file is missing, a directory, unreadable or malformed.
    bool LoadFromFile(const std::string& path);
    // Makes the named row current; false (and no current row) when there is none.
    bool SelectConfig(const std::string& name);

    // The key's value in the current row; the default when there is no current
    // row or the value is empty, and (with a line) when the row lacks the key.
    std::string GetString(const std::string& key, const std::string& defaultValue);
    // The value as a 32-bit integer; the default as GetString, and (with a line)
    // when the text is not an integer.
    int GetInt(const char* key, int defaultValue);
    // The same, for the sight refresh, which reads its keys as texts; its
    // conversion line reads "err =" where the other reads "error =".
    int GetInt(const std::string& key, int defaultValue);
    // Whether the integer value is not 0; the default as GetInt.
    bool GetBool(const std::string& key, bool defaultValue);
    // GetInt (the sight refresh's overload) and GetBool through a handle. A
    // value found and converted since the table last changed is answered in
    // line: the sight refresh reads its keys this way for every object of
    // every frame.
    int GetInt(const Key& key, int defaultValue)
    {
        if (const tagKeyValue* kv = FoundInt(key))
            return kv->Value;
        return ReadKeyInt(key, defaultValue);
    }
    bool GetBool(const Key& key, bool defaultValue)
    {
        if (const tagKeyValue* kv = FoundInt(key))
            return kv->Value != 0;
        return ReadKeyBool(key, defaultValue);
    }

    // The path of the table now in force (empty before the first good load).
    const std::string& GetFileName() const { return m_FileName; }
    // Whether a row is selected.
    bool HasCurrentConfig() const { return m_CurConfig != nullptr; }

private:
    // Key -> value of one row; owns its values.
    using Row = AIndexListPro<std::string, std::string>;
    // Row name -> row; owns its rows.
    using Rows = AIndexListPro<std::string, Row>;
    enum class ValueState
    {
        NoRow,
        Missing,
        Empty,
        Present,
    };

    // What a handle's key holds in the current row, found once per version
    // of the table.
    struct tagKeyValue
    {
        uint64_t Version = 0;
        ValueState State = ValueState::NoRow;
        bool IsInt = false;
        int Value = 0;
        // The conversion's error message when the text is not an integer.
        std::string Error;
    };

    ValueState FindValue(const std::string& key, const char* missingFormat, std::string& value);
    int ReadInt(const std::string& key, int defaultValue, const char* missingFormat, const char* invalidFormat,
                bool& ok);
    // The value of a handle's key, found anew when the table changed since.
    const tagKeyValue& KeyValue(const Key& key);
    int ReadInt(const Key& key, int defaultValue, const char* missingFormat, const char* invalidFormat, bool& ok);
    // The value of a handle's key when it is in force and an integer, found
    // since the table last changed; null otherwise.
    const tagKeyValue* FoundInt(const Key& key) const
    {
        if (key.m_Index >= m_KeyValues.size())
            return nullptr;
        const tagKeyValue& kv = m_KeyValues[key.m_Index];
        return kv.Version == m_Version && kv.State == ValueState::Present && kv.IsInt ? &kv : nullptr;
    }
    // GetInt and GetBool of a handle whose value is not found yet, or not
    // an integer in force: found anew, with the lines of a read by name.
    int ReadKeyInt(const Key& key, int defaultValue);
    bool ReadKeyBool(const Key& key, bool defaultValue);
    // The table or its current row changed: every handle's value is found anew.
    void TableChanged() { ++m_Version; }

    // Names and keys compare byte for byte. Never null.
    std::unique_ptr<Rows> m_Rows;
    Row* m_CurConfig = nullptr;
    std::string m_FileName;
    // Starts at 1, so that no handle's value counts as found before a read.
    uint64_t m_Version = 1;
    std::vector<tagKeyValue> m_KeyValues;
};

// The class library's text-to-integer conversion that the settings table
// uses: leading blanks, a sign, decimal digits or "$1F" / "0x1F"; the whole
// text must be used and the value fit 32 bits. False with the conversion's
// message ("'abc' is not a valid integer value") otherwise.
bool ConfigTextToInt(const std::string& text, int& value, std::string& error);
