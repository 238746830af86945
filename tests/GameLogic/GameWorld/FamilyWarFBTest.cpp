// The GameServer's start of the family wars: its record, read from the wire,
// and what it does to the map's copies; and its answer to an opening.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "GameLogic/GameServerPack/tagMInitFamilyWarFB.h"
#include "GameLogic/GameWorld/Dungeon/FamilyVS.h"
#include "GameLogic/GameWorld/Dungeon/FamilyWarFB.h"
#include "GameLogic/GameWorld/Dungeon/FamilyWarRecord.h"
#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "RecordImage.h"
#include "WorldFixture.h"
#include "tests/common/LogCapture.h"
#include "tests/common/ByteList.h"

namespace
{
// One 76-byte entry of the GameServer's start of the family wars, field by field.
std::string WarEntry(DWORD familyID, BYTE familyLV, const std::string& name, DWORD vsID, BYTE vsLV,
                     const std::string& vsName)
{
    // The offsets follow from the widths: ID 4, level 1 and a name field of 33 make 38 bytes for
    // one family, and the opponent repeats them from offset 38. A longer name must not push the
    // later fields along, which the 40-letter name further down relies on.
    return RecordImage(76)
        .u32(0, familyID)
        .u8(4, familyLV)
        .text(5, name, 33)
        .u32(38, vsID)
        .u8(42, vsLV)
        .text(43, vsName, 33)
        .str();
}

// A map manager with three copies.
class WarCopies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = m_Fixture.Manager();
        m_Manager->CreateGameWorlds(3);
    }

    WorldFixture m_Fixture;
    GameWorldManager* m_Manager = nullptr;
};
} // namespace

TEST(tagMInitFamilyWarFB, ReadsEveryEntry)
{
    const std::string name33(33, 'N');
    // IDs with four different bytes would expose a wrong byte order, and level 200 a level read as
    // signed. The first name ends inside its field, the second fills all 33 bytes without a
    // terminator. The length is 3 + 2 * 76 = 155, and ReadData answers the bytes it has read.
    const std::string packet = Bytes({8, 2, 2}) + WarEntry(0x01020304, 7, "Oak", 0x0A0B0C0D, 200, "Ash") +
                               WarEntry(5, 0, name33, 6, 1, "");
    tagMInitFamilyWarFB pack;
    EXPECT_EQ(pack.ReadData(reinterpret_cast<const BYTE*>(packet.data()), int(packet.size())), 155);
    EXPECT_EQ(pack.FBList, 2);
    ASSERT_EQ(pack.FamilyFB.size(), 2u);
    const tagMFamilyWarFB& first = pack.FamilyFB[0];
    EXPECT_EQ(first.FamilyID, 0x01020304u);
    EXPECT_EQ(first.FamilyLV, 7);
    EXPECT_STREQ(first.FamilyName, "Oak");
    EXPECT_EQ(first.VSFamilyID, 0x0A0B0C0Du);
    EXPECT_EQ(first.VSFamilyLV, 200);
    EXPECT_STREQ(first.VSFamilyName, "Ash");
    const tagMFamilyWarFB& second = pack.FamilyFB[1];
    EXPECT_EQ(second.FamilyID, 5u);
    EXPECT_EQ(std::string(second.FamilyName), std::string(32, 'N')) << "the field's last byte is forced to 0";
    EXPECT_EQ(second.VSFamilyID, 6u);
    EXPECT_EQ(second.VSFamilyLV, 1);

    // Read into the same record, so the two entries from before have to go. A count of 0 is a
    // valid packet and answers 3, its full length, whereas a refusal answers 0.
    const std::string none = Bytes({8, 2, 0});
    EXPECT_EQ(pack.ReadData(reinterpret_cast<const BYTE*>(none.data()), 3), 3) << "no war at all";
    EXPECT_EQ(pack.FBList, 0);
    EXPECT_TRUE(pack.FamilyFB.empty());
}

