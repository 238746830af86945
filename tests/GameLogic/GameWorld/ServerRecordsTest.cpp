// The records the map manager builds for the other servers, as the GameServer
// receives them: every frame is written out here byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/World/tagBDStringTypeSend.h"
#include "PeerSocket.h"
#include "RecordImage.h"
#include "WorldFixture.h"
#include "foundation/Base64.h"
#include "foundation/DateTime.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// 2023-03-15 06:00 as a date-time value, and its eight bytes.
constexpr double kNow = 45000.25;
const std::string kNowBytes("\x00\x00\x00\x00\x08\xF9\xE5\x40", 8);

// A packet frame: u32 length of what follows, frame type 0, session u32,
// index u16, kind, header bytes 7 and 8, then the data.
std::string PacketFrame(BYTE kind, const std::string& data, WORD index = 0xFFFF, BYTE headByte7 = 0,
                        BYTE headByte8 = 0)
{
    RecordImage head(14);
    head.u32(0, static_cast<uint32_t>(10 + data.size())).u8(4, 0).u32(5, 0).u16(9, index).u8(11, kind);
    head.u8(12, headByte7).u8(13, headByte8);
    return head.str() + data;
}

// A raw frame: u32 length of what follows, frame type 1, the bytes as they are.
std::string RawFrame(const std::string& data)
{
    RecordImage head(5);
    head.u32(0, static_cast<uint32_t>(1 + data.size())).u8(4, 1);
    return head.str() + data;
}

// Map 101 on data map 7 with three copies whose lines count from 5, linked to
// a peer that plays the GameServer; the present is fixed.
class ServerRecords : public testing::Test
{
protected:
    void SetUp() override
    {
        SetDateTimeSource([] { return kNow; });
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t7\t3\t0\t5\n");
        Manager()->LoadMapList(list, 0);
        Manager()->SetMapName(SampleMapName());
        Manager()->LoadMap(SampleMapName(), WorldFixture::MapFolder());
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
    }
    void TearDown() override
    {
        m_Process->Stop();
        SetDateTimeSource(nullptr);
    }

    GameWorldManager* Manager() { return m_World.Manager(); }

    // A frame that tells that nothing was sent before it.
    void ExpectNothingBefore(const char* what)
    {
        Manager()->SendHeartBeat();
        EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(7, "")) << what;
    }

    WorldFixture m_World;
    TempDir m_Dir;
    PeerSocket m_Peer;
    IGameServerProcess* m_Process = nullptr;
};

// A mirror of a player named Abc with account AcC: a player with the name
// "Abc@0" and the account "acc_0", ID 100000000.
Player* MirrorPlayer(GameWorld* copy, const std::string& name, const std::string& accID)
{
    RecordImage x(846);
    x.u32(0, 4242).text(4, accID, 65).text(69, name, 33);
    return copy->CreateMirrorPlayer(Base64EncodeStr(x.str() + std::string(56, '\0')), 10, 10);
}
} // namespace

TEST_F(ServerRecords, TheServerLogRecordGoesRaw)
{
    Manager()->DataServer_Rec(3, 10, 20, "abc");
    RecordImage rec(31);
    rec.u8(0, 20).u16(1, 3).raw(3, kNowBytes).u16(11, 101).u32(13, 0).u32(17, 10).u32(21, 20).u16(25, 3);
    rec.raw(27, "abc").u8(30, 0);
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(rec.str()));

    // Values are cut to their widths: the log type and the map to 16 bits.
    Manager()->DataServer_Rec(0x10002, -1, -2, "");
    RecordImage cut(28);
    cut.u8(0, 20).u16(1, 2).raw(3, kNowBytes).u16(11, 101).u32(17, 0xFFFFFFFF).u32(21, 0xFFFFFFFE).u16(25, 0);
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(cut.str()));
}

TEST_F(ServerRecords, TheHugeTradeRecordGoesRawInItsEnvelope)
{
    Manager()->DataServer_HugeTradeRec(1, 2, 3, 4, 5, 6, 7, 8, 9, -1);
    RecordImage rec(59);
    rec.u8(0, 33).u16(1, 56).u32(3, 0).raw(7, kNowBytes);
    for (uint32_t i = 0; i < 9; ++i)
        rec.u32(15 + 4 * i, i + 1);
    rec.u32(51, 0xFFFFFFFF).u32(55, 0);
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(rec.str()));
}

