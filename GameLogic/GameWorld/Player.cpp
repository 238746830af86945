/*
 * Keeps a player's position, speed and identity in step with the map and passes its packets to the
 * shared sink. Broadcasts and move failures both end in PushSend, which is where an empty slot is
 * turned away.
 */
#include "Player.h"

#include "CGameMap.h"
#include "GameWorld.h"
#include "IPlayerPacketSink.h"
#include "foundation/ByteCursor.h"
#include "foundation/LogFront.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"

Player::Player() = default;
Player::~Player() = default;

int Player::GetGameObjType()
{
    return gotPlayer;
}

bool Player::SetSpeed(int speed)
{
    // Stored before the base class runs, so GetSpeed already gives the new value there.
    m_Speed = speed;
    return GameObj::SetSpeed(speed);
}

void Player::ChangePos(int x, int y)
{
    // The map is handed the old cell, so the stored position may change only after MoveObj
    // succeeds. Without a world the position is simply stored.
    if (GameWorld* world = GetGameWorld())
        if (!world->GetMap()->MoveObj(this, WORD(m_PosX), WORD(m_PosY), x, y))
            return;
    m_PosX = x;
    m_PosY = y;
    // Arriving at the destination ends the move; passing through other cells does not.
    if (IsMoving() && x == GetDestPosX() && y == GetDestPosY())
        StopMove();
    if (!GetViewReady())
        SetViewReady(true);
}

void Player::Clear()
{
    GameObj::Clear();
    SetID(0);
    m_IsMoving = false;
    m_Speed = 0;
    m_PosX = -1;
    m_PosY = -1;
    m_MapLoadOK = false;
    m_SessionID = 0;
    m_AccID.clear();
    m_IsFirstLoginInMap = false;
    // A cleared slot is kept out of the real-time backup until SetBackupSkip(0), unlike a newly
    // built object, which starts at 0.
    m_BackupSkip = 1;
}

int Player::NotifyAll(const char* data, int length, bool includeSelf, int limit)
{
    int sent = 0;
    SightList& sight = GetCurSight();
    for (int i = 0; i < sight.GetCount(); ++i)
    {
        const tagInSightObj* entry = sight.GetAt(i);
        if (entry->ObjType != gotPlayer)
            continue;
        auto* other = static_cast<Player*>(entry->GetObj());
        if (!other || other == this || other->GetIsBlind())
            continue;
        // Levels 2 and 3 do not reach each other, while 1 and 3 do.
        if (other->GetSightLevel() != GetSightLevel() && other->GetSightLevel() != 1 && GetSightLevel() != 1)
            continue;
        // Tested after the filters, so passed-over entries use up none of the limit.
        if (limit != 0 && sent >= limit)
            break;
        other->PushSend(data, length, 0, 1);
        ++sent;
    }
    if (includeSelf)
        PushSend(data, length, 0, 1);
    // This player's own copy is not counted: a limit of 2 with includeSelf can send three packets
    // and return 2.
    return sent;
}

void Player::PushSend(const char* data, int length, int option, int destination)
{
    if (IsEmpty())
    {
        GetLog()->Error("Player is Null(SessionId = %u, id = %d, index = %d), can't send pack", m_SessionID, GetID(),
                        GetIndex());
        return;
    }
    if (s_PacketSink)
        s_PacketSink->OnPlayerSend(*this, data, length, option, destination);
}

void Player::MoveFail()
{
    Sync_MoveFail(GetDestPosX(), GetDestPosY());
}

void Player::Sync_MoveFail(int x, int y)
{
    // tagMoveFail: head 5/5, then the current and the asked position.
    BYTE record[10];
    int pos = 0;
    WriteBYTE(record, pos, sizeof record, 0x05);
    WriteBYTE(record, pos, sizeof record, 0x05);
    WriteWORD(record, pos, sizeof record, WORD(GetPosX()));
    WriteWORD(record, pos, sizeof record, WORD(GetPosY()));
    WriteWORD(record, pos, sizeof record, WORD(x));
    WriteWORD(record, pos, sizeof record, WORD(y));
    PushSend(reinterpret_cast<const char*>(record), pos, 0, 1);
    // Stopped after the packet is sent, so the record is filled while the move still stands.
    StopMove();
}
