#pragma once
// The "ALL" mode: one process hosts several maps. Every hosted map is
// initialised, given its shared block and connected in turn; then one
// universe thread runs the pass of every map, and the console takes two
// words: "quit" ends the mode, "reload" reloads all scripts.
#include <istream>
#include <string>

class MultiMapServer
{
public:
    // The console's longest word; a longer word is ignored whole.
    static constexpr size_t kMaxWord = 127;

    // count: the command-line entries from entry 6 on; entries: those
    // entries (entry 6 names the log, the others are map arguments). Returns
    // when the console says "quit" (once the passes and the link have
    // stopped), or at once when a map cannot start.
    static void StartServerMultiMap(const std::string& versionText, const std::string& mapListText,
                                    const std::string& scriptRoot, int count, const char* const entries[]);

    // A map argument as the mode takes it: without leading and trailing
    // blanks and control characters.
    static std::string TrimEntry(const std::string& entry);
    // Reads console words until "quit" (in any case); "reload" reloads all
    // scripts, any other word is ignored. A closed input leaves the maps
    // running.
    static void RunConsole(std::istream& in);
};
