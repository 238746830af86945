// The NPC controller against the NPCs of a copy: which NPCs reach the AI
// script, and how a boss keeps or loses its seen mark.
#include <gtest/gtest.h>

#include "ControlerWorld.h"
#include "GameLogic/Controlers/NPCControler.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"

namespace
{
class NPCControlerTest : public ControlerWorld
{
protected:
    void SetUp() override
    {
        ControlerWorld::SetUp();
        m_Npc = m_Controls.GetGameControler(0)->GetNPCControler();
        m_Npcs = m_World->GetNPCManager();
    }

    // A live boss of the sample data (1003, the wolf king).
    GameNPC* AddBoss(int x, int y)
    {
        auto* boss = new GameNPC(m_World);
        boss->SetNPCTypeID(1003);
        m_Npcs->AddNPC(boss);
        boss->SetHP(100, 0, false);
        boss->SetVisible(true);
        boss->ChangePos(x, y);
        return boss;
    }
    SummonNPC* AddSummon(GameObj* owner, int x, int y)
    {
        SummonNPC* summon = m_Npcs->AddPlayerSummonNPC();
        EXPECT_TRUE(summon->SetNPCTypeID(1002));
        summon->SetOwner(owner);
        summon->Reborn(x, y, false);
        return summon;
    }
    std::vector<GameNPC*> Active() const
    {
        std::vector<GameNPC*> out;
        for (int i = 0; i < m_Npcs->GetActiveNPCCount(); ++i)
            out.push_back(m_Npcs->GetActiveNPCByIndex(i));
        return out;
    }

    NPCControler* m_Npc = nullptr;
    NPCManager* m_Npcs = nullptr;
};
} // namespace

// Ten normal NPCs of which three wait for processing: exactly those three,
// in list order, and the AI script once; with none waiting, nothing.
TEST_F(NPCControlerTest, OnlyTheNPCsThatNeedProcessingReachTheAIScript)
{
    std::vector<GameNPC*> npcs;
    for (int i = 0; i < 10; ++i)
        npcs.push_back(IdleNPC(2 + 3 * i, 2));
    for (int i : {1, 4, 8})
        npcs[static_cast<size_t>(i)]->SetIsNeedProcess(true);

    m_Npc->OnProcess(1001);
    EXPECT_EQ(Active(), (std::vector<GameNPC*>{npcs[1], npcs[4], npcs[8]}));
    EXPECT_EQ(Drain(Loader()->m_NPCBackgroundQueue),
              (std::vector<std::pair<std::string, int>>{{"OnNormalNPCControler", 1001}}));

    for (int i : {1, 4, 8})
        npcs[static_cast<size_t>(i)]->SetIsNeedProcess(false);
    m_Npc->OnProcess(2002);
    EXPECT_TRUE(Active().empty()) << "the list is rebuilt from empty";
    EXPECT_TRUE(Drain(Loader()->m_NPCBackgroundQueue).empty());
    EXPECT_TRUE(Drain(Loader()->m_BossSummonQueue).empty()) << "no boss, summon, truck or pet";
}

// A summon with an owner is its owner's: it never enters the AI list, even
// when it asks for processing; one without an owner does.
TEST_F(NPCControlerTest, ASummonWithAnOwnerNeverEntersTheActiveList)
{
    Player* owner = AddPlayer(7, 10, 10);
    SummonNPC* owned = AddSummon(owner, 11, 10);
    SummonNPC* free = AddSummon(nullptr, 20, 20);
    owned->SetIsNeedProcess(true);
    free->SetIsNeedProcess(true);

    m_Npc->OnProcess(1001);
    EXPECT_EQ(Active(), (std::vector<GameNPC*>{free}));
    EXPECT_EQ(Drain(Loader()->m_BossSummonQueue),
              (std::vector<std::pair<std::string, int>>{{"OnBossSummonNPCControler", 1001}}));
}

// A marked boss that nobody sees gets its refresh, then loses the mark; a
// boss that a player sees keeps it; an unmarked boss is skipped.
TEST_F(NPCControlerTest, ABossLosesItsSeenMarkWhenNobodySeesIt)
{
    GameNPC* seen = AddBoss(10, 10);
    GameNPC* alone = AddBoss(35, 35);
    Player* viewer = AddPlayer(7, 11, 11);
    viewer->RefreshView();
    ASSERT_GT(seen->GetAttentionCount(), 0) << "the player's sight holds the boss";
    ASSERT_EQ(alone->GetAttentionCount(), 0);
    seen->SetHasViewer(true);
    alone->SetHasViewer(true);

    m_Npc->OnProcess(201); // tick 3 (200 ms)
    EXPECT_TRUE(seen->GetHasViewer());
    EXPECT_FALSE(alone->GetHasViewer());

    // A player walks up to the unmarked boss: tick 3 leaves the boss's own
    // sight as it was; marked again, its next refresh takes the player in.
    viewer->ChangePos(34, 34);
    ASSERT_EQ(alone->GetInSightObjCount(), 0);
    m_Npc->OnProcess(402);
    EXPECT_EQ(alone->GetInSightObjCount(), 0) << "unmarked: no refresh";
    alone->SetHasViewer(true);
    m_Npc->OnProcess(603);
    EXPECT_EQ(alone->GetInSightObjCount(), 1) << "marked: refreshed";
}

// Tick 6 queues the refresh-point script by itself, busy copy or not.
TEST_F(NPCControlerTest, TheRefreshPointScriptFollowsTick6)
{
    struct Step
    {
        DWORD now;
        bool queued;
    };
    for (const Step& s : {Step{3000, false}, Step{3001, true}, Step{6001, false}, Step{6002, true}})
    {
        m_Npc->RunNPCRefreshPoint(s.now);
        const auto asks = Drain(Loader()->m_NPCRefreshBackgroundQueue);
        EXPECT_EQ(asks.size(), s.queued ? 1u : 0u) << "at " << s.now;
        if (s.queued && !asks.empty())
        {
            EXPECT_EQ(asks[0], (std::pair<std::string, int>{"OnNPCRefreshControler", int(s.now)}));
        }
    }
}
