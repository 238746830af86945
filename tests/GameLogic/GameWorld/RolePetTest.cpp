// Pets and a player's pet manager over the sample NPC types (1002 the wolf:
// level 5, hit 90, speed 300; 1003 the wolf king) and skills (5001, 5002):
// the pet's saved record and the records its owner is sent, byte by byte; its
// summon and recall; the pet list, its save section and the loads that are
// refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/Pets/RolePetMgr.h"
#include "GameLogic/GameWorld/Pets/tagIPY_RolePet.h"
#include "GameLogic/GameWorld/Pets/tagMGSummonPetChangeMap.h"
#include "GameLogic/GameWorld/Pets/tagGUpdatePetBillboard.h"
#include "GameLogic/GameWorld/Pets/tagPetDeleteResult.h"
#include "GameLogic/GameWorld/Pets/tagPetPropRefresh.h"
#include "GameLogic/GameWorld/Pets/tagPetSetFreeResult.h"
#include "GameLogic/GameWorld/Pets/tagPetSkill.h"
#include "GameLogic/GameWorld/Pets/tagPetSkillDelete.h"
#include "GameLogic/GameWorld/Pets/tagPetTrainingEnd.h"
#include "GameLogic/GameWorld/Pets/tagPetTrainingStart.h"
#include "GameLogic/GameWorld/Pets/tagRefreshPetSkill.h"
#include "GameLogic/GameWorld/Pets/tagRenamePetResult.h"
#include "GameLogic/GameWorld/Pets/tagRolePet.h"
#include "GameLogic/GameWorld/Skills/GameSkill.h"
#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "foundation/GameDefine.h"
#include "foundation/ILogger.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/ByteBuilder.h"
#include "tests/foundation/FakeClock.h"

