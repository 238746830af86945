/*
 * Parses the whole file into a fresh table of rows, puts it in force in one step, and answers
 * typed reads from the row selected afterwards. Reads by name search that row and convert the text
 * each time. Reads through a handle keep the result in a slot of this object, stamped with the
 * table version. Whatever changes the table or the selection must therefore call TableChanged, or
 * handles would answer from the old row. Only the registry of key names takes a lock; loads,
 * selections and reads on one object take none, and a handle read may write its slot.
 */
#include "CConfigEx.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "LogFront.h"
#include "TextHelpers.h"

namespace
{
// The lines of a text file as the class library's string list reads them: CR,
// LF and CR LF each end a line; a last line without an end still counts, and an
// end after the last line adds no empty line.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Cannot read file \"" + path + "\". " + std::strerror(errno));

    std::vector<std::string> lines;
    std::string cur;
    // Tells a last line without an end from nothing after the last end. "a\r\n\nb" gives "a", an
    // empty line and "b", while "a\n" gives only "a".
    bool pending = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '\r' || c == '\n')
        {
            lines.push_back(cur);
            cur.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        else
        {
            cur += c;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(cur);
    return lines;
}

// The class library's text-to-integer conversion: leading blanks, an optional
// sign, then decimal digits or a hexadecimal number written "$1F" or "0x1F"; the
// whole text must be used and the value must fit 32 bits (hexadecimal up to
// 8 digits, read as the bits of the integer).
bool TextToInt(const std::string& text, int& value, std::string& error)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    // The sign stands before the prefix: "-$1F" is -31, while "$-1F" fails for want of a digit.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$')
    {
        base = 16;
        ++i;
    }
    else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    {
        base = 16;
        i += 2;
    }
    uint64_t acc = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i, ++digits)
    {
        char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        acc = acc * base + static_cast<uint64_t>(d);
        // Leaving here skips the loop's ++i, so the text counts as not fully used even when its
        // last digit caused the overflow: "4294967296" stops at index 9 of 10. Stopping this early
        // also keeps the 64-bit sum from wrapping.
        if (acc > 0xFFFFFFFFull)
            break;
    }
    // An empty text, a lone sign or a lone "0x" has no digits; "12 " stops at the blank and fails
    // too.
    bool ok = digits > 0 && i == text.size();
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (ok && base == 10)
        ok = negative ? acc <= static_cast<uint64_t>(INT_MAX) + 1 : acc <= static_cast<uint64_t>(INT_MAX);
    if (!ok)
    {
        error = "'" + text + "' is not a valid integer value";
        return false;
    }
    if (base == 16)
    {
        // "$FFFFFFFF" becomes -1. Negating while still unsigned wraps instead of overflowing, so
        // "-$1" is also -1.
        uint32_t bits = static_cast<uint32_t>(acc);
        if (negative)
            bits = 0u - bits;
        value = static_cast<int>(bits);
    }
    else
        value = negative ? static_cast<int>(-static_cast<int64_t>(acc)) : static_cast<int>(acc);
    return true;
}

// Each of these formats takes two strings, the file name and then the key or the conversion error.
// They reach the logger through parameters, so the compiler won't check a changed placeholder
// against its arguments.
const char* const kMissingKey = "Config file %s can not find conig key = %s";
const char* const kMissingBoolKey = "Config file %s can not find config key = %s";
const char* const kInvalidIntErr = "CConfigEx::GetInt!Invalid config value. file %s err = %s";
const char* const kInvalidBool = "CConfigEx::GetBool!Invalid config value. file %s err = %s";

// The names of every handle's key, by handle; a name is registered once and
// never removed, so a reference to it stays good.
struct KeyNames
{
    std::mutex Lock;
    // Each string has its own allocation, so growth of the vector moves the pointers but not the
    // names that GetName has handed out.
    std::vector<std::unique_ptr<std::string>> Names;
};

KeyNames& TheKeyNames()
{
    // Built on first use, so a handle that is itself a static object can register before this
    // file's own statics would be ready.
    static KeyNames names;
    return names;
}
} // namespace

// Handles of the same name share one index, in force for every CConfigEx object. Building one
// takes the lock and scans all names, so a handle is worth keeping rather than making anew for
// each read.
CConfigEx::Key::Key(const std::string& name)
{
    KeyNames& names = TheKeyNames();
    std::lock_guard<std::mutex> lock(names.Lock);
    for (size_t i = 0; i < names.Names.size(); ++i)
        if (*names.Names[i] == name)
        {
            m_Index = i;
            return;
        }
    m_Index = names.Names.size();
    names.Names.push_back(std::make_unique<std::string>(name));
}

