// The packet object: its 9-byte header, its data and its dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/MMORPGPacket.h"
#include "tests/common/LogCapture.h"
#include "tests/e2e/TollgroveAccess.h"

namespace
{
using MMORPG::MMORPGPacket;

// Checks the packet object from three sides: header fields against their exact byte layout,
// ReadData for accepted and refused input, and the dispatcher each packet holds for its lifetime.
// The layout test copies the raw header out, while the others go through the accessors. Dispatcher
// tests compare library statistics taken before and after, because those counts belong to the
// process and not to one packet.
TEST(MMORPGPacket, StartsWithAZeroHeaderAndNoData)
{
    MMORPGPacket p;
    EXPECT_EQ(p.SessionID(), 0u);
    EXPECT_EQ(p.GetIndexInGameServer(), 0);
    EXPECT_EQ(p.GetPackType(), 0);
    EXPECT_EQ(p.GetHeadByte7(), 0);
    EXPECT_EQ(p.GetHeadByte8(), 0);
    EXPECT_EQ(p.GetSendOption(), 0);
    EXPECT_EQ(p.GetLength(), 0);
    EXPECT_TRUE(p.IsValid());
}

TEST(MMORPGPacket, HeaderIsNinePackedLittleEndianBytes)
{
    MMORPGPacket p;
    p.SetSessionID(0x12345678);
    p.SetIndexInGameServer(0x0201);
    p.SetPackType(3);
    p.SetHeadByte7(9);
    p.SetHeadByte8(6);
    p.SetSendOption(1);
    // Low byte first: 0x12345678 gives 78 56 34 12 and index 0x0201 gives 01 02, followed by type
    // 3, then 9 and 6. That is 4 + 2 + 1 + 1 + 1 = 9 bytes; the send option set above has no byte
    // among them.
    const unsigned char expected[9] = {0x78, 0x56, 0x34, 0x12, 0x01, 0x02, 0x03, 0x09, 0x06};
    unsigned char bytes[9];
    std::memcpy(bytes, &p.GetPackHead(), sizeof bytes);
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
    EXPECT_EQ(p.GetSessionID(), 0x12345678u);
    EXPECT_EQ(p.GetPlayerIndex(), 0x0201);
    EXPECT_EQ(p.GetPackType(), 3);
    EXPECT_EQ(p.GetSendOption(), 1);
}

TEST(MMORPGPacket, ReadDataReplacesTheDataWhole)
{
    struct Case
    {
        const char* name;
        std::string data;
    };
    // The zero-byte case passes its length 4 explicitly, since building the string from the bare
    // literal would stop at the leading zero and yield an empty one.
    for (const Case& c : {Case{"plain", "abc"}, Case{"zero bytes kept", std::string("\0a\0\0", 4)},
                          Case{"empty", ""}})
    {
        MMORPGPacket p;
        // Eight bytes are longer than any case's data, so an append or a leftover tail would show
        // in the length checked below.
        p.ReadData("previous", 8);
        EXPECT_EQ(p.ReadData(c.data.data(), static_cast<int>(c.data.size())), static_cast<int>(c.data.size()))
            << c.name;
        EXPECT_EQ(p.GetLength(), static_cast<int>(c.data.size())) << c.name;
        EXPECT_EQ(std::string(p.GetData(), p.GetLength()), c.data) << c.name;
    }
}

TEST(MMORPGPacket, NegativeLengthIsRefusedLoggedAndReadsNothing)
{
    LogCapture log;
    MMORPGPacket p;
    p.ReadData("keep", 4);
    // The length is handed back as it was given, negative or not.
    EXPECT_EQ(p.ReadData("xyz", -1), -1);
    EXPECT_EQ(std::string(p.GetData(), p.GetLength()), "keep");
    EXPECT_EQ(log.Count("MMORPGPacket::ReadData(char *lpData, int Len), Len = -1", lsSystemError), 1);
    EXPECT_EQ(p.ReadData("xyz", -7), -7);
    EXPECT_EQ(std::string(p.GetData(), p.GetLength()), "keep");
    // No buffer cannot hold any bytes either.
    EXPECT_EQ(p.ReadData(nullptr, 5), 0);
    EXPECT_EQ(std::string(p.GetData(), p.GetLength()), "keep");
    // A null buffer writes the same message with its own length, but returns 0 where a negative
    // length is handed back unchanged.
    EXPECT_EQ(log.Count("MMORPGPacket::ReadData(char *lpData, int Len), Len = 5", lsSystemError), 1);
}

TEST(MMORPGPacket, TakesOneDispatcherAndGivesItBack)
{
    TollgroveStats before = ReadTollgroveStats();
    {
        // Each constructor takes one dispatcher, hence + 2. Closing the scope destroys both
        // packets, so the count read afterwards must be back at its start.
        MMORPGPacket a;
        MMORPGPacket b;
        EXPECT_EQ(ReadTollgroveStats().DispatchersLive, before.DispatchersLive + 2);
    }
    TollgroveStats after = ReadTollgroveStats();
    EXPECT_EQ(after.DispatchersLive, before.DispatchersLive);
    EXPECT_EQ(after.DispatchersBadFree, before.DispatchersBadFree);
}

TEST(MMORPGPacket, ADispatcherFreedTwiceIsCaughtNotFreedAgain)
{
    LogCapture log;
    TollgroveStats before = ReadTollgroveStats();
    IPackageDispatcher* d = NewPackageDispatcher();
    FreePackageDispatcher(d);
    FreePackageDispatcher(d);
    TollgroveStats after = ReadTollgroveStats();
    EXPECT_EQ(after.DispatchersLive, before.DispatchersLive);
    EXPECT_EQ(after.DispatchersBadFree, before.DispatchersBadFree + 1);
    EXPECT_EQ(log.Count("is not a live dispatcher", lsSystemError), 1);
}
} // namespace
