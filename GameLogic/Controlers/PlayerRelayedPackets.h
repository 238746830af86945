#pragma once
// The packets of the other servers about one player that arrive on the
// player's own queue and are neither client, GameServer nor merge packets:
// the logout (kind 3), and the answers of the database side, the balance
// server and the account services, picked by their first byte: the battle
// query, the start of the player's initialisation, the answer to a change of
// map, the coin count, the new-player card, a recharge and the merged data.
// The mail, prize and compensation answers are PlayerServerAnswers'. Further
// work goes to the scripts as player-message class scripts, queued with the
// pass time.
#include "foundation/BaseType.h"

class Player;

namespace MMORPG
{
class MMORPGPacket;
}

class PlayerRelayedPackets
{
public:
    static void OnRecvSpecialPacket(Player& player, const MMORPG::MMORPGPacket& packet);

private:
    static void OnLogout(Player& player, const MMORPG::MMORPGPacket& packet);
    static void OnQueryPlayerIsBattle(Player& player, const MMORPG::MMORPGPacket& packet);
    static void OnCanChangeMap(Player& player, const BYTE* data, int32_t length);
    static void OnCoin(Player& player, const BYTE* data, int32_t length);
    static void OnNewGuyCardState(Player& player, const BYTE* data, int32_t length);
    static void OnRechargePush(Player& player, const BYTE* data, int32_t length);
    static void OnMergePlayerData(Player& player, const BYTE* data, int32_t length);
    // Queues the player-message class script for the player with the pass time.
    static void RunMessageScript(Player& player, const char* className);
};
