// The sample map's registries and scripts, as copied beside the executable, on
// the sample map with the sample player: the world's start marks the map
// initialised, "PlayerLogin" finishes the player's entry, the client's packets
// move it (onto a portal: the ask for another map), "PlayerCanResetWorldPos"
// sends it off, "ChangeMapInit" enters one that came from another map,
// "PlayerDisconnect" saves it as it leaves, and no registered function raises.
#include <Python.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Items/RolePack.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Player/tagBMCanChangeMap.h"
#include "GameLogic/GameWorld/Player/tagMGPlayerRemap.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/CPythonScriptEx.h"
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
                            "'Item', 'NPC', 'Mail', 'Recharge', 'Mission', 'Family', 'Coins', 'Fight', 'Exam', 'Store', 'Trade', 'Chat')\n"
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

    // The sample player logged in and entered by the sample's login script,
    // in copy 0, which is current.
    Player* EnterSamplePlayer()
    {
        Player* player = LoginSamplePlayer();
        if (!player)
            return nullptr;
        player->SetGameWorld(m_World.Manager()->GetGameWorldByIndex(0));
        m_World.Manager()->SetCurGameWorldIndex(0);
        m_Client.RunPlayerMessageScript(player->GetIndex(), "PlayerLogin", 5);
        m_Client.Process(1, 1, 1);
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
    // The fight's packets: a skill on no NPC, a skill that is not used so,
    // the pickup of no item, a pet the player does not have, called out and
    // set free.
    m_Client.AddPackAsk(index, 8, 6, 3, Bytes().u8(6).u8(3).u16(5010).u8(2).i32(999).u16(14).u16(12));
    m_Client.AddPackAsk(index, 9, 6, 2, Bytes().u8(6).u8(2).u16(5001).u16(14).u16(12));
    m_Client.AddPackAsk(index, 10, 7, 1, Bytes().u8(7).u8(1).i32(999));
    m_Client.AddPackAsk(index, 11, 22, 3, Bytes().u8(22).u8(3).i32(999).u8(1));
    m_Client.AddPackAsk(index, 12, 22, 1, Bytes().u8(22).u8(1).i32(999));
    // The warehouse and the stall (Store.py): a password, the potion and 10
    // gold in and out again, a stall of the potion that the player looks at,
    // buys from and closes.
    m_Client.AddPackAsk(index, 7, 12, 8, Bytes().u8(12).u8(8).text("pw", 15).b);
    m_Client.AddPackAsk(index, 7, 12, 7, Bytes().u8(12).u8(7).text("pw", 15).b);
    m_Client.AddPackAsk(index, 7, 12, 1, Bytes().u8(12).u8(1).u16(0).u16(0).u16(5).b);
    m_Client.AddPackAsk(index, 7, 12, 2, Bytes().u8(12).u8(2).u16(0).u16(0).u16(5).b);
    m_Client.AddPackAsk(index, 7, 12, 4, Bytes().u8(12).u8(4).u8(1).i32(10).b);
    m_Client.AddPackAsk(index, 7, 12, 3, Bytes().u8(12).u8(3).u8(1).i32(10).b);
    m_Client.AddPackAsk(index, 7, 20, 1,
                        Bytes().u8(20).u8(1).text("stall", 51).u8(1).u8(1).u8(0).u32(5).u32(0).u32(0).u32(0).b);
    m_Client.AddPackAsk(index, 7, 20, 3, Bytes().u8(20).u8(3).i32(kSampleID).b);
    m_Client.AddPackAsk(index, 7, 20, 4, Bytes().u8(20).u8(4).u8(0).u16(1).b);
    m_Client.AddPackAsk(index, 7, 20, 2, Bytes().u8(20).u8(2).u8(0).b);
    // The list of a store of the game data (Store.py).
    m_Client.AddPackAsk(index, 7, 3, 23, Bytes().u8(3).u8(23).u8(0).u8(1).u8(0).u8(0).b);
    // The mailbox (Mail.py): the list asked for, a mail of no gold and no
    // item to a name (the GameServer is asked who it is), and the gold and
    // the items of a mail the player does not have.
    m_Client.AddPackAsk(index, 7, 18, 1, Bytes().u8(18).u8(1).text("", 40).b);
    m_Client.AddPackAsk(index, 7, 18, 2,
                        Bytes().u8(18).u8(2).text("Bob", 33).text("hi", 21).u16(2).raw("yo").i32(0).u8(0).u8(0).b);
    m_Client.AddPackAsk(index, 7, 18, 3, Bytes().u8(18).u8(3).text("M", 40).b);
    m_Client.AddPackAsk(index, 7, 18, 4, Bytes().u8(18).u8(4).text("M", 40).b);
    // The family list page and a billboard (Family.py), both asked of the
    // GameServer.
    m_Client.AddPackAsk(index, 7, 15, 3, Bytes().u8(15).u8(3).u16(0).b);
    m_Client.AddPackAsk(index, 7, 16, 1, Bytes().u8(16).u8(1).u8(3).b);

    // The trade packets of a player alone: an ask of nobody, an answer to no
    // ask, an item put in, a lock, an agreement and an exit without a trade.
    m_Client.AddPackAsk(index, 7, 10, 1, Bytes().u8(10).u8(1).i32(424242));
    m_Client.AddPackAsk(index, 7, 10, 2, Bytes().u8(10).u8(2).i32(424242).u8(1));
    m_Client.AddPackAsk(index, 7, 10, 3, Bytes().u8(10).u8(3).u8(0));
    m_Client.AddPackAsk(index, 7, 10, 4, Bytes().u8(10).u8(4).u8(1).u32(5).u32(0).u32(0).u32(0));
    m_Client.AddPackAsk(index, 7, 10, 5, Bytes().u8(10).u8(5).u8(1));
    m_Client.AddPackAsk(index, 7, 10, 7, Bytes().u8(10).u8(7).u8(0));
    // The exam packet of a player alone (Exam.py): an answer to no question.
    m_Client.AddPackAsk(index, 7, 19, 1, Bytes().u8(19).u8(1).u8(1).u8(2).u8(0));
    // The chat packets of a player alone (Chat.py): a nearby and a world
    // line, a talk to no NPC, a purchase from no NPC and the sale of an empty
    // slot.
    m_Client.AddPackAsk(index, 7, 2, 2, Bytes().u8(2).u8(2).u16(2).raw("hi"));
    m_Client.AddPackAsk(index, 7, 2, 1, Bytes().u8(2).u8(1).u16(2).raw("%s"));
    m_Client.AddPackAsk(index, 7, 8, 1, Bytes().u8(8).u8(1).i32(999).u16(14).u16(12));
    m_Client.AddPackAsk(index, 7, 8, 3, Bytes().u8(8).u8(3).u32(999).u16(0).u16(1));
    m_Client.AddPackAsk(index, 7, 8, 6, Bytes().u8(8).u8(6).u8(2).u8(19));
    // The mission's answer (Mission.py) with no Guard talked to.
    m_Client.AddPackAsk(index, 7, 8, 2, Bytes().u8(8).u8(2).u8(6).raw("Wolves"));
    // The coins and compensations (Coins.py): the compensations asked for,
    // and a change of more coins than the player holds; a game master's
    // private line from a player who is none.
    m_Client.AddPackAsk(index, 7, 1, 15, Bytes().u8(1).u8(15).u8(1));
    m_Client.AddPackAsk(index, 7, 1, 16, Bytes().u8(1).u8(16).i32(5));
    m_Client.AddPackAsk(index, 7, 2, 6, Bytes().u8(2).u8(6).u8(0).u8(3).raw("Bob").u16(8).raw("!mute 90"));
    // The recharge packets (Recharge.py): a refresh of the recharges and the
    // merge question, declined.
    m_Client.AddPackAsk(index, 7, 1, 21, Bytes().u8(1).u8(21).u16(8).raw("recharge"));
    m_Client.AddPackAsk(index, 7, 1, 22, Bytes().u8(1).u8(22).u8(0));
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

// Taking a mail's attachments: either every attachment goes into the pack and
// leaves the mail (the database server told to clear them, the client shown
// the slots and the notice), or nothing moves. The items in use are counted
// around each case, so none is lost or left behind.
TEST_F(SampleScripts, AMailsAttachmentsAreTakenWholeOrNotAtAll)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    constexpr int kPack = 2;
    RolePack* pack = player->GetItemManager()->GetPack(kPack);
    ASSERT_NE(pack, nullptr);
    // The usable slots, as the game's scripts set them at login.
    pack->SetCount(10);
    ItemFactory* factory = m_World.Manager()->GetItemFactory();
    PlayerMailList& mails = player->GetPlayerMail();

    struct Case
    {
        const char* name;
        int freeSlots;
        std::vector<DWORD> items;
        bool listed;
        bool loaded;
        bool taken;
    };
    const Case cases[] = {
        {"room for every attachment", 2, {2001, 2002}, true, true, true},
        {"a full pack", 0, {2001}, true, true, false},
        {"room for one of two", 1, {2001, 2002}, true, true, false},
        {"an item type this map lacks, after one placed", 5, {2001, 999999}, true, true, false},
        {"a detail that never came (a lost link)", 5, {2001}, true, false, false},
        {"a mail this map never had (a changed map)", 5, {2001}, false, true, false},
        {"a mail without attachments", 5, {}, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < pack->GetCount(); ++i)
        {
            RoleItem* slot = pack->GetAt(i);
            if (!slot->IsEmpty())
                slot->Clear();
            if (i >= c.freeSlots)
                slot->AssignItem(factory->CreateItem(2001), false);
        }
        mails.DeleteMail("M");
        if (c.listed)
        {
            PlayerMail* mail = mails.AddMail("M");
            mail->SetIsLoaded(c.loaded ? 1 : 0);
            for (DWORD id : c.items)
            {
                MailItem* attachment = mail->AddMailItem();
                attachment->SetItemID(id);
                attachment->SetCount(3);
                attachment->SetItemGUID("guid-" + std::to_string(id));
            }
        }
        const int used = factory->GetUsedItemCount();
        const size_t from = m_World.Packets.size();

        EXPECT_EQ(RunPython("import Mail, IPY_GameObj, IPY_GameWorld1\n"
                            "p = IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(" +
                            std::to_string(player->GetIndex()) +
                            ")\n"
                            "taken = Mail.TakeMailItems(p, Mail.ItemPack(p), b'M')\n"
                            "assert taken is " +
                            (c.taken ? "True" : "False") + ", taken\n"),
                  "");

        const int count = int(c.items.size());
        const int moved = c.taken ? count : 0;
        EXPECT_EQ(factory->GetUsedItemCount() - used, moved);
        const PlayerMail* mail = mails.FindMail("M");
        EXPECT_EQ(mail ? mail->GetMailItemCount() : 0, c.listed ? count - moved : 0);
        for (int i = 0; i < c.freeSlots; ++i)
        {
            const RoleItem* slot = pack->GetAt(i);
            if (i >= moved)
            {
                EXPECT_TRUE(slot->IsEmpty()) << i;
                continue;
            }
            ASSERT_FALSE(slot->IsEmpty()) << i;
            EXPECT_EQ(slot->GetItem()->GetItemTypeID(), c.items[size_t(i)]);
            EXPECT_EQ(slot->GetItem()->GetCount(), 3);
            EXPECT_EQ(std::string(slot->GetItem()->GetGUID()), "guid-" + std::to_string(c.items[size_t(i)]));
        }
        std::vector<std::string> toDataServer;
        std::vector<std::string> refreshed;
        std::vector<std::string> notices;
        for (const auto& [destination, bytes] : SentSince(from))
        {
            if (destination == 2)
                toDataServer.push_back(bytes);
            else if (destination == 1 && bytes.substr(0, 2) == std::string("\x07\x04", 2))
                refreshed.push_back(bytes.substr(0, 4));
            else if (destination == 1 && bytes.substr(0, 2) == std::string("\x12\x03", 2))
                notices.push_back(bytes);
        }
        if (c.taken)
        {
            EXPECT_EQ(toDataServer, std::vector<std::string>{
                                        Bytes().u8(16).text("M", 40).u8(0).u8(0).u8(0).u8(0).u8(0).u8(1).u8(0)});
            EXPECT_EQ(refreshed, (std::vector<std::string>{Bytes().u8(7).u8(4).u8(kPack).u8(0),
                                                           Bytes().u8(7).u8(4).u8(kPack).u8(1)}));
            EXPECT_EQ(notices, std::vector<std::string>{Bytes().u8(18).u8(3).text("M", 40)});
        }
        else
        {
            EXPECT_TRUE(toDataServer.empty());
            EXPECT_TRUE(refreshed.empty());
            EXPECT_TRUE(notices.empty());
        }
    }
    mails.DeleteMail("M");
    RunPython("del p, taken\n");
}

