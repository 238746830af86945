// A world copy: its tick table, its clear, its mail sender and its first
// world update on the sample map.
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "PeerSocket.h"
#include "WorldFixture.h"
#include "WorldScripts.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "tests/common/LogCapture.h"

// Types run from 0 to count - 1. Reading outside that range gives -1 and writing outside it leaves
// nothing that a read can find, so -1 means "no such type" while 0 is the starting value of a type
// that exists.
TEST(GameWorld, TickTable)
{
    GameWorld world;
    EXPECT_EQ(world.GetTickByType(0), -1) << "no table yet";
    world.SetTickTypeCount(3);
    EXPECT_EQ(world.GetTickByType(0), 0);
    world.SetTickByType(2, 70);
    world.SetTickByType(3, 80);
    world.SetTickByType(-1, 90);
    EXPECT_EQ(world.GetTickByType(2), 70);
    EXPECT_EQ(world.GetTickByType(3), -1);
    EXPECT_EQ(world.GetTickByType(-1), -1);
    // The result is the size of the table, 3 here. The values go back to 0 but the table stays,
    // which is why type 2 then reads 0 and not -1.
    EXPECT_EQ(world.ClearAllTick(), 3);
    EXPECT_EQ(world.GetTickByType(2), 0);
    // The 5 is set first because the smaller table of 2 still covers type 1: a resize that carried
    // values over would show it below.
    world.SetTickByType(1, 5);
    world.SetTickTypeCount(2);
    EXPECT_EQ(world.GetTickByType(1), 0) << "a new table starts at 0";
    // With a count of 0 no type is valid, so the world answers as it did before its first table.
    world.SetTickTypeCount(0);
    EXPECT_EQ(world.GetTickByType(0), -1);
    EXPECT_EQ(world.ClearAllTick(), 0);
}

// Every field gets a value other than its cleared one, so a field that Clear resets can be told
// from one it keeps. Only the open state and the property ID go to 0; whoever reuses a copy still
// finds the old ticks, the first-open mark and the tick table.
TEST(GameWorld, ClearClosesTheCopyAndLeavesTheRest)
{
    GameWorld world;
    world.SetOpenState(2);
    world.SetPropertyID(9);
    world.SetFBFirstOpen(1);
    world.SetOpenFBTick(100);
    world.SetCloseFBTick(200);
    world.SetProcessNPCDropTick(300);
    world.SetTickTypeCount(1);
    world.SetTickByType(0, 4);
    world.Clear();
    EXPECT_EQ(world.GetOpenState(), 0);
    EXPECT_EQ(world.GetPropertyID(), 0);
    EXPECT_EQ(world.GetFBFirstOpen(), 1);
    EXPECT_EQ(world.GetOpenFBTick(), 100);
    EXPECT_EQ(world.GetCloseFBTick(), 200);
    EXPECT_EQ(world.GetProcessNPCDropTick(), 300);
    EXPECT_EQ(world.GetTickByType(0), 4);
}

TEST(GameWorld, MailSenderIsMadeOnceAndSendsAsTheServer)
{
    WorldFixture fixture;
    GameWorld world;
    Mail* mail = world.GetMail();
    // The same pointer on the second call shows that the sender is kept and not made anew.
    EXPECT_EQ(world.GetMail(), mail);

    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    // The order matters: the process is started, then connected to the peer's port, and the peer
    // accepts before any mail goes out, because the frame is read from that connection. Each step
    // is an ASSERT since the later ones mean nothing without it.
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    PlayerMail* sys = mail->GetSystemMail();
    sys->SetMailID("M1");
    sys->SetReceverID(5);
    mail->GameServer_SendMail(*sys);
    const std::string frame = peer.ReadFrame();
    // The sum gives the offsets used below: the second part starts at 4 + 1 = 5 and the third at 5
    // + 9 = 14. The whole frame is 129 bytes.
    ASSERT_EQ(frame.size(), 4u + 1u + 9u + 115u);
    // The expected texts hold zero bytes, so each is built with an explicit length; without it the
    // string would end at its first zero.
    EXPECT_EQ(frame.substr(5, 9), std::string("\x00\x00\x00\x00\xFF\xFF\x06\x00\x00", 9)) << "kind 6, no player";
    EXPECT_EQ(frame.substr(14, 6), std::string("\x07\x02\x00\x00\x00\x00", 6)) << "sent by the server itself";
    // The receiver ID 5 as four bytes, lowest first; the mail ID follows at 24 with its closing
    // zero.
    EXPECT_EQ(frame.substr(20, 4), std::string("\x05\x00\x00\x00", 4));
    EXPECT_EQ(frame.substr(24, 3), std::string("M1\x00", 3));
    process->Stop();
}

