#pragma once
// The merge server's answers for one player (packet kind 14). Each answer is
// handed to the server scripts as the GameServer packet of group 9 that says
// the same, through the GameServer packet dispatch, so that the scripts take
// it as if the GameServer had sent it. Both records carry the account's
// password: every log line that quotes their bytes masks it.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"
#include "foundation/MMORPGPacket.h"

class GameControlerManager;
class Player;
class ServerToServerPacketParse;

class MergeLogicPack
{
public:
    static void OnRecvMergeLogicPack(GameControlerManager& manager, Player* player,
                                     const MMORPG::MMORPGPacket& packet, DWORD now);
    // The answer translated and handed to `parse`; false when the dispatch
    // refused the translation (anything that is no answer is not refused).
    static bool Route(ServerToServerPacketParse& parse, const MMORPG::MMORPGPacket& packet, DWORD now);
    // A refused answer goes to the manager's OnError (which reports and
    // kicks) with the bytes the merge server sent, not our translation, as
    // hexadecimal text with the password masked.
    static void Refuse(GameControlerManager& manager, const MMORPG::MMORPGPacket& packet);

    // The GameServer packet (9, 1) for a registration answer (first byte 117)
    // or (9, 2) for a new-account answer (118), translated as far as the
    // answer reads; empty for any other first byte or no data.
    static std::string Translate(const BYTE* data, int32_t length);
};
