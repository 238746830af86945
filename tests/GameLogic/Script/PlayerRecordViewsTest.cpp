// The views of a player's pet compensations (_IPY_PetExpiation), GM
// operations (IPY_GMOper and IPY_GMOperManager of _IPY_GameObj) and ranks
// (_IPY_Dienstgrad). The script
// side is in py/player_record_views.py; it makes its own views, which the
// tests bind to player 10's objects as the player view will hand them out.
// Packets, log lines, trace points and the objects left are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Dienstgrad/CPlayerDienstgradManager.h"
#include "GameLogic/GameWorld/GMOper/GMOperManager.h"
#include "GameLogic/Script/IPY_Dienstgrad.h"
#include "GameLogic/Script/IPY_GMOper.h"
#include "GameLogic/Script/IPY_PetExpiation.h"
#include "ScriptObjects.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/DateTime.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Checks script-side views of a player's records from both ends. Each test binds a view made by
// the Python module to player 10's real object, runs one script function through it, then examines
// what the call left: packets, log lines, the trace point and the object itself. The views belong
// to the script and outlast a test, so a binding made here has to be removed before the object
// behind it is destroyed. Tests without a binding rely on that to find their views unbound.
class PlayerRecordViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Manager->SetCurGameWorldIndex(0);
        m_Player = AddPlayer(10, 10, 10);
        // Drops whatever the setup recorded, so Sent() holds just the packets of the script under
        // test.
        m_Recorder.Reset();
        // The proxy classes register themselves as their module is imported.
        ASSERT_EQ(RunPython("import IPY_Dienstgrad, IPY_GameObj, IPY_PetExpiation\n"), "");
    }
    void TearDown() override
    {
        // The script's views outlive the objects of this test: unbind them.
        Bind<IPY_PetExpiation, PetExpiation>("pet", nullptr);
        Bind<IPY_PetExpiation, PetExpiation>("second_pet", nullptr);
        Bind<IPY_GMOperManager, GMOperManager>("opers", nullptr);
        Bind<IPY_DienstgradManager, CPlayerDienstgradManager>("ranks", nullptr);
        // Collects the script's leftover cycles while the world still exists, so this has to come
        // before the base TearDown.
        RunPython("import gc\ngc.collect()\n");
        SightWorld::TearDown();
    }

    // Binds the view that the script made itself (player_record_views.<name>)
    // to a game object.
    template <class View, class Object>
    static void Bind(const char* name, Object* object)
    {
        BindScriptView<View>("player_record_views", name, object);
    }

    std::string Run(const char* func) { return RunScriptTest("player_record_views", func); }
    // The first value of each pair is the destination: 1 in the client test, 2 in the database
    // test.
    std::vector<std::pair<int, std::string>> Sent() const { return SentPackets(m_Recorder); }

    Player* m_Player = nullptr;
    LogCapture m_Log;
};

// A pet compensation as the DataServer sends it (405 bytes), every field set
// and every one at the edge of its width.
std::string PetRecord(double when)
{
    // The widths add up to 4+65+8+4+2+4+2 = 89, then 1+1+300 = 391, then five 16-bit values and a
    // last 32-bit one: 391+10+4 = 405. The 65 letters fill their field with no terminating zero,
    // so a reader must stop at the field's width.
    Bytes b;
    b.u32(0xFFFFFFFE).raw(std::string(65, 'a')).f64(when).u32(2001).u16(65535).u32(0xFFFFFFFF).u16(40000);
    b.u8(255).u8(3).text("11|12|13", 300).u16(1).u16(2).u16(3).u16(4).u16(60000).u32(1);
    return b.b;
}
} // namespace

TEST_F(PlayerRecordViews, TheModulesAreRegisteredInTheScriptsOrder)
{
    // Filters the registration order down to these four names before comparing. Other modules may
    // register in between, but a missing, repeated or swapped one of the four fails.
    EXPECT_EQ(RunPython("names = ['_IPY_Skill', '_IPY_PetExpiation', '_IPY_Dienstgrad', '_IPY_Team']\n"
                        "assert [n for n in registered_order if n in names] == names, registered_order\n"),
              "");
}

