// The skills of an actor over the sample skill table: 5001 (type 50, level 1),
// 5002 and 5003 (type 51, levels 1 and 2).
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "GameLogic/GameWorld/Skills/SkillPacket.h"
#include "GameLogic/GameWorld/Skills/tagRoleSkill.h"
#include "WorldFixture.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/LogCapture.h"
#include "tests/common/ByteList.h"

namespace
{
// An actor that is no player: nothing it learns is sent anywhere.
class NPCOwner : public GameNPC
{
public:
    NPCOwner() : GameNPC(nullptr) {}
};

} // namespace

TEST(SkillPacket, TheClientRecords)
{
    EXPECT_EQ(SkillPacket::Learn(5002), Bytes({3, 15, 0x8A, 0x13, 0, 0}));
    EXPECT_EQ(SkillPacket::Refresh(5002, 5003, -1, 7),
              Bytes({3, 16, 0x8A, 0x13, 0, 0, 0x8B, 0x13, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));
    EXPECT_EQ(SkillPacket::Delete(1), Bytes({3, 17, 1, 0, 0, 0}));
    EXPECT_EQ(SkillPacket::Proficiency(2, 300), Bytes({3, 61, 2, 0, 0, 0, 0x2C, 1, 0, 0}));
    EXPECT_EQ(SkillPacket::Clear(), Bytes({3, 8, 0}));
}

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
    skills.LVUPSkillByID(5002, true);
    ASSERT_EQ(skills.GetSkillCount(), 1);
    skills.LVUPSkillByID(5002, true);
    EXPECT_EQ(skills.GetSkillByIndex(0)->GetSkillID(), 5003) << "a known ID levels up";
    LogCapture log;
    skills.LVUPSkillByID(4242, true);
    EXPECT_EQ(skills.GetSkillCount(), 1);
    EXPECT_EQ(skills.AddOrFindSkill(4242, true), nullptr);
    EXPECT_EQ(skills.GetSkillCount(), 1);

    // Level 1 of a type known at level 2: listed in the learning order only.
    GameSkill* extra = skills.AddOrFindSkill(5002, true);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(skills.GetSkillCount(), 2);
    EXPECT_EQ(skills.GetSkillByIndex(1), extra);
    EXPECT_EQ(skills.FindSkillBySkillID(5002), nullptr);
    EXPECT_NE(skills.FindSkillBySkillTypeID(51), extra);
    const auto infos = log.Texts(lsInfo);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1], "Skill ID:5002 SkillTypeID:51");
    EXPECT_EQ(skills.AddOrFindSkill(5003, true), skills.FindSkillBySkillTypeID(51)) << "a known ID is found";

    log.Clear();
    skills.LVUPSkillByID(5001, true);
    skills.DeleteSkillBySkillID(7777, true);
    EXPECT_EQ(skills.GetSkillCount(), 3);
    skills.DeleteSkillBySkillTypeID(50, true);
    EXPECT_EQ(skills.GetSkillCount(), 2);
    EXPECT_EQ(skills.FindSkillBySkillTypeID(50), nullptr);
    skills.DeleteSkillBySkillID(5003, true);
    EXPECT_EQ(skills.GetSkillCount(), 1) << "the unlisted skill stays in the learning order";
    skills.ResetSkill();
    EXPECT_EQ(skills.GetSkillCount(), 0);
}

TEST(SkillManager, SaveAndLoad)
{
    WorldFixture world;
    NPCOwner owner;
    owner.SetID(77);
    SkillManager skills(&owner);
    EXPECT_EQ(skills.GetSaveData(), Bytes({0, 0, 0, 0}));

    tagRoleSkill rec;
    rec.SkillID = 5003;
    rec.RemainTime = 1000;
    rec.Proficiency = 5;
    skills.LoadSaveData(rec);
    rec.SkillID = 5002;   // the same type: dropped without a line
    LogCapture log;
    skills.LoadSaveData(rec);
    rec.SkillID = 5001;
    rec.RemainTime = 0;
    rec.Proficiency = 0;
    skills.LoadSaveData(rec);
    rec.SkillID = 4242;
    skills.LoadSaveData(rec);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"0x0\t77\tSkillManager::TLoadData找不到技能id = : 4242"});
    ASSERT_EQ(skills.GetSkillCount(), 2);
    EXPECT_EQ(skills.GetSkillByIndex(0)->GetRemainTime(), 1000);
    EXPECT_EQ(skills.GetSkillByIndex(0)->GetProficiency(), 5);

    // Count 2, then the records in the order of the type index (50, then 51).
    const std::string expected = Bytes({2, 0, 0, 0}) + Bytes({77, 0, 0, 0, 0x89, 0x13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                                 Bytes({77, 0, 0, 0, 0x8B, 0x13, 0xE8, 3, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(skills.GetSaveData(), expected);

    SkillManager orphan(nullptr);
    log.Clear();
    EXPECT_EQ(orphan.GetSaveData(), "");
    GameSkill lone(nullptr);
    EXPECT_EQ(log.Texts(lsError),
              (std::vector<std::string>{"SkillManager::GetSaveData m_Owner == NULL", "GameSkill::GameSkill m_Owner == NULL"}));
}
