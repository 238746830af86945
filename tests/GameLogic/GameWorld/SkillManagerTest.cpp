// The skills of an actor over the sample skill table: 5001 (type 50, level 1),
// 5002 and 5003 (type 51, levels 1 and 2).
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "GameLogic/GameWorld/Skills/SkillPacket.h"
#include "GameLogic/GameWorld/Skills/tagRoleSkill.h"
#include "OnlinePlayer.h"
#include "TestGameTables.h"
#include "tests/common/ByteBuilder.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/LogCapture.h"

namespace
{
// An actor that is no player: nothing it learns is sent anywhere.
class NPCOwner : public GameNPC
{
public:
    NPCOwner() : GameNPC(nullptr) {}
};

} // namespace

// The first byte is 3 in each record and the second tells the kind: 15 learnt, 16 refreshed, 17
// deleted, 61 proficiency, 8 cleared. The tests below build the packets they expect from the same
// bytes.
TEST(SkillPacket, TheClientRecords)
{
    EXPECT_EQ(SkillPacket::Learn(5002), Bytes().u8(3).u8(15).u32(5002).b);
    EXPECT_EQ(SkillPacket::Refresh(5002, 5003, -1, 7),
              Bytes().u8(3).u8(16).u32(5002).u32(5003).i32(-1).u32(7).b);
    EXPECT_EQ(SkillPacket::Delete(1), Bytes().u8(3).u8(17).u32(1).b);
    EXPECT_EQ(SkillPacket::Proficiency(2, 300), Bytes().u8(3).u8(61).u32(2).u32(300).b);
    EXPECT_EQ(SkillPacket::Clear(), Bytes().u8(3).u8(8).u8(0).b);
}

TEST(GameSkill, RecordReadersAnswerForTheBoundLevel)
{
    WorldFixture world;
    // Only the columns named here are filled, so a getter of another column has to answer 0, as
    // GetFightPower is asked to below. An empty EffectIDs cell makes zero effects and "5" makes
    // one.
    TestGameTables tables(TableTexts::Entry(
        "Skill.txt",
        TableTexts::Table({"SkillID", "SkillTypeID", "SkillLV", "LastTime", "ClientEffectType", "EffectIDs", "SkillName",
                           "SkillMaxLV", "CoolDownTime", "MP", "LVReq", "HappenRate", "ExAttr1", "ExAttr5"},
                          {{"7001", "70", "1", "3000", "2", "", "Slash", "2", "1500", "10", "1", "10000", "-4", "9"},
                           {"7002", "70", "2", "4000", "2", "5", "Slash II", "2", "1200", "14", "10", "9000", "-8",
                            "99"}})));
    ASSERT_TRUE(tables.Loaded());
    NPCOwner owner;
    GameSkill skill(&owner);

    struct Case
    {
        const char* Name;
        int32_t (GameSkill::*Get)() const;
        int32_t Unbound, Level1, Level2;
    };
    const Case cases[] = {
        {"SkillID", &GameSkill::GetSkillID, 0, 7001, 7002},
        {"SkillMaxLV", &GameSkill::GetSkillMaxLV, 0, 2, 2},
        {"LastTime", &GameSkill::GetLastTime, 0, 3000, 4000},
        {"CoolDownTime", &GameSkill::GetCoolDownTime, 0, 1500, 1200},
        {"MP", &GameSkill::GetMP, 0, 10, 14},
        {"LVReq", &GameSkill::GetLVReq, 0, 1, 10},
        {"HappenRate", &GameSkill::GetHappenRate, 0, 10000, 9000},
        {"ExAttr1", &GameSkill::GetExAttr1, 0, -4, -8},
        {"ExAttr5", &GameSkill::GetExAttr5, 0, 9, 99},
        {"a column left out", &GameSkill::GetFightPower, 0, 0, 0},
        {"EffectCount", &GameSkill::GetEffectCount, 0, 0, 1},
    };
    // The pointer to member picks the column of expected values, and skill is captured by
    // reference, so each call reads the binding the skill has at that moment.
    auto expect = [&](int32_t Case::*column, const char* state) {
        for (const Case& c : cases)
            EXPECT_EQ((skill.*c.Get)(), c.*column) << c.Name << ", " << state;
    };

    expect(&Case::Unbound, "not learnt");
    EXPECT_EQ(skill.GetSkillName(), "");
    EXPECT_EQ(skill.GetEffect(0), nullptr);

    skill.InitBySkillID(7001, false);
    expect(&Case::Level1, "level 1");
    EXPECT_EQ(skill.GetSkillName(), "Slash");

    // LVUp moves from 7001 to the row of the same type 70 with level 2, which is 7002; the values
    // must follow it, MP for example from 10 to 14.
    skill.LVUp(false);
    expect(&Case::Level2, "level 2");
    EXPECT_EQ(skill.GetSkillName(), "Slash II");
    ASSERT_NE(skill.GetEffect(0), nullptr);
    EXPECT_EQ(skill.GetEffect(0)->GetEffectID(), 5);
}