TEST(tagMInitFamilyWarFB, AShortOrGarbledPacketIsRefusedKeepingWhatCameBefore)
{
    const std::string entry = WarEntry(1, 2, "Oak", 3, 4, "Ash");
    struct Case
    {
        const char* Name;
        std::string Packet;
        bool Logged;        // the record's own error line with the packet
        int FBList;         // the count as it came
        size_t Entries;     // the whole entries read before the refusal
    };
    // The packet has to be exactly 3 + 76 * count bytes long. For a count of 1 that is 79, so 78,
    // 80 and 155 are all refused. Whole entries read up to the refusal stay in the list, at most
    // as many as were counted. A packet too short for the count byte is refused without a log
    // line.
    const Case cases[] = {
        {"the head alone", Bytes({8, 2}), false, 0, 0},
        {"one entry short by a byte", Bytes({8, 2, 1}) + entry.substr(0, 75), true, 1, 0},
        {"one byte too many", Bytes({8, 2, 1}) + entry + Bytes({0}), true, 1, 1},
        {"two counted, one there", Bytes({8, 2, 2}) + entry, true, 2, 1},
        {"one counted, two there", Bytes({8, 2, 1}) + entry + entry, true, 1, 1},
        {"255 counted, none there", Bytes({8, 2, 255}), true, 255, 0},
    };
    // Filled beforehand with families 9 and 8, so an entry left over from this read could not pass
    // for one of the refused packet, whose family ID is 1.
    const std::string good = Bytes({8, 2, 1}) + WarEntry(9, 9, "Elm", 8, 8, "Yew");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        tagMInitFamilyWarFB pack;
        ASSERT_EQ(pack.ReadData(reinterpret_cast<const BYTE*>(good.data()), int(good.size())), 79);
        LogCapture log;
        // Read from a copy of exactly its length: nothing past it may be read.
        const std::vector<BYTE> bytes(c.Packet.begin(), c.Packet.end());
        EXPECT_EQ(pack.ReadData(bytes.data(), int(bytes.size())), 0);
        // The log line shows the packet as upper-case hex with a space after each byte, and one
        // more space closes the line. The bytes 8, 2, 255 give "08 02 FF" followed by two spaces.
        std::string hex;
        static const char digits[] = "0123456789ABCDEF";
        for (BYTE b : bytes)
            hex += std::string{digits[b >> 4], digits[b & 15], ' '};
        const std::vector<std::string> line{"Error in tagMInitFamilyWarFB : " + hex + " "};
        EXPECT_EQ(log.Texts(lsError), c.Logged ? line : std::vector<std::string>{});
        EXPECT_EQ(pack.FBList, c.FBList) << "the count as it came";
        ASSERT_EQ(pack.FamilyFB.size(), c.Entries) << "what was held before is gone";
        for (const tagMFamilyWarFB& e : pack.FamilyFB)
        {
            EXPECT_EQ(e.FamilyID, 1u);
            EXPECT_STREQ(e.VSFamilyName, "Ash");
        }
    }
    tagMInitFamilyWarFB pack;
    EXPECT_EQ(pack.ReadData(nullptr, 0), 0) << "no bytes at all";
}

TEST_F(WarCopies, TheGameServerHandsEachCopyItsFamilies)
{
    // Each copy starts with leftovers of an earlier war: a step, a family ID, a level and an
    // attacker. Without them the zeros expected of the third copy would show nothing about
    // clearing.
    for (int i = 0; i < 3; ++i)
    {
        GameFB* fb = m_Manager->GetGameWorldByIndex(i)->GetGameFB();
        fb->SetFBStep(5);
        fb->GetFamilyVS()->SetFamilyID(99);
        fb->GetFamilyVS()->SetFamilyLV(50);
        fb->GetFamilyVS()->GetFamilyWarRecord()->GetAttackerPlayer(1);
    }
    // Two wars for three copies: entry i goes to copy i, and the last copy has no entry. The name
    // of 40 letters fills its field, loses the last byte to the terminator and arrives with 32.
    const std::string packet = Bytes({8, 2, 2}) + WarEntry(11, 3, "Oak", 12, 4, "Ash") +
                               WarEntry(21, 0, std::string(40, 'L'), 22, 255, "Yew");
    tagMInitFamilyWarFB pack;
    ASSERT_EQ(pack.ReadData(reinterpret_cast<const BYTE*>(packet.data()), int(packet.size())), 155);
    LogCapture log;
    EXPECT_TRUE(InitFamilyWarFB(m_Manager, pack));
    EXPECT_EQ(log.Count(), 0u);

    struct Expect
    {
        // The levels are wider here than the byte they travel in, so 255 has to arrive as 255 and
        // not as -1.
        DWORD FamilyID;
        int32_t FamilyLV;
        std::string FamilyName;
        DWORD VSFamilyID;
        int32_t VSFamilyLV;
        std::string VSFamilyName;
        int32_t FirstOpen;
    };
    const Expect expected[] = {
        {11, 3, "Oak", 12, 4, "Ash", 1},
        {21, 0, std::string(32, 'L'), 22, 255, "Yew", 1},
        {0, 50, "", 0, 0, "", 0},   // past the last entry: cleared, levels kept, not opened
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        GameWorld* world = m_Manager->GetGameWorldByIndex(i);
        GameFB* fb = world->GetGameFB();
        FamilyVS* vs = fb->GetFamilyVS();
        const Expect& e = expected[i];
        EXPECT_EQ(fb->GetFBStep(), 0) << "every copy's dungeon state is cleared";
        EXPECT_EQ(vs->GetFamilyID(), e.FamilyID);
        EXPECT_EQ(vs->GetFamilyLV(), e.FamilyLV);
        EXPECT_EQ(vs->GetFamilyName(), e.FamilyName);
        EXPECT_EQ(vs->GetVSFamilyID(), e.VSFamilyID);
        EXPECT_EQ(vs->GetVSFamilyLV(), e.VSFamilyLV);
        EXPECT_EQ(vs->GetVSFamilyName(), e.VSFamilyName);
        EXPECT_EQ(vs->GetFamilyWarRecord()->GetAttackerCount(), 0);
        EXPECT_EQ(world->GetFBFirstOpen(), e.FirstOpen);
    }
}

