// What a player sees of summons, trucks and pets: who may see a trap summon,
// and the records a client receives when each kind comes into its sight.
// Sample types: 1002 the wolf (level 5, 300 HP, speed 300), 1003 the wolf
// king, 1004 the stone trap (sight type 4); skill 5002 shows its buff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Sight/SightAnnouncer.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/Pets/RolePetMgr.h"
#include "foundation/GameDefine.h"
#include "foundation/ILogger.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/ByteBuilder.h"
#include "tests/foundation/FakeClock.h"

namespace
{
// Stands players and summoned things in a small world, refreshes one player's view and checks the
// outcome in one of two ways: the player's in-sight list, or the packets recorded for that player,
// compared byte for byte with records built by hand. The packet tests switch to the real announcer
// first, place the object and its owner, and then clear the recorder just before the refresh. What
// remains is therefore what that one refresh sent, and both the number and the order of the
// records count. Owners stand far off at (35, 35), so that they add no records of their own.
class SummonSightTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_Npcs = m_World->GetNPCManager();
        // No test here moves the clock again, which is why a buff given 4000 is still expected
        // with 4000 in its record.
        m_Clock.SetTick(1000);
    }

    // The announcer the process runs with, in place of the recorder.
    void RealAnnouncer() { GameObj::SetSightAnnouncer(&SightAnnouncer::GetInstance()); }

    // A live summon of the type at (x, y), owned by `owner` (none for null).
    SummonNPC* Summon(GameObj* owner, int x, int y, int npcTypeID = 1002)
    {
        // The type and the owner are set before Reborn places the summon, so it does not stand on
        // the map without them. The viewer's refresh later picks the kind of record by that owner.
        SummonNPC* summon = m_Npcs->AddPlayerSummonNPC();
        EXPECT_NE(summon, nullptr);
        EXPECT_TRUE(summon->SetNPCTypeID(npcTypeID));
        summon->SetOwner(owner);
        summon->Reborn(x, y, false);
        return summon;
    }
    // Keeps the order of sending, so comparing the result with a vector also catches an extra,
    // missing or swapped record.
    std::vector<std::string> SentTo(int playerID) const
    {
        std::vector<std::string> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == playerID)
                out.push_back(p.Bytes);
        return out;
    }
    // Compares pointers in the list the viewer already has. It refreshes nothing, so RefreshView
    // has to come first.
    bool Sees(Player* viewer, GameObj* target)
    {
        for (int i = 0; i < viewer->GetInSightObjCount(); ++i)
            if (viewer->GetInSightObjByIndex(i) == target)
                return true;
        return false;
    }

    // Borrowed from the world in SetUp and not freed here.
    NPCManager* m_Npcs = nullptr;
    FakeClock m_Clock;
    LogCapture m_Log;
};

// A trap that a player summoned is seen by that player alone, whichever way
// sight is refreshed; another's trap summon and an ordinary one are seen.
TEST_F(SummonSightTest, ATrapSummonIsSeenByItsOwnerAlone)
{
    // The two flags in the order Procedure takes them.
    struct Way
    {
        bool set;
        bool spiral;
    };
    for (const Way way : {Way{false, false}, Way{false, true}, Way{true, false}, Way{true, true}})
    {
        SCOPED_TRACE(std::string(way.set ? "set " : "org ") + (way.spiral ? "spiral" : "box"));
        Procedure(way.set, way.spiral);
        Player* ann = AddPlayer(31, 5, 5);
        Player* bob = AddPlayer(32, 6, 6);
        SummonNPC* trap = Summon(ann, 7, 7, 1004);
        // Guards the sample table: if type 1004 lost sight type 4, the checks on bob below would
        // no longer be about a trap.
        ASSERT_EQ(trap->GetSightType(), 4);
        // The wolf is the control. It has the same owner and stands further from bob than the trap
        // does, so bob missing the trap can't come from the owner or the distance.
        SummonNPC* wolf = Summon(ann, 8, 8);
        ann->RefreshView();
        bob->RefreshView();
        EXPECT_TRUE(Sees(ann, trap));
        EXPECT_FALSE(Sees(bob, trap));
        EXPECT_TRUE(Sees(ann, wolf));
        EXPECT_TRUE(Sees(bob, wolf));

        // Once its owner has left, nobody sees it.
        Leave(ann);
        // bob needs a new refresh here, because his list would otherwise still be the one from
        // before ann left.
        bob->RefreshView();
        EXPECT_FALSE(Sees(bob, trap));
        // The round clears up after itself, as the next one adds players 31 and 32 and summons at
        // the same places again.
        trap->SetDead(0, 0, 0);
        wolf->SetDead(0, 0, 0);
        Leave(bob);
    }
}

