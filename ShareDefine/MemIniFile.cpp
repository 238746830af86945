/*
 * Reads an ini file once and answers lookups from memory. Load fills the sections line by line,
 * FindSection and ReadString search them in file order, and ReadInteger passes the text found on
 * to TextToInt. Names go through SameName in both loading and lookup, so the two agree on which
 * names are equal.
 */
#include "MemIniFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <strings.h>

namespace
{
std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    // The cast matters where char is signed: the bytes of GBK text from 0x80 up would be negative
    // there and be trimmed as blanks.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}
} // namespace

bool MemIniFile::Load(const std::string& path)
{
    m_Sections.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    Section* current = nullptr;
    std::string line;
    bool first = true;
    while (std::getline(in, line))
    {
        // A UTF-8 byte order mark would otherwise stand before the "[" of the first line and hide
        // that section.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        // The file is opened as binary, so this also removes the "\r" of a Windows line end.
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            std::string name = Trim(line.substr(1, line.size() - 2));
            current = nullptr;
            // A section name that comes again continues the earlier section. The pointer is looked
            // up anew for each header, as push_back may move the sections.
            for (Section& s : m_Sections)
                if (SameName(s.Name, name))
                    current = &s;
            if (!current)
            {
                m_Sections.push_back(Section{name, {}});
                current = &m_Sections.back();
            }
            continue;
        }
        size_t eq = line.find('=');
        // Lines before the first section and lines without "=" carry nothing.
        if (!current || eq == std::string::npos)
            continue;
        // Splits at the first "=", so "a=b=c" gives key "a" and value "b=c".
        current->Values.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return true;
}

void MemIniFile::ReadSections(std::vector<std::string>& names) const
{
    names.clear();
    for (const Section& s : m_Sections)
        names.push_back(s.Name);
}

const MemIniFile::Section* MemIniFile::FindSection(const std::string& name) const
{
    for (const Section& s : m_Sections)
        if (SameName(s.Name, name))
            return &s;
    return nullptr;
}

std::string MemIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const Section* s = FindSection(section);
    if (!s)
        return def;
    // A key given twice answers with its first value.
    for (const auto& kv : s->Values)
        if (SameName(kv.first, key))
            return kv.second;
    return def;
}

int32_t MemIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const
{
    return TextToInt(ReadString(section, key, std::string()), def);
}

int32_t MemIniFile::TextToInt(const std::string& text, int32_t def)
{
    std::string t = Trim(text);
    if (t.empty())
        return def;
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size())
        return def;
    // Checked before the conversion because strtoll would stop quietly at the first other
    // character and read "12abc" as 12.
    for (size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9')
            return def;
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    // "3000000000" fits a long long but not 32 bits, so it gives the default; ERANGE catches texts
    // too long even for strtoll.
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return def;
    return static_cast<int32_t>(v);
}
