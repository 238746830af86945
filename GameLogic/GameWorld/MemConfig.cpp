/*
 * Loads an INI-style text file whole into memory and answers key lookups in one chosen section.
 * Open builds the new table aside and installs it when the whole file is read. SetSection only
 * remembers a name that the read methods look up afresh at each call, so it may come before or
 * after Open. A missing file, section or key reads as an empty string, or as the caller's default
 * for an integer.
 */
#include "MemConfig.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>

namespace
{
struct NoCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::string Trim(const std::string& s)
{
    // Every byte up to the space is cut, so the '\r' of a Windows line end goes too. The unsigned
    // cast keeps bytes above 127 from comparing as negative and being cut.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}
} // namespace

// Sections and keys as the file lists them; a key given twice keeps its first value.
class MemConfig::IniData
{
public:
    std::map<std::string, std::map<std::string, std::string, NoCaseLess>, NoCaseLess> Sections;
};

MemConfig::MemConfig() = default;
MemConfig::~MemConfig() = default;

void MemConfig::Open(const std::string& path)
{
    m_Ini.reset();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    auto ini = std::make_unique<IniData>();
    std::string line;
    std::string section;
    bool first = true;
    while (std::getline(in, line))
    {
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            section = Trim(line.substr(1, line.size() - 2));
            ini->Sections[section];
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // Only the first '=' divides the line: "a=b=c" gives the key "a" the value "b=c".
        ini->Sections[section].emplace(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    m_Ini = std::move(ini);
}

bool MemConfig::IsOpen() const
{
    return m_Ini != nullptr;
}

void MemConfig::SetSection(const std::string& name)
{
    m_Section = name;
}

std::string MemConfig::ReadString(const std::string& key) const
{
    if (!m_Ini)
        return std::string();
    auto sec = m_Ini->Sections.find(m_Section);
    if (sec == m_Ini->Sections.end())
        return std::string();
    auto it = sec->second.find(key);
    return it == sec->second.end() ? std::string() : it->second;
}

int32_t MemConfig::ReadInteger(const std::string& key, int32_t def) const
{
    std::string text = ReadString(key);
    if (text.empty())
        return def;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    // The whole text must be one number in range: "12x" and "3000000000" both give the default.
    if (end == begin || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return def;
    return static_cast<int32_t>(v);
}
