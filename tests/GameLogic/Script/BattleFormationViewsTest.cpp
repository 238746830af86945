// A player's battle formations through the script-side proxies
// (py/battle_formation_views.py): what the scripts set is what the player's
// save writes, checked against bytes written out here; the formations' own
// methods name no call as the trace point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameObjViewWorld.h"
#include "GameLogic/GameWorld/Actors/CBattleFormation.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"

namespace
{
class BattleFormationViews : public GameObjViewWorld
{
protected:
    std::string Run(const char* func) { return RunScriptTest("battle_formation_views", func); }
    CBattleFormation& Set(int i) { return *m_Players[i]->GetBattleFormationMgr(); }
};
} // namespace

TEST_F(BattleFormationViews, FormationsKeptForTheSave)
{
    EXPECT_EQ(Run("test_formations_kept_for_the_save"), "");
    // Count 2, then formations 7 and 20 of player 1, 35 bytes each.
    const std::string seven = Bytes().u32(7).u32(1).u8(1).u16(65535).u32(1).u32(2).u32(0x7FFFFFFF).u32(0x80000000u)
                                  .u32(4294967295u).u32(0).b;
    const std::string twenty = Bytes().u32(20).u32(1).u8(0).u16(0).u32(0).u32(0).u32(0).u32(0).u32(9).u32(0).b;
    ASSERT_EQ(seven.size(), 35u);
    EXPECT_EQ(Set(0).GetSaveData(), Bytes().u32(2).b + seven + twenty);
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetBattleFormationMgr") << "the formations' methods are not named";
}

TEST_F(BattleFormationViews, DeletedFormationsAreRefused)
{
    EXPECT_EQ(Run("test_deleted_formations_are_refused"), "");
    EXPECT_EQ(Set(1).Count(), 0);
    // The boundary refuses the emptied proxies before any method runs.
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>{});
}

TEST_F(BattleFormationViews, WrongArguments)
{
    EXPECT_EQ(Run("test_wrong_arguments"), "");
    ASSERT_EQ(Set(2).Count(), 1);
    EXPECT_EQ(Set(2).At(0)->GetBuffer(), Bytes().u32(5).u32(3).u8(0).u16(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).b);
}
