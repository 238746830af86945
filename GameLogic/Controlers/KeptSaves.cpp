#include "KeptSaves.h"

#include <unordered_set>

#include "DataSaveControler.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"
#include "foundation/ByteCursor.h"

namespace
{
// A backup entry is a save packet: its body, which opens with the player's
// ID, follows the 8-byte head.
constexpr int kPlayerIDAt = 8;
} // namespace

void KeptSaves::Keep(DWORD playerID, const std::string& body)
{
    m_Entries[playerID] = PlayerSave::SavePacket(DataSaveControler::BackupSaveType, 0, body);
}

void KeptSaves::AddTo(BackupGatherer::Batch& batch) const
{
    if (m_Entries.empty())
        return;
    std::unordered_set<DWORD> online;
    for (const int32_t i : batch.Order)
    {
        const std::string& packet = batch.Packets[static_cast<size_t>(i)];
        int pos = kPlayerIDAt;
        if (CursorFits(pos, 4, static_cast<int>(packet.size())))
            online.insert(ReadDWORD(packet.data(), pos, static_cast<int>(packet.size())));
    }
    for (const auto& [id, entry] : m_Entries)
        if (!online.count(id))
        {
            batch.Order.push_back(static_cast<int32_t>(batch.Packets.size()));
            batch.Packets.push_back(entry);
        }
}
