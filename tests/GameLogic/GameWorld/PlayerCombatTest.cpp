// The player's combat side as the scripts drive it: the item cooldown table,
// the attack and skill views with their targets, the pickup announcement,
// summons and the escort truck, and the settings the scripts keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OnlinePlayer.h"
#include "SightWorld.h"
#include "WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/foundation/FakeClock.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "foundation/LogFront.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"

namespace
{
using PlayerItemCDTest = OnlinePlayerTest;
using PlayerMissionForwardTest = OnlinePlayerTest;

// Three players that see each other around (10, 10) and one far off; the
// first acts. Every view goes to the two viewers, then the player itself.
class PlayerCombatTest : public SightWorld
{
protected:
    // All four players are placed before any of them refreshes its view, so a refresh finds the
    // others already there. The tick is set to a known 5000 and the recorder emptied last, so a
    // test sees the packets it caused itself and none from the setup.
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Players = {AddPlayer(1, 10, 10), AddPlayer(2, 11, 10), AddPlayer(3, 10, 12), AddPlayer(4, 39, 39)};
        m_Self = m_Players[0];
        for (Player* p : m_Players)
            p->RefreshView();
        m_Manager->SetTick(5000);
        m_Recorder.Reset();
    }
    // An action change queues "PlayerChangeAction" when an earlier test of
    // the process left it registered: nothing queued here outlives the test.
    void TearDown() override
    {
        // Popping until the queue reports nothing left drops the queued asks; the popped contents
        // are of no interest. This comes before the base class takes its world down.
        tagScriptAsk ask;
        while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
        {
        }
        SightWorld::TearDown();
    }

    // The (receiver, bytes) of every packet sent, each checked to have gone
    // to a client with option 0.
    std::vector<std::pair<int, std::string>> Sent() const
    {
        // The pairs keep the order of sending across all receivers, so comparing the result with a
        // list checks the order as well as the bytes. The checks inside are EXPECT, because
        // gtest's ASSERT needs a function that returns void.
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : m_Recorder.Packets)
        {
            EXPECT_EQ(p.Destination, 1);
            EXPECT_EQ(p.Option, 0);
            out.emplace_back(p.Player, p.Bytes);
        }
        return out;
    }
    // What the two viewers and the player itself each get once.
    static std::vector<std::pair<int, std::string>> ToViewersAndSelf(const std::string& bytes)
    {
        // The order is part of the expectation: viewers 2 and 3, then the player itself. Player 4
        // is not in the list, so an equality with it also shows that the far player received
        // nothing.
        return {{2, bytes}, {3, bytes}, {1, bytes}};
    }

    // Two targets: an NPC hit hard and a player whose values fill every bit
    // of their fields.
    static std::vector<tagSkillHurtObj> TwoHurts()
    {
        // The last and third-last values of the second target, 3 and 4, differ from each other and
        // from 0, so a view that leaves out or swaps those two fields gives different bytes.
        return {{2, 7, 1, 100, 0, 250, 0}, {1, 0xFFFFFFFF, 0xFF, 0x80000000, 3, 0xFFFFFFFF, 4}};
    }
    static std::string TwoHurtBytes()
    {
        // A target takes 22 bytes: a one-byte type, a four-byte ID, one more byte and four
        // four-byte values. The size checks below rest on this figure.
        return Bytes()
            .u8(2).u32(7).u8(1).u32(100).u32(0).u32(250).u32(0)
            .u8(1).u32(0xFFFFFFFF).u8(0xFF).u32(0x80000000).u32(3).u32(0xFFFFFFFF).u32(4)
            .b;
    }

    FakeClock m_Clock;
    // The player with ID n sits at index n - 1, so m_Players[3] is player 4, the one out of sight.
    std::vector<Player*> m_Players;
    Player* m_Self = nullptr;
};
} // namespace

