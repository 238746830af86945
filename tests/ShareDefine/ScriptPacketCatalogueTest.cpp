// The one catalogue behind both script packet readers: any class that derives
// from the catalogue of its own name gets a table of its own and the same
// reading rules, which the two readers only frame with their own fields.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ShareDefine/PythonPacketParse.h"
#include "ShareDefine/ScriptPacketCatalogueImpl.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// A third reader, as a new kind of script packet would make one.
class TestPacketReader : public ScriptPacketCatalogue<TestPacketReader>
{
public:
    using ScriptPacketCatalogue<TestPacketReader>::Read;
};

// group, type, a 2-byte secret.
const tagRecordField kFields[] = {
    {"Cmd", 0, 1, 1, RecordFieldU8, RecordFieldU8, RecordFieldHead, -1, nullptr},
    {"SubCmd", 1, 1, 1, RecordFieldU8, RecordFieldU8, RecordFieldHead, -1, nullptr},
    {"Key", 2, 1, 2, RecordFieldText, RecordFieldText, RecordFieldSecret, -1, nullptr},
};
// The 3 matches the entries of kFields and the 4 their bytes: 1 + 1 + 2.
const tagRecordLayout kLayout{"tagTestKey", kFields, 3, 4, true, true};

int ReadWhole(const BYTE*, int32_t length)
{
    return length;
}
// A result of 0 is what makes the catalogue call the refused handler.
int ReadRefusing(const BYTE*, int32_t)
{
    return 0;
}
int ReadThrowing(const BYTE*, int32_t)
{
    throw std::runtime_error("boom");
}

// Only a view of the string's bytes: the string must live until the call that uses the pointer
// returns.
const BYTE* Data(const std::string& s)
{
    return reinterpret_cast<const BYTE*>(s.data());
}
} // namespace

// Makes the compiler emit the catalogue's members for this reader, even those no test calls. It
// stands outside the unnamed namespace because an explicit instantiation must be in a namespace
// that encloses the template.
template class ScriptPacketCatalogue<TestPacketReader>;

TEST(ScriptPacketCatalogue, ReadsByThePairAndKeepsOrSetsTheResultByTheRules)
{
    // The pair is matched against a packet's first two bytes: group 210 is the \xD2 of the cases
    // below. Only the third reader has a layout, which its error line needs to mask the secret.
    TestPacketReader::RegisterReader(210, 1, "OnTTestWhole", &ReadWhole);
    TestPacketReader::RegisterReader(210, 2, "OnTTestRefused", &ReadRefusing);
    TestPacketReader::RegisterReader(210, 3, "OnTTestThrow", &ReadThrowing, &kLayout);
    std::vector<std::tuple<int32_t, std::string>> refused;
    const TestPacketReader::RefusedHandler handler = [&](int32_t key, const BYTE* data, int32_t length) {
        refused.emplace_back(key, std::string(reinterpret_cast<const char*>(data), length));
    };
    struct Case
    {
        const char* Name;
        std::string Packet;
        BYTE HandledBefore;
        BYTE Result;
        BYTE HandledAfter;
    };
    // Only a reader's outcome sets the flag: 3 bytes read gives 1, 0 gives 0, and an exception
    // counts as handled. One byte holds no pair, so the result is 0 and the 7 stays; a pair
    // without a reader returns that 7.
    const Case cases[] = {
        {"read", std::string("\xD2\x01\x05", 3), 0, 1, 1},
        {"refused", std::string("\xD2\x02\x05", 3), 1, 0, 0},
        {"thrown: stays 1", std::string("\xD2\x03\x61\x62", 4), 0, 1, 1},
        {"short: 0, untouched", std::string("\xD2", 1), 7, 0, 7},
        {"pair without a reader: as it stands", std::string("\xD2\x09", 2), 7, 7, 7},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        BYTE handled = c.HandledBefore;
        EXPECT_EQ(TestPacketReader::Read(33, Data(c.Packet), static_cast<int32_t>(c.Packet.size()), handled, handler),
                  c.Result)
            << c.Name;
        EXPECT_EQ(handled, c.HandledAfter) << c.Name;
    }
    // Only the refusing reader reaches the handler, which gets the key and the whole packet, head
    // included.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], std::make_tuple(33, std::string("\xD2\x02\x05", 3)));
    // The head bytes stay readable; 61 62 fall in the secret field and are starred.
    EXPECT_TRUE(HasLine(log, lsFatal, "Fatal Error In OnTTestThrow, Message : boom, data : D2 03 ** ** "));

    BYTE handled = 0;
    EXPECT_EQ(TestPacketReader::Read(1, nullptr, 3, handled, nullptr), 0) << "no bytes";
    TestPacketReader::RegisterReader(210, 2, "OnTTestRefused", nullptr);
    EXPECT_EQ(TestPacketReader::Read(1, Data("\xD2\x02\x05"), 3, handled, handler), 0);
    EXPECT_EQ(refused.size(), 1u) << "a null reader removes the pair";
    // The table outlives the test, so the remaining pairs are taken out again.
    TestPacketReader::RegisterReader(210, 1, nullptr, nullptr);
    TestPacketReader::RegisterReader(210, 3, nullptr, nullptr);
}

TEST(ScriptPacketCatalogue, EachReaderHoldsATableOfItsOwn)
{
    TestPacketReader::RegisterReader(211, 1, "OnTTestThrow", &ReadThrowing, &kLayout);
    const std::string packet("\xD3\x01\x61\x62", 4);
    EXPECT_EQ(TestPacketReader::PacketHexStr(Data(packet), 4), "D3 01 ** ** ");
    // The other two readers know no layout for D3 01, so they print every byte.
    EXPECT_EQ(PythonPacketParse::PacketHexStr(Data(packet), 4), "D3 01 61 62 ");
    EXPECT_EQ(ServerPythonPacketParse::PacketHexStr(Data(packet), 4), "D3 01 61 62 ");
    PythonPacketParse client;
    ServerPythonPacketParse server;
    LogCapture log;
    EXPECT_EQ(client.OnRecvPacket(1, Data(packet), 4), 0);
    EXPECT_EQ(server.OnRecvPacket(1, Data(packet), 4), 0);
    // No such line means ReadThrowing did not run for either reader, though its pair is registered
    // in the third table.
    EXPECT_FALSE(HasLine(log, lsFatal, "Fatal Error In OnTTestThrow, Message : boom, data : D3 01 ** ** "));
    TestPacketReader::RegisterReader(211, 1, nullptr, nullptr);
}
