#include "BackupGatherer.h"

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "foundation/CTimeCount.h"

bool BackupGatherer::IsSaved(Player* player)
{
    return player && player->GetBackupSkip() == 0 && player->GetID() != 0;
}

void BackupGatherer::Begin()
{
    m_Active = true;
    m_Cursor = 0;
    m_RoundTaken = 0;
    m_Taken = 0;
    m_Snapshots.clear();
}

void BackupGatherer::Drop()
{
    m_Snapshots.clear();
    m_Active = false;
}

bool BackupGatherer::IsTaken(Player& player) const
{
    const auto it = m_Snapshots.find(static_cast<DWORD>(player.GetID()));
    return it != m_Snapshots.end() && it->second.Of == player.GetRef();
}

bool BackupGatherer::Step(PlayerManager& players, BYTE saveType, double budgetMs)
{
    CTimeCount timer;
    timer.Start();
    int32_t taken = 0;
    for (;;)
    {
        // The online list may have changed since the last pass: a player who
        // left moves those behind him forward past the cursor, an arrival
        // goes anywhere. Another round catches whoever was passed over.
        while (m_Cursor < players.OnlineCount())
        {
            Player* player = players.OnlineAt(m_Cursor);
            if (IsSaved(player) && !IsTaken(*player))
            {
                if (taken > 0 && timer.GetElapsedMs() >= budgetMs)
                    return false;
                Snapshot& snapshot = m_Snapshots[static_cast<DWORD>(player->GetID())];
                snapshot.Of = player->GetRef();
                snapshot.Packet = player->GetPackSaveData(0, saveType);
                ++taken;
                ++m_RoundTaken;
                ++m_Taken;
            }
            ++m_Cursor;
        }
        if (m_RoundTaken == 0)
            return true;
        m_Cursor = 0;
        m_RoundTaken = 0;
        // The round that closes the gathering, and the ending, go to a pass
        // with time left.
        if (taken > 0 && timer.GetElapsedMs() >= budgetMs)
            return false;
    }
}

std::vector<std::string> BackupGatherer::Take(PlayerManager& players)
{
    std::vector<std::string> packets;
    packets.reserve(m_Snapshots.size());
    for (int32_t i = 0; i < players.OnlineCount(); ++i)
    {
        Player* player = players.OnlineAt(i);
        if (!IsSaved(player))
            continue;
        const auto it = m_Snapshots.find(static_cast<DWORD>(player->GetID()));
        if (it != m_Snapshots.end() && it->second.Of == player->GetRef())
            packets.push_back(std::move(it->second.Packet));
    }
    Drop();
    return packets;
}