TEST_F(ServerRecords, TalkTraceWithAndWithoutATarget)
{
    Manager()->CreateGameWorlds(3);
    GameWorld* copy = Manager()->GetGameWorldByIndex(0);
    Player* speaker = MirrorPlayer(copy, "Abc", "AcC");
    Player* target = MirrorPlayer(copy, "Xy", "Zz");
    ASSERT_NE(speaker, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(speaker->GetName(), "Abc@0");
    ASSERT_EQ(target->GetName(), "Xy@0");

    // The channel is cut to its five bytes with no terminator.
    Manager()->DataServer_TalkTrace("world!", speaker, target, "hello");
    RecordImage both(3 + 228);
    both.u8(0, 35).u16(1, 228);
    both.u32(3, 0).raw(7, kNowBytes).raw(15, "world");
    both.u32(20, 100000000).text(24, "acc_0", 65).text(89, "Abc@0", 33);
    both.u32(122, 100000001).text(126, "zz_0", 65).text(191, "Xy@0", 33);
    both.u16(224, 5).raw(226, "hello");
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, both.str()));

    Manager()->DataServer_TalkTrace("w", speaker, nullptr, "");
    RecordImage alone(3 + 223);
    alone.u8(0, 35).u16(1, 223);
    alone.raw(7, kNowBytes).raw(15, "w");
    alone.u32(20, 100000000).text(24, "acc_0", 65).text(89, "Abc@0", 33);
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, alone.str())) << "zeros for the target's ID, account and name";

    Manager()->DataServer_TalkTrace("w", nullptr, target, "lost");
    ExpectNothingBefore("no speaker, no record");
}

TEST_F(ServerRecords, FunctionGrade)
{
    Manager()->DataServer_FunctionGrade("");
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, std::string("\x24\x08\x00"
                                                             "\x00\x00\x00\x00"
                                                             "\x01\x00\x00\x00",
                                                             11)));
    Manager()->DataServer_FunctionGrade("lv9");
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, std::string("\x24\x0B\x00"
                                                             "\x03\x00\x00\x00"
                                                             "lv9"
                                                             "\x01\x00\x00\x00",
                                                             14)));
}

TEST_F(ServerRecords, OneStateRecordPerCopyWithItsShareOfTheCapacity)
{
    Manager()->GameServer_MapServerState();
    ExpectNothingBefore("a map without copies reports no state");

    Manager()->CreateGameWorlds(3);
    ASSERT_EQ(Manager()->GetPlayerManager()->GetMaxPlayerCount(), 2000);
    ASSERT_NE(MirrorPlayer(Manager()->GetGameWorldByIndex(1), "A", "a"), nullptr);
    ASSERT_NE(MirrorPlayer(Manager()->GetGameWorldByIndex(1), "B", "b"), nullptr);
    Manager()->GameServer_MapServerState();
    const uint16_t players[3] = {0, 2, 0};
    for (int i = 0; i < 3; ++i)
    {
        RecordImage rec(13);
        rec.u8(0, 39).u16(1, 10);
        rec.u8(3, 8).u8(4, 5).u8(5, 0).u16(6, 7).u8(8, static_cast<uint8_t>(5 + i)).u16(9, players[i]).u16(11, 666);
        EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, rec.str())) << "copy " << i;
    }
}

TEST_F(ServerRecords, NoticesToTheGameServerItself)
{
    Manager()->SendToSubjectMapInit(0x01020304);
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(6, std::string("\x08\x04\x04\x03\x02\x01\x00", 7)));

    // Cut to 32, 16 and 8 bits.
    Manager()->GameServer_AddGameWorldDrop(-2, 0x12345, 0x1FF);
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(6, std::string("\x04\x02\xFE\xFF\xFF\xFF\x45\x23\xFF", 9)));

    Manager()->SendGameServerMsg("hi");
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(6, std::string("\x01\x07\x02\x00hi", 6)));

    Manager()->SendGameServerGeneralPack(3, "a\0b");
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(6, std::string("\x01\x16\x03\x00\x00\x00"
                                                             "a\0b",
                                                             9)));
    Manager()->SendGameServerGeneralPack(0, nullptr);
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(6, std::string("\x01\x16\x00\x00\x00\x00", 6)));
}

TEST_F(ServerRecords, AGeneralPackWithoutItsBytesIsRefused)
{
    LogCapture log;
    Manager()->SendGameServerGeneralPack(-1, "abc");
    Manager()->SendGameServerGeneralPack(4, nullptr);
    ExpectNothingBefore("refused packs send nothing");
    EXPECT_EQ(log.Texts(lsError), (std::vector<std::string>{
                                      "GameWorldManager::SendGameServerGeneralPack refused, length = -1",
                                      "GameWorldManager::SendGameServerGeneralPack refused, length = 4",
                                  }));
}

TEST_F(ServerRecords, ChangeMapAnswer)
{
    Manager()->RouteServer_ChangeMapAnswer(100000007, 0x105, "ok");
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, std::string("\x0D\x07\xE1\xF5\x05\x05\x02ok", 9)));

    // The one-byte length says at most 255: the text is cut to match it.
    Manager()->RouteServer_ChangeMapAnswer(1, 2, std::string(300, 'm'));
    RecordImage rec(7 + 255);
    rec.u8(0, 13).u32(1, 1).u8(5, 2).u8(6, 255).raw(7, std::string(255, 'm'));
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, rec.str()));
}