namespace
{
// A saved pet record: the pet of `ownerID` at `petIndex`, of the wolf's type,
// named "Rex", with a value in every other field.
Bytes PetRecord(DWORD petID, DWORD ownerID, int petIndex, const std::string& name = "Rex")
{
    // The widths add up to 107 bytes. Later tests cut into the record by offset: the name starts
    // at 12, HP at 38, HPEx at 42, the first reserved value at 46 and LV at 50. Adding or widening
    // a field moves these, and the tests that use them have to follow.
    return Bytes()
        .u32(petID)
        .u32(ownerID)
        .u32(1002)
        .text(name, 24)
        .u16(0x0102)   // Friendliness
        .u32(260)      // HP
        .u32(1)        // HPEx
        .u32(0xA1A2A3A4) // reserved, kept
        .u16(9)        // LV
        .u32(0x0B0C0D0E) // Exp
        .u16(11)
        .u16(12)
        .u16(13)
        .u16(14)
        .u16(15)
        .u16(16)       // the talents
        .u8(3)         // BindType
        .u32(21)
        .u32(22)
        .u32(23)
        .u32(24)       // STR, PNE, PHY, CON
        .u8(1)         // Pos
        .u8(4)         // DailyTrainCnt
        .u32(5000)     // RemainTrainTime
        .u8(6)         // UseCreatorDrugCnt
        .u16(0x0708)   // LeftPoints
        .u8(2)         // AIMode
        .u8(1)         // IsBattle
        .u32(9999)     // BattlePower
        .u8(7)         // IncreateSkillCnt
        .u8(8)         // TrainType
        .u8(BYTE(petIndex))
        .u32(0xB1B2B3B4); // reserved, kept
}

// 4 + 4 + 2 + 4 + 4 = 18 bytes. The skill ID has 16 bits in the save, while the packets to the
// owner carry it in 32.
Bytes PetSkill(DWORD petID, DWORD ownerID, WORD skillID, DWORD remain)
{
    return Bytes().u32(petID).u32(ownerID).u16(skillID).u32(remain).u32(0);
}

// Serves every record type with a Write that takes a string. It starts from an empty one, so the
// result holds that record alone.
template <class Record>
std::string Written(const Record& record)
{
    std::string out;
    record.Write(out);
    return out;
}

// Reads a record and writes it back, which ties both directions to one layout. Comparing the whole
// buffer also covers the fields that are not checked by name.
TEST(tagRolePet, OneHundredAndSevenBytesFieldByField)
{
    const Bytes in = PetRecord(1231, 123, 0);
    ASSERT_EQ(in.size(), tagRolePet::Length);
    tagRolePet record;
    ASSERT_EQ(record.ReadData(in.data(), 0, in.size()), 107);
    EXPECT_EQ(record.PetID, 1231u);
    EXPECT_EQ(record.PlayerID, 123u);
    EXPECT_EQ(record.NPCID, 1002u);
    EXPECT_EQ(record.GetName(), "Rex");
    EXPECT_EQ(record.Friendliness, 0x0102);
    EXPECT_EQ(record.HP, 260u);
    EXPECT_EQ(record.LV, 9);
    EXPECT_EQ(record.MagicDefTalent, 16);
    EXPECT_EQ(record.CON, 24u);
    EXPECT_EQ(record.LeftPoints, 0x0708);
    EXPECT_EQ(record.BattlePower, 9999u);
    EXPECT_EQ(record.TrainType, 8);
    EXPECT_EQ(record.GetBuffer(), in.b) << "the reserved bytes are kept as loaded";

    // A name that fills all 24 bytes loses its last one.
    const Bytes full = PetRecord(1231, 123, 0, std::string(24, 'N'));
    ASSERT_EQ(record.ReadData(full.data(), 0, full.size()), 107);
    EXPECT_EQ(record.GetName(), std::string(23, 'N'));
}

// Two numbers rule a read: the length the caller states and the bytes that are really there. The
// result is the number of bytes taken, 0 for a refusal.
TEST(tagRolePet, LengthRules)
{
    const Bytes in = PetRecord(1231, 123, 0);
    Bytes longer = in;
    longer.u32(0xEEEEEEEE);
    struct Case
    {
        const char* what;
        const Bytes* bytes;
        int length;
        int avail;
        int result;
        bool logged;
    };
    // The record needs 107 bytes. A stated 100 is refused without a line, although enough bytes
    // are there. A stated 111 still reads 107 but is logged. With 106 bytes present even the
    // length 0 does not help, and the refusal is logged.
    const Case cases[] = {
        {"the exact length", &in, 107, 107, 107, false},
        {"length 0 trusts the framing", &longer, 0, 111, 107, false},
        {"a length below the record reads nothing", &in, 100, 107, 0, false},
        {"a length above the record is read and logged", &longer, 111, 111, 107, true},
        {"fewer bytes than the record", &in, 0, 106, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        tagRolePet record;
        // A value that no row reads in, so a refused read shows by the 5 still being there.
        record.PetID = 5;
        EXPECT_EQ(record.ReadData(c.bytes->data(), c.length, c.avail), c.result);
        EXPECT_EQ(record.PetID, c.result ? 1231u : 5u) << "a refused record is left as it was";
        const auto lines = log.Texts(lsError);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged)
        {
            // The line dumps the bytes in hex, lowest first: CF 04 00 00 is 0x4CF = 1231, the
            // pet's ID, and 7B 00 begins 123, the player's.
            EXPECT_EQ(lines[0].rfind("Error in tagRolePet : CF 04 00 00 7B 00 ", 0), 0u) << lines[0];
        }
    }
}

TEST(tagIPY_RolePet, TheScriptsCopyWidensAndNarrowsTheRecord)
{
    const Bytes in = PetRecord(1231, 123, 3);
    tagRolePet record;
    record.ReadData(in.data(), 0, in.size());
    const tagIPY_RolePet copy = tagIPY_RolePet::FromRolePet(record);
    // The small fields become 32 bits wide, except AIMode, IsBattle and the pet index, which stay
    // single bytes. HP, HPEx, LV and the two reserved values are missing.
    EXPECT_EQ(copy.GetBuffer(), std::string(Bytes()
                                                .u32(1231)
                                                .u32(123)
                                                .u32(1002)
                                                .text("Rex", 24)
                                                .u32(0x0102)
                                                .u32(0x0B0C0D0E)
                                                .u32(11)
                                                .u32(12)
                                                .u32(13)
                                                .u32(14)
                                                .u32(15)
                                                .u32(16)
                                                .u32(3)
                                                .u32(21)
                                                .u32(22)
                                                .u32(23)
                                                .u32(24)
                                                .u32(1)
                                                .u32(4)
                                                .u32(5000)
                                                .u32(6)
                                                .u32(0x0708)
                                                .u8(2)
                                                .u8(1)
                                                .u32(9999)
                                                .u32(7)
                                                .u32(8)
                                                .u8(3)));
    tagIPY_RolePet wide = copy;
    // Too wide on purpose: going back, 0x12345 is cut to 16 bits, 0x2345, and 0x1FF to 8 bits,
    // 0xFF. Nothing is capped.
    wide.Friendliness = 0x12345;
    wide.BindType = 0x1FF;
    const tagRolePet back = wide.ToRolePet();
    EXPECT_EQ(back.Friendliness, 0x2345);
    EXPECT_EQ(back.BindType, 0xFF);
    // The way there and back loses data: HP 260 and LV 9 return as 0. Code that stores such a
    // record on a pet needs the live values put back, as SetRolePet does.
    EXPECT_EQ(back.HP, 0u) << "HP, HPEx and LV are not the scripts' copy's";
    EXPECT_EQ(back.LV, 0);
    EXPECT_EQ(back.PetIndex, 3);
    EXPECT_EQ(back.GetName(), "Rex");
}

// Pins the bytes of each small record. Those for the owner's pet panel open with 0x16 and a byte
// for their kind, followed by the pet's ID; the billboard opens with 0x05 and 0x08 and has a
// layout of its own.
TEST(PetRecords, TheSmallRecordsToTheOwner)
{
    tagPetPropRefresh prop;
    prop.PetID = 1231;
    prop.Code = 40;
    prop.Value = 5;
    EXPECT_EQ(Written(prop), std::string(Bytes().u8(0x16).u8(0x08).u32(1231).u8(40).u32(5)));
    tagPetTrainingStart start;
    start.PetID = 1231;
    start.Value = 60000;
    EXPECT_EQ(Written(start), std::string(Bytes().u8(0x16).u8(0x03).u32(1231).u32(60000)));
    tagPetTrainingEnd end;
    end.PetID = 1231;
    EXPECT_EQ(Written(end), std::string(Bytes().u8(0x16).u8(0x04).u32(1231)));
    tagPetSkillDelete gone;
    gone.PetID = 1231;
    gone.SkillID = 5002;
    EXPECT_EQ(Written(gone), std::string(Bytes().u8(0x16).u8(0x0C).u32(1231).u32(5002)));
    tagPetSetFreeResult free;
    free.PetID = 1231;
    // The closing 1 is not set here: it is the value the record starts with.
    EXPECT_EQ(Written(free), std::string(Bytes().u8(0x16).u8(0x09).u32(1231).u8(1)));
    tagPetDeleteResult deleted;
    deleted.PetID = 1231;
    EXPECT_EQ(Written(deleted), std::string(Bytes().u8(0x16).u8(0x0A).u32(1231)));
    tagRenamePetResult renamed;
    renamed.PetID = 1231;
    renamed.Name = "Max";
    // The name goes behind a one-byte length without padding, unlike the fixed 24 bytes it has in
    // the save.
    EXPECT_EQ(Written(renamed), std::string(Bytes().u8(0x16).u8(0x07).u32(1231).u8(3).raw("Max")));
    tagRefreshPetSkill skills;
    skills.PetID = 1231;
    skills.Skills = {{5001, 0}, {5002, 7000}};
    // The count byte follows from the size of the vector. Each skill then takes 8 bytes, its ID
    // and its remaining time.
    EXPECT_EQ(Written(skills),
              std::string(Bytes().u8(0x16).u8(0x05).u32(1231).u8(2).u32(5001).u32(0).u32(5002).u32(7000)));
    tagGUpdatePetBillboard board;
    board.A = 1;
    board.B = 2;
    board.C = 3;
    // Longer than its field of 33 bytes: 32 letters are kept and the last byte closes the text.
    // The record thus stays at 2 + 1 + 4 + 4 + 33 + 1 + 4 + 4 = 53 bytes.
    board.Name = std::string(40, 'x');
    board.D = 4;
    board.E = 0x1234;
    board.F = 6;
    const std::string bytes = Written(board);
    EXPECT_EQ(bytes, std::string(Bytes()
                                     .u8(0x05)
                                     .u8(0x08)
                                     .u8(1)
                                     .u32(2)
                                     .u32(3)
                                     .text(std::string(32, 'x'), 33)
                                     .u8(4)
                                     .u32(0x1234)
                                     .u32(6)));
    EXPECT_EQ(bytes.size(), 53u);
}

TEST(tagPetSkill, EighteenBytesAndTheirLengthRules)
{
    const Bytes in = PetSkill(1231, 123, 5002, 7000);
    tagPetSkill record;
    ASSERT_EQ(record.ReadData(in.data(), 18, in.size()), 18);
    EXPECT_EQ(record.GetBuffer(), in.b);
    LogCapture log;
    EXPECT_EQ(record.ReadData(in.data(), 20, in.size()), 18) << "another length is logged, the record read";
    // One byte short of 18: nothing is read and a second line is logged, after the one for the
    // stated length of 20.
    EXPECT_EQ(record.ReadData(in.data(), 0, 17), 0);
    EXPECT_EQ(log.Texts(lsError).size(), 2u);
}

// ---------------------------------------------------------------------------
// The pet

class RolePetTest : public SightWorld
{
protected:
    // The base class comes first, since adding a player needs the world. The log is cleared last,
    // so that lines written during the set-up do not count in a test.
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_Owner = AddPlayer(123, 10, 10);
        m_Pets = m_Owner->GetPetMgr();
        m_Log.Clear();
    }
    void TearDown() override
    {
        // A player still standing gives its pets up with its object.
        SightWorld::TearDown();
    }