TEST_F(PlayerItemCDTest, KeysKeepTheirStartTimesAndASecondSetOverwrites)
{
    // A key that was never set reads as 0, so the start time alone does not tell an absent key
    // from one set to 0. The count below does.
    EXPECT_EQ(m_Player->GetItemCDStartTime(7), 0);
    m_Player->SetItemCD(7, 1000);
    m_Player->SetItemCD(3, 2000);
    m_Player->SetItemCD(7, 3000);
    // Three sets on two different keys leave two entries, since the second set of 7 replaced the
    // first.
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 2);
    EXPECT_EQ(m_Player->GetItemCDStartTime(7), 3000);
    EXPECT_EQ(m_Player->GetItemCDStartTime(3), 2000);
    EXPECT_EQ(m_Player->GetItemCDStartTime(4), 0);
    // The whole unsigned range is a key.
    m_Player->SetItemCD(PlayerItemCD::MaxKey, -5);
    // The start time is signed and comes back as it was given; a negative one is neither refused
    // nor turned into 0.
    EXPECT_EQ(m_Player->GetItemCDStartTime(PlayerItemCD::MaxKey), -5);
    m_Player->SetItemCD(0, 9);
    EXPECT_EQ(m_Player->GetItemCDStartTime(0), 9);
    // The four are 7, 3, MaxKey and 0. Key 4 was read above but never set, so reading a key adds
    // no entry.
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 4);
}

TEST_F(PlayerItemCDTest, KeysOutOfRangeAreRefusedWithALine)
{
    m_Player->SetItemCD(1, 77);
    LogCapture log;
    // The keys lie just below the range, just above it and as far below as the type goes. The
    // casts give the braced list a single element type, which the loop needs.
    for (int64_t key : {int64_t(-1), PlayerItemCD::MaxKey + 1, int64_t(INT64_MIN)})
    {
        SCOPED_TRACE(key);
        m_Player->SetItemCD(key, 5);
        // The read is refused by itself and logs its own line, which is why both functions are
        // counted three times below.
        EXPECT_EQ(m_Player->GetItemCDStartTime(key), 0);
    }
    EXPECT_EQ(log.Count("Player::SetItemCD player id = 42 key = "), 3);
    EXPECT_EQ(log.Count("Player::GetItemCDStartTime player id = 42 key = "), 3);
    // The first matching line comes from the set with -1, as each round sets before it reads and
    // -1 is the first key.
    EXPECT_EQ(log.Lines("out of range")[0], "Player::SetItemCD player id = 42 key = -1 out of range");
    // Neither a wrapped key nor anything else was stored.
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 1);
    // Cut to 32 bits, -1 would become 0xFFFFFFFF and INT64_MIN would become 0. Both of these valid
    // keys must still read as unset, and the count of 1 is key 1 from the start of the test.
    EXPECT_EQ(m_Player->GetItemCDStartTime(0xFFFFFFFF), 0);
    EXPECT_EQ(m_Player->GetItemCDStartTime(0), 0);
}

TEST_F(PlayerItemCDTest, ClearEmptiesTheTableForTheNextPlayer)
{
    m_Player->SetItemCD(5, 100);
    m_Player->Clear();
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 0);
    // The object gets an ID again before the read, as it would when handed to its next player. Key
    // 5 must then read as unset.
    m_Player->SetID(kPlayerID);
    EXPECT_EQ(m_Player->GetItemCDStartTime(5), 0);
}

TEST_F(PlayerCombatTest, UseSkillShowsTheValueAndLeavesTheActionAlone)
{
    // Sitting is chosen because it is not the attack action: a view that switched to attacking
    // would show. The action tick is saved at 5000 and the clock then moved to 6000, so setting
    // the same action again would show too.
    m_Self->GetActionControl().ChangeAction(paSit);
    const int32_t actionTick = m_Self->GetActionState().PlayerActionTick;
    m_Manager->SetTick(6000);
    m_Self->GetCombat().View_UseSkill(0x12345);
    // The value keeps its low 16 bits.
    EXPECT_EQ(Sent(), ToViewersAndSelf(Bytes().u8(6).u8(3).u32(1).u16(0x2345).b));
    // The attack tick follows the manager's tick while the battle tick stays at 0, so the two must
    // not be written together in this view.
    EXPECT_EQ(m_Self->GetActionState().AttackTick, 6000);
    EXPECT_EQ(m_Self->GetActionState().LastBattleTick, 0);
    EXPECT_EQ(m_Self->GetActionControl().GetPlayerAction(), paSit);
    EXPECT_EQ(m_Self->GetActionState().PlayerActionTick, actionTick);
}

