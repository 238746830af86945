// The player view's trade, request, friend, combat-value, forbidden-type and
// account methods and the trade list, friend and account views, driven from
// py/trade_views.py; the packets and log lines they leave are checked here
// against bytes written out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameObjViewWorld.h"
#include "GameLogic/Script/IPY_Account.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/PlayerDefine.h"

namespace
{
// Runs trade, request, friend, combat and account calls from Python on the players of the shared
// view world, then compares what they left. Each test calls one script function and checks the
// packets one player sent or got for one destination, the log lines and the name of the last view
// method called. Expected packets are built field by field, so a change of width or order shows
// up.
class TradeViews : public GameObjViewWorld
{
protected:
    std::string Run(const char* func) { return RunScriptTest("trade_views", func); }
    std::vector<std::string> Fatal() { return m_Log.Texts(lsFatal); }
};

using Texts = std::vector<std::string>;
} // namespace

TEST_F(TradeViews, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_views_fail_their_frame"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_Friend::SetFriendLV");
    // No script makes an account view; an unbound one fails all the same.
    IPY_Account account;
    // Called from C++, the failed frame shows itself as the exception type that the script layer
    // would otherwise turn into a Python error.
    EXPECT_THROW(account.GetAreaID(), tagPythonExceptionType);
    // Parentheses make this four copies of one line: the script's failures and the account call's
    // counted together.
    EXPECT_EQ(Fatal(), Texts(4, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_Account::GetAreaID");
}

TEST_F(TradeViews, ATradeBetweenTwoPlayers)
{
    EXPECT_EQ(Run("test_a_trade_between_two_players"), "");
    const std::string back = Bytes().u8(10).u8(3).u32(1).u8(1).b;
    // The third amount, 4000000000, is above the signed 32-bit limit of 2147483647, so the packet
    // shows that the full unsigned range gets through.
    const std::string lock = Bytes().u8(10).u8(5).u32(1).u8(1).u32(100).u32(0).u32(4000000000u).u32(0).b;
    EXPECT_EQ(Sent(2, 1), (Texts{Bytes().u8(10).u8(1).u32(7).b, back, lock}));
    // Player 1 gets the same three packets as player 2, in the same order, and then two more.
    EXPECT_EQ(Sent(1, 1), (Texts{Bytes().u8(10).u8(1).u32(7).b, back, lock, Bytes().u8(10).u8(6).u8(1).b,
                                 Bytes().u8(10).u8(4).u8(2).b}));
    EXPECT_EQ(m_Log.Count("Player::EndTrade player id = 1 type = 2 money != 0"), 1)
        << "the gold locked was still in the list";
    EXPECT_EQ(GetTracePoint(), "IPY_TradeList::GetGold");
}

TEST_F(TradeViews, Requests)
{
    EXPECT_EQ(Run("test_requests"), "");
    // The text goes out as its two bare bytes without an end zero: 1 + 1 + 1 + 4 + 1 + 2 = 10
    // bytes.
    EXPECT_EQ(Sent(1, 1), (Texts{Bytes().u8(10).u8(7).u8(1).u32(2).u8(2).raw("go").b}));
}

TEST_F(TradeViews, FriendsAndEnemies)
{
    EXPECT_EQ(Run("test_friends_and_enemies"), "");
    EXPECT_EQ(m_Log.Count("Player::AddFriend duplicate id = 30"), 1);
    // The name field is 33 bytes whatever the name's length, so each of these three packets has 1
    // + 1 + 4 + 33 = 39 bytes. The name of 33 letters fills it and leaves no room for an end zero.
    EXPECT_EQ(Sent(1, psdGameServer),
              (Texts{Bytes().u8(6).u8(1).u32(3).u32(0xFFFFFFFF).b, Bytes().u8(6).u8(2).u32(4).text("Enemy", 33).b,
                     Bytes().u8(6).u8(2).u32(5).raw(std::string(33, 'n')).b,
                     Bytes().u8(6).u8(2).u32(6).text("", 33).b}));
}

TEST_F(TradeViews, KillCountersAndCombatValues)
{
    EXPECT_EQ(Run("test_kill_counters_and_combat_values"), "");
    const std::string state83 = Bytes().u8(1).u8(2).u8(83).u32(5).u32(6).b;
    EXPECT_EQ(Sent(1, psdGameServer), (Texts{state83})) << "only the two-argument call tells the GameServer";
    const Texts own = Sent(1, 1);
    // Fatal, because the lines below index all three packets.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0], Refresh(1, CDBPlayerRefresh_HPRestorePer, 41));
    EXPECT_EQ(own[1], Refresh(1, CDBPlayerRefresh_FightPower, 5, 6));
    // The pair 5 and 6 went to the GameServer as well; 7 and 8 reach the client alone.
    EXPECT_EQ(own[2], Refresh(1, CDBPlayerRefresh_FightPower, 7, 8));
}

TEST_F(TradeViews, ForbiddenTypesAndAccount)
{
    // A whole account record of zeros. Only the fields the script reads are filled in, so each
    // text is followed by zeros.
    std::string raw(381, '\0');
    // Replaces as many bytes as it inserts, so the record keeps its 381 bytes and later offsets
    // stay valid.
    auto put = [&](size_t at, const std::string& s) { raw.replace(at, s.size(), s); };
    put(158, "push");
    put(199, "op");
    // Four different byte values, so a wrong byte order or a shifted offset would change the
    // number read.
    put(219, Bytes().u32(0x04030201).b);
    put(251, "2026-12-15");
    put(311, "dev");
    put(344, "1.0");
    // A record that is not accepted stops the test here, before the script would read an unfilled
    // account.
    ASSERT_GT(m_Players[0]->GetAccountData().ReadData(reinterpret_cast<const BYTE*>(raw.data()), 381, 381), 0);
    EXPECT_EQ(Run("test_forbidden_types_and_account"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_Account::GetClientVersion");
}