    // Picks one player's packets in the order they were sent. It leaves the recorder as it is, so
    // a test resets that before the step it wants to look at.
    std::vector<std::string> SentTo(int playerID) const
    {
        std::vector<std::string> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == playerID)
                out.push_back(p.Bytes);
        return out;
    }
    // Counts the pet objects the NPC manager holds, given-up ones included. A count that stays the
    // same when a pet is added therefore means an object was taken again.
    int PetObjects() const { return m_World->GetNPCManager()->GetPetCount(); }

    // Set from the world in SetUp and not owned here, like the pet manager below, which belongs to
    // this player.
    Player* m_Owner = nullptr;
    RolePetMgr* m_Pets = nullptr;
    FakeClock m_Clock;
    // Lives through the whole test, so a check for exact lines needs a Clear() before the step in
    // question, or a capture of its own.
    LogCapture m_Log;
};

TEST_F(RolePetTest, AValueWithARefreshCodeIsToldToTheOwnerOnlyWhenAsked)
{
    RolePet* pet = m_Pets->PetList_Add(1002);
    ASSERT_NE(pet, nullptr);
    // After the add, so the packets compared are those of the setters.
    m_Recorder.Reset();
    pet->SetQualityLV(5, true);
    // The false silences the packet, not the change: the pet ends at 6 while the owner has heard
    // of 5.
    pet->SetQualityLV(6, false);
    pet->SetGrade(2, true);
    // 0x10007 needs 17 bits and the record keeps 16, so the top bit is lost and 7 is both stored
    // and sent.
    pet->SetLeftPoints(0x10007, true);
    pet->SetAIMode(3, true);
    pet->SetBattlePower(777, true);
    pet->SetIncreateSkillCnt(4, true);
    EXPECT_EQ(SentTo(123), (std::vector<std::string>{
                               Bytes().u8(0x16).u8(0x08).u32(1231).u8(PetInfoRefresh_QualityLV).u32(5),
                               Bytes().u8(0x16).u8(0x08).u32(1231).u8(PetInfoRefresh_Grade).u32(2),
                               // The owner is told the value as the record keeps it.
                               Bytes().u8(0x16).u8(0x08).u32(1231).u8(PetInfoRefresh_LeftPoints).u32(7),
                               Bytes().u8(0x16).u8(0x08).u32(1231).u8(PetInfoRefresh_AIMode).u32(3),
                               Bytes().u8(0x16).u8(0x08).u32(1231).u8(PetInfoRefresh_BattlePower).u32(777),
                               Bytes().u8(0x16).u8(0x08).u32(1231).u8(PetInfoRefresh_IncreateSkillCnt).u32(4)}));
    // The code goes out as a plain byte, so renumbering the enum would change what the client
    // reads.
    EXPECT_EQ(PetInfoRefresh_QualityLV, 40);
    EXPECT_EQ(pet->GetQualityLV(), 6);
    EXPECT_EQ(pet->GetLeftPoints(), 7) << "kept in the record's 16 bits";

    // A battle value changes alone.
    pet->SetBattleValEx2(9);
    EXPECT_EQ(pet->GetBattleValEx2(), 9);
    EXPECT_EQ(pet->GetBattleValEx1(), 0);
    EXPECT_EQ(pet->GetBattleValEx3(), 0);
}

TEST_F(RolePetTest, APetsPackIsItsIndexPlusTwentyTwo)
{
    for (int i = 0; i < 4; ++i)
        m_Pets->PetList_Add(1002);
    // The four pets take the indexes 0 to 3, so this one's pack is 3 + 22 = 25.
    RolePet* fourth = m_Pets->PetList_At(3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetRolePet().PetIndex, 3);
    EXPECT_EQ(fourth->GetRolePetPackIndex(), 25);
}

