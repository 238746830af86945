#include "BackupGatherer.h"

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "foundation/SysClock.h"

namespace
{
double NowMs()
{
    return static_cast<double>(SysClock::GetCounter()) * (1000.0 / SysClock::kCounterFrequency);
}
} // namespace

bool BackupGatherer::IsSaved(Player* player)
{
    return player && player->GetBackupSkip() == 0 && player->GetID() != 0;
}

void BackupGatherer::Begin()
{
    {
        std::lock_guard<std::mutex> lock(m_SpareLock);
        m_Batch = std::move(m_Spare);
    }
    if (!m_Batch)
        m_Batch = std::make_shared<Batch>();
    m_Batch->Entries.clear();
    m_Batch->Order.clear();
    m_Active = true;
    ++m_Gathering;
    m_Cursor = 0;
    m_RoundTaken = 0;
}

void BackupGatherer::Drop()
{
    if (m_Batch)
    {
        m_Batch->Entries.clear();
        m_Batch->Order.clear();
    }
    m_Active = false;
}

int32_t BackupGatherer::EntryOf(Player& player)
{
    const int index = player.GetIndex();
    if (index < 0)
        return -1;
    if (static_cast<size_t>(index) >= m_Marks.size())
        m_Marks.resize(static_cast<size_t>(index) + 1);
    const Mark& mark = m_Marks[static_cast<size_t>(index)];
    return mark.Gathering == m_Gathering && mark.Of == player.GetRef() ? mark.Entry : -1;
}

bool BackupGatherer::Step(PlayerManager& players, BYTE saveType, double budgetMs)
{
    if (m_Marks.size() < static_cast<size_t>(players.GetPlayerCount()))
        m_Marks.resize(static_cast<size_t>(players.GetPlayerCount()));
    Batch& batch = *m_Batch;
    // Room for everyone online and some arrivals: the lists do not grow in
    // the middle of a pass (a batch that came back has it already).
    const size_t online = static_cast<size_t>(players.OnlineCount());
    if (batch.Entries.capacity() < online)
        batch.Entries.reserve(online + online / 4);
    if (batch.Order.capacity() < online)
        batch.Order.reserve(online + online / 4);
    m_Budget.Begin(NowMs(), budgetMs);
    for (;;)
    {
        // The online list may have changed since the last pass: a player who
        // left moves those behind him forward past the cursor, an arrival
        // goes anywhere. Another round catches whoever was passed over.
        while (m_Cursor < players.OnlineCount())
        {
            Player* player = players.OnlineAt(m_Cursor);
            if (IsSaved(player))
            {
                int32_t entry = EntryOf(*player);
                if (entry < 0)
                {
                    if (!m_Budget.HasRoom())
                        return false;
                    entry = static_cast<int32_t>(batch.Entries.size());
                    batch.Entries.push_back({player->GetRef(), player->GetPackSaveData(0, saveType)});
                    m_Marks[static_cast<size_t>(player->GetIndex())] = {player->GetRef(), m_Gathering, entry};
                    m_Budget.Took(NowMs());
                    ++m_RoundTaken;
                }
                batch.Order.push_back(entry);
            }
            ++m_Cursor;
        }
        // A round that took nobody lies within one pass: its order is the
        // online list as it is now.
        if (m_RoundTaken == 0)
            return true;
        m_Cursor = 0;
        m_RoundTaken = 0;
        batch.Order.clear();
        // The round that may close the gathering goes to a pass that has
        // taken nobody, so that its walk and the hand-over come on top of no
        // packet.
        if (m_Budget.GetTakenCount() > 0)
            return false;
    }
}

std::shared_ptr<BackupGatherer::Batch> BackupGatherer::Take()
{
    m_Active = false;
    return std::move(m_Batch);
}

void BackupGatherer::GiveBack(const std::shared_ptr<Batch>& batch)
{
    batch->Entries.clear();
    batch->Order.clear();
    std::lock_guard<std::mutex> lock(m_SpareLock);
    m_Spare = batch;
}
