/*
 * Runs console lines typed by the operator. Run looks the line up in a table of member functions
 * and calls the match under the manager's logic pass lock; a line that is not in the table goes to
 * the game script's OnCMD instead, without Run taking that lock. The handlers share the manager
 * and the map argument given at construction.
 */
#include "ConsoleCommands.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "ConsoleDumps.h"
#include "MapStartUp.h"
#include "GameLogic/CGameLogic.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CConfigEx.h"
#include "foundation/LogFront.h"
#include "foundation/SysClock.h"

namespace
{
constexpr int kOutsideCommandPauseMs = 20;
} // namespace

// To add a command, add a row here and its member function; Run walks the table and needs no
// change.
const ConsoleCommands::Command ConsoleCommands::kCommands[] = {
    {"save", &ConsoleCommands::Save},
    {"ApplySetting", &ConsoleCommands::ApplySetting},
    {"DebugPython", &ConsoleCommands::DebugPython},
    {"ScriptState", &ConsoleCommands::ScriptState},
    {"ReloadConfig", &ConsoleCommands::ReloadConfig},
    {"EnableProfile", &ConsoleCommands::EnableProfile},
    {"DisableProfile", &ConsoleCommands::DisableProfile},
    {"DumpProfile", &ConsoleCommands::DumpProfile},
    {"DumpFBState", &ConsoleCommands::DumpFBState},
    {"DumpOnlinePlayer", &ConsoleCommands::DumpOnlinePlayer},
};
const int ConsoleCommands::kCommandCount = sizeof kCommands / sizeof kCommands[0];

ConsoleCommands::ConsoleCommands(GameWorldManager* manager, std::string mapArg)
    : m_Manager(manager)
    , m_MapArg(std::move(mapArg))
{
}

bool ConsoleCommands::Run(const std::string& line)
{
    for (const Command& command : kCommands)
    {
        // The whole line must match, case included: "Save" or "save " with a trailing space is not
        // "save" and ends up in OutsideCommand.
        if (line != command.Line)
            continue;
        // Held until the handler returns, so it cannot overlap a logic pass that holds the same
        // lock. The mutex is recursive, so code called by the handler may lock it again on this
        // thread.
        std::lock_guard<std::recursive_mutex> pass(m_Manager->GetLogicPassLock());
        (this->*command.Run)();
        return true;
    }
    OutsideCommand(line);
    return false;
}

void ConsoleCommands::Save()
{
    MapStartUp::LogicOf(m_Manager)->GetGameControlerManager()->GetDataSaveControler()->BackupNow();
}

void ConsoleCommands::ApplySetting()
{
    m_Manager->ApplySetting();
}

void ConsoleCommands::DebugPython()
{
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    // The command is a toggle, and the script host's own state decides the direction, so entering
    // it twice starts and then ends the trace.
    if (host->IsTracing())
        host->EndTrace();
    else
        host->BeginTrace();
}

void ConsoleCommands::ScriptState()
{
    GetClientScriptLoader()->LogScriptState();
}

void ConsoleCommands::ReloadConfig()
{
    // A table that does not load keeps the one in force, and a missing row
    // leaves none selected: the settings then apply whatever the table holds.
    // Either failure is logged where it happens; a reload that took the file
    // and its row says so, so that the operator sees the command was done.
    CConfigEx* config = m_Manager->GetConfigEx();
    const std::string path = GetAppPath() + "MapServerSetting.txt";
    const bool loaded = config->LoadFromFile(path);
    // Runs even after a failed load, so the row is looked up again in the table still in force. It
    // must come before ApplySetting, which would otherwise apply the settings without the new
    // selection.
    const bool selected = config->SelectConfig(m_MapArg);
    m_Manager->ApplySetting();
    if (loaded && selected)
        GetLog()->Info("ReloadConfig OK, file = %s, config name = %s", path.c_str(), m_MapArg.c_str());
}

void ConsoleCommands::EnableProfile()
{
    SetProfileEnabled(true);
}

void ConsoleCommands::DisableProfile()
{
    SetProfileEnabled(false);
}

void ConsoleCommands::DumpProfile()
{
    ConsoleDumps::OnDumpProfile();
}

void ConsoleCommands::DumpFBState()
{
    ConsoleDumps::DumpFBState(m_Manager);
}

void ConsoleCommands::DumpOnlinePlayer()
{
    ConsoleDumps::DumpOnlinePlayer(m_Manager);
}

void ConsoleCommands::OutsideCommand(const std::string& line)
{
    // The script call below passes only the tick and not the line, so the text has to be in the
    // manager before it.
    m_Manager->SetCurrentCMD(line);
    GetClientScriptLoader()->RunGameSysScript("OnCMD", static_cast<int32_t>(SysClock::GetTick()));
    // Holds the calling thread after each unknown line: fifty of them in a row take at least one
    // second.
    std::this_thread::sleep_for(std::chrono::milliseconds(kOutsideCommandPauseMs));
}
