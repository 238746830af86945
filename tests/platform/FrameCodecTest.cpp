// The frames on the link to the GameServer, checked against bytes written out
// here, and the masking of secrets in the packet recorder's hex.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tollgrove/FrameReader.h"
#include "platform/tollgrove/FrameWriter.h"
#include "platform/tollgrove/PacketMask.h"

namespace
{
using namespace tollgrove;

// Takes int so that numbers and characters can stand in one list. Each is cut to its low byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(static_cast<uint8_t>(b));
    return v;
}

// A packet frame (session 0x12345678, index 0x0201, kind 1, head bytes 9 and 6,
// data "hi") and a raw frame ("\x05").
const std::vector<uint8_t> kTwoFrames = Bytes({0x0C, 0x00, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, 0x01, 0x02,
                                               0x01, 0x09, 0x06, 'h', 'i', 0x02, 0x00, 0x00, 0x00, 0x01, 0x05});

// The length in front of a frame counts the type byte and all that follows, but not its own four
// bytes. For the first frame that is 1 + 9 header bytes + 2 data bytes = 12, so 16 bytes on the
// wire; the second has 1 + 1 = 2, so 6 bytes.
void ExpectTwoFrames(const std::vector<WireFrame>& frames)
{
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Type, kFramePacket);
    EXPECT_EQ(frames[0].Head.SessionID, 0x12345678u);
    EXPECT_EQ(frames[0].Head.Index, 0x0201);
    EXPECT_EQ(frames[0].Head.Kind, 1);
    EXPECT_EQ(frames[0].Head.HeadByte7, 9);
    EXPECT_EQ(frames[0].Head.HeadByte8, 6);
    EXPECT_EQ(frames[0].Data, "hi");
    EXPECT_EQ(frames[1].Type, kFrameRaw);
    EXPECT_EQ(frames[1].Data, "\x05");
}

TEST(FrameReader, ReadsFramesWhateverChunksTheyArriveIn)
{
    // All at once, then in pieces that cut through length fields, headers and data. With chunks of
    // 1 even the length arrives over four calls, so the reader has to keep what it has between
    // them.
    for (size_t chunk : {kTwoFrames.size(), size_t(1), size_t(3), size_t(7)})
    {
        SCOPED_TRACE(chunk);
        FrameReader reader;
        std::vector<WireFrame> frames;
        for (size_t i = 0; i < kTwoFrames.size(); i += chunk)
            ASSERT_TRUE(reader.Feed(kTwoFrames.data() + i, std::min(chunk, kTwoFrames.size() - i), frames));
        ExpectTwoFrames(frames);
        EXPECT_EQ(reader.Pending(), 0u);
    }
}

TEST(FrameReader, ViewsShowEachFrameAsItLiesOnTheWire)
{
    FrameReader reader;
    // The first frame and a part of the second.
    ASSERT_TRUE(reader.Append(kTwoFrames.data(), 18));
    FrameView v;
    ASSERT_TRUE(reader.Next(v));
    // Wire and Data are bare pointers with a size beside them. The test compares what they point
    // at before it appends more to the reader.
    EXPECT_EQ(std::vector<uint8_t>(v.Wire, v.Wire + v.WireSize),
              std::vector<uint8_t>(kTwoFrames.begin(), kTwoFrames.begin() + 16));
    EXPECT_EQ(v.Type, kFramePacket);
    EXPECT_EQ(v.Head.SessionID, 0x12345678u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.Data), v.DataSize), "hi");
    // False has two meanings, and Error tells them apart: None means that the rest of the frame
    // has yet to come.
    EXPECT_FALSE(reader.Next(v));
    EXPECT_EQ(reader.Error(), FrameError::None);
    EXPECT_EQ(reader.Pending(), 2u);

    ASSERT_TRUE(reader.Append(kTwoFrames.data() + 18, kTwoFrames.size() - 18));
    ASSERT_TRUE(reader.Next(v));
    EXPECT_EQ(std::vector<uint8_t>(v.Wire, v.Wire + v.WireSize),
              std::vector<uint8_t>(kTwoFrames.begin() + 16, kTwoFrames.end()));
    EXPECT_EQ(v.Type, kFrameRaw);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.Data), v.DataSize), "\x05");
    EXPECT_FALSE(reader.Next(v));
    EXPECT_EQ(reader.Pending(), 0u);
}

