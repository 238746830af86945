// The real-time backup gathered over several passes: each pass takes the
// save packets of players not yet taken until its budget is spent (here a
// budget of 0: one player per pass), and the file is written once every
// online player's packet is taken. What happens to players who change, leave,
// come back or arrive while the backup is being gathered.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <limits>
#include <memory>

#include "DataSaveWorld.h"
#include "GameLogic/Controlers/BackupGatherer.h"
#include "foundation/SysClock.h"

namespace
{
class BackupGathering : public DataSaveWorld
{
protected:
    void SetUp() override
    {
        DataSaveWorld::SetUp();
        m_Save->RestoreStreamData(); // none to restore: this run's backups may be written
        m_Save->SetPassBudgetMs(0);
        m_Log.Clear();
    }
    // One logic pass that nothing but the gathering has work for.
    void Pass() { m_Save->OnProcess(m_Save->GetTickManager().GetTick(DataSaveControler::tkBackup)->GetLast() + 1); }
    void Leave(Player* p) { Manager()->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex()); }
};
} // namespace

// Each entry is the player as he was in the pass that took him, however he
// changed later; the file is written only once the last one is taken.
TEST_F(BackupGathering, EachPlayerIsTakenWholeInOnePassAndTheFileWaitsForTheLast)
{
    Player* a = Join(5);
    Player* b = Join(7);
    Player* c = Join(9);
    m_Save->RealTimeBackup();
    EXPECT_TRUE(m_Save->IsGathering()) << "asking takes nobody yet";

    std::vector<std::string> expected;
    for (Player* p : {a, b, c})
    {
        EXPECT_FALSE(FileExists(BackupPath()));
        expected.push_back(SavePacket(p, 81));
        Pass();
        p->GetPlayerData().TeamID = 4242; // after his pass: not in the backup
    }
    EXPECT_TRUE(m_Save->IsGathering()) << "the round that finds everyone taken goes to a pass of its own";
    EXPECT_FALSE(FileExists(BackupPath()));
    Pass();
    EXPECT_FALSE(m_Save->IsGathering());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, expected));
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = 60000000, Cost time = ", lsInfo), 1);
    const auto asks = GameSysAsks();
    ASSERT_EQ(asks.size(), 1u) << "the scripts' backup is queued once, when it is asked for";
    EXPECT_EQ(asks[0].first, "OnRealTimeBackup");
}

// Players who leave, come back or arrive while the backup is gathered, after
// the first pass took player 5. A packet taken before a player left is never
// written: his leaving sent a newer save, which a restore would overwrite.
TEST_F(BackupGathering, PlayersWhoLeaveOrArriveMeanwhile)
{
    struct Case
    {
        const char* what;
        std::function<void(Player* taken, Player* waiting)> meanwhile;
        std::vector<int> inFile; // IDs, in the online order
    };
    const Case cases[] = {
        {"the taken player leaves", [this](Player* taken, Player*) { Leave(taken); }, {7}},
        {"the waiting player leaves", [this](Player*, Player* waiting) { Leave(waiting); }, {5}},
        {"the taken player leaves and logs in again",
         [this](Player* taken, Player*) {
             Leave(taken);
             Join(5)->GetPlayerData().TeamID = 77;
         },
         {5, 7}},
        {"a player arrives", [this](Player*, Player*) { Join(3); }, {3, 5, 7}},
        {"a player arrives behind the others", [this](Player*, Player*) { Join(8); }, {5, 7, 8}},
    };
    for (const Case& c : cases)
    {
        Player* taken = Join(5);
        Player* waiting = Join(7);
        m_Save->RealTimeBackup();
        Pass();
        ASSERT_TRUE(m_Save->IsGathering()) << c.what;
        c.meanwhile(taken, waiting);
        // What each player online now is; the backup must hold exactly that.
        std::vector<std::string> expected;
        for (int id : c.inFile)
            expected.push_back(SavePacket(Manager()->GetPlayerManager()->FindPlayerByID(DWORD(id)), 81));
        for (int i = 0; i < 5 && m_Save->IsGathering(); ++i)
            Pass();
        EXPECT_FALSE(m_Save->IsGathering()) << c.what;
        m_Save->WaitForWrites();
        EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, expected)) << c.what;
        Manager()->GetPlayerManager()->Clear();
        m_Save->WaitForWrites();
    }
}

