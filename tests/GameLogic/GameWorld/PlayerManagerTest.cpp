// The map's pool of players and its login capacity.
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "WorldFixture.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// Writes a table with one row, "Test", then loads and selects it. The capacity is taken as text so
// that a test can pass one that is not a number. A failed ASSERT_TRUE leaves this function but not
// the calling test.
void Settings(GameWorldManager* m, TempDir& dir, const std::string& mapPlayerCount)
{
    const std::string path = dir.Write("MapServerSetting.txt", "MapName\tedtMapPlayerCount\nTest\t" + mapPlayerCount + "\n");
    ASSERT_TRUE(m->GetConfigEx()->LoadFromFile(path));
    ASSERT_TRUE(m->GetConfigEx()->SelectConfig("Test"));
}
} // namespace

TEST(PlayerManager, ThePoolGrowsByTwentyAndReusesTheLastPlayerFreed)
{
    WorldFixture fixture;
    PlayerManager* players = fixture.Manager()->GetPlayerManager();
    // The pool is empty until the first login needs a player. That login then makes 20 objects at
    // once, of which one is handed out.
    EXPECT_EQ(players->GetPlayerCount(), 0);
    Player* first = players->AddPlayer(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(players->GetPlayerCount(), 20);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(first->GetSessionID(), 5u);
    Player* second = players->AddPlayer(6);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(players->GetUsedCount(), 2);
    // A player's index is its place in the pool, and this holds for the 18 objects not handed out
    // yet as well. Places outside 0 to 19 give null.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(players->GetPlayerByIndex(i)->GetIndex(), i);
    EXPECT_EQ(players->GetPlayerByIndex(20), nullptr);
    EXPECT_EQ(players->GetPlayerByIndex(-1), nullptr);

    // A player that was given an ID is in use; Clear returns it to the pool.
    first->SetID(100);
    second->SetID(200);
    players->Clear();
    EXPECT_EQ(players->GetUsedCount(), 0);
    EXPECT_TRUE(first->IsEmpty());
    // Clear frees index 0 and then index 1, and the pool gives back the latest one first, so the
    // new login gets index 1.
    EXPECT_EQ(players->AddPlayer(7), second) << "the player freed last is reused first";
}

// The ordered stop clears the players before the shared data go: every object
// lets go of its items then, one taken out whose record holds no player ID
// among them, or its items would outlive the item table they point into.
TEST(PlayerManager, ClearingReleasesTheItemsOfEveryObject)
{
    WorldFixture fixture;
    ItemFactory* factory = fixture.Manager()->GetItemFactory();
    PlayerManager* players = fixture.Manager()->GetPlayerManager();
    Player* named = players->AddPlayer(1);
    named->SetID(40);
    Player* unnamed = players->AddPlayer(2);
    // A player without an ID counts as empty even though it has been taken out, so a Clear that
    // went by IsEmpty would pass over its items.
    ASSERT_TRUE(unnamed->IsEmpty());
    // Counted relative to this value, so items that the fixture may hold already do not matter.
    const int before = factory->GetUsedItemCount();
    for (Player* p : {named, unnamed})
    {
        SingleItem* item = factory->CreateItem(2001);
        ASSERT_NE(item, nullptr);
        // Both players hold their item in slot 0 of pack 2, where the end of the test looks for it
        // again.
        p->GetItemManager()->GetPack(2)->GetAt(0)->AssignItem(item, false);
    }
    ASSERT_EQ(factory->GetUsedItemCount(), before + 2);
    players->Clear();
    // The count shows that the items went back to the factory; the loop after it shows that the
    // slots no longer point to them.
    EXPECT_EQ(factory->GetUsedItemCount(), before);
    for (Player* p : {named, unnamed})
        EXPECT_EQ(p->GetItemManager()->GetPack(2)->GetAt(0)->GetItem(), nullptr);
}

TEST(PlayerManager, LoginCapacity)
{
    WorldFixture fixture;
    GameWorldManager* m = fixture.Manager();
    PlayerManager* players = m->GetPlayerManager();
    EXPECT_EQ(players->GetMaxPlayerCount(), 2000) << "no settings: the default";
    TempDir dir;
    // The settings arrive after the manager was already asked once, so the new value shows that
    // the default was not kept.
    Settings(m, dir, "45");
    EXPECT_EQ(players->GetMaxPlayerCount(), 45) << "read on every call";
    // With a reserve of 30, the 45 places leave 15 for logins. 14 in use is still below that,
    // while the fifteenth player reaches it and closes the login.
    for (int32_t i = 0; i < 14; ++i)
        players->AddPlayer(0)->SetID(i + 1);
    EXPECT_TRUE(players->IsPlayerCanLogin()) << "14 in use, 45 - 30 places";
    players->AddPlayer(0)->SetID(99);
    EXPECT_FALSE(players->IsPlayerCanLogin()) << "the last 30 places stay free";
    // The same 15 players are now measured against 100 - 30 = 70 places.
    players->SetMaxPlayerCount(100);
    EXPECT_EQ(players->GetMaxPlayerCount(), 100) << "the scripts' capacity wins";
    EXPECT_TRUE(players->IsPlayerCanLogin());
    // A reserve below 1 is raised to 1.
    players->SetLoginReserve(0);
    EXPECT_EQ(players->GetLoginReserve(), 1);
    // 100 - 85 = 15 places, exactly the number in use: the login needs fewer players than that,
    // not as many.
    players->SetLoginReserve(85);
    EXPECT_FALSE(players->IsPlayerCanLogin());

    // 0 takes the scripts' capacity away, so the settings file counts again.
    players->SetMaxPlayerCount(0);
    Settings(m, dir, "many");
    // Captures from here on, so the one line expected belongs to the single call below. The lines
    // are copied before IsPlayerCanLogin runs, which may read the setting again.
    LogCapture log;
    EXPECT_EQ(players->GetMaxPlayerCount(), 0);
    const auto errors = log.Texts(lsConfigError);
    ASSERT_EQ(errors.size(), 1u);
    // A search backwards from position 0 gives 0 just when the line starts with this text; what
    // follows it is left open.
    EXPECT_EQ(errors[0].rfind("edtMapPlayerCount value config error:", 0), 0u) << errors[0];
    EXPECT_FALSE(players->IsPlayerCanLogin()) << "a broken capacity refuses every login";
}

TEST(PlayerManager, MapStartRebuildsTheIndexes)
{
    WorldFixture fixture;
    GameWorldManager* m = fixture.Manager();
    PlayerManager* players = m->GetPlayerManager();
    Player* p = players->AddPlayer(0);
    p->SetID(42);
    // Taking a player out and giving it an ID does not enter it in the index by ID.
    EXPECT_EQ(players->FindPlayerByID(42), nullptr) << "not registered yet";
    // The map start walks the pool and registers the player in use; the 19 empty ones are left
    // out, as the online count of 1 shows.
    m->OnMapStart();
    EXPECT_EQ(players->FindPlayerByID(42), p);
    EXPECT_EQ(players->OnlineCount(), 1);
    EXPECT_EQ(players->OnlineAt(0), p);
    m->Reset();
    EXPECT_EQ(players->FindPlayerByID(42), nullptr);
    // Reset empties the player but keeps the object, so the pointer can still be read. After
    // FreeAll it could not.
    EXPECT_TRUE(p->IsEmpty());
}

// FreeAll deletes every Player object: the pool and the indexes are empty, a
// player in use is released first, and the next login builds the pool again
// from index 0.
TEST(PlayerManager, FreeAllDeletesThePool)
{
    WorldFixture fixture;
    PlayerManager* players = fixture.Manager()->GetPlayerManager();
    // One player is registered and the other merely has an ID, so FreeAll meets both a player that
    // the indexes know and one that they do not.
    Player* registered = players->AddPlayer(1);
    registered->SetID(42);
    players->RegistPlayer(registered);
    Player* taken = players->AddPlayer(2);
    taken->SetID(43);
    ASSERT_EQ(players->GetPlayerCount(), 20);
    ASSERT_EQ(players->FindPlayerByID(42), registered);

    players->FreeAll();
    // From here on the pointers taken above point to deleted objects and must not be used.
    EXPECT_EQ(players->GetPlayerCount(), 0);
    EXPECT_EQ(players->GetHeldCount(), 0);
    EXPECT_EQ(players->GetUsedCount(), 0);
    EXPECT_EQ(players->OnlineCount(), 0);
    EXPECT_EQ(players->FindPlayerByID(42), nullptr);
    EXPECT_EQ(players->GetPlayerByIndex(0), nullptr);

    Player* next = players->AddPlayer(3);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetIndex(), 0);
    EXPECT_EQ(players->GetPlayerCount(), 20);
    EXPECT_EQ(players->GetUsedCount(), 1);
    // A second FreeAll, and the manager's own end after it, delete each
    // object once (the sanitizer build would report a second delete).
    players->FreeAll();
    players->FreeAll();
    EXPECT_EQ(players->GetPlayerCount(), 0);
}

