// A player's family values and its family and billboard requests: each
// record against its bytes written out here, on its route (the player is 1,
// the player who sees it 2).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SelfAndViewerWorld.h"
#include "GameLogic/GameWorld/Player/PlayerFamily.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// (receiver, destination, bytes) of one packet; destination 1 is a client, 6
// the GameServer.
struct Sent
{
    int Player;
    int Destination;
    std::string Bytes;
    // The expected vectors are compared with this, so one EXPECT_EQ checks the receiver, the
    // destination, the bytes, the number of packets and their order together.
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Sent.
// The loop reads unsigned chars, because a signed byte such as 0xFB would shift to a negative
// number instead of giving the digits f and b. The stream is set back to decimal for whatever is
// printed next.
void PrintTo(const Sent& s, std::ostream* os)
{
    *os << "{" << s.Player << ", " << s.Destination << ", ";
    for (unsigned char c : s.Bytes)
        *os << std::hex << (c >> 4) << (c & 15);
    *os << std::dec << "}";
}

class PlayerFamilyTest : public SelfAndViewerWorld
{
protected:
    // Drains the recorder: a call returns what was sent since the last one, in sending order. A
    // test that skips it after a step finds that step's packets mixed into its next expectation.
    std::vector<Sent> Take()
    {
        std::vector<Sent> out;
        for (const auto& p : m_Recorder.Packets)
            out.push_back({p.Player, p.Destination, p.Bytes});
        m_Recorder.Reset();
        return out;
    }

    // The returned object works on the player, which holds the values: clearing m_Self also
    // changes what an existing PlayerFamily reads.
    PlayerFamily Family() { return PlayerFamily(*m_Self); }
};

// A property refresh of the player's own (4, 24) to its client.
std::string OwnRefresh(WORD code, int32_t value)
{
    // 17 bytes in all. The value is written signed over four bytes, so -5 goes out as the same
    // bits as 0xFFFFFFFB.
    return Bytes().u8(4).u8(24).u32(1).u8(1).u16(code).i32(value).u32(0);
}
} // namespace

TEST_F(PlayerFamilyTest, RequestsToTheGameServerAreTheirBytes)
{
    struct Case
    {
        const char* Name;
        std::function<void(PlayerFamily&)> Call;
        std::string Want;
    };
    // The requests without an argument still carry a third byte of 0. Where an argument fills that
    // byte it is cut to its low eight bits: 0x102 goes out as 2. The detail request sends its
    // three numbers at full width instead, so -1 becomes 0xFFFFFFFF.
    const std::vector<Case> cases = {
        {"view family state", [](PlayerFamily& f) { f.GameServer_SetPlayerViewFamilyState(1); },
         Bytes().u8(5).u8(1).u8(1)},
        {"view all families", [](PlayerFamily& f) { f.GameServer_ViewAllFamily(); }, Bytes().u8(5).u8(2).u8(0)},
        // The state's low byte: 300 goes out as 44.
        {"watch billboard state", [](PlayerFamily& f) { f.GameServer_SetWatchBillboardState(300); },
         Bytes().u8(5).u8(3).u8(44)},
        {"watch billboard", [](PlayerFamily& f) { f.GameServer_WatchBillboard(0x102); }, Bytes().u8(5).u8(4).u8(2)},
        {"add family detail", [](PlayerFamily& f) { f.GameServer_AddFamilyDetail(7, -1, 0x01020304); },
         Bytes().u8(5).u8(5).u32(7).u32(0xFFFFFFFF).u32(0x01020304)},
        {"level the family up", [](PlayerFamily& f) { f.GameServer_LVUpFamily(); }, Bytes().u8(5).u8(6).u8(0)},
    };
    for (const Case& c : cases)
    {
        PlayerFamily family = Family();
        c.Call(family);
        // Exactly one packet, to the GameServer: a copy to the player's client or to the viewer
        // would fail here too.
        EXPECT_EQ(Take(), (std::vector<Sent>{{1, 6, c.Want}})) << c.Name;
    }
}

TEST_F(PlayerFamilyTest, TheTwoStatesAreKeptWhole)
{
    PlayerFamily family = Family();
    EXPECT_EQ(family.GetViewFamilyState(), 0);
    EXPECT_EQ(family.GetWatchBillboardState(), 0);
    // Neither value fits the one byte its request carries, yet the getters give back -2 and 300.
    // The cut is made for the packet, not for what the player keeps.
    family.GameServer_SetPlayerViewFamilyState(-2);
    family.GameServer_SetWatchBillboardState(300);
    EXPECT_EQ(family.GetViewFamilyState(), -2);
    EXPECT_EQ(family.GetWatchBillboardState(), 300);
    // A cleared player starts again from 0.
    m_Self->Clear();
    EXPECT_EQ(family.GetViewFamilyState(), 0);
    EXPECT_EQ(family.GetWatchBillboardState(), 0);
}

