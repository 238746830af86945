/*
 * Turns ini text into a map of sections, each a map of keys to values, and looks values up in it.
 * Load reads the whole file and hands it to Parse; both start by clearing the old content. Names
 * are folded to lower case when stored and again when searched, so both sides must go through
 * Fold, while m_Order keeps each section's first spelling. The static parsers turn a found text
 * into a number or flag.
 */
#include "IniFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
} // namespace

// Folds only the ASCII letters, independent of the locale; other bytes must match exactly.
std::string IniFile::Fold(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IniFile::Load(const std::string& path)
{
    m_Sections.clear();
    m_Order.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    Parse(text.str());
    return true;
}

void IniFile::Parse(const std::string& text)
{
    m_Sections.clear();
    m_Order.clear();
    std::string section;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[')
        {
            size_t close = line.find(']');
            if (close == std::string::npos)
                continue; // not a section line, not a key line
            section = Trim(line.substr(1, close - 1));
            // A section that appears again adds its keys to the first one and is not listed twice.
            if (m_Sections.emplace(Fold(section), std::map<std::string, std::string>()).second)
                m_Order.push_back(section);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        // Runs after the trim, so blanks inside the quotes survive. The size test leaves a lone
        // quote as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (key.empty())
            continue;
        // Inserts only for keys ahead of any section line, as a section line has already made its
        // own entry.
        auto [it, inserted] = m_Sections.emplace(Fold(section), std::map<std::string, std::string>());
        if (inserted)
            m_Order.push_back(section);
        // emplace does not overwrite, which is what lets the first of two equal keys win.
        it->second.emplace(Fold(key), value);
    }
}

bool IniFile::HasSection(const std::string& section) const
{
    return m_Sections.count(Fold(section)) != 0;
}

// The pointer refers into the map, so it must not be used after the next Load or Parse.
const std::string* IniFile::Find(const std::string& section, const std::string& key) const
{
    auto s = m_Sections.find(Fold(section));
    if (s == m_Sections.end())
        return nullptr;
    auto k = s->second.find(Fold(key));
    return k == s->second.end() ? nullptr : &k->second;
}

bool IniFile::ParseInt32(const std::string& text, int32_t& out)
{
    std::string t = Trim(text);
    if (t.empty())
        return false;
    size_t digits = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // Refuses a sign alone and trailing text such as "12ms", which strtoll would read as 12.
    if (digits == t.size() || t.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    // strtoll sets errno on overflow but does not reset it, so an old ERANGE would spoil a good
    // number.
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Leaves out untouched on failure, so a caller can put its default there first.
bool IniFile::ParseBool(const std::string& text, bool& out)
{
    std::string t = Fold(Trim(text));
    if (t == "1" || t == "true" || t == "yes" || t == "on")
        out = true;
    else if (t == "0" || t == "false" || t == "no" || t == "off")
        out = false;
    else
        return false;
    return true;
}