// LearnSkillByID returns 1 both for a new type and for another level of a known type, and 0 when
// it refuses.
TEST(SkillManager, LearningAndLevellingByType)
{
    WorldFixture world;
    NPCOwner owner;
    owner.SetID(900);
    SkillManager skills(&owner);
    EXPECT_EQ(skills.LearnSkillByID(5002, true), 1);
    ASSERT_EQ(skills.GetSkillCount(), 1);
    GameSkill* s = skills.GetSkillByIndex(0);
    s->SetLastUseTick(99);
    EXPECT_EQ(skills.LearnSkillByID(5003, true), 1) << "level 2 of a known type changes the skill in place";
    EXPECT_EQ(skills.GetSkillCount(), 1);
    EXPECT_EQ(s->GetSkillID(), 5003);
    EXPECT_EQ(s->GetLastUseTick(), 0u) << "every binding resets the last use";
    LogCapture log;
    EXPECT_EQ(skills.LearnSkillByID(5003, true), 0);
    EXPECT_EQ(log.Texts(lsWarning), std::vector<std::string>{"GameSkill::LearnSkillByID. Have the same skill, SkillID = 5003"});
    EXPECT_EQ(skills.LearnSkillByID(4242, true), 0);
    EXPECT_EQ(log.Texts(lsConfigError),
              std::vector<std::string>{"GameSkill::LearnSkillByID. Can't Find SkillData SkillID = 4242"});

    s->LVUp(true);
    EXPECT_EQ(s->GetSkillID(), 5003) << "no level 3: nothing changes";
    // Levelling up a type the owner does not have learns its level 1, here 5001.
    skills.LVUpSkillBySkillTypeID(50, true);
    EXPECT_EQ(skills.GetSkillCount(), 2);
    EXPECT_EQ(skills.FindSkillBySkillTypeID(50)->GetSkillID(), 5001);
    EXPECT_EQ(skills.GetSkillByIndex(1)->GetSkillID(), 5001) << "learning order";
    EXPECT_EQ(skills.FindSkillBySkillID(5003), s);
    EXPECT_EQ(skills.FindSkillBySkillID(5002), nullptr);
}

TEST(SkillManager, ByIDRefusalsAndTheUnlistedSkill)
{
    WorldFixture world;
    NPCOwner owner;
    SkillManager skills(&owner);
    // The manager does not have this ID yet, so the first call adds 5002; the second finds it and
    // raises it to 5003.
    skills.LVUPSkillByID(5002, true);
    ASSERT_EQ(skills.GetSkillCount(), 1);
    skills.LVUPSkillByID(5002, true);
    EXPECT_EQ(skills.GetSkillByIndex(0)->GetSkillID(), 5003) << "a known ID levels up";
    LogCapture log;
    skills.LVUPSkillByID(4242, true);
    EXPECT_EQ(skills.GetSkillCount(), 1);
    EXPECT_EQ(skills.AddOrFindSkill(4242, true), nullptr);
    EXPECT_EQ(skills.GetSkillCount(), 1);

    // Level 1 of a type known at level 2: a second skill of the type could be
    // neither found nor saved, so none is made.
    EXPECT_EQ(skills.AddOrFindSkill(5002, true), nullptr);
    EXPECT_EQ(skills.GetSkillCount(), 1);
    EXPECT_EQ(skills.FindSkillBySkillTypeID(51)->GetSkillID(), 5003);
    const auto infos = log.Texts(lsInfo);
    // The size is asserted before the two lines are indexed. The refusals of 4242 left no info
    // line, so both come from 5002.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0], "SkillManager::InitAddSkill Owner UID:" + std::to_string(static_cast<int32_t>(owner.GetUniqueID())) +
                            " ID:" + std::to_string(owner.GetID()));
    EXPECT_EQ(infos[1], "Skill ID:5002 SkillTypeID:51");
    EXPECT_EQ(skills.AddOrFindSkill(5003, true), skills.FindSkillBySkillTypeID(51)) << "a known ID is found";
    // Four bytes of count and one record of 18: 4 for the owner's ID, 2 for the skill ID and three
    // fields of 4.
    EXPECT_EQ(skills.GetSaveData().size(), 4u + 18u) << "what the manager lists, it saves";

    log.Clear();
    skills.LVUPSkillByID(5001, true);
    skills.DeleteSkillBySkillID(7777, true);
    EXPECT_EQ(skills.GetSkillCount(), 2);
    skills.DeleteSkillBySkillTypeID(50, true);
    EXPECT_EQ(skills.GetSkillCount(), 1);
    EXPECT_EQ(skills.FindSkillBySkillTypeID(50), nullptr);
    skills.DeleteSkillBySkillID(5003, true);
    EXPECT_EQ(skills.GetSkillCount(), 0);
    // 5002 was refused above while 5003 held type 51; with 5003 deleted the same ID makes a skill.
    EXPECT_EQ(skills.AddOrFindSkill(5002, false)->GetSkillID(), 5002) << "the type is free again";
    skills.ResetSkill();
    EXPECT_EQ(skills.GetSkillCount(), 0);
}

