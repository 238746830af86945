#include "KeptSaves.h"

#include <unordered_set>

#include "DataSaveControler.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"

void KeptSaves::Keep(DWORD playerID, const std::string& body)
{
    if (IsWithheld(playerID))
        return;
    m_Entries[playerID] = PlayerSave::SavePacket(DataSaveControler::BackupSaveType, 0, body);
}

void KeptSaves::Withhold(DWORD playerID)
{
    m_Withheld.insert(playerID);
}

void KeptSaves::AddTo(BackupGatherer::Batch& batch) const
{
    if (m_Entries.empty() && m_Withheld.empty())
        return;
    std::unordered_set<DWORD> online;
    size_t kept = 0;
    for (const int32_t i : batch.Order)
    {
        DWORD id = 0;
        const bool known = PlayerSave::ReadBackupEntryPlayer(batch.Packets[static_cast<size_t>(i)], id);
        if (known && IsWithheld(id))
            continue;
        if (known)
            online.insert(id);
        batch.Order[kept++] = i;
    }
    batch.Order.resize(kept);
    for (const auto& [id, entry] : m_Entries)
        if (!online.count(id))
        {
            batch.Order.push_back(static_cast<int32_t>(batch.Packets.size()));
            batch.Packets.push_back(entry);
        }
}
