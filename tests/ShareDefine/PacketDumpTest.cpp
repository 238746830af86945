// The packet decoders' log lines quote a packet through the field table
// registered with its (group, type): its secret bytes never reach the log.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ShareDefine/PythonPacketParse.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// group, type, a 4-byte password, a byte.
const tagRecordField kLoginFields[] = {
    {"Cmd", 0, 1, 1, RecordFieldU8, RecordFieldU8, RecordFieldHead, -1, nullptr},
    {"SubCmd", 1, 1, 1, RecordFieldU8, RecordFieldU8, RecordFieldHead, -1, nullptr},
    {"Psw", 2, 1, 4, RecordFieldText, RecordFieldText, RecordFieldSecret, -1, nullptr},
    {"Flag", 6, 1, 1, RecordFieldU8, RecordFieldU8, 0, -1, nullptr},
};
// Four fields over seven bytes: 1 + 1 + 4 + 1.
const tagRecordLayout kLogin{"tagTestLogin", kLoginFields, 4, 7, true, true};

int ReadThrowing(const BYTE*, int32_t)
{
    // Makes both parsers take the path that logs the packet.
    throw std::runtime_error("boom");
}

const BYTE* Data(const std::string& s)
{
    // Points into the string, so the string has to outlive the call.
    return reinterpret_cast<const BYTE*>(s.data());
}
} // namespace

TEST(PacketDump, TheFatalLineMasksTheRegisteredSecrets)
{
    // 203 is 0xCB, the packet's first byte, and 1 is its second. Each parser has its own
    // registration, so the table is given to both.
    PythonPacketParse::RegisterReader(203, 1, "OnCTestLogin", &ReadThrowing, &kLogin);
    ServerPythonPacketParse::RegisterReader(203, 1, "OnMTestLogin", &ReadThrowing, &kLogin);
    // The explicit length makes the packet exactly as long as the layout.
    const std::string packet("\xCB\x01pw12\x07", 7);
    LogCapture log;
    PythonPacketParse client;
    client.OnRecvPacket(1, Data(packet), 7);
    ServerPythonPacketParse server;
    server.OnRecvPacket(1, Data(packet), 7);
    EXPECT_TRUE(HasLine(log, lsFatal, "Fatal Error In OnCTestLogin, Message : boom, data : CB 01 ** ** ** ** 07 "));
    EXPECT_TRUE(HasLine(log, lsFatal, "Fatal Error In OnMTestLogin, Message : boom, data : CB 01 ** ** ** ** 07 "));
    // Five bytes end inside the password, and the three that are present are still masked.
    EXPECT_EQ(ServerPythonPacketParse::PacketHexStr(Data(packet), 5), "CB 01 ** ** ** ") << "cut short";
    EXPECT_EQ(PythonPacketParse::PacketHexStr(Data(packet), 7), "CB 01 ** ** ** ** 07 ");
    // Registrations are static and outlast this test, so they are withdrawn. The last check relies
    // on this, too: the password's bytes 70 77 31 32 appear once the table is gone.
    PythonPacketParse::RegisterReader(203, 1, nullptr, nullptr);
    ServerPythonPacketParse::RegisterReader(203, 1, nullptr, nullptr);
    EXPECT_EQ(PythonPacketParse::PacketHexStr(Data(packet), 7), "CB 01 70 77 31 32 07 ")
        << "without a field table the bytes are shown as they are";
}