// Takes one pet through a summon, a refused second summon, a recall and a new summon. The steps
// build on each other, so their order matters.
TEST_F(RolePetTest, ASummonedPetStandsBesideItsOwnerUntilItIsRecalled)
{
    // Stands next to the cell the pet will be summoned to, and so can see it.
    Player* viewer = AddPlayer(40, 12, 12);
    RolePet* pet = m_Pets->PetList_Add(1002);
    ASSERT_NE(pet, nullptr);
    pet->SetHP(100, 0, false); // what its record or the scripts give it
    EXPECT_FALSE(pet->GetVisible());
    EXPECT_FALSE(pet->GetIsSummon());
    EXPECT_EQ(pet->GetHit(), 90);

    pet->Summon(11, 11);
    EXPECT_TRUE(pet->GetIsSummon());
    EXPECT_TRUE(pet->GetVisible());
    EXPECT_EQ(pet->GetPosX(), 11);
    EXPECT_EQ(pet->GetPosY(), 11);
    EXPECT_EQ(pet->GetSpeed(), 300);
    EXPECT_NE(pet->GetCurZone(), nullptr);
    EXPECT_EQ(m_Pets->GetFightPet(), pet);

    m_Log.Clear();
    // The pet is already out: the call logs an error and leaves it at 11, 11.
    pet->Summon(12, 12);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"RolePet::Summon pet already summon!"});
    EXPECT_EQ(pet->GetPosX(), 11) << "nothing changes";

    // Brings the pet into the viewer's sight. The checks on the recall need a player that sees the
    // pet, to be told and to lose sight of it.
    viewer->RefreshView();
    ASSERT_EQ(pet->GetAttentionCount(), 1);
    m_Recorder.Reset();
    // An entry for the recall to drop; the check for "mood" further down expects 0.
    pet->SetDict("mood", 3);
    // For a pet this is a recall, not an end. It leaves the map, its viewers and the fight slot,
    // but stays alive and in the list with its ID, which is what lets it be summoned again below.
    pet->SetDead(0, 0, 0);
    EXPECT_EQ(SentTo(40), std::vector<std::string>{Bytes().u8(0x04).u8(0x07).u16(1).u32(1231)})
        << "its viewers are told it is gone";
    EXPECT_FALSE(pet->GetIsSummon());
    EXPECT_FALSE(pet->GetVisible());
    // Off the map the position is 0xFFFF, not the cell it last stood on.
    EXPECT_EQ(pet->GetPosX(), 0xFFFF);
    EXPECT_EQ(pet->GetCurZone(), nullptr);
    EXPECT_EQ(pet->GetAttentionCount(), 0);
    for (int i = 0; i < viewer->GetInSightObjCount(); ++i)
        EXPECT_NE(viewer->GetInSightObjByIndex(i), pet) << "it left its viewer's sight";
    EXPECT_EQ(pet->GetDictByKey("mood"), 0);
    EXPECT_EQ(m_Pets->GetFightPet(), nullptr);
    EXPECT_EQ(pet->GetID(), 1231) << "it keeps its ID, record and places";
    EXPECT_EQ(m_Pets->PetList_Find(1231), pet);
    EXPECT_TRUE(pet->IsAlive());

    pet->Summon(13, 13);
    EXPECT_TRUE(pet->GetVisible());
    EXPECT_EQ(pet->GetPosX(), 13);
    EXPECT_EQ(m_Pets->GetFightPet(), pet);
}

TEST_F(RolePetTest, APetWithoutAManagerIsMarkedButNotPlaced)
{
    // Taken straight from the NPC manager instead of through PetList_Add, which is why this pet
    // has no pet manager. Its type has to be set by hand next.
    RolePet* pet = m_World->GetNPCManager()->AddPlayerPet(123, 0, 1002);
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(pet->SetNPCTypeID(1002));
    pet->Summon(11, 11);
    EXPECT_EQ(m_Log.Texts(lsSystemError), std::vector<std::string>{"RolePet::Summon m_PetMgr == NULL"});
    // The mark is set although the pet is not on the map, so GetIsSummon() alone does not tell
    // that a pet stands there; visibility is a check of its own.
    EXPECT_TRUE(pet->GetIsSummon());
    EXPECT_FALSE(pet->GetVisible());
}

TEST_F(RolePetTest, TheOwnersClientIsShownTheWholePet)
{
    RolePet* pet = m_Pets->PetList_Add(1002);
    ASSERT_NE(pet, nullptr);
    const Bytes saved = PetRecord(1231, 123, 0);
    ASSERT_EQ(pet->LoadRecord(saved.data(), saved.size()), 107);
    // Grade, quality, battle properties and battle values are not part of the loaded record, so
    // they are set here. Most get a number of their own, which shows a swapped field in the
    // packet.
    pet->SetGrade(4, false);
    pet->SetQualityLV(2, false);
    tagIPY_PetBattleProp prop;
    prop.STR = 31;
    prop.PNE = 32;
    prop.PHY = 33;
    prop.CON = 34;
    pet->SetBattleProp(prop);
    pet->SetMaxHP(400, 2);
    pet->SetMinAtk(41);
    pet->SetDef(42);
    pet->SetMAtkMin(43);
    pet->SetMDef(44);
    pet->SetSkillAtkRate(51);
    pet->SetBattleValEx5(66);
    // The second skill of the pet, beside the 5001 that its type brings along.
    pet->GetSkillManager()->LVUPSkillByID(5002, false);
    m_Recorder.Reset();

    pet->Sync_PetInfo();
    Bytes expected;
    expected.u8(0x16).u8(0x01);
    expected.u32(1231).u32(123).u32(1002).u8(3).raw("Rex").u8(3).u16(9).u32(0x0B0C0D0E).u32(4).u16(0x0102);
    // The packet shows the battle properties, 31 to 34, and not the 21 to 24 the saved record has
    // for the same names.
    expected.u32(31).u32(32).u32(33).u32(34).u16(0x0708);
    expected.u32(260).u32(1).u32(400).u32(2).u32(41).u32(42).u32(43).u32(44);
    expected.u8(2).u32(5001).u32(0).u32(5002).u32(0);
    // The counts for creator drugs, 6, and daily training, 4, stand the other way round than in
    // the saved record. The six talents follow.
    expected.u8(6).u8(4).u16(11).u16(12).u16(13).u16(14).u16(15).u16(16);
    // The element values are the wolf's: none.
    for (int i = 0; i < 10; ++i)
        expected.u32(0);
    expected.u32(2).u8(2).u32(9999).u8(7);
    expected.u32(51);
    for (int i = 0; i < 14; ++i)
        expected.u32(0);
    expected.u32(66).u8(0);
    const std::vector<std::string> sent = SentTo(123);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], expected.b);
    // 2 bytes of head, 206 of fixed fields, 3 for "Rex" and 8 for each of the two skills: 227.
    EXPECT_EQ(sent[0].size(), size_t(2 + 206 + 3 + 2 * 8));

    m_Recorder.Reset();
    pet->Sync_SkillList();
    pet->Sync_PetTrainingStart(60000);
    pet->Sync_PetTrainingEnd();
    EXPECT_EQ(SentTo(123), (std::vector<std::string>{
                               Bytes().u8(0x16).u8(0x05).u32(1231).u8(2).u32(5001).u32(0).u32(5002).u32(0),
                               Bytes().u8(0x16).u8(0x03).u32(1231).u32(60000),
                               Bytes().u8(0x16).u8(0x04).u32(1231)}));

    // A skill the pet forgets with notice is told with the pet's record.
    m_Recorder.Reset();
    pet->GetSkillManager()->DeleteSkillBySkillID(5002, true);
    EXPECT_EQ(SentTo(123), std::vector<std::string>{Bytes().u8(0x16).u8(0x0C).u32(1231).u32(5002)});
}

