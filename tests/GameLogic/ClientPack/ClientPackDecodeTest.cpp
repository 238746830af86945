// Bad client packets through the scripts' decoder and the dispatch: refused as
// they must be, with the lines they must write, secrets masked, and nothing
// read past the packet (each packet sits in a buffer of exactly its size).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/ClientPack/ClientPackRecords.h"
#include "GameLogic/ClientPack/ServerPacketParse.h"
#include "ShareDefine/PythonPacketParse.h"
#include "foundation/ILogger.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Gives the packet a heap buffer of its own size, so a read even one byte too far leaves the
// allocation and a sanitizer can report it.
std::vector<BYTE> Exact(const Bytes& b)
{
    return std::vector<BYTE>(b.data(), b.data() + b.size());
}

class ClientPackDecode : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite. The tests look at decoded records through
    // ClientPackCatalogue::Static, so the readers have to be registered before any packet is
    // decoded.
    static void SetUpTestSuite() { ClientPackCatalogue::RegisterReaders(); }

    // Returns 1 for a packet taken and 0 for one refused. The buffer is gone when this returns, so
    // tests look at the static record, or at what an event handler copied, and not at the packet.
    BYTE Decode(const Bytes& packet)
    {
        std::vector<BYTE> exact = Exact(packet);
        return m_Parse.OnRecvPacket(4, exact.data(), static_cast<int32_t>(exact.size()));
    }

    // Built anew for each test, so an event handler set in one does not reach the next. The static
    // records are shared and keep their values from test to test.
    PythonPacketParse m_Parse;
};

// Builds a choose-role packet: two head bytes and a four-byte ID, six in all, plus the given
// number of zero bytes. ChooseRole(0) is exactly right; ChooseRole(1) has seven bytes and no
// longer fits the fixed record.
Bytes ChooseRole(int extra)
{
    Bytes b;
    b.u8(1).u8(2).i32(0x01020304);
    for (int i = 0; i < extra; ++i)
        b.u8(0);
    return b;
}
} // namespace

TEST_F(ClientPackDecode, RefusesWhatNoRecordTakes)
{
    struct Case
    {
        const char* What;
        Bytes Packet;
    };
    std::vector<Case> cases;
    cases.push_back({"one byte", Bytes().u8(1)});
    cases.push_back({"group 0", Bytes().u8(0).u8(1).u8(0)});
    cases.push_back({"group 28", Bytes().u8(28).u8(1).u8(0)});
    cases.push_back({"group 49", Bytes().u8(49).u8(1).u8(0)});
    // Group 24 knows type 1 alone. The same bytes with type 1 would be a whole packet with an
    // empty text, so it is the pair that is refused here.
    cases.push_back({"group 24 type 2", Bytes().u8(24).u8(2).u16(0)});
    cases.push_back({"group 50 type 1", Bytes().u8(50).u8(1).u8(0)});
    cases.push_back({"group 1 type 6", Bytes().u8(1).u8(6).u8(0)});
    // Five bytes where the record needs six.
    cases.push_back({"fixed, a byte short", Bytes().u8(1).u8(2).u8(1).u8(2).u8(3)});
    cases.push_back({"fixed, a byte over", ChooseRole(1)});
    // The text's length says 200, but five bytes follow it.
    cases.push_back({"text past the packet", Bytes().u8(8).u8(2).u8(200).raw("short")});
    // The count promises three entries of four bytes, twelve in all, and eight are there.
    cases.push_back({"count past the packet", Bytes().u8(25).u8(9).u8(3).i32(1).i32(2)});
    // A stall entry takes 17 bytes: one for the index and four numbers of four bytes. The count
    // says 255, and the first entry already ends after five bytes.
    cases.push_back({"entries past the packet", Bytes().u8(20).u8(1).text("s", 51).u8(1).u8(255).u8(1).u32(1)});
    cases.push_back({"length cut inside", Bytes().u8(1).u8(18).u8(5)});
    for (const Case& c : cases)
    {
        EXPECT_EQ(Decode(c.Packet), 0) << c.What;
        // The key is stored even when the packet is refused, so it cannot be taken as a sign that
        // decoding worked.
        EXPECT_EQ(m_Parse.PlayerKey, 4) << c.What;
    }
}

