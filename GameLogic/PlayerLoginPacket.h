#pragma once
// A player's login as the GameServer hands it over (a server-queue packet of
// kind 4): the login data checked, the player taken into the map and told
// its place, or the session refused.
//
// The login packet's data (tagMapServerPlayerLogin), little-endian, packed:
//
//   offset            field        type
//   0                 Index        u32   the player's index in the GameServer;
//                                        its low 16 bits address every reply
//   4                 SessionID    u32   the session the new player takes
//   8                 IP           16    the client's address, zero-padded
//                                        (byte 15 is always taken as 0)
//   24                BuffLen      u32   length of Buff
//   28                Buff         BuffLen bytes: the login buffer
//   28+BuffLen        AccountLen   u16   length of AccountData
//   30+BuffLen        AccountData  AccountLen bytes: the account record
//                                        (tagDSAccount, 381 bytes)
//   30+BuffLen+AL     (unused)     u32   read and not used; send 0
//
// The login buffer Buff:
//
//   0   CRC        u32  CRC-32 (started from 0) of every byte from offset 5 on
//   4   ErrorFlag  u8   0; anything else marks the data damaged
//   5   the saved player: the data record tagDBPlayer (846 bytes), then the
//       sections of the player's parts in the order of a save body
//       (PlayerLogin::ReadSaveSections). A save body as Player::GetPackData
//       writes it, or a save packet less its 8-byte head, is exactly this.
//
// To log a saved player in: take its save body, put the CRC-32 of the body
// and a 0 in front of it, and wrap that with the fields above (the packet
// header's kind is 4, its session and index those of the player's
// connection). tools/login_packet.py builds one from a saved player's file.
//
// The packet header's session must be the SessionID field: a login whose
// two sessions differ is refused (kick reason 99, nothing made).
//
// Answers, all to the session and the low 16 bits of Index:
// tagMGPlayerLoginOK on destination 4 when the player is in; a kick
// request {1, reason} on destination 3 when it is refused (7 the map is not
// started or full, 28 no dungeon copy is left, 4 the map waits for the
// GameServer to take the crash data of the last run or a cross-server
// dungeon is not open, 99 the data are damaged); tagMGPlayerChangeMapLogin on
// destination 2 when the player's dungeon copy is gone and it goes back to
// the map it came from. A login that does not read, or that finds no map
// record, gets no answer.
#include <cstdint>

#include "foundation/BaseType.h"
#include "foundation/MMORPGPacket.h"

class GameWorldManager;
struct tagDBPlayer;
struct tagMapServerPlayerLogin;

class PlayerLoginPacket
{
public:
    // The login branch of the special-packet dispatch, for the map `manager` hosts.
    static void OnLogin(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet);

    // Damaged login data: the whole login buffer, its head included, goes to
    // a file named by a new GUID in "UserLogs/" beside the executable, and the
    // packet's session is kicked (disCRCCheckError).
    static void OnPlayerInitCRCError(const MMORPG::MMORPGPacket& packet, int32_t index, const BYTE* buff,
                                     int buffLen);

    // Reads the login packet's data: false, with the record's error line,
    // when a field runs past `length`; bytes left over are logged and the
    // login goes on with what was read.
    static bool ReadLoginData(tagMapServerPlayerLogin& login, const BYTE* data, int length);

private:
    // The copy a login on a dungeon map goes into: true with the copy index
    // (-1: the record's own copy), or false when the login ends here (kicked,
    // or sent back to the map it came from).
    static bool PlaceInDungeon(GameWorldManager* manager, int fbType, const MMORPG::MMORPGPacket& packet,
                               const tagMapServerPlayerLogin& login, int32_t index, int32_t& copyIndex);
    // Sends the player whose dungeon copy is gone back to the map it came
    // from, through the GameServer; no player is made here.
    static void ReturnToFromMap(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet,
                                const tagMapServerPlayerLogin& login, tagDBPlayer& record, int32_t index);
};
