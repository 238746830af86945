#pragma once
// How a player enters this map: from a login buffer (a login from the
// database server's data, or an arrival by change of map carrying the save
// body of the map server it left) or as a mirror, a copy that a script makes
// of a player inside a world copy. All three read the same buffer format, the
// save body: the data record, then the sections of the player's parts in a
// fixed order, each handed to the part that owns it.
//
// A player is registered with the map (by name, ID and account, and in its
// copy) only once everything it brings has been read: an entry that stops
// part-way (a section that does not read, a data record without a player ID,
// a map the game data lacks, a mirror without a free name or ID) is refused with its line and undone, so that no
// half-loaded player is ever found, saved or pushes another one out.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerLogin
{
public:
    // Reads sections 2 to 14 of a login buffer or save body (items to battle
    // formations) into the player's parts, with the login's lines, from `pos`
    // (behind the data record) on; `pos` moves past each section read. False
    // at the first section that does not read (logged by its reader); what
    // was read before stays with the player.
    static bool ReadSaveSections(Player& player, const BYTE* data, int size, int& pos);

    // Fills a player handed out by the player manager from its login buffer
    // (`data`, `size` bytes: the data record, then the sections) and its
    // account record. With `regist` the player is then registered with the map
    // and its copy; `copyMapID` other than -1 becomes its copy. Leaves the
    // player loaded, invisible and not initialised. False, logged, when the
    // buffer does not read whole, its data record holds player ID 0 (the mark
    // of an empty pool slot) or the hosted map has no map record: nothing is
    // registered, and the caller gives the player back.
    static bool ReadInitData(Player& player, DWORD sessionID, const BYTE* data, int size, const BYTE* account,
                             int accountSize, BYTE regist, int32_t copyMapID);

    // Makes a player handed out by the player manager a mirror of the player
    // whose save body this is: a new name (the name, "@" and the first free
    // number from 0), the account ID lower-cased with "_" and the same number,
    // the first free ID from 100000000, the given place on the current map,
    // every section of the body; then registered, visible and initialised.
    // False, logged, when the body does not read whole or no free name and ID
    // are left: nothing is registered, and the caller gives the player back.
    static bool ReadMirror(Player& player, const BYTE* data, int size, WORD posX, WORD posY, int32_t dataMapID,
                           int32_t realMapID, int32_t copyMapID, int32_t lineID);

    // A login from the GameServer: `buff` is the login buffer behind its head
    // (the CRC-32 of everything from byte 5, then the damage flag), `account`
    // the account record. Damaged data, a full map and a login that does not
    // read are refused: logged, the session kicked with its reason, nothing
    // registered, and null. Data that pass their CRC check and still do not
    // load are damaged data too: the whole buffer is dumped (DumpLoginBuffer)
    // and the log names the file. Else the player is loaded and registered,
    // and answers its pool slot.
    static Player* Login(DWORD sessionID, int32_t indexInGameServer, const BYTE* buff, int buffLen,
                         const BYTE* account, int accountLen, int32_t copyMapID);

    // An arrival by change of map: the save body and the account record that
    // the change-of-map record carries (its CRC checked by its reader). The
    // player is loaded but not registered: the arrival stores what the record
    // says of its place and line, then registers it (RegisterArrival). A body
    // that does not read is refused like a login: null, nothing kept.
    static Player* LoadArrival(DWORD sessionID, int32_t indexInGameServer, const BYTE* body, int bodyLen,
                               const BYTE* account, int accountLen);
    static void RegisterArrival(Player& player);

    // The real-time backup of every online player, run by a login while the
    // settings' "chkSaveOnLogin" is on (null: nothing). The data-save
    // controller binds it.
    using BackupFunc = void (*)();
    static void SetBackupNow(BackupFunc func) { s_BackupNow = func; }

    // The first steps after an entry, each the scripts' to call.
    // Queues the class script "PlayerLogin" for the player.
    static void StartInit(Player& player);
    // Tells the player's own client who it is (tagPlayerLoginData); nothing
    // for an empty player.
    static void Sync_ClientPlayerLogin(Player& player);
    // Tells the client that the map is loaded (group 4, type 3).
    static void EndLoadMap(Player& player);
    // Answers the balance server that the login's (type 6) or the change of
    // map's (type 5) initialisation is done.
    static void BalanceServer_PlayerLoginInitOK(Player& player);
    static void BalanceServer_PlayerChangeMapInitOK(Player& player);
    // Removes a mirror from the map; any other player stays.
    static void DeleteMirror(Player& player);

    // The kick request of a session that has no player (yet): the byte 1 and
    // the reason, on the leaving destination.
    static void KickSession(DWORD sessionID, int32_t indexInGameServer, BYTE reason);

    // Damaged login data kept for a look: the whole login buffer, its head
    // included, written to a file named by a new GUID in "UserLogs/" beside
    // the executable; the file's name.
    static std::string DumpLoginBuffer(const BYTE* buff, int buffLen);

private:
    static void Register(Player& player);
    // Gives back a player whose entry was refused, and kicks its session.
    static Player* Refuse(Player* player, DWORD sessionID, int32_t indexInGameServer, BYTE reason);

    static inline BackupFunc s_BackupNow = nullptr;
};
