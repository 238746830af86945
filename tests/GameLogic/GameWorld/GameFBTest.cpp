// The dungeon state of a world copy: registered players and their stores, the
// dungeon's stores, Clear, the billboard's ranking, its record and its
// broadcast to the players of the current copy.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Dungeon/GameFBBillBoard.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Dungeon/tagFBBillboardPlayer.h"
#include "SightRecorder.h"
#include "WorldFixture.h"
#include "tests/common/LogCapture.h"
#include "tests/common/ByteList.h"

namespace
{
// The IDs of the ranked entries, best first.
std::vector<DWORD> Ranking(const GameFB& fb)
{
    // Reads the list made by the last sort, so entries made or changed since then do not show here
    // until SortFbBillBoardPlayer runs again.
    std::vector<DWORD> ids;
    for (int32_t i = 0; i < fb.GetFbSortBillBoardCount(); ++i)
        ids.push_back(fb.GetFbSortBillBoardByIndex(i)->GetPlayerID());
    return ids;
}

// A player with a name of its own: a copy lists its players by name too.
class NamedPlayer : public Player
{
public:
    // The name is held here and handed out by the GetName override, so it has to be in place
    // before the player is added to a copy.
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

// A map manager with two copies, copy 1 current, and the players of the
// copies; every packet a player sends is recorded.
class FBWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copy 1 is both m_World and the current copy. Broadcasts go to the current copy, so a
        // test that changes the index cuts m_World off from them.
        m_Manager = m_Fixture.Manager();
        m_Manager->CreateGameWorlds(2);
        m_Manager->SetCurGameWorldIndex(1);
        m_World = m_Manager->GetGameWorldByIndex(1);
    }

    Player* Enter(GameWorld* world, int id)
    {
        // The players are held by pointer so that their addresses stay the same when the vector
        // grows; the copy is given the raw address. Player 11 is named "P11", which differs from
        // the billboard names used below.
        m_Players.push_back(std::make_unique<NamedPlayer>(id, "P" + std::to_string(id)));
        world->GetMapCopyPlayerManager()->AddPlayer(m_Players.back().get());
        return m_Players.back().get();
    }

    // The packets sent, as (player ID, bytes); every one of them to the
    // player's client with option 0.
    std::vector<std::pair<int, std::string>> Sent()
    {
        // The checks in this loop do not stop it: a packet with a wrong option or destination
        // fails the test but is still returned for comparison.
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
    // Both pointers are null until SetUp has run.
    GameWorldManager* m_Manager = nullptr;
    GameWorld* m_World = nullptr;
    // Destroyed before the manager: they leave it as they go.
    std::vector<std::unique_ptr<NamedPlayer>> m_Players;
    SightRecorder m_Recorder;
};
} // namespace

TEST(GameFB, ASecondRegistrationIsLoggedAndKeepsTheFirst)
{
    GameFB fb;
    LogCapture log;
    fb.AddFBPlayer(7);
    fb.SetPlayerGameFBDict(7, "kills", 3);
    // The second call must neither count the player twice nor replace the store that holds
    // "kills".
    fb.AddFBPlayer(7);
    EXPECT_EQ(log.Texts(lsLogicError), std::vector<std::string>{"GameFB::AddFBPlayer(): have a player id = 7"});
    EXPECT_EQ(fb.GetLoginFBPlayerCount(), 1);
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(7, "kills"), 3) << "the first registration keeps its store";
}

