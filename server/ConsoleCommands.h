#pragma once
// The operator's commands of a single-map server. A line is compared exactly
// (with case) with the built-in commands of the table, in table order; any
// other line, the empty line included, is an outside command for the
// scripts: it becomes the map's current command and the class script "OnCMD"
// is queued. No command stops the server.
//
// Commands run on the main thread while the game-logic thread runs the
// passes: each built-in command runs with the map's pass lock held, so that
// no command changes what a pass is reading.
#include <string>

class GameWorldManager;

class ConsoleCommands
{
public:
    struct Command
    {
        const char* Line;
        void (ConsoleCommands::*Run)();
    };
    // The built-in commands, in the order lines are compared with them.
    static const Command kCommands[];
    static const int kCommandCount;

    // mapArg: the first command-line entry, the row "ReloadConfig" selects.
    ConsoleCommands(GameWorldManager* manager, std::string mapArg);

    // Runs one console line; true when it was a built-in command.
    bool Run(const std::string& line);

private:
    void Save();
    void ApplySetting();
    void DebugPython();
    void ScriptState();
    void ReloadConfig();
    void EnableProfile();
    void DisableProfile();
    void DumpProfile();
    void DumpFBState();
    void DumpOnlinePlayer();
    // A line that no built-in command takes.
    void OutsideCommand(const std::string& line);

    GameWorldManager* m_Manager;
    std::string m_MapArg;
};