TEST_F(PlayerFamilyTest, TheFamilyViewsCarryTheNameAndTheRank)
{
    PlayerFamily family = Family();
    // Without a family: a zero length and no name.
    family.View_FamilyInfoRefresh();
    // The first 0 is the name's length and the second is the rank, which follows the name
    // directly.
    EXPECT_EQ(Take(), (std::vector<Sent>{{1, 1, Bytes().u8(4).u8(48).u32(1).u8(0).u8(0)}}));

    family.SetFamilyName("Oak");
    // 0x103 does not fit the rank's single byte in the packets, so both the family view and the
    // rank refresh below carry 3.
    family.SetFamilyMemberLV(0x103);
    EXPECT_TRUE(Take().empty()) << "the name and the rank are told by the refreshes alone";
    family.View_FamilyInfoRefresh();
    // The two 3s are different things: the length of "Oak" in front of it and the rank's low byte
    // behind it.
    EXPECT_EQ(Take(), (std::vector<Sent>{{1, 1, Bytes().u8(4).u8(48).u32(1).u8(3).raw("Oak").u8(3)}}));
    family.Notify_FamilyNameRefresh();
    const std::string name = Bytes().u8(4).u8(54).u32(1).u8(3).raw("Oak");
    // The viewer's copy leaves before the player's own, and the comparison holds that order.
    EXPECT_EQ(Take(), (std::vector<Sent>{{2, 1, name}, {1, 1, name}}));
    family.Notify_FamilyMemberLVRefresh();
    const std::string rank = Bytes().u8(4).u8(55).u32(1).u8(3);
    EXPECT_EQ(Take(), (std::vector<Sent>{{2, 1, rank}, {1, 1, rank}}));
    family.Frm_InputFamilyName();
    EXPECT_EQ(Take(), (std::vector<Sent>{{1, 1, Bytes().u8(15).u8(1).u8(0)}}));
}

TEST_F(PlayerFamilyTest, TheFamilyNameKeepsItsFieldsLastByteZero)
{
    PlayerFamily family = Family();
    const std::string longName(40, 'F');
    family.SetFamilyName(longName);
    // 40 characters are cut to 32, which leaves byte 32 of the field for the terminating zero.
    EXPECT_EQ(family.GetFamilyName(), longName.substr(0, 32));
    EXPECT_EQ(m_Self->GetPlayerData().FamilyName[32], '\0');
    // The record sends what is kept.
    family.Notify_FamilyNameRefresh();
    // The last packet is the player's own copy, since the viewer is served first. Its length byte
    // is 32, not the 40 that was passed in.
    EXPECT_EQ(Take().back().Bytes, std::string(Bytes().u8(4).u8(54).u32(1).u8(32).raw(longName.substr(0, 32))));

    family.SetFamilyName("");
    EXPECT_EQ(family.GetFamilyName(), "");
    // An empty name zeroes the whole field, not just its first byte, so nothing of the 32 letters
    // set before stays behind in the record.
    EXPECT_EQ(std::string(m_Self->GetPlayerData().FamilyName, 33), std::string(33, '\0'));
}

TEST_F(PlayerFamilyTest, TheLevelAndLastWeeksValueAreShownToTheOwnClient)
{
    PlayerFamily family = Family();
    family.SetFamilyLV(4);
    EXPECT_EQ(family.GetFamilyLV(), 4);
    EXPECT_EQ(Take(), (std::vector<Sent>{{1, 1, OwnRefresh(78, 4)}}));

    family.SetLastWeekFamilyActiveValue(-5);
    EXPECT_EQ(family.GetLastWeekFamilyActiveValue(), -5);
    // The record holds the value unsigned. The getter turns the same 32 bits back into -5.
    EXPECT_EQ(m_Self->GetPlayerData().LastWeekFamilyActiveValue, 0xFFFFFFFBu);
    EXPECT_EQ(Take(), (std::vector<Sent>{{1, 1, OwnRefresh(76, -5)}}));

    // The rank and the family's own value of last week are kept silently.
    family.SetFamilyMemberLV(2);
    // Despite the similar name this is a separate value from the one set above: it is read through
    // its own getter and sends no refresh.
    family.SetFamilyLastWeekActiveValue(900);
    EXPECT_EQ(family.GetFamilyMemberLV(), 2);
    EXPECT_EQ(family.GetFamilyLastWeekActiveValue(), 900);
    EXPECT_TRUE(Take().empty());
}

// An empty pool slot keeps the level; its refresh is refused on the way out.
TEST_F(PlayerFamilyTest, AnEmptyPlayerKeepsTheLevelAndSendsNothing)
{
    m_Self->Clear();
    // The capture has to exist before the setter runs, as the refusal is logged during that call.
    LogCapture log;
    PlayerFamily family = Family();
    family.SetFamilyLV(3);
    EXPECT_EQ(family.GetFamilyLV(), 3);
    EXPECT_EQ(family.GetFamilyName(), "");
    EXPECT_TRUE(Take().empty());
    // One line means one attempted send for the level. The rfind with position 0 tests that the
    // line starts with the given text.
    const std::vector<std::string> refused = log.Lines("can't send pack");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("Player is Null(", 0), 0u) << refused[0];
}
