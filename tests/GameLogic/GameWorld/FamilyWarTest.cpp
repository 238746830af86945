// Family wars: who fights in a copy, the war's score and each player's, the
// result record the clients get, and the report of a war's end.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameWorld/Dungeon/FamilyVS.h"
#include "GameLogic/GameWorld/Dungeon/FamilyWarRecord.h"
#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Dungeon/PlayerFamilyWarRecord.h"
#include "GameLogic/GameWorld/Dungeon/tagPlayerFamilyWarResult.h"
#include "PeerSocket.h"
#include "SightRecorder.h"
#include "WorldFixture.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "tests/common/LogCapture.h"
#include "tests/common/ByteList.h"

namespace
{
// A player with a name of its own: a copy lists its players by name too.
class NamedPlayer : public Player
{
public:
    // The ID and the index in the GameServer get the same number, so the player ID recorded with a
    // packet is enough to tell who was sent it.
    NamedPlayer(int id, std::string name) : m_Name(std::move(name))
    {
        SetID(id);
        // Its index in the GameServer: without one nothing is sent.
        SetIndexInGameServer(id);
    }
    std::string GetName() override { return m_Name; }

private:
    std::string m_Name;
};

// A map manager with three copies, copy 1 current, and the players of the
// copies; every packet a player sends is recorded.
class WarWorld : public ::testing::Test
{
protected:
    // The current copy is not the first one. Code that took copy 0 instead of the current one
    // would then show the wrong families in the result.
    void SetUp() override
    {
        m_Manager = m_Fixture.Manager();
        m_Manager->CreateGameWorlds(3);
        m_Manager->SetCurGameWorldIndex(1);
        m_World = m_Manager->GetGameWorldByIndex(1);
    }

    // A player in the copy; `ready` finishes its login.
    Player* Enter(GameWorld* world, int id, bool ready)
    {
        // The name comes from the number of players made so far, read before the new one is added:
        // P0, P1 and so on. It stays unique whatever ID a test passes.
        m_Players.push_back(std::make_unique<NamedPlayer>(id, "P" + std::to_string(m_Players.size())));
        Player* player = m_Players.back().get();
        world->GetMapCopyPlayerManager()->AddPlayer(player);
        if (ready)
            player->SetInitOK(1);
        return player;
    }

    // The packets sent, as (player ID, bytes); every one of them to the
    // player's client with option 0.
    std::vector<std::pair<int, std::string>> Sent()
    {
        // The checks in the loop are EXPECT and not ASSERT, because a fatal googletest assertion
        // needs a function that returns void.
        std::vector<std::pair<int, std::string>> sent;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
        {
            EXPECT_EQ(p.Option, 0);
            EXPECT_EQ(p.Destination, 1);
            sent.emplace_back(p.Player, p.Bytes);
        }
        return sent;
    }

    WorldFixture m_Fixture;
    GameWorldManager* m_Manager = nullptr;
    GameWorld* m_World = nullptr;
    // Destroyed before the manager: they leave it as they go.
    std::vector<std::unique_ptr<NamedPlayer>> m_Players;
    SightRecorder m_Recorder;
};
} // namespace

TEST(tagPlayerFamilyWarResult, Bytes)
{
    // Values of several bytes have different bytes, so a swapped order or a neighbouring field in
    // the wrong place shows. The fixed part is 15 bytes: ID 4, name length 1, job 1, level 2,
    // flags 1, kills 2, reborns 2, secondary attacks 2. "Kay" makes it 18.
    tagPlayerFamilyWarResult r;
    r.PlayerID = 0x01020304;
    r.SetPlayerName("Kay");
    r.Job = 5;
    r.LV = 0x0A0B;
    r.FlagCount = 6;
    r.Kill = 0x0C0D;
    r.RebornCount = 0x0E0F;
    r.SecondaryAttack = 0xFFFE;
    std::string out = "x";
    r.Write(out);
    EXPECT_EQ(out, Bytes({'x', 0x04, 0x03, 0x02, 0x01, 3, 'K', 'a', 'y', 5, 0x0B, 0x0A, 6, 0x0D, 0x0C, 0x0F, 0x0E,
                          0xFE, 0xFF}))
        << "appended to what is there";
    EXPECT_EQ(r.GetLength(), 18);

    r.Clear();
    std::string cleared;
    r.Write(cleared);
    EXPECT_EQ(cleared, std::string(15, '\0')) << "the ID goes too";
    EXPECT_EQ(r.GetPlayerName(), "");
}

