#pragma once
// An ini file read whole into memory: sections in file order, each with its
// "key=value" lines. Section and key names match in any letter case; values
// are the file's bytes as they stand (GBK texts are never converted). The
// script registries are read with it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MemIniFile
{
public:
    // Reads the file, replacing what was read before. A file that cannot be
    // read leaves an empty file: no sections, every key at its default.
    bool Load(const std::string& path);

    // The section names in the order of the file (a name given twice once).
    void ReadSections(std::vector<std::string>& names) const;
    // The value of the key in the section, or `def` when either is missing.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The value as a decimal integer (an optional sign, then digits only),
    // or `def` when it is missing, not such a number, or outside 32 bits.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;

    // The decimal number that a whole text spells, or `def` (as ReadInteger).
    static int32_t TextToInt(const std::string& text, int32_t def);

private:
    struct Section
    {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Values;
    };

    const Section* FindSection(const std::string& name) const;

    std::vector<Section> m_Sections;
};
