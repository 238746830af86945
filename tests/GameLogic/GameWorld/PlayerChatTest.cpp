// A player's chat lines, the balance server's broadcast, the notices and
// shop records of the chat sender and the scripts' channel pacing: each
// record against its bytes written out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "TestGameTables.h"
#include "tests/common/ByteBuilder.h"
#include "GameLogic/GameWorld/Items/SellItemList.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/PlayerState/PlayerChat.h"

namespace
{
// The speaker's ID shows up in two roles below: as the receiver in the recorder, and as the sender
// ID inside the nearby and area records.
constexpr int kSpeaker = 7;

// Hosts map 101 with one speaker, Ann, at cell (100, 100). A test calls PlayerChat on her, then
// compares what the recorder and the log captured with a record built by hand. Whole lists are
// mostly compared, so an extra, lost or reordered packet fails a test as surely as a wrong byte.
class PlayerChatTest : public SightWorld
{
protected:
    PlayerChatTest() : SightWorld(200, 200) {}

    void SetUp() override
    {
        // Runs first, because the steps below work on the base fixture's directory, manager and
        // recorder.
        SightWorld::SetUp();
        // Data map 101 has three lines: two copies of map 101 and map 102.
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t101\t2\t0\t0\n"
                                                          "102\tLineTwo\t101\t1\t0\t2\n"
                                                          "301\tOther\t301\t1\t0\t5\n");
        m_Manager->LoadMapList(list, 0);
        m_Manager->SetMapID(101);
        m_Speaker = AddPlayer(kSpeaker, 100, 100);
        std::strcpy(m_Speaker->GetPlayerData().PlayerName, "Ann");
        // Recorder and log are emptied last, so that nothing from the set-up counts in a test's
        // comparison.
        m_Recorder.Reset();
        m_Log.Clear();
    }

    // Builds a new PlayerChat on each call, so two calls in one test are two objects over the same
    // player.
    PlayerChat Chat() { return PlayerChat(*m_Speaker); }

    // What went out, as (receiver, destination, bytes).
    struct Sent
    {
        // For a record to a server this is still the speaker, on whose behalf it goes out.
        // Destination tells the routes apart: 1 for the client, 2 for the balance server, 6 for
        // the game server.
        int Player;
        int Destination;
        std::string Bytes;
        // Lets EXPECT_EQ compare whole vectors of packets, their count and order included.
        bool operator==(const Sent&) const = default;
    };
    // Copies everything recorded since the last Reset(), so a test that loops over cases has to
    // reset in each round.
    std::vector<Sent> SentPackets()
    {
        std::vector<Sent> out;
        for (const auto& p : m_Recorder.Packets)
            out.push_back({p.Player, p.Destination, p.Bytes});
        return out;
    }

    Player* m_Speaker = nullptr;
    LogCapture m_Log;
};

// The extra block: the text, then zeros to 256 bytes.
std::string Extra(const std::string& text)
{
    return Bytes().text(text, 256);
}
} // namespace

