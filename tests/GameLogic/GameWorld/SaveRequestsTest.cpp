// The requests a player's save changes with, picked out of the packets sent
// for players: the records written out byte by byte here, with their
// neighbours that must not be taken for them, and what the real senders send.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/DBRequests/PlayerDBRequests.h"
#include "GameLogic/GameWorld/Mail/SendMailPack.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/PlayerConnection.h"
#include "GameLogic/GameWorld/Player/PlayerMailBox.h"
#include "GameLogic/GameWorld/Player/PlayerMergeTransfer.h"
#include "GameLogic/GameWorld/Player/PlayerRecharge.h"
#include "GameLogic/GameWorld/Player/SaveRequests.h"
#include "OnlinePlayer.h"
#include "foundation/Base64.h"
#include "tests/common/ByteBuilder.h"

namespace
{
constexpr DWORD kAnn = 0x0A0B0C0D;
constexpr DWORD kBob = 77;
// What a refused packet must leave in the player ID.
constexpr DWORD kUntouched = 0xDEADBEEF;

// The head of a send-mail packet (7, 2) up to its attachment count.
Bytes MailHead(DWORD playerID, DWORD money, uint8_t itemCount)
{
    return Bytes()
        .u8(7).u8(2).u32(playerID).u32(kBob).text("M-1", 40).text("Ann", 33).text("For you", 21)
        .u16(2).raw("hi").u8(0).u8(0).u32(money).u8(0).u8(0).u8(itemCount);
}

// One attachment of a send-mail packet: the sword, 161 bytes and its user data.
Bytes Sword(const std::string& userData = "")
{
    return Bytes()
        .u8(7).u8(2).text("M-1", 40).u32(2002).text("G-SWORD", 40).u16(1).u8(0).u8(0).u32(900).u32(1000)
        .u8(0).u8(0).u16(0).u32(0).text("", 33).raw(std::string(18, '\0')).u32(uint32_t(userData.size()))
        .raw(userData);
}

// A change of one mail (16): the mail ID, then the seven flag and value bytes.
Bytes MailChange(uint8_t setType, uint8_t type, uint8_t setLetterType, uint8_t letterType, uint8_t clearMoney,
                 uint8_t clearItem, uint8_t returnLetter)
{
    return Bytes().u8(16).text("M-1", 40).u8(setType).u8(type).u8(setLetterType).u8(letterType).u8(clearMoney)
        .u8(clearItem).u8(returnLetter);
}

// The recharge order finished (42, 126): the order behind its length byte.
Bytes Finish(const std::string& order)
{
    return Bytes().u8(42).u8(126).u8(uint8_t(order.size())).raw(order);
}

// The verdict on bytes held in a buffer of exactly their size, so that the
// sanitizer sees any read past them.
bool Read(int destination, const std::string& bytes, DWORD* playerID)
{
    std::unique_ptr<char[]> exact(new char[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return SaveRequests::ReadSentRequest(BYTE(destination), exact.get(), int(bytes.size()), playerID);
}
} // namespace

TEST(SaveRequests, EachRequestIsKnownByItsDestinationAndHead)
{
    const std::string annsMail = MailHead(kAnn, 25, 1).raw(Sword("{'7':['3']}"));
    const std::string mailCutShort = annsMail.substr(0, annsMail.size() - 1);
    struct Case
    {
        const char* Name;
        int Destination;
        std::string Bytes;
        bool Request;
        DWORD PlayerID;
    };
    const Case cases[] = {
        // The player's mail: what it carries left his save.
        {"Ann's sword and 25 gold mailed", psdGameServer, annsMail, true, kAnn},
        {"gold alone mailed", psdGameServer, MailHead(kAnn, 25, 0), true, kAnn},
        {"a sword alone mailed", psdGameServer, MailHead(kAnn, 0, 1).raw(Sword()), true, kAnn},
        {"two attachments", psdGameServer, MailHead(kAnn, 0, 2).raw(Sword()).raw(Sword("u")), true, kAnn},
        {"a letter with neither gold nor items", psdGameServer, MailHead(kAnn, 0, 0), false, 0},
        {"the server's own mail names no player", psdGameServer, MailHead(0, 25, 1).raw(Sword()), false, 0},
        {"the mail to the database side", psdOtherServer, annsMail, false, 0},
        {"the mail's head to a client", psdClient, annsMail, false, 0},
        {"the mail's head to the merge server", psdMergeServer, annsMail, false, 0},
        {"a mail cut short in its attachment", psdGameServer, mailCutShort, false, 0},
        {"a mail with a byte over", psdGameServer, annsMail + '\0', false, 0},
        {"an attachment count beyond the bytes", psdGameServer, MailHead(kAnn, 0, 2).raw(Sword()), false, 0},
        {"a content length beyond the bytes", psdGameServer,
         Bytes().u8(7).u8(2).u32(kAnn).u32(kBob).text("M-1", 40).text("Ann", 33).text("", 21).u16(0xFFFF)
             .u32(25),
         false, 0},
        {"whether a mail may be sent (7, 1)", psdGameServer,
         Bytes().u8(7).u8(1).text("M-1", 40).text("Bob", 33), false, 0},

        // A mail's gold or items taken into the save of the player who
        // opened it; the record names the mail only.
        {"Bob takes the sword from the mail", psdOtherServer, MailChange(0, 0, 0, 0, 0, 1, 0), true, 0},
        {"the mail's gold taken", psdOtherServer, MailChange(0, 0, 0, 0, 1, 0, 0), true, 0},
        {"gold and items taken at once", psdOtherServer, MailChange(0, 0, 0, 0, 1, 1, 0), true, 0},
        {"the mail's type set", psdOtherServer, MailChange(1, 3, 0, 0, 0, 0, 0), false, 0},
        {"the letter type set", psdOtherServer, MailChange(0, 0, 1, 2, 0, 0, 0), false, 0},
        {"the mail returned to its sender", psdOtherServer, MailChange(0, 0, 0, 0, 0, 0, 1), false, 0},
        {"the items' change to the GameServer", psdGameServer, MailChange(0, 0, 0, 0, 0, 1, 0), false, 0},
        {"the items' change a byte short", psdOtherServer,
         std::string(MailChange(0, 0, 0, 0, 0, 1, 0)).substr(0, 47), false, 0},
        {"the items' change with a byte over", psdOtherServer,
         std::string(MailChange(0, 0, 0, 0, 0, 1, 0)) + '\0', false, 0},
        {"the mail deleted (17)", psdOtherServer, Bytes().u8(17).text("M-1", 40), false, 0},
        {"the mail asked for (15)", psdOtherServer, Bytes().u8(15).text("M-1", 40), false, 0},

        // The recharge order whose gold the save holds, finished.
        {"order O-77 finished", psdOtherServer, Finish("O-77"), true, 0},
        {"an order of 255 bytes finished", psdOtherServer, Finish(std::string(255, 'o')), true, 0},
        {"an order longer than its bytes", psdOtherServer, Bytes().u8(42).u8(126).u8(5).raw("O-77"), false, 0},
        {"the finish to the GameServer", psdGameServer, Finish("O-77"), false, 0},
        {"the orders asked for (42, 125)", psdOtherServer, Bytes().u8(42).u8(125).text("acc-7", 65), false, 0},
        {"a card asked about (42, 111)", psdOtherServer, Bytes().u8(42).u8(111).u8(4).raw("C-01"), false, 0},

        // Requests whose gold or items come only with their answer, and saves.
        {"coins to change (22)", psdOtherServer, Bytes().u8(22).u32(kAnn).u8(5).raw("acc-7").i32(10), false, 0},
        {"the compensations asked for (32)", psdOtherServer, Bytes().u8(32).u8(5).raw("acc-7").u8(5), false, 0},
        {"a save to the database side", psdOtherServer,
         Bytes().u8(80).u8(2).u8(1).u32(0).u8(0).raw(std::string(64, '\0')), false, 0},
        {"a logout's save", psdLeave, Bytes().u8(0).u8(80).u8(2).u8(1).u32(0).u8(0), false, 0},
        {"the player registered at the merge server (119)", psdMergeServer,
         Bytes().u8(119).u32(1).u8(0).u32(1).u32(1).u32(0).u16(5).u16(5), false, 0},

        // Nothing to read.
        {"one byte of a mail", psdGameServer, Bytes().u8(7), false, 0},
        {"one byte of a mail change", psdOtherServer, Bytes().u8(16), false, 0},
        {"one byte of a finish", psdOtherServer, Bytes().u8(42), false, 0},
        {"no bytes to the GameServer", psdGameServer, "", false, 0},
        {"no bytes to the database side", psdOtherServer, "", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        DWORD playerID = kUntouched;
        EXPECT_EQ(Read(c.Destination, c.Bytes, &playerID), c.Request);
        EXPECT_EQ(playerID, c.Request ? c.PlayerID : kUntouched);
        EXPECT_EQ(SaveRequests::ReadSentRequest(BYTE(c.Destination), c.Bytes.data(), int(c.Bytes.size()), nullptr),
                  c.Request)
            << "without a player ID to fill";
        // Every request cut anywhere is no request, and is read no further
        // than it goes.
        if (c.Request)
        {
            for (size_t cut = 0; cut < c.Bytes.size(); ++cut)
            {
                EXPECT_FALSE(Read(c.Destination, c.Bytes.substr(0, cut), &playerID)) << "cut to " << cut;
            }
        }
    }
    EXPECT_FALSE(SaveRequests::ReadSentRequest(psdOtherServer, nullptr, 48, nullptr)) << "no data";
    EXPECT_FALSE(SaveRequests::ReadSentRequest(psdOtherServer, "\x10", -1, nullptr)) << "a negative length";
}

namespace
{
class SaveRequestsSentTest : public OnlinePlayerTest
{
protected:
    void SetUp() override
    {
        OnlinePlayerTest::SetUp();
        tagDBPlayer& data = m_Player->GetPlayerData();
        SetFixedText(data.AccID, sizeof data.AccID, "acc-7");
    }
    // A mail of the player's, with the gold and the attachments given.
    PlayerMail& EditMail(DWORD money, int items)
    {
        PlayerMail& mail = m_Player->GetPlayerEditMail();
        mail.Clear();
        mail.SetMailID("M-1");
        mail.SetReceverID(kBob);
        mail.SetMoney(money);
        for (int i = 0; i < items; ++i)
        {
            MailItem* item = mail.AddMailItem();
            item->SetItemID(2002);
            item->SetCount(1);
        }
        return mail;
    }
};
} // namespace

// What the senders really send is judged as the table judges their records:
// every request the scripts send to another server, with where it goes.
TEST_F(SaveRequestsSentTest, WhatTheSendersSendIsJudgedAsTheirRecords)
{
    struct Case
    {
        const char* Name;
        std::function<void(Player&)> Send;
        bool Request;
        DWORD PlayerID;
    };
    const std::vector<Case> cases = {
        {"GameServer_SendMail, sword and 25 gold",
         [&](Player& p) { p.GetMailBox().GameServer_SendMail(&EditMail(25, 1)); }, true, DWORD(kPlayerID)},
        {"GameServer_SendMail, a letter", [&](Player& p) { p.GetMailBox().GameServer_SendMail(&EditMail(0, 0)); },
         false, 0},
        {"DataServer_ClearMailItem", [](Player& p) { p.GetMailBox().DataServer_ClearMailItem("M-1"); }, true, 0},
        {"DataServer_ClearMailMoney", [](Player& p) { p.GetMailBox().DataServer_ClearMailMoney("M-1"); }, true, 0},
        {"SendDBFinishRecharge", [](Player& p) { PlayerRecharge::SendDBFinishRecharge(p, "O-77"); }, true, 0},

        {"GameServer_CanSendMailReq", [](Player& p) { p.GetMailBox().GameServer_CanSendMailReq("M-1", "Bob"); },
         false, 0},
        {"GameServer_UseSpeaker", [](Player& p) { p.GetMailBox().GameServer_UseSpeaker(1, "hi", 0, ""); }, false, 0},
        {"DataServer_SetMailType", [](Player& p) { p.GetMailBox().DataServer_SetMailType("M-1", 3); }, false, 0},
        {"DataServer_SetMailLetterType", [](Player& p) { p.GetMailBox().DataServer_SetMailLetterType("M-1", 2); },
         false, 0},
        {"DataServer_ReturnLetter", [](Player& p) { p.GetMailBox().DataServer_ReturnLetter("M-1"); }, false, 0},
        {"DataServer_DeleteMail", [](Player& p) { p.GetMailBox().DataServer_DeleteMail("M-1"); }, false, 0},
        {"DataServer_GetMailListReq", [](Player& p) { p.GetMailBox().DataServer_GetMailListReq(); }, false, 0},
        {"DataServer_GetMailDetailReq", [](Player& p) { p.GetMailBox().DataServer_GetMailDetailReq("M-1"); }, false,
         0},
        {"DataServer_CoinChangeReq", [](Player& p) { p.GetDBRequests().DataServer_CoinChangeReq(10); }, false, 0},
        {"DataServer_GetCoinReq", [](Player& p) { p.GetDBRequests().DataServer_GetCoinReq(); }, false, 0},
        {"DataServer_GetExpiation", [](Player& p) { p.GetDBRequests().DataServer_GetExpiation(5); }, false, 0},
        {"Rec_ChangeCoinLog", [](Player& p) { p.GetDBRequests().Rec_ChangeCoinLog(1, 10, 0, 100); }, false, 0},
        {"SendDBQueryRecharge", [](Player& p) { PlayerRecharge::SendDBQueryRecharge(p); }, false, 0},
        {"SendCashResultAnswer", [](Player& p) { PlayerRecharge::SendCashResultAnswer(p, "O-77", 7); }, false, 0},
        {"SendQueryNewGuyCardState", [](Player& p) { PlayerRecharge::SendQueryNewGuyCardState(p, "C-01"); }, false,
         0},
        {"SendMergeRegisterPlayer", [](Player& p) { PlayerMergeTransfer::SendMergeRegisterPlayer(p, 1, 1, 0, 5, 5); },
         false, 0},
        {"SendMergePlayerData",
         [](Player& p) { PlayerMergeTransfer::SendMergePlayerData(p, Base64EncodeStr("0123456789")); }, false, 0},
        {"PushSaveData", [](Player& p) { p.PushSaveData(1); }, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        m_Sent.Packets.clear();
        c.Send(*m_Player);
        ASSERT_EQ(m_Sent.Packets.size(), 1u);
        const SightRecorder::Packet& sent = m_Sent.Packets.front();
        EXPECT_NE(sent.Destination, psdClient);
        DWORD playerID = kUntouched;
        EXPECT_EQ(Read(sent.Destination, sent.Bytes, &playerID), c.Request);
        EXPECT_EQ(playerID, c.Request ? c.PlayerID : kUntouched);
    }

    // The server's own mail (Mail::GameServer_SendMail) goes out as a server
    // packet, whose kind is the GameServer's destination, with no player.
    const std::string serverMail = MakeSendMailPack(EditMail(25, 1), 0);
    EXPECT_FALSE(Read(psdGameServer, serverMail, nullptr));
}
