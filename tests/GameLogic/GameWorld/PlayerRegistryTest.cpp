// The map's player manager and a copy's player list: registration, lookups,
// players pushed out by a newcomer under their name, ID or account, deletion,
// the copy's broadcasts and exam billboard, and the records for the
// GameServer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "PeerSocket.h"
#include "WorldFixture.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// One recorded send. The bytes are copied into a string, so a test can still compare them after
// the call that sent them has returned. Destination keeps the number handed to the sink, which
// tells a save from other traffic.
struct Sent
{
    int PlayerID;
    std::string Bytes;
    int Destination;
};

// Map 101 with two copies, every packet of a player recorded.
class Registry : public ::testing::Test, public IPlayerPacketSink
{
protected:
    // Brings up the map from its list row, then its name, its map data and finally the two copies,
    // so that Join finds copies 0 and 1. The sink is static on Player and thus shared by all
    // players, so the previous one is remembered before this fixture takes its place.
    void SetUp() override
    {
        // Later tests rest on this row: data map 7 is what a player reports as its map ID, the 2
        // matches the copies created below, and 5 is the line number of copy 0.
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t7\t2\t0\t5\n");
        m_World.Manager()->LoadMapList(list, 0);
        m_World.Manager()->SetMapName(SampleMapName());
        m_World.Manager()->LoadMap(SampleMapName(), WorldFixture::MapFolder());
        m_World.Manager()->CreateGameWorlds(2);
        m_OldSink = Player::GetPacketSink();
        Player::SetPacketSink(this);
    }
    // The static sink outlives the fixture. Left in place, it would point to a destroyed object as
    // soon as another test sends something.
    void TearDown() override { Player::SetPacketSink(m_OldSink); }

    // Builds the string from data and length instead of up to a terminator, because the records
    // are binary and contain zero bytes.
    void OnPlayerSend(Player& player, const char* data, int length, int /*option*/, int destination) override
    {
        Packets.push_back({player.GetID(), std::string(data, size_t(length)), destination});
    }

    PlayerManager* Players() { return m_World.Manager()->GetPlayerManager(); }
    GameWorld* Copy(int index) { return m_World.Manager()->GetGameWorldByIndex(index); }

    // A player as its login leaves it: its record read, an index in the
    // GameServer, initialised, registered with the map and its copy.
    Player* Join(int id, const std::string& name, const std::string& accID, int copy = 0)
    {
        // The number given here need not be the player's ID, which SetID writes separately. A test
        // below takes a player with 5 and gives it ID 40.
        Player* p = Players()->AddPlayer(DWORD(id));
        p->SetID(id);
        // ID, name and account have to be in place before RegistPlayer runs, since these are the
        // keys the manager lists the player under. The copy index likewise comes before
        // RegistFBPlayer, which gets no copy argument and takes it from the player.
        SetFixedText(p->GetPlayerData().PlayerName, 33, name);
        SetFixedText(p->GetPlayerData().AccID, 65, accID);
        p->SetCopyMapID(copy);
        p->SetIndexInGameServer(id);
        p->SetIsFirstLoginInMap(true);
        // Marks the player as initialised, without which a copy's broadcast passes it over. The
        // broadcast test sets it back to 0 to get a player that is still loading.
        p->GetLifeState().InitOK = 1;
        Players()->RegistPlayer(p);
        Players()->RegistFBPlayer(p);
        return p;
    }

    std::vector<Sent> Packets;

private:
    WorldFixture m_World;
    TempDir m_Dir;
    IPlayerPacketSink* m_OldSink = nullptr;
};

// Counts the calls of the handler that runs when the last player is gone. It is a global so that a
// lambda without captures can reach it, which also means a test must zero it before use.
int g_AllLeftCalls = 0;
} // namespace

// The higher ID joins first, so finding player 10 at position 0 shows the order comes from sorting
// and not from arrival. The two players sit in different copies to show that the map's manager
// sees both while each copy sees its own.
TEST_F(Registry, LookupsByIDNameAndAccount)
{
    Player* a = Join(30, "Abc", "acc1");
    Player* b = Join(10, "Def", "acc2", 1);
    EXPECT_EQ(Players()->FindPlayerByID(30), a);
    EXPECT_EQ(Players()->FindPlayerByName("Def"), b);
    EXPECT_EQ(Players()->FindPlayerByAccID("acc1"), a);
    EXPECT_EQ(Players()->FindPlayerByName("abc"), nullptr) << "names compare byte for byte";
    EXPECT_EQ(Players()->FindPlayerByID(11), nullptr);
    EXPECT_EQ(Players()->OnlineCount(), 2);
    // Reads by position depend on the searches above having sorted the list. Without a search
    // after the last registration, the newest player may still stand at the end.
    EXPECT_EQ(Players()->OnlineAt(0), b) << "ascending IDs as of the last search";
    EXPECT_EQ(Copy(0)->GetMapCopyPlayerManager()->FindPlayerByID(30), a);
    EXPECT_EQ(Copy(1)->GetMapCopyPlayerManager()->FindPlayerByName("Def"), b);
    EXPECT_EQ(Copy(0)->GetMapCopyPlayerManager()->FindPlayerByID(10), nullptr) << "each copy lists its own";
}