// A mail from the client (18/2) to "Bob" with 10 gold and the sword of slot 3:
// the GameServer is asked who Bob is (7/1: a new mail ID, the name). Only its
// answer for that mail, naming Bob, sends the mail (7/2, the title and the
// content as the client wrote them) and takes the sword and the gold; a
// refusal, an answer for another mail or a sword moved meanwhile sends
// nothing and takes nothing.
TEST_F(SampleScripts, AMailGoesOutWholeOnlyOnTheGameServersAnswer)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    constexpr int kPack = 2;
    constexpr int kSlot = 3;
    RolePack* pack = player->GetItemManager()->GetPack(kPack);
    ASSERT_NE(pack, nullptr);
    pack->SetCount(10);
    ItemFactory* factory = m_World.Manager()->GetItemFactory();
    ScriptLoader server(ScriptLoader::kServerLoader);
    ASSERT_TRUE(server.Load(m_ProgramDir.Path(), std::string(MS_BIN_DIR) + "/ServerScript.ini", Root()));
    const std::string getPlayer = "p = IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(" +
                                std::to_string(index) + ")\n";

    struct Case
    {
        const char* name;
        BYTE result;
        bool sameMail;
        bool swordMoved;
        bool sent;
    };
    const Case cases[] = {
        {"Bob is named", 1, true, false, true},
        {"no such receiver", 0, true, false, false},
        {"an answer for another mail", 1, false, false, false},
        {"the sword moved meanwhile", 1, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < pack->GetCount(); ++i)
            if (!pack->GetAt(i)->IsEmpty())
                pack->GetAt(i)->Clear();
        SingleItem* sword = factory->CreateItem(2002);
        ASSERT_NE(sword, nullptr);
        sword->SetGUID("SW-1");
        sword->SetUserData("{}", 2);
        pack->GetAt(kSlot)->AssignItem(sword, false);
        ASSERT_EQ(RunPython("import IPY_GameWorld1\n" + getPlayer + "p.SetGold(100)\n"), "");

        size_t from = m_World.Packets.size();
        m_Client.AddPackAsk(index, 1, 18, 2,
                            Bytes().u8(18).u8(2).text("Bob", 33).text("T%s%n", 21).u16(5).raw(std::string("a\0%sb", 5))
                                .i32(10).u8(1).u8(1).u8(kSlot).b);
        m_Client.Process(1, 1, 1);
        std::vector<std::string> asked;
        for (const auto& [destination, bytes] : SentSince(from))
            if (destination == psdGameServer)
                asked.push_back(bytes);
        ASSERT_EQ(asked.size(), 1u);
        const std::string mailID = asked[0].substr(2, 40);
        EXPECT_EQ(mailID.find('\0'), 35u);
        EXPECT_EQ(asked[0], std::string(Bytes().u8(7).u8(1).raw(mailID).text("Bob", 33)));

        if (c.swordMoved)
            pack->GetAt(kSlot)->Switch(pack->GetAt(kSlot + 1));
        from = m_World.Packets.size();
        server.AddPackAsk(index, 2, 7, 1,
                          Bytes().u8(7).u8(1).raw(c.sameMail ? mailID : std::string(40, 'X')).i32(42).u8(c.result).b);
        server.Process(1, 1, 1);
        std::vector<std::string> sent;
        for (const auto& [destination, bytes] : SentSince(from))
            if (destination == psdGameServer)
                sent.push_back(bytes);
        if (c.sent)
        {
            // The content goes up to its first zero byte.
            const std::string mail = Bytes()
                                         .u8(7).u8(2).u32(kSampleID).u32(42).raw(mailID).text(player->GetName(), 33)
                                         .text("T%s%n", 21).u16(1).raw("a").u8(0).u8(0).u32(10).u8(1).u8(0).u8(1)
                                         .u8(7).u8(2).raw(mailID).u32(2002).text("SW-1", 40).u16(1)
                                         .raw(std::string(2 + 8 + 2 + 2 + 4 + 33 + 18, '\0')).u32(2).raw("{}").b;
            EXPECT_EQ(sent, std::vector<std::string>{mail});
        }
        else
        {
            EXPECT_TRUE(sent.empty());
        }
        const int slot = c.swordMoved ? kSlot + 1 : kSlot;
        EXPECT_EQ(pack->GetAt(slot)->IsEmpty(), c.sent);
        EXPECT_EQ(RunPython(getPlayer + "assert p.GetGold() == " + (c.sent ? "90" : "100") + ", p.GetGold()\n"), "");
    }
    server.Process(1, 1, 1);
    RunPython("del p\n");
}

