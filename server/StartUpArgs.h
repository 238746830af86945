#pragma once
// The command line as the map manager writes it. Entries are numbered from 0
// (the program): 1 the map argument (a map name, "_" and a number, or "ALL"),
// 2 the server version, 3 the map-list number, 4 the script root, 5 unused,
// 6 and 7 the two script registries (read only when both are given). With
// "ALL", entry 6 names the log and entries 7 on are the hosted maps.
#include <cstdint>
#include <string>

class StartUpArgs
{
public:
    // Fewer entries than this: the map manager did not start the server.
    static constexpr int kMinEntries = 5;
    // The registry entries 6 and 7 are read only from this many entries on.
    static constexpr int kRegistryEntries = 8;
    static constexpr const char* kScriptIni = "Script.ini";
    static constexpr const char* kServerScriptIni = "ServerScript.ini";

    // The map name of a map argument: the text before its last "_"; a map
    // argument without one has an empty map name ("A_B_3" gives "A_B").
    static std::string MapNameOf(const std::string& mapArg);
    // A decimal entry (server version, map-list number); 0 when it is not a
    // number.
    static int32_t NumberOf(const std::string& text);

    // The two script registries of a single-map start: entries 6 and 7 when
    // the command line has both (each resolved by ResolveRegistry), else both
    // defaults beside the executable.
    struct RegistryPaths
    {
        std::string Script;
        std::string ServerScript;
    };
    static RegistryPaths ScriptRegistryPaths(int argc, const char* const argv[], const std::string& appPath);
    // A registry named on the command line: a relative path is taken from the
    // executable's folder (never the working directory). A file that does not
    // exist is logged ("Can't find script config file:%s") and the default
    // beside the executable is used instead.
    static std::string ResolveRegistry(const std::string& given, const std::string& appPath,
                                       const char* defaultName);
};
