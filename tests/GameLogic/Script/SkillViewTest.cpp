// The skill views of _IPY_Skill. The script side is in py/skill_views.py, run
// in the embedded interpreter on the skills of a player (or an NPC) that
// SkillProbe.h hands it; the packets, log lines and trace points the calls
// leave are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "SkillProbe.h"
#include "tests/GameLogic/GameWorld/OnlinePlayer.h"
#include "tests/GameLogic/GameWorld/TestGameTables.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The skill packets a player's client reads.
std::string Learnt(DWORD id)
{
    return Bytes().u8(3).u8(15).u32(id).b;
}
// An old ID of 0 means that the skill is new, as in Rebound(0, 5002); raising it a level gives
// Rebound(5002, 5003).
std::string Rebound(DWORD oldID, DWORD newID, int32_t remain = 0, int32_t proficiency = 0)
{
    return Bytes().u8(3).u8(16).u32(oldID).u32(newID).i32(remain).i32(proficiency).b;
}
std::string Forgotten(DWORD id)
{
    return Bytes().u8(3).u8(17).u32(id).b;
}

// Each test starts with the player's own skills named in ProbedSkills(), which is how its script
// finds them. The script's asserts come back as text from Run, and the C++ side then checks what
// the calls sent and logged.
class SkillViews : public OnlinePlayerTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since m_Player is used right after it.
        OnlinePlayerTest::SetUp();
        ProbedSkills() = m_Player->GetSkillManager();
        // The proxy classes register themselves as their module is imported.
        ASSERT_EQ(RunPython("import IPY_Skill\n"), "");
    }
    void TearDown() override
    {
        // Proxies caught in reference cycles are collected here, before the fixture is destroyed,
        // so none is left for a later test to release.
        RunPython("import gc\ngc.collect()\n");
        // The pointer is static and would outlast this test's player; with null,
        // ProbedSkillManager() hands out None.
        ProbedSkills() = nullptr;
    }

    std::string Run(const char* func) { return RunScriptTest("skill_views", func); }
    SkillManager* Skills() { return m_Player->GetSkillManager(); }

    // As a member it captures from before SetUp, so the checks on whole lists of lines cover the
    // set-up as well.
    LogCapture m_Log;
};

// An actor that is no player: its client is nobody's.
class NPCOwner : public GameNPC
{
public:
    NPCOwner() : GameNPC(nullptr) {}
};
} // namespace

TEST_F(SkillViews, TheModuleIsRegisteredBetweenServerDefineAndXMLLoader)
{
    // The flat module names a method Class_Method, so a prefix finds those of one class, and
    // SWIG's two helper entries are left out. The counts are exact: a method added to or taken
    // from a view has to change 65 or 14 here.
    EXPECT_EQ(RunPython("import sys\n"
                        "names = ['_IPY_ServerDefine', '_IPY_Skill', '_IPY_XMLLoader']\n"
                        "assert [n for n in registered_order if n in names] == names, registered_order\n"
                        "import _IPY_Skill as flat\n"
                        "def methods(cls):\n"
                        "    return [n for n in dir(flat) if n.startswith(cls + '_')\n"
                        "            and not n.startswith(cls + 'Manager_') and not n.endswith('_swiginit')\n"
                        "            and not n.endswith('_swigregister')]\n"
                        "assert len(methods('IPY_Skill')) == 65, methods('IPY_Skill')\n"
                        "assert len(methods('IPY_SkillManager')) == 14, methods('IPY_SkillManager')\n"
                        "assert 'IPY_Skill_GetInstance' not in dir(flat)\n"),
              "");
}

