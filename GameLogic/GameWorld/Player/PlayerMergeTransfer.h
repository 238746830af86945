#pragma once
// A player handed to the merge server: its registration with its whole save
// body and its place there, further data of its scripts, the question for a
// new account, and the merge side's data that comes back for the scripts.
//
// The save body and the data travel in records whose dumps mask those bytes
// (they carry the warehouse password and the like); the merge side's data is
// taken only while a merge request of the player awaits it.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerMergeTransfer
{
public:
    // tagLPRegisterPlayer with the player's save body and the five values.
    static void SendMergeRegisterPlayer(Player& player, int32_t mapID, int32_t dataMapID, int32_t copyMapID,
                                        int32_t posX, int32_t posY);
    // The same with a body whose data record carries the name and the place
    // given; the player's own record stays as it is.
    static void SendMergeRegisterPlayerAfterChange(Player& player, const std::string& name, int32_t mapID,
                                                   int32_t dataMapID, int32_t copyMapID, int32_t posX, int32_t posY);
    // tagLPPlayerData with the player's ID and the bytes of the Base64 text.
    static void SendMergePlayerData(Player& player, const std::string& base64Text);
    // The new-account query (120) with the account ID.
    static void SendMergeQueryNewAccount(Player& player);

    static void SetMergePlayerData(Player& player, const std::string& data);
    // Queues "DM_MergePlayerData" for the player.
    static void OnMergePlayerDataArrived(Player& player, DWORD now);
    // The stored merge data as Base64 text.
    static std::string GetMergePlayerData(Player& player);
    // Whether the merge side's data answers a merge request of a player that
    // is still here; a refused answer is logged.
    static bool AcceptMergePlayerData(Player& player);
    // Whether a merge server's answer (117 registration, 118 new account)
    // answers a request of the player; a refused answer is logged.
    static bool AcceptMergeAnswer(Player& player, BYTE answerType);

    // The save body as Base64 text, for the scripts.
    static std::string GetPackDataText(Player& player);

private:
    static void SendRegister(Player& player, const std::string& body, int32_t mapID, int32_t dataMapID,
                             int32_t copyMapID, int32_t posX, int32_t posY);
};
