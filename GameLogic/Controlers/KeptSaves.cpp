/*
 * Decides which player states a backup carries besides those gathered online. KeptSaves holds one
 * entry per player and a set of withheld IDs, and AddTo merges both into a gathered batch.
 * SaveCheckpoints collects noted IDs and marked entries under one lock, and TakeBefore hands out
 * the entry from before a lost request.
 */
#include "KeptSaves.h"

#include <algorithm>
#include <unordered_set>

#include "DataSaveControler.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"

void KeptSaves::Keep(DWORD playerID, const std::string& body)
{
    // A later save must not replace the entry he is to come back at.
    if (IsWithheld(playerID))
        return;
    m_Entries[playerID] = PlayerSave::SavePacket(DataSaveControler::BackupSaveType, 0, body);
}

void KeptSaves::Withhold(DWORD playerID)
{
    m_Withheld.insert(playerID);
}

void KeptSaves::WithholdAt(DWORD playerID, const std::string& entry)
{
    m_Entries[playerID] = entry;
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
        // A withheld player is not counted as online, so his kept entry is still added below.
        if (known && IsWithheld(id))
            continue;
        if (known)
            online.insert(id);
        batch.Order[kept++] = i;
    }
    // Only the order shrinks; the packets stay put, so its indexes remain valid. With three
    // packets and player 1 withheld, {0, 1, 2} becomes {0, 2}, and a kept entry then joins as 3.
    batch.Order.resize(kept);
    for (const auto& [id, entry] : m_Entries)
        if (!online.count(id))
        {
            batch.Order.push_back(static_cast<int32_t>(batch.Packets.size()));
            batch.Packets.push_back(entry);
        }
}

void SaveCheckpoints::NoteRequest(DWORD playerID)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Skips only immediate repeats; TakeNoted removes the others.
    if (m_Noted.empty() || m_Noted.back() != playerID)
        m_Noted.push_back(playerID);
}

void SaveCheckpoints::NoteSave(DWORD playerID)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Of.erase(playerID);
}

std::vector<DWORD> SaveCheckpoints::TakeNoted()
{
    std::vector<DWORD> noted;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Noted.empty())
            return noted;
        noted.swap(m_Noted);
    }
    // Sorting brings equal IDs together, as unique needs, and runs outside the lock so senders do
    // not wait.
    std::sort(noted.begin(), noted.end());
    noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
    return noted;
}

void SaveCheckpoints::Add(DWORD playerID, uint64_t mark, std::string entry)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Of[playerID].push_back({mark, std::move(entry)});
}

bool SaveCheckpoints::TakeBefore(DWORD playerID, uint64_t number, std::string& entry)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Of.find(playerID);
    if (it == m_Of.end())
        return false;
    bool found = false;
    // Newest first, and strictly below: with marks 5 and 9, number 9 yields 5.
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c)
        if (c->Mark < number)
        {
            entry = std::move(c->Entry);
            found = true;
            break;
        }
    m_Of.erase(it);
    return found;
}

size_t SaveCheckpoints::CountOf(DWORD playerID) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Of.find(playerID);
    return it == m_Of.end() ? 0 : it->second.size();
}
