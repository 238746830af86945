// The sample map's registries and scripts, as copied beside the executable, on
// the sample map with the sample player: the world's start marks the map
// initialised, "PlayerLogin" finishes the player's entry, the client's packets
// move it (onto a portal: the ask for another map), "PlayerCanResetWorldPos"
// sends it off, "ChangeMapInit" enters one that came from another map,
// "PlayerDisconnect" saves it as it leaves, and no registered function raises.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Player/tagBMCanChangeMap.h"
#include "GameLogic/GameWorld/Player/tagMGPlayerRemap.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "foundation/PlayerDefine.h"
#include "tests/GameLogic/GameWorld/PlayerFeatureWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"

namespace
{
constexpr DWORD kSession = 0x5A17;
constexpr int kSampleID = 10001;

// Every class script the server runs or calls by name.
const char* const kClassScripts[] = {
    "InitPython", "InitGameWorld", "InitNPC", "InitPlayer", "InitItem", "ReloadQuests", "GameWorldProcess", "OnCMD",
    "ScheduledDBSaveProcess", "RealTimeBackup", "PlayerControler", "NormalNPCControler", "NPCRefreshControler",
    "BossSummonNPCControler", "MapItemControler", "PlayerLogin", "PlayerDisconnect", "ChangeMapInit",
    "PlayerCanResetWorldPos", "PlayerChangeAction", "PlayerChangeMapFailCallback", "OnServerVersionSetting",
    "DataServer_MailList", "DataServer_MailDetail", "DataServer_QueryNewGuyCardState", "DB_PushRecharge",
    "DM_MergePlayerData", "NPCAppearWarn", "FlyObjBombOnArrive", "FlyObjAttack", "ParseItemUserData",
    "ReloadEvent", "ReloadItem", "ReloadSkill", "ReloadNPC", "ReloadGMCmd", "ReloadAttack", "ReloadFBLogic",
    "ReloadCMDS", "ReloadQuery"};

std::string Root()
{
    return std::string(MS_BIN_DIR) + "/Script/";
}

int ReadDayRecord(const BYTE*, int32_t length)
{
    return length == 32 ? 32 : 0;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SampleScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_World.LoadSampleMap();
        m_World.Manager()->CreateGameWorlds(1);
        // Other tests may hold modules of the same names: set them aside. The
        // search path is kept whole too: the first registry load of the
        // process replaces it, and the tests after this one need theirs.
        ASSERT_EQ(RunPython("import sys\n"
                            "_sample_path = list(sys.path)\n"
                            "_sample_names = ('ZvConfig', 'GameWorld', 'Console', 'Player', 'Calendar', 'Controlers', "
                            "'Item', 'NPC')\n"
                            "_sample_stash = dict((n, sys.modules.pop(n)) for n in _sample_names if n in sys.modules)\n"),
                  "");
        ASSERT_TRUE(m_Client.Load(m_ProgramDir.Path(), std::string(MS_BIN_DIR) + "/Script.ini", Root()));
        m_Client.SetStatisticsOn(true);
        // The first load of a process sets the scripts' search path anew: the
        // proxies and the sample's scripts go in front after it.
        ASSERT_EQ(RunPython("import sys\n"
                            "sys.path.insert(0, r'" MS_PROXY_DIR "')\n"
                            "sys.path.insert(0, r'" +
                            Root() + "')\n"),
                  "");
    }
    void TearDown() override
    {
        m_Client.Process(0, 0, 0);
        RunPython("import sys\n"
                  "for n in _sample_names:\n"
                  "    sys.modules.pop(n, None)\n"
                  "sys.modules.update(_sample_stash)\n"
                  "sys.path[:] = _sample_path\n");
    }

    // The sample player, loaded from its save as a login loads it, into copy 0.
    Player* LoginSamplePlayer()
    {
        const std::string body = ReadFile(std::string(MS_SOURCE_DIR) + "/data/sample/Player/SamplePlayer.sav");
        const std::string account = ReadFile(std::string(MS_SOURCE_DIR) + "/data/sample/Player/SamplePlayer.acc");
        Player* player = m_World.Manager()->GetPlayerManager()->AddPlayer(kSession);
        if (!player)
            return nullptr;
        player->SetIndexInGameServer(3);
        if (!player->ReadInitData(kSession, reinterpret_cast<const BYTE*>(body.data()), int(body.size()),
                                  reinterpret_cast<const BYTE*>(account.data()), int(account.size()), 1, 0))
            return nullptr;
        return player;
    }

