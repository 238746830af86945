/*
 * Turns a login buffer, a change-of-map arrival or a mirror's save data into a player on this map.
 * Login checks the head and takes a player object, then Load fills it: the player record, the
 * from-place, the save sections, and registration once all of that has read. LoadArrival takes the
 * same path without head or registration, which RegisterArrival does as a separate step.
 * ReadMirror shares the record and section readers but gives the player a new identity between
 * them. A login or arrival that fails ends in Refuse, which returns the object and kicks the
 * session.
 */
#include "PlayerLogin.h"

#include <cstring>
#include <string>
#include <vector>

#include "FixedText.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerManager.h"
#include "SaveSectionReader.h"
#include "IGameLogic.h"
#include "tagDServerValueType.h"
#include "tagPlayerLoginData.h"
#include "tagPlayerHorseTable.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ByteCursor.h"
#include "foundation/CommonHelpers.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataRecords.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "foundation/TextHelpers.h"

namespace
{
// Mirrors take the first free ID from here: above every character ID, so that
// no send operation ever reaches a client on their behalf.
constexpr DWORD kFirstMirrorID = 100000000;
// The mirror IDs run from 100000000 to 100000999. Names and IDs are searched separately, and
// running out of either refuses the mirror.
constexpr int kMirrorIDCount = 1000;
constexpr int kMirrorNameCount = 1000;
// The head of a login buffer from the GameServer: the CRC-32 of the rest, then
// the sender's damage flag.
constexpr int kLoginHead = 5;
// The balance server's value types answered here.
constexpr BYTE kChangeMapInitOK = 5;
constexpr BYTE kLoginInitOK = 6;
constexpr BYTE kLevel = 28;

// Why an entry was refused: the reason its session is kicked with (0: read).
enum LoadResult : BYTE
{
    lrLoaded = 0,
    lrDamaged = disCRCCheckError,
    lrNoMap = disMapServerError,
};

// The longest start of a GBK text that fits in `room` bytes without cutting a
// double-byte character in two.
std::string CutToFit(const std::string& text, size_t room)
{
    // The end moves by whole characters: a byte from 0x81 to 0xFE starts a pair, any other stands
    // alone. Three double-byte characters with a room of 5 give ends 2 and 4, then 4 + 2 > 5 stops
    // the loop and 4 bytes are returned.
    size_t end = 0;
    while (end < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[end]);
        const size_t step = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (end + step > room)
            break;
        end += step;
    }
    return text.substr(0, end);
}

// The record count a section starts with, for its log line; 0 when the bytes
// end before it (the section's reader then refuses it).
int PeekCount(const BYTE* data, int size, int pos)
{
    // The position is a copy, so peeking leaves the caller's where the section starts and the real
    // loader reads the count again.
    if (!CursorFits(pos, 4, size))
        return 0;
    return static_cast<int>(ReadDWORD(data, pos, size));
}

// Runs a loader that walks its section with a SaveSectionReader, moving `pos`
// past what it read.
template <class Load>
bool ReadWith(const BYTE* data, int size, int& pos, Load load)
{
    // On failure the caller's position stays at the start of the section, and that is the byte the
    // refusal's log line names.
    SaveSectionReader reader(data, size, pos);
    if (!load(reader))
        return false;
    pos = reader.GetPos();
    return true;
}

// A from-field of a dungeon map keeps what it holds; a zero one takes the
// current value. By value: the record is packed, and a reference to one of
// its fields may be misaligned.
template <class T, class V>
T KeepOrFill(T field, V current)
{
    // With a current map of 10, a field of 0 becomes 10 and a field of 7 stays 7. Each field is
    // judged by itself, whatever its neighbours hold.
    return field == 0 ? static_cast<T>(current) : field;
}

// Packs one type and value pair for the balance server. The value travels as an unsigned 32-bit
// number, so a negative one is sent as its bit pattern.
void SendValueType(Player& player, BYTE type, int32_t value)
{
    tagDServerValueType record;
    record.Type = type;
    record.Value = static_cast<DWORD>(value);
    const std::string bytes = record.GetBuffer();
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdOtherServer);
}