// A backup asked for while one is being gathered follows it, so that what
// the asking wanted kept is in a backup taken after it; the console's detailed
// lines go with the backup that serves it.
TEST_F(BackupGathering, ABackupAskedForMeanwhileFollows)
{
    Player* a = Join(5);
    Player* b = Join(7);
    m_Save->RealTimeBackup();
    Pass();
    a->GetPlayerData().TeamID = 11; // after he was taken: for the next backup
    m_Save->BackupNow();
    EXPECT_EQ(m_Log.Count("DataSaveControler::RealTimeBackupLogic, OnlineCnt = 2", lsInfo), 0);
    for (int i = 0; i < 2; ++i)
        Pass();
    // The scripts' backup is queued as each backup begins.
    EXPECT_EQ(GameSysAsks().size(), 2u) << "the first is gathered";
    EXPECT_TRUE(m_Save->IsGathering()) << "the next backup begins at once";

    for (int i = 0; i < 3; ++i)
        Pass();
    EXPECT_FALSE(m_Save->IsGathering());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(a, 81), SavePacket(b, 81)}));
    for (const char* line : {"DataSaveControler::RealTimeBackupLogic, OnlineCnt = 2",
                             "DataSaveControler::RealTimeBackupLogic  OK"})
        EXPECT_EQ(m_Log.Count(line, lsInfo), 1) << line;
    // Each backup written says so once; the first is not written when the
    // second took its place on the thread before it ran.
    const int written = m_Log.Count("RealTimeBackup OK!Interval = 60000000, Cost time = ", lsInfo);
    EXPECT_GE(written, 1);
    EXPECT_LE(written, 2);
}

// The server stops in the middle of a gathering: the backup is finished and
// written before the players go.
TEST_F(BackupGathering, TheStopFinishesTheBackupBeingGathered)
{
    Player* a = Join(5);
    Player* b = Join(7);
    m_Save->RealTimeBackup();
    Pass();
    m_Save->OnReset();
    EXPECT_FALSE(m_Save->IsGathering());
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(a, 81), SavePacket(b, 81)}));
}

// Once the link is lost, the backup it asks for (and one asked for while
// another was gathered) is gathered whole in the next pass: until it is on
// disk a crash restores the backup written before the cut, without what the
// cut settled.
TEST_F(BackupGathering, AfterTheLinkIsLostTheBackupIsGatheredInOnePass)
{
    Player* a = Join(5);
    Player* b = Join(7);
    Player* c = Join(9);
    m_Save->RealTimeBackup();
    Pass(); // a backup under way when the link goes
    Manager()->OnGameServerDisconnect();
    c->GetPlayerData().TeamID = 4242;
    Pass();
    EXPECT_FALSE(m_Save->IsGathering());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(a, 81), SavePacket(b, 81), SavePacket(c, 81)}))
        << "the backup asked for by the cut, taken after it, is the one on disk";
}

// The pass that takes the last packets does not also end the gathering, even
// with time left: the round that finds everyone taken, and the hand-over of
// the packets to the thread, come in a pass that takes no packet.
TEST_F(BackupGathering, ThePassThatTakesTheLastPacketDoesNotEndTheGathering)
{
    Player* a = Join(5);
    Player* b = Join(7);
    Player* c = Join(9);
    m_Save->SetPassBudgetMs(std::numeric_limits<double>::infinity());
    m_Save->RealTimeBackup();
    const std::vector<std::string> expected = {SavePacket(a, 81), SavePacket(b, 81), SavePacket(c, 81)};
    Pass();
    EXPECT_TRUE(m_Save->IsGathering()) << "every packet is taken, the ending waits for the next pass";
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = 60000000, Cost time = ", lsInfo), 0);
    Pass();
    EXPECT_FALSE(m_Save->IsGathering());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, expected));
}

namespace
{
// The counter of the platform clock, moved by the cost of each player's
// packet: the gatherer reads it once as a pass begins and once after each
// packet it takes, and each read after the first of a pass moves the clock
// by the next cost.
class CostClock
{
public:
    explicit CostClock(std::deque<double> costsMs)
    {
        s_Costs = std::move(costsMs);
        s_Now = 1000000000;
        SysClock::SetCounterSource(&Read);
    }
    ~CostClock() { SysClock::SetCounterSource(nullptr); }
    CostClock(const CostClock&) = delete;
    CostClock& operator=(const CostClock&) = delete;

    // The next read begins a pass.
    void BeginPass() { s_PassBegins = true; }
    size_t Left() const { return s_Costs.size(); }

private:
    static int64_t Read()
    {
        if (s_PassBegins)
            s_PassBegins = false;
        else if (!s_Costs.empty())
        {
            s_Now += static_cast<int64_t>(s_Costs.front() * 1e6);
            s_Costs.pop_front();
        }
        return s_Now;
    }
    static inline std::deque<double> s_Costs;
    static inline int64_t s_Now = 0;
    static inline bool s_PassBegins = false;
};
} // namespace