TEST_F(RolePetTest, ThePlayersAroundTheOwnerSeeThePetAppear)
{
    // 23 cells off on both axes and still reached, while 24 on one axis is outside. The range is
    // thus a square around the owner, not a circle: in a straight line this player is the farther
    // one.
    Player* near = AddPlayer(40, 33, 33);   // 23 cells off
    Player* far = AddPlayer(41, 34, 10);    // 24 cells off: outside
    RolePet* pet = m_Pets->PetList_Add(1002);
    const Bytes saved = PetRecord(1231, 123, 0);
    pet->LoadRecord(saved.data(), saved.size());
    // The pet stands at 11, 12, from where the player at 34, 10 is 23 cells off. That this player
    // gets nothing shows that the range is measured from the owner.
    pet->Summon(11, 12);
    m_Recorder.Reset();
    pet->Sync_PetAppear();
    const Bytes appear = Bytes().u8(0x04).u8(0x35).u32(1231).u32(1002).u32(123).u32(11).u32(12).u8(4);
    EXPECT_EQ(SentTo(40), std::vector<std::string>{appear.b});
    EXPECT_TRUE(SentTo(41).empty());
    EXPECT_TRUE(SentTo(123).empty()) << "not the owner";
    EXPECT_EQ(pet->GetPetAppearData(), appear.b);
    (void)near;
    (void)far;

    // The rename goes to the players that see the owner, and to the owner.
    m_Recorder.Reset();
    pet->Sync_PetRenameResult("Max");
    EXPECT_EQ(SentTo(123), std::vector<std::string>{Bytes().u8(0x16).u8(0x07).u32(1231).u8(3).raw("Max")});
}

TEST_F(RolePetTest, ThePetCarriesItsBattleValuesAndBuffsToTheNextMap)
{
    RolePet* pet = m_Pets->PetList_Add(1002);
    pet->SetMaxHP(400, 2);
    pet->SetMinAtk(41);
    pet->SetDef(42);
    pet->SetMAtkMin(43);
    pet->SetMDef(44);
    pet->SetLeftPoints(5, false);
    pet->SetGrade(6, false);
    pet->SetQualityLV(7, false);
    pet->SetTraining(true);
    // One buff, so the record has an entry to carry. Its remaining time, value and owner are set
    // by hand to be found again in the bytes.
    CBuff* boon = pet->GetBuffState()->AddBuff(5002, 0, false, false);
    ASSERT_NE(boon, nullptr);
    boon->SetRemainTime(3000);
    boon->SetValue(8);
    boon->SetOwnerID(123);
    boon->SetOwnerType(gotPlayer);
    // Ten 32-bit values, the pet's ID and the numbers set above, come before the training flag.
    // The buff closes the record with its kind, skill ID, remaining time, value, owner ID and
    // owner type.
    const Bytes expected = Bytes()
                               .u32(1231)
                               .u32(400)
                               .u32(2)
                               .u32(41)
                               .u32(42)
                               .u32(43)
                               .u32(44)
                               .u32(5)
                               .u32(6)
                               .u32(7)
                               .u8(1)
                               .u8(1)
                               .u8(bfBuff)
                               .u16(5002)
                               .u32(3000)
                               .u32(8)
                               .u32(123)
                               .u8(gotPlayer);
    EXPECT_EQ(Written(pet->BuildChangeMapRecord()), expected.b);

    tagMGSummonPetChangeMap read;
    int pos = 0;
    // Reads the expected bytes back and writes them again, so reader and writer are held to the
    // same layout.
    ASSERT_TRUE(read.ReadWhole(expected.data(), pos, expected.size()));
    EXPECT_EQ(Written(read), expected.b);
    LogCapture log;
    pos = 0;
    // A single missing byte, here from the buff at the end, refuses the record, and the position
    // does not move.
    EXPECT_FALSE(read.ReadWhole(expected.data(), pos, expected.size() - 1));
    EXPECT_EQ(pos, 0);
    ASSERT_EQ(log.Texts(lsError).size(), 1u);
    EXPECT_EQ(log.Texts(lsError)[0].rfind("Error in tagMGSummonPetChangeMap : CF 04 00 00 ", 0), 0u);
}

TEST_F(RolePetTest, SetRolePetTakesTheLiveHPAndLevel)
{
    RolePet* pet = m_Pets->PetList_Add(1002);
    // HP 55 and the wolf's level 5 differ from the 260 and 9 in the record given below, so the
    // checks show which side each value was taken from.
    pet->SetHP(55, 1, false);
    const Bytes in = PetRecord(1231, 123, 0);
    tagRolePet record;
    record.ReadData(in.data(), 0, in.size());
    pet->SetRolePet(record);
    EXPECT_EQ(pet->GetRolePet().HP, 55u);
    EXPECT_EQ(pet->GetRolePet().HPEx, 1u);
    EXPECT_EQ(pet->GetRolePet().LV, 5) << "the live level: the wolf's";
    EXPECT_EQ(pet->GetRolePet().BattlePower, 9999u);
    // Byte 46 is the first after HP and HPEx. From there on the save equals the record given,
    // except for LV at 46 + 4 = 50, which is now 5. The length 2 is spelled out because the string
    // would otherwise end before its zero byte.
    EXPECT_EQ(pet->GetSaveData().substr(46), in.b.substr(46).replace(4, 2, std::string("\x05\x00", 2)));
}

