// A player's trade signals, its trade list and requests, its friend list, its
// forbidden item types and its account view; and the table of the ways a
// trade can be broken off, none of which may move an item or money.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "foundation/GameDefine.h"

namespace
{
// The pack the traders' items lie in (20 places in this world).
constexpr int kPack = 1;

class PlayerTradeTest : public SightWorld
{
protected:
    // The base builds the world the traders are added to, so it runs first. The final reset drops
    // the packets recorded while they entered, leaving the tests to see their own traffic.
    void SetUp() override
    {
        SightWorld::SetUp();
        m_A = Trader(1, 10, 10);
        m_B = Trader(2, 11, 10);
        m_Recorder.Reset();
    }

    // Registers the player with the map copy's player manager as well; the interruption tests take
    // B out there again, after which A no longer finds its partner.
    Player* Trader(int id, int x, int y)
    {
        Player* p = AddPlayer(id, x, y);
        p->GetAttributeSetters().SetPlayerName("p" + std::to_string(id));
        m_World->GetMapCopyPlayerManager()->AddPlayer(p);
        return p;
    }

    // A asked B, B accepted: both trading, each the other's partner.
    void Begin()
    {
        // Runs the same steps in both directions, because each player holds its own side of the
        // trade. Both lists get four slots, numbered 0 to 3.
        for (auto [p, q] : {std::pair{m_A, m_B}, std::pair{m_B, m_A}})
        {
            p->GetActionControl().SetActionObj(q);
            p->GetActionControl().StartTrade(0);
            p->GetTradeList().SetTradeListCount(4);
        }
        m_Recorder.Reset();
    }

    // Gives the player an item of the sample table in a free place.
    void Give(Player* p, int itemType, int count)
    {
        SingleItem* item = m_Manager->GetItemFactory()->CreateItem(itemType);
        ASSERT_NE(item, nullptr);
        item->SetCount(count);
        RolePack* pack = p->GetItemManager()->GetPack(kPack);
        for (int i = 0; i < pack->GetMaxCount(); ++i)
            if (pack->GetAt(i)->IsEmpty())
            {
                pack->GetAt(i)->AssignItem(item, false);
                return;
            }
        // Reached when no place was empty. Like the assertion above, it ends this helper but not
        // the calling test, which therefore checks the number of items itself.
        FAIL() << "no free place";
    }

    // What the player holds: the number of items of each kind summed over the
    // pack, and the gold.
    struct Holdings
    {
        // One pair of type and count per filled place, in the order of the places: two stacks of
        // one type give two pairs, and two different stacks that change places make the holdings
        // unequal.
        std::vector<std::pair<int, int>> Items;
        int Gold = 0;
        bool operator==(const Holdings&) const = default;
    };
    static Holdings Of(Player* p)
    {
        Holdings h;
        RolePack* pack = p->GetItemManager()->GetPack(kPack);
        for (int i = 0; i < pack->GetMaxCount(); ++i)
            if (SingleItem* item = pack->GetAt(i)->GetItem())
                h.Items.emplace_back(int(item->GetItemTypeID()), int(item->GetCount()));
        h.Gold = p->GetScriptAccess().GetGold();
        return h;
    }

    std::vector<SightRecorder::Packet> TakeSent()
    {
        std::vector<SightRecorder::Packet> sent = m_Recorder.Packets;
        m_Recorder.Reset();
        return sent;
    }

    Player* m_A = nullptr;
    Player* m_B = nullptr;
};
} // namespace

TEST_F(PlayerTradeTest, LockStoresTheMoneyAndTellsThePartnerThenTheLocker)
{
    Begin();
    // The first argument is sent as one byte, so 0x101 arrives as 1. The packet carries the
    // locker's ID and then the four sums as 32-bit values; 0xFFFFFFFF goes out unchanged and reads
    // back as -1 through the getter.
    m_A->GetTrade().SetTradeLock(0x101, 500, 0xFFFFFFFF, 7, 8);
    const std::string lock = Bytes().u8(10).u8(5).u32(1).u8(1).u32(500).u32(0xFFFFFFFF).u32(7).u32(8).b;
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Player, 2);
    EXPECT_EQ(sent[1].Player, 1);
    for (const auto& s : sent)
    {
        EXPECT_EQ(s.Bytes, lock);
        EXPECT_EQ(s.Destination, 1);
    }
    TradeList& list = m_A->GetTradeList();
    EXPECT_EQ(list.GetGold(), 500);
    EXPECT_EQ(list.GetGoldPaper(), -1);
    EXPECT_EQ(list.GetSilver(), 7);
    EXPECT_EQ(list.GetSilverPaper(), 8);
}

