/*
 * Drives an NPC's hate list through its life: Init sizes it, AddAngry fills it, Resort orders it,
 * DeleteAngry and Clear empty it. Two sides have to agree, the entries of the list and the
 * targets' own record of the NPCs that hate them, so the tests read the first with Entries() and
 * the second with PlayerHates() and OtherNPCHates(). The list reaches its targets through its game
 * world; without one it still stores anger but tells nobody. The captured log shows which refusals
 * are silent.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/NPC/NPCAngry.h"
#include "foundation/ILogger.h"

namespace
{
// An NPC of the copy (object ID 1) whose hate list is tested, a player of the
// copy (ID 7) and another NPC of the copy (ID 2) as targets.
class NPCAngryTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_NPC = AddNPC(10, 10);
        m_OtherNPC = AddNPC(12, 12);
        m_Player = AddPlayer(7, 11, 11);
        // The list finds a player target through the copy, so the player has to be in the copy's
        // player manager before anger with ID 7 can reach it.
        m_World->GetMapCopyPlayerManager()->AddPlayer(m_Player);
        m_Angry = m_NPC->GetNPCAngry();
        // Cleared last, so that lines written while the world is set up do not spoil the tests
        // that expect an exact number of lines.
        m_Log.Clear();
    }

    // Each entry as (object ID, object type, low word, high word).
    std::vector<std::vector<int>> Entries() const
    {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < m_Angry->GetAngryCount(); ++i)
        {
            const NPCAngrityValue* e = m_Angry->GetAngryValueTag(i);
            out.push_back({e->GetObjID(), e->GetObjType(), e->GetAngryValue(), e->GetAngryValueEx()});
        }
        return out;
    }
    // True only if this NPC is the single one in the target's record, so a target told twice about
    // the same NPC fails as well.
    bool PlayerHates() const { return m_Player->GetAngryNPCCount() == 1 && m_Player->GetAngryNPCByIndex(0) == m_NPC; }
    bool OtherNPCHates() const
    {
        return m_OtherNPC->GetAngryNPCCount() == 1 && m_OtherNPC->GetAngryNPCByIndex(0) == m_NPC;
    }

    GameNPC* m_NPC = nullptr;
    GameNPC* m_OtherNPC = nullptr;
    Player* m_Player = nullptr;
    NPCAngry* m_Angry = nullptr;
    LogCapture m_Log;
};
} // namespace

TEST_F(NPCAngryTest, ANewListHoldsNothing)
{
    EXPECT_EQ(m_Angry->GetAngryCount(), 0);
    EXPECT_FALSE(m_Angry->GetIsInUse());
    EXPECT_EQ(m_Angry->GetLastResortTick(), 0u);
    EXPECT_EQ(m_Angry->GetAngryValueTag(0), nullptr);
    // With no entry there is no room for a target.
    m_Angry->AddAngry(7, gotPlayer, 5, 0);
    EXPECT_EQ(m_Angry->GetAngryCount(), 0);
    EXPECT_FALSE(PlayerHates());
    EXPECT_TRUE(m_Angry->GetIsInUse());
}

TEST_F(NPCAngryTest, AngerWithOneTargetAddsUpInOneEntryEachWordOnItsOwn)
{
    m_Angry->Init(3);
    m_Angry->AddAngry(7, gotPlayer, INT32_MAX, 5);
    m_Angry->AddAngry(7, gotPlayer, 1, -6);
    // The low word wraps from INT32_MAX + 1 to INT32_MIN, while the high word is 5 - 6 = -1. A
    // carry between the words would have left 0 in the high one.
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>{{7, gotPlayer, INT32_MIN, -1}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_TRUE(PlayerHates()) << "listed once";
    EXPECT_TRUE(m_Angry->GetIsInUse());
    EXPECT_EQ(m_Angry->FindNPCAngry(7, gotPlayer), m_Angry->GetAngryValueTag(0));
    // The same ID of another type is another target.
    m_Angry->AddAngry(7, gotNPC, 3, 0);
    EXPECT_EQ(m_Angry->GetAngryValueTag(1)->GetObjType(), gotNPC);
    EXPECT_EQ(m_Angry->GetAngryValueTag(1)->GetAngryValue(), 3);
}

TEST_F(NPCAngryTest, AFullListTakesNoNewTarget)
{
    m_Angry->Init(1);
    m_Angry->AddAngry(2, gotNPC, 4, 0);
    ASSERT_TRUE(OtherNPCHates());
    m_Angry->AddAngry(7, gotPlayer, 9, 9);
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>{{2, gotNPC, 4, 0}}));
    EXPECT_FALSE(PlayerHates());
    EXPECT_EQ(m_Angry->FindNPCAngry(7, gotPlayer), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(NPCAngryTest, AnEntryWithoutAngerStaysFreeForTheNextTarget)
{
    m_Angry->Init(2);
    m_Angry->AddAngry(2, gotNPC, 0, 8);
    // An entry counts as free by its low word alone: here it holds ID 2 and a high word of 8, yet
    // the next target may take it.
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>{{2, gotNPC, 0, 8}, {0, 0, 0, 0}}));
    EXPECT_TRUE(OtherNPCHates()) << "the target is told all the same";
    m_Angry->AddAngry(7, gotPlayer, 5, 1);
    // The player replaces the former values instead of adding to them: the high word is 1, not 8 +
    // 1 = 9.
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>{{7, gotPlayer, 5, 1}, {0, 0, 0, 0}}));
    EXPECT_TRUE(PlayerHates());
}

TEST_F(NPCAngryTest, TargetsOutsideTheCopyAreListedButNotTold)
{
    m_Angry->Init(3);
    m_Angry->AddAngry(99, gotPlayer, 1, 0); // nobody of that ID
    m_Angry->AddAngry(1, gotItem, 2, 0);    // a map item is no target to tell
    m_Angry->AddAngry(1, gotNPC, 3, 0);     // the NPC itself
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>{{99, gotPlayer, 1, 0}, {1, gotItem, 2, 0}, {1, gotNPC, 3, 0}}));
    // The hating NPC has object ID 1 itself, so the third target is the NPC and it lands in its
    // own record. The other two entries reach nobody and log nothing.
    EXPECT_EQ(m_NPC->GetAngryNPCCount(), 1);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(NPCAngryTest, DeleteTellsEveryTargetClearOnlyPlayers)
{
    m_Angry->Init(3);
    m_Angry->AddAngry(7, gotPlayer, 5, 0);
    m_Angry->AddAngry(2, gotNPC, 6, 0);
    // Set by hand to show that freeing an entry resets its disable flag along with the ID, type
    // and anger.
    m_Angry->GetAngryValueTag(1)->SetIsDisable(1);

    m_Angry->DeleteAngry(2, gotNPC);
    EXPECT_FALSE(OtherNPCHates());
    EXPECT_TRUE(PlayerHates());
    const NPCAngrityValue* freed = m_Angry->GetAngryValueTag(1);
    EXPECT_EQ(freed->GetIsDisable(), 0);
    EXPECT_EQ(Entries()[1], (std::vector<int>{0, 0, 0, 0}));
    // A target that is not listed: nothing.
    m_Angry->DeleteAngry(2, gotNPC);
    m_Angry->DeleteAngry(50, gotPlayer);
    EXPECT_EQ(m_Angry->GetAngryCount(), 3);

    // The freed entry is filled again, so that Clear meets one player and one NPC and the
    // difference between them can be seen.
    m_Angry->AddAngry(2, gotNPC, 6, 0);
    m_Angry->GetAngryValueTag(0)->SetIsDisable(1);
    m_Angry->Clear();
    EXPECT_FALSE(PlayerHates());
    EXPECT_TRUE(OtherNPCHates()) << "an NPC target keeps the NPC until its battle state is reset";
    EXPECT_FALSE(m_Angry->GetIsInUse());
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>(3, {0, 0, 0, 0})));
    EXPECT_EQ(m_Angry->GetAngryValueTag(0)->GetIsDisable(), 0);
    m_OtherNPC->ResetBattleState();
    EXPECT_FALSE(OtherNPCHates());
}

TEST_F(NPCAngryTest, InitOfTheSameSizeClearsAnotherSizeReplacesSilently)
{
    m_Angry->Init(2);
    m_Angry->AddAngry(7, gotPlayer, 5, 0);
    // Gives the list a sort tick other than 0, so that the Init below can be seen to reset it.
    m_Angry->Resort(700);
    NPCAngrityValue* first = m_Angry->GetAngryValueTag(0);

    m_Angry->Init(2);
    EXPECT_EQ(m_Angry->GetAngryValueTag(0), first) << "the entries are kept";
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>(2, {0, 0, 0, 0})));
    EXPECT_FALSE(PlayerHates());
    EXPECT_FALSE(m_Angry->GetIsInUse());
    EXPECT_EQ(m_Angry->GetLastResortTick(), 0u);

    m_Angry->AddAngry(7, gotPlayer, 5, 0);
    m_Angry->Resort(800);
    // A size other than the present 2 makes new entries without the clean-up that Clear does, so
    // the player goes on listing this NPC. Code that resizes a list in use has to reckon with such
    // leftovers in the targets.
    m_Angry->Init(4);
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>(4, {0, 0, 0, 0})));
    EXPECT_TRUE(PlayerHates()) << "replaced entries do not tell their targets";
    EXPECT_EQ(m_Angry->GetLastResortTick(), 0u);
    m_Angry->Init(0);
    EXPECT_EQ(m_Angry->GetAngryCount(), 0);
    m_Angry->Init(-3);
    EXPECT_EQ(m_Angry->GetAngryCount(), 0);
}

TEST_F(NPCAngryTest, ResortPutsTheAngriestFirst)
{
    m_Angry->Init(3);
    m_Angry->AddAngry(7, gotPlayer, 5, 0);
    m_Angry->AddAngry(8, gotPlayer, 0, 0); // stays free
    m_Angry->AddAngry(9, gotPlayer, 9, 0);
    // The free entry was filled again by the third target.
    ASSERT_EQ(Entries(), (std::vector<std::vector<int>>{{7, gotPlayer, 5, 0}, {9, gotPlayer, 9, 0}, {0, 0, 0, 0}}));
    // A low word of -1 with a high word of 100 would come first if the two were compared as one
    // 64-bit number, or if the low word were read as unsigned. It stays last, since the low word
    // is compared as signed and alone.
    m_Angry->GetAngryValueTag(2)->SetAngryValue(-1, 100);
    m_Angry->Resort(1234);
    EXPECT_EQ(Entries(), (std::vector<std::vector<int>>{{9, gotPlayer, 9, 0}, {7, gotPlayer, 5, 0}, {0, 0, -1, 100}}));
    EXPECT_EQ(m_Angry->GetLastResortTick(), 1234u);

    // 5, 0, 9 gives 9, 5, 0; the high word is not looked at.
    m_Angry->Init(3);
    const int values[] = {5, 0, 9};
    // The high words become 95, 100 and 91, so an order taken from them would put the entry with 0
    // first.
    for (int i = 0; i < 3; ++i)
        m_Angry->GetAngryValueTag(i)->SetAngryValue(values[i], 100 - values[i]);
    m_Angry->Resort(1);
    EXPECT_EQ(m_Angry->GetAngryValueTag(0)->GetAngryValue(), 9);
    EXPECT_EQ(m_Angry->GetAngryValueTag(1)->GetAngryValue(), 5);
    EXPECT_EQ(m_Angry->GetAngryValueTag(2)->GetAngryValue(), 0);
    m_Angry->SetLastResortTick(77);
    EXPECT_EQ(m_Angry->GetLastResortTick(), 77u);
}

TEST_F(NPCAngryTest, OnlyOccupiedEntriesMarkTheListInUse)
{
    m_Angry->Init(2);
    EXPECT_FALSE(m_Angry->GetIsInUse());
    EXPECT_EQ(m_Angry->FindNPCAngry(7, gotPlayer), nullptr);
    EXPECT_FALSE(m_Angry->GetIsInUse());
    m_Angry->DeleteAngry(7, gotPlayer);
    EXPECT_FALSE(m_Angry->GetIsInUse());
    // A free entry of that ID and type is found all the same.
    m_Angry->GetAngryValueTag(1)->SetObjID(7);
    m_Angry->GetAngryValueTag(1)->SetObjType(gotPlayer);
    // The search compares ID and type without asking for anger, so an entry of value 0 can be
    // returned. The misses above left the list out of use; after this hit it is in use.
    EXPECT_EQ(m_Angry->FindNPCAngry(7, gotPlayer), m_Angry->GetAngryValueTag(1));
    EXPECT_TRUE(m_Angry->GetIsInUse());
    EXPECT_EQ(m_Angry->GetAngryValueTag(-1), nullptr);
    EXPECT_EQ(m_Angry->GetAngryValueTag(2), nullptr);
}

TEST_F(NPCAngryTest, WithoutACopyTheListStoresButTellsNobody)
{
    m_Angry->Init(2);
    m_Angry->SetGameWorld(nullptr);
    m_Angry->AddAngry(7, gotPlayer, 5, 0);
    EXPECT_EQ(Entries()[0], (std::vector<int>{7, gotPlayer, 5, 0}));
    EXPECT_FALSE(PlayerHates());
    m_Angry->DeleteAngry(7, gotPlayer);
    // DeleteAngry gives up before it touches the entry when there is no game world, because the
    // target could not be told.
    EXPECT_EQ(Entries()[0], (std::vector<int>{7, gotPlayer, 5, 0})) << "the entry stays";
    m_Angry->Clear();
    EXPECT_EQ(Entries()[0], (std::vector<int>{7, gotPlayer, 5, 0}));
    // The in-use mark is kept apart from the entries: Clear drops it although the entry of player
    // 7 is still there.
    EXPECT_FALSE(m_Angry->GetIsInUse());
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              (std::vector<std::string>{"NPCAngry::AddAngry curGameWorld == NULL", "NPCAngry::DeleteAngry curGameWorld == NULL",
                                        "NPCAngry::Clear curGameWorld == NULL"}));
    EXPECT_EQ(m_Log.Count(), 3u);
}