TEST(tagPlayerFamilyWarResult, ANameTooLongForItsLengthByteGoesOutCut)
{
    tagPlayerFamilyWarResult r;
    r.PlayerID = 1;
    // The length travels in one byte, where 300 would wrap to 44 and the reader would take the
    // rest of the name for the fields behind it. Cutting the name to 255 keeps both in step: 15 +
    // 255 = 270 bytes, with the job at offset 260.
    r.SetPlayerName(std::string(300, 'n'));
    r.Job = 9;
    EXPECT_EQ(r.GetNameLen(), 255) << "not 300 cut to 8 bits (44)";
    std::string bytes;
    r.Write(bytes);
    ASSERT_EQ(bytes.size(), 15u + 255u);
    EXPECT_EQ(bytes[4], '\xFF');
    EXPECT_EQ(bytes.substr(5, 255), std::string(255, 'n'));
    EXPECT_EQ(bytes.substr(260), Bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "the length matches the bytes that follow";
}

TEST(FamilyVS, NamesAreFieldsOf33Bytes)
{
    FamilyVS vs;
    EXPECT_EQ(vs.GetFamilyID(), 0u);
    EXPECT_EQ(vs.GetFamilyName(), "");
    EXPECT_EQ(vs.GetVSFamilyID(), 0u);
    EXPECT_EQ(vs.GetVSFamilyName(), "");
    EXPECT_EQ(vs.GetFamilyLV(), 0);
    EXPECT_EQ(vs.GetVSFamilyLV(), 0);
    EXPECT_EQ(vs.GetIsAccept(), 0);
    EXPECT_EQ(vs.GetRemainDate(), 0);

    struct Case
    {
        std::string Name;
        std::string Kept;
    };
    // The setter keeps up to 33 characters, so the getter may not depend on a terminator. It
    // differs from reading the GameServer's packet, which leaves 32. The name with a zero inside
    // is given its length of 5, since the literal alone would already end at "ab".
    const Case cases[] = {
        {"Oak", "Oak"},
        {std::string(33, 'F'), std::string(33, 'F')},   // fills the field, no terminator
        {std::string(40, 'G'), std::string(33, 'G')},
        {std::string("ab\0cd", 5), "ab"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name.size());
        // A full field of z comes first, so a shorter or empty name has old letters behind it that
        // must not show through.
        vs.SetFamilyName(std::string(33, 'z'));
        vs.SetFamilyName(c.Name);
        EXPECT_EQ(vs.GetFamilyName(), c.Kept) << "nothing of the old name is left";
        vs.SetVSFamilyName(std::string(33, 'z'));
        vs.SetVSFamilyName(c.Name);
        EXPECT_EQ(vs.GetVSFamilyName(), c.Kept);
    }
}

TEST(FamilyVS, ClearForgetsWhoFightsButKeepsTheLevels)
{
    FamilyVS vs;
    vs.SetFamilyID(11);
    vs.SetFamilyName("Oak");
    vs.SetVSFamilyID(22);
    vs.SetVSFamilyName("Ash");
    vs.SetFamilyLV(3);
    vs.SetVSFamilyLV(-4);
    vs.SetIsAccept(1);
    vs.SetRemainDate(0xFFFF);
    // The pointer is held across Clear: FamilyVS keeps one score object for its life and empties
    // it, so callers may hold on to it. The records of single players inside it are dropped, as
    // the attacker count of 0 shows.
    FamilyWarRecord* record = vs.GetFamilyWarRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(vs.GetFamilyWarRecord(), record) << "made once";
    record->SetWinnerID(11);
    record->GetAttackerPlayer(5);

    vs.Clear();
    EXPECT_EQ(vs.GetFamilyID(), 0u);
    EXPECT_EQ(vs.GetFamilyName(), "");
    EXPECT_EQ(vs.GetVSFamilyID(), 0u);
    EXPECT_EQ(vs.GetVSFamilyName(), "");
    EXPECT_EQ(vs.GetIsAccept(), 0);
    EXPECT_EQ(vs.GetRemainDate(), 0);
    EXPECT_EQ(vs.GetFamilyLV(), 3) << "the levels stay";
    EXPECT_EQ(vs.GetVSFamilyLV(), -4);
    EXPECT_EQ(vs.GetFamilyWarRecord(), record) << "the score is cleared, not replaced";
    EXPECT_EQ(record->GetWinnerID(), 0u);
    EXPECT_EQ(record->GetAttackerCount(), 0);
}

TEST(FamilyWarRecord, EachSideMakesItsPlayersOnce)
{
    FamilyWarRecord war;
    // Asking for a player's record makes it when there is none, so a lookup changes the count of
    // its side. The two sides are separate lists, and the same player ID can stand in both.
    PlayerFamilyWarRecord* a = war.GetAttackerPlayer(7);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(war.GetAttackerPlayer(7), a) << "asked again, the same record";
    PlayerFamilyWarRecord* d = war.GetDefendPlayer(7);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, a) << "the defending side has its own record of the same player";
    EXPECT_EQ(war.GetAttackerCount(), 1);
    EXPECT_EQ(war.GetDefenderCount(), 1);

    EXPECT_EQ(a->GetPlayerID(), 7u);
    EXPECT_EQ(a->GetPlayerName(), "");
    EXPECT_EQ(a->GetJob(), 0);
    EXPECT_EQ(a->GetLV(), 0);
    EXPECT_EQ(a->GetKill(), 0);
    EXPECT_EQ(a->GetRebornCount(), 0);
    EXPECT_EQ(a->GetSecondaryAttack(), 0);
    EXPECT_EQ(a->GetFlagCount(), 0);

    a->SetPlayerName("Kay");
    a->SetJob(2);
    a->SetLV(60);
    a->SetKill(9);
    a->SetRebornCount(1);
    a->SetSecondaryAttack(4);
    a->SetFlagCount(3);
    // Clear on a player's record resets the ID inside it but not the key it is filed under.
    // Afterwards key 7 leads to a record whose GetPlayerID is 0.
    a->Clear();
    EXPECT_EQ(a->GetPlayerID(), 0u) << "the ID is cleared too";
    EXPECT_EQ(a->GetPlayerName(), "");
    EXPECT_EQ(a->GetJob(), 0);
    EXPECT_EQ(a->GetLV(), 0);
    EXPECT_EQ(a->GetKill(), 0);
    EXPECT_EQ(a->GetRebornCount(), 0);
    EXPECT_EQ(a->GetSecondaryAttack(), 0);
    EXPECT_EQ(a->GetFlagCount(), 0);
    EXPECT_EQ(war.GetAttackerPlayer(7), a) << "and the record stays under its key";
    EXPECT_EQ(war.GetAttackerCount(), 1);
}