// Reads the player record that login and save data start with into the
// player, moving `pos` past it. The record must be there whole before anything
// is taken from it: false when the bytes end inside it, logged as
// "<who> data of N bytes is shorter than the player record (M bytes), <outcome>".
bool ReadPlayerRecord(Player& player, const BYTE* data, int size, const char* who, const char* outcome, int& pos)
{
    // The length is tested before the first field is read, so a short buffer leaves the player's
    // record as it was.
    if (!data || size < tagDBPlayer::Length)
    {
        GetLog()->Error("%s data of %d bytes is shorter than the player record (%d bytes), %s", who, data ? size : 0,
                        tagDBPlayer::Length, outcome);
        return false;
    }
    player.GetPlayerData().ReadData(data, 0, size);
    // Called as soon as the record has changed; ReadMirror calls it again after rewriting the
    // record.
    player.RenewSightFacts();
    pos = tagDBPlayer::Length;
    return true;
}

// Reads a login buffer into the player: the data record, its cleaning, the
// from-place, every section and the account record; registers the player when
// asked, once everything has read.
BYTE Load(Player& player, DWORD sessionID, const BYTE* data, int size, const BYTE* account, int accountSize,
          BYTE regist, int32_t copyMapID, void (*registerPlayer)(Player&), void (*backupNow)())
{
    GameWorldManager* manager = curGameWorldManager();
    // Set before anything is checked, so a login that is refused further down sets it too.
    manager->SetHavePlayerLogin(true);
    player.SetSessionID(sessionID);
    int pos = 0;
    if (!ReadPlayerRecord(player, data, size, "Player::ReadInitData login", "the login is refused", pos))
        return lrDamaged;
    // ID 0 marks an empty pool slot: such a player would be registered under
    // names and IDs that nothing ever takes back, and never saved.
    if (player.GetID() == 0)
    {
        GetLog()->Error("Player::ReadInitData login data hold player ID 0, the login is refused");
        return lrDamaged;
    }
    tagDBPlayer& record = player.GetPlayerData();
    // The name and the account are cleaned here, ahead of registration, so that the player is
    // registered under the cleaned forms. Each copy leaves the last byte of its field for the
    // ending zero.
    SetFixedText(record.PlayerName, sizeof record.PlayerName, RemoveSpecialChars(player.GetName()),
                 sizeof record.PlayerName - 1);
    SetFixedText(record.AccID, sizeof record.AccID, LowerCaseStr(player.GetAccID()), sizeof record.AccID - 1);
    // A copy ID of -1 means the caller names none and the record's own stays; LoadArrival passes
    // it.
    if (copyMapID != -1)
        record.CopyMapID = static_cast<DWORD>(copyMapID);

    // The map looked up is the one this server runs, not the one in the record. Without its table
    // entry it cannot be told whether the from-place is to be overwritten or kept, so the login
    // stops here.
    const int32_t realMapID = manager->GetRealMapID();
    IGameData* gameData = manager->GetGameDataPtr();
    const IMapInfo* map = gameData ? gameData->GetMapTable()->Find(realMapID) : nullptr;
    if (!map)
    {
        GetLog()->ConfigError("Player::ReadInitData PlayerID = %d Login , mapid = %d not found int tagZorvMap!",
                              player.GetID(), realMapID);
        return lrNoMap;
    }
    // On a map of type 0 the from-place is written anew from the current place at each load. On
    // other types KeepOrFill leaves what the record brought, so the place the player came from
    // outlasts a login inside a dungeon.
    if (map->GetMapFBType() == 0)
    {
        record.FromCopyMapID = record.CopyMapID;
        record.FromMapID = record.RealMapID;
        record.FromDataMapID = static_cast<DWORD>(manager->GetMapID());
        record.FromPosX = record.PosX;
        record.FromPosY = record.PosY;
    }
    else
    {
        record.FromCopyMapID = KeepOrFill(record.FromCopyMapID, record.CopyMapID);
        record.FromMapID = KeepOrFill(record.FromMapID, record.RealMapID);
        record.FromDataMapID = KeepOrFill(record.FromDataMapID, manager->GetMapID());
        record.FromPosX = KeepOrFill(record.FromPosX, record.PosX);
        record.FromPosY = KeepOrFill(record.FromPosY, record.PosY);
    }

    // The sections start right behind the player record, where ReadPlayerRecord left the position.
    // A failure here comes before registration, so the caller can hand the object back without
    // taking it out of any list.
    if (!PlayerLogin::ReadSaveSections(player, data, size, pos))
    {
        GetLog()->Error("Player::ReadInitData PlayerID = %d, the login data do not read whole (stopped at byte %d "
                        "of %d), the login is refused",
                        player.GetID(), pos, size);
        return lrDamaged;
    }

    tagDSAccount& accountData = player.GetAccountData();
    // Without account bytes the account record keeps what the player object already held.
    if (account && accountSize > 0)
        accountData.ReadData(account, accountSize, accountSize);
    // Every login tells it: a line of information, not an error.
    GetLog()->Info("AccID: %s , Player::ReadInitData, m_AccountData.Adult = %d", player.GetAccID().c_str(),
                   accountData.Adult);

    // From here on nothing can fail, so a registered player never has to be refused. With regist
    // at 0 the caller registers it later.
    if (regist)
        registerPlayer(player);
    LogObjectWarning(sessionID, player.GetID(), "玩家登入, 地图ID=%d, 副本ID=%d", realMapID, player.GetCopyMapID());

    CConfigEx* settings = manager->GetConfigEx();
    // The backup on login runs only when a configuration is loaded and its switch is not 0. It
    // comes after registration and after the record and the sections are filled.
    if (settings->HasCurrentConfig() && settings->GetInt("chkSaveOnLogin", 0) != 0)
    {
        GetLog()->Info("Saving PlayerID = %u on login", static_cast<unsigned>(player.GetID()));
        if (backupNow)
            backupNow();
    }
    // A loaded player starts hidden and not initialised. ReadMirror sets both the other way, since
    // a mirror has no client whose login could finish the job.
    player.SetVisible(false);
    player.SetInitOK(0);
    return lrLoaded;
}
} // namespace