TEST_F(PlayerCombatTest, UseSkillPosCarriesItsTargetsAndTheReservedWord)
{
    struct Case
    {
        const char* Name;
        std::vector<tagSkillHurtObj> Hurts;
        std::string Expected;
    };
    // The arguments are wider than their fields, to show which bits survive: 0x1BEEF goes out as
    // 0xBEEF, 0x1234 as the byte 0x34, 0x45678 as 0x5678 and -1 as 0xFFFF. After them come the
    // target count, the targets and a closing word of 0, which is there with no targets as well.
    const Case cases[] = {
        {"no targets", {},
         Bytes().u8(6).u8(20).u32(1).u8(1).u8(0x34).u16(0xBEEF).u16(0x5678).u16(0xFFFF).u16(0).u16(0).b},
        {"two targets", TwoHurts(),
         Bytes().u8(6).u8(20).u32(1).u8(1).u8(0x34).u16(0xBEEF).u16(0x5678).u16(0xFFFF).u16(2).b + TwoHurtBytes() +
             Bytes().u16(0).b},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        m_Recorder.Reset();
        m_Self->GetCombat().View_UseSkillPos(0x1BEEF, 0x1234, 0x45678, -1, c.Hurts);
        ASSERT_EQ(Sent(), ToViewersAndSelf(c.Expected));
        // The fixed part is 18 bytes, counting the 2 of the target count and the 2 of the closing
        // word. Two targets therefore make 18 + 44 = 62.
        EXPECT_EQ(c.Expected.size(), 18u + 22u * c.Hurts.size());
    }
    // Three targets make 84 bytes.
    m_Recorder.Reset();
    m_Self->GetCombat().View_UseSkillPos(1, 2, 3, 4, std::vector<tagSkillHurtObj>(3, TwoHurts()[0]));
    ASSERT_EQ(m_Recorder.Packets.size(), 3u);
    EXPECT_EQ(m_Recorder.Packets[0].Bytes.size(), 84u);
}

TEST_F(PlayerCombatTest, UseSkillAttackCarriesItsTargets)
{
    // Here the third argument keeps all 32 bits, so -2 goes out as 0xFFFFFFFE, while 0x134 and
    // 0x1FF shrink to the bytes 0x34 and 0xFF. No closing word follows the targets, which leaves a
    // fixed part of 17 bytes.
    m_Self->GetCombat().View_UseSkillAttack(0x1BEEF, 0x134, -2, 0x1FF, TwoHurts());
    const std::string expected =
        Bytes().u8(6).u8(4).u32(1).u8(1).u8(0x34).u16(0xBEEF).u32(0xFFFFFFFE).u8(0xFF).u16(2).b + TwoHurtBytes();
    ASSERT_EQ(expected.size(), 17u + 44u);
    EXPECT_EQ(Sent(), ToViewersAndSelf(expected));
    m_Recorder.Reset();
    // An empty list still sends the packet, with a target count of 0.
    m_Self->GetCombat().View_UseSkillAttack(5, 0, 0, 0, {});
    EXPECT_EQ(Sent(), ToViewersAndSelf(Bytes().u8(6).u8(4).u32(1).u8(1).u8(0).u16(5).u32(0).u8(0).u16(0).b));
}

TEST_F(PlayerCombatTest, TheTargetViewsMakeThePlayerAttackEveryTime)
{
    using View = void (PlayerCombat::*)(int, int, int, int, const std::vector<tagSkillHurtObj>&);
    // Both views share one signature, so a member pointer runs them through the same checks.
    for (View view : {&PlayerCombat::View_UseSkillPos, &PlayerCombat::View_UseSkillAttack})
    {
        // The action is put back to none for each view; otherwise the second would find the attack
        // left by the first and prove nothing.
        m_Self->GetActionControl().ChangeAction(paNull);
        // At 7000 the action changes from none to attack. At 7100 it is attack already, and its
        // tick must move all the same.
        for (DWORD tick : {7000u, 7100u})
        {
            m_Manager->SetTick(tick);
            (m_Self->GetCombat().*view)(1, 0, 0, 0, {});
            EXPECT_EQ(m_Self->GetActionControl().GetPlayerAction(), paAttack);
            // Set again though it did not change.
            EXPECT_EQ(m_Self->GetActionState().PlayerActionTick, int32_t(tick));
            EXPECT_EQ(m_Self->GetActionState().AttackTick, int32_t(tick));
            EXPECT_EQ(m_Self->GetActionState().LastBattleTick, int32_t(tick));
        }
    }
}

