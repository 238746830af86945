#pragma once
// The player object, as far as the world's objects, grid and sight use it: its
// identity and object type, its position in the zone grid, its move, the send
// operation that carries every packet for its client, and the broadcast to the
// players that see it. Login, saving, attributes and the rest of the player
// join it with the player's own features.
#include "GameObj.h"
#include "foundation/BaseType.h"

class IPlayerPacketSink;

class Player : public GameObj
{
public:
    Player();
    ~Player() override;

    int GetGameObjType() override;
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
    // The account ID of the player's data record; empty without one.
    const std::string& GetAccID() const { return m_AccID; }
    void SetIsFirstLoginInMap(bool first) { m_IsFirstLoginInMap = first; }
    bool GetIsFirstLoginInMap() const { return m_IsFirstLoginInMap; }
    // A nonzero word keeps the real-time backup from writing the player.
    void SetBackupSkip(int value) { m_BackupSkip = value; }
    int GetBackupSkip() const { return m_BackupSkip; }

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
    std::string m_AccID;
    bool m_IsFirstLoginInMap = false;
    int m_BackupSkip = 0;
};
