#pragma once
// The logic object of one hosted map: its controllers and packet dispatchers
// (GameControlerManager), the timing of the frame and the pass that the
// thread "GameLogicThread" (or, with "ALL", the universe thread) runs again
// and again. One pass moves packets between the game-process library and
// the players, refreshes the block shared with the map manager and the
// console title, handles the server-queue packets, starts the map once its
// data are loaded, runs the server-wide controllers and the timers, then
// every world copy: its timed world update, its players' packets, its
// controllers and its script work.
//
// Every member runs on the thread that runs the pass, except the set-up
// (Init, SetConsoleHandle, SetMultiMap) before that thread starts.
#include <cstdint>
#include <string>
#include <vector>

#include "GameLogic/Controlers/GameControlerManager.h"
#include "GameLogic/Controlers/ShareViewUpdater.h"
#include "GameLogic/GameWorld/World/IGameLogic.h"
#include "GameLogic/SysDataLoader.h"
#include "foundation/BaseType.h"
#include "foundation/CFPSCounter.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/TickManager.h"

class GameWorld;
class GameWorldManager;
class IMapServerNetProxy;
class PlayerConnection;

class CGameLogic : public IGameLogic
{
public:
    // What a pass returns: the wait of the calling thread in ms.
    static constexpr int32_t kFramePending = 1;
    static constexpr int32_t kFullPass = 0;
    // Tick 0 paces the world update of every copy, tick 1 that of closed copies.
    enum Tick
    {
        tkWorldProcess = 0,
        tkClosedWorldProcess = 1,
    };
    // The console title is refreshed at most this often (ms).
    static constexpr DWORD kTitleInterval = 5000;

    // The logic object of the map that `manager` hosts.
    explicit CGameLogic(GameWorldManager* manager);
    ~CGameLogic() override;
    CGameLogic(const CGameLogic&) = delete;
    CGameLogic& operator=(const CGameLogic&) = delete;

    // Makes every GameWorldManager built from now on own a CGameLogic.
    static void InstallFactory();

    // At the map's initialisation: the server-wide controllers, then the
    // real-time backup file: the map argument as a file of the backup folder
    // (ending in "/"). A map argument that is no plain file name is refused
    // (logged) and leaves the backup path empty.
    void Init(const std::string& backupFolder, const std::string& mapArg);

    // One call of the pass; `value` comes from the thread manager (-1 from
    // the universe thread) and goes on to the controllers unchanged. Returns
    // half the idle interval while no player has ever logged in and the idle
    // interval has not passed, kFramePending before the frame interval has
    // passed, kFullPass after a full pass.
    int32_t RunLogicPass(int32_t value) override;
    // The part of a pass for one copy.
    void ProcessWorldPass(int32_t value, GameWorld* world, bool fire, DWORD now);

    // What a pass does with a copy's timed world update.
    enum class WorldUpdate
    {
        Update,   // the update runs, then the rest of the copy's pass
        NoUpdate, // no update; the rest of the copy's pass runs
        SkipCopy, // nothing of the copy in this pass
    };
    // The first rule that applies: a map that finished its initialisation
    // updates a copy on its first opening in every pass; a closed copy
    // (while no initialisation of the copies is asked for) only when the
    // closed-copy tick fired, and is otherwise left alone in that pass; any
    // other copy when the world tick fired.
    static WorldUpdate DecideWorldUpdate(bool initOK, bool firstOpen, bool open, bool initRequest, bool closedFire,
                                         bool fire);
    // Every received packet onto its player, the server queue or back to the
    // library.
    void DrainClientPackets();
    // The library's queued packets sent on with their header unchanged.
    void ForwardQueuedPackets();
    // Every packet of the server queue to ProcessSpecialPacket.
    void ProcessServerPacket();
    // The console title, at most once per kTitleInterval.
    void UpdateConsoleTitle(DWORD now);
    // The block shared with the map manager, at most once per second.
    void UpdateShareView(DWORD now);