TEST(SkillManager, SaveAndLoad)
{
    WorldFixture world;
    NPCOwner owner;
    owner.SetID(77);
    SkillManager skills(&owner);
    // An owner without skills still saves a count of 0, unlike the manager without an owner below,
    // which saves no bytes at all.
    EXPECT_EQ(skills.GetSaveData(), Bytes().u32(0).b);

    tagRoleSkill rec;
    rec.SkillID = 5003;
    rec.RemainTime = 1000;
    rec.Proficiency = 5;
    skills.LoadSaveData(rec);
    rec.SkillID = 5002;   // the same type: dropped without a line
    LogCapture log;
    skills.LoadSaveData(rec);
    rec.SkillID = 5001;
    // One record object is used for each load, so the time and proficiency given to 5003 have to
    // be set back to 0 before 5001 is loaded.
    rec.RemainTime = 0;
    rec.Proficiency = 0;
    skills.LoadSaveData(rec);
    // An ID absent from the table is dropped with one error line that names the owner's ID 77, and
    // the two good skills stay in place.
    rec.SkillID = 4242;
    skills.LoadSaveData(rec);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"0x0\t77\tSkillManager::TLoadData找不到技能id = : 4242"});
    ASSERT_EQ(skills.GetSkillCount(), 2);
    EXPECT_EQ(skills.GetSkillByIndex(0)->GetRemainTime(), 1000);
    EXPECT_EQ(skills.GetSkillByIndex(0)->GetProficiency(), 5);

    // Count 2, then the records in the order of the type index (50, then 51).
    const std::string expected = Bytes().u32(2).u32(77).u16(5001).u32(0).u32(0).u32(0).u32(77).u16(5003).u32(1000).u32(5).u32(0).b;
    // The learning order is 5003, 5001, but the save goes by type, so 5001 of type 50 is written
    // first; 4 + 2 * 18 gives 40 bytes.
    EXPECT_EQ(skills.GetSaveData(), expected);

    SkillManager orphan(nullptr);
    // Cleared after orphan is built, so the comparison starts with the line of GetSaveData. The
    // second expected line comes from the constructor of lone, which accepts a null owner and logs
    // it.
    log.Clear();
    EXPECT_EQ(orphan.GetSaveData(), "");
    GameSkill lone(nullptr);
    EXPECT_EQ(log.Texts(lsError),
              (std::vector<std::string>{"SkillManager::GetSaveData m_Owner == NULL", "GameSkill::GameSkill m_Owner == NULL"}));
}

