/*
 * Keeps a player's escort values in memory, reports a changed truck ID to the client and converts
 * the values to and from the saved record. LoadData and Clear write the members directly, so
 * neither sends the client anything; SetTruckID does.
 */
#include "RoleTruck.h"

#include "Player.h"
#include "tagTruckIDRefresh.h"
#include "foundation/ByteCursor.h"

void RoleTruck::SetTruckID(int id)
{
    m_TruckID = id;
    if (!m_Player)
        return;
    tagTruckIDRefresh record;
    record.PlayerID = DWORD(m_Player->GetID());
    // With ID 0 both truck fields stay as the record was constructed; the record is still sent.
    if (id != 0)
    {
        record.TruckID = DWORD(id);
        record.HaveTruck = 1;
    }
    std::string bytes;
    record.Write(bytes);
    m_Player->PushSend(bytes.data(), int(bytes.size()), 0, 1);
}

void RoleTruck::LoadData(const tagPlayerHorseTable& record)
{
    m_TruckID = int(record.TruckID);
    m_HorseLV = record.HorseLV;
    m_TruckRemainTime = int(record.TruckRemainTime);
    m_TruckState = record.TruckState;
    m_TruckMoney = int(record.TruckMoney);
    m_TruckMoneyType = record.TruckMoneyType;
    m_TruckEventID = int(record.TruckEventID);
}

std::string RoleTruck::GetSaveData() const
{
    // Horse level, money, money type and event ID do not count here: with only those set, the
    // result is the four zero bytes.
    const bool has = m_TruckID != 0 || m_TruckRemainTime != 0 || m_TruckState != 0;
    std::string out(4, '\0');
    int pos = 0;
    WriteDWORD(out.data(), pos, 4, has ? 1 : 0);
    if (!has)
        return out;
    tagPlayerHorseTable record;
    record.PlayerID = m_Player ? DWORD(m_Player->GetID()) : 0;
    record.TruckID = DWORD(m_TruckID);
    record.TruckEventID = DWORD(m_TruckEventID);
    record.HorseLV = BYTE(m_HorseLV);
    record.TruckRemainTime = DWORD(m_TruckRemainTime);
    record.TruckState = BYTE(m_TruckState);
    record.TruckMoney = DWORD(m_TruckMoney);
    record.TruckMoneyType = BYTE(m_TruckMoneyType);
    return out + record.GetBuffer();
}

// Assigning a fresh object built on the same player also zeroes the calculation start time, which
// LoadData leaves alone.
void RoleTruck::Clear()
{
    *this = RoleTruck(m_Player);
}