// Each pass begins a player's packet only if, at the cost expected of a
// packet, it ends within the budget; the costs here are the clock's.
TEST_F(BackupGathering, APassBeginsNoPacketThatWouldEndPastItsBudget)
{
    struct Case
    {
        const char* what;
        std::vector<double> costs; // of the players' packets, in the online order
        std::vector<int> taken;    // the packets each pass takes; the last pass ends the gathering
    };
    const Case cases[] = {
        // Taking packets while time is left would take three a pass, 0.6 ms.
        {"steady packets", {0.2, 0.2, 0.2, 0.2, 0.2}, {2, 2, 1, 0}},
        // Cheap packets alone would go three a pass.
        {"after a dear packet, the passes take fewer until cheap ones bring the estimate down",
         {0.45, 0.1, 0.1, 0.1, 0.1}, {1, 1, 2, 1, 0}},
    };
    for (const Case& c : cases)
    {
        PlayerManager* players = Manager()->GetPlayerManager();
        std::vector<std::string> expected;
        for (size_t i = 0; i < c.costs.size(); ++i)
            expected.push_back(SavePacket(Join(static_cast<int>(10 + i)), 81));
        CostClock clock(std::deque<double>(c.costs.begin(), c.costs.end()));
        BackupGatherer gatherer;
        gatherer.Begin();
        std::vector<int> taken;
        bool complete = false;
        while (!complete && taken.size() < 10)
        {
            const int before = gatherer.GetTakenCount();
            clock.BeginPass();
            complete = gatherer.Step(*players, 81, 0.5);
            taken.push_back(gatherer.GetTakenCount() - before);
        }
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_EQ(clock.Left(), 0u) << c.what << ": one read of the clock after each packet";
        const std::shared_ptr<BackupGatherer::Batch> batch = gatherer.Take();
        EXPECT_FALSE(gatherer.IsActive());
        std::vector<std::string> packets;
        for (int32_t entry : batch->Order)
            packets.push_back(batch->Packets[static_cast<size_t>(entry)]);
        EXPECT_EQ(packets, expected) << c.what;
        players->Clear();
    }
}

// A batch that comes back once written is the next gathering's: a steady
// backup takes no new room for its lists.
TEST_F(BackupGathering, TheNextGatheringReusesTheBatchThatCameBack)
{
    for (int id : {5, 7, 9})
        Join(id);
    PlayerManager* players = Manager()->GetPlayerManager();
    BackupGatherer gatherer;
    auto gather = [&] {
        gatherer.Begin();
        for (int i = 0; i < 3 && !gatherer.Step(*players, 81, 1000); ++i)
        {
        }
        return gatherer.Take();
    };
    std::shared_ptr<BackupGatherer::Batch> first = gather();
    ASSERT_EQ(first->Order.size(), 3u);
    const BackupGatherer::Batch* room = first.get();
    const void* packets = first->Packets.data();
    gatherer.GiveBack(first);
    EXPECT_TRUE(first->Packets.empty()) << "the packets are let go as the batch comes back";
    first.reset();

    const std::shared_ptr<BackupGatherer::Batch> second = gather();
    EXPECT_EQ(second.get(), room);
    EXPECT_EQ(static_cast<const void*>(second->Packets.data()), packets);
    ASSERT_EQ(second->Order.size(), 3u);
    EXPECT_EQ(second->Packets[static_cast<size_t>(second->Order[2])],
              SavePacket(players->FindPlayerByID(9), 81));
}

// Many players arrive in the middle of a gathering: the gatherer's table of
// the players taken grows, and those taken before are still known, neither
// taken again nor lost.
TEST_F(BackupGathering, PlayersTakenBeforeManyArrivalsAreStillKnown)
{
    PlayerManager* players = Manager()->GetPlayerManager();
    for (int id = 2; id <= 40; id += 2)
        Join(id);
    BackupGatherer gatherer;
    gatherer.Begin();
    const double noBudget = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(gatherer.Step(*players, 81, noBudget));
    EXPECT_EQ(gatherer.GetTakenCount(), 20);
    for (int id = 1; id <= 120; id += 2)
        Join(id);
    EXPECT_FALSE(gatherer.Step(*players, 81, noBudget));
    EXPECT_TRUE(gatherer.Step(*players, 81, noBudget));
    EXPECT_EQ(gatherer.GetTakenCount(), 80) << "each player taken once";

    const std::shared_ptr<BackupGatherer::Batch> batch = gatherer.Take();
    ASSERT_EQ(batch->Order.size(), 80u);
    for (size_t i = 0; i < batch->Order.size(); ++i)
        EXPECT_EQ(batch->Packets[static_cast<size_t>(batch->Order[i])],
                  SavePacket(players->OnlineAt(static_cast<int32_t>(i)), 81))
            << "place " << i;
}