// Reads the sections in the one order they are stored in; each starts where the one before ended,
// so none can be skipped or moved. The first that does not read ends the walk with false, and the
// sections read before it stay in the player, which must then not be used. Both Load and
// ReadMirror call this after the player record is in place.
bool PlayerLogin::ReadSaveSections(Player& player, const BYTE* data, int size, int& pos)
{
    const int32_t id = player.GetID();
    const uintptr_t object = player.GetSessionID();
    if (!player.GetItemManager()->LoadSaveData(data, size, pos, static_cast<DWORD>(id)))
        return false;
    // Missions, then their properties.
    if (!player.GetMissionManager()->LoadSaveSections(data, size, pos))
        return false;

    SkillManager* skills = player.GetSkillManager();
    // Emptied first, so that skills the manager still held do not mix with those of the section.
    skills->Clear();
    // The count is taken for the log line before the loader moves the position past it. The loader
    // itself only reports success or failure.
    const int skillCount = PeekCount(data, size, pos);
    if (!skills->LoadSaveSection(data, size, pos))
        return false;
    GetLog()->Info("Player index = %d, PlayerId = %u role skill Count = %d", player.GetIndex(),
                   static_cast<unsigned>(id), skillCount);

    if (!player.LoadBuffSaveData(data, size, pos))
        return false;

    const int repeatCount = PeekCount(data, size, pos);
    if (!ReadWith(data, size, pos, [&](SaveSectionReader& r) { return player.GetRepeatEventManager()->LoadSaveData(r); }))
        return false;
    LogObjectWarning(object, id, "%d RoleRepeatTimeCount = %d", id, repeatCount);

    // The records are collected in a local list first, so a section that breaks off midway changes
    // nothing in the truck.
    std::vector<tagPlayerHorseTable> trucks;
    if (!ReadWith(data, size, pos, [&](SaveSectionReader& r) { return r.ReadSection(trucks, "tagPlayerHorseTable"); }))
        return false;
    LogObjectWarning(object, id, "%d PlayerHorseTableCount = %d", id, static_cast<int>(trucks.size()));
    // At most one truck: a later record overwrites an earlier one.
    for (const tagPlayerHorseTable& truck : trucks)
        player.GetRoleTruck()->LoadData(truck);

    const int gmCount = PeekCount(data, size, pos);
    if (!ReadWith(data, size, pos, [&](SaveSectionReader& r) { return player.GetGMOperManager()->LoadSaveData(r); }))
        return false;
    LogObjectWarning(object, id, "%d PlayerGMTableCount = %d", id, gmCount);

    if (!ReadWith(data, size, pos, [&](SaveSectionReader& r) { return player.GetGMIPList().Load(r); }))
        return false;
    LogObjectWarning(object, id, "%d PlayerGmIPCount = %d", id, player.GetGMIPList().GetCount());

    // The pet manager's block: the pets, then their skills. Its reader logs
    // what it refuses.
    const int petBytes = player.GetPetMgr()->LoadData(data + pos, size - pos);
    // This loader gets only the remaining bytes and returns how many it used, so the position is
    // advanced by hand. A result of 0 is a failure like a negative one.
    if (petBytes <= 0)
        return false;
    pos += petBytes;

    if (!ReadWith(data, size, pos, [&](SaveSectionReader& r) { return player.GetNomalDict()->LoadSaveData(r); }))
        return false;
    if (!ReadWith(data, size, pos,
                  [&](SaveSectionReader& r) { return player.GetDienstgradManager()->LoadSaveData(r); }))
        return false;

    // Same contract as the pet block: bytes used on success, 0 or less on failure.
    const int formationBytes = player.GetBattleFormationMgr()->LoadData(data + pos, size - pos);
    if (formationBytes <= 0)
        return false;
    pos += formationBytes;
    // Success means that each section has read; bytes left behind the formation block are not
    // looked at.
    return true;
}