TEST(GameFB, PlayerStores)
{
    GameFB fb;
    LogCapture log;
    // Unlike a second AddFBPlayer, a set on a registered player is ordinary use, so the implicit
    // registration and later sets need no log line.
    fb.SetPlayerGameFBDict(8, "a", 5);
    EXPECT_TRUE(fb.HaveFBPlayer(8)) << "a set registers the player";
    EXPECT_EQ(log.Count(), 0u) << "and says nothing";
    fb.SetPlayerGameFBDict(8, "a", -6);
    fb.SetPlayerGameFBDict(8, "b", 0);
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(8, "a"), -6);
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(8, "b"), 0);
    // A missing key, a missing player and a stored 0 all read as 0, so only HaveFBPlayer can tell
    // whether a player is registered.
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(8, "A"), 0) << "keys keep their case";
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(9, "a"), 0) << "another player's store";
    EXPECT_FALSE(fb.HaveFBPlayer(9)) << "a read registers nobody";

    fb.SetPlayerGameFBDict(9, "a", 1);
    // Clearing one player empties that store only, and for an unknown player such as 10 it
    // registers nobody.
    fb.ClearPlayerGameFBDict(8);
    EXPECT_TRUE(fb.HaveFBPlayer(8)) << "cleared, still registered";
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(8, "a"), 0);
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(9, "a"), 1);
    fb.ClearPlayerGameFBDict(10);
    EXPECT_FALSE(fb.HaveFBPlayer(10));

    // The answer tells whether there was a registration to remove, hence true and then false for
    // the same ID.
    EXPECT_TRUE(fb.DeleteLoginFBPlayer(9));
    EXPECT_FALSE(fb.DeleteLoginFBPlayer(9));
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(9, "a"), 0) << "its store went with it";
    fb.AddFBPlayer(9);
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(9, "a"), 0) << "registered again with an empty store";

    // Unlike ClearPlayerGameFBDict, this drops the registrations along with the stores: players 8
    // and 9 are both gone.
    fb.ClearAllPlayerGameFBDict();
    EXPECT_EQ(fb.GetLoginFBPlayerCount(), 0);
    EXPECT_FALSE(fb.HaveFBPlayer(8));
}

TEST(GameFB, DungeonStores)
{
    // Pointers to the member functions let one set of checks run over both stores, which have the
    // same interface and differ in what GameFB::Clear does to them.
    struct Store
    {
        const char* Name;
        int32_t (GameFB::*Get)(const std::string&);
        void (GameFB::*Set)(const std::string&, int32_t);
        void (GameFB::*Clear)();
    };
    const Store stores[] = {
        {"dungeon", &GameFB::GetGameFBDictByKey, &GameFB::SetGameFBDict, &GameFB::ClearGameFBDict},
        {"static", &GameFB::GetStaticGameFBDictByKey, &GameFB::SetStaticGameFBDict, &GameFB::ClearStaticGameFBDict},
    };
    for (const Store& s : stores)
    {
        SCOPED_TRACE(s.Name);
        // Each store is checked on a new GameFB, so nothing set for the first can show up in the
        // second.
        GameFB fb;
        EXPECT_EQ((fb.*s.Get)("wave"), 0);
        (fb.*s.Set)("wave", 0);
        EXPECT_EQ((fb.*s.Get)("wave"), 0) << "a stored 0 reads as a missing key";
        (fb.*s.Set)("wave", 4);
        (fb.*s.Set)("wave", INT32_MIN);
        (fb.*s.Set)("Wave", 2);
        EXPECT_EQ((fb.*s.Get)("wave"), INT32_MIN) << "overwritten";
        EXPECT_EQ((fb.*s.Get)("Wave"), 2);
        (fb.*s.Clear)();
        EXPECT_EQ((fb.*s.Get)("wave"), 0);
        EXPECT_EQ((fb.*s.Get)("Wave"), 0);
    }
    GameFB fb;
    fb.SetGameFBDict("k", 1);
    fb.SetStaticGameFBDict("k", 2);
    EXPECT_EQ(fb.GetGameFBDictByKey("k"), 1) << "two stores, one key each";
    EXPECT_EQ(fb.GetStaticGameFBDictByKey("k"), 2);
}

