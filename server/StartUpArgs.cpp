/*
 * Reads start-up values from command-line text and falls back to an empty name, zero or a default
 * path where the text gives none.
 */
#include "StartUpArgs.h"

#include <sys/stat.h>

#include "foundation/CConfigEx.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

std::string StartUpArgs::MapNameOf(const std::string& mapArg)
{
    const size_t last = mapArg.rfind('_');
    return last == std::string::npos ? std::string() : mapArg.substr(0, last);
}

int32_t StartUpArgs::NumberOf(const std::string& text)
{
    int value = 0;
    std::string error;
    // Text that does not parse and a real "0" both give 0, and the error text is dropped.
    return ConfigTextToInt(text, value, error) ? value : 0;
}

StartUpArgs::RegistryPaths StartUpArgs::ScriptRegistryPaths(int argc, const char* const argv[],
                                                            const std::string& appPath)
{
    if (argc < kRegistryEntries)
        return {appPath + kScriptIni, appPath + kServerScriptIni};
    return {ResolveRegistry(argv[6], appPath, kScriptIni), ResolveRegistry(argv[7], appPath, kServerScriptIni)};
}

std::string StartUpArgs::ResolveRegistry(const std::string& given, const std::string& appPath,
                                         const char* defaultName)
{
    // The map manager writes the original's paths: "\" separators, and a
    // drive for an absolute one.
    std::string path = MapWinPath(given);
    // The two parts are joined as they stand, so appPath must end in "/". An empty name becomes
    // the folder itself, which the regular-file test below turns down.
    if (path.empty() || path[0] != '/')
        path = appPath + path;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return path;
    GetLog()->WriteWarning("Can't find script config file:%s", path.c_str());
    return appPath + defaultName;
}