// Runs Load on a player the caller already has and reduces the reason to true or false. On false
// nothing is returned to the pool and no session is kicked: both are left to the caller.
bool PlayerLogin::ReadInitData(Player& player, DWORD sessionID, const BYTE* data, int size, const BYTE* account,
                               int accountSize, BYTE regist, int32_t copyMapID)
{
    return Load(player, sessionID, data, size, account, accountSize, regist, copyMapID, &Register, s_BackupNow) ==
           lrLoaded;
}

// Makes the given player a copy of a saved one, in a fixed order: read the record, find a free
// name, account and ID, write them with the new place, read the sections, register. The search
// comes before the first change of identity, so running out of names or IDs leaves the source's
// identity in the record. Returns false without registering when any step fails.
bool PlayerLogin::ReadMirror(Player& player, const BYTE* data, int size, WORD posX, WORD posY, int32_t dataMapID,
                             int32_t realMapID, int32_t copyMapID, int32_t lineID)
{
    // Session 0 stands for no session, as a mirror has no client.
    player.SetSessionID(0);
    int pos = 0;
    if (!ReadPlayerRecord(player, data, size, "Player::InitFromSaveData save", "no mirror is made", pos))
        return false;
    tagDBPlayer& record = player.GetPlayerData();

    PlayerManager* players = curGameWorldManager()->GetPlayerManager();
    const std::string name = RemoveSpecialChars(player.GetName());
    const std::string lowerAccID = LowerCaseStr(player.GetAccID());
    // Kept apart because record.PlayerID is overwritten below, while MirrorSourceID and the log
    // lines need the source's ID.
    const DWORD sourceID = record.PlayerID;
    std::string mirrorName;
    std::string mirrorAccID;
    for (int i = 0; i < kMirrorNameCount && mirrorName.empty(); ++i)
    {
        // The number must survive the record's widths: a long name or account
        // cut back to the player's own would register the mirror under it.
        // The account must be free too, or the mirrors of two characters of one
        // account would share it.
        const std::string number = std::to_string(i);
        // The room is the field less one byte for the ending zero, one for the separator and the
        // digits. Were the field 33 bytes wide, number 12 would leave 33 - 1 - 1 - 2 = 29 bytes of
        // the name, and "@12" would always fit behind them.
        const std::string nameCandidate =
            CutToFit(name, sizeof record.PlayerName - 1 - 1 - number.size()) + "@" + number;
        const std::string accCandidate = CutToFit(lowerAccID, sizeof record.AccID - 1 - 1 - number.size()) + "_" + number;
        // One number serves both texts, so a candidate is dropped when either is taken. If the
        // name with "@0" is free but the account with "_0" is not, both move on to 1.
        if (players->FindPlayerByName(nameCandidate) || players->FindPlayerByAccID(accCandidate))
            continue;
        mirrorName = nameCandidate;
        mirrorAccID = accCandidate;
    }
    DWORD mirrorID = 0;
    // The loop ends at the first ID nobody holds; mirrorID still at 0 afterwards means the whole
    // range is taken.
    for (DWORD id = kFirstMirrorID; id < kFirstMirrorID + kMirrorIDCount && mirrorID == 0; ++id)
        if (!players->FindPlayerByID(id))
            mirrorID = id;
    // Registered under a name, ID or account that another player holds, the
    // mirror would push that player out of the map.
    if (mirrorName.empty() || mirrorID == 0)
    {
        GetLog()->Error("Player::InitFromSaveData PlayerID = %u, no free mirror %s is left, no mirror is made",
                        static_cast<unsigned>(sourceID), mirrorName.empty() ? "name" : "ID");
        return false;
    }
    SetFixedText(record.PlayerName, sizeof record.PlayerName, mirrorName, sizeof record.PlayerName - 1);
    PlayerLifeState& life = player.GetLifeState();
    life.IsMirror = 1;
    life.MirrorSourceID = static_cast<int32_t>(sourceID);
    record.PlayerID = mirrorID;
    SetFixedText(record.AccID, sizeof record.AccID, mirrorAccID, sizeof record.AccID - 1);
    tagDSAccount& account = player.GetAccountData();
    // The account record carries the account name as well, and must agree with the data record
    // after the change.
    SetFixedText(account.AccID, sizeof account.AccID, mirrorAccID, sizeof account.AccID - 1);

    // The place the scripts asked for replaces the saved one, and the from-place is set to the
    // same spot, so nothing of the source's last position remains.
    record.CopyMapID = static_cast<DWORD>(copyMapID);
    record.MapID = static_cast<DWORD>(dataMapID);
    record.RealMapID = static_cast<DWORD>(realMapID);
    record.PosX = posX;
    record.PosY = posY;
    record.FromCopyMapID = static_cast<DWORD>(copyMapID);
    record.FromMapID = static_cast<DWORD>(realMapID);
    record.FromDataMapID = static_cast<DWORD>(dataMapID);
    record.FromPosX = posX;
    record.FromPosY = posY;
    life.FromLineID = lineID;
    // ReadPlayerRecord called this with the source's values; the identity and place have changed
    // since.
    player.RenewSightFacts();

    // Read only after the new ID is in the record: ReadSaveSections passes the player's ID to the
    // item manager, so the items load under the mirror's ID and not the source's.
    if (!ReadSaveSections(player, data, size, pos))
    {
        GetLog()->Error("Player::InitFromSaveData PlayerID = %u, the save data do not read whole (stopped at byte %d "
                        "of %d), no mirror is made",
                        static_cast<unsigned>(sourceID), pos, size);
        return false;
    }
    // Registered last, when the free name, account and ID are already in the record and the
    // sections have read.
    Register(player);
    LogObjectWarning(player.GetSessionID(), player.GetID(), "镜像玩家登入, 地图ID=%d, 副本ID=%d", realMapID,
                     player.GetCopyMapID());
    player.SetVisible(true);
    player.SetInitOK(1);
    return true;
}