TEST(GameWorld, InitOpensACopyOfAnOrdinaryMap)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    GameWorldManager* m = fixture.Manager();
    // Two copies, so that Init on index 1 can be checked against index 0, which must keep its 0
    // NPCs.
    m->CreateGameWorlds(2);
    GameWorld* world = m->GetGameWorldByIndex(1);
    LogCapture log;
    world->Init(1000);
    EXPECT_EQ(world->GetOpenState(), 1);
    const tagMapListRecord* record = GameData_GetMapFileLoader()->FindByID(m->GetRealMapID());
    ASSERT_NE(record, nullptr);
    // A copy's line is the map's first line plus the copy's index, so index 1 gives the first line
    // + 1.
    EXPECT_EQ(world->GetLineID(), record->GetFirstLineID() + 1);
    // The copy's NPCs come first: the sample's three refresh points of the
    // map make a guard, three wolves and a wolf king, all in this copy.
    const auto infos = log.Texts(lsInfo);
    // The texts stand in the order they were logged, so comparing the two positions compares the
    // two moments. The NPCs must be made first, or the world's own message could not count 5 of
    // them.
    const auto npcInit = std::find(infos.begin(), infos.end(), "NPC Init, RefreshPointCount = 3");
    const auto worldInit = std::find(infos.begin(), infos.end(), "GameWorld::Init, fb 1, npcCount = 5");
    EXPECT_NE(npcInit, infos.end());
    EXPECT_NE(worldInit, infos.end());
    EXPECT_LT(npcInit, worldInit);
    NPCManager* npcs = world->GetNPCManager();
    ASSERT_EQ(npcs->GetNPCCount(), 5);
    // One, three and one NPC from the three refresh points, in the order of the points. IDs are
    // given from 1 in the same order, so the NPC at index 4 has ID 5.
    const int types[5] = {1001, 1002, 1002, 1002, 1003};
    for (int i = 0; i < 5; ++i)
    {
        GameNPC* npc = npcs->GetNPCByIndex(i);
        EXPECT_EQ(npc->GetID(), i + 1) << i;
        EXPECT_EQ(npc->GetNPCID(), types[i]) << i;
        EXPECT_EQ(npc->GetGameWorld(), world) << i;
        EXPECT_TRUE(npc->IsAlive()) << i;
    }
    EXPECT_EQ(npcs->GetBossCount(), 1);
    EXPECT_EQ(m->GetGameWorldByIndex(0)->GetNPCManager()->GetNPCCount(), 0) << "the other copy is not touched";
    EXPECT_TRUE(log.Texts(lsSystemError).empty());
    EXPECT_TRUE(log.Texts(lsConfigError).empty());
}

TEST(GameWorld, InitQueuesItsFourScriptsEvenWithoutAMapRecord)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    WorldScripts scripts;
    ASSERT_TRUE(scripts.Ok());
    GameWorldManager* m = fixture.Manager();
    m->CreateGameWorlds(1);
    // Changed only after the copy was made, so the copy exists and it is the record lookup in Init
    // that fails.
    m->SetMapID(987654);   // a map the records lack
    LogCapture log;
    m->GetGameWorldByIndex(0)->Init(4321);
    EXPECT_EQ(m->GetGameWorldByIndex(0)->GetOpenState(), 0) << "the copy stays closed";
    const auto errors = log.Texts(lsConfigError);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "GetMapID() Error = 987654"), errors.end());
    EXPECT_EQ(WorldScripts::Calls(), "[]") << "queued, not run at once";
    // The calls come out in the order they were queued, each with the tick that Init was given,
    // although the copy never opened.
    scripts.RunQueued();
    EXPECT_EQ(WorldScripts::Calls(),
              "[('InitNPC', 4321), ('InitPlayer', 4321), ('InitItem', 4321), ('InitGameWorld', 4321)]");
}

TEST(GameWorld, ProcessQueuesTheWorldScriptOnEveryUpdate)
{
    WorldFixture fixture;
    WorldScripts scripts;
    ASSERT_TRUE(scripts.Ok());
    GameWorld world;
    // Nothing is run between the two updates: the second call must be queued behind the first with
    // its own tick, and must not replace it. The world was never opened by Init, and its script is
    // queued all the same.
    world.Process(10);
    world.Process(20);
    scripts.RunQueued();
    EXPECT_EQ(WorldScripts::Calls(), "[('GameWorldProcess', 10), ('GameWorldProcess', 20)]");
}

TEST(GameWorld, FindGameObjAnswersOnlyPlayersAndNPCs)
{
    WorldFixture fixture;
    GameWorld world;
    // The world holds no objects, so a type that is searched finds nothing and a type that is not
    // searched has nothing to give. Both must end in null.
    for (int32_t type : {0, 1, 2, 3, 4})
        EXPECT_EQ(world.FindGameObj(1, type), nullptr) << type;
}