    // The packets sent for the sample player since `from`, as (destination, bytes).
    std::vector<std::pair<int, std::string>> SentSince(size_t from) const
    {
        std::vector<std::pair<int, std::string>> out;
        for (size_t i = from; i < m_World.Packets.size(); ++i)
            if (m_World.Packets[i].PlayerID == kSampleID)
                out.emplace_back(m_World.Packets[i].Destination, m_World.Packets[i].Bytes);
        return out;
    }

    void ExpectRanOnce(const char* className)
    {
        const tagIniScript* record = m_Client.FindClassScript(className);
        ASSERT_NE(record, nullptr) << className;
        EXPECT_EQ(record->RunCount, 1) << className;
        EXPECT_FALSE(record->IsError) << className;
    }

    PlayerFeatureWorld m_World;
    TempDir m_ProgramDir;
    ScriptLoader m_Client{ScriptLoader::kClientLoader};
};
} // namespace

// Every class script the server runs or calls is registered, so that a
// normal session logs no script that is missing.
TEST_F(SampleScripts, TheRegistryNamesEveryClassScriptTheServerRuns)
{
    for (const char* name : kClassScripts)
    {
        EXPECT_NE(m_Client.FindClassScript(name), nullptr) << name;
    }
}

// An item's user data, as the server writes it, comes back as a dictionary of
// lists of numbers in byte strings; text that is no such dictionary gives no
// attributes, and is never run.
TEST_F(SampleScripts, ParseItemUserDataReadsTheServersText)
{
    EXPECT_EQ(RunPython("import Item\n"
                        "cases = [\n"
                        "    (b\"{'7':['12','-3'],'9':['1']}\", {b'7': [b'12', b'-3'], b'9': [b'1']}),\n"
                        "    (b\"{}\", {}),\n"
                        "    (b\"{'7':[]}\", {b'7': []}),\n"
                        "    (b\"\", {}),\n"
                        "    (b\"{'7':['12'\", {}),\n"
                        "    (b\"['7']\", {}),\n"
                        "    (b\"{'7':'12'}\", {}),\n"
                        "    (b\"{'x':['1']}\", {}),\n"
                        "    (b\"__import__('os').getpid()\", {}),\n"
                        "    (b\"{'7':[__import__('os')]}\", {}),\n"
                        "]\n"
                        "for text, want in cases:\n"
                        "    got = Item.ParseItemUserData(text)\n"
                        "    assert got == want, (text, got)\n"),
              "");
}