const std::string& CConfigEx::Key::GetName() const
{
    // The lock guards the vector against a registration on another thread; the returned name is
    // read after the lock is released.
    KeyNames& names = TheKeyNames();
    std::lock_guard<std::mutex> lock(names.Lock);
    return *names.Names[m_Index];
}

CConfigEx::CConfigEx() : m_Rows(std::make_unique<Rows>(true)) {}

CConfigEx::~CConfigEx() = default;

void CConfigEx::Reset()
{
    // The current row belongs to the table cleared next, so the pointer goes first. The file name
    // stays as it was.
    m_CurConfig = nullptr;
    m_Rows->Clear();
    TableChanged();
}

bool CConfigEx::LoadFromFile(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
    {
        GetLog()->ConfigError("Config file:%s not exist!", path.c_str());
        return false;
    }
    if (S_ISDIR(st.st_mode))
    {
        GetLog()->ConfigError("Config file:%s is a directory!", path.c_str());
        return false;
    }
    try
    {
        // The new table is built aside and only replaces the old one when every
        // line has been accepted.
        std::vector<std::string> lines = ReadLines(path);
        // One line of keys and at least one row are needed.
        if (lines.size() < 2)
        {
            GetLog()->ConfigError("Not available config in config file:%s", path.c_str());
            return false;
        }
        // Every tab separates; empty parts are kept.
        std::vector<std::string> keys;
        SplitStr(lines[0], "\t", keys);
        auto rows = std::make_unique<Rows>(true);
        std::vector<std::string> values;
        for (size_t i = 1; i < lines.size(); ++i)
        {
            SplitStr(lines[i], "\t", values);
            if (values.size() != keys.size())
            {
                GetLog()->ConfigError("Invalid config in %s:Value count(%d) is not equal to key count(%d), config line = %d",
                                      path.c_str(), static_cast<int>(values.size()), static_cast<int>(keys.size()),
                                      static_cast<int>(i));
                return false;
            }
            if (values[0].empty())
            {
                GetLog()->ConfigError("Config file %s line %d config name should not be empty!", path.c_str(),
                                      static_cast<int>(i));
                return false;
            }
            // A repeated row name finds its earlier row again, so its first key is already there
            // and the load fails as a duplicate below. A key named twice in the first line fails
            // in the same way at the first row.
            Row* row = rows->Find(values[0]);
            if (!row)
            {
                row = new Row(true);
                rows->Add(values[0], row);
            }
            // Column 0 holds the row's name and is not stored as a value; the first key's own name
            // is never used.
            for (size_t j = 1; j < keys.size(); ++j)
            {
                if (!row->Add(keys[j], new std::string(values[j])))
                {
                    GetLog()->ConfigError("Config file %s line %d column %d have duplicate congfig key name:%s!",
                                          path.c_str(), static_cast<int>(i), static_cast<int>(j), keys[j].c_str());
                    return false;
                }
            }
        }
        // Copying the path can throw, so it comes before the old table is given up. The move then
        // deletes the old rows, which leaves the selected row pointer and the handles' values
        // stale until the next two lines reset them.
        m_FileName = path;
        m_Rows = std::move(rows);
        m_CurConfig = nullptr;
        TableChanged();
        return true;
    }
    catch (const std::exception& e)
    {
        // The unfinished table is freed on the way here, and the one in force has not been
        // touched.
        GetLog()->SystemError("CConfigEx::LoadFromFile %s!Exception:%s", path.c_str(), e.what());
    }
    catch (...)
    {
        GetLog()->SystemError("CConfigEx::LoadFromFile %s!Unknown error!", path.c_str());
    }
    return false;
}

bool CConfigEx::SelectConfig(const std::string& name)
{
    Row* row = m_Rows->Find(name);
    // Counted before the outcome is known, because a failed selection changes the current row as
    // well, to none.
    TableChanged();
    if (!row)
    {
        m_CurConfig = nullptr;
        GetLog()->ConfigError("Config file %s can not find config name = %s", m_FileName.c_str(), name.c_str());
        return false;
    }
    m_CurConfig = row;
    return true;
}

