#pragma once
// Every controller of one hosted map. The server-wide controllers (registration, error callbacks,
// saving) run once per pass; each world copy has a GameControler holding its
// NPC, player and map-item controllers, run once per pass for that copy.
//
// The controller list owns every controller and holds them in creation
// order: the three server-wide ones, then NPC, player and map item of copy 0,
// 1, 2, ... Entry i of the copy list serves copy i.
//
// It owns the two packet dispatchers of a player's packets (the client's and
// the GameServer's) and routes every copy's queued packets to them, to the
// merge handler or to the special packets of the other servers. A packet that
// a dispatcher refuses ends its player's session (OnError).
#include <cstdint>
#include <string>
#include <vector>

#include "GameControler.h"
#include "IGameControler.h"
#include "GameLogic/ClientPack/ServerPacketParse.h"
#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"

class DataSaveControler;
class LoginControler;
class MapCopyPlayerManager;
class MapServerLoginControler;
class Player;
class PlayerConnection;

namespace MMORPG
{
class MMORPGPacket;
}

class GameControlerManager
{
public:
    GameControlerManager() = default;
    ~GameControlerManager();
    GameControlerManager(const GameControlerManager&) = delete;
    GameControlerManager& operator=(const GameControlerManager&) = delete;

    // At the map's initialisation: both dispatchers' packet-error slots go to
    // OnError, the shell's own GameServer packets are bound, and the
    // server-wide controllers are made.
    void Init();
    // Once the map's copies exist: one controller set per copy of the current
    // map, then OnInit on every controller in list order.
    void InitGameControlers();
    void ProcessServerControlers(DWORD now);
    // Empties the packet queues of the current copy's players, in list order,
    // each packet of the player's current session routed by its kind: 1 to
    // the client dispatcher, 6 to the GameServer dispatcher, 14 to the merge
    // handler, any other to OnRecvSpecialPacket. A logged-off player's queue
    // is left as it is; a packet of another session is logged and dropped.
    // Only the players that the map's arrival list names are visited, in the
    // order of the copy's list, as a walk over every player would meet them.
    void ProcessPlayerPackets(DWORD now);
    // A packet that a dispatcher refused: logged, and the player at that
    // index (if any) is kicked with disMapServerError. The bytes are masked
    // as a GameServer packet.
    void OnError(int32_t playerIndex, const BYTE* data, int32_t length);
    // The same with the packet's bytes already written as text, masked by
    // whoever knows the packet's fields (the merge handler).
    void OnError(int32_t playerIndex, const std::string& hex);
    // A packet of the other servers for the player: the logout (kind 3), or
    // an answer picked by its first byte (SpecialPackets).
    void OnRecvSpecialPacket(Player* player, const MMORPG::MMORPGPacket& packet);
    // The controllers of the copy that the pass is processing (the current
    // map's current copy).
    void ProcessGameWorld(DWORD now);
    // The ordered shutdown: every controller's OnReset, then the copies and
    // the shared game data go.
    void DeInit();

    MapServerLoginControler* GetMapServerLoginControler() const { return m_MapServerLoginControler; }
    LoginControler* GetLoginControler() const { return m_LoginControler; }
    DataSaveControler* GetDataSaveControler() const { return m_DataSaveControler; }
    // Null outside 0 .. count - 1.
    GameControler* GetGameControler(int32_t index) const { return m_GameControlers.GetAt(index); }
    int32_t GetGameControlerCount() const { return m_GameControlers.GetCount(); }
    int32_t GetControlerCount() const { return m_Controlers.GetCount(); }
    IGameControler* GetControlerAt(int32_t index) const { return m_Controlers.GetAt(index); }
    ServerPacketParse& GetServerPacketParse() { return m_ServerPacketParse; }
    ServerToServerPacketParse& GetServerToServerPacketParse() { return m_ServerToServerPacketParse; }

private:
    // Routes every packet of the player's queue.
    void ProcessQueuedPackets(Player* curPlayer, MMORPG::MMORPGPacket& curPack, DWORD now);
    // Orders the players of m_Arrived from `first` on by their position in the
    // copy's list; those not in it go to m_ArrivalsKept.
    void PlaceArrivals(MapCopyPlayerManager* players, size_t first);

    // The pass's working lists, kept to spare their allocations.
    struct ArrivedPlayer
    {
        int32_t Position;
        Player* Who;
    };
    std::vector<PlayerConnection*> m_ArrivalsTaken;
    std::vector<Player*> m_ArrivalPlayers;
    std::vector<int32_t> m_ArrivalPositions;
    std::vector<ArrivedPlayer> m_Arrived;
    std::vector<PlayerConnection*> m_ArrivalsKept;

    ServerPacketParse m_ServerPacketParse;
    ServerToServerPacketParse m_ServerToServerPacketParse;
    AList<IGameControler> m_Controlers{true, 10};
    MapServerLoginControler* m_MapServerLoginControler = nullptr;
    LoginControler* m_LoginControler = nullptr;
    DataSaveControler* m_DataSaveControler = nullptr;
    // Declared after the controllers: the holders go first.
    AList<GameControler> m_GameControlers{true, 10};
};