TEST_F(PlayerChatTest, NearbyLineReachesThePlayersInTheSquareAndTheSpeaker)
{
    // Corners inside the 48-cell square, and just outside it.
    AddPlayer(1, 76, 76);
    AddPlayer(2, 123, 123);
    // Around cell 100 the square runs from 76 to 123, which is 24 cells down and 23 up. Player 3
    // is outside by x alone and player 4 by y alone, so each axis is checked by itself.
    AddPlayer(3, 124, 100);
    AddPlayer(4, 100, 124);
    AddPlayer(5, 76, 123);
    m_Recorder.Reset();

    Chat().ChatQing("hi", 0x01020304, "x");

    // The name has a one-byte length and the text a 16-bit one, neither with a closing zero. The
    // extra block has no length, as it is 256 bytes whatever it holds.
    const std::string line = Bytes()
                                 .u8(2).u8(2)
                                 .u32(kSpeaker)
                                 .u8(3).raw("Ann")
                                 .u16(2).raw("hi")
                                 .u32(0x01020304)
                                 .raw(Extra("x"));
    // The fixed part is 1 + 1 + 4 + 1 + 2 + 4 + 256 = 269 bytes; "Ann" adds 3 and "hi" adds 2.
    ASSERT_EQ(line.size(), 269u + 3 + 2);
    std::vector<int> receivers;
    for (const Sent& s : SentPackets())
    {
        EXPECT_EQ(s.Destination, 1);
        EXPECT_EQ(s.Bytes, line);
        receivers.push_back(s.Player);
    }
    // Sorted because the order in which neighbours are served is not part of the check. A receiver
    // served twice would still show as a duplicate.
    std::sort(receivers.begin(), receivers.end());
    EXPECT_EQ(receivers, (std::vector<int>{1, 2, 5, kSpeaker}));
}

TEST_F(PlayerChatTest, NearbyLineSkipsACellTheMapDataMarksInvalid)
{
    AddPlayer(1, 90, 90);
    // Cell (90, 90) lies well inside the square, so the invalid mark alone keeps player 1 from
    // getting the line.
    m_Cells.SetInvalid(90, 90);
    m_Recorder.Reset();

    Chat().ChatQing("hi", 0, "");

    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    EXPECT_EQ(m_Recorder.Packets[0].Player, kSpeaker);
}

TEST_F(PlayerChatTest, AClientLineIsHandedOnByteForByteNeverFormatted)
{
    // A line that a printf-style call would read as directives.
    const std::string line("%s%n%x\0%d", 9);
    // The line is built with an explicit length of 9, which keeps the zero byte in its middle. The
    // length sent must be 9 too, not the 6 that a C string function would count.
    Chat().ChatGong(line, 0, "%n");

    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    EXPECT_EQ(m_Recorder.Packets[0].Bytes,
              std::string(Bytes().u8(2).u8(1).u16(9).raw(line).u32(0).raw(Extra("%n"))));
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(PlayerChatTest, EachChannelSendsItsRecordToTheGameServer)
{
    const std::string tail = Bytes().u32(0xA0B0C0D0).raw(Extra("ex"));
    struct Case
    {
        const char* Name;
        // The four channel methods share this signature, so one loop can call each through a
        // member pointer.
        void (PlayerChat::*Say)(const std::string&, DWORD, const std::string&);
        BYTE SubCmd;
    };
    for (const Case& c : {Case{"ChatGong", &PlayerChat::ChatGong, 1}, Case{"ChatFamily", &PlayerChat::ChatFamily, 3},
                          Case{"ChatTeam", &PlayerChat::ChatTeam, 5}, Case{"ChatCountry", &PlayerChat::ChatCountry, 8}})
    {
        m_Recorder.Reset();
        PlayerChat chat = Chat();
        (chat.*c.Say)("abc", 0xA0B0C0D0, "ex");
        // Unlike the nearby line, this record carries neither the speaker's ID nor the name.
        const std::string expected = Bytes().u8(2).u8(c.SubCmd).u16(3).raw("abc").raw(tail);
        // Fixed part: 1 + 1 + 2 + 4 + 256 = 264 bytes, plus the 3 of "abc".
        EXPECT_EQ(expected.size(), 264u + 3) << c.Name;
        EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kSpeaker, 6, expected}})) << c.Name;
    }
}