TEST(FamilyWarRecord, ClearEmptiesTheScore)
{
    FamilyWarRecord war;
    war.SetWinnerID(3);
    war.SetWinnerName("Oak");
    war.SetOccuptNorth(1);
    war.SetOccuptMiddle(2);
    war.SetOccuptSouth(3);
    war.SetFlagTake(4);
    war.SetOccuptTick(-5);
    war.SetTotalOccuptTime(6);
    war.GetAttackerPlayer(1)->SetKill(3);
    war.GetDefendPlayer(2);
    // The counts have to be read before GetAttackerPlayer is called again, because that call adds
    // a player and the attacker count would be 1.
    war.Clear();
    EXPECT_EQ(war.GetWinnerID(), 0u);
    EXPECT_EQ(war.GetWinnerName(), "");
    EXPECT_EQ(war.GetOccuptNorth(), 0);
    EXPECT_EQ(war.GetOccuptMiddle(), 0);
    EXPECT_EQ(war.GetOccuptSouth(), 0);
    EXPECT_EQ(war.GetFlagTake(), 0);
    EXPECT_EQ(war.GetOccuptTick(), 0);
    EXPECT_EQ(war.GetTotalOccuptTime(), 0);
    EXPECT_EQ(war.GetAttackerCount(), 0);
    EXPECT_EQ(war.GetDefenderCount(), 0);
    EXPECT_EQ(war.GetAttackerPlayer(1)->GetKill(), 0) << "made anew";
}

