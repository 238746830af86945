// The player view's requests to the database side (coins, prizes,
// compensations, the GM letter and the coin log) and its GM controls,
// money-use types and appearance flags, through the script-side proxy
// (py/player_dbside.py). Every record each script function sends is written
// out here byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "GameLogic/GameWorld/Items/Expiation.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/Script/IPY_Player.h"
#include "ScriptTestEnv.h"
#include "foundation/DateTime.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Script requests go out through the recorder as (destination, bytes) pairs, and each test
// compares them with records built by the small helpers here. The clock is fixed and the player's
// name, account and id are set before any script runs, so whole records can be compared, times
// included. Sent() empties the recorder as it reads, so each call covers just what happened since
// the one before. The last test calls the view directly from C++, on a slot whose player has left.
constexpr double kNow = 46000.25;

class PlayerDBSideView : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        // Without a fixed clock the time inside the coin log records would differ from run to run
        // and could not be compared byte for byte.
        SetDateTimeSource([] { return kNow; });
        m_Player = AddPlayer(77, 10, 12);
        SetFixedText(m_Player->GetPlayerData().PlayerName, 33, "P77");
        // The requests carry this name as kAcc does, with its length in front, while the coin log
        // carries it in a field 65 bytes wide.
        SetFixedText(m_Player->GetPlayerData().AccID, 65, "acc77", 64);
        m_Player->GetAccountData().IsPresentee = 1;
        m_Manager->GetPlayerManager()->RegistPlayer(m_Player);
        m_Recorder.Reset();
    }
    void TearDown() override
    {
        // The source is set through a free function and is not part of the fixture, so it is given
        // back here; otherwise the fixed time would last into later tests.
        SetDateTimeSource(nullptr);
        SightWorld::TearDown();
    }

    std::string Run(const char* func) { return RunScriptTest("player_dbside", func); }

    // (destination, bytes) of each packet since the last call.
    std::vector<std::tuple<int, std::string>> Sent()
    {
        std::vector<std::tuple<int, std::string>> out;
        for (const auto& p : m_Recorder.Packets)
        {
            // The tuples leave the player out, so the check is made here: a packet for anybody
            // else fails the test even when its bytes match.
            EXPECT_EQ(p.Player, 77);
            out.emplace_back(p.Destination, p.Bytes);
        }
        // A second call in the same test therefore starts from nothing, and an expected list must
        // be taken in one call.
        m_Recorder.Reset();
        return out;
    }
    // Builds the 17-byte refresh the client gets: the code takes 16 bits and the value 32,
    // followed by a zero. A value of -1 is written as 0xFFFFFFFF.
    static std::string Refresh(uint16_t code, uint32_t value)
    {
        return Bytes().u8(4).u8(0x18).u32(77).u8(1).u16(code).u32(value).u32(0).b;
    }
    // The GameServer's form is shorter, 11 bytes, with the code in a single byte and no player id.
    static std::string GameServerRefresh(uint8_t code, uint32_t value)
    {
        return Bytes().u8(1).u8(2).u8(code).u32(value).u32(0).b;
    }

    Player* m_Player = nullptr;
};

using Packets = std::vector<std::tuple<int, std::string>>;
// One length byte, 5, and then the five characters; the two must be changed together.
const Bytes kAcc = Bytes().u8(5).raw("acc77");

// Just one field differs between the two logs the test expects. The 101 is the number of bytes
// after it: 4 + 65 + 4 + 4 + 8 + 4 + 4 + 4 + 4, so adding or widening a field means changing it as
// well.
Bytes CoinLog(DWORD fourth)
{
    return Bytes().u8(34).u16(101).u32(0).text("acc77", 65).u32(77).i32(1).f64(kNow).i32(2).i32(3).u32(fourth).u32(0);
}
} // namespace

TEST_F(PlayerDBSideView, RequestsGoToTheDatabaseSideAsWritten)
{
    LogCapture log;
    EXPECT_EQ(Run("test_requests"), "");
    // All the requests go to destination 2, in the order the script makes them. In the record that
    // starts with 29, the 10 again counts what follows: 1 + 1, six bytes of account, 1 + 1.
    EXPECT_EQ(Sent(), (Packets{
                          {2, Bytes().u8(21).raw(kAcc)},
                          {2, Bytes().u8(22).u32(77).raw(kAcc).i32(-50)},
                          {2, Bytes().u8(24).raw(kAcc)},
                          {2, Bytes().u8(30).raw(kAcc)},
                          {2, Bytes().u8(32).raw(kAcc).u8(1)},
                          {2, Bytes().u8(32).raw(kAcc).u8(44)},
                          {2, Bytes().u8(32).raw(kAcc).u8(0)},
                          {2, Bytes().u8(31).raw(kAcc)},
                          {2, Bytes().u8(111).raw(kAcc)},
                          {2, Bytes().u8(112).raw(kAcc)},
                          {2, Bytes().u8(29).u16(10).u8(1).u8(19).raw(kAcc).u8(0).u8(0)},
                          {2, CoinLog(0)},
                          {2, CoinLog(0xFFFFFFFF)},
                      }));
    // The coin change is logged once and with its sign, while the calls named below leave no line.
    EXPECT_EQ(log.Count("Player::DataServer_CoinChangeReq, accid = acc77, coinCount = -50"), 1);
    for (const char* name : {"IPY_Player::DataServer_GetExpiation", "IPY_Player::DataServer_GetBillboardLV",
                             "IPY_Player::Rec_ChangeCoinLog"})
        EXPECT_EQ(log.Count(name), 0) << "nothing logged by " << name;
}

