// A player's packs made from the map's pack configuration.
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "WorldFixture.h"
#include "tests/common/TempDir.h"
#include "tests/common/LogCapture.h"

namespace
{
void UseConfig(WorldFixture& world, TempDir& dir, const char* ini)
{
    world.Manager()->InitPackConfig(dir.Write("MapServerConfig.ini", ini));
}
} // namespace

TEST(RoleItemManager, MakesOnePackPerTypeWithItsSlots)
{
    WorldFixture world;
    TempDir dir;
    UseConfig(world, dir, "[RolePackConfig]\nPackTypeCnt=3\nPackCnt00=10\nPackCnt01=20\n");
    RoleItemManager items;
    items.Init();
    ASSERT_EQ(items.GetPackCount(), 3);
    const int32_t slots[] = {10, 20, 0};
    for (int32_t type = 0; type < 3; ++type)
    {
        RolePack* pack = items.GetPack(type);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->GetPackType(), type);
        EXPECT_EQ(pack->GetMaxCount(), slots[type]);
        EXPECT_EQ(pack->GetCount(), 0) << "the scripts set the usable counts";
    }
    RoleItem* slot = items.GetPack(1)->GetAt(19);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetPlaceType(), 1);
    EXPECT_EQ(slot->GetPlaceIndex(), 19);
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_EQ(items.GetPack(1)->GetAt(20), nullptr);
    EXPECT_EQ(items.GetPack(3), nullptr);
    EXPECT_EQ(items.GetPack(-1), nullptr);
}

TEST(RoleItemManager, NoPackTypesMeansNoPacks)
{
    WorldFixture world;
    TempDir dir;
    UseConfig(world, dir, "[RolePackConfig]\nPackTypeCnt=0\n");
    RoleItemManager items;
    LogCapture log;
    items.Init();
    EXPECT_EQ(items.GetPackCount(), 0);
    EXPECT_EQ(log.Texts(lsError),
              std::vector<std::string>{"0x0\t0\tRoleItemManager::Init, PackTypeCnt ==0 ,Please Check the Cofig for PackCount"});
}

TEST(RoleItemManager, PackTypesAddedTwiceStartAgainAtZero)
{
    RoleItemManager items;
    items.InitPackType(3);
    items.InitPackType(2);
    ASSERT_EQ(items.GetPackCount(), 5);
    const int32_t types[] = {0, 1, 2, 0, 1};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(items.GetPack(i)->GetPackType(), types[i]);
}

TEST(RolePack, UsableCountStaysWithinTheSlots)
{
    RolePack pack(nullptr, 2);
    pack.InitItems(50);
    pack.SetCount(60);
    EXPECT_EQ(pack.GetCount(), 50);
    pack.SetCount(20);
    EXPECT_EQ(pack.GetCount(), 20);
    pack.SetCount(-3);
    EXPECT_EQ(pack.GetCount(), -3) << "a negative count is stored as it is";
    pack.InitItems(5);
    EXPECT_EQ(pack.GetMaxCount(), 5);
    EXPECT_EQ(pack.GetCount(), 0);
}