TEST_F(PlayerCombatTest, ATargetListLongerThanItsCountCanSayIsRefused)
{
    // 65536 is the first size that does not fit a 16-bit count: cut down, it would read as 0
    // targets in front of a full list.
    const std::vector<tagSkillHurtObj> tooMany(0x10000, TwoHurts()[0]);
    LogCapture log;
    m_Self->GetCombat().View_UseSkillPos(1, 2, 3, 4, tooMany);
    m_Self->GetCombat().View_UseSkillAttack(1, 2, 3, 4, tooMany);
    EXPECT_EQ(log.Texts(lsError),
              (std::vector<std::string>{"Player::View_UseSkillPos player id = 1 hurt count = 65536 is more than 65535",
                                        "Player::View_UseSkillAttack player id = 1 hurt count = 65536 is more than 65535"}));
    // The refusal comes before any effect: no packet, no change of action and no tick written, so
    // a refused view leaves the player as it was.
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(m_Self->GetActionControl().GetPlayerAction(), paNull);
    EXPECT_EQ(m_Self->GetActionState().AttackTick, 0);
    EXPECT_EQ(m_Self->GetActionState().LastBattleTick, 0);
    // The most the count can say still goes out whole.
    m_Self->GetCombat().View_UseSkillAttack(1, 2, 3, 4, std::vector<tagSkillHurtObj>(0xFFFF, TwoHurts()[1]));
    ASSERT_EQ(m_Recorder.Packets.size(), 3u);
    // With 65535 targets the packet has 17 + 22 * 65535 = 1441787 bytes and is still sent in one
    // piece to each of the three receivers.
    EXPECT_EQ(m_Recorder.Packets[0].Bytes.size(), 17u + 22u * 0xFFFF);
    // The count is the last two bytes of the 17-byte fixed part, hence offset 15.
    EXPECT_EQ(m_Recorder.Packets[0].Bytes.substr(15, 2), Bytes().u16(0xFFFF).b);
}

TEST_F(PlayerCombatTest, APickupIsAnnouncedAndTheMapItemLeaves)
{
    ItemFactory* factory = m_Manager->GetItemFactory();
    MapItemManager* items = m_World->GetMapItemManager();
    MapItem* item = items->AddDropItem(12, 12, factory->CreateItem(2001), 0, "");
    ASSERT_NE(item, nullptr);
    // The ID is kept because the map item is gone by the end of the test, where it can be looked
    // up by number alone.
    const int id = item->GetID();
    m_Recorder.Reset();

    // Still holding its item: refused, nobody told, the map item stays.
    {
        LogCapture log;
        m_Self->GetCombat().PickupItem(item);
        EXPECT_EQ(log.Texts(lsError),
                  std::vector<std::string>{"Player::PickupItem player id = 1 curMapItem->IsEmpty() == false!"});
        EXPECT_TRUE(m_Recorder.Packets.empty());
        EXPECT_EQ(items->GetItemByID(id), item);
    }
    // None: nothing at all.
    {
        // A fresh capture starts from no lines, so the refusal logged in the block above does not
        // count here.
        LogCapture log;
        m_Self->GetCombat().PickupItem(nullptr);
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_TRUE(m_Recorder.Packets.empty());
    }
    // The scripts took the item: the pickup is shown, then the map item goes.
    item->SetDropItem(nullptr);
    m_Self->GetCombat().PickupItem(item);
    const std::string pickup = Bytes().u8(7).u8(3).u32(1).u32(DWORD(id)).b;
    // The pickup must be the first packet out, ahead of anything the removal of the map item
    // sends.
    EXPECT_EQ(Sent().front(), std::make_pair(2, pickup));
    // The removal may send packets of its own, so the pickup packets are picked out before their
    // receivers and order are compared.
    std::vector<std::pair<int, std::string>> pickups;
    for (const auto& sent : Sent())
        if (sent.second == pickup)
            pickups.push_back(sent);
    EXPECT_EQ(pickups, ToViewersAndSelf(pickup));
    EXPECT_EQ(items->GetItemByID(id), nullptr);
}

