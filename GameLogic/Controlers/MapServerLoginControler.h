#pragma once
// The server-wide controller that announces the map server to the GameServer
// and keeps it informed: the registration record on its first pass, the state
// packet every 90 seconds and whenever the state changes here, and, when the
// scripts report the map ready, the prepared record (with the default maps of
// the whole map list on the map server that requested the shared game data).
//
// Tick 0 is 5000 ms (kept for the controller family's tick layout, not read
// here), tick 1 is 90000 ms (the state).
#include <functional>
#include <string>
#include <vector>

#include "foundation/BaseType.h"
#include "IGameControler.h"
#include "tagMGRegDefaultMap.h"

class GameWorldManager;
class IMapInfoTable;

class MapServerLoginControler : public IGameControler
{
public:
    MapServerLoginControler();
    ~MapServerLoginControler() override;

    // Every pass: registers once, then sends the state when tick 1 is up.
    void OnProcess(DWORD now) override;
    // The server stops: the acknowledgement no longer holds, and shared game
    // data that it asked for and that have not arrived are released.
    void OnReset() override;
    // When this map asked for the shared game data and they are not loaded
    // yet, marks them unasked for, as a start that ends before asking leaves
    // them: the next map server of the data root to register asks for them
    // itself instead of waiting for data that will not come.
    void ReleaseSharedDataAsked();

    // Sends the registration once in the life of the process, under the
    // shared-data lock; a real map ID that the map list lacks is a
    // configuration error and the server stays unregistered.
    void RegisterMapServer();
    // The GameServer acknowledged the registration.
    void OnRegistered();
    // The maps of a process started with "ALL" share one link, and the
    // GameServer's acknowledgement names no map: it answers the oldest
    // registration of the process still unanswered. That registration's
    // controller, no longer waiting; null when every registration sent is
    // answered.
    static MapServerLoginControler* TakeAnswered();
    // The map whose registration this controller sent; null before.
    GameWorldManager* GetRegisteredMap() const { return m_RegisteredMap; }
    // The scripts report the map ready; acts once. While the map waits for
    // the GameServer to take the crash data of the last run, the report is
    // kept and acted on once they are taken (CrashDataTaken).
    void SetMapServerPrepared();
    // The crash data of the last run are taken: a ready report kept meanwhile
    // announces the map prepared now.
    void CrashDataTaken();
    void SendState();
    // The acknowledged mark, which the daily save waits for.
    bool IsRegistered() const { return m_Acknowledged; }
    bool GetRegisterSent() const { return m_Registered; }
    bool GetPreparedSent() const { return m_Prepared; }

    // The restore of the real-time backup that a crash left, run right after
    // the registration is sent (bound by the controller's owner).
    void SetRestoreStreamData(std::function<void()> restore) { m_RestoreStreamData = std::move(restore); }
    // What may still end the start (the checks of that backup), run before
    // the registration asks for the shared game data (bound by the
    // controller's owner).
    void SetCheckBeforeRegistering(std::function<void()> check) { m_CheckBeforeRegistering = std::move(check); }

    // The default maps from the candidates (one per map of the list, in list
    // order): an entry whose map the map table lacks is left out silently; a
    // dungeon map that names a second map, and a second map that is missing
    // or a dungeon, is a configuration error, and the entry is left out when
    // its second map is at fault. Each entry takes its map's dungeon type.
    static void BuildRegDefaultMap(const std::vector<tagMGRegDefaultMapEntry>& candidates, IMapInfoTable* maps,
                                   tagMGRegDefaultMap& out);
    // The candidates of the map list: map, data map, copies and dungeon
    // copies of each; our map list names no second maps.
    static std::vector<tagMGRegDefaultMapEntry> MapListCandidates();

private:
    void SendRegDefaultMap();
    // Sends the default maps (on the server that asked for the shared data),
    // the prepared record made and the state.
    void AnnouncePrepared();

    bool m_Acknowledged = false;
    bool m_Registered = false;
    bool m_Prepared = false;
    GameWorldManager* m_RegisteredMap = nullptr;
    // The prepared record made when the scripts reported the map ready, kept
    // while the crash data of the last run wait to be taken.
    std::string m_KeptPrepared;
    std::function<void()> m_RestoreStreamData;
    std::function<void()> m_CheckBeforeRegistering;
};
