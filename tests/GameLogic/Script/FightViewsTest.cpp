// The views of fighting objects in _IPY_GameObj: hurt lists, buffs, summons,
// trucks, pets and pet lists. The
// script side is in py/fight_views.py, run in the embedded interpreter on a
// copy with player 7 at (10, 10) and the wolf (NPC 1, type 1002) born beside
// it; the packets, log lines and trace points it leaves are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCDrop.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/Pets/RolePetMgr.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_NPCDrop.h"
#include "GameLogic/Script/IPY_RolePetMgr.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "PetListProbe.h"
#include "PlayerAndWolfWorld.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
class FightViews : public PlayerAndWolfWorld
{
protected:
    std::string Run(const char* func) { return RunScriptTest("fight_views", func); }
};

using Texts = std::vector<std::string>;

// The wolf's single-buff notice (32 bytes): NPC 1, the kind and the skill,
// the skill's time, no values, no caster.
std::string WolfAddBuff(int kind, int skillID, uint32_t remainTime)
{
    return Bytes().u8(0x06).u8(0x05).u8(2).u32(1).u8(BYTE(kind)).u16(WORD(skillID)).u32(remainTime)
        .u32(0).u32(0).u32(0).u8(0).u32(0).u8(0).b;
}
} // namespace

TEST_F(FightViews, UnboundHurtViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_hurt_views_fail_their_frame"), "");
    EXPECT_EQ(Fatal(), Texts(4, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerHurtList::AddHurtValue");
}

TEST_F(FightViews, DamageIsSummedPerAttacker)
{
    EXPECT_EQ(Run("test_damage_is_summed_per_attacker"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerHurtValue::GetHurtValue");
}

TEST_F(FightViews, NoDamageAboveZeroHasNoMaximum)
{
    EXPECT_EQ(Run("test_no_damage_above_zero_has_no_maximum"), "");
}

TEST_F(FightViews, AKeptEntryOfAClearedHurtListIsRefused)
{
    EXPECT_EQ(Run("test_a_kept_entry_of_a_cleared_hurt_list_is_refused"), "");
    // Refused at the boundary: no method ran, so nothing is asserted.
    EXPECT_TRUE(Fatal().empty());
}

TEST_F(FightViews, SkillUseRecords)
{
    EXPECT_EQ(Run("test_skill_use_records"), "");
    EXPECT_EQ(Fatal(), Texts(2, "assert fail: (index >= 0 && index < this->GetHurtCount())"));
}

TEST_F(FightViews, ASkillAttackListsItsHurts)
{
    EXPECT_EQ(Run("test_a_skill_attack_lists_its_hurts"), "");
    const std::string head = Bytes().u8(0x06).u8(0x04).u32(1).u8(2).b;
    EXPECT_EQ(Sent(), (Texts{
                          head + Bytes().u8(2).u16(5001).i32(-3).u8(4).u16(0).b,
                          head + Bytes().u8(2).u16(5001).u32(9).u8(1).u16(2)
                                     .u8(1).u32(7).u8(2).u32(30).u32(0).i32(-1).u32(0)
                                     .u8(2).u32(1).u8(1).u32(5).u32(1).u32(95).u32(0).b,
                      }));
    // Without a list: asserted after the NPC, and nothing sent.
    EXPECT_EQ(Fatal(), Texts{"assert fail: (hurtList)"});
    EXPECT_EQ(GetTracePoint(), "IPY_NPC::View_UseSkillAttack");
}

TEST_F(FightViews, UnboundBuffViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_buff_views_fail_their_frame"), "");
    EXPECT_EQ(Fatal(), Texts(4, "assert fail: (m_Instance)"));
    SetTracePoint("before");
    EXPECT_EQ(Run("test_get_skill_of_an_unbound_buff_is_none"), "");
    EXPECT_EQ(GetTracePoint(), "before");
}

TEST_F(FightViews, EveryBuffListOfAnNPC)
{
    EXPECT_EQ(Run("test_every_buff_list_of_an_npc"), "");
    EXPECT_TRUE(Sent().empty());
    const int kinds[] = {bfBuff, bfDeBuff, bfAura, bfActionBuff, bfProcessBuff, bfProcessDeBuff};
    for (int kind : kinds)
        EXPECT_EQ(m_Wolf->GetBuffManagerByType(kind)->GetBuffCount(), 1) << kind;
}

TEST_F(FightViews, ABuffAndItsValues)
{
    EXPECT_EQ(Run("test_a_buff_and_its_values"), "");
    EXPECT_EQ(Fatal(), Texts{"assert fail: (m_Instance->GetSkill())"});
    EXPECT_EQ(m_Log.Lines("Can't Find Skill ID = 4242").size(), 2u);
}

TEST_F(FightViews, AddBuffAnnouncesAtOnce)
{
    EXPECT_EQ(Run("test_add_buff_announces_at_once"), "");
    EXPECT_EQ(Sent(), Texts{WolfAddBuff(bfBuff, 5002, 10000)});
}

TEST_F(FightViews, AddBuffExWaitsForItsSync)
{
    EXPECT_EQ(Run("test_add_buff_ex_waits_for_its_sync"), "");
    // One record of the one buff to sync: NPC 1, a count of 1, the buff.
    EXPECT_EQ(Sent(), Texts{Bytes().u8(0x06).u8(0x17).u8(2).u32(1).u32(1)
                                .u8(bfBuff).u16(5002).u32(10000).u32(0).u32(0).u32(0).u32(0).u8(0).u8(0).b});
}

TEST_F(FightViews, AQuietBuffIsNeverAnnounced)
{
    EXPECT_EQ(Run("test_a_quiet_buff_is_never_announced"), "");
    // Sync_Buff's record of a list without a buff to sync counts none.
    EXPECT_EQ(Sent(), Texts{Bytes().u8(0x06).u8(0x17).u8(2).u32(1).u32(0).b});
}

TEST_F(FightViews, FindingAndDeletingBuffs)
{
    EXPECT_EQ(Run("test_finding_and_deleting_buffs"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_EQ(m_Wolf->GetBuffState()->GetBuffCount(), 0);
}

TEST_F(FightViews, EffectEntries)
{
    EXPECT_EQ(Run("test_effect_entries"), "");
    EXPECT_EQ(Fatal(), Texts(6, "assert fail: (index >= 0 && index < this->GetEffectCount())"));
}

TEST_F(FightViews, KeptBuffViewsOfAReusedNPCAreRefused)
{
    EXPECT_EQ(Run("test_keep_buff_views"), "");
    m_Wolf->Clear();
    EXPECT_EQ(Run("test_kept_buff_views_of_a_reused_npc_are_refused"), "");
    EXPECT_TRUE(Fatal().empty());
}

// ---------------------------------------------------------------------------
// Summons, trucks and pets

namespace
{
// The same world with player 7's pet list named for the scripts.
class PetViews : public FightViews
{
protected:
    void SetUp() override
    {
        FightViews::SetUp();
        ProbedPets() = m_Player->GetPetMgr();
    }
    void TearDown() override
    {
        ProbedPets() = nullptr;
        FightViews::TearDown();
    }
};

} // namespace

RolePetMgr*& ProbedPets()
{
    static RolePetMgr* pets = nullptr;
    return pets;
}

IPY_RolePetMgr* ProbedPetMgr()
{
    RolePetMgr* pets = ProbedPets();
    return pets ? static_cast<IPY_RolePetMgr*>(pets->GetIPYObject()) : nullptr;
}

namespace
{
// A pet's refresh to its owner (11 bytes).
std::string PetRefresh(int petID, int code, uint32_t value)
{
    return Bytes().u8(22).u8(8).u32(DWORD(petID)).u8(BYTE(code)).u32(value).b;
}
} // namespace

TEST_F(FightViews, UnboundSummonViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_summon_views_fail_their_frame"), "");
    EXPECT_EQ(Fatal(), (Texts{"assert fail: (m_SummonInstance)", "assert fail: (m_SummonInstance)",
                              "assert fail: (m_TruckInstance)", "assert fail: (m_Instance)",
                              "assert fail: (m_Instance)", "assert fail: (m_Instance)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_CustomNPCRefresh::GetCount");
}

TEST_F(FightViews, ASummonsOwnRecord)
{
    EXPECT_EQ(Run("test_a_summons_own_record"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_EQ(m_Log.Lines("GameNPC::SetNPCTypeID, 找不到NPCTypeID : 999999").size(), 1u);
}

TEST_F(FightViews, ASummonsOwnerAndTarget)
{
    EXPECT_EQ(Run("test_a_summons_owner_and_target"), "");
    EXPECT_EQ(Fatal(), Texts{"assert fail: (curObj)"});
}

TEST_F(FightViews, AnNPCsSummonsAndADeadSummonsView)
{
    EXPECT_EQ(Run("test_an_npcs_summons"), "");
    EXPECT_EQ(Run("test_a_dead_summons_view_is_refused"), "");
    // Refused at the boundary: no method ran, so nothing is asserted.
    EXPECT_TRUE(Fatal().empty());
}

TEST_F(FightViews, ATruckAndItsEnd)
{
    EXPECT_EQ(Run("test_a_truck"), "");
    EXPECT_EQ(Run("test_a_truck_that_disappears_is_refused"), "");
    EXPECT_TRUE(Fatal().empty());
}

// A truck's ID is its owner's ID x 10: an owner whose product leaves the
// 32-bit range gets none, with a line, rather than a wrapped ID.
TEST_F(FightViews, NoTruckForAnOwnerBeyondTheIDs)
{
    EXPECT_EQ(Run("test_no_truck_for_an_owner_beyond_the_ids"), "");
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              (Texts{"NPCManager::AddPlayerTruck owner id = 300000000 gives no truck id",
                     "NPCManager::AddPlayerTruck owner id = 2147483647 gives no truck id",
                     "NPCManager::AddPlayerTruck owner id = -2147483648 gives no truck id"}));
    EXPECT_TRUE(Fatal().empty());
}

TEST_F(FightViews, TruckReportsWithoutAGameServerAreDropped)
{
    // No GameServer link in this test: the reports are refused by the link,
    // and the calls end cleanly.
    EXPECT_EQ(Run("test_truck_reports"), "");
    EXPECT_TRUE(Fatal().empty());
}

TEST_F(PetViews, APetList)
{
    EXPECT_EQ(Run("test_a_pet_list"), "");
    EXPECT_TRUE(Fatal().empty());
    // The owner's client hears of the delete and of the release.
    EXPECT_EQ(Sent(), (Texts{Bytes().u8(22).u8(10).u32(72).b, Bytes().u8(22).u8(9).u32(73).u8(1).b}));
}

TEST_F(PetViews, AFullPetList)
{
    EXPECT_EQ(Run("test_a_full_pet_list"), "");
    EXPECT_EQ(m_Log.Lines("RolePetMgr::PetList_Add pet list full!").size(), 1u);
}

TEST_F(PetViews, APetsRecord)
{
    EXPECT_EQ(Run("test_a_pets_record"), "");
    RolePet* pet = m_World->GetNPCManager()->FindPetByID(71);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetRolePet().PetID, 99u);
    EXPECT_EQ(pet->GetRolePet().Friendliness, 4464);
}

TEST_F(PetViews, BattlePoints)
{
    EXPECT_EQ(Run("test_battle_points"), "");
    // The length 8 is logged with the eight bytes it names.
    EXPECT_EQ(m_Log.Lines("Error in tagIPY_PetBattleProp : ").size(), 1u);
}

TEST_F(PetViews, PetValues)
{
    EXPECT_EQ(Run("test_pet_values"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetViews, PetRefreshesReachTheOwner)
{
    EXPECT_EQ(Run("test_pet_refreshes"), "");
    EXPECT_EQ(Sent(), (Texts{PetRefresh(71, 40, 5), PetRefresh(71, 7, 5), PetRefresh(71, 13, 4464),
                             PetRefresh(71, 44, 1)}));
}

TEST_F(PetViews, APetSummonedAndRecalled)
{
    EXPECT_EQ(Run("test_a_pet_summoned_and_recalled"), "");
    EXPECT_TRUE(Fatal().empty());
}

// ---------------------------------------------------------------------------
// Refresh groups and the refresh point's texts

namespace
{
// The copy's NPC manager made from the sample data's refresh points of one
// data map, at the pass tick 70000.
class RefreshViews : public FightViews
{
protected:
    void MakeNPCs(int dataMapID)
    {
        m_Manager->GetGameDataPtr()->SetCurMap(dataMapID);
        m_World->GetNPCManager()->Init();
        m_Manager->SetTick(70000);
        m_Log.Clear();
    }
    void TearDown() override
    {
        FightViews::TearDown();
        // The manager wrote a total into a shared refresh point: the next
        // test finds the sample tables as the files hold them.
        ASSERT_TRUE(GameData_GetGameDataPtr()->AddSysData(nullptr, 0));
    }
};
} // namespace

TEST_F(RefreshViews, ARefreshGroup)
{
    MakeNPCs(201);
    EXPECT_EQ(Run("test_a_refresh_group"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_EQ(m_Log.Lines("GameNPC::SetNPCTypeID, 找不到NPCTypeID : 999999").size(), 1u);
}

TEST_F(RefreshViews, TheRefreshPointAsText)
{
    MakeNPCs(101);
    EXPECT_EQ(Run("test_the_refresh_point_as_text"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_NPC::GetPatrolPos");
}

TEST_F(FightViews, AnNPCWithoutARefreshPointHasNoText)
{
    EXPECT_EQ(Run("test_an_npc_without_a_refresh_point_has_no_text"), "");
}

TEST_F(FightViews, AnNPCsSkills)
{
    const int before = m_Wolf->GetSkillManager()->GetSkillCount();
    EXPECT_EQ(Run("test_an_npcs_skills"), "");
    EXPECT_EQ(m_Wolf->GetSkillManager()->GetSkillCount(), before + 1);
}

TEST_F(FightViews, ADropListsNPCData)
{
    NPCDrop drop(m_Wolf->GetNPCData());
    IPY_NPCDrop* view = IPY_NPCDrop::ViewOf(&drop);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetNPCData(), m_Wolf->GetNPCData());
    EXPECT_EQ(GetTracePoint(), "IPY_NPCDrop::GetNPCData");
    NPCDrop none(nullptr);
    EXPECT_EQ(IPY_NPCDrop::ViewOf(&none)->GetNPCData(), nullptr);
    EXPECT_EQ(Run("test_an_unbound_drop_list_has_no_npc_data"), "");
    EXPECT_EQ(Fatal(), Texts{"assert fail: (m_Instance)"});
}
