#pragma once
// The player object, as far as the world's objects, grid and sight use it: its
// data record (identity, map and place), its object type, its position in the
// zone grid, its move, the send operation that carries every packet for its
// client, the broadcast to the players that see it, and the mirror: a copy of a
// player that a script makes from the player's saved data. Its battle
// attributes, summons, hurt list and six buff lists are its Actor part; the
// player keeps four more buff kinds of its own and saves its buffs, and it
// owns its battle formations and the pet compensations it is owed. Login, the
// rest of saving, the refreshes of its attributes and the rest of the player
// join it with the player's own features.
#include <string>

#include "Actor.h"
#include "CBattleFormation.h"
#include "PetExpiation.h"
#include "RolePetMgr.h"
#include "RoleTruck.h"
#include "tagDBPlayer.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"

class IPlayerPacketSink;

class Player : public Actor
{
public:
    Player();
    ~Player() override;

    int GetGameObjType() override;
    // The ID is the data record's PlayerID: the game ID that clients and
    // scripts see, and the key of the viewer lists.
    int GetID() override { return static_cast<int>(m_PlayerData.PlayerID); }
    void SetID(int id) override { m_PlayerData.PlayerID = static_cast<DWORD>(id); }
    // The data record's PlayerName.
    std::string GetName() override;
    // A pool slot without a player: ID 0.
    bool IsEmpty() override { return GetID() == 0; }
    bool IsMoving() override { return m_IsMoving; }
    void OnStartMove() override { m_IsMoving = true; }
    void OnStopMove() override { m_IsMoving = false; }
    int GetSpeed() override { return m_Speed; }
    bool SetSpeed(int speed) override;
    int GetPosX() override { return m_PosX; }
    int GetPosY() override { return m_PosY; }
    // Moves the player in its copy's zone grid and stores the position; a
    // position that is not a cell of the map leaves the player where it is.
    // The first change of position makes the player's sight ready again.
    void ChangePos(int x, int y) override;
    void Clear() override;
    // Sends the bytes to every player of this player's sight that is not blind
    // and shares its sight level (or either level is 1), this player excepted,
    // at most limit of them when limit is not 0; then, with includeSelf, to this
    // player once.
    int NotifyAll(const char* data, int length, bool includeSelf, int limit) override;

    // Actor's six buff lists, then the player's own: bfIncBuff, btPassiveBuf,
    // bfEquipBuff and bfMapBuff.
    CBuffStateManager* GetBuffManagerByType(int type) override;
    int GetBuffManagerCount() override { return 10; }
    CBuffStateManager* GetIncBuff() { return &m_IncBuff; }
    CBuffStateManager* GetEquipBuff() { return &m_EquipBuff; }
    CBuffStateManager* GetMapBuff() { return &m_MapBuff; }
    CBuffStateManager* GetPassiveBuf() { return &m_PassiveBuf; }
    // The buff section of the save data: a 32-bit count, then the saved
    // records of the kinds from 1 to 10 in order; passive, equipment and map
    // buffs are not saved.
    std::string GetBuffSaveData();
    // Reads the buff section of a login buffer at `pos` and gives each record,
    // as this player's, to the list of its kind (a kind without a list is
    // logged and dropped). A section whose records do not all lie within
    // `size` is logged and refused whole: nothing is loaded and `pos` stays.
    bool LoadBuffSaveData(const BYTE* data, int size, int& pos);

    // Fills `out` with the player's appear record (tagAreaPlayerAppearEx):
    // what another player's client is shown when this player comes into its
    // sight. The display state, team level, family rank, title and worn items
    // come with the player's actions, team, family, ranks and packs; until
    // the player holds them the record shows none (the state only alive or
    // dead).
    void BuildAppearData(std::string& out);

    // Sends bytes for this player: destination 1 is its own client. An empty
    // player sends nothing and logs.
    void PushSend(const char* data, int length, int option, int destination);
    // Tells the client that its move failed (current and destination
    // position) and stops the move.
    void MoveFail();
    void Sync_MoveFail(int x, int y);

    // Whether the player's client has finished loading the map.
    bool GetMapLoadOK() const { return m_MapLoadOK; }
    void SetMapLoadOK(bool ok) { m_MapLoadOK = ok; }