TEST_F(PlayerTradeTest, StartAndEndTradeSetTheStateMoveAndPartner)
{
    Begin();
    EXPECT_EQ(m_A->GetActionControl().GetPlayerTradeState(), 3);
    EXPECT_EQ(m_A->GetActionControl().GetCanMove(), 0);
    m_A->GetTrade().AddRequest(1, 2, 3, 4);
    LogCapture log;
    m_A->GetTrade().EndTrade(0x102);
    EXPECT_EQ(m_A->GetActionControl().GetPlayerTradeState(), 0);
    EXPECT_EQ(m_A->GetActionControl().GetCanMove(), 1);
    EXPECT_EQ(m_A->GetActionControl().GetPlayerAction(), paNull);
    EXPECT_EQ(m_A->GetActionControl().GetActionPlayer(), nullptr);
    EXPECT_EQ(m_A->GetTrade().GetRequestCount(), 0);
    // Just the player who ends the trade is told, with 0x102 cut to its low byte, 2. The partner
    // gets no packet from this call.
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Player, 1);
    EXPECT_EQ(sent[0].Bytes, Bytes().u8(10).u8(4).u8(2).b);
    EXPECT_EQ(log.Count("Player::EndTrade"), 0) << "an empty list ends quietly";
}

TEST_F(PlayerTradeTest, EndTradeReportsLeftoversWithoutTouchingTheList)
{
    struct Case
    {
        const char* Name;
        std::function<void(TradeList&)> Fill;
        const char* Line;
    };
    const std::vector<Case> cases = {
        {"money only", [](TradeList& l) { l.SetSilverPaper(1); }, "Player::EndTrade player id = 1 type = 5 money != 0"},
        {"nothing", [](TradeList&) {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Begin();
        // EndTrade leaves the money in the list, so the 1 of the first case outlives its round;
        // clearing here keeps it out of the next one.
        m_A->GetTradeList().Clear();
        c.Fill(m_A->GetTradeList());
        LogCapture log;
        m_A->GetTrade().EndTrade(5);
        const auto lines = log.Lines("Player::EndTrade");
        if (c.Line)
        {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.Line), std::string::npos) << lines[0];
            EXPECT_EQ(m_A->GetTradeList().GetSilverPaper(), 1) << "the list is the scripts' to empty";
        }
        else
            EXPECT_TRUE(lines.empty());
    }
}

TEST_F(PlayerTradeTest, TradeMessageAndRequestWarnAreCutToTheirFields)
{
    // Neither message needs a trade to be running. Numbers lose the bits their field cannot hold:
    // 257 becomes 1 and 0x1FF becomes 0xFF, while -2 keeps all 32 bits as 0xFFFFFFFE.
    m_A->GetTrade().TradeMsg(257);
    m_A->GetTrade().RequestWarn(0x1FF, -2, "hi");
    // 300 does not fit the length byte and would wrap to 300 - 256 = 44 in front of an uncut text.
    // Both are limited to 255, so length and content agree.
    const std::string longText(300, 'x');
    m_A->GetTrade().RequestWarn(1, 2, longText);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Bytes, Bytes().u8(10).u8(6).u8(1).b);
    EXPECT_EQ(sent[1].Bytes, Bytes().u8(10).u8(7).u8(0xFF).u32(0xFFFFFFFE).u8(2).raw("hi").b);
    EXPECT_EQ(sent[2].Bytes, Bytes().u8(10).u8(7).u8(1).u32(2).u8(255).raw(std::string(255, 'x')).b)
        << "the length byte says what follows";
}

