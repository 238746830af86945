// Our configuration library: ini readers over files read into memory.
#include "foundation/IConfig.h"
#include "platform/inifile/IniFile.h"

// Serves settings from one section of an ini file, which Open loads into memory and the Read
// methods look up through Find. A null key, a missing key or a text that does not parse gives the
// caller's default. CreateConfig and FreeConfig make and destroy the readers, so that allocation
// and deletion both happen in this library.
#define RMCONFIG_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
class Config final : public IConfig
{
public:
    bool Open(const char* file, const char* section) override
    {
        // The section is kept even when loading fails, and Close leaves it set; only the next Open
        // replaces it.
        m_Section = section ? section : "";
        return file && m_Ini.Load(file);
    }

    void Close() override { m_Ini = IniFile(); }

    bool ReadBool(const char* key, bool def) override
    {
        bool v = def;
        const std::string* text = Find(key);
        return text && IniFile::ParseBool(*text, v) ? v : def;
    }

    int32_t ReadInt(const char* key, int32_t def) override
    {
        int32_t v = def;
        const std::string* text = Find(key);
        return text && IniFile::ParseInt32(*text, v) ? v : def;
    }

    std::string ReadString(const char* key, const char* def) override
    {
        const std::string* text = Find(key);
        return text ? *text : std::string(def ? def : "");
    }

    ~Config() override = default;

private:
    const std::string* Find(const char* key) const { return key ? m_Ini.Find(m_Section, key) : nullptr; }

    IniFile m_Ini;
    std::string m_Section;
};
} // namespace

RMCONFIG_EXPORT IConfig* CreateConfig()
{
    return new Config;
}

RMCONFIG_EXPORT void FreeConfig(IConfig* config)
{
    // The cast requires a pointer that came from CreateConfig; null does nothing.
    delete static_cast<Config*>(config);
}