TEST_F(SkillViews, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_views_fail_their_frame"), "");
    // One line a call, each naming the view's pointer; the manager's count
    // and None as the manager name no call.
    const auto lines = m_Log.Lines("assert fail: ");
    EXPECT_EQ(lines, std::vector<std::string>(7, "assert fail: (m_Instance)"));
    // Emptied first, so that the empty trace point after GetSkillCount shows that this call
    // records no name, rather than showing what an earlier call left.
    SetTracePoint("");
    EXPECT_NE(RunPython("import IPY_Skill\nIPY_Skill.IPY_SkillManager().GetSkillCount()\n"), "");
    EXPECT_EQ(GetTracePoint(), "");
    // The contrast to the count: this call fails on its unbound view too, yet its name is already
    // recorded by then.
    EXPECT_NE(RunPython("import IPY_Skill\nIPY_Skill.IPY_Skill().GetCoolDownTime()\n"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_Skill::GetCoolDownTime");
}

TEST_F(SkillViews, LearningTellsThePlayersClient)
{
    EXPECT_EQ(Run("test_learning_by_id"), "");
    // A new skill sends two packets, the rebinding from 0 and then the learnt one; the rise to
    // 5003 sends only a rebinding. The repeated 5003 and the unknown 4242 leave a log line each
    // and no packet, which the exact list proves.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Rebound(0, 5002), Learnt(5002), Rebound(5002, 5003)}));
    EXPECT_EQ(m_Log.Texts(lsWarning),
              std::vector<std::string>{"GameSkill::LearnSkillByID. Have the same skill, SkillID = 5003"});
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              std::vector<std::string>{"GameSkill::LearnSkillByID. Can't Find SkillData SkillID = 4242"});
    EXPECT_EQ(GetTracePoint(), "IPY_SkillManager::LearnSkillByID") << "the count that follows names no call";
}

TEST_F(SkillViews, PlacesAndLookups)
{
    EXPECT_EQ(Run("test_places_and_lookups"), "");
    // Level 1 of type 51 learnt with notify, 5001 silently, then 5002 raised.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Rebound(0, 5002), Learnt(5002), Rebound(5002, 5003)}));
    // The unknown ID is reported with the owner's ID, here 42, and adds no packet to the list
    // above.
    EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"Owner Id = 42, GameSkill::InitBySkillID 4242"});
    EXPECT_EQ(m_Log.Count("SkillManager::InitAddSkill Owner UID:"), 1);
    EXPECT_EQ(m_Log.Count("Skill ID:5002 SkillTypeID:51"), 1);
}

TEST_F(SkillViews, CountersAndTheirPackets)
{
    EXPECT_EQ(Run("test_counters_and_their_packets"), "");
    // The 300 in the first packet comes back as the proficiency of Rebound(0, 5002, -5, 300),
    // beside a remaining value of -5, so the sign has to survive. The rise to 5003 carries 0 for
    // both: the counters do not move on to the next level.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Bytes().u8(3).u8(61).u32(5002).i32(300).b, Rebound(0, 5002, -5, 300),
                                               Rebound(5002, 5003)}))
        << "the setters tell nobody; the highest level rises no further";
    EXPECT_EQ(GetTracePoint(), "IPY_Skill::GetSkillID");
}

TEST_F(SkillViews, TheRecordBehindASkill)
{
    EXPECT_EQ(Run("test_the_record_behind_a_skill"), "");
}

