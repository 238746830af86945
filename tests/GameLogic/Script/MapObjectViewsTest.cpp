// The map-item and flying-object views of _IPY_GameObj and the world
// facade's methods that hand out their managers. The script side is in
// py/map_objects.py; here the copy is built and the log lines, trace points
// and pools each function leaves are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/Objects/GameFlyObjManager.h"
#include "GameLogic/Script/IPY_GameFlyObj.h"
#include "GameLogic/Script/IPY_MapItem.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/LogCapture.h"
#include "tests/foundation/FakeClock.h"

namespace
{
// Fixture for the map-item and flying-object views. Each test runs one function of the script
// module, which makes its own checks, then reads what that left in the C++ world: managers, log
// lines and the trace point. As SetUp builds the copy and its two drops afresh, the object IDs a
// test names hold only for that starting state.
class MapObjectViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        // The facade finds a copy's managers through the current index. With -1, calls such as
        // GetMapItemManager fail on the assertion (curGameWorld).
        m_Manager->SetCurGameWorldIndex(0);
        Player* p = AddPlayer(1, 10, 10);
        m_Manager->GetPlayerManager()->RegistPlayer(p);
        m_World->GetMapCopyPlayerManager()->AddPlayer(p);
        // Set ahead of the drops, so that both are made at tick 5000.
        m_Clock.SetTick(5000);
        Drop(12, 10, "");
        // The explicit length 3 keeps the zero byte and the b; built from the bare literal, the
        // string would end after the a.
        Drop(14, 10, std::string("a\0b", 3));
    }

    std::string Run(const char* func) { return RunScriptTest("map_objects", func); }

    MapItemManager* Items() { return m_World->GetMapItemManager(); }
    // Makes an item of type 2001 and hands it to the map item, which holds it from then on. Drops
    // are numbered in turn: SetUp's two take IDs 1 and 2, so the next one is 3. A failed drop is
    // reported but still returned as null.
    MapItem* Drop(int x, int y, const std::string& userData)
    {
        SingleItem* item = m_Manager->GetItemFactory()->CreateItem(2001);
        MapItem* dropped = Items()->AddDropItem(x, y, item, int(userData.size()), userData.data());
        EXPECT_NE(dropped, nullptr);
        return dropped;
    }

    FakeClock m_Clock;
    LogCapture m_Log;
};
} // namespace

