#pragma once
// An ini file read into memory: "[Section]" lines, "Key=Value" lines, comments
// starting with ';' or '#'. Section and key names match in any case, values
// are trimmed and lose one pair of surrounding double quotes, and the first of
// two equal keys in a section wins. Lines before the first section belong to
// the section "".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IniFile
{
public:
    // Reads the file, replacing what was read before; false (and empty) when
    // it cannot be read.
    bool Load(const std::string& path);
    // Reads ini text given in memory.
    void Parse(const std::string& text);

    bool HasSection(const std::string& section) const;
    // The section names in the order of the file.
    const std::vector<std::string>& Sections() const { return m_Order; }
    // The value of the key, or null when the section or key is missing.
    const std::string* Find(const std::string& section, const std::string& key) const;

    // A whole decimal integer (optional sign) that fits 32 bits; false otherwise.
    static bool ParseInt32(const std::string& text, int32_t& out);
    // 1, true, yes, on / 0, false, no, off (any case); false for anything else.
    static bool ParseBool(const std::string& text, bool& out);

private:
    static std::string Fold(const std::string& name);

    std::map<std::string, std::map<std::string, std::string>> m_Sections; // folded names
    std::vector<std::string> m_Order;
};