TEST_F(PlayerRecordViews, PetCompensationFields)
{
    // The two records differ in nothing but the time, 45000.0 against 45000.5, so the script can
    // tell the two views apart by that field alone.
    const std::string first = PetRecord(45000.0);
    const std::string second = PetRecord(45000.5);
    ASSERT_EQ(first.size(), 405u);
    PetExpiation* a = m_Player->AddPetExpiation(reinterpret_cast<const BYTE*>(first.data()), int(first.size()));
    PetExpiation* b = m_Player->AddPetExpiation(reinterpret_cast<const BYTE*>(second.data()), int(second.size()));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Bind<IPY_PetExpiation>("pet", a);
    Bind<IPY_PetExpiation>("second_pet", b);
    EXPECT_EQ(Run("test_pet_compensation_fields"), "");
    // The trace point keeps the last view method entered, which shows that the script ran through
    // to its final getter.
    EXPECT_EQ(GetTracePoint(), "IPY_PetExpiation::GetExpiationTime");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}

TEST_F(PlayerRecordViews, AnUnboundPetViewFailsEveryGetter)
{
    EXPECT_EQ(Run("test_unbound_pet_view"), "");
    // One line per failed call, as many as PetRecord has fields. A failed assertion does not end
    // the script: it goes on to the last getter, named below.
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(16, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_PetExpiation::GetMagicDefTalent");
}

// The compensation's own view: made bound on the first request, the same
// afterwards, and gone with the compensation when the list is cleared.
TEST_F(PlayerRecordViews, ACompensationOwnsItsView)
{
    const std::string record = PetRecord(45000.0);
    PetExpiation* pet = m_Player->AddPetExpiation(reinterpret_cast<const BYTE*>(record.data()), int(record.size()));
    ASSERT_NE(pet, nullptr);
    auto* view = static_cast<IPY_PetExpiation*>(pet->GetIPYObject());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(pet->GetIPYObject(), view);
    EXPECT_TRUE(view->IsGameOwned());
    EXPECT_EQ(view->GetInstance(), pet);
    EXPECT_EQ(view->GetLv(), 65535);
    // The stored 0xFFFFFFFF comes back as a signed 32-bit number, hence -1, while the 16-bit level
    // above keeps its full 65535.
    EXPECT_EQ(view->GetExp(), -1);
    EXPECT_EQ(GetTracePoint(), "IPY_PetExpiation::GetExp");
    // Both pet and view dangle after this call, so the check that follows asks the player for
    // index 0 and does not use the old pointers.
    m_Player->ClearPetExpiation();
    EXPECT_EQ(m_Player->GetPetExpiationAt(0), nullptr);
}

TEST_F(PlayerRecordViews, GMOperationsAreAddedFoundAndDeleted)
{
    Bind<IPY_GMOperManager>("opers", m_Player->GetGMOperManager());
    EXPECT_EQ(Run("test_gm_operations_list"), "");
    // The object line of each look-up names the owner's index and ID first,
    // for a code beyond a byte too.
    EXPECT_EQ(m_Log.Texts(lsError),
              (std::vector<std::string>{"0x0\t10\tGMOperManager::AddGMOper PlayerID:10 oper:3 result:0",
                                        "0x0\t10\tGMOperManager::AddGMOper PlayerID:10 oper:3 result:1",
                                        "0x0\t10\tGMOperManager::AddGMOper PlayerID:10 oper:200 result:0",
                                        "0x0\t10\tGMOperManager::AddGMOper PlayerID:10 oper:300 result:0",
                                        "0x0\t10\tGMOperManager::AddGMOper PlayerID:10 oper:7 result:0",
                                        "GMOperManager::DeleteOper oper = 99 failed!"}));
    // The script deletes what it added, so the list ends empty although four adds logged result:0.
    EXPECT_EQ(m_Player->GetGMOperManager()->GetCount(), 0);
    EXPECT_TRUE(Sent().empty()) << "only Sync_SaveToDB sends";
    EXPECT_EQ(GetTracePoint(), "IPY_GMOperManager::GetCount");
}

TEST_F(PlayerRecordViews, GMOperationFields)
{
    Bind<IPY_GMOperManager>("opers", m_Player->GetGMOperManager());
    EXPECT_EQ(Run("test_gm_operation_fields"), "");
    GMOper* op = m_Player->GetGMOperManager()->GetAt(0);
    ASSERT_NE(op, nullptr);
    // The add was logged with code 5, so the code was changed afterwards. A wider value loses its
    // upper bits: 300 is 256 + 44 and would be kept as 44.
    EXPECT_EQ(op->GetOper(), 44) << "the record keeps the low 8 bits";
    EXPECT_EQ(m_Player->GetGMOperManager()->GetAt(1), nullptr);
    EXPECT_EQ(op->GetPlayerID(), 0xFFFFFFFFu);
    // The 70-byte account is cut to 64, which leaves one byte of the 65-byte field for the
    // terminating zero.
    EXPECT_EQ(op->GetGMAccID(), std::string(64, 'g'));
    // A 100-byte message was set and cut during the script, as the log below shows, yet the text
    // left at the end is empty.
    EXPECT_EQ(op->GetMsg(), "");
    // The last SetLastTime was 60 minutes: one hour after the start.
    EXPECT_DOUBLE_EQ(op->GetEndDateTime(), op->GetStartDateTime() + 60.0 / 1440.0);
    EXPECT_EQ(op->GetEndTime(), FormatDateTimeStr(op->GetEndDateTime()));
    EXPECT_EQ(m_Log.Texts(lsError),
              (std::vector<std::string>{"0x0\t10\tGMOperManager::AddGMOper PlayerID:10 oper:5 result:0",
                                        "GMOper::SetGMAccID the text of 70 bytes is cut to 64",
                                        "GMOper::SetMsg the text of 100 bytes is cut to 99"}));
}

TEST_F(PlayerRecordViews, GMOperationsGoToTheDatabaseSide)
{
    Bind<IPY_GMOperManager>("opers", m_Player->GetGMOperManager());
    EXPECT_EQ(Run("test_gm_operations_saved"), "");
    const auto sent = Sent();
    // Two saves are expected: one with an empty list, whose packet is the 9-byte head with count
    // 0, and one with a single operation.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<int, std::string>{2, Bytes().u8(82).u32(10).u32(0).b}));
    // The head is 1+4+4 = 9 bytes and the operation 4+1+8+8+65+100+4 = 190. The size is asserted
    // first because substr(9) throws on a shorter string.
    ASSERT_EQ(sent[1].second.size(), 9u + 190u);
    EXPECT_EQ(sent[1].first, 2);
    EXPECT_EQ(sent[1].second.substr(0, 9), Bytes().u8(82).u32(10).u32(1).b);
    // The operation's record: player ID, code, two date-times, the account
    // and message fields, then the reserved bytes.
    const GMOper* op = m_Player->GetGMOperManager()->GetAt(0);
    // The start and end times depend on the clock, so the expected bytes are built from the
    // operation itself.
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(sent[1].second.substr(9), Bytes()
                                            .u32(10).u8(5).f64(op->GetStartDateTime()).f64(op->GetEndDateTime())
                                            .text("gm1", 65).text("muted", 100).u32(0)
                                            .b);
}

TEST_F(PlayerRecordViews, AnOwnerWithoutIDSavesNothing)
{
    GMOperManager unowned(nullptr);
    Bind<IPY_GMOperManager>("opers", &unowned);
    EXPECT_EQ(Run("test_gm_operations_saved_without_owner"), "");
    // The manager lives on this function's stack, so the view must let go of it before the test
    // returns; TearDown would be too late.
    Bind<IPY_GMOperManager, GMOperManager>("opers", nullptr);
    EXPECT_TRUE(Sent().empty());
    // A manager with no owner is treated like one whose owner has ID 0: it logs one line and sends
    // nothing.
    EXPECT_EQ(m_Log.Count("GMOperManager::Sync_SaveToDB this->m_Owner->GetID() == 0!", lsError), 1);
}

TEST_F(PlayerRecordViews, UnboundGMViewsAndWrongArguments)
{
    EXPECT_EQ(Run("test_unbound_gm_views_and_wrong_arguments"), "");
    // Compares the whole list, so besides these 18 equal lines no other fatal line may appear.
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(12 + 6, "assert fail: (m_Instance)"));
}

