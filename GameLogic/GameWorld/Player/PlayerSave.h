#pragma once
// How a player's state leaves this map server, and how the player leaves: the
// save body under another name and place (for a transfer), the logout with its
// final save, the kick, and the send that is a player's last.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerSave
{
public:
    // A player's save found among the packets sent for it: whose it is, the
    // hosted map it was made on, and its body.
    struct SentSave
    {
        DWORD PlayerID = 0;
        DWORD RealMapID = 0;
        std::string Body;
    };

    // The save packet of a body: the 8-byte head (the save type, 2, the
    // reason, the CRC-32 of the body, 0), then the body.
    static std::string SavePacket(BYTE saveType, BYTE reason, const std::string& body);
    // The save that a packet sent for a player on that destination carries,
    // if it carries one: the logout's (its save packet after the byte 0), a
    // save packet to the database server (a script's save, the daily save) or
    // a change of map's remap (the body it carries with its CRC-32). The
    // record must read whole and its CRC-32 match its body; any other packet
    // carries none. `out` may be null.
    static bool ReadSentSave(BYTE destination, const char* data, int length, SentSave* out);
    // The save of a real-time backup entry (a save packet: the 8-byte head,
    // then the body), when a player's record fits in its body.
    static bool ReadBackupEntry(const std::string& entry, SentSave& out);
    // Only whose it is, read as ReadBackupEntry reads it.
    static bool ReadBackupEntryPlayer(const std::string& entry, DWORD& playerID);
    // Whether a packet carries a save.
    static bool IsSentSave(BYTE destination, const char* data, int length)
    {
        return ReadSentSave(destination, data, length, nullptr);
    }
    // Whether a packet is crash data: the saves of the players of a crashed
    // run, relayed to the database side (81, 81, flag 1, then a backup
    // record).
    static bool IsCrashData(BYTE destination, const char* data, int length);
    // The game-process library's filter of the packets it could not send, or
    // that the GameServer did not acknowledge: it keeps the saves, the crash
    // data and the requests that move items, gold or mail among them.
    static bool KeepsUnsent(BYTE destination, const char* data, int length);

    // The save body built from a copy of the data record in which the name,
    // the hosted, data and copy map IDs and the position (with the from-place
    // and the reborn place) replace the stored ones; the player's own record
    // stays as it is.
    static std::string GetPackData(Player& player, const std::string& name, int32_t realMapID, int32_t dataMapID,
                                   int32_t copyMapID, WORD posX, WORD posY);

    // The logout: the final save (type 80, reason 1) after the byte 0 goes on
    // the leaving destination as the player's last packet, the player is
    // removed from the map and sends nothing more.
    static void DoDisconnect(Player& player);
    // Queues the class script "PlayerDisconnect" for a player whose logout
    // must save its data; the script ends with DoDisconnect.
    static void PlayerDisconnect(Player& player);
    // Asks the GameServer to end the player's session; the player stays until
    // its logout arrives.
    static void Kick(Player& player, BYTE reason);
    // Sends the bytes as the player's last packet (flag 1) on the destination,
    // then removes the player from the map (it is cleared and back in the
    // pool) and marks the object logged off, so that nothing more goes out
    // for it. Every way of leaving the map ends here: the logout, the change
    // of map and the logout without save.
    static void SendAndRemove(Player& player, const std::string& bytes, int destination);
};