TEST_F(ClientPackDecode, ARefusedFixedRecordIsLeftClearedAndSilent)
{
    LogCapture log;
    // Has to succeed first: it puts a known ID into the static record, so the 0 found after the
    // refusal shows that the record was cleared and not merely never filled.
    ASSERT_EQ(Decode(ChooseRole(0)), 1);
    EXPECT_EQ(ClientPackCatalogue::Static<tagCChooseRole>().PlayerID, 0x01020304);
    EXPECT_EQ(Decode(ChooseRole(1)), 0);
    EXPECT_EQ(ClientPackCatalogue::Static<tagCChooseRole>().PlayerID, 0);
    EXPECT_EQ(log.Count("tagCChooseRole"), 0);
}

TEST_F(ClientPackDecode, AVariableRecordWithBytesOverLogsItsLineMasked)
{
    // A login with one byte after its text: its line, the password masked.
    Bytes login;
    // The last u16 is the length of the closing text, 0 here, so the record ends after 176 bytes
    // and the 0xEE is left over.
    login.u8(1).u8(1).u8(0).text("acc", 65).text("pw", 33).u32(1).u8(1).text("", 18).text("", 20).u32(0)
        .text("", 20).u8(0).u32(0).u8(0).u16(0).u8(0xEE);
    LogCapture log;
    EXPECT_EQ(Decode(login), 0);
    const std::vector<std::string> lines = log.Lines("Error in tagCPlayerLogin : ");
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    // After the head 01 01 comes the ID type 00, then "acc" as 61 63 63 and the first zero of its
    // padding.
    EXPECT_EQ(line.rfind("Error in tagCPlayerLogin : 01 01 00 61 63 63 00 ", 0), 0u) << line;
    // "pw" is 70 77: it never shows; its 33 bytes are stars.
    EXPECT_EQ(line.find("70 77"), std::string::npos) << line;
    // The whole 33-byte field is masked, not just the two letters in use, so the line does not
    // give away how long the password is. A masked byte is as wide as a shown one, which keeps the
    // length sum below valid.
    std::string stars;
    for (int i = 0; i < 33; ++i)
        stars += "** ";
    EXPECT_NE(line.find(stars), std::string::npos) << line;
    // All 177 bytes of the packet, three characters each, then the line's own blank.
    const std::string prefix = "Error in tagCPlayerLogin : ";
    EXPECT_EQ(line.size(), prefix.size() + 177 * 3 + 1) << line;
}

TEST_F(ClientPackDecode, AShortVariableRecordKeepsTheFieldsBeforeAndLogsNothing)
{
    LogCapture log;
    Bytes talk;
    // The name "ann" is whole. The content then claims nine bytes and has three, so reading stops
    // there.
    talk.u8(2).u8(6).u8(4).u8(3).raw("ann").u16(9).raw("cut");
    EXPECT_EQ(Decode(talk), 0);
    EXPECT_EQ(ClientPackCatalogue::Static<tagCTalkMi>().TalkType, 4);
    EXPECT_EQ(ClientPackCatalogue::Static<tagCTalkMi>().TargetName, "ann");
    // The three bytes that were present are not kept as a partial text. As the earlier fields do
    // stay filled, code using the static record must look at the return value first.
    EXPECT_TRUE(ClientPackCatalogue::Static<tagCTalkMi>().Content.empty());
    EXPECT_EQ(log.Count("tagCTalkMi"), 0);

    // A stall keeps the entries that fit before the one that runs short.
    Bytes shop;
    // Three entries are promised. The first has its 17 bytes; the second ends after its index 8
    // and one number, five bytes in.
    shop.u8(20).u8(1).text("s", 51).u8(1).u8(3).u8(9).u32(1).u32(2).u32(3).u32(4).u8(8).u32(5);
    EXPECT_EQ(Decode(shop), 0);
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(ClientPackCatalogue::Static<tagCBeginShop>().SellItemIndex.size(), 1u);
    EXPECT_EQ(ClientPackCatalogue::Static<tagCBeginShop>().SellItemIndex[0].ItemIndex, 9);
}

TEST_F(ClientPackDecode, ASecondPacketLeavesNothingOfTheFirst)
{
    Bytes first;
    first.u8(2).u8(1).u16(6).raw("longer");
    Bytes second;
    second.u8(2).u8(1).u16(2).raw("hi");
    ASSERT_EQ(Decode(first), 1);
    ASSERT_EQ(Decode(second), 1);
    // Both packets fill the same static record. If the second text were laid over the first
    // without resetting it, "hi" over "longer" would leave "hinger".
    EXPECT_EQ(ClientPackCatalogue::Static<tagCTalkGong>().Content, "hi");
    EXPECT_EQ(ClientPackCatalogue::Static<tagCTalkGong>().Len, 2);
}