// A mail's gold asked for by the client (18/3): a loaded mail's gold goes to
// the player once, leaves the mail here and at the database server (the
// clear-money change) and the client is told (18/4); a mail not loaded, one
// without gold and gold the player could not hold stay as they were.
TEST_F(SampleScripts, AMailsGoldIsTakenOnceAndOnlyWhole)
{
    Player* player = LoginSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    PlayerMailList& mails = player->GetPlayerMail();
    const std::string getPlayer = "import IPY_GameWorld1\n"
                                  "p = IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(" +
                                  std::to_string(index) + ")\n";
    struct Case
    {
        const char* name;
        bool loaded;
        DWORD money;
        int gold;
        bool taken;
    };
    const Case cases[] = {
        {"a loaded mail with gold", true, 25, 100, true},
        {"a detail that never came", false, 25, 100, false},
        {"no gold in the mail", true, 0, 100, false},
        {"more than the player can hold", true, 25, 0x7FFFFFFF - 24, false},
        {"as much as the player can hold", true, 25, 0x7FFFFFFF - 25, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mails.DeleteMail("M");
        PlayerMail* mail = mails.AddMail("M");
        mail->SetIsLoaded(c.loaded ? 1 : 0);
        mail->SetMoney(c.money);
        ASSERT_EQ(RunPython(getPlayer + "p.SetGold(" + std::to_string(c.gold) + ")\n"), "");
        const size_t from = m_World.Packets.size();
        // Asked twice: the second finds no gold.
        for (int i = 0; i < 2; ++i)
        {
            m_Client.AddPackAsk(index, 1, 18, 3, Bytes().u8(18).u8(3).text("M", 40).b);
            m_Client.Process(1, 1, 1);
        }
        std::vector<std::string> toDataServer;
        std::vector<std::string> notices;
        for (const auto& [destination, bytes] : SentSince(from))
            if (destination == psdOtherServer)
                toDataServer.push_back(bytes);
            else if (destination == psdClient && bytes.substr(0, 2) == std::string("\x12\x04", 2))
                notices.push_back(bytes);
        const bool taken = c.taken;
        EXPECT_EQ(toDataServer, taken ? std::vector<std::string>{Bytes().u8(16).text("M", 40).u8(0).u8(0).u8(0)
                                                                     .u8(0).u8(1).u8(0).u8(0).b}
                                      : std::vector<std::string>{});
        EXPECT_EQ(notices, taken ? std::vector<std::string>{Bytes().u8(18).u8(4).text("M", 40).b}
                                 : std::vector<std::string>{});
        EXPECT_EQ(mails.FindMail("M")->GetMoney(), taken ? 0u : c.money);
        EXPECT_EQ(RunPython(getPlayer + "assert p.GetGold() == " + std::to_string(c.gold + (taken ? 25 : 0)) +
                            ", p.GetGold()\n"),
                  "");
    }
    mails.DeleteMail("M");
    RunPython("del p\n");
}

// A pickup: the wolf fang (item 2003) lies at (15, 12), beside the sample
// player at (14, 12), whose bag (pack 2) holds its potion in slot 0. Refused
// (no such item, another player's, out of reach, the bag's usable slots all
// taken), the player's client gets the answer (7/19: the map item's ID, the
// answer) and the item stays on the ground, whole; else it goes into the bag
// and the pickup is told (7/3).
TEST_F(SampleScripts, APickupIsRefusedWithItsAnswerOrTakesTheItemIntoTheBag)
{
    struct Case
    {
        const char* Name;
        int AskedID;      // 0: the fang's own ID
        int Owner;        // the player that owns the fang (0: none)
        int X;            // where the fang lies
        int UsableSlots;  // of the bag
        int Answer;       // 0: picked up
    };
    const Case cases[] = {
        {"no item of that ID", 77, 0, 15, 20, 1},
        {"another player's item", 0, 20002, 15, 20, 2},
        {"out of reach", 0, kSampleID, 17, 20, 3},
        {"the bag full", 0, 0, 15, 1, 4},
        {"the player's own item, in reach, a free slot", 0, kSampleID, 15, 20, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Player* player = EnterSamplePlayer();
        ASSERT_NE(player, nullptr);
        const int index = player->GetIndex();
        GameWorld* copy = m_World.Manager()->GetGameWorldByIndex(0);
        RolePack* bag = player->GetItemManager()->GetPack(2);
        ASSERT_NE(bag, nullptr);
        bag->SetCount(c.UsableSlots);

        SingleItem* fang = m_World.Manager()->GetItemFactory()->CreateItem(2003);
        ASSERT_NE(fang, nullptr);
        MapItem* drop = copy->GetMapItemManager()->AddDropItem(c.X, 12, fang, 0, "");
        ASSERT_NE(drop, nullptr);
        drop->SetOwnerType(c.Owner ? 1 : 0);
        drop->SetOwnerID(c.Owner);
        const int dropID = drop->GetID();
        const int id = c.AskedID ? c.AskedID : dropID;

        const size_t from = m_World.Packets.size();
        m_Client.AddPackAsk(index, 6, 7, 1, Bytes().u8(7).u8(1).i32(id));
        m_Client.Process(1, 1, 1);
        std::vector<std::string> answers;
        std::vector<std::string> pickups;
        for (const auto& [destination, bytes] : SentSince(from))
        {
            if (destination != psdClient || bytes.size() < 2)
                continue;
            if (bytes.substr(0, 2) == std::string("\x07\x13", 2))
                answers.push_back(bytes);
            if (bytes.substr(0, 2) == std::string("\x07\x03", 2))
                pickups.push_back(bytes);
        }
        if (c.Answer)
        {
            EXPECT_EQ(answers, std::vector<std::string>{Bytes().u8(7).u8(19).u32(uint32_t(id)).u8(uint8_t(c.Answer))});
            EXPECT_TRUE(pickups.empty());
            ASSERT_EQ(copy->GetMapItemManager()->GetItemByID(dropID), drop) << "the item stays on the ground";
            ASSERT_EQ(drop->GetItem(), fang);
            EXPECT_EQ(fang->GetItemTypeID(), 2003u);
            EXPECT_EQ(fang->GetCount(), 1);
            EXPECT_TRUE(bag->GetAt(1)->IsEmpty());
        }
        else
        {
            EXPECT_TRUE(answers.empty());
            EXPECT_EQ(pickups, std::vector<std::string>{Bytes().u8(7).u8(3).u32(kSampleID).u32(uint32_t(id))});
            EXPECT_EQ(copy->GetMapItemManager()->GetItemByID(dropID), nullptr);
            EXPECT_EQ(bag->GetAt(1)->GetItem(), fang);
        }
        EXPECT_EQ(m_Client.FindScript(Root() + "Fight.py", "OnPickUpItem")->IsError, false);
        // The next case starts with the player gone and the ground bare.
        m_Client.RunPlayerMessageScript(index, "PlayerDisconnect", 9);
        m_Client.Process(1, 1, 1);
        if (copy->GetMapItemManager()->GetItemByID(dropID))
            copy->GetMapItemManager()->DeleteDropItem(dropID);
    }
}

// The Guard of the sample (Chat.py): a talk shows its window with the NPC
// type and its wares; a purchase without the gold is refused, one with it
// takes the potion into the bag's first free slot; the potions of slot 0 sell
// back for half the price of each, and an empty slot sells nothing.
TEST_F(SampleScripts, TheGuardTalksShowsItsWaresAndBuysAndSells)
{
    Player* player = EnterSamplePlayer();
    ASSERT_NE(player, nullptr);
    const int index = player->GetIndex();
    GameWorld* copy = m_World.Manager()->GetGameWorldByIndex(0);
    player->GetPlayerData().Gold = 15;
    auto* guard = new GameNPC(copy);
    copy->GetNPCManager()->AddNPC(guard);
    guard->SetNPCTypeID(1001);
    guard->SetHP(100, 0, false);
    guard->SetVisible(true);
    guard->ChangePos(14, 10);
    const DWORD guardID = DWORD(guard->GetID());
    RolePack* bag = player->GetItemManager()->GetPack(2);
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->GetAt(0)->GetItemTypeID(), 2001u);
    const DWORD potions = DWORD(bag->GetAt(0)->GetCount());
    ASSERT_GT(potions, 1u) << "a stack, each of its items sold";

    const size_t from = m_World.Packets.size();
    m_Client.AddPackAsk(index, 6, 8, 1, Bytes().u8(8).u8(1).u32(guardID).u16(14).u16(12));
    m_Client.AddPackAsk(index, 6, 8, 3, Bytes().u8(8).u8(3).u32(guardID).u16(1).u16(1));
    m_Client.AddPackAsk(index, 6, 8, 3, Bytes().u8(8).u8(3).u32(guardID).u16(0).u16(1));
    m_Client.AddPackAsk(index, 6, 8, 6, Bytes().u8(8).u8(6).u8(2).u8(0));
    m_Client.AddPackAsk(index, 6, 8, 6, Bytes().u8(8).u8(6).u8(2).u8(19));
    m_Client.Process(1, 1, 1);

    std::vector<std::string> shop;
    for (const auto& [destination, bytes] : SentSince(from))
        if (destination == psdClient && bytes.size() >= 2 && bytes[0] == 8)
            shop.push_back(bytes);
    const std::string name = player->GetName();
    const std::string greeting = "Halt! State your business.";
    const std::string window = Bytes()
                                   .u8(8).u8(1).u8(2).u32(guardID)
                                   .u16(WORD(greeting.size())).raw(greeting)
                                   .u8(1).u32(0).u8(BYTE(name.size())).raw(name)
                                   .u32(1001).u8(4).raw("Gate")
                                   // A player without the Guard's mission is offered it.
                                   .u8(3).u16(5).raw("Trade").u16(8).raw("Farewell").u16(6).raw("Wolves");
    // The Guard's shop of the game data (GameData/ShopItem.txt): values 2 and
    // 3 (the item and its price), 1 and 4, 5 (its stack), 6 to 13 (0), the
    // name, then 15 to 22 (0).
    const std::string tail(14, '\0');
    const std::string wares = Bytes()
                                  .u8(8).u8(2).u16(2)
                                  .u16(2001).u16(10).u8(1).u8(1).u32(99).raw(std::string(13, '\0'))
                                  .u8(14).raw("Healing potion").raw(tail)
                                  .u16(2002).u16(200).u8(1).u8(1).u32(1).raw(std::string(13, '\0'))
                                  .u8(10).raw("Iron sword").raw(tail);
    EXPECT_EQ(shop, (std::vector<std::string>{window, wares, Bytes().u8(8).u8(3).u16(2002).u8(2),
                                              Bytes().u8(8).u8(3).u16(2001).u8(1),
                                              Bytes().u8(8).u8(3).u16(2001).u8(1), Bytes().u8(8).u8(3).u16(0).u8(0)}));
    EXPECT_EQ(player->GetPlayerData().Gold, 15u - 10u + 5u * potions);
    EXPECT_TRUE(bag->GetAt(0)->IsEmpty()) << "the potion sold back";
    ASSERT_FALSE(bag->GetAt(1)->IsEmpty()) << "the potion bought";
    EXPECT_EQ(bag->GetAt(1)->GetItemTypeID(), 2001u);
    for (const char* func : {"OnNPCTalk", "OnBuyItemList", "OnPlayerSellItem"})
        EXPECT_FALSE(m_Client.FindScript(Root() + "Chat.py", func)->IsError) << func;
    m_Client.RunPlayerMessageScript(index, "PlayerDisconnect", 9);
    m_Client.Process(1, 1, 1);
}