// Checks run from cheap to costly: head, damage flag and CRC, room on the map, and only then is a
// player object taken. Each failure goes through Refuse, so the session is kicked with a reason
// and the caller gets null. On success the player is loaded, registered and still hidden.
Player* PlayerLogin::Login(DWORD sessionID, int32_t indexInGameServer, const BYTE* buff, int buffLen,
                           const BYTE* account, int accountLen, int32_t copyMapID)
{
    if (!buff || buffLen < kLoginHead)
    {
        GetLog()->Error("Player login SessionID = %u, index = %d: a login buffer of %d bytes has no head, refused",
                        sessionID, indexInGameServer, buff ? buffLen : 0);
        return Refuse(nullptr, sessionID, indexInGameServer, disCRCCheckError);
    }
    // The two reads move the position from 0 to 4 and then to 5, the length of the head.
    int pos = 0;
    const DWORD crc = ReadDWORD(buff, pos, buffLen);
    const BYTE damaged = ReadBYTE(buff, pos, buffLen);
    // The sum covers only the bytes behind the head, so the damage flag is tested by itself.
    const DWORD actual = CRC32(0, buff + kLoginHead, buffLen - kLoginHead);
    if (damaged != 0 || crc != actual)
    {
        GetLog()->Error("Player login SessionID = %u, index = %d: damaged login data (error flag %d, CRC %08X, "
                        "computed %08X), refused",
                        sessionID, indexInGameServer, damaged, crc, actual);
        return Refuse(nullptr, sessionID, indexInGameServer, disCRCCheckError);
    }
    PlayerManager* players = curGameWorldManager()->GetPlayerManager();
    if (!players->IsPlayerCanLogin())
    {
        GetLog()->Warning("CGameLogic::ProcessSpecialPacket 玩家登录 index = %d, id = %d, 玩家无法创建, 人数已满, "
                          "通知GameServer",
                          indexInGameServer, static_cast<int>(sessionID));
        return Refuse(nullptr, sessionID, indexInGameServer, disPlayerFull);
    }
    // This can still give null after the check above, so its result is tested too and refused with
    // the same reason.
    Player* player = players->AddPlayer(sessionID, 1);
    if (!player)
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket AddPlayer failed!Player Full!");
        return Refuse(nullptr, sessionID, indexInGameServer, disPlayerFull);
    }
    player->SetIndexInGameServer(indexInGameServer);
    player->SetBackupSkip(0);
    player->SetIsFirstLoginInMap(true);
    // Load gets the body without the head, and regist 1 makes it register the player itself.
    const BYTE result = Load(*player, sessionID, buff + kLoginHead, buffLen - kLoginHead, account, accountLen, 1,
                             copyMapID, &Register, s_BackupNow);
    // Only damaged data are dumped. A missing map entry says nothing about the buffer, so it goes
    // straight to the refusal.
    if (result == lrDamaged)
    {
        // The sender's CRC matched what it sent: the data were damaged before
        // it took them, and are kept as a login that fails its CRC check is.
        const std::string name = DumpLoginBuffer(buff, buffLen);
        GetLog()->Error("Player login SessionID = %u, index = %d: the login data pass their CRC check but do not "
                        "load, damaged data; the login buffer is dumped to file:%s",
                        sessionID, indexInGameServer, name.c_str());
    }
    // A result other than lrLoaded is itself a kick reason and is passed on as it is.
    if (result != lrLoaded)
        return Refuse(player, sessionID, indexInGameServer, result);
    // Built only after a full load, as the pets come from the save sections.
    player->GetPetMgr()->CreatePetList();
    return player;
}