TEST_F(ClientPackDecode, TheParseFailedEventGetsTheRefusedPacket)
{
    std::vector<BYTE> seen;
    m_Parse.OnParseFailed = [&](int32_t key, const BYTE* data, int32_t length) {
        EXPECT_EQ(key, 4);
        // Copies the bytes, because the pointer leads into Decode's local buffer, which no longer
        // exists when the test compares.
        seen.assign(data, data + length);
    };
    const Bytes bad = ChooseRole(2);
    EXPECT_EQ(Decode(bad), 0);
    // The event gets all eight bytes, head included. Had it not been raised, the vector would be
    // empty and this would fail.
    EXPECT_EQ(seen, Exact(bad));
}

namespace
{
class ClientPackDispatch : public ::testing::Test
{
protected:
    // Returns 1 for a pair in the table, even if nobody handles it or its record cannot be read,
    // and 0 for a packet too short or a pair not listed. A 1 therefore does not mean that a
    // handler ran.
    BYTE Dispatch(const Bytes& packet)
    {
        std::vector<BYTE> exact = Exact(packet);
        return m_Parse.OnRecvPacket(12, 5000, exact.data(), static_cast<int32_t>(exact.size()));
    }

    ServerPacketParse m_Parse;
};
} // namespace

TEST_F(ClientPackDispatch, RefusesShortPacketsAndPairsOutsideTheTable)
{
    int called = 0;
    m_Parse.OnUnhandledPack = [&](int32_t, const BYTE*, int32_t) { ++called; };
    m_Parse.OnPackError = [&](int32_t, const BYTE*, int32_t) { ++called; };
    // No data at all: the packet is refused, yet the player index and the tick are stored.
    EXPECT_EQ(m_Parse.OnRecvPacket(3, 7, nullptr, 0), 0);
    EXPECT_EQ(m_Parse.m_PlayerIndex, 3);
    EXPECT_EQ(m_Parse.m_Tick, 7u);
    for (const Bytes& b : {Bytes().u8(1), Bytes().u8(0).u8(1), Bytes().u8(28).u8(1), Bytes().u8(3).u8(255),
                           Bytes().u8(3).u8(26), Bytes().u8(50).u8(1), Bytes().u8(24).u8(2), Bytes().u8(255).u8(1)})
        EXPECT_EQ(Dispatch(b), 0);
    // The pair 1/2 is known, so the negative length alone causes the refusal. The temporary packet
    // lives until the end of this statement, which covers the call.
    EXPECT_EQ(m_Parse.OnRecvPacket(3, 7, Bytes().u8(1).u8(2).data(), -1), 0);
    // Neither slot hears of these packets; the return value is the one signal the caller gets.
    EXPECT_EQ(called, 0);
}

TEST_F(ClientPackDispatch, AKnownPairGoesToItsSlotThenUnhandledThenNowhere)
{
    // Nothing bound: dropped, but known.
    EXPECT_EQ(Dispatch(ChooseRole(0)), 1);
    EXPECT_EQ(Dispatch(Bytes().u8(3).u8(254).u16(0)), 1);

    std::vector<std::vector<BYTE>> unhandled;
    m_Parse.OnUnhandledPack = [&](int32_t index, const BYTE* data, int32_t length) {
        EXPECT_EQ(index, 12);
        unhandled.emplace_back(data, data + length);
    };
    // A wrong length reaches the unhandled slot whole: no record was read.
    EXPECT_EQ(Dispatch(ChooseRole(3)), 1);
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(unhandled[0], Exact(ChooseRole(3)));

    int32_t seenID = 0;
    EXPECT_TRUE(m_Parse.Bind<tagCChooseRole>(1, 2, [&](int32_t index, const tagCChooseRole& r) {
        EXPECT_EQ(index, 12);
        seenID = r.PlayerID;
    }));
    // Type 6 lies in a gap of group 1, so there is no slot to bind and Bind reports false.
    EXPECT_FALSE(m_Parse.Bind<tagCChooseRole>(1, 6, [](int32_t, const tagCChooseRole&) {}));
    EXPECT_EQ(Dispatch(ChooseRole(0)), 1);
    EXPECT_EQ(seenID, 0x01020304);
    // Still the one packet from before: with a handler bound and the record read, the unhandled
    // slot is passed over.
    EXPECT_EQ(unhandled.size(), 1u);
}