TEST_F(PlayerRecordViews, RanksAreAddedMarkedAndDeleted)
{
    Bind<IPY_DienstgradManager>("ranks", m_Player->GetDienstgradManager());
    EXPECT_EQ(Run("test_ranks_list_and_marks"), "");
    CPlayerDienstgradManager* ranks = m_Player->GetDienstgradManager();
    // Stops the test on a wrong count, since the lines below read through At(0).
    ASSERT_EQ(ranks->GetCount(), 1);
    EXPECT_EQ(ranks->At(0)->GetGradID(), 5u);
    // The largest 32-bit time must come back unsigned and uncut.
    EXPECT_EQ(ranks->At(0)->GetExpireTime(), 0xFFFFFFFFu);
    EXPECT_EQ(ranks->GetCurGradID(), 5);
    EXPECT_TRUE(Sent().empty()) << "only the Sync_ and Notify_ methods send";
    EXPECT_EQ(GetTracePoint(), "IPY_DienstgradManager::GetCurGradID");
}

TEST_F(PlayerRecordViews, RanksShownToTheClient)
{
    Bind<IPY_DienstgradManager>("ranks", m_Player->GetDienstgradManager());
    EXPECT_EQ(Run("test_rank_packets"), "");
    CPlayerDienstgradManager* ranks = m_Player->GetDienstgradManager();
    const CDienstgrad* five = ranks->GetDienstgrad(5);
    const CDienstgrad* seven = ranks->GetDienstgrad(7);
    ASSERT_NE(five, nullptr);
    ASSERT_NE(seven, nullptr);
    // The creation times are set while the script runs, so the expected packets take their text
    // from the ranks themselves.
    const std::string fiveTime = five->GetCreateTimeStr();
    const std::string sevenTime = seven->GetCreateTimeStr();
    // The list packet carries a count of 2, then ID, mark byte, 30-byte time and expiry for each
    // rank: 5 is marked 1, 7 is marked 0. The single-rank packet (54) has no mark byte, and 55
    // carries an ID alone. The last two name player 10 with rank 0 and then rank 5. The order of
    // the packets counts too.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{
                          {1, Bytes().u8(3).u8(53).u8(2)
                                  .u32(5).u8(1).text(fiveTime, 30).u32(99)
                                  .u32(7).u8(0).text(sevenTime, 30).u32(0).b},
                          {1, Bytes().u8(3).u8(54).u32(5).text(fiveTime, 30).u32(99).b},
                          {1, Bytes().u8(3).u8(55).u32(6).b},
                          {1, Bytes().u8(4).u8(57).u32(10).u32(0).b},
                          {1, Bytes().u8(4).u8(57).u32(10).u32(5).b},
                      }));
}

TEST_F(PlayerRecordViews, UnboundRankViews)
{
    EXPECT_EQ(Run("test_unbound_rank_views"), "");
    // The 23 failed calls each leave one line, and the script still runs to its end.
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(7 + 16, "assert fail: (m_Instance)"));
}