// ---------------------------------------------------------------------------
// The pet list

TEST_F(RolePetTest, NewPetsTakeTheFreeIndexesInOrderUpToFive)
{
    // The ID follows from owner and index, 123 * 10 + index + 1: index 0 gives 1231 and index 4
    // gives 1235.
    for (int i = 0; i < 5; ++i)
    {
        RolePet* pet = m_Pets->PetList_Add(1002);
        ASSERT_NE(pet, nullptr) << i;
        EXPECT_EQ(pet->GetID(), 1231 + i);
        EXPECT_EQ(pet->GetRolePet().PetIndex, i);
        EXPECT_EQ(pet->GetRolePet().PlayerID, 123u);
        EXPECT_EQ(pet->GetRolePet().Pos, 1);
        EXPECT_EQ(pet->GetOwner(), m_Owner);
        EXPECT_EQ(pet->GetPetMgr(), m_Pets);
        EXPECT_EQ(pet->GetNPCID(), 1002);
    }
    // With all five indexes taken, the search gives -1 and a sixth add returns null and logs an
    // error.
    EXPECT_EQ(m_Pets->FindFreePetIndex(), -1);
    EXPECT_EQ(m_Pets->PetList_Add(1002), nullptr);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"RolePetMgr::PetList_Add pet list full!"});

    m_Recorder.Reset();
    // Pet 1233 has index 2. Giving it up frees both, so the next pet takes the same index and the
    // same ID, although its type differs.
    m_Pets->PetList_Delete(1233);
    EXPECT_EQ(SentTo(123), std::vector<std::string>{Bytes().u8(0x16).u8(0x0A).u32(1233)});
    EXPECT_EQ(m_Pets->PetList_Cnt(), 4);
    EXPECT_EQ(m_Pets->PetList_Find(1233), nullptr);
    EXPECT_EQ(m_Pets->FindFreePetIndex(), 2);
    // Counted after the delete and before the add, so that a newly made object would raise it.
    const int objects = PetObjects();
    RolePet* again = m_Pets->PetList_Add(1003);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetID(), 1233);
    EXPECT_EQ(PetObjects(), objects) << "the given-up object is taken again";
    std::vector<int> indexes;
    for (int i = 0; i < m_Pets->PetList_Cnt(); ++i)
        indexes.push_back(m_Pets->PetList_At(i)->GetRolePet().PetIndex);
    // The list stays in index order: the new pet stands third and not at the end.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 4}));

    // Unknown IDs do nothing, silently.
    m_Log.Clear();
    m_Recorder.Reset();
    m_Pets->PetList_Delete(4444);
    m_Pets->PetList_SetFree(4444);
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_TRUE(m_Recorder.Packets.empty());

    // Takes the pet out of the list as a delete does, but the owner is told by the record 0x09
    // instead of 0x0A.
    m_Pets->PetList_SetFree(1231);
    EXPECT_EQ(SentTo(123), std::vector<std::string>{Bytes().u8(0x16).u8(0x09).u32(1231).u8(1)});
    EXPECT_EQ(m_Pets->PetList_Cnt(), 4);
}

TEST_F(RolePetTest, FindFreePetIndexFillsTheFirstGap)
{
    for (int i = 0; i < 4; ++i)
        m_Pets->PetList_Add(1002);
    m_Pets->PetList_Delete(1233);
    // The lowest free index wins: 4 has not been used yet, but the gap at 2 comes first.
    EXPECT_EQ(m_Pets->FindFreePetIndex(), 2);
}

// The pet is given up while it is out, with a grade and a passive buff, so there is something to
// wipe. The pointer may still be read afterwards, because the object is kept for the next pet and
// not freed.
TEST_F(RolePetTest, APetGivenUpIsEmptyForTheNextPet)
{
    RolePet* pet = m_Pets->PetList_Add(1002);
    pet->Summon(11, 11);
    pet->SetGrade(3, false);
    pet->GetPassiveBuf()->AddBuff(5002, 0, false, false);
    m_Pets->PetList_Delete(1231);
    EXPECT_EQ(pet->GetID(), 0);
    EXPECT_TRUE(pet->IsEmpty());
    EXPECT_EQ(pet->GetRolePet().PetID, 0u);
    EXPECT_EQ(pet->GetOwner(), nullptr);
    EXPECT_EQ(pet->GetPetMgr(), nullptr);
    EXPECT_EQ(pet->GetGrade(), 0);
    EXPECT_EQ(pet->GetPassiveBuf()->GetBuffCount(), 0);
    EXPECT_EQ(pet->GetCurZone(), nullptr) << "off the map";
    // The lookup by ID must forget it as well, since a new pet under an ID still registered would
    // be refused as a duplicate.
    EXPECT_EQ(m_World->GetNPCManager()->FindPetByID(1231), nullptr);
    EXPECT_EQ(m_Pets->GetFightPet(), nullptr);
}

// The save section: the pet count and records, then the skill count and
// skills.
Bytes Section(const std::vector<Bytes>& pets, const std::vector<Bytes>& skills)
{
    // The counts come from the vectors, so the section built here is well formed; tests of wrong
    // counts overwrite these bytes afterwards. Two empty vectors give eight zero bytes.
    Bytes out;
    out.u32(DWORD(pets.size()));
    for (const Bytes& p : pets)
        out.raw(p.b);
    out.u32(DWORD(skills.size()));
    for (const Bytes& s : skills)
        out.raw(s.b);
    return out;
}