TEST_F(SummonSightTest, APlayersSummonIsShownWithItsOwnerAndItsBuffs)
{
    RealAnnouncer();
    // Her ID must reach the viewer through the summon's record, since she is not in sight herself.
    Player* ann = AddPlayer(31, 35, 35); // out of the viewer's sight
    SummonNPC* summon = Summon(ann, 7, 7);
    CBuff* boon = summon->GetBuffState()->AddBuff(5002, 0, false, false);
    ASSERT_NE(boon, nullptr);
    boon->SetRemainTime(4000);
    // The viewer comes after the summon was born: its own refresh shows it.
    Player* viewer = AddPlayer(40, 6, 6);
    // Drops whatever was sent while the summon was born and the players came in.
    m_Recorder.Reset();
    viewer->RefreshView();
    const int id = summon->GetID();
    // Two records in this order: the appearance (0x04 0x08), which carries the owner's ID 31 ahead
    // of the summon's own, and then the buff record (0x04 0x17) with skill 5002 and its 4000 left.
    EXPECT_EQ(SentTo(40), (std::vector<std::string>{
                              Bytes()
                                  .u8(0x04)
                                  .u8(0x08)
                                  .u32(31)
                                  .u8(0)
                                  .u32(DWORD(id))
                                  .u32(1002)
                                  .u16(7)
                                  .u16(7)
                                  .u32(300)
                                  .u32(0)
                                  .u32(300)
                                  .u32(0)
                                  .u16(300)
                                  .u16(5)
                                  .u8(0),
                              Bytes().u8(0x04).u8(0x17).u32(DWORD(id)).u8(1).u8(bfBuff).u16(5002).u32(4000)}));
    EXPECT_TRUE(summon->GetHasViewer());
}

// The record depends on the owner being a player. With an NPC or nobody as owner, the summon goes
// out as 0x04 0x06, which has no field for an owner.
TEST_F(SummonSightTest, AnNPCsSummonAndAnOwnerlessOneAreShownAsNPCs)
{
    RealAnnouncer();
    GameNPC* boss = AddNPC(35, 35, 1003); // out of the viewer's sight
    SummonNPC* minion = Summon(boss, 7, 7);
    SummonNPC* stray = Summon(nullptr, 8, 8);
    Player* viewer = AddPlayer(40, 6, 6);
    m_Recorder.Reset();
    viewer->RefreshView();
    // One x serves for both coordinates because both summons stand on the diagonal, at (7, 7) and
    // (8, 8).
    auto appear = [](SummonNPC* s, int x) {
        return std::string(Bytes()
                               .u8(0x04)
                               .u8(0x06)
                               .u32(DWORD(s->GetID()))
                               .u32(1002)
                               .u32(300)
                               .u32(0)
                               .u32(300)
                               .u32(0)
                               .u16(5)
                               .u16(WORD(x))
                               .u16(WORD(x))
                               .u16(300));
    };
    EXPECT_EQ(SentTo(40), (std::vector<std::string>{appear(minion, 7), appear(stray, 8)}));
}

TEST_F(SummonSightTest, ATruckIsShownWithItsOwnersID)
{
    RealAnnouncer();
    // The truck gets ID 350 from the player ID 35, the ID the record below starts with.
    Truck* truck = m_Npcs->AddPlayerTruck(35);
    ASSERT_TRUE(truck->SetNPCTypeID(1002));
    // No player 35 exists in this test, so the owner's ID at the end of the record can only come
    // from the truck itself.
    truck->SetOwnerID(35);
    truck->SetName("Cart");
    truck->Reborn(7, 7, false);
    Player* viewer = AddPlayer(40, 6, 6);
    m_Recorder.Reset();
    viewer->RefreshView();
    // The name is sent as a 16-bit length, 4 for "Cart", followed by its bytes without a
    // terminator.
    EXPECT_EQ(SentTo(40), std::vector<std::string>{Bytes()
                                                       .u8(0x04)
                                                       .u8(0x16)
                                                       .u32(350)
                                                       .u32(1002)
                                                       .u16(0)
                                                       .u32(300)
                                                       .u32(0)
                                                       .u16(0)
                                                       .u8(1)
                                                       .u16(7)
                                                       .u16(7)
                                                       .u8(0)
                                                       .u16(4)
                                                       .raw("Cart")
                                                       .u16(300)
                                                       .u32(35)});
}

// A pet is shown by its appear record alone, even while it moves.
TEST_F(SummonSightTest, APetIsShownByItsAppearRecordAlone)
{
    RealAnnouncer();
    Player* owner = AddPlayer(123, 35, 35); // out of the viewer's sight
    Player* viewer = AddPlayer(40, 6, 6);
    RolePet* pet = owner->GetPetMgr()->PetList_Add(1002);
    ASSERT_NE(pet, nullptr);
    pet->SetHP(100, 0, false);
    pet->Summon(7, 7);
    // Asserted so that the pet really is on its way to (9, 7) when the viewer looks. The record
    // still gives (7, 7), and no movement record follows it.
    ASSERT_TRUE(pet->Move(9, 7));
    m_Recorder.Reset();
    viewer->RefreshView();
    EXPECT_EQ(SentTo(40),
              std::vector<std::string>{Bytes().u8(0x04).u8(0x35).u32(1231).u32(1002).u32(123).u32(7).u32(7).u8(0)});
}

TEST_F(SummonSightTest, ASummonTheManagerDoesNotListIsLoggedAndNotShown)
{
    RealAnnouncer();
    Player* viewer = AddPlayer(40, 6, 6);
    SummonNPC* summon = Summon(nullptr, 7, 7);
    const int id = summon->GetID();
    m_Npcs->DeleteSummon(summon);
    // The ID it had is set again after the deletion, so that what is missing is the manager's
    // entry and not the ID.
    summon->SetID(id);
    m_Log.Clear();
    m_Recorder.Reset();
    // Called directly rather than through a refresh, so the announcer is handed this summon
    // whatever the map still holds.
    SightAnnouncer::GetInstance().SendSeeOther(*viewer, *summon);
    // The message names the viewer, 40, and the summon's index in place of its ID.
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"0x0\t40\tGameLogic\\GameWorld\\GameObj : 2043, can't find SummonNPC index = " +
                                       std::to_string(summon->GetIndex())});
    EXPECT_TRUE(m_Recorder.Packets.empty());
}
} // namespace