// Every record value a script reads, from a table whose columns each hold a
// value of their own, and 0 for a skill without a record.
TEST_F(SkillViews, EveryRecordGetterReadsItsColumn)
{
    // Each name serves twice, as the table's column and, after "Get", as the view's method, so a
    // column can be listed here only if its getter has the same name.
    const std::vector<std::string> columns = {
        "SkillMaxLV", "UseType", "FuncType", "CastTime", "SkillType", "ContinueUse", "AtkType", "AtkRadius", "Tag",
        "AtkDist", "CoolDownTime", "MP", "HP", "XP", "UseItemID", "UseItemCount", "SkillAngry", "SkillEnhance1",
        "SkillEnhance2", "StateSkillReq", "LearnSkillReq", "LVReq", "LearnSkillPointReq", "HappenRate",
        "LastTime", "DieContinue", "CanRepeatTime", "CommonCD", "StateSkillLV", "LearnSkillLV",
        "ClientEffectType", "FightPower", "LVUpCostMoneyType", "LVUpCostMoney", "LVUpCostExp", "HurtType",
        "StiffTime", "ClientActionLimit", "ServerActionLimit", "ClientSkillSeriesLimit", "ServerSkillSeriesLimit",
        "SkillOfSeries", "ExpendMPRate", "ExAttr1", "ExAttr2", "ExAttr3", "ExAttr4", "ExAttr5"};
    std::vector<std::string> header = {"SkillID", "SkillTypeID", "SkillLV", "SkillName", "EffectIDs"};
    // These five columns do not fit the numbering below and are checked by hand: "4;5;6" must read
    // as an effect count of 3, and the name comes back as bytes.
    std::vector<std::string> row = {"7001", "70", "3", "Slash", "4;5;6"};
    std::string checks = "import _IPY_BoundaryProbe as probe\n"
                         "s = probe.ProbedSkillManager().AddOrFindSkill(7001, False)\n"
                         "checks = [('SkillID', 7001), ('SkillTypeID', 70), ('SkillLV', 3), ('EffectCount', 3)";
    for (size_t i = 0; i < columns.size(); ++i)
    {
        header.push_back(columns[i]);
        // Values follow the position, SkillMaxLV 1000, UseType 1001 and so on, so a getter that
        // reads a neighbour's column fails. ExAttr1, at position 43, holds -7 instead of 1043 to
        // show that a negative value is kept.
        row.push_back(std::to_string(columns[i] == "ExAttr1" ? -7 : 1000 + int(i)));
        checks += ", ('" + columns[i] + "', " + row.back() + ")";
    }
    // The script ends by dropping s, because __main__ outlives the test and would otherwise keep
    // the proxy of a skill that is about to be cleared.
    checks += "]\n"
              "for name, value in checks:\n"
              "    assert getattr(s, 'Get' + name)() == value, (name, getattr(s, 'Get' + name)())\n"
              "assert s.GetSkillName() == b'Slash'\n"
              "s = None\n";
    TestGameTables tables(TableTexts::Entry("Skill.txt", TableTexts::Table(header, {row})));
    ASSERT_TRUE(tables.Loaded());
    // EXPECT rather than ASSERT, so that a failed check still reaches the Clear below.
    EXPECT_EQ(RunPython(checks), "");
    // The skill was made from the temporary table's row, so it has to go before tables does at the
    // end of the scope.
    Skills()->Clear();
}

TEST_F(SkillViews, ForgettingSkills)
{
    // Forgetting every skill is told in one packet, 3, 8, 0, not in one for each skill. Forgetting
    // 5001 a second time adds nothing, so its ID appears once.
    EXPECT_EQ(Run("test_forgetting_skills"), "");
    // 5001 with notify, again (nothing left), type 51 silently, 5003 by type
    // with notify, then every skill.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Forgotten(5001), Forgotten(5003), Bytes().u8(3).u8(8).u8(0).b}));
}

TEST_F(SkillViews, TheOptionalNotify)
{
    EXPECT_EQ(Run("test_the_optional_notify"), "");
    // A single packet in the whole list also shows that the script's other calls stayed silent.
    EXPECT_EQ(Sent(), std::vector<std::string>{Forgotten(5001)}) << "one skill ID alone notifies";
}

TEST_F(SkillViews, AnNPCsSkillsTellNobody)
{
    NPCOwner npc;
    // Replaces the player's skills that SetUp named, so the same script functions now act on the
    // NPC.
    ProbedSkills() = npc.GetSkillManager();
    // Both functions make a player send packets in the tests above, so an empty list here is due
    // to the owner and not to calls that did nothing.
    EXPECT_EQ(Run("test_forgetting_skills"), "");
    EXPECT_EQ(Run("test_learning_by_id"), "");
    // Clearing from C++ as well puts this call under the same check.
    npc.GetSkillManager()->Clear();
    EXPECT_TRUE(m_Sent.Packets.empty());
}