TEST(SkillManager, APlayersClientHearsOfItsSkills)
{
    WorldFixture world;
    SightRecorder sent;
    Player* player = OnlinePlayer(world, 42);
    SkillManager* skills = player->GetSkillManager();

    EXPECT_EQ(skills->LearnSkillByID(5002, true), 1);
    EXPECT_EQ(skills->LearnSkillByID(5003, true), 1);
    skills->LVUpSkillBySkillTypeID(50, true);
    // The two setters change the skill silently; the client hears of the values when the Sync
    // calls send them.
    skills->GetSkillByIndex(0)->SetProficiency(9);
    skills->GetSkillByIndex(0)->SetRemainTime(-1);
    // Sync_Skill sends a refresh with old ID 0, the same form as a first binding, and not 5003
    // twice.
    skills->GetSkillByIndex(0)->Sync_Skill();
    skills->GetSkillByIndex(0)->Sync_SkillProficiency();
    skills->DeleteSkillBySkillTypeID(50, true);
    // Resetting sends one clear record and no delete for 5003, which is still in the list.
    skills->ResetSkill();
    // The whole sequence is compared, so order counts: learning sends the refresh before the
    // learnt record, and a level change sends only the refresh.
    EXPECT_EQ(ClientPackets(sent),
              (std::vector<std::string>{
                  Bytes().u8(3).u8(16).u32(0).u32(5002).u32(0).u32(0),    // bound to level 1
                  Bytes().u8(3).u8(15).u32(5002),                         // learnt
                  Bytes().u8(3).u8(16).u32(5002).u32(5003).u32(0).u32(0), // level 2 in place
                  Bytes().u8(3).u8(16).u32(0).u32(5001).u32(0).u32(0),    // type 50 at level 1
                  Bytes().u8(3).u8(15).u32(5001),
                  Bytes().u8(3).u8(16).u32(0).u32(5003).i32(-1).u32(9),   // shown again
                  Bytes().u8(3).u8(61).u32(5003).u32(9),
                  Bytes().u8(3).u8(17).u32(5001),
                  Bytes().u8(3).u8(8).u8(0),
              }));

    sent.Reset();
    skills->LearnSkillByID(5002, false);
    skills->DeleteSkillBySkillID(5002, false);
    skills->DeleteSkillBySkillID(5002, true);
    EXPECT_TRUE(sent.Packets.empty()) << "without notify, and for a skill the player does not have, nothing is sent";
}

TEST(SkillManager, ALoginSectionComesBackByteForByte)
{
    WorldFixture world;
    SightRecorder sent;
    Player* player = OnlinePlayer(world, 42);
    SkillManager* skills = player->GetSkillManager();
    // Records of another ID become the player's; type 51 then 50 in the
    // section, the type index saves them in type order.
    const Bytes login = Bytes()
                            .u32(2)
                            .u32(7).u16(5003).u32(1000).u32(0xFFFFFFFF).u32(0)
                            .u32(7).u16(5001).u32(0).u32(3).u32(0)
                            .raw("next");
    // pos goes in as the start of the section and comes out just past it: 4 + 2 * 18 = 40, which
    // leaves the 4 bytes of "next" for the following reader.
    int pos = 0;
    ASSERT_TRUE(skills->LoadSaveSection(login.data(), login.size(), pos));
    EXPECT_EQ(pos, login.size() - 4);
    EXPECT_TRUE(sent.Packets.empty()) << "loading sends nothing";
    ASSERT_EQ(skills->GetSkillCount(), 2);
    // The field is read as signed, so 0xFFFFFFFF becomes -1 and is saved again with the same bits.
    EXPECT_EQ(skills->GetSkillByIndex(0)->GetProficiency(), -1);
    EXPECT_EQ(skills->GetSaveData(), Bytes()
                                         .u32(2)
                                         .u32(42).u16(5001).u32(0).u32(3).u32(0)
                                         .u32(42).u16(5003).u32(1000).u32(0xFFFFFFFF).u32(0).b);
    EXPECT_NE(player->GetPackData().find(skills->GetSaveData()), std::string::npos) << "the player's save body carries them";
    player->Clear();
    EXPECT_EQ(skills->GetSkillCount(), 0);
}

TEST(SkillManager, ASkillSectionThatDoesNotFitIsRefusedWhole)
{
    WorldFixture world;
    NPCOwner owner;
    SkillManager skills(&owner);
    // A skill learnt beforehand shows that a refused section neither adds to the list nor empties
    // it.
    skills.LearnSkillByID(5001, false);
    const Bytes record = Bytes().u32(1).u16(5002).u32(0).u32(0).u32(0);
    struct Case
    {
        const char* What;
        Bytes Section;
    };
    // Two records need 4 + 36 = 40 bytes where 22 are given. 0x80000000 is negative as a signed
    // int, and multiplied by 18 in 32 bits it wraps to 0, so the length check has to withstand
    // both.
    const Case cases[] = {
        {"no count", Bytes().u16(0)},
        {"counted past the end", Bytes().u32(2).raw(record)},
        {"a garbled count", Bytes().u32(0x80000000).raw(record)},
        {"a record cut short", Bytes().u32(1).raw(record.b.substr(0, 17))},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        int pos = 0;
        EXPECT_FALSE(skills.LoadSaveSection(c.Section.data(), c.Section.size(), pos)) << c.What;
        EXPECT_EQ(pos, 0) << c.What;
        EXPECT_EQ(skills.GetSkillCount(), 1) << c.What << ": nothing of it is loaded";
        EXPECT_EQ(log.Count("Error in tagRoleSkill", lsError), 1) << c.What;
    }
}
