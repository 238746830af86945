// Mirror players: copies of a player that a script makes in a world copy from
// the player's save body, and the player managers' part in it.
#include <gtest/gtest.h>

#include <string>

#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "RecordImage.h"
#include "WorldFixture.h"
#include "foundation/Base64.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// The sample map as map 101 whose data map is 7, its lines counted from 5, so
// that every map number a mirror gets tells where it came from.
class MirrorWorld : public WorldFixture
{
public:
    MirrorWorld()
    {
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t7\t2\t0\t5\n");
        Manager()->LoadMapList(list, 0);
        Manager()->SetMapName(SampleMapName());
        Manager()->LoadMap(SampleMapName(), MapFolder());
        Manager()->CreateGameWorlds(2);
    }

    PlayerManager* Players() { return Manager()->GetPlayerManager(); }
    GameWorld* Copy(int index) { return Manager()->GetGameWorldByIndex(index); }

private:
    TempDir m_Dir;
};

// The data record of the player a mirror copies, with fields the mirror must
// carry and fields it must change.
RecordImage SourceRecord(const std::string& name = "Abc", const std::string& accID = "AcC")
{
    RecordImage x(846);
    x.u32(0, 4242);                  // PlayerID
    x.text(4, accID, 65);            // AccID
    x.text(69, name, 33);            // PlayerName
    x.u32(135, 55);                  // LV
    x.u32(236, 999);                 // RealMapID: where the player was
    x.u32(240, 998);                 // MapID
    x.u32(244, 3);                   // CopyMapID
    x.u16(248, 1);                   // PosX
    x.u16(250, 2);                   // PosY
    x.u32(252, 997);                 // FromMapID
    x.u32(677, 996);                 // FromDataMapID
    x.text(436, "secret", 15);       // WarehousePsw
    x.raw(834, "ABCDEFGHIJKL");      // carried, no name
    return x;
}

// A save body: the record, then every section empty: a count of 0 for each
// counted section (missions and their properties two, the pets' block its
// pets and their skills).
std::string SaveBody(const RecordImage& record)
{
    return Base64EncodeStr(record.str() + std::string(56, '\0'));
}
} // namespace