// Loads a player arriving by change of map. The body has no head, so there is no CRC to compare
// here, and the record's copy ID is kept. The player is not registered: RegisterArrival has to be
// called for it afterwards, and until then a search for its ID or name cannot rely on finding it.
Player* PlayerLogin::LoadArrival(DWORD sessionID, int32_t indexInGameServer, const BYTE* body, int bodyLen,
                                 const BYTE* account, int accountLen)
{
    PlayerManager* players = curGameWorldManager()->GetPlayerManager();
    Player* player = players->AddPlayer(sessionID, 2);
    if (!player)
        return Refuse(nullptr, sessionID, indexInGameServer, disPlayerFull);
    player->SetIndexInGameServer(indexInGameServer);
    player->SetBackupSkip(0);
    const BYTE result = Load(*player, sessionID, body, bodyLen, account, accountLen, 0, -1, &Register, s_BackupNow);
    if (result != lrLoaded)
        return Refuse(player, sessionID, indexInGameServer, result);
    return player;
}

void PlayerLogin::RegisterArrival(Player& player)
{
    Register(player);
}

// The one place where players are registered, shared by Load, RegisterArrival and ReadMirror:
// first with the player manager, then with the player's copy. The identity in the record must be
// final by then.
void PlayerLogin::Register(Player& player)
{
    PlayerManager* players = curGameWorldManager()->GetPlayerManager();
    players->RegistPlayer(&player);
    players->RegistFBPlayer(&player);
}

// Ends a failed login. The player is null when the failure came before an object was taken; the
// session is kicked either way. It always returns null, so callers can return its result directly.
Player* PlayerLogin::Refuse(Player* player, DWORD sessionID, int32_t indexInGameServer, BYTE reason)
{
    if (player)
    {
        // Nothing of it was registered: the object goes back to the pool as
        // it was handed out.
        GetLog()->Warning("Player login SessionID = %u, index = %d, PlayerID = %d refused, kick reason = %d", sessionID,
                          indexInGameServer, player->GetID(), reason);
        // Its client never saw it: what the clearing takes off is not told.
        player->GetConnection().SetIsLoginOff(1);
        // The log line above reads the player's ID, so it has to come before the object is given
        // back.
        curGameWorldManager()->GetPlayerManager()->ReturnPlayer(player);
    }
    // Sent by session ID and index, because at this point there may be no player object to send
    // through.
    KickSession(sessionID, indexInGameServer, reason);
    return nullptr;
}

// Saves the buffer whole, head included, so the CRC can be computed again from the file. The new
// GUID is the file's name and is returned for the log line.
std::string PlayerLogin::DumpLoginBuffer(const BYTE* buff, int buffLen)
{
    const std::string name = NewGUIDStr();
    StreamFileSave(name, buff, buff ? buffLen : 0);
    return name;
}

