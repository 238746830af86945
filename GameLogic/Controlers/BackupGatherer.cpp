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
    m_Batch->Packets.clear();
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
        m_Batch->Packets.clear();
        m_Batch->Order.clear();
    }
    m_Active = false;
}

BackupGatherer::Mark& BackupGatherer::Find(Player* player)
{
    const size_t mask = m_Marks.size() - 1;
    size_t at = (reinterpret_cast<uintptr_t>(player) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
    for (;; at = (at + 1) & mask)
    {
        Mark& mark = m_Marks[at];
        if (mark.Gathering != m_Gathering || mark.Who == player)
            return mark;
    }
}

int32_t BackupGatherer::PacketOf(Player* player)
{
    const Mark& mark = Find(player);
    return mark.Gathering == m_Gathering && mark.Of.Get() == player ? mark.Packet : -1;
}

void BackupGatherer::MakeRoom(size_t count)
{
    size_t size = 64;
    while (size < 2 * count)
        size *= 2;
    if (m_Marks.size() >= size)
        return;
    std::vector<Mark> old(size);
    old.swap(m_Marks);
    for (const Mark& mark : old)
        if (mark.Gathering == m_Gathering)
            Find(mark.Who) = mark;
}

bool BackupGatherer::Step(PlayerManager& players, BYTE saveType, double budgetMs)
{
    Batch& batch = *m_Batch;
    // Room for everyone online and some arrivals: the lists do not grow in
    // the middle of a pass (a batch that came back has it already).
    const size_t online = static_cast<size_t>(players.OnlineCount());
    if (batch.Packets.capacity() < online)
        batch.Packets.reserve(online + online / 4);
    if (batch.Order.capacity() < online)
        batch.Order.reserve(online + online / 4);
    // Every player object online and every one taken may have a mark.
    MakeRoom(online + batch.Packets.size());
    m_Budget.Begin(NowMs(), budgetMs);
    for (;;)
    {
        // The online list may have changed since the last pass: a player who
        // left moves those behind him forward past the cursor, an arrival
        // goes anywhere. Another round catches whoever was passed over.
        while (m_Cursor < players.OnlineCount())
        {
            Player* player = players.OnlineAt(m_Cursor);
            int32_t packet = PacketOf(player);
            if (packet < 0 && IsSaved(player))
            {
                if (!m_Budget.HasRoom())
                    return false;
                packet = static_cast<int32_t>(batch.Packets.size());
                batch.Packets.push_back(player->GetPackSaveData(0, saveType));
                Find(player) = {player, player->GetRef(), m_Gathering, packet};
                m_Budget.Took(NowMs());
                ++m_RoundTaken;
            }
            if (packet >= 0)
                batch.Order.push_back(packet);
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
    batch->Packets.clear();
    batch->Order.clear();
    std::lock_guard<std::mutex> lock(m_SpareLock);
    m_Spare = batch;
}