TEST_F(PlayerChatTest, PrivateLinesByIDAndByName)
{
    // The talk type keeps its low 8 bits: 258 goes out as 2.
    Chat().ChatMiByID(258, 0x11223344, "yo", 9, "");
    Chat().ChatMiByName(1, "TwelveBytes!", "twenty bytes of text", 5, "");

    // Sub-command 9 addresses the receiver by a 32-bit ID, while 6 below uses a name with a
    // one-byte length. After the receiver both go on alike.
    const std::string byID = Bytes().u8(2).u8(9).u8(2).u32(0x11223344).u16(2).raw("yo").u32(9).raw(Extra(""));
    const std::string byName =
        Bytes().u8(2).u8(6).u8(1).u8(12).raw("TwelveBytes!").u16(20).raw("twenty bytes of text").u32(5).raw(Extra(""));
    // 3 leading bytes, 1 + 12 for the name, 2 + 20 for the text, 4 for the value and 256 for the
    // extra block.
    EXPECT_EQ(byName.size(), 298u);
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kSpeaker, 6, byID}, {kSpeaker, 6, byName}}));
}

TEST_F(PlayerChatTest, ExtraTextIsCutTo256BytesOrPaddedWithZeros)
{
    const std::string longExtra(300, 'e');
    Chat().ChatTeam("", 0, longExtra);
    Chat().ChatTeam("", 0, "");

    // Asserted, not just expected, since the lines below index both packets. An empty text is
    // still sent, with length 0. The blocks are written out without Extra(), so the check doesn't
    // lean on that helper's own cutting and padding.
    ASSERT_EQ(m_Recorder.Packets.size(), 2u);
    EXPECT_EQ(m_Recorder.Packets[0].Bytes, std::string(Bytes().u8(2).u8(5).u16(0).u32(0).raw(std::string(256, 'e'))));
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, std::string(Bytes().u8(2).u8(5).u16(0).u32(0).raw(std::string(256, '\0'))));
}

TEST_F(PlayerChatTest, AreaLineGoesToTheBalanceServerForEveryLineOfTheDataMap)
{
    Chat().ChatArea("hey", 4, "");

    // Here the name comes before the speaker's ID, the reverse of the nearby line.
    const std::string area =
        Bytes().u8(2).u8(7).u8(3).raw("Ann").u32(kSpeaker).u16(3).raw("hey").u32(4).raw(Extra(""));
    // Type 8, three lines by their line IDs 0, 1 and 2, then the packet.
    const std::string request = Bytes().u8(8).u8(3).u16(0).u16(1).u16(2).u16(WORD(area.size())).raw(area);
    // One request names all three lines; the packet is not sent once per line.
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kSpeaker, 2, request}}));
}