void PlayerLogin::KickSession(DWORD sessionID, int32_t indexInGameServer, BYTE reason)
{
    // The message is two bytes, a 1 and the reason; the reason must fit in one byte.
    const char bytes[2] = {1, static_cast<char>(reason)};
    PlayerConnection::SendToSession(sessionID, indexInGameServer, bytes, 2, psdLeave);
}

// Hands the initialisation to the scripts: the "PlayerLogin" message runs with the player's index
// and the current tick. Nothing is returned, so the caller does not learn how it went.
void PlayerLogin::StartInit(Player& player)
{
    LogObjectWarning(player.GetSessionID(), player.GetID(), "%d StartInit()", player.GetID());
    GetClientScriptLoader()->RunPlayerMessageScript(player.GetIndex(), "PlayerLogin",
                                                    static_cast<int32_t>(curGameWorldManager()->GetTick()));
}

void PlayerLogin::EndLoadMap(Player& player)
{
    // The message is the same three bytes for each player and holds nothing of its state.
    const char bytes[3] = {4, 3, 0};
    player.PushSend(bytes, 3, 0, psdClient);
}

// Sends the player's own client a full picture of its data in one packet. Most fields are copied
// from the data record; place, total attributes, line and family level come from the running
// objects instead, and so must be set before this is called.
void PlayerLogin::Sync_ClientPlayerLogin(Player& player)
{
    if (player.IsEmpty())
        return;
    const tagDBPlayer& r = player.GetPlayerData();
    tagPlayerLoginData out;
    // The copies of raw byte fields are sized by the packet's field, so the record's field must be
    // at least as wide.
    std::memcpy(out.AccID, r.AccID, sizeof out.AccID);
    out.PlayerID = r.PlayerID;
    SetFixedText(out.PlayerName, sizeof out.PlayerName, player.GetName());
    out.AccState = r.AccState;
    out.GMLevel = r.GMLevel;
    out.Sex = static_cast<BYTE>(r.Sex);
    out.Job = static_cast<BYTE>(r.Job);
    out.ReincarnationLv = r.ReincarnationLv;
    out.LV = static_cast<WORD>(r.LV);
    out.LVEx = r.LVEx;
    out.LV2 = r.LV2;
    out.ExpPoint = r.ExpPoint;
    out.TotalExp = r.TotalExp;
    out.FamilyID = r.FamilyID;
    // A family name left in the record of a player out of the family is not
    // shown.
    if (r.FamilyID != 0)
        std::memcpy(out.FamilyName, r.FamilyName, sizeof out.FamilyName);
    out.TeamHornor = r.TeamHornor;
    out.FamilyHornor = r.FamilyHornor;
    out.FamilyActiveValue = r.FamilyActiveValue;
    out.CountryHornor = r.CountryHornor;
    out.CountryLastWeekHornor = r.CountryLastWeekHornor;
    out.Mate = r.Mate;
    out.Gold = r.Gold;
    out.GoldPaper = r.GoldPaper;
    out.Silver = r.Silver;
    out.SilverPaper = r.SilverPaper;
    out.FightPoint = r.FightPoint;
    out.HappyPoint = r.HappyPoint;
    const IGameLogic* logic = curGameWorldManager()->GetGameLogic();
    out.LineID = static_cast<BYTE>(logic ? logic->GetLineID() : 0);
    // The map and position are asked of the player and not read from the record, then narrowed to
    // 16 bits for the packet.
    out.MapID = static_cast<WORD>(player.GetMapID());
    out.PosX = static_cast<WORD>(player.GetPosX());
    out.PosY = static_cast<WORD>(player.GetPosY());
    out.RebornMapID = r.RebornMapID;
    out.RebornPosX = r.RebornPosX;
    out.RebornPosY = r.RebornPosY;
    out.State = static_cast<BYTE>(r.State);
    out.HP = r.HP;
    out.XP = r.XP;
    out.HPRestoreSetting = r.HPRestoreSetting;
    out.MPRestoreSetting = r.MPRestoreSetting;
    out.FreePoint = r.FreePoint;
    out.FreeSkillPoint = r.FreeSkillPoint;
    out.BaseSTR = r.BaseSTR;
    out.BasePNE = r.BasePNE;
    out.BasePHY = r.BasePHY;
    out.BaseCON = r.BaseCON;
    // The four base values above are the stored ones; these are the current totals as the
    // attribute setters give them.
    PlayerAttributeSetters& attributes = player.GetAttributeSetters();
    out.STR = static_cast<DWORD>(attributes.GetSTR());
    out.PNE = static_cast<DWORD>(attributes.GetPNE());
    out.PHY = static_cast<DWORD>(attributes.GetPHY());
    out.CON = static_cast<DWORD>(attributes.GetCON());
    std::memcpy(out.Setting, r.Setting, sizeof out.Setting);
    out.PKValue = r.PKValue;
    out.Reserved430 = r.Reserved430;
    out.BackpackLV = r.BackpackLV;
    out.WarehouseLV = r.WarehouseLV;
    out.TeamID = r.TeamID;
    out.UseGoldType = r.UseGoldType;
    out.UseSilverType = r.UseSilverType;
    out.AttackMode = r.AttackMode;
    out.LastWeekOnlineTime = r.LastWeekOnlineTime;
    out.ClientLineID = static_cast<BYTE>(player.GetClientLineID());
    // The family level is kept in the script values and not in the data record, and is cut to one
    // byte here.
    out.FamilyLV = static_cast<BYTE>(player.GetScriptValues().FamilyLV);
    out.FriendFavor = r.FriendFavor;
    out.Energy = r.Energy;
    out.EquipShowSwitch = r.EquipShowSwitch;
    out.LuckValue = r.LuckValue;
    out.ExAttr1 = r.ExAttr1;
    out.ExAttr2 = r.ExAttr2;
    out.ExAttr3 = r.ExAttr3;
    out.ExAttr4 = r.ExAttr4;
    out.ExAttr5 = r.ExAttr5;
    out.Faction = static_cast<BYTE>(r.Faction);
    out.InfamyValue = r.InfamyValue;
    out.OfficialRank = r.OfficialRank;
    out.ChangeCoinPointTotal = r.ChangeCoinPointTotal;
    out.VIPLv = r.VIPLv;
    out.VIPLvForPhone = r.VIPLvForPhone;
    out.ExAttr6 = r.ExAttr6;
    out.ExAttr7 = r.ExAttr7;
    out.ExAttr8 = r.ExAttr8;
    out.ExAttr9 = r.ExAttr9;
    out.ExAttr10 = r.ExAttr10;
    out.ModelMark = r.ModelMark;
    out.ExAttr11 = r.ExAttr11;
    out.ExAttr12 = r.ExAttr12;
    out.ExAttr13 = r.ExAttr13;
    out.ExAttr14 = r.ExAttr14;
    out.OperateInfo = r.OperateInfo;
    std::memcpy(out.Operate, r.Operate, sizeof out.Operate);
    out.ServerID = r.ServerID;
    out.ExAttr15 = r.ExAttr15;
    out.ExAttr16 = r.ExAttr16;
    out.ExAttr17 = r.ExAttr17;
    out.ExAttr18 = r.ExAttr18;
    out.ExAttr19 = r.ExAttr19;
    out.ExAttr20 = r.ExAttr20;
    out.HPEx = r.HPEx;
    out.Face = r.Face;
    out.FacePic = r.FacePic;
    out.RoleType = r.RoleType;
    std::string bytes;
    out.Write(bytes);
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

// Reports a finished login: the country, the level, and last the init-OK value carrying the
// player's index. The closing message goes out after the facts that belong to the login.
void PlayerLogin::BalanceServer_PlayerLoginInitOK(Player& player)
{
    const tagDBPlayer& record = player.GetPlayerData();
    player.GetDBRequests().ReportCountry();
    SendValueType(player, kLevel, static_cast<int32_t>(record.LV));
    LogObjectWarning(player.GetSessionID(), player.GetID(), "%d 登录成功, 回发给GameServer自己的ID信息", player.GetID());
    SendValueType(player, kLoginInitOK, player.GetIndex());
}

// The counterpart for a change of map: the country is reported again, the level is not, and a
// different value type closes it.
void PlayerLogin::BalanceServer_PlayerChangeMapInitOK(Player& player)
{
    player.GetDBRequests().ReportCountry();
    LogObjectWarning(player.GetSessionID(), player.GetID(), "%d 最后一步: 回发给GameServer自己的ID信息",
                     player.GetID());
    SendValueType(player, kChangeMapInitOK, player.GetIndex());
}

void PlayerLogin::DeleteMirror(Player& player)
{
    // A player that is no mirror has source ID 0 and is left alone, so a script's call with an
    // ordinary player deletes nobody.
    if (player.GetMirrorSourceID() != 0)
        curGameWorldManager()->GetPlayerManager()->DeletePlayerByIndex(player.GetIndex());
}