TEST(GameFB, ClearEmptiesAllButTheStaticStore)
{
    GameFB fb;
    // Every value is set to something other than its cleared one, so that each check after Clear
    // can fail.
    fb.SetFBStep(3);
    fb.SetFBStepTick(1000);
    fb.SetPlayerLogoffTick(2000);
    fb.SetIsSafeClose(1);
    fb.AddFBPlayer(5);
    // The set registers player 6, so two players are registered when Clear runs.
    fb.SetPlayerGameFBDict(6, "a", 1);
    fb.SetGameFBDict("boss", 1);
    fb.SetStaticGameFBDict("opened", 12);
    // The entry is made on demand and then sorted, so that Clear has both an entry and a ranking
    // to empty.
    fb.GetFbBillBoardPlayer(5)->SetPoint(9);
    fb.SortFbBillBoardPlayer();

    fb.Clear();
    EXPECT_EQ(fb.GetFBStep(), 0);
    EXPECT_EQ(fb.GetFBStepTick(), 0);
    EXPECT_EQ(fb.GetPlayerLogoffTick(), 0);
    EXPECT_EQ(fb.GetIsSafeClose(), 0);
    EXPECT_EQ(fb.GetLoginFBPlayerCount(), 0);
    EXPECT_EQ(fb.GetPlayerGameFBDictByKey(6, "a"), 0);
    EXPECT_EQ(fb.GetGameFBDictByKey("boss"), 0);
    // Entries and ranking are checked apart, because a sort builds the ranking as a separate list
    // that Clear has to empty as well.
    EXPECT_EQ(fb.FindFbBillBoardPlayer(5), nullptr);
    EXPECT_EQ(fb.GetFbSortBillBoardCount(), 0);
    EXPECT_EQ(fb.GetFbSortBillBoardByIndex(0), nullptr);
    EXPECT_EQ(fb.GetStaticGameFBDictByKey("opened"), 12) << "the static store outlives the opening";
}