TEST_F(PlayerChatTest, BroadcastOnADataMapWithoutLinesSendsNothing)
{
    // The map list no longer knows the hosted data map 101.
    m_Manager->LoadMapList(m_Dir.Write("Other.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                    "301\tOther\t301\t1\t0\t5\n"),
                           0);
    // Cleared after the reload, so that the comparison below sees just what BroadcastAll logs.
    m_Log.Clear();
    Chat().BroadcastAll("ab");

    // With no line found, no request goes out at all, not even one with a line count of 0.
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(m_Log.Texts(lsConfigError), (std::vector<std::string>{"Player::BroadcastAll DataMapID = 101 not found!"}));
}

TEST_F(PlayerChatTest, NoticesAndAnswersToTheClient)
{
    PlayerChat chat = Chat();
    chat.Notify(0x0A, "");
    chat.Notify(7, "%s");
    chat.BigNotify("big");
    chat.GMAnswer("gm");
    chat.DebugAnswer("dbg");
    // 70000 does not fit the 16-bit field: 70000 - 65536 = 4464 is what goes out.
    chat.ShopResult(70000, 1);

    // The notices have a one-byte text length, the two answers a 16-bit one. An empty notice is
    // still sent, and "%s" stays as it is.
    const std::vector<std::string> expected = {
        Bytes().u8(2).u8(16).u32(0x0A).u8(0),
        Bytes().u8(2).u8(16).u32(7).u8(2).raw("%s"),
        Bytes().u8(2).u8(17).u8(3).raw("big"),
        Bytes().u8(50).u8(1).u16(2).raw("gm"),
        Bytes().u8(50).u8(2).u16(3).raw("dbg"),
        Bytes().u8(8).u8(3).u16(4464).u8(1),
    };
    std::vector<Sent> want;
    for (const std::string& b : expected)
        want.push_back({kSpeaker, 1, b});
    EXPECT_EQ(SentPackets(), want);
}

TEST_F(PlayerChatTest, ANoticeLongerThanItsLengthSaysIsCutToWhatItSays)
{
    Chat().BigNotify(std::string(300, 'n'));

    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    // A one-byte length can say 255 at most. Text and length must be cut together: a length that
    // merely wrapped would say 300 - 256 = 44 with 300 bytes behind it, and the reader would lose
    // its place.
    EXPECT_EQ(m_Recorder.Packets[0].Bytes, std::string(Bytes().u8(2).u8(17).u8(255).raw(std::string(255, 'n'))));
}

TEST_F(PlayerChatTest, ShopListOfTheScriptsEntries)
{
    SellItemList empty;
    // An empty list is still answered, with a count of 0.
    Chat().BeginShop(empty);
    SellItemList list;
    list.AddItem(70000, 5);
    list.AddItem(2, 3);
    Chat().BeginShop(list);

    // A script's entry fills the first two 16-bit fields. The other 34 bytes stay zero, which
    // makes 38, the size of an article without a text.
    const std::string zeros(34, '\0');
    EXPECT_EQ(SentPackets(),
              (std::vector<Sent>{{kSpeaker, 1, Bytes().u8(8).u8(2).u16(0)},
                                 {kSpeaker, 1,
                                  Bytes().u8(8).u8(2).u16(2)
                                      .u16(4464).u16(5).raw(zeros)
                                      .u16(2).u16(3).raw(zeros)}}));
}

// The shop of an NPC type from the game data: each value where the list
// places it, the widest each field takes; an article without a text is 38
// bytes. A type without a shop is logged and sends nothing.
TEST_F(PlayerChatTest, ShopListOfAnNPCFromTheGameData)
{
    std::vector<std::string> columns = {"NPCID", "ItemID"};
    for (int n = 1; n <= 22; ++n)
        columns.push_back("ShopValue" + std::to_string(n));
    std::vector<std::string> full = {"1001", "2001"};
    for (int n = 1; n <= 22; ++n)
        full.push_back(n == 14 ? "Potion" : std::to_string(n));
    // The widest value of each field: 255, 65535 or a 32-bit -1.
    full[2 + 0] = "255";
    full[2 + 1] = "65535";
    full[2 + 4] = "-1";
    std::vector<std::string> bare(columns.size(), "0");
    bare[0] = "1001";
    bare[1] = "2002";
    // ShopValue14 is the article's text; left at "0" it would go out as a one-character text.
    bare[2 + 13] = "";
    TestGameTables tables(TableTexts::Entry("ShopItem.txt", TableTexts::Table(columns, {full, bare})));
    ASSERT_TRUE(tables.Loaded());

    Chat().BeginShopEx(1001);
    Chat().BeginShopEx(1002);
    // The record does not follow the column order: ShopValue2 and ShopValue3 come first, then
    // ShopValue1, then the rest from 4 on. The ItemID 2001 is not in it.
    const std::string first = Bytes()
                                  .u16(65535).u16(3).u8(255).u8(4).u32(0xFFFFFFFF).u8(6).u8(7).u16(8).u32(9)
                                  .u8(10).u8(11).u16(12).u8(13)
                                  .u8(6).raw("Potion")
                                  .u8(15).u32(16).u8(17).u16(18).u8(19).u16(20).u8(21).u16(22);
    ASSERT_EQ(first.size(), 38u + 6u);
    EXPECT_EQ(SentPackets(),
              (std::vector<Sent>{{kSpeaker, 1, Bytes().u8(8).u8(2).u16(2).raw(first).raw(std::string(38, '\0'))}}));
    EXPECT_EQ(m_Log.Texts(lsConfigError), (std::vector<std::string>{"Can't find ShopItem NPCID 1002"}));
}

TEST_F(PlayerChatTest, ChannelTableGrowsShrinksAndRefusesChannelsOutsideIt)
{
    PlayerChat chat = Chat();
    EXPECT_EQ(chat.GetMaxChannelCount(), 0);
    // Without channels both calls leave a warning: the setter stores nothing and the getter
    // answers 0.
    chat.SetTalkTick(0, 5);
    EXPECT_EQ(chat.GetTalkTick(0), 0u);

    chat.SetMaxChannelCount(5);
    for (int c = 0; c < 5; ++c)
    {
        // Ticks of 100 and up and counts of 10 and up differ per channel, so a mix-up of channels
        // or of the two values would show.
        chat.SetTalkTick(c, DWORD(100 + c));
        chat.SetTalkCount(c, 10 + c);
    }
    chat.SetMaxChannelCount(3);
    EXPECT_EQ(chat.GetMaxChannelCount(), 3);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(chat.GetTalkTick(c), DWORD(100 + c));
        EXPECT_EQ(chat.GetTalkCount(c), 10 + c);
    }
    // Channel 3 was dropped by the shrink, so this read, the one of channel -1 and the write below
    // are refused, with a warning apiece.
    EXPECT_EQ(chat.GetTalkTick(3), 0u);
    EXPECT_EQ(chat.GetTalkCount(-1), 0);
    chat.SetTalkCount(3, 9);
    chat.SetMaxChannelCount(4);
    // A channel that comes back starts at zero: neither the old tick 103, the old count 13 nor the
    // refused 9 may reappear.
    EXPECT_EQ(chat.GetTalkTick(3), 0u);
    EXPECT_EQ(chat.GetTalkCount(3), 0);

    EXPECT_EQ(m_Log.Texts(lsWarning), (std::vector<std::string>{
                                          "channel = 0, m_ChatTick.size() = 0",
                                          "channel = 0, m_ChatTick.size() = 0",
                                          "channel = 3, m_ChatTick.size() = 3",
                                          "channel = -1, m_ChatTick.size() = 3",
                                          "channel = 3, m_ChatTick.size() = 3",
                                      }));
}

