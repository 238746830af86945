// The NPC view and the NPC facades of _IPY_GameObj. The script side is in
// py/npc_views.py, run in the embedded interpreter on a copy with player 7
// at (10, 10), the wolf (NPC 1) born beside it and the wolf king (NPC 2, a
// boss) born far off; the packets, log lines and trace points it leaves are
// checked here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCDrop.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_NPC.h"
#include "GameLogic/Script/IPY_NPCDrop.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDataTables.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Each test runs a script function, or calls the views directly from C++, against the same small
// scene, then checks the packets to player 7, the captured log and the trace point. The scene is
// built anew for each test, and some tests add to it before running their script.
class NPCViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_Manager->SetCurGameWorldIndex(0);
        m_Player = AddPlayer(7, 10, 10);
        m_Manager->GetPlayerManager()->RegistPlayer(m_Player);
        // The player is entered twice: with the manager's player manager above, and here with the
        // copy's own.
        m_World->GetMapCopyPlayerManager()->AddPlayer(m_Player);
        // The order of the two births matters: the wolf must become NPC 1 and the king NPC 2,
        // because the expected packets carry these ids. An NPC born before them would shift both.
        m_Wolf = Born(1002, 11, 10);
        m_King = Born(1003, 30, 30);
        m_World->GetNPCManager()->AddActiveNPC(m_King);
        // The recorder and the log are emptied last, so that what the scene itself sent or logged
        // is not taken for the script's doing.
        m_Recorder.Reset();
        m_Log.Clear();
    }

    // An NPC of the type, listed by the copy as its boss kind says, and born
    // at (x, y) without being shown.
    GameNPC* Born(int npcTypeID, int x, int y)
    {
        auto* npc = new GameNPC(m_World);
        // The type is set before the NPC is listed, because the listing depends on the boss kind
        // that comes with the type.
        EXPECT_TRUE(npc->Init(npcTypeID, nullptr));
        m_World->GetNPCManager()->AddNPC(npc);
        npc->Reborn(x, y, false);
        return npc;
    }

    std::string Run(const char* func) { return RunScriptTest("npc_views", func); }

    // What player 7's client was sent, in order.
    std::vector<std::string> Sent()
    {
        // Packets for other players or destinations are skipped without a failure, and the
        // recorder is not emptied: a second call would return the earlier packets again.
        std::vector<std::string> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            if (p.Player == 7 && p.Destination == 1)
                out.push_back(p.Bytes);
        return out;
    }

    Player* m_Player = nullptr;
    GameNPC* m_Wolf = nullptr;
    GameNPC* m_King = nullptr;
    LogCapture m_Log;
};

// The refresh of an NPC property as the client reads it (17 bytes).
std::string Refresh(int id, int code, uint32_t value, uint32_t value2)
{
    // Refresh(1, 29, 9, 1) is 04 18, 01 00 00 00, 02, 1D 00, 09 00 00 00, 01 00 00 00. The casts
    // let a test pass plain ints for the id and the property code.
    return Bytes().u8(0x04).u8(0x18).u32(DWORD(id)).u8(2).u16(WORD(code)).u32(value).u32(value2).b;
}

// Taking a list of const char* keeps two literals from being read as the iterator pair of a single
// std::string, which a doubly braced vector of strings would allow.
std::vector<std::string> Texts(std::initializer_list<const char*> texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
}
} // namespace

TEST_F(NPCViews, AnUnboundViewFailsItsFrame)
{
    EXPECT_EQ(Run("test_unbound_view_fails_its_frame"), "");
    // The two halves of a view are guarded separately: the NPC methods assert m_Instance, the base
    // methods m_BaseInstance. The trace point below shows that a base method was called last.
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (m_Instance)", "assert fail: (m_BaseInstance)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_GameObj::GetDestPosX");
}