TEST_F(Registry, RegisteringAgainMovesOnlyTheOwnEntries)
{
    Player* a = Join(30, "Abc", "acc1");
    // The name is changed in the record alone, with no index update. Registering again therefore
    // has to drop the entry under Abc even though the record no longer holds that name, or a
    // lookup would still find the player by it.
    SetFixedText(a->GetPlayerData().PlayerName, 33, "Renamed");
    Players()->RegistPlayer(a);
    EXPECT_FALSE(a->IsEmpty()) << "a player never pushes itself out";
    EXPECT_EQ(Players()->FindPlayerByName("Renamed"), a);
    EXPECT_EQ(Players()->FindPlayerByName("Abc"), nullptr);
    EXPECT_EQ(Players()->OnlineCount(), 1);
    // A packet here would be the save that goes out when a player is pushed out.
    EXPECT_TRUE(Packets.empty());
}

// A newcomer under a registered player's name, ID or account pushes that
// player out; its save goes to the database server before it is cleared.
TEST_F(Registry, APlayerPushedOutIsSavedBeforeItIsCleared)
{
    struct Case
    {
        const char* What;
        int ID;
        const char* Name;
        const char* AccID;
    };
    // Each case shares exactly one key with the registered player and differs in the other two, so
    // a push-out can be put down to that key. With ID 31, name Abc and account other, for example,
    // the name alone clashes.
    for (const Case& c : {Case{"same name", 31, "Abc", "other"}, Case{"same ID", 30, "Other", "other"},
                          Case{"same account", 31, "Other", "acc1"}})
    {
        Player* old = Join(30, "Abc", "acc1");
        old->GetPlayerData().LV = 55;
        // Taken while the player is still whole, since being pushed out clears the record it is
        // built from. The level is set first so that the save carries 55 and would differ from one
        // built out of a cleared record.
        const std::string expectedSave = old->GetPackSaveData(1, 80);
        Packets.clear();
        // Capturing starts after the first player has joined, so the count below covers what the
        // newcomer causes.
        LogCapture log;
        Player* newcomer = Join(c.ID, c.Name, c.AccID);
        ASSERT_EQ(Packets.size(), 1u) << c.What;
        EXPECT_EQ(Packets[0].PlayerID, 30) << c.What;
        EXPECT_EQ(Packets[0].Destination, 2) << c.What;
        EXPECT_EQ(Packets[0].Bytes, expectedSave) << c.What << ": the level it reached is saved";
        EXPECT_TRUE(old->IsEmpty()) << c.What;
        EXPECT_EQ(Players()->FindPlayerByName(c.Name), newcomer) << c.What;
        EXPECT_EQ(Players()->FindPlayerByAccID(c.AccID), newcomer) << c.What;
        // Three separate counts must agree: players registered with the map, pool objects in use,
        // and players listed in the copy. A push-out that missed one of them would leave 2 there.
        EXPECT_EQ(Players()->OnlineCount(), 1) << c.What;
        EXPECT_EQ(Players()->GetUsedCount(), 1) << c.What;
        EXPECT_EQ(Copy(0)->GetMapCopyPlayerManager()->GetPlayerCount(), 1) << c.What;
        EXPECT_EQ(log.Count("saved and removed for player index"), 1) << c.What;
        // Asking the pool for another player and getting the same pointer shows the object really
        // went back. It is returned at once, and the newcomer is deleted, so the next case starts
        // with no one registered.
        Player* reused = Players()->AddPlayer(99);
        EXPECT_EQ(reused, old) << c.What << ": its object is free again";
        Players()->ReturnPlayer(reused);
        Players()->DeletePlayerByIndex(newcomer->GetIndex());
        Packets.clear();
    }
}