// A player that walks is shown to those who see it: its course from where it
// starts to where it goes (tagObjMove), once per move; its own client walks
// already and is not told.
TEST_F(SampleScripts, AWalkIsShownToThoseWhoSeeTheWalker)
{
    Player* walker = LoginSamplePlayer();
    ASSERT_NE(walker, nullptr);
    const int index = walker->GetIndex();
    m_Client.RunPlayerMessageScript(index, "PlayerLogin", 5);
    m_Client.Process(1, 1, 1);
    GameWorld* copy = m_World.Manager()->GetGameWorldByIndex(0);
    Player* viewer = m_World.MakePlayer(40, 20002);
    viewer->SetGameWorld(copy);
    viewer->SetSight(16);
    viewer->SetVisible(true);
    viewer->SetMapLoadOK(true);
    viewer->ChangePos(16, 14);
    walker->SetSight(16);
    walker->SetMapLoadOK(true);
    walker->RefreshView();
    viewer->RefreshView();

    const size_t from = m_World.Packets.size();
    m_Client.AddPackAsk(index, 6, 5, 1, Bytes().u8(5).u8(1).u16(14).u16(12).u16(18).u16(12).i32(0));
    m_Client.Process(1, 1, 1);
    std::vector<std::string> toViewer;
    std::vector<std::string> toWalker;
    for (size_t i = from; i < m_World.Packets.size(); ++i)
    {
        const auto& sent = m_World.Packets[i];
        if (sent.Destination != psdClient)
            continue;
        if (sent.PlayerID == 20002)
            toViewer.push_back(sent.Bytes);
        else if (sent.PlayerID == kSampleID)
            toWalker.push_back(sent.Bytes);
    }
    // The walker (player 10001, an object of type 1, move type 0) at 250 ms
    // a cell from (14, 12) to (18, 12).
    EXPECT_EQ(toViewer, std::vector<std::string>{Bytes()
                                                     .u8(5)
                                                     .u8(1)
                                                     .u32(kSampleID)
                                                     .u8(1)
                                                     .u8(0)
                                                     .u16(250)
                                                     .u16(14)
                                                     .u16(12)
                                                     .u16(18)
                                                     .u16(12)
                                                     .b});
    for (const std::string& bytes : toWalker)
        EXPECT_NE(bytes.substr(0, 2), std::string("\x05\x01", 2)) << "the walker's own client is not told";

    // A move to where it stands already starts no walk: nothing to show.
    walker->StopMove();
    const size_t still = m_World.Packets.size();
    m_Client.AddPackAsk(index, 7, 5, 1,
                        Bytes().u8(5).u8(1).u16(WORD(walker->GetPosX())).u16(WORD(walker->GetPosY()))
                            .u16(WORD(walker->GetPosX())).u16(WORD(walker->GetPosY())).i32(0));
    m_Client.Process(1, 1, 1);
    for (size_t i = still; i < m_World.Packets.size(); ++i)
        EXPECT_NE(m_World.Packets[i].PlayerID, 20002) << "told of a walk that did not start";
}

TEST_F(SampleScripts, TheWorldsStartMarksTheMapInitialisedOnce)
{
    GameWorldManager* manager = m_World.Manager();
    manager->SetServerState(mssIniting);
    // Every copy's start runs the script; the second finds the map marked.
    m_Client.RunInitScript("InitGameWorld", 1);
    m_Client.RunInitScript("InitGameWorld", 2);
    m_Client.Process(1, 1, 1);
    EXPECT_TRUE(manager->GetInitOK());
    EXPECT_EQ(manager->GetServerState(), mssRunning);
    const tagIniScript* record = m_Client.FindClassScript("InitGameWorld");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->RunCount, 2);
    EXPECT_FALSE(record->IsError);
}

TEST_F(SampleScripts, PlayerLoginFinishesTheEntryInOrder)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    // Loaded: unseen, its entry not done, not yet on the map's cells.
    ASSERT_FALSE(player->GetVisible());
    const size_t from = m_World.Packets.size();

    m_Client.RunPlayerMessageScript(index, "PlayerLogin", 5);
    m_Client.Process(1, 1, 1);
    ExpectRanOnce("PlayerLogin");

    EXPECT_TRUE(player->GetVisible());
    EXPECT_TRUE(player->GetInitOK());
    EXPECT_EQ(player->GetPosX(), 14);
    EXPECT_EQ(player->GetPosY(), 12);
    // The client learns who it is (1, 2: 549 bytes) before the map is loaded
    // (4, 3), and the GameServer learns the country (1), the level (10) and
    // the slot last, in 5-byte value records on the other-server destination.
    const auto sent = SentSince(from);
    std::vector<std::string> toClient;
    std::vector<std::string> toServer;
    for (const auto& [destination, bytes] : sent)
        (destination == 1 ? toClient : toServer).push_back(bytes);
    ASSERT_FALSE(toClient.empty());
    EXPECT_EQ(toClient.front().size(), 549u);
    EXPECT_EQ(toClient.front().substr(0, 2), std::string("\x01\x02", 2));
    EXPECT_EQ(toClient.back(), std::string("\x04\x03\x00", 3));
    EXPECT_EQ(toServer, (std::vector<std::string>{Bytes().u8(25).u32(1), Bytes().u8(28).u32(10),
                                                  Bytes().u8(6).u32(uint32_t(index))}));
}

