// The player view's rows for recharges, new-player cards, VIP levels, the
// save body, map-transfer data, mirrors and the merge server. The script side
// is in py/recharge_views.py, run for player 10 of the current copy; the
// records it sends are checked here against bytes written out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "ScriptTestEnv.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
using Sent_t = std::vector<std::pair<int, std::string>>;

class RechargeViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Manager->SetCurGameWorldIndex(0);
        m_Player = AddPlayer(10, 10, 10);
        tagDBPlayer& data = m_Player->GetPlayerData();
        SetFixedText(data.AccID, sizeof data.AccID, "acc10");
        SetFixedText(data.PlayerName, sizeof data.PlayerName, "Ten");
        m_Manager->GetPlayerManager()->RegistPlayer(m_Player);
        m_Recorder.Reset();
        ASSERT_EQ(RunPython("import IPY_GameObj\n"), "");
    }
    void TearDown() override
    {
        RunPython("import gc\ngc.collect()\n");
        SightWorld::TearDown();
    }
    std::string Run(const char* func) { return RunScriptTest("recharge_views", func); }
    Sent_t Sent()
    {
        Sent_t out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            out.emplace_back(p.Destination, p.Bytes);
        m_Recorder.Reset();
        return out;
    }

    Player* m_Player = nullptr;
    LogCapture m_Log;
};
} // namespace

TEST_F(RechargeViews, TheAnswersKeptReadBack)
{
    EXPECT_EQ(Run("test_the_answers_kept_read_back"), "");
    EXPECT_EQ(Sent(), (Sent_t{{2, Bytes().u8(42).u8(111).u8(4).raw("C-01")}}));
    EXPECT_EQ(m_Log.Count("LastOrderId == NULL", lsError), 1);
}

TEST_F(RechargeViews, TheRequests)
{
    EXPECT_EQ(Run("test_the_requests"), "");
    EXPECT_EQ(Sent(), (Sent_t{
                          {2, Bytes().u8(42).u8(125).text("acc10", 65)},
                          {2, Bytes().u8(42).u8(126).u8(4).raw("O-77")},
                          {2, Bytes().u8(114).text("acc10", 65).text("ORD-00000012", 40).u32(7)},
                          {2, Bytes().u8(42).u8(112).u8(4).raw("C-01").u8(1).u32(2).raw("ud").u8(255)
                                  .text(std::string(19, 'v'), 20)},
                          {1, Bytes().u8(4).u8(0x18).u32(10).u8(1).u16(113).u32(44).u32(0)},
                          {6, Bytes().u8(1).u8(2).u8(113).u32(44).u32(0)},
                          {1, Bytes().u8(0x08).u8(0x31).u32(90)},
                      }));
}

TEST_F(RechargeViews, TheSaveBodyAndTheTransferData)
{
    EXPECT_EQ(Run("test_the_save_body_and_the_transfer_data"), "");
}

TEST_F(RechargeViews, MirrorsAndNames)
{
    EXPECT_EQ(Run("test_mirrors_and_names"), "");
    EXPECT_EQ(Sent(), (Sent_t{{6, Bytes().u8(0x01).u8(0x17).u8(1)}}));
}

TEST_F(RechargeViews, TheMergeRequests)
{
    EXPECT_EQ(Run("test_the_merge_requests"), "");
    const std::string body = m_Player->GetPackData();
    const Sent_t sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], std::make_pair(14, Bytes().u8(119).u32(DWORD(body.size())).raw(body).u32(0).u32(0).u32(0)
                                              .u16(0).u16(0).b));
    EXPECT_EQ(sent[1], std::make_pair(14, Bytes().u8(119).u32(DWORD(body.size())).raw(body).u32(1).u32(2).u32(3)
                                              .u16(0).u16(0).b));
    EXPECT_EQ(sent[2].second.substr(sent[2].second.size() - 16), Bytes().u32(1).u32(2).u32(3).u16(4).u16(5).b);
    EXPECT_EQ(sent[3], std::make_pair(14, Bytes().u8(129).u32(10).u32(10).raw("0123456789").b));
    EXPECT_EQ(sent[4], std::make_pair(14, Bytes().u8(120).text("acc10", 65).b));
}