TEST_F(PlayerDBSideView, ValuesAndTheCoinPointTotals)
{
    EXPECT_EQ(Run("test_values"), "");
    // Each change sends both refreshes to the client before both go to the GameServer, so the
    // pairs are not interleaved. The first change shows 5 and -1, the second 6 and 0.
    EXPECT_EQ(Sent(), (Packets{
                          {1, Refresh(112, 5)},
                          {1, Refresh(120, 0xFFFFFFFF)},
                          {6, GameServerRefresh(112, 5)},
                          {6, GameServerRefresh(120, 0xFFFFFFFF)},
                          {1, Refresh(112, 6)},
                          {1, Refresh(120, 0)},
                          {6, GameServerRefresh(112, 6)},
                          {6, GameServerRefresh(120, 0)},
                      }));
}

TEST_F(PlayerDBSideView, CompensationsAndTheirViews)
{
    for (auto [index, type] : {std::pair<DWORD, DWORD>{11, 6001}, {12, 6002}})
    {
        // The record is turned into bytes by its own Write and handed over with its length, so
        // AddExpiation reads the real layout and not one copied into this test.
        tagExpiation record;
        record.ExpiationIndex = index;
        record.ItemTypeID = type;
        std::string bytes;
        record.Write(bytes);
        ASSERT_NE(m_Player->AddExpiation(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size())), nullptr);
    }
    EXPECT_EQ(Run("test_compensations"), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PlayerDBSideView, GMControlsMoneyUseAndAppearance)
{
    EXPECT_EQ(Run("test_gm_controls"), "");
    const tagDBPlayer& data = m_Player->GetPlayerData();
    EXPECT_EQ(data.UseSilverType, 3) << "the read stored 3";
    EXPECT_EQ(data.IsHideMask, 1);
    EXPECT_EQ(m_Player->GetGMOperManager()->GetCount(), 1);
    // The face picture: refresh 5 to the client and kind 5 to the GameServer;
    // while client sends are off only the GameServer hears of it.
    EXPECT_EQ(Sent(), (Packets{
                          {1, Refresh(5, 9)},
                          {6, GameServerRefresh(5, 9)},
                          {6, GameServerRefresh(5, 10)},
                          {1, Refresh(5, 11)},
                          {6, GameServerRefresh(5, 11)},
                      }));
}

// A pool slot without a player reads 0, stores nothing and sends nothing; the
// money-use reads say why.
TEST_F(PlayerDBSideView, AnEmptySlotAnswersZero)
{
    // The pointer stays in use after the player leaves, because the pool keeps the object. The
    // reset then drops whatever the leaving sent.
    Leave(m_Player);
    m_Recorder.Reset();
    IPY_Player* view = IPY_Player::ViewOf(m_Player);
    ASSERT_NE(view, nullptr);
    // Created after the leaving, so that only lines from the calls below are counted.
    LogCapture log;
    // All setters run before any getter and with values other than zero, so a zero read back also
    // proves that the set was dropped.
    view->SetIsHideMask(1);
    view->SetFacePic(3);
    view->SetUseGoldType(2);
    view->SetUseSilverType(2);
    view->SetChangeCoinPointTotal(4, 4);
    EXPECT_EQ(view->GetIsHideMask(), 0);
    EXPECT_EQ(view->GetFacePic(), 0);
    EXPECT_EQ(view->GetUseGoldType(), 0);
    EXPECT_EQ(view->GetUseSilverType(), 0);
    EXPECT_EQ(view->GetChangeCoinPointTotal(), 0);
    EXPECT_EQ(view->GetPrizeCoinPointTotal(), 0u);
    // On a bound player the read of this type may store a value, as the GM test shows with 3; here
    // neither the set nor the read has stored anything.
    EXPECT_EQ(m_Player->GetPlayerData().UseSilverType, 0);
    // The list is exact: the two reads log one line each, in call order, and the setters and other
    // getters log no error.
    EXPECT_EQ(log.Texts(lsError), (std::vector<std::string>{"Player::GetUseGoldType player id = 0 m_PlayerData == NULL",
                                                            "Player::GetUseSilverType player id = 0 m_PlayerData == NULL"}));
    EXPECT_TRUE(Sent().empty());
}