TEST_F(Registry, DeletionReturnsThePlayerAndLeavesItsCopy)
{
    Player* a = Join(30, "Abc", "acc1");
    Join(10, "Def", "acc2");
    g_AllLeftCalls = 0;
    // The handler is static like the sink, so it has to be taken off again at the end of the test,
    // or it would stay set for later ones.
    PlayerManager::SetOnAllPlayersLeft([] { ++g_AllLeftCalls; });
    // Puts the copy in the closing state while two players are inside. The first deletion must
    // leave this state alone, and the second must bring it to 0.
    Copy(0)->SetOpenState(2);
    LogCapture log;
    // Deletion takes the index of the pool object, not the player ID. Here player 30 has index 0,
    // as the log line expected below shows.
    Players()->DeletePlayerByIndex(a->GetIndex());
    EXPECT_TRUE(a->IsEmpty());
    EXPECT_EQ(Players()->FindPlayerByID(30), nullptr);
    EXPECT_EQ(Players()->FindPlayerByName("Abc"), nullptr);
    EXPECT_EQ(Players()->FindPlayerByAccID("acc1"), nullptr);
    EXPECT_EQ(Copy(0)->GetMapCopyPlayerManager()->GetPlayerCount(), 1);
    EXPECT_EQ(log.Count("PlayerManager::DeletePlayerByIndex(0) ID(30), curPlayer->GetFBRegistered() = 1 fbIndex = 0"), 1);
    EXPECT_EQ(g_AllLeftCalls, 0);
    EXPECT_EQ(Copy(0)->GetOpenState(), 2) << "players remain";

    Players()->DeletePlayerByIndex(Players()->FindPlayerByID(10)->GetIndex());
    EXPECT_EQ(g_AllLeftCalls, 1) << "the last player gone: the backup runs";
    EXPECT_EQ(Copy(0)->GetOpenState(), 0) << "an emptied closing copy is reset";
    EXPECT_EQ(log.Count(", On Close FB"), 1);
    EXPECT_EQ(Players()->GetUsedCount(), 0);

    log.Clear();
    // The pointer stays usable after deletion because the pool keeps the object, so its index now
    // names an empty player.
    Players()->DeletePlayerByIndex(a->GetIndex());
    Players()->DeletePlayerByIndex(-1);
    Players()->DeletePlayerByIndex(500);
    EXPECT_EQ(log.Count(), 0u) << "an empty player and an index outside the pool change nothing";
    PlayerManager::SetOnAllPlayersLeft(nullptr);
}

// The map's manager and the copy each keep their own name index, and updating one leaves the other
// as it was. A rename must therefore go to both.
TEST_F(Registry, NameIndexUpdates)
{
    Player* a = Join(30, "Abc", "acc1");
    Player* d = Join(10, "Def", "acc2");
    EXPECT_FALSE(Players()->UpdatePlayerNameIndex("Nobody", "X"));
    EXPECT_EQ(Players()->FindPlayerByName("Abc"), a) << "an unknown old name changes nothing";
    EXPECT_TRUE(Players()->UpdatePlayerNameIndex("Abc", "Xyz"));
    EXPECT_EQ(Players()->FindPlayerByName("Xyz"), a);
    EXPECT_EQ(Players()->FindPlayerByName("Abc"), nullptr);

    MapCopyPlayerManager* copy = Copy(0)->GetMapCopyPlayerManager();
    EXPECT_TRUE(copy->UpdatePlayerNameIndex("Abc", "Xyz"));
    EXPECT_EQ(copy->FindPlayerByName("Xyz"), a);
    // The entry under Abc was moved by the update before, so the old name is now unknown and the
    // call returns false.
    EXPECT_FALSE(copy->UpdatePlayerNameIndex("Abc", "Q"));

    // A new name that is taken: the old entry goes all the same, the new name
    // stays with its holder.
    EXPECT_FALSE(Players()->UpdatePlayerNameIndex("Xyz", "Def"));
    EXPECT_FALSE(copy->UpdatePlayerNameIndex("Xyz", "Def"));
    // After the refused update the player can no longer be found by name at all, neither under the
    // old one nor the new. A caller that gets false cannot assume the old entry survived.
    EXPECT_EQ(Players()->FindPlayerByName("Xyz"), nullptr);
    EXPECT_EQ(copy->FindPlayerByName("Xyz"), nullptr);
    EXPECT_EQ(Players()->FindPlayerByName("Def"), d);
    EXPECT_EQ(copy->FindPlayerByName("Def"), d);
}