TEST_F(SampleScripts, TheClientsPacketsMoveAndStopThePlayer)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    m_Client.RunPlayerMessageScript(index, "PlayerLogin", 5);
    m_Client.Process(1, 1, 1);
    // The game's attribute rules would give the player its speed (ms a cell).
    player->SetSpeed(250);

    // tagCInitMapOK: Type 0, MapID 101; tagCPlayerMove from (14, 12) to
    // (18, 12); tagCPlayerStopMove at (18, 12).
    m_Client.AddPackAsk(index, 6, 1, 7, Bytes().u8(1).u8(7).u8(0).u16(101));
    m_Client.AddPackAsk(index, 7, 5, 1, Bytes().u8(5).u8(1).u16(14).u16(12).u16(18).u16(12).i32(0));
    m_Client.Process(1, 1, 1);
    EXPECT_TRUE(player->GetMapLoadOK());
    EXPECT_TRUE(player->IsMoving());
    EXPECT_EQ(player->GetDestPosX(), 18);
    EXPECT_EQ(player->GetDestPosY(), 12);
    m_Client.AddPackAsk(index, 8, 5, 2, Bytes().u8(5).u8(2).u16(18).u16(12).u8(0).i32(0));
    m_Client.Process(1, 1, 1);
    EXPECT_FALSE(player->IsMoving());
}

TEST_F(SampleScripts, TheLogoutSavesThePlayerAndTakesItOffTheMap)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    m_Client.RunPlayerMessageScript(index, "PlayerLogin", 5);
    m_Client.Process(1, 1, 1);

    const size_t from = m_World.Packets.size();
    m_Client.RunPlayerMessageScript(index, "PlayerDisconnect", 9);
    m_Client.Process(1, 1, 1);
    ExpectRanOnce("PlayerDisconnect");
    // The last packet goes on the leaving destination: the byte 0, then the
    // save (type 80, 2, reason 1, the body's CRC-32, 0) and the body, which
    // opens with the player's record (ID 10001); the player's slot is free.
    const auto sent = SentSince(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 3);
    const std::string& bytes = sent[0].second;
    ASSERT_GT(bytes.size(), 9u + 846u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x50\x02\x01", 4));
    EXPECT_EQ(bytes[8], '\0');
    EXPECT_EQ(bytes.substr(9, 4), std::string(Bytes().u32(kSampleID)));
    Player* left = m_World.Manager()->GetPlayerManager()->GetPlayerByIndex(index);
    EXPECT_TRUE(left == nullptr || left->IsEmpty());
}