TEST_F(PlayerTradeTest, RequestsKeepTheirOrderAndAnswerZeroOutsideTheList)
{
    PlayerTrade& t = m_A->GetTrade();
    // Four different series for the four arguments, so that a getter reading the wrong one shows
    // up: entry 1 holds 101, 1, 10 and 1001.
    for (int i = 0; i < 12; ++i)
        t.AddRequest(100 + i, i, 10 * i, 1000 + i);
    EXPECT_EQ(t.GetRequestCount(), 12) << "the list grows past its first room";
    t.AddRequest(100, 0, 0, 0);
    EXPECT_EQ(t.GetRequestCount(), 13) << "duplicates are kept";
    // The first delete shortens the list from 13 to 12, so 12 is by then one past the end and,
    // like -1, removes nothing. The entry with ID 101 moves up to index 0.
    t.DeleteRequest(0);
    t.DeleteRequest(-1);
    t.DeleteRequest(12);
    ASSERT_EQ(t.GetRequestCount(), 12);
    EXPECT_EQ(t.GetRequestID(0), 101);
    EXPECT_EQ(t.GetRequestType(0), 1);
    EXPECT_EQ(t.GetRequestTick(0), 10);
    EXPECT_EQ(t.GetRequestMaxTick(0), 1001);
    for (int bad : {-1, 12})
    {
        EXPECT_EQ(t.GetRequestID(bad), 0);
        EXPECT_EQ(t.GetRequestType(bad), 0);
        EXPECT_EQ(t.GetRequestTick(bad), 0);
        EXPECT_EQ(t.GetRequestMaxTick(bad), 0);
    }
    t.ClearRequest();
    EXPECT_EQ(t.GetRequestCount(), 0);
    t.AddRequest(1, 1, 1, 1);
    Leave(m_A);
    EXPECT_EQ(m_A->GetTrade().GetRequestCount(), 0);
}

TEST_F(PlayerTradeTest, TradeListSlotsMoneyAndDeleteByIndex)
{
    TradeList& list = m_A->GetTradeList();
    list.SetTradeListCount(3);
    EXPECT_EQ(list.GetTradeItemCount(), 3);
    for (int i : {-1, 0, 1, 2, 3})
        EXPECT_EQ(list.GetTradeItem(i), -1);
    EXPECT_FALSE(list.AddItem(5));
    EXPECT_EQ(list.GetTradeItem(0), -1);
    list.SetTradeListCount(-4);
    EXPECT_EQ(list.GetTradeItemCount(), 0);
    list.SetTradeListCount(4);

    // Without a partner the slot is emptied and nobody is told.
    EXPECT_FALSE(list.DeleteByIndex(1));
    EXPECT_TRUE(TakeSent().empty());

    Begin();
    EXPECT_FALSE(list.DeleteByIndex(4));
    EXPECT_FALSE(list.DeleteByIndex(-1));
    EXPECT_TRUE(TakeSent().empty());
    // Deleting succeeds on an empty slot as well: partner and owner, in that order, get the
    // owner's ID and the slot number, 2. The indices 4 and -1 above lie outside slots 0 to 3 and
    // send nothing.
    EXPECT_TRUE(list.DeleteByIndex(0x2));
    EXPECT_EQ(list.GetPutInCount(), 0) << "an empty slot leaves the count";
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Player, 2);
    EXPECT_EQ(sent[1].Player, 1);
    EXPECT_EQ(sent[0].Bytes, Bytes().u8(10).u8(3).u32(1).u8(2).b);
    EXPECT_EQ(sent[1].Bytes, sent[0].Bytes);

    list.SetGold(-2);
    list.SetGoldPaper(1);
    list.SetSilver(2);
    list.SetSilverPaper(3);
    EXPECT_EQ(static_cast<DWORD>(list.GetGold()), 4294967294u);
    list.Clear();
    EXPECT_EQ(list.GetTradeItemCount(), 4) << "Clear keeps the slots";
    EXPECT_FALSE(list.HasMoney());
}

