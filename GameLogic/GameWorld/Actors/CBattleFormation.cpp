/*
 * Keeps a player's formations in a keyed list and converts that list to and from one save block.
 * Scripts' additions and loaded records both enter through AddEx under the formation ID. LoadData
 * checks the block's full size before it clears the list, and GetSaveData writes the same layout
 * back.
 */
#include "CBattleFormation.h"

#include <cstdint>
#include <memory>

#include "Player.h"
#include "foundation/ByteCursor.h"
#include "foundation/CommonHelpers.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

CBattleFormation::CBattleFormation(Player* owner) : m_Owner(owner) {}

CBattleFormation::~CBattleFormation() = default;

DWORD CBattleFormation::OwnerID() const
{
    return m_Owner ? static_cast<DWORD>(m_Owner->GetID()) : 0;
}

void CBattleFormation::Clear()
{
    m_Formations.Clear();
}

CBattleFormationData* CBattleFormation::AddFormation(DWORD formationID)
{
    if (CBattleFormationData* found = m_Formations.Find(formationID))
        return found;
    auto formation = std::make_unique<CBattleFormationData>();
    formation->SetFormationID(formationID);
    formation->SetPlayerID(OwnerID());
    // The plain pointer is taken first because release() empties the unique_ptr when the list
    // takes over the formation.
    CBattleFormationData* added = formation.get();
    m_Formations.AddEx(formationID, formation.release());
    return added;
}

CBattleFormationData* CBattleFormation::GetFormation(DWORD formationID)
{
    return m_Formations.Find(formationID);
}

bool CBattleFormation::DeleteFormation(DWORD formationID)
{
    return m_Formations.DeleteKey(formationID);
}

int CBattleFormation::Count() const
{
    return m_Formations.GetCount();
}

CBattleFormationData* CBattleFormation::At(int index) const
{
    return m_Formations.GetAt(index);
}

int CBattleFormation::LoadData(const BYTE* data, int avail)
{
    // The whole block must be there before the set changes: a count that
    // promises more records than the bytes hold would otherwise empty the
    // player's formations and read past the save data.
    const int64_t room = data && avail > 0 ? avail : 0;
    DWORD count = 0;
    if (room >= 4)
    {
        int pos = 0;
        count = ReadDWORD(data, pos, avail);
    }
    // Worked out in 64 bits so that a huge count cannot wrap to a small length and pass the test.
    // A count of 2 needs 4 + 35 x 2 = 74 bytes.
    const int64_t length = 4 + static_cast<int64_t>(tagBattleFormation::Length) * count;
    if (room < 4 || length > room)
    {
        GetLog()->Error("Error in tagBattleFormation : %s ", BinToHexStr(data, static_cast<int>(room)).c_str());
        return 0;
    }

    Clear();
    int pos = 4;
    for (DWORD i = 0; i < count; ++i)
    {
        auto formation = std::make_unique<CBattleFormationData>();
        pos += formation->ReadData(data + pos, 0, avail - pos);
        const DWORD id = formation->GetFormationID();
        // On a repeated ID the unique_ptr still owns the record and frees it at the continue. pos
        // has already moved past it, so the next record is read from the right place.
        if (!m_Formations.AddEx(id, formation.get()))
        {
            GetLog()->Error("CBattleFormation::LoadData , FormationID = %d  already exists", static_cast<int>(id));
            continue;
        }
        formation.release();
    }
    return pos;
}

std::string CBattleFormation::GetSaveData()
{
    std::string body;
    body.reserve(static_cast<size_t>(Count()) * tagBattleFormation::Length);
    for (int i = 0; i < Count(); ++i)
    {
        CBattleFormationData* formation = m_Formations.GetAt(i);
        // Loaded records carry the player ID they were saved with, so it is replaced here. Without
        // an owner the stored ID stays, where OwnerID() would write 0.
        if (m_Owner)
            formation->SetPlayerID(OwnerID());
        body += formation->GetBuffer();
    }
    return PrependDWORD(body, static_cast<DWORD>(Count()));
}