TEST_F(PlayerChatTest, AClearedPlayerStartsWithoutChannelsOrChatValues)
{
    PlayerChat chat = Chat();
    chat.SetMaxChannelCount(2);
    m_Speaker->GetScriptValues().LastChatContent = "old";
    m_Speaker->Clear();

    // Asked through a new PlayerChat, so the answer comes from the cleared player and not from the
    // object made before Clear().
    EXPECT_EQ(PlayerChat(*m_Speaker).GetMaxChannelCount(), 0);
    EXPECT_TRUE(m_Speaker->GetScriptValues().LastChatContent.empty());
}

namespace
{
// A talk window's bytes: kind, value, message, parameters, NPC type, place,
// answers.
std::string TalkBytes(BYTE kind, DWORD value, const std::string& msg, const std::string& pars, BYTE parCount,
                      DWORD npcType, const std::string& place, const std::vector<std::string>& answers)
{
    // The parameters come already packed, so parCount has to match what pars holds. The place must
    // be at most 255 bytes, as its length is cast to a byte.
    Bytes b;
    b.u8(8).u8(1).u8(kind).u32(value).u16(WORD(msg.size())).raw(msg).u8(parCount).raw(pars);
    b.u32(npcType).u8(BYTE(place.size())).raw(place).u8(BYTE(answers.size()));
    for (const std::string& a : answers)
        b.u16(WORD(a.size())).raw(a);
    return b.b;
}

PlayerTalk FullTalk()
{
    PlayerTalk talk;
    // Directives in the message must reach the client unformatted. The empty middle answer must
    // keep its place, or the answers after it would move up.
    talk.Msg = "%s%n";
    tagMsgParStr number;
    number.Value = 7;
    tagMsgParStr text;
    text.Text = "ab";
    talk.Pars = {number, text};
    talk.Answers = {"yes", "", "no"};
    return talk;
}
} // namespace