// The records pass through three stages. LoadData puts them aside, CreatePetList makes pets of
// them, and the player's finished login switches GetSaveData from the loaded records to the live
// pets. A step out of order would save the wrong side.
TEST_F(RolePetTest, TheLoadedSectionBecomesThePetsOfThePlayerWithTheirSkills)
{
    // Index 1 stands before index 0, to show the sorting, and the last skill belongs to a pet 1239
    // that has no record.
    const Bytes section =
        Section({PetRecord(1232, 123, 1), PetRecord(1231, 123, 0)},
                {PetSkill(1231, 123, 5002, 7000), PetSkill(1232, 123, 5003, 0), PetSkill(1239, 123, 5001, 0)});
    // The result is the number of bytes taken: 4 + 2 * 107 + 4 + 3 * 18 = 276.
    ASSERT_EQ(m_Pets->LoadData(section.data(), section.size()), section.size());
    EXPECT_EQ(m_Log.Texts(lsInfo),
              (std::vector<std::string>{"PlayerID:123 读取宠物数据2条", "PlayerID:123 读取宠物技能数据3条"}));
    EXPECT_EQ(m_Pets->PetList_Cnt(), 0) << "no pet before the list is made";

    // Before the player's login has finished the section goes back as loaded.
    m_Log.Clear();
    EXPECT_EQ(m_Pets->GetSaveData(), section.b);
    EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"GetOriginSaveData!PlayerID:123 打包宠物技能数据3条"});

    m_Log.Clear();
    m_Pets->CreatePetList();
    // The skill without a pet is dropped with one error line; the other pets and skills are made
    // all the same.
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"RolePetMgr::CreatePetList pet id 1239 not found!"});
    ASSERT_EQ(m_Pets->PetList_Cnt(), 2);
    RolePet* first = m_Pets->PetList_At(0);
    RolePet* second = m_Pets->PetList_At(1);
    EXPECT_EQ(first->GetID(), 1231) << "sorted by pet index";
    EXPECT_EQ(second->GetID(), 1232);
    EXPECT_EQ(first->GetRolePet().GetName(), "Rex");
    EXPECT_EQ(first->GetHP(), 260);
    EXPECT_EQ(first->GetLV(), 9);
    EXPECT_EQ(first->GetRolePet().STR, 21u);
    EXPECT_EQ(first->GetBattleProp().STR, 0) << "until its next summon";
    ASSERT_NE(first->GetSkillManager()->FindSkillBySkillID(5002), nullptr);
    EXPECT_EQ(first->GetSkillManager()->FindSkillBySkillID(5002)->GetRemainTime(), 7000);
    EXPECT_EQ(second->GetSkillManager()->GetSkillCount(), 2) << "the wolf's own 5001 and the loaded 5003";

    // Once the login has finished, the pets as they are.
    m_Owner->SetInitOK(1);
    // Differs from the loaded 260, so the save below must come from the live pet.
    first->SetHP(100, 0, false);
    const std::string now = m_Pets->GetSaveData();
    const Bytes firstNow = [] {
        Bytes b = PetRecord(1231, 123, 0);
        // Bytes 38 to 45 hold HP and HPEx, the only values of this record that change: 260 and 1
        // become 100 and 0.
        b.b.replace(38, 8, std::string(Bytes().u32(100).u32(0)));
        return b;
    }();
    EXPECT_EQ(now.substr(0, 4 + 107), std::string(Bytes().u32(2).raw(firstNow.b)));
    // Skips the pet count and two records to reach the skill count at byte 218. There are four
    // skills now: the 5001 that the type gives to both pets and the two loaded ones. The one for
    // 1239 is gone.
    EXPECT_EQ(now.substr(4 + 2 * 107),
              std::string(Bytes()
                              .u32(4)
                              .raw(PetSkill(1231, 123, 5001, 0))
                              .raw(PetSkill(1231, 123, 5002, 7000))
                              .raw(PetSkill(1232, 123, 5001, 0))
                              .raw(PetSkill(1232, 123, 5003, 0))));
}

// The owner 456 is replaced by 123 and the pet's ID made anew from its index: 123 * 10 + 2 + 1 =
// 1233. The skill record has to change along with it, or it would no longer find its pet.
TEST_F(RolePetTest, RecordsOfAnotherPlayerBecomeThisPlayers)
{
    const Bytes section = Section({PetRecord(4563, 456, 2)}, {PetSkill(4563, 456, 5002, 10)});
    ASSERT_EQ(m_Pets->LoadData(section.data(), section.size()), section.size());
    const Bytes fixed = Section([] {
        Bytes p = PetRecord(1233, 123, 2);
        return std::vector<Bytes>{p};
    }(), {PetSkill(1233, 123, 5002, 10)});
    EXPECT_EQ(m_Pets->GetOriginSaveData(), fixed.b);
    m_Pets->CreatePetList();
    ASSERT_NE(m_Pets->PetList_Find(1233), nullptr);
    EXPECT_NE(m_Pets->PetList_Find(1233)->GetSkillManager()->FindSkillBySkillID(5002), nullptr);
}