TEST(MapCopyPlayerManager, ThePlayersOfACopy)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    GameWorldManager* m = fixture.Manager();
    // Two copies, so that the copy under test has index 1 and cannot be mistaken for a default of
    // 0.
    m->CreateGameWorlds(2);
    GameWorld* world = m->GetGameWorldByIndex(1);
    MapCopyPlayerManager* list = world->GetMapCopyPlayerManager();
    Player* p = m->GetPlayerManager()->AddPlayer(0);
    p->SetID(30);
    LogCapture log;
    list->AddPlayer(p);
    EXPECT_EQ(p->GetGameWorld(), world) << "the copy becomes the player's world";
    EXPECT_FALSE(world->IsEmpty());
    EXPECT_EQ(list->GetPlayerCount(), 1);
    EXPECT_EQ(list->FindPlayerByID(30), p);
    // The second argument picks the kind of object: 1 searches the players, 2 the NPCs, and 3
    // finds nothing. ID 30 belongs to a player, so a search among the NPCs misses it.
    EXPECT_EQ(world->FindGameObj(30, 1), p);
    EXPECT_EQ(world->FindGameObj(30, 3), nullptr) << "only players and NPCs are found";
    EXPECT_EQ(world->FindGameObj(30, 2), nullptr);
    const auto errors = log.Texts(lsError);
    ASSERT_EQ(errors.size(), 1u);
    // Adding a player writes its line at the error level even when it succeeds. Only the start is
    // compared, up to the player's name.
    EXPECT_EQ(errors[0].rfind("FB Add Player playerIndex = 0, GameWorldIndex = 1, accid = , playerid = 30, playerName = ", 0), 0u);
    list->DeletePlayer(p);
    EXPECT_TRUE(world->IsEmpty());
    EXPECT_EQ(list->FindPlayerByID(30), nullptr);
    // Drops the lines of the first, successful deletion, so the three counted below come from the
    // second one.
    log.Clear();
    list->DeletePlayer(p);
    const auto again = log.Texts(lsError);
    ASSERT_EQ(again.size(), 3u);
    // The middle one of the three lines reports the failure; deleting a player that is no longer
    // listed has no other effect checked here.
    EXPECT_EQ(again[1], "MapCopyPlayerManager::DeletePlayer delete playe id = 30 failed!");
}