TEST_F(PlayerChatTest, AnEmptyTalkIsSixteenBytesWithoutAnNPC)
{
    Chat().Talk(0, "", PlayerTalk());

    // No NPC is acted with, so the type is 0. The 16 bytes are 1 + 1 + 1 + 4 + 2 + 1 + 4 + 1 + 1,
    // every length and count being 0.
    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kSpeaker, 1, TalkBytes(2, 0, "", "", 0, 0, "", {})}}));
    EXPECT_EQ(m_Recorder.Packets[0].Bytes.size(), 16u);
}

// Each kind of window with the NPC the player acts with: the texts go out as
// they are, the parameters and answers in order.
TEST_F(PlayerChatTest, EachKindOfTalkNamesTheNPCsType)
{
    GameNPC* guard = AddNPC(101, 101, 1002);
    m_Speaker->GetActionControl().SetActionObj(guard);
    m_Recorder.Reset();

    // A parameter is a 32-bit value and a text with a one-byte length. Both parts are always
    // present: the number 7 has an empty text, the text "ab" has value 0.
    const std::string pars = Bytes().u32(7).u8(0).u32(0).u8(2).raw("ab").b;
    const struct
    {
        void (PlayerChat::*Call)(DWORD, const std::string&, const PlayerTalk&);
        BYTE Kind;
    } cases[] = {{&PlayerChat::Talk, 2}, {&PlayerChat::TalkMessage, 1}, {&PlayerChat::TalkPic, 3},
                 {&PlayerChat::TalkInfo, 4}};
    for (const auto& c : cases)
    {
        m_Recorder.Reset();
        PlayerChat chat = Chat();
        (chat.*c.Call)(0x01020304, "Gate", FullTalk());
        // The four windows differ in the kind byte alone; 1002 is the type the guard was added
        // with.
        EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kSpeaker, 1,
                                                     TalkBytes(c.Kind, 0x01020304, "%s%n", pars, 2, 1002, "Gate",
                                                               {"yes", "", "no"})}}))
            << int(c.Kind);
    }
}

// A player the speaker acts with shows no NPC type, even one whose ID is the
// ID of an NPC of the copy.
TEST_F(PlayerChatTest, ATalkWhileActingWithAPlayerShowsNoNPC)
{
    GameNPC* guard = AddNPC(101, 101, 1002);
    // The player takes the guard's ID on purpose: a lookup among the NPCs by ID alone would find
    // the guard and send 1002.
    Player* other = AddPlayer(guard->GetID(), 102, 102);
    m_World->GetMapCopyPlayerManager()->AddPlayer(other);
    m_Speaker->GetActionControl().SetActionObj(other);
    // Makes sure that the speaker really acts with the player, as otherwise the 0 expected below
    // would prove nothing.
    ASSERT_EQ(m_Speaker->GetActionControl().GetActionObj(), other);
    m_Recorder.Reset();

    Chat().TalkPic(1, "", PlayerTalk());

    EXPECT_EQ(SentPackets(), (std::vector<Sent>{{kSpeaker, 1, TalkBytes(3, 1, "", "", 0, 0, "", {})}}));
}

TEST_F(PlayerChatTest, ATalksPlaceLongerThanItsLengthSaysIsCut)
{
    Chat().Talk(0, std::string(300, 'p'), PlayerTalk());

    // The place is given here already cut to 255 bytes, the most its one-byte length can say.
    EXPECT_EQ(SentPackets(),
              (std::vector<Sent>{{kSpeaker, 1, TalkBytes(2, 0, "", "", 0, 0, std::string(255, 'p'), {})}}));
}