// A section whose counts or records run past the bytes given is refused
// whole: the pets and the loaded records stay as they were.
TEST_F(RolePetTest, AShortLongOrGarbledSectionIsRefusedWhole)
{
    const Bytes good = Section({PetRecord(1231, 123, 0)}, {PetSkill(1231, 123, 5002, 1)});
    ASSERT_EQ(m_Pets->LoadData(good.data(), good.size()), good.size());
    m_Pets->CreatePetList();
    ASSERT_EQ(m_Pets->PetList_Cnt(), 1);

    // 0x7FFFFFFF records of 107 bytes overflow 32 bits, so the check of the count must not rest on
    // a plain int product.
    Bytes huge = good;
    huge.b.replace(0, 4, std::string(Bytes().u32(0x7FFFFFFF)));
    Bytes manySkills = good;
    // The skill count starts behind the pet count and the one record, at byte 4 + 107 = 111. It
    // now claims two skills where one follows.
    manySkills.b.replace(4 + 107, 4, std::string(Bytes().u32(2)));
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* line;
    };
    // The line names the record type at which the bytes gave out. The rows on tagPetSkill have a
    // complete pet part, and that must not be taken over either.
    const Case cases[] = {
        {"nothing", "", "Error in tagRolePet : "},
        {"the pet count cut", good.b.substr(0, 3), "Error in tagRolePet : "},
        {"a pet record cut", good.b.substr(0, 4 + 100), "Error in tagRolePet : "},
        {"no skill count", good.b.substr(0, 4 + 107), "Error in tagPetSkill : "},
        {"a skill record cut", good.b.substr(0, good.size() - 1), "Error in tagPetSkill : "},
        {"a pet count beyond the bytes", huge.b, "Error in tagRolePet : "},
        {"a skill count beyond the bytes", manySkills.b, "Error in tagPetSkill : "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        EXPECT_EQ(m_Pets->LoadData(reinterpret_cast<const BYTE*>(c.bytes.data()), int(c.bytes.size())), 0);
        const auto lines = m_Log.Texts(lsError);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        // A failed load must spare both sides: the pets in play and the records loaded before,
        // which GetSaveData returns until the login has finished.
        EXPECT_EQ(m_Pets->PetList_Cnt(), 1);
        EXPECT_NE(m_Pets->PetList_Find(1231), nullptr);
        EXPECT_EQ(m_Pets->GetOriginPetCount(), 1);
        EXPECT_EQ(m_Pets->GetOriginSkillCount(), 1);
    }
    // A longer buffer reads the section and says how much it took.
    Bytes longer = good;
    longer.u32(0xEEEEEEEE);
    // The section takes 4 + 107 + 4 + 18 = 133 of the 137 bytes, and the result tells the caller
    // where the next data starts.
    EXPECT_EQ(m_Pets->LoadData(longer.data(), longer.size()), good.size());
}

// The owner that leaves gives its pets up; a pet whose copy goes first is
// simply no longer in the list (run under ASan: nothing freed is read).
TEST_F(RolePetTest, AnOwnerThatLeavesGivesItsPetsUp)
{
    RolePet* pet = m_Pets->PetList_Add(1002);
    pet->Summon(11, 11);
    // The manager and the pet are both read after this, so leaving the world must empty them
    // without freeing them.
    Leave(m_Owner);
    EXPECT_EQ(m_Pets->PetList_Cnt(), 0);
    EXPECT_TRUE(pet->IsEmpty());
    EXPECT_EQ(pet->GetOwner(), nullptr);
    EXPECT_EQ(m_World->GetNPCManager()->FindPetByID(1231), nullptr);
}

TEST_F(RolePetTest, APetWhoseObjectWentIsNoLongerInTheList)
{
    RolePet* pet = m_Pets->PetList_Add(1002);
    // A second pet, to show that losing the first one's object leaves the rest of the list alone.
    m_Pets->PetList_Add(1002);
    pet->Summon(11, 11);
    // The pet's object is emptied under the list (as a copy closing would).
    pet->ClearAndFree();
    // The place is not closed up: the first entry gives null instead of the second pet, so code
    // that walks the list by index has to expect null. The lost pet's index 0 counts as free
    // again.
    EXPECT_EQ(m_Pets->PetList_At(0), nullptr);
    EXPECT_EQ(m_Pets->GetFightPet(), nullptr);
    EXPECT_EQ(m_Pets->FindFreePetIndex(), 0);
    // From here on the save is built from the live pets and not from loaded records.
    m_Owner->SetInitOK(1);
    const std::string saved = m_Pets->GetSaveData();
    EXPECT_EQ(saved.substr(0, 4), std::string(Bytes().u32(1))) << "only the pet that stands is saved";
    // The owner that leaves then gives up what is left.
    Leave(m_Owner);
    EXPECT_EQ(m_Pets->PetList_Cnt(), 0);
}

TEST_F(RolePetTest, APetSavedUnderAnIDInUseIsRefused)
{
    const Bytes section = Section({PetRecord(1231, 123, 0), PetRecord(1231, 123, 0)}, {});
    // The load accepts both records, since their sizes fit. The clash of IDs comes out when the
    // list is made, and costs one pet, not both.
    ASSERT_EQ(m_Pets->LoadData(section.data(), section.size()), section.size());
    m_Pets->CreatePetList();
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"NPCManager::AddPlayerPet duplicate PetID = 1231 in m_GameNPCIndex"});
    EXPECT_EQ(m_Pets->PetList_Cnt(), 1);
}
} // namespace

// A pet out in the map that its owner gives up goes from the screens of those
// who see it, as a recalled one does: they are told it is gone and it leaves
// their sight, before its object is emptied for the next pet.
TEST_F(RolePetTest, APetGivenUpWhileOutIsGoneFromItsViewers)
{
    struct Case
    {
        const char* Name;
        void (*GiveUp)(RolePetMgr&);
    };
    // Three ways to give a pet up that must look alike to a viewer, whatever the owner itself is
    // told.
    const Case cases[] = {
        {"set free", [](RolePetMgr& pets) { pets.PetList_SetFree(1231); }},
        {"deleted", [](RolePetMgr& pets) { pets.PetList_Delete(1231); }},
        {"the owner leaves", [](RolePetMgr& pets) { pets.ClearPetList(); }},
    };
    Player* viewer = AddPlayer(40, 12, 12);
    // Each row adds pet 1231 again, which works because the row before has freed its index and its
    // ID.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        RolePet* pet = m_Pets->PetList_Add(1002);
        ASSERT_NE(pet, nullptr);
        pet->SetHP(100, 0, false);
        pet->Summon(11, 11);
        viewer->RefreshView();
        ASSERT_EQ(pet->GetAttentionCount(), 1);
        m_Recorder.Reset();
        c.GiveUp(*m_Pets);
        const std::vector<std::string> sent = SentTo(40);
        // Counts this one packet instead of comparing the whole list: other packets may reach the
        // viewer, but this one must come exactly once.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(Bytes().u8(0x04).u8(0x07).u16(1).u32(1231))), 1)
            << "its viewer is told it is gone";
        for (int i = 0; i < viewer->GetInSightObjCount(); ++i)
            EXPECT_NE(viewer->GetInSightObjByIndex(i), pet) << "it left its viewer's sight";
        EXPECT_TRUE(pet->IsEmpty());
        EXPECT_EQ(pet->GetCurZone(), nullptr);
    }
}