TEST_F(WarWorld, TheSmallestResult)
{
    // The names of the two families come from the current copy's FamilyVS, the winner, the places
    // and the players from the war record itself. In this test both belong to copy 1.
    FamilyVS* vs = m_World->GetGameFB()->GetFamilyVS();
    vs->SetFamilyName("A");
    vs->SetVSFamilyName("B");
    FamilyWarRecord* war = vs->GetFamilyWarRecord();
    war->SetOccuptNorth(1);
    war->SetOccuptMiddle(2);
    war->SetFlagTake(1);
    // The attacker takes the fixed 15 bytes plus 2 for "Jo". With 2 for the head, 5 for the three
    // names, 4 for places and flag and 2 for the counts, the whole is 30.
    PlayerFamilyWarRecord* p = war->GetAttackerPlayer(0x0102);
    p->SetPlayerName("Jo");
    p->SetJob(3);
    p->SetLV(0x0105);
    p->SetFlagCount(2);
    p->SetKill(0x0203);
    p->SetRebornCount(4);
    p->SetSecondaryAttack(0x0506);

    const std::string pack = war->GetResultPack();
    EXPECT_EQ(pack, Bytes({8, 34,                                // head
                           1, 'A', 1, 'B', 0,                    // the families, no winner
                           1, 2, 0, 1,                           // north, middle, south, flag
                           1,                                    // one attacker
                           0x02, 0x01, 0, 0, 2, 'J', 'o', 3, 0x05, 0x01, 2, 0x03, 0x02, 4, 0, 0x06, 0x05,
                           0}));                                 // no defenders
    EXPECT_EQ(pack.size(), 30u);
}