TEST_F(PlayerCombatTest, ASummonIsThePlayersAtItsSightLevel)
{
    // The level is set before the summon is made, as the new summon has to show the same 3.
    m_Self->SetSightLevel(3);
    SummonNPC* summon = m_Self->GetCombat().SummonNewNPC();
    ASSERT_NE(summon, nullptr);
    EXPECT_NE(summon->GetID(), 0);
    EXPECT_EQ(summon->GetOwner(), m_Self);
    EXPECT_EQ(summon->GetOwnerID(), 1);
    EXPECT_EQ(summon->GetSightLevel(), 3);
    EXPECT_EQ(m_Self->GetSummonCount(), 1);
    // The summon has to be found in two places, with its owner and with the world's NPC manager,
    // and both must give the same object.
    EXPECT_EQ(m_Self->FindSummonByID(summon->GetID()), summon);
    EXPECT_EQ(m_World->GetNPCManager()->FindNPCByID(summon->GetID()), summon);
    // A second is another summon beside the first.
    SummonNPC* second = m_Self->GetCombat().SummonNewNPC();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetID(), summon->GetID());
    EXPECT_EQ(m_Self->GetSummonCount(), 2);
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "the caller places and shows it";
}

TEST_F(PlayerCombatTest, TheTruckIsThePlayersOwn)
{
    Truck* truck = m_Self->GetCombat().SummonTruck();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetID(), 10);
    EXPECT_EQ(truck->GetOwner(), m_Self);
    EXPECT_EQ(truck->GetOwnerID(), 1);
    // A second call hands back the existing truck instead of making another, unlike SummonNewNPC,
    // where a second call adds a summon.
    EXPECT_EQ(m_Self->GetCombat().SummonTruck(), truck) << "one escort a player";
    EXPECT_EQ(m_Players[1]->GetCombat().SummonTruck()->GetOwnerID(), 2);
}

TEST_F(PlayerCombatTest, APlayerInNoCopySummonsNothing)
{
    // Without a world both calls return null and log one error each. The summon count must stay at
    // 0, so nothing is entered with the player before the world is checked.
    m_Self->SetGameWorld(nullptr);
    LogCapture log;
    EXPECT_EQ(m_Self->GetCombat().SummonNewNPC(), nullptr);
    EXPECT_EQ(m_Self->GetCombat().SummonTruck(), nullptr);
    EXPECT_EQ(log.Texts(lsError), (std::vector<std::string>{"Player::SummonNewNPC player id = 1 is in no map copy",
                                                            "Player::SummonTruck player id = 1 is in no map copy"}));
    EXPECT_EQ(m_Self->GetSummonCount(), 0);
}

TEST_F(PlayerMissionForwardTest, MissionsAreTheMissionManagersAndIndexesOutOfRangeAreRefused)
{
    // 20 is added before 10, yet index 0 gives 10 and index 1 gives 20: the index follows the
    // mission ID here and not the order of adding.
    RoleMission* second = m_Player->AddMission(20);
    RoleMission* first = m_Player->AddMission(10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_Player->FindMission(20), second);
    EXPECT_EQ(m_Player->GetMissionCount(), 2);
    EXPECT_EQ(m_Player->GetMissionByIndex(0), first);
    EXPECT_EQ(m_Player->GetMissionByIndex(1), second);
    // With two missions the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside.
    // The capture is made anew in each round, so exactly one line is expected for each index.
    for (int index : {-1, 2, INT32_MIN, INT32_MAX})
    {
        SCOPED_TRACE(index);
        LogCapture log;
        EXPECT_EQ(m_Player->GetMissionByIndex(index), nullptr);
        EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Player::GetMissionByIndex player id = 42 index = " +
                                                               std::to_string(index) +
                                                               " out of range, mission count = 2"});
    }
    m_Player->DelMission(20);
    EXPECT_EQ(m_Player->FindMission(20), nullptr);
    EXPECT_EQ(m_Player->GetMissionCount(), 1);
}