TEST(MirrorPlayer, TheFirstMirrorOfAbc)
{
    MirrorWorld world;
    GameWorld* copy = world.Copy(1);
    LogCapture log;
    Player* mirror = copy->CreateMirrorPlayer(SaveBody(SourceRecord()), 30, 40);
    ASSERT_NE(mirror, nullptr);

    EXPECT_EQ(mirror->GetName(), "Abc@0");
    EXPECT_EQ(mirror->GetAccID(), "acc_0");
    EXPECT_EQ(mirror->GetAccountAccID(), "acc_0");
    EXPECT_EQ(mirror->GetID(), 100000000);
    EXPECT_EQ(mirror->GetMirrorSourceID(), 4242);
    EXPECT_EQ(mirror->GetSessionID(), 0u);
    EXPECT_EQ(mirror->GetCopyMapID(), 1);
    EXPECT_EQ(mirror->GetFromLineID(), 6) << "line of copy 1";
    EXPECT_TRUE(mirror->GetIsFirstLoginInMap());
    EXPECT_EQ(mirror->GetBackupSkip(), 0) << "the backup writes a mirror";
    EXPECT_TRUE(mirror->GetVisible());
    EXPECT_TRUE(mirror->GetInitOK());

    // The record: identity and place changed, everything else as the source's.
    RecordImage expected = SourceRecord();
    expected.u32(0, 100000000).text(4, "acc_0", 65).text(69, "Abc@0", 33);
    expected.u32(236, 101).u32(240, 7).u32(244, 1).u16(248, 30).u16(250, 40);
    expected.u32(252, 101).u32(256, 1).u16(260, 30).u16(262, 40).u32(677, 7);
    EXPECT_EQ(mirror->GetPlayerDataBuffer(), expected.str());

    // Registered with the map and in its copy.
    PlayerManager* players = world.Players();
    EXPECT_EQ(players->FindPlayerByName("Abc@0"), mirror);
    EXPECT_EQ(players->FindPlayerByID(100000000), mirror);
    EXPECT_EQ(players->FindPlayerByAccID("acc_0"), mirror);
    EXPECT_EQ(players->GetUsedCount(), 1);
    EXPECT_TRUE(mirror->GetFBRegistered());
    EXPECT_EQ(mirror->GetGameWorld(), copy);
    EXPECT_EQ(copy->FindGameObj(100000000, 1), mirror);
    EXPECT_TRUE(world.Copy(0)->IsEmpty());

    EXPECT_EQ(log.Count("PlayerManager::RegistFBPlayer curGameWorldIndex = 1", lsInfo), 1);
    // The object warnings, written at the error level ("0x<object>\t<id>\t").
    std::vector<std::string> warnings;
    for (const std::string& line : log.Texts(lsError))
        if (line.rfind("0x", 0) == 0)
            warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 7u);
    // The sections' lines of a login (the items' line names the player object).
    EXPECT_NE(warnings[0].find("\t100000000\t玩家Abc@0 (100000000)登录, 物品总数目 : 0"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(warnings[1], "0x0\t100000000\t100000000 RoleRepeatTimeCount = 0");
    EXPECT_EQ(warnings[2], "0x0\t100000000\t100000000 PlayerHorseTableCount = 0");
    EXPECT_EQ(warnings[3], "0x0\t100000000\t100000000 PlayerGMTableCount = 0");
    EXPECT_EQ(warnings[4], "0x0\t100000000\t100000000 PlayerGmIPCount = 0");
    EXPECT_EQ(warnings[5], "0x0\t100000000\t镜像玩家登入, 地图ID=101, 副本ID=1");
    EXPECT_EQ(warnings[6],
              "0x0\t0\t玩家CreateMirrorPlayer dataMapID = 7, mapID = 101, mapCopyID = 1, lineID = 6, id = 100000000");
    EXPECT_TRUE(log.Texts(lsSystemError).empty());
}

TEST(MirrorPlayer, EachMirrorTakesTheNextNumberAndID)
{
    MirrorWorld world;
    GameWorld* copy = world.Copy(0);
    Player* first = copy->CreateMirrorPlayer(SaveBody(SourceRecord()), 10, 10);
    Player* second = copy->CreateMirrorPlayer(SaveBody(SourceRecord()), 11, 10);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetName(), "Abc@1");
    EXPECT_EQ(second->GetAccID(), "acc_1");
    EXPECT_EQ(second->GetID(), 100000001);
    EXPECT_EQ(second->GetMirrorSourceID(), 4242);
    EXPECT_EQ(copy->GetMapCopyPlayerManager()->GetPlayerCount(), 2);

    // Another character of the same account: its own name is free, but the
    // account with 0 belongs to the first mirror.
    Player* other = copy->CreateMirrorPlayer(SaveBody(SourceRecord("Abd")), 12, 10);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetName(), "Abd@2");
    EXPECT_EQ(other->GetAccID(), "acc_2");
    EXPECT_EQ(other->GetID(), 100000002);
    EXPECT_EQ(world.Players()->FindPlayerByAccID("acc_0"), first);
}

TEST(MirrorPlayer, NamesAreCleanedAndTheNumberAlwaysFits)
{
    MirrorWorld world;
    GameWorld* copy = world.Copy(0);
    const std::string longName = std::string(29, 'a') + "\xB0\xA1" + "b";   // 32 bytes
    const std::string longAcc = std::string(64, 'Q');
    const struct
    {
        std::string name;
        std::string accID;
        std::string mirrorName;
        std::string mirrorAccID;
    } cases[] = {
        {"A\tb%c\r\n", "MiXed", "Abc@0", "mixed_0"},
        // Cut at a character's edge, so that "@0" fits and the mirror never
        // gets the player's own name.
        {longName, "x", std::string(29, 'a') + "@0", "x_0"},
        {"Long", longAcc, "Long@0", std::string(62, 'q') + "_0"},
    };
    for (const auto& c : cases)
    {
        Player* mirror = copy->CreateMirrorPlayer(SaveBody(SourceRecord(c.name, c.accID)), 10, 10);
        ASSERT_NE(mirror, nullptr) << c.mirrorName;
        EXPECT_EQ(mirror->GetName(), c.mirrorName);
        EXPECT_EQ(mirror->GetAccID(), c.mirrorAccID);
        EXPECT_EQ(world.Players()->FindPlayerByName(c.mirrorName), mirror);
    }
}

