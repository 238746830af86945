#pragma once
// The shared game data and the scripts' data from the GameServer, and the map
// start that waits for both. The GameServer sends the system game data (type
// 96) and the script data (type 97) in either order after the registration;
// the map starts at the first StartWhenDataLoaded that finds both loaded in
// the block shared by the machine's map servers, once. A reload (type 19) can
// come at any time after: the item tables again, as one zlib stream. Type 15
// carries the server version.
//
// The logic object keeps one of these and hands it the server-queue packets
// of those types, the packet's data and length as they came; every call is on
// the game-logic thread.
#include <cstddef>
#include <functional>

#include "foundation/BaseType.h"

class SysDataLoader
{
public:
    // The data of types 96, 97 and 19 follow a head of this many bytes (the
    // type byte and five that are not read).
    static constexpr int kHeadSize = 6;
    // The most that a reload may decompress to. The three item tables are
    // texts of a few megabytes at most; the cap keeps a stream that claims
    // more from taking the server's memory.
    static constexpr size_t kMaxReloadSize = 64u << 20;
    // The message that tells the map manager that both data are loaded.
    static constexpr DWORD kDataLoadedMessage = 1029;

    // Type 96: loads the system game data, then tries the start.
    void OnSysGameData(const BYTE* data, int length);
    // Type 97: the script data, taken only while they are awaited.
    void OnPySysGameData(const BYTE* data, int length);
    // Type 19: the reload of the item tables.
    void OnReloadGameData(const BYTE* data, int length);
    // Type 15: the server version.
    void OnServerVersion(const BYTE* data, int length);

    // After type 96 and in every pass: starts the map once both data are
    // loaded. A start whose game data do not load is logged and waits for new
    // system data.
    void StartWhenDataLoaded();

    bool GetStarted() const { return m_Started; }
    bool GetPyDataByPack() const { return m_PyDataByPack; }
    // The map start asks the next pass to initialise every copy: true once,
    // then false until the next start.
    bool TakeInitAllMapCopies();

    // Who hears the data-loaded message for the map manager's window. There
    // are no windows here: without a hook (the default) the message goes
    // nowhere, and the map manager reads the load states in the shared block.
    using ManagerWindowNotice = std::function<void(DWORD window, DWORD message)>;
    static void SetManagerWindowNotice(ManagerWindowNotice notice);

private:
    void StartMapServer();

    bool m_Started = false;
    bool m_PyDataByPack = false;
    bool m_InitAllMapCopies = false;
    // The last start found the game data unreadable; cleared by new system data.
    bool m_StartFailed = false;
};