    // The connection the player's packets belong to.
    void SetSessionID(DWORD id) { m_SessionID = id; }
    DWORD GetSessionID() const { return m_SessionID; }
    // The account ID of the player's data record.
    std::string GetAccID() const;
    // The account ID that the account record holds.
    std::string GetAccountAccID() const;
    // The index of the player's copy: the data record's CopyMapID.
    int32_t GetCopyMapID() const { return static_cast<int32_t>(m_PlayerData.CopyMapID); }
    void SetCopyMapID(int32_t id) { m_PlayerData.CopyMapID = static_cast<DWORD>(id); }
    // The data record's 846 bytes, as the first section of a save body.
    std::string GetPlayerDataBuffer() const { return m_PlayerData.GetBuffer(); }
    void SetIsFirstLoginInMap(bool first) { m_IsFirstLoginInMap = first; }
    bool GetIsFirstLoginInMap() const { return m_IsFirstLoginInMap; }
    // A nonzero word keeps the real-time backup from writing the player.
    void SetBackupSkip(int value) { m_BackupSkip = value; }
    int GetBackupSkip() const { return m_BackupSkip; }
    // Set once the player's copy lists it.
    void SetFBRegistered(bool registered) { m_FBRegistered = registered; }
    bool GetFBRegistered() const { return m_FBRegistered; }
    // Stores the flag and writes the current map's data map ID and hosted map
    // ID into the data record.
    void SetInitOK(BYTE ok);
    bool GetInitOK() const { return m_InitOK != 0; }
    int32_t GetFromLineID() const { return m_FromLineID; }
    // The ID of the player a mirror copies; 0 for any other player.
    int32_t GetMirrorSourceID() const { return m_MirrorSourceID; }

    // Makes this player a mirror from a player's save body, which starts with
    // its data record: a new name (the name, "@" and the first free number
    // from 0), the account ID lower-cased with "_" and the same number, the
    // first free ID from 100000000, the given place on the current map, then
    // registered with the map and its copy, visible and initialised. A body
    // shorter than the data record is refused with a log line: false, and the
    // player is left as it was taken.
    bool InitFromSaveData(const BYTE* data, int length, WORD posX, WORD posY, int32_t dataMapID, int32_t realMapID,
                          int32_t copyMapID, int32_t lineID);

    // The player's battle formations: the login loads their block, the save
    // writes it, the scripts change them.
    CBattleFormation* GetBattleFormationMgr() { return &m_BattleFormation; }

    // Makes a pet compensation from the record bytes the database server
    // delivered and appends it to the player's list. A record that cannot be
    // read is refused with an error line: null, and the list stays as it was.
    PetExpiation* AddPetExpiation(const BYTE* data, int length);
    int GetPetExpiationCount() const { return m_PetExpiations.GetCount(); }
    // Null outside 0 .. count-1.
    PetExpiation* GetPetExpiationAt(int index) const { return m_PetExpiations.GetAt(index); }
    // Deletes every pet compensation of the player.
    void ClearPetExpiation() { m_PetExpiations.Clear(); }

    // Sends the bytes to every player standing on the valid cells within
    // `range` of this player (x and y from the player's minus range to plus
    // range - 1), found through the player manager; this player only with
    // includeSelf.
    void SendToNearbyPlayers(int range, const char* data, int length, bool includeSelf);

    // The player's escort and its pets.
    RoleTruck* GetRoleTruck() { return &m_RoleTruck; }
    RolePetMgr* GetPetMgr() { return &m_PetMgr; }

    // Where every player's packets go (null: nowhere).
    static void SetPacketSink(IPlayerPacketSink* sink) { s_PacketSink = sink; }
    static IPlayerPacketSink* GetPacketSink() { return s_PacketSink; }

private:
    static inline IPlayerPacketSink* s_PacketSink = nullptr;

    bool m_IsMoving = false;
    int m_Speed = 0;
    int m_PosX = -1;
    int m_PosY = -1;
    bool m_MapLoadOK = false;
    DWORD m_SessionID = 0;
    bool m_IsFirstLoginInMap = false;
    int m_BackupSkip = 0;
    tagDBPlayer m_PlayerData;
    // The account ID of the account record (its first 65 bytes); the rest of
    // that record arrives with a client's login.
    char m_AccountAccID[65] = {};
    bool m_FBRegistered = false;
    BYTE m_InitOK = 0;
    int32_t m_FromLineID = 0;
    int32_t m_MirrorSourceID = 0;
    CBattleFormation m_BattleFormation{this};
    AList<PetExpiation> m_PetExpiations{true};
    CBuffStateManager m_IncBuff{this, bfIncBuff};
    CBuffStateManager m_EquipBuff{this, bfEquipBuff};
    CBuffStateManager m_MapBuff{this, bfMapBuff};
    CBuffStateManager m_PassiveBuf{this, btPassiveBuf};
    RoleTruck m_RoleTruck{this};
    RolePetMgr m_PetMgr;
};