TEST_F(WarCopies, MoreWarsThanCopiesChangeNothing)
{
    // Copy 1 lies within the range of the four wars, so it would be cleared if the count were
    // compared only after the work had begun. Its step and family ID must survive the refusal.
    GameFB* fb = m_Manager->GetGameWorldByIndex(1)->GetGameFB();
    fb->SetFBStep(5);
    fb->GetFamilyVS()->SetFamilyID(99);
    tagMInitFamilyWarFB pack;
    // The record is filled by hand, without ReadData, so the list and FBList have to be kept in
    // step here, also when one entry is taken away below.
    for (int i = 0; i < 4; ++i)
        pack.FamilyFB.emplace_back();
    pack.FBList = 4;
    LogCapture log;
    EXPECT_FALSE(InitFamilyWarFB(m_Manager, pack));
    EXPECT_EQ(log.Texts(lsError),
              std::vector<std::string>{"GameControlerManager::OnMInitFamilyWarFB FBCnt = 4 > GameWorldCount = 3"});
    EXPECT_TRUE(log.Texts(lsSystemError).empty()) << "the GameServer's packet is refused, the map is in no error";
    EXPECT_EQ(fb->GetFBStep(), 5);
    EXPECT_EQ(fb->GetFamilyVS()->GetFamilyID(), 99u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_Manager->GetGameWorldByIndex(i)->GetFBFirstOpen(), 0);

    pack.FamilyFB.pop_back();
    pack.FBList = 3;
    EXPECT_TRUE(InitFamilyWarFB(m_Manager, pack)) << "as many wars as copies";
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(2)->GetFBFirstOpen(), 1);
}

TEST_F(WarCopies, TheAnswerToAnOpeningClearsTheFirstCopy)
{
    // Copies 0 and 1 get the same leftovers, so the difference afterwards comes from OpenAnswerFB
    // alone: it clears the first and marks it as opened, while the second keeps its step.
    for (int i = 0; i < 2; ++i)
    {
        m_Manager->GetGameWorldByIndex(i)->GetGameFB()->SetFBStep(5);
        m_Manager->GetGameWorldByIndex(i)->GetGameFB()->GetFamilyVS()->SetFamilyID(99);
    }
    EXPECT_TRUE(OpenAnswerFB(m_Manager));
    GameWorld* first = m_Manager->GetGameWorldByIndex(0);
    EXPECT_EQ(first->GetGameFB()->GetFBStep(), 0);
    EXPECT_EQ(first->GetGameFB()->GetFamilyVS()->GetFamilyID(), 0u);
    EXPECT_EQ(first->GetFBFirstOpen(), 1);
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(1)->GetGameFB()->GetFBStep(), 5) << "only the first copy";
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(1)->GetFBFirstOpen(), 0);
}

TEST(FamilyWarFB, AnOpeningWithoutCopiesIsLogged)
{
    // A plain fixture instead of WarCopies, whose SetUp would create three copies; the manager has
    // to be without one here.
    WorldFixture world;
    LogCapture log;
    EXPECT_FALSE(OpenAnswerFB(world.Manager()));
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"GameControlerManager::OnMOpenAnswerFB curGameWorld == NULL"});
    EXPECT_TRUE(log.Texts(lsSystemError).empty());
}