TEST_F(ClientPackDispatch, ARecordThatFailsToReadGoesToPackError)
{
    int handled = 0;
    std::vector<BYTE> error;
    m_Parse.Bind<tagCChooseRole>(1, 2, [&](int32_t, const tagCChooseRole&) { ++handled; });
    m_Parse.OnPackError = [&](int32_t index, const BYTE* data, int32_t length) {
        EXPECT_EQ(index, 12);
        error.assign(data, data + length);
    };
    // Seven bytes for a six-byte record. The result is still 1 because the pair is known; the
    // failure shows in OnPackError, and the bound handler is not called.
    EXPECT_EQ(Dispatch(ChooseRole(1)), 1);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(error, Exact(ChooseRole(1)));
}

TEST_F(ClientPackDispatch, AnExceptionIsLoggedMaskedAndTheSessionGoesOn)
{
    int errors = 0;
    m_Parse.OnPackError = [&](int32_t, const BYTE*, int32_t) { ++errors; };
    m_Parse.Bind<tagSendWarehousePsw>(12, 7, [](int32_t, const tagSendWarehousePsw&) {
        throw std::runtime_error("no warehouse");
    });
    Bytes psw;
    psw.u8(12).u8(7).text("abc", 15);
    LogCapture log;
    EXPECT_EQ(Dispatch(psw), 1);
    // The record was read correctly and the handler is what threw, so this does not count as a
    // packet error.
    EXPECT_EQ(errors, 0);
    std::string stars;
    for (int i = 0; i < 15; ++i)
        stars += "** ";
    // Exactly one fatal line is expected, naming the event and the exception's message. The head
    // 12, 7 shows as 0C 07, and the 15 password bytes as stars.
    EXPECT_EQ(log.Texts(lsFatal),
              std::vector<std::string>{"Fatal Error In OnSendWarehousePsw, Message : no warehouse, data : 0C 07 " + stars});
}

TEST(ClientPackRead, ALengthOfZeroOrBelowIsNoPacketAndNothingIsRead)
{
    // Each packet sits in a buffer of exactly the bytes given, so a read that
    // trusted a length of 0 and went on past them is caught by the sanitizers.
    struct Case
    {
        const char* What;
        Bytes Packet;
        int32_t Length;
        // The value ReadData must return: the bytes it took, or 0 for a refusal.
        int Read;
    };
    const Bytes choose = Bytes().u8(1).u8(2).i32(7);
    const Bytes talk = Bytes().u8(2).u8(6).u8(1).u8(3).raw("bob").u16(2).raw("hi");
    const std::vector<Case> cases = {
        {"fixed, whole, its length", choose, 6, 6},
        {"fixed, whole, length 0", choose, 0, 0},
        {"fixed, whole, length -6", choose, -6, 0},
        {"fixed, head only, length 0", Bytes().u8(1).u8(2), 0, 0},
        {"variable, whole, its length", talk, talk.size(), talk.size()},
        {"variable, whole, length 0", talk, 0, 0},
        {"variable, whole, length -1", talk, -1, 0},
        {"variable, head only, length 0", Bytes().u8(2).u8(6), 0, 0},
        {"variable, a length that promises more than the bytes given", Bytes().u8(2).u8(6).u8(1).u8(200), 0, 0},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        std::vector<BYTE> exact = Exact(c.Packet);
        const BYTE* data = exact.data();
        // The first byte picks the record: the choose-role packets carry its group there, and the
        // remaining cases are read as tagCTalkMi.
        if (c.Packet.data()[0] == tagCChooseRole::Cmd)
        {
            tagCChooseRole r;
            // A value no case contains, so a refused read has to clear the field to give the 0
            // expected below. "old" does the same for the text.
            r.PlayerID = 99;
            EXPECT_EQ(r.ReadData(data, c.Length), c.Read) << c.What;
            EXPECT_EQ(r.PlayerID, c.Read ? 7 : 0) << c.What;
        }
        else
        {
            tagCTalkMi r;
            r.TargetName = "old";
            EXPECT_EQ(r.ReadData(data, c.Length), c.Read) << c.What;
            EXPECT_EQ(r.TargetName, c.Read ? "bob" : "") << c.What;
        }
    }
    EXPECT_EQ(log.Count("Error in"), 0);
}