// A player renamed to a name that another player holds, its entry refused,
// takes no entry of the other player along when it leaves.
TEST_F(Registry, ALeavingPlayerTakesOnlyItsOwnNameEntry)
{
    Player* a = Join(30, "Abc", "acc1");
    Player* d = Join(10, "Def", "acc2");
    // The record now says Def while both updates below are refused, which leaves this player
    // without a name entry and the other player still holding Def. Removing whatever entry the
    // record's name leads to would then strike the wrong player.
    SetFixedText(a->GetPlayerData().PlayerName, 33, "Def");
    EXPECT_FALSE(Players()->UpdatePlayerNameIndex("Abc", "Def"));
    EXPECT_FALSE(Copy(0)->GetMapCopyPlayerManager()->UpdatePlayerNameIndex("Abc", "Def"));
    LogCapture log;
    Players()->DeletePlayerByIndex(a->GetIndex());
    EXPECT_TRUE(a->IsEmpty());
    EXPECT_EQ(Players()->FindPlayerByName("Def"), d);
    EXPECT_EQ(Copy(0)->GetMapCopyPlayerManager()->FindPlayerByName("Def"), d);
    // The removal notices that the entry belongs to someone else, leaves it and logs an error in
    // each of the two managers. The rest of the deletion still runs, as the ID and account lookups
    // below show.
    EXPECT_EQ(log.Count("PlayerManager::DeletePlayerByIndex m_PlayersByName delete Def failed!", lsError), 1);
    EXPECT_EQ(log.Count("MapCopyPlayerManager::DeletePlayer delete playe name = Def failed!", lsError), 1);
    EXPECT_EQ(Players()->FindPlayerByID(30), nullptr);
    EXPECT_EQ(Players()->FindPlayerByAccID("acc1"), nullptr);
}

TEST_F(Registry, ACopyListsByIDInTheOrderOfItsLastSearch)
{
    MapCopyPlayerManager* copy = Copy(0)->GetMapCopyPlayerManager();
    Join(30, "A", "a");
    Join(10, "B", "b");
    Join(20, "C", "c");
    ASSERT_EQ(copy->GetPlayerCount(), 3);
    // Players arrive as 30, 10, 20 but are listed as 10, 30, 20: the first two are already sorted
    // when 20 is added at the end. Code that walks the copy by index must not count on ascending
    // IDs.
    EXPECT_EQ(copy->GetPlayerByIndex(0)->GetID(), 10);
    EXPECT_EQ(copy->GetPlayerByIndex(1)->GetID(), 30);
    EXPECT_EQ(copy->GetPlayerByIndex(2)->GetID(), 20);
    // No player has ID 1, yet the search still sorts the list, giving 10, 20, 30. A lookup made in
    // the middle of a walk by index can therefore move players under it.
    copy->FindPlayerByID(1);
    EXPECT_EQ(copy->GetPlayerByIndex(1)->GetID(), 20) << "a search sorts the list";

    // A name already listed adds nothing; an ID already listed the name only.
    Player* sameName = Players()->AddPlayer(5);
    sameName->SetID(40);
    SetFixedText(sameName->GetPlayerData().PlayerName, 33, "A");
    LogCapture log;
    copy->AddPlayer(sameName);
    EXPECT_EQ(log.Count("MapCopyPlayerManager::AddPlayer duplicate player name = A"), 1);
    EXPECT_EQ(copy->FindPlayerByID(40), nullptr);
    Player* sameID = Players()->AddPlayer(6);
    sameID->SetID(30);
    SetFixedText(sameID->GetPlayerData().PlayerName, 33, "E");
    copy->AddPlayer(sameID);
    EXPECT_EQ(log.Count("MapCopyPlayerManager::AddPlayer duplicate player id = 30"), 1);
    // The name is entered before the ID is refused, so E is found although the player is missing
    // from the ID list. The player count follows that list and stays at 3.
    EXPECT_EQ(copy->FindPlayerByName("E"), sameID);
    EXPECT_EQ(copy->GetPlayerCount(), 3);
}