TEST_F(SampleScripts, EveryRegisteredFunctionRunsWithoutError)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    EXPECT_EQ(m_Client.GetClassScriptCount(), int(std::size(kClassScripts)));
    m_Client.SetReloadList({"InitGameWorld", "InitNPC", "InitPlayer", "InitItem", "ReloadQuests", "ReloadEvent",
                            "ReloadItem", "ReloadSkill", "ReloadNPC", "ReloadGMCmd", "ReloadAttack", "ReloadFBLogic",
                            "ReloadCMDS", "ReloadQuery"});
    m_Client.RunGameSysScript("GameWorldProcess", 1);
    m_Client.RunGameSysScript("OnCMD", 2);
    m_Client.RunGameSysScript("ScheduledDBSaveProcess", 0);
    m_Client.RunGameSysScript("RealTimeBackup", 3);
    // The controllers run their scripts with their copy current.
    m_World.Manager()->SetCurGameWorldIndex(0);
    m_Client.RunPlayerBackgroundScript("PlayerControler", 3);
    m_Client.RunNPCBackgroundScript("NormalNPCControler", 3);
    m_Client.RunNPCRefreshScript("NPCRefreshControler", 3);
    m_Client.RunBossSummonScript("BossSummonNPCControler", 3);
    m_Client.RunMapItemScript("MapItemControler", 3);
    m_Client.RunPlayerMessageScript(-1, "OnServerVersionSetting", 3);
    m_Client.RunPlayerMessageScript(index, "PlayerLogin", 4);
    m_Client.AddPackAsk(index, 5, 1, 7, Bytes().u8(1).u8(7).u8(0).u16(101));
    m_Client.AddPackAsk(index, 6, 5, 1, Bytes().u8(5).u8(1).u16(14).u16(12).u16(16).u16(12).i32(0));
    m_Client.AddPackAsk(index, 7, 5, 2, Bytes().u8(5).u8(2).u16(14).u16(12).u8(0).i32(0));
    // The trade packets of a player alone: an ask of nobody, an answer to no
    // ask, a lock, an agreement and an exit without a trade.
    m_Client.AddPackAsk(index, 7, 10, 1, Bytes().u8(10).u8(1).i32(424242));
    m_Client.AddPackAsk(index, 7, 10, 2, Bytes().u8(10).u8(2).i32(424242).u8(1));
    m_Client.AddPackAsk(index, 7, 10, 4, Bytes().u8(10).u8(4).u8(1).u32(5).u32(0).u32(0).u32(0));
    m_Client.AddPackAsk(index, 7, 10, 5, Bytes().u8(10).u8(5).u8(1));
    m_Client.AddPackAsk(index, 7, 10, 7, Bytes().u8(10).u8(7).u8(0));
    m_Client.RunPlayerMessageScript(index, "ChangeMapInit", 8);
    m_Client.RunPlayerMessageScript(index, "PlayerCanResetWorldPos", 9);
    m_Client.Process(1, 1, 1);
    // The player left by its change of map: the next one logs out.
    Player* next = LoginSamplePlayer();
    ASSERT_NE(next, nullptr);
    for (const char* answer : {"PlayerChangeAction", "PlayerChangeMapFailCallback", "DataServer_MailList",
                               "DataServer_MailDetail", "DataServer_QueryNewGuyCardState", "DB_PushRecharge",
                               "DM_MergePlayerData"})
        m_Client.RunPlayerMessageScript(next->GetIndex(), answer, 10);
    m_Client.RunPlayerMessageScript(next->GetIndex(), "PlayerDisconnect", 10);
    m_Client.Process(1, 1, 1);
    // The server calls these at once, not through the queues.
    const std::set<std::string> calledAtOnce = {"InitPython", "NPCAppearWarn", "FlyObjBombOnArrive", "FlyObjAttack",
                                                "ParseItemUserData"};
    for (int i = 0; i < m_Client.GetScriptCount(); ++i)
    {
        const tagIniScript* record = m_Client.GetScriptAt(i);
        EXPECT_FALSE(record->IsError) << record->ClassName;
        if (!calledAtOnce.count(record->ClassName))
        {
            EXPECT_EQ(record->RunCount, 1) << record->ClassName;
        }
    }
    EXPECT_EQ(RunPython("import NPC\n"
                        "NPC.NPCAppearWarn(1, 2)\n"
                        "NPC.FlyObjBombOnArrive(3, 4)\n"
                        "NPC.FlyObjAttack(3, 5)\n"),
              "");

    ScriptLoader server(ScriptLoader::kServerLoader);
    ASSERT_TRUE(server.Load(m_ProgramDir.Path(), std::string(MS_BIN_DIR) + "/ServerScript.ini", Root()));
    server.SetStatisticsOn(true);
    ASSERT_TRUE(server.IsPackRegistered(1, 1));
    ServerPythonPacketParse::RegisterReader(1, 1, "OnMOnDay", &ReadDayRecord);
    std::string day(32, '\0');
    day[0] = 1;
    day[1] = 1;
    server.AddPackAsk(-1, 1000, 1, 1, day);
    server.Process(1, 1, 1);
    // The real readers back for the tests after this one.
    ServerPackCatalogue::RegisterReaders();
    const tagIniScript* onDay = server.FindScript(Root() + "Calendar.py", "OnDay");
    ASSERT_NE(onDay, nullptr);
    EXPECT_EQ(onDay->RunCount, 1);
    EXPECT_FALSE(onDay->IsError);
}