TEST(MirrorPlayer, ABodyWithoutAWholeRecordLeavesNothingBehind)
{
    MirrorWorld world;
    GameWorld* copy = world.Copy(1);
    PlayerManager* players = world.Players();
    const struct
    {
        const char* what;
        std::string data;
        int bytes;
    } cases[] = {
        {"not Base64", "!!!!", 0},
        {"empty", "", 0},
        {"one byte short", Base64EncodeStr(SourceRecord().str().substr(0, 845)), 845},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(copy->CreateMirrorPlayer(c.data, 30, 40), nullptr) << c.what;
        const auto errors = log.Texts(lsError);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0], "Player::InitFromSaveData save data of " + std::to_string(c.bytes) +
                                 " bytes is shorter than the player record (846 bytes), no mirror is made");
        EXPECT_EQ(log.Count(), 1u) << c.what << ": no other line";
        EXPECT_EQ(players->GetUsedCount(), 0) << c.what;
        EXPECT_EQ(players->OnlineCount(), 0) << c.what;
        EXPECT_TRUE(copy->IsEmpty()) << c.what;
        Player* back = players->GetPlayerByIndex(0);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsEmpty()) << c.what;
        EXPECT_EQ(back->GetPlayerDataBuffer(), std::string(846, '\0')) << c.what;
    }
    EXPECT_EQ(players->GetPlayerCount(), 20) << "the Player taken went back each time";

    // The Player given back is the next one handed out, and makes a good mirror.
    Player* mirror = copy->CreateMirrorPlayer(SaveBody(SourceRecord()), 30, 40);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetIndex(), 0);
    EXPECT_EQ(mirror->GetName(), "Abc@0");
}

TEST(MirrorPlayer, NoFreePlayer)
{
    MirrorWorld world;
    GameWorld* copy = world.Copy(0);
    PlayerManager* players = world.Players();
    ASSERT_NE(players->AddPlayer(0), nullptr);
    // The next free Player holds a player: the pool cannot hand it out.
    players->GetPlayerByIndex(1)->SetID(77);
    LogCapture log;
    EXPECT_EQ(copy->CreateMirrorPlayer(SaveBody(SourceRecord()), 10, 10), nullptr);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"PlayerManager::AddPlayer player->IsEmpty() == false!"});
    EXPECT_EQ(log.Texts(lsSystemError), std::vector<std::string>{"GameWorld::CreateMirrorPlayer  failed!"});
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_EQ(players->OnlineCount(), 0);
    EXPECT_TRUE(copy->IsEmpty());
}

TEST(MirrorPlayer, ClearForgetsTheRecord)
{
    MirrorWorld world;
    Player* mirror = world.Copy(0)->CreateMirrorPlayer(SaveBody(SourceRecord()), 10, 10);
    ASSERT_NE(mirror, nullptr);
    mirror->Clear();
    EXPECT_TRUE(mirror->IsEmpty());
    EXPECT_EQ(mirror->GetPlayerDataBuffer(), std::string(846, '\0'));
    EXPECT_EQ(mirror->GetName(), "");
    EXPECT_EQ(mirror->GetAccID(), "");
    EXPECT_EQ(mirror->GetAccountAccID(), "");
    EXPECT_EQ(mirror->GetMirrorSourceID(), 0);
    EXPECT_EQ(mirror->GetFromLineID(), 0);
    EXPECT_FALSE(mirror->GetInitOK());
    EXPECT_FALSE(mirror->GetFBRegistered());
    EXPECT_FALSE(mirror->GetIsFirstLoginInMap());
}

TEST(PlayerManager, RegistFBPlayer)
{
    MirrorWorld world;
    PlayerManager* players = world.Players();

    // A copy index that names no copy: a copy is drawn and becomes the player's.
    Player* p = players->AddPlayer(0);
    p->SetID(5);
    p->SetCopyMapID(9);
    LogCapture log;
    players->RegistFBPlayer(p);
    const int chosen = p->GetCopyMapID();
    ASSERT_TRUE(chosen == 0 || chosen == 1) << chosen;
    EXPECT_TRUE(p->GetFBRegistered());
    EXPECT_EQ(world.Copy(chosen)->FindGameObj(5, 1), p);
    EXPECT_EQ(log.Count("PlayerManager::RegistFBPlayer curGameWorldIndex = " + std::to_string(chosen), lsInfo), 1);

    // A hosted map that the map records lack: nothing is registered.
    world.Manager()->SetMapID(555);
    Player* q = players->AddPlayer(0);
    q->SetID(6);
    q->SetCopyMapID(1);
    log.Clear();
    players->RegistFBPlayer(q);
    EXPECT_FALSE(q->GetFBRegistered());
    EXPECT_EQ(world.Copy(1)->FindGameObj(6, 1), nullptr);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"curPlayer 6 Login , RegistFBPlayer Error = 555"});
}