TEST_F(Registry, ACopyBroadcastsToItsInitialisedPlayers)
{
    MapCopyPlayerManager* copy = Copy(0)->GetMapCopyPlayerManager();
    Join(1, "A", "a");
    Player* loading = Join(2, "B", "b");
    loading->GetLifeState().InitOK = 0;
    Join(3, "C", "c", 1);
    // The 2 returned is not the number of packets sent, for a single packet goes out.
    EXPECT_EQ(copy->BroadcastToInitPlayers("hi", 2), 2);
    ASSERT_EQ(Packets.size(), 1u) << "neither the loading player nor another copy's";
    EXPECT_EQ(Packets[0].PlayerID, 1);
    EXPECT_EQ(Packets[0].Bytes, "hi");

    Packets.clear();
    copy->Broadcast_BeginExam();
    copy->Broadcast_EndExam();
    // Two calls with one initialised player in the copy make two packets. The begin and end
    // records differ in their last byte alone, 1 against 0.
    ASSERT_EQ(Packets.size(), 2u);
    EXPECT_EQ(Packets[0].Bytes, Bytes().u8(19).u8(1).u8(2).u8(1).b);
    EXPECT_EQ(Packets[1].Bytes, Bytes().u8(19).u8(1).u8(2).u8(0).b);

    Packets.clear();
    copy->GetExam()->SetSubjectIndex(3);
    copy->GetExam()->SetSubject("Q?");
    copy->GetExam()->AddOption("y");
    copy->Broadcast_SubjectToAllPlayer();
    ASSERT_EQ(Packets.size(), 1u);
    // After the two leading bytes come the subject index 3, the text behind its length byte, the
    // number of options, and each option behind a length byte of its own.
    EXPECT_EQ(Packets[0].Bytes, Bytes().u8(19).u8(2).u8(3).u8(2).raw("Q?").u8(1).u8(1).raw("y").b);
    // Sending the question also stamps the copy with the world's current tick.
    EXPECT_EQ(copy->GetSendSubjectTick(), static_cast<DWORD>(curGameWorldManager()->GetTick()));
}

