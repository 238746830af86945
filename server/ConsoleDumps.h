#pragma once
// The console's three dumps: the profiler's lists to files, and the state of
// the map's copies and of its online players to the log.
#include <string>

class GameWorldManager;

class ConsoleDumps
{
public:
    // Writes the profiler's lists 0, 1 and 2 (by average, total, call count)
    // to "ProfileDump/ProfileDump_type_<n>_<YYYY-MM-DD HH-mm-SS>.txt" beside
    // the executable, replacing a file of the same name. A list that cannot
    // be written is logged ("OnDumpProfile exception:%s"); the next is still
    // written.
    static void OnDumpProfile();
    // The name of list `type`'s dump file at the local time `when`.
    static std::string ProfileDumpName(int type, time_t when);
    // One line per copy of the map, between a heading and a closing line.
    static void DumpFBState(GameWorldManager* manager);
    // One line per online player, between a heading, a column line and a
    // closing line.
    static void DumpOnlinePlayer(GameWorldManager* manager);
};