TEST_F(WarWorld, EachSideInAscendingPlayerIDAndTheFamiliesOfTheCurrentCopy)
{
    // The record of copy 0's war, sent while copy 1 is current: the names are
    // copy 1's.
    FamilyVS* own = m_Manager->GetGameWorldByIndex(0)->GetGameFB()->GetFamilyVS();
    own->SetFamilyName("Own");
    FamilyVS* current = m_World->GetGameFB()->GetFamilyVS();
    current->SetFamilyName(std::string(33, 'F'));
    current->SetVSFamilyName("Ash");
    FamilyWarRecord* war = own->GetFamilyWarRecord();
    // The winner's name is stored in the war record, so it is copy 0's, unlike the two family
    // names in front of it. The current family's name fills its 33 bytes and goes out whole, with
    // 33 as its length.
    war->SetWinnerName("Ash");
    war->SetOccuptSouth(0xFF);
    // Added out of order, and the kills equal the ID. A record that was sorted by ID but filled
    // from another player would show in the bytes.
    for (DWORD id : {30u, 10u, 20u})
        war->GetAttackerPlayer(id)->SetKill(WORD(id));
    // An ID whose lowest three bytes are 0 proves that all four are written; cut to 16 bits it
    // would be 0.
    war->GetDefendPlayer(0x01000000)->SetPlayerName("D");

    std::string expected = Bytes({8, 34, 33}) + std::string(33, 'F') + Bytes({3, 'A', 's', 'h', 3, 'A', 's', 'h'});
    expected += Bytes({0, 0, 0xFF, 0, 3});
    for (int id : {10, 20, 30})
        expected += Bytes({id, 0, 0, 0, 0, 0, 0, 0, 0, id, 0, 0, 0, 0, 0});
    expected += Bytes({1, 0, 0, 0, 1, 1, 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(war->GetResultPack(), expected);
}

TEST_F(WarWorld, ASideCarriesAtMost255Players)
{
    FamilyWarRecord* war = m_World->GetGameFB()->GetFamilyVS()->GetFamilyWarRecord();
    // Added from 300 down to 1, so a cut that kept the first ones added would send 300 to 46
    // instead of 1 to 255.
    for (DWORD id = 300; id >= 1; --id)
        war->GetAttackerPlayer(id);
    war->GetDefendPlayer(9);
    const std::string pack = war->GetResultPack();
    // Without players a result has 11 bytes: head 2, three empty names 3, places and flag 4, two
    // counts 2. The attackers start at offset 10, right after their count, and the defenders'
    // count follows the last of them at 10 + 255 * 15 = 3835.
    ASSERT_EQ(pack.size(), 11u + 255u * 15u + 15u);
    EXPECT_EQ(pack.substr(0, 10), Bytes({8, 34, 0, 0, 0, 0, 0, 0, 0, 255})) << "the count says what follows";
    EXPECT_EQ(pack.substr(10, 4), Bytes({1, 0, 0, 0})) << "the lowest IDs first";
    EXPECT_EQ(pack.substr(10 + 254 * 15, 4), Bytes({255, 0, 0, 0}));
    EXPECT_EQ(pack.substr(10 + 255 * 15), Bytes({1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "then the defenders";
}

TEST_F(WarWorld, TheResultGoesToThePlayersOfTheCurrentCopyWhoseLoginIsFinished)
{
    FamilyVS* vs = m_World->GetGameFB()->GetFamilyVS();
    vs->SetFamilyName("A");
    FamilyWarRecord* war = vs->GetFamilyWarRecord();
    war->SetFlagTake(2);
    Enter(m_World, 5, true);
    Enter(m_World, 6, false);                                // still logging in
    Enter(m_World, 7, true);
    Enter(m_Manager->GetGameWorldByIndex(0), 8, true);       // another copy
    // The player enters with a valid ID and loses it afterwards, so the copy still lists it when
    // the result goes out.
    Player* gone = Enter(m_World, 9, true);
    gone->SetID(0);                                          // a slot without a player
    // Whatever was sent while the players entered is dropped, so that the list holds just what
    // NotifyAllRecord sends.
    m_Recorder.Reset();
    LogCapture log;

    war->NotifyAllRecord();
    const std::string result = Bytes({8, 34, 1, 'A', 0, 0, 0, 0, 0, 2, 0, 0});
    const std::vector<std::pair<int, std::string>> expected = {{5, result}, {7, result}};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{}) << "the empty slot is passed over, not sent to";
}

TEST_F(WarWorld, OnePlayerGetsTheResultOnlyWhenReady)
{
    FamilyWarRecord* war = m_World->GetGameFB()->GetFamilyVS()->GetFamilyWarRecord();
    Player* ready = Enter(m_World, 5, true);
    Player* loggingIn = Enter(m_World, 6, false);
    Player* elsewhere = Enter(m_Manager->GetGameWorldByIndex(2), 7, true);
    Player* empty = Enter(m_World, 8, true);
    empty->SetID(0);
    m_Recorder.Reset();
    LogCapture log;

    // Three refusals in a row: no player, a login not finished and an ID of 0. The fourth player
    // is no refusal although it stands in copy 2: one player is served wherever it is, while
    // NotifyAllRecord goes through the current copy.
    war->NotifyPlayerRecord(nullptr);
    war->NotifyPlayerRecord(loggingIn);
    war->NotifyPlayerRecord(empty);
    EXPECT_TRUE(m_Recorder.Packets.empty());

    const std::string result = Bytes({8, 34, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    war->NotifyPlayerRecord(ready);
    war->NotifyPlayerRecord(elsewhere);   // the player's own copy does not matter
    const std::vector<std::pair<int, std::string>> expected = {{5, result}, {7, result}};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(WarWorld, WithoutACurrentCopyThereIsNoResult)
{
    // The score is fetched through m_World, which stays valid when no copy is current. It also has
    // an attacker, so the empty result comes from the missing copy and not from an empty score.
    FamilyWarRecord* war = m_World->GetGameFB()->GetFamilyVS()->GetFamilyWarRecord();
    war->GetAttackerPlayer(5);
    Player* ready = Enter(m_World, 5, true);
    m_Manager->SetCurGameWorldIndex(-1);
    m_Recorder.Reset();
    LogCapture log;
    EXPECT_EQ(war->GetResultPack(), "");
    war->NotifyAllRecord();
    war->NotifyPlayerRecord(ready);
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(log.Count(), 0u) << "and nothing is reported";
}

TEST(GameFB, TheFamilyWarIsMadeOnceAndClearedWithTheDungeon)
{
    GameFB fb;
    FamilyVS* vs = fb.GetFamilyVS();
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(fb.GetFamilyVS(), vs);
    vs->SetFamilyID(4);
    vs->SetVSFamilyName("Ash");
    vs->SetFamilyLV(2);
    vs->GetFamilyWarRecord()->GetDefendPlayer(3);
    // The static dictionary is the counterpart to the family war: Clear empties the war's names,
    // IDs and players but leaves this entry at 1.
    fb.SetStaticGameFBDict("runs", 1);

    fb.Clear();
    EXPECT_EQ(fb.GetFamilyVS(), vs) << "kept for the life of the dungeon state";
    EXPECT_EQ(vs->GetFamilyID(), 0u);
    EXPECT_EQ(vs->GetVSFamilyName(), "");
    EXPECT_EQ(vs->GetFamilyLV(), 2);
    EXPECT_EQ(vs->GetFamilyWarRecord()->GetDefenderCount(), 0);
    EXPECT_EQ(fb.GetStaticGameFBDictByKey("runs"), 1);
}

TEST(GameFB, TheEndOfTheWarGoesToTheGameServer)
{
    WorldFixture world;
    world.Manager()->CreateGameWorlds(1);
    // The peer stands in for the GameServer on a real local connection. Start, Connect and Accept
    // have to succeed in that order before anything is reported, or there would be no frame to
    // read.
    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());

    GameFB* fb = world.Manager()->GetGameWorldByIndex(0)->GetGameFB();
    // The report takes its family IDs from the GameFB it is called on, so it works without a
    // current copy, unlike the result pack, which stays empty then.
    ASSERT_EQ(world.Manager()->GetCurGameWorldIndex(), -1) << "no copy is current";
    fb->GetFamilyVS()->SetFamilyID(0x01020304);
    fb->GetFamilyVS()->SetVSFamilyID(0xA0B0C0D0);
    fb->SendToFamilyVSListMapFamilyWarEnd(-2);
    // Nobody has asked for the family war of this dungeon state yet. The report makes it on the
    // way, and its two new family IDs go out as 0.
    GameFB fresh;
    fresh.SendToFamilyVSListMapFamilyWarEnd(7);   // makes its family war first

    // u32 length of what follows, frame type 0, then session u32, index u16,
    // kind 6, header bytes 7 and 8, then the record: head 8/3, the value and
    // the two family IDs.
    const std::string head = Bytes({0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 6, 0, 0});
    // The length 0x18 is 24: 10 bytes of frame header after the length field and 14 of record,
    // namely head 2, value 4 and two IDs of 4. The value is signed, so -2 goes out as FE FF FF FF,
    // lowest byte first.
    EXPECT_EQ(peer.ReadFrame(), head + Bytes({8, 3, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0,
                                              0xA0}));
    EXPECT_EQ(peer.ReadFrame(), head + Bytes({8, 3, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_NE(fresh.GetFamilyVS(), nullptr);
    process->Stop();
}