TEST(FrameReader, AnEmptyPacketIsFourteenBytesAndAnEmptyRecordFive)
{
    // Length 10 is the type byte and the nine header bytes, 14 bytes with the length field. Length
    // 1 is the type byte alone, 5 bytes in all.
    auto bytes = Bytes({0x0A, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 7, 0, 0, 0x01, 0, 0, 0, 1});
    FrameReader reader;
    std::vector<WireFrame> frames;
    ASSERT_TRUE(reader.Feed(bytes.data(), bytes.size(), frames));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Head.Index, 0xFFFF);
    EXPECT_EQ(frames[0].Head.Kind, 7);
    EXPECT_TRUE(frames[0].Data.empty());
    EXPECT_EQ(frames[1].Type, kFrameRaw);
    EXPECT_TRUE(frames[1].Data.empty());
}

TEST(FrameReader, AnUnfinishedFrameIsPendingNotHandedOut)
{
    FrameReader reader;
    std::vector<WireFrame> frames;
    // One byte short of the first frame's 16.
    ASSERT_TRUE(reader.Feed(kTwoFrames.data(), 15, frames));
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(reader.Pending(), 15u);
}

TEST(FrameReader, MalformedInputStopsTheReaderForGood)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        FrameError error;
        const char* text;
    };
    // The bounds are met closely: 0x01000001 is one more than the largest length and is refused
    // before a type byte has arrived. The short packet has eight of its nine header bytes, and its
    // length of 9 is one less than type and header need.
    const Case cases[] = {
        {"length 0", Bytes({0, 0, 0, 0}), FrameError::LengthTooSmall, "frame length 0 is below 1"},
        {"length above the maximum (known from the length alone)", Bytes({0x01, 0x00, 0x00, 0x01}),
         FrameError::LengthTooLarge, "frame length 16777217 is above the maximum of 16777216"},
        {"largest length", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), FrameError::LengthTooLarge, "4294967295"},
        {"unknown type", Bytes({0x01, 0, 0, 0, 0x02}), FrameError::UnknownType, "unknown frame type 2"},
        {"packet shorter than its header", Bytes({0x09, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
         FrameError::TruncatedHeader, "packet frame of length 9 is too short for its 9-byte header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameReader reader;
        std::vector<WireFrame> frames;
        // A good frame first: it is handed out, the bad one after it is not.
        std::vector<uint8_t> input(kTwoFrames.begin(), kTwoFrames.begin() + 16);
        input.insert(input.end(), c.bytes.begin(), c.bytes.end());
        // The result is false although a frame came out: frames read before the error are still
        // handed over, so a caller has to look at both.
        EXPECT_FALSE(reader.Feed(input.data(), input.size(), frames));
        EXPECT_EQ(frames.size(), 1u);
        EXPECT_EQ(reader.Error(), c.error);
        EXPECT_NE(reader.ErrorText().find(c.text), std::string::npos) << reader.ErrorText();
        // Nothing more comes out of this stream, not even good frames.
        EXPECT_FALSE(reader.Feed(kTwoFrames.data(), kTwoFrames.size(), frames));
        EXPECT_EQ(frames.size(), 1u);
    }
}

TEST(FrameReader, TheLargestAllowedLengthIsWaitedFor)
{
    // The length is 0x01000000 = 16777216, exactly the maximum. That is no error, so the five
    // bytes stay pending until the rest comes.
    auto head = Bytes({0x00, 0x00, 0x00, 0x01, 0x01});
    FrameReader reader;
    std::vector<WireFrame> frames;
    EXPECT_TRUE(reader.Feed(head.data(), head.size(), frames));
    EXPECT_EQ(reader.Error(), FrameError::None);
    EXPECT_EQ(reader.Pending(), 5u);
}

TEST(FrameWriter, WritesTheFramesByteForByte)
{
    FrameHead h;
    h.SessionID = 0x12345678;
    h.Index = 0x0201;
    h.Kind = 1;
    h.HeadByte7 = 9;
    h.HeadByte8 = 6;
    std::string out;
    ASSERT_TRUE(EncodePacketFrame(h, "hi", 2, out));
    // The encoders append to the string, so two calls give the two frames back to back.
    ASSERT_TRUE(EncodeRawFrame("\x05", 1, out));
    // These are the same bytes the reader tests take in, which ties writer and reader to one
    // layout.
    EXPECT_EQ(out, std::string(kTwoFrames.begin(), kTwoFrames.end()));

    std::string empty;
    // Null data are accepted with size 0, and leave the 14 bytes of length, type and header.
    ASSERT_TRUE(EncodePacketFrame(FrameHead{}, nullptr, 0, empty));
    EXPECT_EQ(empty.size(), 14u);
}

TEST(FrameWriter, RefusesDataTooLongForAFrame)
{
    std::string out;
    // Puts a frame in the string first, so that the check below shows a refused call leaving
    // earlier output as it was.
    EXPECT_TRUE(EncodeRawFrame("", 0, out));
    size_t before = out.size();
    // The size alone is refused: the data are never read.
    EXPECT_FALSE(EncodePacketFrame(FrameHead{}, "x", kMaxPacketData + 1, out));
    EXPECT_FALSE(EncodeRawFrame("x", kMaxRawData + 1, out));
    EXPECT_EQ(out.size(), before);
}

TEST(PacketMask, HidesSecretsAfterTheTypeBytes)
{
    struct Case
    {
        const char* name;
        int kind;
        int head7;
        int head8;
        std::string data;
        const char* hex;
    };
    // Kind, head bytes and type bytes together decide what is hidden. Kind 2 hides its data with
    // head bytes 9 and 6 but shows the same data with 0 and 0, and kind 1 hides what follows 01 01
    // but not what follows 01 0B. Each hidden byte still gives its own pair of stars, so the
    // length stays visible. Data with a zero byte are built with an explicit size, as the literal
    // alone would end there.
    const Case cases[] = {
        {"ordinary client packet", 1, 0, 0, "\x03\x01\xAB", "03 01 AB "},
        {"client login", 1, 0, 0, "\x01\x01pw", "01 01 ** ** "},
        {"password change", 1, 0, 0, "\x01\x14\x02pw", "01 14 ** ** ** "},
        {"warehouse password", 1, 0, 0, "\x0C\x07pw", "0C 07 ** ** "},
        {"other group 1 packet", 1, 0, 0, "\x01\x0B\x01", "01 0B 01 "},
        {"login with saved records", 4, 0, 0, "\x01\x02\x03", "01 02 ** "},
        {"leaving with the final save", 3, 0, 0, std::string("\x00\x05\x06", 3), "00 05 ** "},
        {"merge answer", 14, 0, 0, std::string("\x75\x00\x01", 3), "75 ** ** "},
        {"database save", 2, 9, 6, "\x01\x02\x03", "01 02 ** "},
        {"request to another server", 2, 0, 0, "\x01\x02\x03", "01 02 03 "},
        {"shorter than its type bytes", 14, 0, 0, "", ""},
    };
    for (const Case& c : cases)
    {
        FrameHead h;
        h.Kind = static_cast<uint8_t>(c.kind);
        h.HeadByte7 = static_cast<uint8_t>(c.head7);
        h.HeadByte8 = static_cast<uint8_t>(c.head8);
        EXPECT_EQ(MaskedHex(&h, c.data.data(), c.data.size()), c.hex) << c.name;
    }
    // Without a head there is no kind to go by, so the bytes that are masked as a client login
    // above come out in full here.
    EXPECT_EQ(MaskedHex(nullptr, "\x01\x01pw", 4), "01 01 70 77 ") << "a raw record is shown as it is";
}
} // namespace