TEST(NPCManager, OrdinaryNPCsTakeTheirPositionAsID)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    GameWorldManager* m = fixture.Manager();
    m->CreateGameWorlds(1);
    GameWorld* world = m->GetGameWorldByIndex(0);
    NPCManager* npcs = world->GetNPCManager();
    GameNPC* a = new GameNPC(world);
    GameNPC* b = new GameNPC(world);
    npcs->AddNPC(a);
    npcs->AddNPC(b);
    // The ID is the position plus one: index 0 gets ID 1 and index 1 gets ID 2.
    EXPECT_EQ(a->GetID(), 1);
    EXPECT_EQ(b->GetID(), 2);
    EXPECT_EQ(b->GetIndex(), 1);
    EXPECT_EQ(npcs->GetNPCCount(), 2);
    EXPECT_EQ(npcs->GetNPCByIndex(1), b);
    EXPECT_EQ(npcs->FindNPCByID(2), b);
    EXPECT_EQ(npcs->FindNPCByID(3), nullptr);
    EXPECT_EQ(npcs->GetNormalNPCCount(), 2) << "NPCs without a boss kind are ordinary";
    EXPECT_EQ(world->FindGameObj(1, 2), a);
    EXPECT_EQ(npcs->GetCopyMapID(), 0);
    // Set on the manager and read from the NPC manager of a world that exists already, so the
    // value has to be passed on to it.
    m->ApplyNPCIdleProcessTick(3000);
    EXPECT_EQ(npcs->GetProcessInterval(), 3000);
}
