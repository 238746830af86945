// The player view's fighting rows: its parts' views, summons and escort
// truck, pickups, item cooldowns, buff lists, skill notices, team and carrier
// links and battle-effect values. The script side is in
// py/player_fight_rows.py, run in the embedded interpreter on a copy with
// player 7 at (10, 10) and the wolf (NPC 1) beside it; the packets, log lines
// and trace points it leaves are checked here, and the few paths a script
// cannot reach are driven through the view itself.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_BuffStateManager.h"
#include "GameLogic/Script/IPY_Player.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Most tests here run a script function on a fresh copy and then check packets, log lines, trace
// points and player state from C++. Where a script cannot show the outcome, such as an exception
// of a given type or the identity of two pointers, the test calls the player's view directly
// through View(). Some tests prepare the player or the world first and clear the recorder
// afterwards, so the preparation is not taken for the script's work. Several run two script
// functions in a row on the same world, where the order matters.
class PlayerFightRows : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_Manager->SetCurGameWorldIndex(0);
        m_Player = AddPlayer(7, 10, 10);
        m_Manager->GetPlayerManager()->RegistPlayer(m_Player);
        m_World->GetMapCopyPlayerManager()->AddPlayer(m_Player);
        m_Wolf = new GameNPC(m_World);
        EXPECT_TRUE(m_Wolf->Init(1002, nullptr));
        m_World->GetNPCManager()->AddNPC(m_Wolf);
        m_Wolf->Reborn(11, 10, false);
        // The tests of skills tell a stamped tick (5000) from an untouched one (0) by this value.
        m_Manager->SetTick(5000);
        // Cleared last, so that nothing sent or logged while the player and the wolf were put in
        // place is counted.
        m_Recorder.Reset();
        m_Log.Clear();
    }

    std::string Run(const char* func) { return RunScriptTest("player_fight_rows", func); }

    // The cast is unchecked and holds because the object asked is a Player, whose script object is
    // its IPY_Player view.
    IPY_Player& View() { return *static_cast<IPY_Player*>(m_Player->GetIPYObject()); }

    // What player 7's client (destination 1) or its GameServer (6) was sent.
    std::vector<std::string> Sent(int destination = 1)
    {
        std::vector<std::string> out;
        // Both conditions are needed: the recorder holds the packets of every player and
        // destination together. A test that must prove total silence looks at m_Recorder.Packets
        // itself.
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            if (p.Player == 7 && p.Destination == destination)
                out.push_back(p.Bytes);
        return out;
    }

    std::vector<std::string> Fatal() { return m_Log.Texts(lsFatal); }

    Player* m_Player = nullptr;
    GameNPC* m_Wolf = nullptr;
    LogCapture m_Log;
};

using Texts = std::vector<std::string>;
} // namespace