// A walk onto the field's portal asks the GameServer for the dungeon's line 1
// (map 201, copy 0) at (5, 5), with the player's country (1) and the
// scripts' message; a walk elsewhere asks nothing.
TEST_F(SampleScripts, AWalkOntoThePortalAsksForTheOtherMap)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    m_Client.RunPlayerMessageScript(index, "PlayerLogin", 5);
    m_Client.Process(1, 1, 1);
    const size_t from = m_World.Packets.size();
    m_Client.AddPackAsk(index, 6, 5, 1, Bytes().u8(5).u8(1).u16(14).u16(12).u16(3).u16(24).i32(0));
    m_Client.AddPackAsk(index, 7, 5, 1, Bytes().u8(5).u8(1).u16(14).u16(12).u16(3).u16(25).i32(0));
    m_Client.Process(1, 1, 1);
    std::vector<std::string> toServers;
    for (const auto& [destination, bytes] : SentSince(from))
        if (destination == psdOtherServer)
            toServers.push_back(bytes);
    EXPECT_EQ(toServers, std::vector<std::string>{Bytes()
                                                      .u8(12)
                                                      .u32(201)
                                                      .i32(201)
                                                      .u32(5)
                                                      .u32(5)
                                                      .u8(0)
                                                      .u8(0)
                                                      .u32(0)
                                                      .u8(0)
                                                      .u32(0)
                                                      .u8(1)
                                                      .u16(6)
                                                      .raw("portal")
                                                      .b});
    EXPECT_EQ(player->GetDestPosY(), 25);
}

// The GameServer's grant: the script sends the player off with its remap
// (type 4) on the other-server destination, and its slot is free.
TEST_F(SampleScripts, TheGrantSendsThePlayerOff)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    m_Client.RunPlayerMessageScript(index, "PlayerLogin", 5);
    m_Client.Process(1, 1, 1);
    tagBMCanChangeMap answer;
    answer.ErrorCode = 3;
    answer.MapID = 201;
    answer.PosX = 5;
    answer.PosY = 5;
    player->GetChangeMap().SetCanChangeMapAnswer(answer);
    const size_t from = m_World.Packets.size();
    m_Client.RunPlayerMessageScript(index, "PlayerCanResetWorldPos", 6);
    m_Client.Process(1, 1, 1);
    ExpectRanOnce("PlayerCanResetWorldPos");
    std::vector<std::string> remaps;
    for (const auto& [destination, bytes] : SentSince(from))
        if (destination == psdOtherServer)
            remaps.push_back(bytes);
    ASSERT_EQ(remaps.size(), 1u);
    EXPECT_EQ(remaps[0].substr(0, 5), std::string(Bytes().u8(4).u32(kSampleID)));
    EXPECT_EQ(remaps[0].substr(13, 6), std::string(Bytes().u16(201).u16(5).u16(5)));
    Player* left = m_World.Manager()->GetPlayerManager()->GetPlayerByIndex(index);
    EXPECT_TRUE(left == nullptr || left->IsEmpty());
}

// A player that came by a change of map is entered like a login, its summon
// is made again beside it once its client has loaded the map, and the GameServer learns the country and, last,
// the slot as the change of map's last step (5).
TEST_F(SampleScripts, AnArrivalEntersThePlayerWithWhatItBrought)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    player->SetGameWorld(m_World.Manager()->GetGameWorldByIndex(0));
    tagMGPlayerRemap remap;
    tagMGSummonChangeMap summon;
    summon.NPCID = 1002;
    summon.LV = 5;
    summon.HP = 300;
    summon.LeftTime = 60000;
    remap.Summons.push_back(summon);
    player->GetMapArrival().SetPlayerRemap(remap);
    const size_t from = m_World.Packets.size();
    m_Client.RunPlayerMessageScript(index, "ChangeMapInit", 5);
    m_Client.Process(1, 1, 1);
    ExpectRanOnce("ChangeMapInit");
    EXPECT_TRUE(player->GetVisible());
    EXPECT_TRUE(player->GetInitOK());
    // Made once the client has loaded the map; a second load makes nothing more.
    EXPECT_EQ(player->GetSummonCount(), 0);
    m_Client.AddPackAsk(index, 6, 1, 7, Bytes().u8(1).u8(7).u8(0).u16(101));
    m_Client.AddPackAsk(index, 7, 1, 7, Bytes().u8(1).u8(7).u8(0).u16(101));
    m_Client.Process(1, 1, 1);
    ASSERT_EQ(player->GetSummonCount(), 1);
    EXPECT_EQ(player->GetSummonNPCAt(0)->GetNPCID(), 1002);
    std::vector<std::string> toServer;
    for (const auto& [destination, bytes] : SentSince(from))
        if (destination == psdOtherServer)
            toServer.push_back(bytes);
    EXPECT_EQ(toServer, (std::vector<std::string>{Bytes().u8(25).u32(1), Bytes().u8(5).u32(uint32_t(index))}));
}