TEST_F(Registry, TheExamBillboardRanksTheCopysPlayers)
{
    MapCopyPlayerManager* copy = Copy(0)->GetMapCopyPlayerManager();
    // Players A to E get these marks in turn. The two marks of 50 test the tie: B and D keep the
    // order of their IDs, so the ranking is B, D, C, A, E.
    const int marks[] = {10, 50, 30, 50, 0};
    std::vector<Player*> players;
    for (int i = 0; i < 5; ++i)
    {
        players.push_back(Join(i + 1, std::string(1, char('A' + i)), std::string(1, char('a' + i))));
        players.back()->GetPlayerExam()->SetMark(marks[i]);
    }
    copy->SortExamPlayerAndBroadcastAll(3);
    // The 3 after the leading bytes is the number of entries, each made of a length byte, the name
    // and a 16-bit mark.
    const Bytes billboard = Bytes().u8(19).u8(4).u8(3).u8(1).raw("B").u16(50).u8(1).raw("D").u16(50).u8(1).raw("C").u16(30);
    ASSERT_EQ(Packets.size(), 5u) << "every initialised player, those after the first three too";
    for (const Sent& s : Packets)
        EXPECT_EQ(s.Bytes, billboard.b);
    // Places count from 0 and are set for those beyond the broadcast three as well: A, with mark
    // 10, is fourth and gets 3, while E gets 4.
    const int places[] = {3, 0, 2, 1, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(players[size_t(i)]->GetPlayerExam()->GetBillboardIndex(), places[i]) << i;

    Packets.clear();
    players[0]->GetPlayerExam()->SetMark(70000);
    copy->SortExamPlayerAndBroadcastAll(1);
    ASSERT_FALSE(Packets.empty());
    // 70000 does not fit in 16 bits, and 70000 - 65536 = 4464 is what the client receives.
    EXPECT_EQ(Packets[0].Bytes, Bytes().u8(19).u8(4).u8(1).u8(1).raw("A").u16(4464).b) << "a mark cut to 16 bits";
}

TEST(PlayerExam, TheQuestionAsTheClientGetsIt)
{
    PlayerExam exam;
    // An exam with nothing set still gives a complete record: index 0, text length 0 and no
    // options.
    EXPECT_EQ(exam.GetSubjectPack(), Bytes().u8(19).u8(2).u8(0).u8(0).u8(0).b);
    exam.SetSubjectIndex(3);
    // The explicit length of 5 is needed to get the zero byte into the string. From the bare
    // literal the string would end at ab by itself, and the cut would go untested.
    exam.SetSubject(std::string("ab\0cd", 5));
    exam.AddOption("x");
    exam.AddOption("yz");
    EXPECT_EQ(exam.GetSubject(), "ab") << "up to the first zero byte";
    EXPECT_EQ(exam.GetSubjectPack(), Bytes().u8(19).u8(2).u8(3).u8(2).raw("ab").u8(2).u8(1).raw("x").u8(2).raw("yz").b);
    EXPECT_EQ(exam.GetOption(1), "yz");
    LogCapture log;
    // With two options the valid indexes are 0 and 1. One step outside on either side returns an
    // empty text and logs an error.
    EXPECT_EQ(exam.GetOption(-1), "");
    EXPECT_EQ(exam.GetOption(2), "");
    EXPECT_EQ(log.Texts(lsError), (std::vector<std::string>{"PlayerExam::GetOption index = -1 out of bound!",
                                                              "PlayerExam::GetOption index = 2 out of bound!"}));
    exam.AddOption("w");
    exam.ClearOption();
    EXPECT_EQ(exam.GetOptionCount(), 0);

    exam.SetMark(5);
    exam.SetExamLibName("bank");
    exam.SetSendSubjectTick(9);
    exam.Clear();
    EXPECT_EQ(exam.GetMark(), 0);
    EXPECT_EQ(exam.GetExamLibName(), "");
    EXPECT_EQ(exam.GetSendSubjectTick(), 0u);
    // Clear must also reset the subject index and text, which this record shows; the options were
    // already gone through ClearOption.
    EXPECT_EQ(exam.GetSubjectPack(), Bytes().u8(19).u8(2).u8(0).u8(0).u8(0).b);

    // A text longer than its length byte can say goes cut: the record always
    // says what it carries.
    exam.SetSubject(std::string(300, 'q'));
    // The length byte holds at most 255. Uncut, 300 characters would be announced as 300 - 256 =
    // 44, and the client would read the remaining text as options.
    EXPECT_EQ(exam.GetSubjectPack(), Bytes().u8(19).u8(2).u8(0).u8(255).raw(std::string(255, 'q')).u8(0).b);
}

// The world notice and the answer to a position query go to the GameServer
// on behalf of no player (index 0xFFFF, kind 6).
TEST(PlayerManagerRecords, WorldNoticeAndQueryAnswerReachTheGameServer)
{
    WorldFixture fixture;
    // Plays the GameServer's end of the connection, so the test reads what really crosses the
    // socket. It must have accepted before anything is sent.
    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    // Builds the expected frame around a record. The length field does not count its own four
    // bytes: the header fields after it make 1 + 4 + 2 + 1 + 1 + 1 = 10, so a record of 29 bytes
    // is announced as 39.
    auto frame = [](const Bytes& data) {
        return Bytes().u32(static_cast<uint32_t>(10 + data.b.size())).u8(0).u32(0).u16(0xFFFF).u8(6).u8(0).u8(0).raw(data).b;
    };
    PlayerManager* players = fixture.Manager()->GetPlayerManager();

    players->BroadcastCountry_NotifyCode(1, 0x01020304, "KEY", {tagNotifyStr{7, ""}, tagNotifyStr{0, "ab"}});
    // Each notify string is written as its 32-bit number, a length byte and the text. The empty
    // text of the first one still takes its length byte, 0, so the reader stays in step.
    const Bytes notice =
        Bytes().u8(2).u8(16).u8(1).u8(255).u8(0).u32(0x01020304).u8(3).raw("KEY").u8(2).u32(7).u8(0).u32(0).u8(2).raw("ab");
    EXPECT_EQ(peer.ReadFrame(), frame(notice));

    players->GameServer_QueryPlayerResult(42, 3, 99, "abcde", "0123456789", 10);
    const Bytes answer = Bytes().u8(6).u8(4).u32(42).u8(3).u32(99).u8(5).raw("abcde").u16(10).raw("0123456789");
    // Checks the expectation itself: 1 + 1 + 4 + 1 + 4 + 1 + 5 + 2 + 10 = 29. The name has a
    // one-byte length, the data after it a two-byte one.
    ASSERT_EQ(answer.size(), 29);
    EXPECT_EQ(peer.ReadFrame(), frame(answer));
    process->Stop();
}

TEST_F(Registry, APlayerKnowsItsDataMapAndItsClientsLine)
{
    // Joins copy 1, so that the line, 5 + 1 = 6, differs from the first line of the map. Map ID
    // and real map ID also differ, 7 being the data map and 101 the map in the list.
    Player* p = Join(30, "Abc", "acc1", 1);
    p->SetInitOK(1);
    EXPECT_EQ(p->GetMapID(), 7);
    const DWORD realMapID = p->GetPlayerData().RealMapID;
    EXPECT_EQ(realMapID, 101u);
    EXPECT_EQ(p->GetClientLineID(), 6) << "the lines of map 101 count from 5";
}