TEST_F(PlayerFightRows, UnboundRowsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_rows_fail_their_frame"), "");
    EXPECT_EQ(Fatal(), Texts(13, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::ClearBattleEffect");
}

TEST_F(PlayerFightRows, ThePartsViews)
{
    EXPECT_EQ(Run("test_the_parts_views"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetItemManager");
}

TEST_F(PlayerFightRows, Summons)
{
    EXPECT_EQ(Run("test_summons"), "");
    EXPECT_TRUE(Fatal().empty());
    // The cast gives null for an NPC of another class, so the check below covers both an empty
    // list and a wrong kind of NPC.
    auto* summon = dynamic_cast<SummonNPC*>(m_Player->GetSummonNPCAt(0));
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->GetOwner(), m_Player);
}

TEST_F(PlayerFightRows, WithoutACopyThereIsNoSummonAndTheTruckFails)
{
    // With the copy taken away the two calls fail differently: SummonNewNPC answers null, while
    // SummonTruck asserts on the truck, which leaves a fatal line and throws. Both log an error
    // first.
    m_Player->SetGameWorld(nullptr);
    EXPECT_EQ(View().SummonNewNPC(), nullptr);
    EXPECT_THROW(View().SummonTruck(), tagPythonExceptionType);
    EXPECT_EQ(GetTracePoint(), "IPY_Player::SummonTruck");
    EXPECT_EQ(m_Log.Texts(lsError), (Texts{"Player::SummonNewNPC player id = 7 is in no map copy",
                                           "Player::SummonTruck player id = 7 is in no map copy"}));
    EXPECT_EQ(Fatal(), Texts{"assert fail: (truck)"});
    EXPECT_EQ(m_Player->GetSummonCount(), 0);
    // The copy is given back before the fixture is torn down, so the player is not left detached
    // from the world it was added to.
    m_Player->SetGameWorld(m_World);
}

TEST_F(PlayerFightRows, ATruckOfThePlayerAndItsEnd)
{
    // Both runs share one world, so the second starts from the truck state the first left;
    // swapping them would change what is tested.
    EXPECT_EQ(Run("test_a_truck_of_the_player"), "");
    EXPECT_EQ(Run("test_a_gone_truck_is_forgotten"), "");
    EXPECT_TRUE(Fatal().empty());
}

TEST_F(PlayerFightRows, APickup)
{
    // The item is dropped from C++ at (12, 12), and its id is known only once it lies on the map.
    MapItem* item =
        m_World->GetMapItemManager()->AddDropItem(12, 12, m_Manager->GetItemFactory()->CreateItem(2001), 0, "");
    ASSERT_NE(item, nullptr);
    const int id = item->GetID();
    m_Recorder.Reset();
    // The id reaches the script through the module's own dictionary, which the next run reads; the
    // import must therefore name the same module that Run uses.
    EXPECT_EQ(RunPython("import player_fight_rows\nplayer_fight_rows.kept['item id'] = " + std::to_string(id)), "");
    EXPECT_EQ(Run("test_a_pickup"), "");
    EXPECT_EQ(m_Log.Texts(lsError), Texts{"Player::PickupItem player id = 7 curMapItem->IsEmpty() == false!"});
    EXPECT_EQ(Sent(), Texts{Bytes().u8(7).u8(3).u32(7).u32(DWORD(id)).b});
    // The lookup by id now finds nothing, so the item has left the map and was not merely
    // announced as taken.
    EXPECT_EQ(m_World->GetMapItemManager()->GetItemByID(id), nullptr);
}

TEST_F(PlayerFightRows, ItemCooldowns)
{
    EXPECT_EQ(Run("test_item_cooldowns"), "");
    // Two types, the negative one under the key of its bits.
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 2);
    // The key is 4294967295, the 32 bits of -1 widened without a sign; a lookup with a 64-bit -1
    // would be a different key. The start time keeps its sign.
    EXPECT_EQ(m_Player->GetItemCDStartTime(0xFFFFFFFFll), -5);
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
}

TEST_F(PlayerFightRows, TheBuffListsAreThePlayersListsOfEachKind)
{
    EXPECT_EQ(Run("test_the_buff_lists"), "");
    using Getter = IPY_BuffStateManager* (IPY_Player::*)();
    // Each kind is paired with the getter that must answer for it, so two getters exchanged by
    // mistake fail at their own row. A new list needs a row here to be covered.
    const std::pair<int, Getter> lists[] = {
        {bfBuff, &IPY_Player::GetBuffState},
        {bfDeBuff, &IPY_Player::GetDeBuffState},
        {bfAura, &IPY_Player::GetAura},
        {bfIncBuff, &IPY_Player::GetIncBuff},
        {5, &IPY_Player::GetPassiveBuf},
        {bfEquipBuff, &IPY_Player::GetEquipBuff},
        {bfMapBuff, &IPY_Player::GetMapBuff},
        {bfActionBuff, &IPY_Player::GetActionBuffManager},
        {bfProcessBuff, &IPY_Player::GetProcessBuffState},
        {bfProcessDeBuff, &IPY_Player::GetProcessDeBuffState},
    };
    for (const auto& [kind, getter] : lists)
    {
        IPY_BuffStateManager* view = (View().*getter)();
        ASSERT_NE(view, nullptr) << kind;
        // Pointers are compared, not contents: the lists could all be empty and look alike, but
        // only the right manager's view has this address.
        EXPECT_EQ(view, IPY_BuffStateManager::ViewOf(m_Player->GetBuffManagerByType(kind))) << kind;
    }
}

TEST_F(PlayerFightRows, TheStartOfASkillStampsTheAttackTickAlone)
{
    // The action is set to a known value first, so finding paNull again afterwards means that the
    // start of the skill changed nothing.
    m_Player->GetActionControl().ChangeAction(paNull);
    EXPECT_EQ(Run("test_the_start_of_a_skill"), "");
    EXPECT_EQ(Sent(), Texts{Bytes().u8(0x06).u8(0x03).u32(7).u16(0x5001).b});
    EXPECT_EQ(m_Player->GetActionControl().GetPlayerAction(), paNull);
    EXPECT_EQ(m_Player->GetActionState().AttackTick, 5000);
    // Still untouched, unlike in the next test, where the skills take effect and the battle tick
    // becomes 5000.
    EXPECT_EQ(m_Player->GetActionState().LastBattleTick, 0);
}

TEST_F(PlayerFightRows, SkillsOnTargetsAndPlacesListTheirHurts)
{
    EXPECT_EQ(Run("test_skills_on_targets_and_places"), "");
    // A 16-bit count and then that many entries of 22 bytes (1 + 4 + 1 + 4 x 4), so the two hurts
    // take 46 bytes in all. The same block is expected in the target and the place packet.
    const std::string hurts = Bytes()
                                  .u16(2)
                                  .u8(2).u32(1).u8(1).u32(30).u32(0).u32(70).u32(0)
                                  .u8(1).u32(8).u8(2).u32(0xFFFFFFFF).u32(1).u32(5).u32(0)
                                  .b;
    const std::string attack = Bytes().u8(0x06).u8(0x04).u32(7).u8(1).b;
    const std::string pos = Bytes().u8(0x06).u8(0x14).u32(7).u8(1).u8(1).u16(5002).u16(12).b;
    // Each form is sent once with the two hurts and once with none, where the count is 0 and no
    // entry follows. The place packets end with one more 16-bit zero after the list. Note that
    // 0x13 is 19, while the 13 in the last packet is decimal.
    EXPECT_EQ(Sent(), (Texts{
                          attack + Bytes().u8(2).u16(5001).i32(-3).u8(4).b + hurts,
                          attack + Bytes().u8(2).u16(5001).u32(3).u8(4).u16(0).b,
                          pos + Bytes().u16(0x13).b + hurts + Bytes().u16(0).b,
                          pos + Bytes().u16(13).u16(0).u16(0).b,
                      }));
    EXPECT_EQ(m_Player->GetActionControl().GetPlayerAction(), paAttack);
    EXPECT_EQ(m_Player->GetActionState().LastBattleTick, 5000);
    EXPECT_EQ(GetTracePoint(), "IPY_Player::View_UseSkillPos");
}

TEST_F(PlayerFightRows, EscortRecordValues)
{
    EXPECT_EQ(Run("test_escort_record_values"), "");
    EXPECT_EQ(Sent(), (Texts{Bytes().u8(11).u8(1).u32(7).u32(77).u8(1).b,
                             Bytes().u8(11).u8(1).u32(7).u32(0).u8(0).b}));
    // The client is told of both changes, to 77 and back to 0, but the GameServer gets a single
    // packet, for 77.
    EXPECT_EQ(Sent(6), Texts{Bytes().u8(3).u8(4).u32(77).b});
}

TEST_F(PlayerFightRows, TeamAndCarrierLinksSendNothing)
{
    EXPECT_EQ(Run("test_team_and_carrier"), "");
    // The whole recorder is checked and not Sent(), which would miss packets to other players or
    // destinations.
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_TRUE(Fatal().empty());
}

TEST_F(PlayerFightRows, BattleEffectValuesAreStoredAndShownToNobody)
{
    // The player starts with 300 of 500 HP, and the reset below removes what setting them sent, so
    // the silence checked later is the script's own.
    m_Player->SetMaxHP(500, 1);
    m_Player->GetAttributeSetters().SetHP(300, 0, false);
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_battle_effect_values"), "");
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(m_Player->GetMaxHP(), 0);
    EXPECT_EQ(m_Player->GetMaxHPEx(), 0);
    // The maximum has gone from 500 to 0, yet the HP stays at 300: storing these values does not
    // cut the current HP down to the new maximum.
    EXPECT_EQ(m_Player->GetHP(), 300);
}
