#pragma once
// The packets of the server queue: those that the game-process library hands
// the map server without a player to queue them on. Each goes to one branch,
// chosen by its kind first (a login, a GameServer packet for a player, an
// ignored kind), then by its first data byte; what matches nothing is a
// packet for one player and goes back to the library for that player.
#include <cstdint>

#include "foundation/BaseType.h"

class CGameLogic;

namespace MMORPG
{
class MMORPGPacket;
}

class ServerQueueDispatch
{
public:
    enum class Branch
    {
        Login,            // kind 4
        GameServerPack,   // kind 6
        Ignored,          // kind 7
        ChangeMapAsk,     // first byte 7
        ServerVersion,    // first byte 15
        Registered,       // first byte 1
        DBSaveResult,     // first byte 81
        SysGameData,      // first byte 96
        PySysGameData,    // first byte 97
        ReloadGameData,   // first byte 19
        PlayerRemap,      // first byte 8
        PassToPlayer,     // anything else
    };

    // The branch of a packet; a packet without data matches no first byte.
    static Branch Classify(const MMORPG::MMORPGPacket& packet);
    // Handles one packet on its branch, for the map of `logic`.
    static void Dispatch(CGameLogic& logic, const MMORPG::MMORPGPacket& packet);

private:
    static void OnGameServerPack(CGameLogic& logic, const MMORPG::MMORPGPacket& packet);
    // Registers the map whose registration the packet answers (in the order
    // the registrations went out), whichever map's pass read it.
    static void OnRegistered(CGameLogic& reader, const MMORPG::MMORPGPacket& packet);
    static void OnPassToPlayer(CGameLogic& logic, const MMORPG::MMORPGPacket& packet);
};