TEST_F(ServerRecords, HeartBeatAndStartNotice)
{
    Manager()->SendHeartBeat();
    EXPECT_EQ(m_Peer.ReadFrame(), std::string("\x0A\x00\x00\x00"
                                              "\x00"
                                              "\x00\x00\x00\x00\xFF\xFF\x07\x00\x00",
                                              14));
    Manager()->SendServerStartNotice();
    // Session 0, index 0, kind 2, header byte 7 = 1, header byte 8 = 6.
    EXPECT_EQ(m_Peer.ReadFrame(), std::string("\x0B\x00\x00\x00"
                                              "\x00"
                                              "\x00\x00\x00\x00\x00\x00\x02\x01\x06"
                                              "\x25",
                                              15));
}

TEST_F(ServerRecords, MapServerInfoIsSavedInItsEnvelope)
{
    DBMapServerInfoManager* infos = Manager()->GetDBMapServerInfoManager();
    DBMapServerInfo* info = infos->GetDBMapServerInfo(5, "abc");
    info->SetLogIndex(9);
    info->SetValue(0x01020304);
    info->SetTime(7);
    info->DataServer_SaveInfo();
    RecordImage rec(47);
    rec.u8(0, 38).u16(1, 44);
    rec.u32(3, 9).u32(7, 5).text(11, "abc", 20).u32(31, 0x01020304).raw(35, std::string("\x00\x00\x00\x00\x00\x00\x1C\x40", 8));
    rec.u32(43, 0);
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, rec.str()));

    // Every record, in the byte order of the keys: "12_x" before "5_abc"
    // before "5_abd". A message of 20 bytes fills its field without a zero.
    infos->GetDBMapServerInfo(5, "abd");
    infos->GetDBMapServerInfo(12, "x")->SetMsg(std::string(20, 'z'));
    infos->DataServer_SaveAllInfo();
    const struct
    {
        uint32_t logID;
        std::string msg;
        uint32_t logIndex;
        uint32_t value;
        std::string time;
    } expected[] = {
        {12, std::string(20, 'z'), 0, 0, std::string(8, '\0')},
        {5, "abc", 9, 0x01020304, std::string("\x00\x00\x00\x00\x00\x00\x1C\x40", 8)},
        {5, "abd", 0, 0, std::string(8, '\0')},
    };
    for (const auto& e : expected)
    {
        RecordImage one(47);
        one.u8(0, 38).u16(1, 44).u32(3, e.logIndex).u32(7, e.logID).text(11, e.msg, 20).u32(31, e.value);
        one.raw(35, e.time);
        EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, one.str())) << e.logID << "_" << e.msg;
    }
}

// A text longer than its length field can say is cut to what the field says,
// and a record in an envelope to what the envelope's length can say: the
// lengths never disagree with the bytes that follow them.
TEST_F(ServerRecords, TextsLongerThanTheirLengthsAreCutToThem)
{
    const std::string huge(70000, 't');

    Manager()->DataServer_Rec(1, 0, 0, huge);
    RecordImage log(28 + 65535);
    log.u8(0, 20).u16(1, 1).raw(3, kNowBytes).u16(11, 101).u16(25, 0xFFFF).raw(27, std::string(65535, 't'));
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(log.str()));

    Manager()->SendGameServerMsg(huge);
    RecordImage msg(4 + 65535);
    msg.u8(0, 1).u8(1, 7).u16(2, 0xFFFF).raw(4, std::string(65535, 't'));
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(6, msg.str()));

    Manager()->DataServer_FunctionGrade(huge);
    RecordImage grade(3 + 65535);
    grade.u8(0, 36).u16(1, 0xFFFF).u32(3, 65527).raw(7, std::string(65527, 't')).u32(7 + 65527, 1);
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, grade.str()));

    Manager()->CreateGameWorlds(1);
    Player* speaker = MirrorPlayer(Manager()->GetGameWorldByIndex(0), "Abc", "AcC");
    ASSERT_NE(speaker, nullptr);
    Manager()->DataServer_TalkTrace("c", speaker, nullptr, huge);
    RecordImage talk(3 + 65535);
    talk.u8(0, 35).u16(1, 0xFFFF).raw(7, kNowBytes).raw(15, "c");
    talk.u32(20, 100000000).text(24, "acc_0", 65).text(89, "Abc@0", 33);
    talk.u16(224, 65312).raw(226, std::string(65312, 't'));
    EXPECT_EQ(m_Peer.ReadFrame(), PacketFrame(2, talk.str()));
}

TEST(StringTypeEnvelope, TypeLengthAndDataAndNeverALengthThatLies)
{
    tagBDStringTypeSend send;
    send.Type = 38;
    send.Data = std::string("a\0b", 3);
    EXPECT_EQ(send.GetLength(), 6);
    EXPECT_EQ(send.BuildBuffer(), std::string("\x26\x03\x00"
                                              "a\0b",
                                              6));
    send.Data.clear();
    EXPECT_EQ(send.BuildBuffer(), std::string("\x26\x00\x00", 3)) << "the buffer is made anew";

    // Data beyond what the 16-bit length can say is not sent behind it.
    send.Data = std::string(65535, 'd') + "overflow";
    EXPECT_EQ(send.GetLength(), 3 + 65535);
    EXPECT_EQ(send.BuildBuffer(), std::string("\x26\xFF\xFF", 3) + std::string(65535, 'd'));
}