// Every way a trade can be broken off after both sides put in an item and
// gold and both locked: nothing the server does then moves an item or money,
// the one who left keeps nothing of the trade, and the one who stayed can no
// longer lock or take back against a partner who is gone.
namespace
{
struct Interruption
{
    const char* Name;
    // A plain function pointer is enough: the lambdas capture nothing and receive both players and
    // the map copy as arguments, which lets the table stand outside the fixture.
    void (*Interrupt)(Player& a, Player& b, GameWorld& copy);
    bool BLeftTheCopy;
    // Set when B's object has been emptied, so that its holdings cannot be compared and its items
    // are expected back in the factory.
    bool BCleared;
};

const Interruption kInterruptions[] = {
    {"ACancels", [](Player& a, Player&, GameWorld&) { a.GetTrade().EndTrade(1); }, false, false},
    {"BCancels", [](Player&, Player& b, GameWorld&) { b.GetTrade().EndTrade(1); }, false, false},
    {"BChangesMap", [](Player&, Player& b, GameWorld& copy) { copy.GetMapCopyPlayerManager()->DeletePlayer(&b); },
     true, false},
    {"BLogsOut",
     [](Player&, Player& b, GameWorld& copy) {
         copy.GetMapCopyPlayerManager()->DeletePlayer(&b);
         b.Clear();
     },
     true, true},
};

class PlayerTradeInterruptTest : public PlayerTradeTest, public ::testing::WithParamInterface<Interruption>
{
};
} // namespace

TEST_P(PlayerTradeInterruptTest, ABrokenOffTradeMovesNothing)
{
    const Interruption& c = GetParam();
    // Items and gold are in place before the holdings are noted and the trade begins, so a later
    // difference comes from the trade. Different types and sums make a swap visible.
    Give(m_A, 2001, 5);
    Give(m_B, 2002, 1);
    m_A->GetAttributeSetters().SetGold(1000);
    m_B->GetAttributeSetters().SetGold(300);
    const Holdings a = Of(m_A);
    const Holdings b = Of(m_B);
    ASSERT_EQ(a.Items.size(), 1u);
    ASSERT_EQ(b.Items.size(), 1u);
    const int used = m_Manager->GetItemFactory()->GetUsedItemCount();

    Begin();
    // Locking records the offers without taking the gold: A must still hold 1000 and B 300. A
    // completed exchange would instead leave 1000 - 100 + 50 = 950 and 300 - 50 + 100 = 350.
    m_A->GetTrade().SetTradeLock(1, 100, 0, 0, 0);
    m_B->GetTrade().SetTradeLock(1, 50, 0, 0, 0);
    c.Interrupt(*m_A, *m_B, *m_World);
    m_Recorder.Reset();

    EXPECT_EQ(Of(m_A), a);
    if (!c.BCleared)
    {
        EXPECT_EQ(Of(m_B), b);
    }
    // A player who logs out leaves with its own items (its object, cleared
    // for the next login, gives them back to the factory); nothing else is
    // made or freed.
    const int left = c.BCleared ? static_cast<int>(b.Items.size()) : 0;
    // After a logout B's one item has gone back, so used - 1 is expected; in the other cases the
    // count is unchanged. This also catches an item made or lost outside the two packs.
    EXPECT_EQ(m_Manager->GetItemFactory()->GetUsedItemCount(), used - left) << "no item made or freed";

    if (c.BLeftTheCopy)
    {
        // A's lock and take-back find no partner: nothing stored, nothing sent.
        m_A->GetTrade().SetTradeLock(1, 999, 0, 0, 0);
        EXPECT_EQ(m_A->GetTradeList().GetGold(), 100);
        EXPECT_FALSE(m_A->GetTradeList().DeleteByIndex(0));
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_EQ(Of(m_A), a);
    }
    if (c.BCleared)
    {
        EXPECT_EQ(m_B->GetActionControl().GetPlayerTradeState(), 0);
        EXPECT_FALSE(m_B->GetTradeList().HasMoney()) << "the next player of the object offers nothing";
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Interruptions, PlayerTradeInterruptTest, ::testing::ValuesIn(kInterruptions),
                         [](const ::testing::TestParamInfo<Interruption>& info) { return std::string(info.param.Name); });

TEST_F(PlayerTradeTest, FriendsAreKeptInIDOrderWithoutDuplicates)
{
    PlayerFriendList& friends = m_A->GetFriendList();
    LogCapture log;
    // The order of adding plays no part. -1 ends up behind 30, as it would among unsigned numbers,
    // where it is 0xFFFFFFFF.
    for (int id : {30, 10, -1, 20})
        ASSERT_NE(friends.AddFriend(id), nullptr);
    EXPECT_EQ(friends.AddFriend(10), nullptr);
    EXPECT_EQ(log.Count("Player::AddFriend duplicate id = 10"), 1);
    ASSERT_EQ(friends.GetFriendCount(), 4);
    std::vector<int> order;
    for (int i = 0; i < friends.GetFriendCount(); ++i)
        order.push_back(friends.GetFriendAt(i)->GetFriendID());
    EXPECT_EQ(order, (std::vector<int>{10, 20, 30, -1}));
    EXPECT_EQ(friends.GetFriendAt(-1), nullptr);
    EXPECT_EQ(friends.GetFriendAt(4), nullptr);
    Friend* f = friends.FindFriend(20);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetFriendValue(), 0);
    // FindFriend returns the stored entry, not a copy: the level set through f is seen by the next
    // search.
    f->SetFriendValue(5);
    f->SetFriendLV(6);
    EXPECT_EQ(friends.FindFriend(20)->GetFriendLV(), 6);
    EXPECT_EQ(friends.FindFriend(21), nullptr);
    Leave(m_A);
    EXPECT_EQ(m_A->GetFriendList().GetFriendCount(), 0);
}