TEST_F(NPCViews, EachMethodNamesItsOwnClass)
{
    auto* view = static_cast<IPY_NPC*>(m_Wolf->GetIPYObject());
    ASSERT_NE(view, nullptr);
    // The same object seen as its base class. Calls through this pointer show which methods the
    // NPC view overrides.
    IPY_GameObj* asBase = view;
    struct Row
    {
        void (*call)(IPY_NPC*, IPY_GameObj*);
        const char* trace;
    };
    // The first three calls go through the base pointer and still leave an IPY_NPC trace, so they
    // are overridden. The next two leave the base's trace because the NPC view does not replace
    // them. The last two are called on the NPC view itself. Moving a method between the classes
    // changes the name that appears here.
    const Row rows[] = {
        {[](IPY_NPC*, IPY_GameObj* b) { b->GetPosX(); }, "IPY_NPC::GetPosX"},
        {[](IPY_NPC*, IPY_GameObj* b) { b->IsAlive(); }, "IPY_NPC::IsAlive"},
        {[](IPY_NPC*, IPY_GameObj* b) { b->GetSight(); }, "IPY_NPC::GetSight"},
        {[](IPY_NPC*, IPY_GameObj* b) { b->GetDestPosX(); }, "IPY_GameObj::GetDestPosX"},
        {[](IPY_NPC*, IPY_GameObj* b) { b->GetIndex(); }, "IPY_GameObj::GetIndex"},
        {[](IPY_NPC* n, IPY_GameObj*) { n->GetLV(); }, "IPY_NPC::GetLV"},
        {[](IPY_NPC* n, IPY_GameObj*) { n->SetCurAction(3); }, "IPY_NPC::SetCurAction"},
    };
    for (const Row& row : rows)
    {
        row.call(view, asBase);
        EXPECT_EQ(GetTracePoint(), row.trace);
    }
    // The NPC's view is not its base view; both are the NPC's.
    EXPECT_EQ(m_Wolf->GetIPYObject(), view);
    // The qualified name bypasses the override and yields the view made for the base class. The
    // cast brings both pointers to one type so that they can be compared.
    EXPECT_NE(m_Wolf->GameObj::GetIPYObject(), static_cast<ScriptView*>(view));
    EXPECT_TRUE(view->IsGameOwned());
    EXPECT_EQ(view->GetInstance(), m_Wolf);
    EXPECT_EQ(view->GetBaseInstance(), m_Wolf);
}

TEST_F(NPCViews, ManagerLookups)
{
    EXPECT_EQ(Run("test_manager_lookups"), "");
    // Of all the lookups in the script one trips the assertion, and the trace point names it: the
    // count by copy index, asked for a copy that cannot be found.
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (curGameWorld)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_GameNPCManager::GetNPCCountByGWIndex");
}