TEST_F(MapObjectViews, MapItemsOnTheGround)
{
    EXPECT_EQ(Run("test_map_items_on_the_ground"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
    EXPECT_EQ(GetTracePoint(), "IPY_MapItem::GetByObjID");
    // The map item's own view and its base view are two views of it.
    MapItem* item = Items()->GetItemByID(1);
    // The qualified call reaches the view GameObj itself keeps, which the plain call on a MapItem
    // does not return.
    EXPECT_NE(item->GetIPYObject(), item->GameObj::GetIPYObject());
    EXPECT_EQ(static_cast<IPY_MapItem*>(item->GetIPYObject())->GetBaseInstance(), item);
}

TEST_F(MapObjectViews, ProtectionIsCountedOnRequest)
{
    EXPECT_EQ(Run("test_protection"), "");
    EXPECT_EQ(Items()->GetProtectTime(), 0);
}

TEST_F(MapObjectViews, UserDataKeepsItsBytesAndRefusesBadLengths)
{
    EXPECT_EQ(Run("test_user_data"), "");
    // 257 and -1 are refused for their value alone, 5 because only 3 bytes came with it.
    EXPECT_EQ(m_Log.Lines("MapItem::SetUserData Len"),
              (std::vector<std::string>{"MapItem::SetUserData Len 257", "MapItem::SetUserData Len -1",
                                        "MapItem::SetUserData Len 5, but 3 bytes of data"}));
    EXPECT_EQ(Items()->GetItemByID(2)->GetUserData(), "ab");
}

TEST_F(MapObjectViews, AMapItemTakenAwayRefusesItsKeptView)
{
    // Fetched before the script runs, since the ID finds nothing once the item is taken away. The
    // pointer is read again afterwards, which relies on the manager keeping the object for reuse.
    MapItem* item = Items()->GetItemByID(1);
    SingleItem* held = item->GetItem();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Run("test_a_map_item_taken_away"), "");
    // Its item went back to the factory; the second delete of ID 2 is logged.
    EXPECT_EQ(item->GetItem(), nullptr);
    EXPECT_EQ(m_Log.Lines("MapItemManager::DeleteDropItem"),
              (std::vector<std::string>{"MapItemManager::DeleteDropItem mapitem id = 2 not found!"}));
    EXPECT_EQ(GetTracePoint(), "IPY_MapItemManager::GetMapItemCount");
}

TEST_F(MapObjectViews, AScriptDropsAnItemAndSwapsWhatAMapItemHolds)
{
    EXPECT_EQ(Run("test_drops_from_a_script"), "");
    EXPECT_EQ(m_Log.Lines("MapItem::SetUserData Len"),
              (std::vector<std::string>{"MapItem::SetUserData Len 9, but 2 bytes of data"}));
    // The script's own drop, next after SetUp's two.
    MapItem* dropped = Items()->GetItemByID(3);
    ASSERT_NE(dropped, nullptr);
    ASSERT_NE(dropped->GetItem(), nullptr);
    EXPECT_EQ(dropped->GetItem()->GetItemTypeID(), 2001u);
    EXPECT_EQ(dropped->GetUserData(), std::string("x\0y", 3));
    EXPECT_EQ(GetTracePoint(), "IPY_MapItem::GetItem");
}

TEST_F(MapObjectViews, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_object_views"), "");
    // The whole list is compared in order, so adding or moving a call in the script function
    // shifts it. The third line names m_BaseInstance: that call needed the base binding, the
    // others the view's own.
    EXPECT_EQ(m_Log.Texts(lsFatal),
              (std::vector<std::string>{"assert fail: (m_Instance)", "assert fail: (m_Instance)",
                                        "assert fail: (m_BaseInstance)", "assert fail: (m_Instance)",
                                        "assert fail: (m_Instance)", "assert fail: (m_Instance)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_GameFlyObjManager::AddGameFlyObj");
}

TEST_F(MapObjectViews, Launches)
{
    EXPECT_EQ(Run("test_launches"), "");
    // An unknown type is logged as an error line and does not assert, hence the empty fatal list
    // below.
    EXPECT_EQ(m_Log.Lines("Type Error"),
              (std::vector<std::string>{"GameFlyObjManager::AddGameFlyObj Type Error = 77",
                                        "GameFlyObjManager::AddGameFlyObj Type Error = 78"}));
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}

TEST_F(MapObjectViews, AFlight)
{
    EXPECT_EQ(Run("test_a_flight"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_GameFlyObjManager::GetFlyObjByID");
}

TEST_F(MapObjectViews, Owners)
{
    EXPECT_EQ(Run("test_owners"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_GameFlyObj::GetOwner");
}

TEST_F(MapObjectViews, TheBaseMethodsOfAFlyingObjectNeedItsBaseBound)
{
    EXPECT_EQ(Run("test_the_base_methods_of_a_flying_object"), "");
    // Exactly one line: the base methods fail while the base is unbound, and the calls after
    // binding add nothing.
    EXPECT_EQ(m_Log.Texts(lsFatal), (std::vector<std::string>{"assert fail: (m_BaseInstance)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_GameObj::GetSpeed");
}

TEST_F(MapObjectViews, DeletesAndClear)
{
    EXPECT_EQ(Run("test_deletes_and_clear"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
    // Counted in the manager itself, after the script's last step: one flying object is left.
    EXPECT_EQ(m_World->GetGameFlyObjManager()->GetFlyObjCount(), 1);
}

TEST_F(MapObjectViews, ViewsKeptPastTheirCopyAreRefused)
{
    // The views stay in the script module between the two runs, so both must use the same
    // interpreter.
    EXPECT_EQ(Run("keep_views_of_the_copy"), "");
    // The map goes with its copies, their parts and every view of them.
    m_ManagerOwner.reset();
    // The first run left a trace point of its own. Cleared here, it can stay empty only if no
    // traced method runs. From the reset on, m_World and m_Manager point at destroyed objects, so
    // the checks use only the script, the trace point and the log.
    SetTracePoint("");
    EXPECT_EQ(Run("use_the_kept_views"), "");
    // Refused at the boundary: no view was reached, no frame ran.
    EXPECT_EQ(GetTracePoint(), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}