TEST_F(PlayerTradeTest, ForbiddenItemTypesAreAnOrderedSetEmptiedAtEachLogin)
{
    ForbiddenTypeList& types = m_A->GetForbiddenItemTypes();
    for (int t : {7, 3, 7, -1})
        types.Append(t);
    ASSERT_EQ(types.Count(), 3);
    EXPECT_EQ(types.At(0), 3);
    EXPECT_EQ(types.At(1), 7);
    EXPECT_EQ(types.At(2), -1) << "a negative type sorts last";
    EXPECT_EQ(types.IndexOf(7), 1);
    EXPECT_EQ(types.IndexOf(8), -1);
    // Outside the list the answer is -1, which is also the value stored at index 2 here, so Count
    // has to decide whether an index is valid.
    EXPECT_EQ(types.At(-1), -1);
    EXPECT_EQ(types.At(3), -1);
    types.Delete(8);
    types.Delete(3);
    EXPECT_EQ(types.Count(), 2);
    Leave(m_A);
    EXPECT_EQ(m_A->GetForbiddenItemTypes().Count(), 0);
}

TEST_F(PlayerTradeTest, TheAccountViewReadsTheRecordAsItArrived)
{
    // The record's bytes as they come at login, with the fields the view reads
    // at their offsets.
    std::string raw(381, '\0');
    // Replaces as many bytes as it writes, so the record stays 381 long and the later offsets do
    // not shift.
    auto put = [&](size_t at, const std::string& s) { raw.replace(at, s.size(), s); };
    put(158, "push-0123");
    // Twenty letters fill bytes 199 to 218 with no room for a closing zero, and the area ID begins
    // right behind, at 219. The forced zero cuts the text to 19 letters and keeps it from running
    // on.
    put(199, std::string(20, 'O'));
    put(219, Bytes().u32(0x04030201).b);
    put(251, "2026-12-15 10:00:00");
    put(311, "device");
    put(344, "1.2.3");
    tagDSAccount& account = m_A->GetAccountData();
    ASSERT_GT(account.ReadData(reinterpret_cast<const BYTE*>(raw.data()), 381, 381), 0);
    const CAccount& view = m_A->GetAccountView();
    EXPECT_EQ(view.GetOperator(), std::string(19, 'O')) << "the reader forces the last byte to 0";
    EXPECT_EQ(view.GetAreaID(), 0x04030201);
    EXPECT_EQ(view.GetPushClientID(), "push-0123");
    EXPECT_EQ(view.GetLastLoginTime(), "2026-12-15 10:00:00");
    EXPECT_EQ(view.GetDeviceFlag(), "device");
    EXPECT_EQ(view.GetClientVersion(), "1.2.3");
}
