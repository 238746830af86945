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
    // The answer translated and handed to `parse`. When the dispatch refused
    // the translation: the received bytes as hexadecimal text, password
    // masked, for the manager's OnError (which reports and kicks); empty
    // otherwise.
    static std::string Route(ServerToServerPacketParse& parse, const MMORPG::MMORPGPacket& packet, DWORD now);

    // The GameServer packet (9, 1) for a registration answer (first byte 117)
    // or (9, 2) for a new-account answer (118), translated as far as the
    // answer reads; empty for any other first byte or no data.
    static std::string Translate(const BYTE* data, int32_t length);
};