    // One server-queue packet, by its kind and first data byte: a login,
    // a GameServer packet for a player, the change of map, the server
    // version, the registration's answer with the line number, a save
    // result, the system data, or a packet handed on to its player. The
    // packet stays the caller's.
    void ProcessSpecialPacket(const MMORPG::MMORPGPacket& packet);

    // The line number that the GameServer gave at the registration; -1 before.
    void SetLineID(int32_t lineID);
    int32_t GetLineID() const override { return m_LineID; }

    void CreateGameWorldControlers(int32_t count) override;
    void ApplySetting(const MapServerSetting& setting) override;
    void SetMapServerPrepared() override;

    // The setters of the settings.
    void SetWorldProcessTick(DWORD ms);
    void SetNoNPCPackCount(int32_t count) { m_NoNPCPackCount = count; }
    void SetNoPlayerStatePackCount(int32_t count) { m_NoPlayerStatePackCount = count; }
    // Frames per second; 0 leaves the frame interval as it is.
    void SetFrameRate(int32_t fps);
    void SetIdleInterval(DWORD ms) { m_IdleInterval = ms; }

    void SetConsoleHandle(int32_t handle) { m_ConsoleHandle = handle; }
    int32_t GetConsoleHandle() const { return m_ConsoleHandle; }
    // Set for every map of the multi-map mode: the console title is then
    // the process's, not the map's.
    void SetMultiMap(bool multiMap) { m_MultiMap = multiMap; }
    bool GetMultiMap() const { return m_MultiMap; }
    DWORD GetFPS() { return m_FPSCounter.GetFPS(); }
    GameControlerManager* GetGameControlerManager() { return &m_GameControlerManager; }
    SysDataLoader* GetSysDataLoader() { return &m_SysDataLoader; }
    const std::string& GetBackupPath() const { return m_BackupPath; }
    GameWorldManager* GetGameWorldManager() const { return m_Manager; }

    int32_t GetNoNPCPackCount() const { return m_NoNPCPackCount; }
    int32_t GetNoPlayerStatePackCount() const { return m_NoPlayerStatePackCount; }
    DWORD GetFrameInterval() const { return m_FrameInterval; }
    DWORD GetIdleInterval() const { return m_IdleInterval; }
    DWORD GetLastPassTime() const { return m_LastPassTime; }
    TickManager* GetTickManager() { return &m_TickManager; }
    // The console title last written; empty before the first.
    const std::string& GetConsoleTitle() const { return m_ConsoleTitle; }

private:
    GameControlerManager m_GameControlerManager;
    GameWorldManager* m_Manager;
    int32_t m_ConsoleHandle = 0;
    bool m_MultiMap = false;
    CFPSCounter m_FPSCounter;
    std::string m_BackupPath;
    // Set by the map start: the next pass initialises every copy.
    bool m_InitAllMapCopies = false;
    int32_t m_NoNPCPackCount = 500000;
    int32_t m_NoPlayerStatePackCount = 1000000;
    DWORD m_LastPassTime = 0;
    DWORD m_FrameInterval = 1000 / 30;
    DWORD m_IdleInterval = 1000;
    TickManager m_TickManager;
    // Whether the closed-copy tick fired in this pass.
    bool m_ClosedFire = false;
    DWORD m_TitleTime = 0;
    std::string m_ConsoleTitle;
    ShareViewUpdater m_ShareView;
    SysDataLoader m_SysDataLoader;
    int32_t m_LineID = -1;
    // Each packet popped from the forwarding and server queues lands here.
    MMORPG::MMORPGPacket m_PassPacket;
    // The players that the packets of one intake came for; kept to spare its
    // allocation.
    std::vector<PlayerConnection*> m_ArrivalBatch;
};

// Creates the thread "GameLogicThread" that runs the pass of `logic`; it
// runs from the thread manager's StartAll. False when the thread manager
// refuses it.
bool StartGameLogicThread(CGameLogic* logic);