// Fills value only for Present. No row and an empty value are silent; only a key that the row
// lacks writes a line.
CConfigEx::ValueState CConfigEx::FindValue(const std::string& key, const char* missingFormat, std::string& value)
{
    if (!m_CurConfig)
        return ValueState::NoRow;
    const std::string* found = m_CurConfig->Find(key);
    if (!found)
    {
        GetLog()->ConfigError(missingFormat, m_FileName.c_str(), key.c_str());
        return ValueState::Missing;
    }
    if (found->empty())
        return ValueState::Empty;
    value = *found;
    return ValueState::Present;
}

std::string CConfigEx::GetString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    return FindValue(key, kMissingKey, value) == ValueState::Present ? value : defaultValue;
}

int CConfigEx::ReadInt(const std::string& key, int defaultValue, const char* missingFormat, const char* invalidFormat,
                       bool& ok)
{
    // Lets the caller tell a real value from a default that happens to be the same number.
    ok = false;
    std::string text;
    if (FindValue(key, missingFormat, text) != ValueState::Present)
        return defaultValue;
    int value = 0;
    std::string error;
    if (!TextToInt(text, value, error))
    {
        GetLog()->ConfigError(invalidFormat, m_FileName.c_str(), error.c_str());
        return defaultValue;
    }
    ok = true;
    return value;
}

int CConfigEx::GetInt(const char* key, int defaultValue)
{
    bool ok;
    // A null key is looked up as an empty name.
    return ReadInt(key ? key : "", defaultValue, kMissingKey, "CConfigEx::GetInt!Invalid config value. file %s error = %s",
                   ok);
}

int CConfigEx::GetInt(const std::string& key, int defaultValue)
{
    bool ok;
    return ReadInt(key, defaultValue, kMissingKey, kInvalidIntErr, ok);
}

bool CConfigEx::GetBool(const std::string& key, bool defaultValue)
{
    bool ok;
    // The 0 is only a filler, dropped unless ok is set. "2" is true; the text "true" is no integer
    // and gives the default with a line.
    int value = ReadInt(key, 0, kMissingBoolKey, kInvalidBool, ok);
    return ok ? value != 0 : defaultValue;
}

// The slot is chosen by the handle's index, and slots are added as handles are first read. The
// reference holds only until a later call grows the vector.
const CConfigEx::tagKeyValue& CConfigEx::KeyValue(const Key& key)
{
    if (key.m_Index >= m_KeyValues.size())
        m_KeyValues.resize(key.m_Index + 1);
    tagKeyValue& kv = m_KeyValues[key.m_Index];
    if (kv.Version == m_Version)
        return kv;
    // Stamped before the search, so a missing row, missing key or empty value is remembered too
    // and not searched for again until the table changes. The fresh value also clears an error
    // left from the previous row.
    kv = tagKeyValue();
    kv.Version = m_Version;
    if (!m_CurConfig)
        return kv;
    const std::string* found = m_CurConfig->Find(key.GetName());
    if (!found)
        kv.State = ValueState::Missing;
    else if (found->empty())
        kv.State = ValueState::Empty;
    else
    {
        kv.State = ValueState::Present;
        kv.IsInt = TextToInt(*found, kv.Value, kv.Error);
    }
    return kv;
}

int CConfigEx::ReadInt(const Key& key, int defaultValue, const char* missingFormat, const char* invalidFormat, bool& ok)
{
    // With no row or an empty value, neither line below is written and the default is returned
    // silently.
    const tagKeyValue& kv = KeyValue(key);
    ok = kv.State == ValueState::Present && kv.IsInt;
    if (ok)
        return kv.Value;
    // The lines of a read by name, at every read.
    if (kv.State == ValueState::Missing)
        GetLog()->ConfigError(missingFormat, m_FileName.c_str(), key.GetName().c_str());
    else if (kv.State == ValueState::Present)
        GetLog()->ConfigError(invalidFormat, m_FileName.c_str(), kv.Error.c_str());
    return defaultValue;
}

// Reached when the inline lookup has no integer to give. If this read finds one, its slot answers
// the next reads without coming here.
int CConfigEx::ReadKeyInt(const Key& key, int defaultValue)
{
    bool ok;
    return ReadInt(key, defaultValue, kMissingKey, kInvalidIntErr, ok);
}

bool CConfigEx::ReadKeyBool(const Key& key, bool defaultValue)
{
    bool ok;
    const int value = ReadInt(key, 0, kMissingBoolKey, kInvalidBool, ok);
    return ok ? value != 0 : defaultValue;
}

// Gives other code the same conversion rules and error text as the table's own reads.
bool ConfigTextToInt(const std::string& text, int& value, std::string& error)
{
    return TextToInt(text, value, error);
}