TEST_F(NPCViews, TheManagerNeedsACurrentCopy)
{
    // This undoes the index 0 chosen in the setup, so that no copy is current while the script
    // runs. Two manager calls then fail on the same condition.
    m_Manager->SetCurGameWorldIndex(-1);
    EXPECT_EQ(Run("test_manager_without_a_current_copy"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (curGameWorld)", "assert fail: (curGameWorld)"}));
}

TEST_F(NPCViews, TypeValuesAndState)
{
    EXPECT_EQ(Run("test_type_values_and_state"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
    // Setters of the NPC's own state tell nobody.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(NPCViews, HPWordsCrossAsTheyAreStored)
{
    EXPECT_EQ(Run("test_hp_words"), "");
    // The word is a signed int on this side, so one with all its bits set reads as -1. It is
    // neither clamped nor carried over into the second word, which keeps its own 3.
    EXPECT_EQ(m_Wolf->GetMaxHP(), -1);
    EXPECT_EQ(m_Wolf->GetMaxHPEx(), 3);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(NPCViews, RefreshesReachTheViewersAsTheirBytes)
{
    EXPECT_EQ(Run("test_refreshes_to_the_viewers"), "");
    // The second value is used by the first refresh alone, 9 with 1; the others send 0 there. A
    // value of -1 goes out as 0xFFFFFFFF.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Refresh(1, 29, 9, 1), Refresh(1, 8, 12, 0),
                                                Refresh(1, 119, 0xFFFFFFFF, 0), Refresh(1, 28, 300, 0)}));
}

TEST_F(NPCViews, BattleAttributesAndForbiddenSkills)
{
    EXPECT_EQ(Run("test_battle_attributes_and_forbidden_skills"), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(NPCViews, ActionsAndNotices)
{
    EXPECT_EQ(Run("test_actions_and_notices"), "");
    EXPECT_EQ(m_Wolf->GetDestPosX(), 12);
    // Negative arguments appear as their 32-bit patterns: -3 as 0xFFFFFFFD, and 0xFFFFFFFE is -2.
    // "ab" and the three bytes after it arrive as they are, with no header added. The explicit
    // length 3 is needed because the text would otherwise end at its zero byte.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          Bytes().u8(0x04).u8(0x29).u32(1).u8(2).u16(12).u16(13).u32(0).b,
                          Bytes().u8(0x04).u8(0x29).u32(1).u8(2).u16(12).u16(13).u32(uint32_t(-3)).b,
                          Bytes().u8(0x01).u8(0x02).b,
                          "ab",
                          std::string("\x05\x00\x07", 3),
                          Bytes().u8(0x06).u8(0x10).u32(1).u16(0x5001).b,
                          Bytes().u8(0x04).u8(0x38).u32(1).u32(0xFFFFFFFE).b,
                      }));
}

TEST_F(NPCViews, DeathAndRebirth)
{
    EXPECT_EQ(Run("test_death_and_rebirth"), "");
    const std::vector<std::string> sent = Sent();
    // Two deaths, each with its disappear, and one appear: only the rebirth
    // with two arguments shows the NPC.
    int appears = 0;
    int deaths = 0;
    for (const std::string& bytes : sent)
    {
        // Packets are told apart by their first two bytes, and a match adds one to the count. The
        // rest of their contents is left open here.
        appears += bytes.substr(0, 2) == Bytes().u8(0x04).u8(0x06).b;
        deaths += bytes.substr(0, 2) == Bytes().u8(0x06).u8(0x08).b;
    }
    EXPECT_EQ(appears, 1);
    EXPECT_EQ(deaths, 2);
}

TEST_F(NPCViews, CarriedPlayersAndViewers)
{
    EXPECT_EQ(Run("test_carried_players_and_viewers"), "");
    // Two different refusals: no player at all, and a player view that is bound to nothing.
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (player)", "assert fail: (player->GetInstance())"}));
    // Putting down a player who is not carried is not an assertion: it leaves one log line and the
    // script goes on.
    EXPECT_EQ(m_Log.Lines("GameNPC::PutDownPlayer player id = 7 not found!").size(), 1u);
}

TEST_F(NPCViews, AViewerStillLoadingIsCountedButNotHandedOut)
{
    m_Player->SetMapLoadOK(false);
    EXPECT_EQ(Run("test_attention_of_a_viewer_still_loading"), "");
}

TEST_F(NPCViews, Summons)
{
    EXPECT_EQ(Run("test_summons"), "");
    // The Chinese words say that the type could not be found. An unknown type is reported once in
    // the log, and the script still ends without an error.
    EXPECT_EQ(m_Log.Lines("GameNPC::SetNPCTypeID, 找不到NPCTypeID : 999999").size(), 1u);
}

TEST_F(NPCViews, TheNPCsThatHateAnActorAreHandedOutAsPlainViews)
{
    // The hated one keeps the list of those who hate it: here the king is entered with the wolf.
    m_Wolf->AddAngryNPC(m_King);
    EXPECT_EQ(Run("test_hate_of_other_npcs"), "");
}

TEST_F(NPCViews, AKeptViewOfAReusedNPCIsRefused)
{
    // Two runs are needed, since the NPC must be cleared between them from C++. The script module
    // keeps the view from the first run to the second.
    EXPECT_EQ(Run("test_keep_a_view"), "");
    m_Wolf->Clear();
    // Whatever the clearing logged is dropped, so the check below concerns the second run alone.
    m_Log.Clear();
    EXPECT_EQ(Run("test_a_kept_view_of_a_reused_npc_is_refused"), "");
    // Refused at the boundary: no method ran, so nothing is asserted.
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}

TEST_F(NPCViews, InitTakesATypeAndKeepsTheRefreshPoint)
{
    EXPECT_EQ(Run("test_init_takes_a_type"), "");
    EXPECT_EQ(m_Log.Lines("GameNPC::SetNPCTypeID, 找不到NPCTypeID : 999999").size(), 1u);
}

TEST_F(NPCViews, TheTrucksOfAllCopies) { EXPECT_EQ(Run("test_all_copies_trucks"), ""); }

TEST_F(NPCViews, HateListEntries)
{
    EXPECT_EQ(Run("test_hate_list_entries"), "");
    // The kept entry of a replaced list is refused at the boundary.
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
    EXPECT_EQ(GetTracePoint(), "IPY_NPCAngry::GetAngryCount");
}

TEST_F(NPCViews, HateReachesItsTargetsList)
{
    EXPECT_EQ(Run("test_hate_reaches_its_target"), "");
    // Hate is held on both sides: the wolf's own list names its targets, and each target lists the
    // wolf. The second script run takes the wolf off the player's list again and depends on the
    // state left by the first.
    EXPECT_EQ(m_Player->GetAngryNPCCount(), 1);
    EXPECT_EQ(m_Player->GetAngryNPCByIndex(0), m_Wolf);
    EXPECT_EQ(m_King->GetAngryNPCCount(), 1);
    EXPECT_TRUE(m_Wolf->GetNPCAngry()->GetIsInUse());
    EXPECT_EQ(Run("test_hate_forgotten"), "");
    EXPECT_EQ(m_Player->GetAngryNPCCount(), 0);
}

TEST_F(NPCViews, UnboundHateViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_hate_views_fail_their_frame"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (m_Instance)", "assert fail: (m_Instance)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_NPCAngrityValue::SetAngryValue");
}

TEST_F(NPCViews, ADropListThroughItsView)
{
    const IPY_Item* potion = m_Manager->GetGameDataPtr()->GetItemTable()->Find(2001);
    ASSERT_NE(potion, nullptr);
    NPCDrop drop(m_Wolf->GetNPCData());
    IPY_NPCDrop* view = IPY_NPCDrop::ViewOf(&drop);
    ASSERT_NE(view, nullptr);
    // Asking again for the same drop list gives the same view, not a second one.
    EXPECT_EQ(IPY_NPCDrop::ViewOf(&drop), view);
    // A second count numbers its drop types after the first's.
    view->SetItemDropTypeCount(2);
    // Counts of 2 and then 3 give the drop types 0 to 1 and 2 to 4. Type 4 is therefore the last
    // valid one, and the item added under type 5 below is dropped without an assertion.
    view->SetItemDropTypeCount(3);
    view->AddDropItem(4, const_cast<IPY_Item*>(potion));
    view->AddDropItem(5, const_cast<IPY_Item*>(potion));
    EXPECT_EQ(view->GetDropItemCountByType(4), 1);
    EXPECT_EQ(view->GetDropItemCountByType(5), 0);
    EXPECT_EQ(view->GetDropItemByIndex(4, 0), potion);
    // An index past the end or a type below zero gives a null pointer, not an exception.
    EXPECT_EQ(view->GetDropItemByIndex(4, 1), nullptr);
    EXPECT_EQ(view->GetDropItemByIndex(-1, 0), nullptr);
    // A missing item is the script error. Called from C++, it arrives as the exception itself, and
    // the count checked below shows that nothing was stored.
    EXPECT_THROW(view->AddDropItem(0, nullptr), tagPythonExceptionType);
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (curItem)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_NPCDrop::AddDropItem");
    EXPECT_EQ(view->GetDropItemCountByType(0), 0);

    // Each show value: its setter and its getter.
#define SHOW(Name) {[](IPY_NPCDrop* v, int x) { v->Set##Name(x); }, [](IPY_NPCDrop* v) { return v->Get##Name(); }}
    // The twelve pairs are called through one signature. The six "Is" values are tested as numbers
    // too: they receive 0 to 5, so a getter that reduced its value to true or false would fail
    // from 2 on.
    const std::vector<std::pair<std::function<void(IPY_NPCDrop*, int)>, std::function<int(IPY_NPCDrop*)>>> shows = {
        SHOW(SkillBookShowTick), SHOW(StoneShowTick),  SHOW(TreasureShowTick),  SHOW(SuperDrop1ShowTick),
        SHOW(SuperDrop2ShowTick), SHOW(SuperDrop3ShowTick), SHOW(IsSkillBookShow), SHOW(IsStoneShow),
        SHOW(IsTreasureShow),    SHOW(IsSuperDrop1Show), SHOW(IsSuperDrop2Show), SHOW(IsSuperDrop3Show),
    };
#undef SHOW
    // All the values are written before the first is read. They run from -6 to 5 without
    // repeating, so two names sharing one field would show up.
    for (size_t i = 0; i < shows.size(); ++i)
        shows[i].first(view, int(i) - 6);
    for (size_t i = 0; i < shows.size(); ++i)
        EXPECT_EQ(shows[i].second(view), int(i) - 6) << i;
    view->SetInited(true);
    EXPECT_TRUE(view->IsInited());
    // Clear zeroes the show values alone.
    view->Clear();
    for (size_t i = 0; i < shows.size(); ++i)
        EXPECT_EQ(shows[i].second(view), 0) << i;
    EXPECT_TRUE(view->IsInited());
    EXPECT_EQ(view->GetDropItemCountByType(4), 1);
    EXPECT_EQ(view->DropByRateItemCount(), 0);
    EXPECT_EQ(view->DropByRateItemByIndex(0), nullptr);
    EXPECT_EQ(GetTracePoint(), "IPY_NPCDrop::DropByRateItemByIndex");
}

TEST_F(NPCViews, NoDropLists)
{
    EXPECT_EQ(Run("test_no_drop_lists"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (m_Instance)", "assert fail: (m_Instance)"}));
}

TEST_F(NPCViews, TheRefreshPointOfAPlacedNPC)
{
    tagZorvRefreshPoint point;
    // No two of these numbers are equal, so a getter that answers with a neighbouring field cannot
    // pass unnoticed.
    point.RefreshID = 77;
    point.MapID = 101;
    point.RefreshType = 1;
    point.RefreshTotal = 4;
    point.RefreshCount = 3;
    point.RefreshTime = 30000;
    point.StartTime = 11;
    point.EndTime = 22;
    point.MinStopTime = 2000;
    point.MaxStopTime = 5000;
    point.RefreshTimeType = 2;
    point.RefreshPos = {{20, 20}, {21, 20}};
    point.PatrolPos = {{22, 20}};
    auto* placed = new GameNPC(m_World);
    m_World->GetNPCManager()->AddNPC(placed);
    ASSERT_TRUE(placed->Init(1002, &point));
    // The wolf and the king hold the ids 1 and 2, so this NPC is the third. The test stops here if
    // that changes, before the script is run against the wrong scene.
    ASSERT_EQ(placed->GetID(), 3);
    EXPECT_EQ(Run("test_refresh_point_of_a_placed_npc"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts({"assert fail: (m_Instance)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_NPC::GetLV");
}

TEST_F(NPCViews, EveryKindAnswersThroughThePlainView)
{
    NPCManager* npcs = m_World->GetNPCManager();
    // A summon, a truck and a pet join the wolf and the king before the script runs. Each is
    // asserted, because the script would otherwise fail for lack of an NPC and not for a wrong
    // answer.
    ASSERT_EQ(m_Wolf->AddSummonCount(1, 1002, 2), 1);
    ASSERT_NE(npcs->AddPlayerTruck(7), nullptr);
    ASSERT_NE(npcs->AddPlayerPet(7, 0, 1002), nullptr);
    EXPECT_EQ(Run("test_kinds_through_the_plain_view"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}