TEST(GameFBBillBoard, AnEntryIsMadeOnceAndUnranked)
{
    GameFB fb;
    EXPECT_EQ(fb.FindFbBillBoardPlayer(4), nullptr) << "finding makes nothing";
    // GetFbBillBoardPlayer makes the entry if there is none, while FindFbBillBoardPlayer answers
    // null. Code that only wants to look must use the second, or it adds a player to the next
    // ranking.
    GameFBBillBoard* entry = fb.GetFbBillBoardPlayer(4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(fb.FindFbBillBoardPlayer(4), entry);
    EXPECT_EQ(entry->GetPlayerID(), 4u);
    EXPECT_EQ(entry->GetPlayerName(), "");
    EXPECT_EQ(entry->GetCountry(), 0);
    EXPECT_EQ(entry->GetPoint(), 0);
    // Place 0 means not ranked, since the places a sort gives start at 1.
    EXPECT_EQ(entry->GetBillboardIndex(), 0);
    entry->SetPoint(8);
    EXPECT_EQ(fb.GetFbBillBoardPlayer(4), entry);
    EXPECT_EQ(entry->GetPoint(), 8) << "asked again, the same entry";
}

TEST(GameFBBillBoard, RankingByPoints)
{
    struct Case
    {
        const char* Name;
        std::vector<int32_t> Points;   // of the players 1, 2, 3, ...
        std::vector<DWORD> Ranking;    // best first
    };
    // Compared as unsigned, -1 would rank above INT32_MAX, which the second case rules out. The
    // order of ties is fixed as well: 3, 4, 1, 2 fits a partition that swaps equal entries,
    // turning 1 2 3 4 into 4 3 2 1 and then swapping within each half. A stable sort would leave 1
    // 2 3 4 and fail here.
    const Case cases[] = {
        {"three entries", {5, -1, 7}, {3, 1, 2}},
        {"points are signed", {INT32_MIN, -1, INT32_MAX, 0}, {3, 4, 2, 1}},
        // Equal points end where the partition sort leaves them, not in ID order.
        {"all equal", {3, 3, 3, 3}, {3, 4, 1, 2}},
        {"ties", {5, 9, 5, 5, 9, 1}, {2, 5, 4, 1, 3, 6}},
        {"one entry", {4}, {1}},
        {"no entries", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        GameFB fb;
        // Made in descending ID order: the sort starts from ascending IDs all the same.
        for (size_t i = c.Points.size(); i-- > 0;)
            fb.GetFbBillBoardPlayer(DWORD(i + 1))->SetPoint(c.Points[i]);
        fb.SortFbBillBoardPlayer();
        EXPECT_EQ(Ranking(fb), c.Ranking);
        // Indexes into the ranking count from 0 and places from 1, so the entry at index 0 holds
        // place 1.
        for (size_t p = 0; p < c.Ranking.size(); ++p)
            EXPECT_EQ(fb.FindFbBillBoardPlayer(c.Ranking[p])->GetBillboardIndex(), int32_t(p + 1));
        // Both ends are checked: -1 and the count itself answer null. With no entries the count is
        // 0, so even index 0 is out of range.
        EXPECT_EQ(fb.GetFbSortBillBoardByIndex(-1), nullptr);
        EXPECT_EQ(fb.GetFbSortBillBoardByIndex(fb.GetFbSortBillBoardCount()), nullptr);
    }
}

TEST(GameFBBillBoard, TheRankingStandsUntilTheNextSort)
{
    GameFB fb;
    fb.GetFbBillBoardPlayer(1)->SetPoint(10);
    fb.GetFbBillBoardPlayer(2)->SetPoint(20);
    fb.SortFbBillBoardPlayer();
    GameFBBillBoard* late = fb.GetFbBillBoardPlayer(3);
    late->SetPoint(30);
    // Player 1 now has 40 points, yet the ranking keeps the order of 20 before 10 until the sort,
    // which then gives 40, 30, 20.
    fb.FindFbBillBoardPlayer(1)->SetPoint(40);
    EXPECT_EQ(late->GetBillboardIndex(), 0);
    EXPECT_EQ(Ranking(fb), (std::vector<DWORD>{2, 1})) << "no entry joins or moves before the next sort";
    fb.SortFbBillBoardPlayer();
    EXPECT_EQ(Ranking(fb), (std::vector<DWORD>{1, 3, 2}));
    EXPECT_EQ(late->GetBillboardIndex(), 2);
}

TEST(GameFBBillBoard, ADeletedEntryLeavesTheRanking)
{
    GameFB fb;
    for (DWORD id : {1u, 2u, 3u})
        fb.GetFbBillBoardPlayer(id)->SetPoint(int32_t(id) * 10);
    fb.SortFbBillBoardPlayer();
    // Made after the sort, so this entry exists but is in no ranking.
    fb.GetFbBillBoardPlayer(4);   // never ranked

    // The sort gave players 3, 2 and 1 the places 1, 2 and 3. Deleting player 2 closes the gap in
    // the list, so player 1 moves to index 1 while its stored place remains 3.
    EXPECT_TRUE(fb.DeleteFbBillBoardPlayer(2));
    EXPECT_EQ(fb.FindFbBillBoardPlayer(2), nullptr);
    EXPECT_EQ(Ranking(fb), (std::vector<DWORD>{3, 1}));
    EXPECT_EQ(fb.FindFbBillBoardPlayer(1)->GetBillboardIndex(), 3) << "places stay those of the last sort";
    EXPECT_FALSE(fb.DeleteFbBillBoardPlayer(2));
    // The answer is about the entry, not the ranking: an unranked one is deleted with true and the
    // ranking does not change.
    EXPECT_TRUE(fb.DeleteFbBillBoardPlayer(4));
    EXPECT_EQ(Ranking(fb), (std::vector<DWORD>{3, 1}));
    EXPECT_FALSE(fb.DeleteFbBillBoardPlayer(99));
}

TEST(tagFBBillboardPlayer, Bytes)
{
    tagFBBillboardPlayer entry;
    entry.PlayerID = 0x01020304;
    entry.SetPlayerName("Ann");
    entry.Country = 2;
    entry.Point = 70000;
    // The text already there shows whether Write appends or overwrites; a billboard message is put
    // together from several entries in a row.
    std::string out = "x";
    entry.Write(out);
    // The layout is the ID in 4 bytes, the name's length in 1, the name, the country in 1 and the
    // points in 4, low byte first. 70000 is 0x00011170 and goes out as 70 11 01 00.
    EXPECT_EQ(out, Bytes({'x', 0x04, 0x03, 0x02, 0x01, 3, 'A', 'n', 'n', 2, 0x70, 0x11, 0x01, 0x00}))
        << "appended to what is there";

    tagFBBillboardPlayer empty;
    empty.Point = -2;
    std::string bytes;
    empty.Write(bytes);
    // An entry without a name takes 4 + 1 + 0 + 1 + 4 = 10 bytes, the least an entry can have; -2
    // goes out as FE FF FF FF.
    EXPECT_EQ(bytes, Bytes({0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(tagFBBillboardPlayer, ANameTooLongForItsLengthByteGoesOutCut)
{
    tagFBBillboardPlayer entry;
    entry.PlayerID = 1;
    entry.SetPlayerName(std::string(256, 'n'));
    entry.Country = 7;
    // A length of 256 would wrap to 0 in one byte, and a reader would then take the name for the
    // country and points.
    EXPECT_EQ(entry.GetNameLen(), 255);
    std::string bytes;
    entry.Write(bytes);
    // 4 for the ID, 1 for the length, 255 for the name, 1 for the country and 4 for the points
    // make 265; the country is therefore at 5 + 255 = 260.
    ASSERT_EQ(bytes.size(), 265u);
    EXPECT_EQ(bytes[4], '\xFF');
    EXPECT_EQ(bytes.substr(5, 255), std::string(255, 'n'));
    EXPECT_EQ(bytes.substr(260), Bytes({7, 0, 0, 0, 0})) << "the length matches the bytes that follow";
}

TEST_F(FBWorld, TheRankedPlayersOfTheCurrentCopyGetTheFirstEntries)
{
    GameFB* fb = m_World->GetGameFB();
    struct Entry
    {
        DWORD ID;
        const char* Name;
        BYTE Country;
        int32_t Point;
    };
    // Sorted, these rank 12, 11, 15, 14, 13 with 70000, 50, 20, 10 and -1 points.
    for (const Entry& e : {Entry{11, "A", 1, 50}, Entry{12, "Bo", 2, 70000}, Entry{13, "C", 3, -1},
                           Entry{14, "D", 0, 10}, Entry{15, "E", 0, 20}})
    {
        GameFBBillBoard* b = fb->GetFbBillBoardPlayer(e.ID);
        // The billboard shows the name set on the entry: "A" goes out for player 11, not the "P11"
        // the player itself answers.
        b->SetPlayerName(e.Name);
        b->SetCountry(e.Country);
        b->SetPoint(e.Point);
    }
    fb->SortFbBillBoardPlayer();
    Enter(m_World, 11);
    Enter(m_World, 12);
    Enter(m_World, 20);                                  // no entry
    Enter(m_Manager->GetGameWorldByIndex(0), 15);       // ranked, in another copy
    // Drops whatever was recorded while the players entered, so that only the broadcast is
    // compared.
    m_Recorder.Reset();

    // The 2 limits the entries in the message, not the players who get it.
    fb->Broadcast_FbBillboard(2);
    const std::string best = Bytes({0x0C, 0, 0, 0, 2, 'B', 'o', 2, 0x70, 0x11, 0x01, 0x00,   // 12: 70000
                                    0x0B, 0, 0, 0, 1, 'A', 1, 0x32, 0, 0, 0});               // 11: 50
    // The head is 3, 33, the receiver's own place and points in 2 bytes each, and the number of
    // entries. Only the low 16 bits of the points fit there: 70000 - 65536 = 4464, or 0x1170,
    // while the entry itself carries all 4 bytes. Player 11 comes first although player 12 ranks
    // above it.
    const std::vector<std::pair<int, std::string>> expected = {
        {11, Bytes({3, 33, 2, 0, 0x32, 0x00, 2}) + best},
        {12, Bytes({3, 33, 1, 0, 0x70, 0x11, 2}) + best},   // 70000 shows as 4464
    };
    EXPECT_EQ(Sent(), expected);
}

TEST_F(FBWorld, UnsortedEntriesGetAnEmptyBillboard)
{
    GameFB* fb = m_World->GetGameFB();
    fb->SortFbBillBoardPlayer();                   // nothing to rank yet
    fb->GetFbBillBoardPlayer(31)->SetPoint(-1);    // made after the sort
    Enter(m_World, 31);
    Enter(m_World, 32);
    m_Recorder.Reset();
    fb->Broadcast_FbBillboard(10);
    // Having an entry is enough to get the message, even unranked: place 0, points -1 cut to FF FF
    // and no entries. Player 32 has no entry and gets nothing.
    const std::vector<std::pair<int, std::string>> expected = {{31, Bytes({3, 33, 0, 0, 0xFF, 0xFF, 0})}};
    EXPECT_EQ(Sent(), expected);
}

TEST_F(FBWorld, ABroadcastCarriesAtMost255Entries)
{
    GameFB* fb = m_World->GetGameFB();
    // Points equal the ID, so player 300 is first and player 1, the only one in the copy, has
    // place 300.
    for (DWORD id = 1; id <= 300; ++id)
        fb->GetFbBillBoardPlayer(id)->SetPoint(int32_t(id));
    fb->SortFbBillBoardPlayer();
    Enter(m_World, 1);
    // The number of entries goes out in one byte, so 255 is the most it can tell; 256 would wrap
    // to 0.
    for (int32_t count : {255, 256, 300, 1000})
    {
        SCOPED_TRACE(count);
        m_Recorder.Reset();
        fb->Broadcast_FbBillboard(count);
        // Kept in a local, because the reference to the bytes below points into it.
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        const std::string& bytes = sent[0].second;
        // The head takes 7 bytes and each entry 10, as no entry has a name, so entry n, counted
        // from 0, starts at 7 + 10 * n.
        ASSERT_EQ(bytes.size(), 7u + 255u * 10u);
        EXPECT_EQ(bytes.substr(0, 7), Bytes({3, 33, 0x2C, 0x01, 1, 0, 255})) << "the last of 300";
        EXPECT_EQ(bytes.substr(7, 4), Bytes({0x2C, 0x01, 0, 0})) << "the best first";
        EXPECT_EQ(bytes.substr(7 + 254 * 10, 4), Bytes({0x2E, 0, 0, 0})) << "the 255th: 300 - 254";
    }
    // A count of 0 or below still sends the head, with the player's own place and points and no
    // entries.
    for (int32_t count : {0, -1})
    {
        m_Recorder.Reset();
        fb->Broadcast_FbBillboard(count);
        EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, Bytes({3, 33, 0x2C, 0x01, 1, 0, 0})}}));
    }
}

TEST_F(FBWorld, WithoutACurrentCopyNothingIsSent)
{
    GameFB* fb = m_World->GetGameFB();
    fb->GetFbBillBoardPlayer(41)->SetPoint(1);
    fb->SortFbBillBoardPlayer();
    Enter(m_World, 41);
    // Player 41 has a ranked entry and is in the copy, so the missing current copy is the only
    // thing that stops the message. The broadcast asks the manager for the copy rather than using
    // the one this state belongs to.
    m_Manager->SetCurGameWorldIndex(-1);
    m_Recorder.Reset();
    LogCapture log;
    fb->Broadcast_FbBillboard(5);
    EXPECT_EQ(log.Texts(lsFatal), std::vector<std::string>{"GameFB::Broadcast_FbBillboard, No GameWorld"});
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST(GameWorld, TheDungeonStateIsMadeOnceAndClearedWithTheCopy)
{
    GameWorld world;
    // Clears the copy before its dungeon state has been asked for, which has to work too.
    world.Clear();
    GameFB* fb = world.GetGameFB();
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(world.GetGameFB(), fb);
    fb->SetFBStep(4);
    fb->SetGameFBDict("wave", 2);
    fb->SetStaticGameFBDict("runs", 9);
    fb->GetFbBillBoardPlayer(1);
    world.SetOpenState(1);

    // Clearing the copy clears the dungeon state in place, so a GameFB pointer taken earlier stays
    // valid, and the static store is kept here as it is by GameFB::Clear.
    world.Clear();
    EXPECT_EQ(world.GetGameFB(), fb) << "kept for the life of the copy";
    EXPECT_EQ(world.GetOpenState(), 0);
    EXPECT_EQ(fb->GetFBStep(), 0);
    EXPECT_EQ(fb->GetGameFBDictByKey("wave"), 0);
    EXPECT_EQ(fb->FindFbBillBoardPlayer(1), nullptr);
    EXPECT_EQ(fb->GetStaticGameFBDictByKey("runs"), 9);
}