TEST_F(PlayerCombatTest, AMagicTreasuresSkillListsTheLowWordsOfItsHurtsAndChangesNoTick)
{
    m_Self->GetActionControl().ChangeAction(paNull);
    // The first argument goes out in full, -2 as 0xFFFFFFFE, and the second as its low byte, 0x103
    // as 0x03. In the packet the second comes ahead of the first.
    m_Self->GetCombat().View_FaBaoUseSkillAttack(-2, 0x103, TwoHurts());
    m_Self->GetCombat().View_FaBaoUseSkillAttack(7, 1, {});
    const std::string head = Bytes().u8(0x06).u8(0x15).u32(1).u8(1).b;
    // A target takes 14 bytes here instead of 22: the fifth and seventh values, 0 and 0 for the
    // first target and 3 and 4 for the second, are left out.
    const std::string withHurts = head + Bytes()
                                             .u8(0x03).u32(0xFFFFFFFE).u16(2)
                                             .u8(2).u32(7).u8(1).u32(100).u32(250)
                                             .u8(1).u32(0xFFFFFFFF).u8(0xFF).u32(0x80000000).u32(0xFFFFFFFF)
                                             .b;
    const std::string without = head + Bytes().u8(1).u32(7).u16(0).b;
    // The first view reaches all three receivers before the second begins, so the expected list is
    // one whole round after the other.
    auto expected = ToViewersAndSelf(withHurts);
    for (const auto& sent : ToViewersAndSelf(without))
        expected.push_back(sent);
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(m_Self->GetActionControl().GetPlayerAction(), paNull);
    EXPECT_EQ(m_Self->GetActionState().AttackTick, 0);
    EXPECT_EQ(m_Self->GetActionState().LastBattleTick, 0);

    // More than the count can say: refused with its line.
    LogCapture log;
    m_Recorder.Reset();
    m_Self->GetCombat().View_FaBaoUseSkillAttack(1, 2, std::vector<tagSkillHurtObj>(0x10000, TwoHurts()[0]));
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{
                                      "Player::View_FaBaoUseSkillAttack player id = 1 hurt count = 65536 is more than 65535"});
}

TEST_F(PlayerCombatTest, TheBattleRecordGoesToTheViewersAndSelf)
{
    // The first value keeps 32 bits, so -1 becomes 0xFFFFFFFF, and the second is cut to a byte, so
    // 0x1FF becomes 0xFF.
    m_Self->GetCombat().View_PlayerBattle(-1, 0x1FF, 2);
    EXPECT_EQ(Sent(), ToViewersAndSelf(Bytes().u8(0x06).u8(0x16).u32(1).u32(0xFFFFFFFF).u8(0xFF).u8(2).b));
}

TEST_F(PlayerCombatTest, LookingAtAnotherPlayerTellsTheOwnClientAlone)
{
    // Player 4 is the one out of sight, so the look does not depend on the view. The packet names
    // the player looked at and goes to player 1.
    m_Self->GetCombat().SeeOtherPlayer(*m_Players[3]);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, Bytes().u8(0x04).u8(0x09).u32(4).b}}));
}

TEST_F(PlayerCombatTest, ClickingAnNPCShowsAllItsBuffsToTheOwnClient)
{
    GameNPC* wolf = AddNPC(12, 10);
    // The buff is added before the recorder is emptied, so whatever its start sends is not taken
    // for the answer to the click.
    ASSERT_NE(wolf->GetDeBuffState()->AddBuff(5002, 0, false, false), nullptr);
    m_Recorder.Reset();
    m_Self->GetCombat().PlayerClickOtherNPCDetail(wolf);
    // A click on no NPC is let through without a packet, so the list below holds the one answer to
    // the first click.
    m_Self->GetCombat().PlayerClickOtherNPCDetail(nullptr);
    // The NPC's ID, a count of 1, the buff's kind, skill and time left.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{
                          {1, Bytes().u8(0x04).u8(0x17).u32(DWORD(wolf->GetID())).u8(1).u8(bfDeBuff).u16(5002)
                                  .u32(10000).b}}));
}
