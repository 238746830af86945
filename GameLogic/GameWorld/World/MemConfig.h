#pragma once
// An ini file held in memory with one section selected: the map's pack
// configuration ("MapServerConfig.ini"). The map manager checks it once at
// start; every player's item manager reads the same keys again later.
#include <cstdint>
#include <memory>
#include <string>

class MemIniFile;

class MemConfig
{
public:
    MemConfig();
    ~MemConfig();
    MemConfig(const MemConfig&) = delete;
    MemConfig& operator=(const MemConfig&) = delete;

    // Reads the file into memory, replacing what was read before. A file that
    // cannot be read leaves no file open (every key then reads empty).
    void Open(const std::string& path);
    bool IsOpen() const { return m_Ini != nullptr; }
    void SetSection(const std::string& name) { m_Section = name; }
    const std::string& GetSection() const { return m_Section; }
    // The value of the key in the current section; the empty text when the key
    // is missing or no file is open. Section and key names match in any case.
    std::string ReadString(const std::string& key) const;
    // The value as a decimal integer; `def` when the key is missing or its
    // value is not wholly a number that fits 32 bits.
    int32_t ReadInteger(const std::string& key, int32_t def) const;

private:
    std::unique_ptr<MemIniFile> m_Ini;
    std::string m_Section;
};
