/*
 * Answers key lookups from an ini file held in memory, or with the fallback while none is loaded.
 */
#include "MemConfig.h"

#include "ShareDefine/MemIniFile.h"

MemConfig::MemConfig() = default;
// Defined here because the unique_ptr needs the complete MemIniFile to delete it.
MemConfig::~MemConfig() = default;

void MemConfig::Open(const std::string& path)
{
    auto ini = std::make_unique<MemIniFile>();
    if (ini->Load(path))
        m_Ini = std::move(ini);
    else
        m_Ini.reset();
}

std::string MemConfig::ReadString(const std::string& key) const
{
    return m_Ini ? m_Ini->ReadString(m_Section, key, std::string()) : std::string();
}

int32_t MemConfig::ReadInteger(const std::string& key, int32_t def) const
{
    return m_Ini ? m_Ini->ReadInteger(m_Section, key, def) : def;
}
