// Buffs over the sample skill table: 5001 (type 50, lasts 0 ms, nothing shown
// by the client), 5002 (type 51, 10000 ms, shown) and 5003 (type 51, 15000 ms,
// shown); 5002 and 5003 carry the effects 2 and 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Actors/Actor.h"
#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/Actors/tagRoleBuff.h"
#include "foundation/GameDataRecords.h"
#include "foundation/ILogger.h"
#include "foundation/SysClock.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// The 36 bytes of a saved buff, field by field.
Bytes RoleBuffBytes(uint32_t playerID, uint8_t kind, uint16_t buffID, uint32_t remain, uint32_t value,
                    uint32_t ownerID, uint32_t ownerType, uint32_t value1, uint32_t value2, uint8_t layer,
                    uint32_t reserved = 0)
{
    // Packed to 4 + 1 + 2 + 6 x 4 + 1 + 4 = 36 bytes: the buff ID at offset 5, the layer at 31 and
    // the reserved bytes at 32. The owner type takes four bytes here, but a single byte in the
    // records sent to clients.
    return Bytes()
        .u32(playerID)
        .u8(kind)
        .u16(buffID)
        .u32(remain)
        .u32(value)
        .u32(ownerID)
        .u32(ownerType)
        .u32(value1)
        .u32(value2)
        .u8(layer)
        .u32(reserved);
}

// The tick source is a plain function pointer and cannot carry a value with it, so the fixed tick
// lives in a global.
DWORD g_FixedTick = 0;
DWORD FixedTick()
{
    return g_FixedTick;
}

// The present of the millisecond clock, fixed for one test.
class FixedClock
{
public:
    explicit FixedClock(DWORD tick)
    {
        // The value is stored before the function is installed, so the clock never answers with
        // the tick of an earlier test.
        g_FixedTick = tick;
        SysClock::SetTickSource(&FixedTick);
    }
    // Runs even when a failed ASSERT leaves the test early, so the fixed tick does not leak into
    // the next test.
    ~FixedClock() { SysClock::SetTickSource(nullptr); }
};

class BuffTest : public SightWorld
{
protected:
    // Two players that see each other and an NPC (object ID 1) that both see.
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_A = AddPlayer(7, 10, 10);
        m_B = AddPlayer(8, 11, 10);
        m_Wolf = AddNPC(11, 11);
        // The views are refreshed once all three are placed, so that neither player misses one
        // that was added after it.
        m_A->RefreshView();
        m_B->RefreshView();
        // Drops the packets of the setup; the tests count what is sent from here on.
        m_Recorder.Reset();
    }

    // What each player got, in order, as (player, bytes).
    std::vector<std::pair<int, std::string>> Sent() const
    {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : m_Recorder.Packets)
        {
            // Checked for each packet on the way, so the tests that compare bytes need not repeat
            // the two transport values.
            EXPECT_EQ(p.Option, 0);
            EXPECT_EQ(p.Destination, 1);
            out.emplace_back(p.Player, p.Bytes);
        }
        return out;
    }
    // The one record that both players got (in whichever order), or empty
    // when that is not so.
    std::string SentToBoth() const
    {
        auto sent = Sent();
        // The pairs sort by player first, so the result does not depend on which viewer was served
        // first.
        std::sort(sent.begin(), sent.end());
        if (sent.size() != 2 || sent[0].first != 7 || sent[1].first != 8 || sent[0].second != sent[1].second)
        {
            ADD_FAILURE() << "expected one record to players 7 and 8, got " << sent.size() << " packets";
            // The empty result makes the caller's comparison fail too, beside the failure reported
            // here.
            return {};
        }
        return sent[0].second;
    }

    // Gives the table's own record. The tests compare its address, which proves that a buff points
    // into the table and holds no copy.
    static const IPY_ZorvSkill* Skill(int id)
    {
        return curGameWorldManager()->GetGameDataPtr()->GetSkillTable()->Find(id);
    }

    Player* m_A = nullptr;
    Player* m_B = nullptr;
    GameNPC* m_Wolf = nullptr;
    LogCapture m_Log;
};

// tagObjAddBuff for player 7's list of bfBuff.
Bytes AddBuffRecord(uint16_t skillID, uint32_t remain, uint32_t value, uint32_t value1, uint32_t value2,
                    uint8_t layer, uint32_t ownerID, uint8_t ownerType)
{
    // 32 bytes: two of command, the object type (1 a player, 2 an NPC), the object ID, the kind of
    // list, then the buff. The layer stands before the owner here, but after it in an item of the
    // pack.
    return Bytes()
        .u8(0x06)
        .u8(0x05)
        .u8(1)
        .u32(7)
        .u8(1)
        .u16(skillID)
        .u32(remain)
        .u32(value)
        .u32(value1)
        .u32(value2)
        .u8(layer)
        .u32(ownerID)
        .u8(ownerType);
}

// One item of tagObjAddBuffPack.
Bytes& PackItem(Bytes& out, uint8_t kind, uint16_t skillID, uint32_t remain, uint32_t value, uint32_t value1,
                uint32_t value2, uint32_t ownerID, uint8_t ownerType, uint8_t layer)
{
    // One item is 1 + 2 + 4 x 4 + 4 + 1 + 1 = 25 bytes and names its own kind. The object type and
    // ID stand once in front of all items.
    return out.u8(kind).u16(skillID).u32(remain).u32(value).u32(value1).u32(value2).u32(ownerID).u8(ownerType).u8(
        layer);
}
} // namespace

// ---------------------------------------------------------------------------
// The saved record

TEST(tagRoleBuff, ThirtySixBytesFieldByField)
{
    // No two neighbouring fields hold the same value, and the remaining time is above the signed
    // range, so a swapped or narrowed field shows.
    const Bytes in = RoleBuffBytes(0x01020304, 9, 0x138A, 0xFFFFFFFE, 11, 12, 2, 13, 14, 3, 0xA1B2C3D4);
    ASSERT_EQ(in.size(), 36);
    tagRoleBuff record;
    EXPECT_EQ(record.ReadData(in.data(), 36, in.size()), 36);
    EXPECT_EQ(record.PlayerID, 0x01020304u);
    EXPECT_EQ(record.BuffType, 9);
    EXPECT_EQ(record.BuffID, 0x138A);
    EXPECT_EQ(record.RemainTime, 0xFFFFFFFEu);
    EXPECT_EQ(record.Value, 11u);
    EXPECT_EQ(record.OwnerID, 12u);
    EXPECT_EQ(record.OwnerType, 2u);
    EXPECT_EQ(record.Value1, 13u);
    EXPECT_EQ(record.Value2, 14u);
    EXPECT_EQ(record.Layer, 3);
    EXPECT_EQ(record.GetBuffer(), in.b) << "the reserved bytes are kept as loaded";
    EXPECT_EQ(tagRoleBuff().GetBuffer(), std::string(36, '\0'));
}

TEST(tagRoleBuff, LengthRules)
{
    const Bytes in = RoleBuffBytes(5, 1, 5002, 100, 0, 0, 0, 0, 0, 0);
    // 40 bytes: a whole record and four bytes that do not belong to it.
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
    // A length of 0 means the caller gives none, and the record's own size is used. The bytes at
    // hand are checked in either case, so 36 with only 35 there is refused.
    const Case cases[] = {
        {"the exact length", &in, 36, 36, 36, false},
        {"length 0 trusts the framing", &longer, 0, 40, 36, false},
        {"a length below the record reads nothing, silently", &in, 20, 36, 0, false},
        {"a length above the record", &longer, 40, 40, 36, true},
        // Bytes that end inside the record: the section that holds it says so.
        {"length 0 but fewer bytes than the record", &in, 0, 30, 0, false},
        {"a length that the bytes do not hold", &in, 36, 35, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        tagRoleBuff record;
        // An old value, so the check below can tell a zeroed record from one that was not touched.
        record.BuffID = 77;
        EXPECT_EQ(record.ReadData(c.bytes->data(), c.length, c.avail), c.result);
        EXPECT_EQ(record.BuffID, c.result ? 5002 : 0) << "a refused record is left zero";
        const auto lines = log.Texts(lsError);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged)
        {
            // The line begins with player 5, kind 1 and the buff ID 5002, which is 0x138A and so
            // stored as 8A 13.
            EXPECT_EQ(lines[0].rfind("Error in tagRoleBuff : 05 00 00 00 01 8A 13 ", 0), 0u) << lines[0];
        }
    }

    // The line quotes the bytes given, no more.
    LogCapture log;
    tagRoleBuff record;
    record.ReadData(longer.data(), 40, 40);
    // Each of the 40 bytes takes three characters, and one space ends the line.
    EXPECT_EQ(log.Texts(lsError)[0].size(), std::string("Error in tagRoleBuff : ").size() + 3 * 40 + 1);
    EXPECT_EQ(record.ReadData(nullptr, 0, 36), 0);
}

// ---------------------------------------------------------------------------
// One buff

TEST_F(BuffTest, ANewBuffAndItsSkill)
{
    // The constructor writes the owner's ID and the kind into the saved record; the other fields
    // start at zero. The sync flag is on from the start.
    CBuff buff(m_A, bfDeBuff);
    EXPECT_EQ(buff.GetRoleBuff().GetBuffer(), RoleBuffBytes(7, 2, 0, 0, 0, 0, 0, 0, 0, 0).b);
    EXPECT_EQ(buff.GetBuffType(), bfDeBuff);
    EXPECT_EQ(buff.GetSkill(), nullptr);
    EXPECT_EQ(buff.GetCalcStartTick(), 0u);
    EXPECT_TRUE(buff.GetIsSync());
    EXPECT_EQ(buff.GetProcessInterval(), 0u);

    buff.SetSkillID(5003);
    EXPECT_EQ(buff.GetSkill(), Skill(5003));
    EXPECT_EQ(buff.GetBuffID(), 5003);

    // An unknown ID: logged, no skill record, the BuffID as it was.
    buff.SetSkillID(4242);
    // After an unknown ID the skill and the saved ID disagree: the skill is null while the record
    // still says 5003. Code that needs the skill must test the pointer and not the ID.
    EXPECT_EQ(buff.GetSkill(), nullptr);
    EXPECT_EQ(buff.GetBuffID(), 5003);
    EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"Can't Find Skill ID = 4242"});

    // The saved field alone.
    buff.SetSkillID(5002);
    // SetBuffID changes the record and leaves the skill pointer where it was, unlike SetSkillID,
    // which sets both.
    buff.SetBuffID(5001);
    EXPECT_EQ(buff.GetSkill(), Skill(5002));
    EXPECT_EQ(buff.GetBuffID(), 5001);

    // A buff may be made without an owner; its player ID is then 0.
    CBuff ownerless(nullptr, bfAura);
    EXPECT_EQ(ownerless.GetRoleBuff().PlayerID, 0u);
    EXPECT_EQ(ownerless.GetRoleBuff().BuffType, bfAura);
}

// ---------------------------------------------------------------------------
// Adding

TEST_F(BuffTest, AddBuffTakesTheSkillsDurationAndShowsItOnRequest)
{
    CBuffStateManager* list = m_A->GetBuffState();
    // The arguments after the skill are the start tick, the sync flag and whether viewers are told
    // now. The duration comes from the skill record.
    CBuff* buff = list->AddBuff(5002, 1234, false, false);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->GetRemainTime(), 10000);
    EXPECT_EQ(buff->GetCalcStartTick(), 1234u);
    EXPECT_FALSE(buff->GetIsSync());
    EXPECT_EQ(buff->GetBuffType(), bfBuff);
    EXPECT_EQ(list->GetBuffCount(), 1);
    EXPECT_EQ(list->GetBuff(0), buff);
    // A position outside the list gives null, so callers can walk or probe without asking for the
    // count first.
    EXPECT_EQ(list->GetBuff(1), nullptr);
    EXPECT_EQ(list->GetBuff(-1), nullptr);
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "no notify: nobody is told";

    // The notice follows notify alone, not the sync flag; a player hears of
    // its own buffs.
    buff = list->AddBuff(5003, 0, false, true);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(SentToBoth(), AddBuffRecord(5003, 15000, 0, 0, 0, 0, 0, 0).b);

    // Values the scripts set afterwards show in later records.
    buff->SetValue(-1);
    buff->SetValue1(0x01020304);
    buff->SetValue2(9);
    // The layer and the owner type are one byte wide in the record: 0x1FF arrives as 0xFF and
    // 0x102 as 0x02.
    buff->SetLayer(0x1FF);
    buff->SetOwnerID(8);
    buff->SetOwnerType(0x102);
    // The buff was added as not synced, and Sync_RefreshBuff skips such a buff, so the flag has to
    // be turned on first.
    buff->SetIsSync(true);
    m_Recorder.Reset();
    list->Sync_RefreshBuff(1, buff->GetRemainTime());
    EXPECT_EQ(SentToBoth(), AddBuffRecord(5003, 15000, 0xFFFFFFFF, 0x01020304, 9, 0xFF, 8, 0x02).b);
}

TEST_F(BuffTest, AnNPCsBuffsReachItsViewersOnly)
{
    // The same record as for a player, with the type 2 and the NPC's object ID. Both players get
    // it because both have the NPC in view.
    m_Wolf->GetDeBuffState()->AddBuff(5002, 0, true, true);
    const std::string record = Bytes()
                                   .u8(0x06)
                                   .u8(0x05)
                                   .u8(2)     // an NPC
                                   .u32(1)    // its object ID
                                   .u8(2)     // bfDeBuff
                                   .u16(5002)
                                   .u32(10000)
                                   .u32(0)
                                   .u32(0)
                                   .u32(0)
                                   .u8(0)
                                   .u32(0)
                                   .u8(0)
                                   .b;
    ASSERT_EQ(record.size(), 32u);
    EXPECT_EQ(SentToBoth(), record);
}

TEST_F(BuffTest, ABuffOfAnUnknownSkillIsRefused)
{
    CBuffStateManager* list = m_A->GetBuffState();
    // A refused add returns null, so a caller must test the result before it sets values on the
    // buff.
    EXPECT_EQ(list->AddBuff(4242, 0, true, true), nullptr);
    EXPECT_EQ(list->AddBuffEx(4243, 0, true), nullptr);
    EXPECT_EQ(list->GetBuffCount(), 0);
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              (std::vector<std::string>{"Can't Find Skill ID = 4242", "Can't Find Skill ID = 4243"}));
    // The refused AddBuffEx left nothing waiting, so not even an empty record is sent.
    list->Sync_AddBuffEx();
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST_F(BuffTest, AddBuffExWaitsForOneRecordInTheOrderOfAdding)
{
    CBuffStateManager* list = m_A->GetActionBuffManager();
    CBuff* first = list->AddBuffEx(5003, 10, true);
    list->AddBuffEx(5001, 11, false); // not synced: never waits
    CBuff* second = list->AddBuffEx(5001, 12, true);
    CBuff* third = list->AddBuffEx(5002, 13, true);
    ASSERT_TRUE(first && second && third);
    // The values are set after adding and still appear in the pack below: the record is built when
    // Sync_AddBuffEx runs, not when the buff is added. That is why adding and showing are separate
    // steps.
    first->SetValue(5);
    first->SetOwnerID(8);
    first->SetOwnerType(1);
    third->SetLayer(2);
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "adding tells nobody";

    list->Sync_AddBuffEx();
    Bytes pack;
    // The head is 2 + 1 + 4 + 4 = 11 bytes and ends in a 32-bit count. Three of the four buffs are
    // in the pack; the one that is not synced is skipped.
    pack.u8(0x06).u8(0x17).u8(1).u32(7).u32(3);
    PackItem(pack, 8, 5003, 15000, 5, 0, 0, 8, 1, 0);
    PackItem(pack, 8, 5001, 0, 0, 0, 0, 0, 0, 0);
    PackItem(pack, 8, 5002, 10000, 0, 0, 0, 0, 0, 2);
    ASSERT_EQ(pack.size(), 11 + 3 * 25);
    EXPECT_EQ(SentToBoth(), pack.b);

    m_Recorder.Reset();
    // Showing the buffs empties the waiting list but leaves the buffs themselves, so all four are
    // still in the list below.
    list->Sync_AddBuffEx();
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "the waiting buffs were shown once";
    EXPECT_EQ(list->GetBuffCount(), 4);
}

TEST_F(BuffTest, ARemovedBuffNoLongerWaits)
{
    CBuffStateManager* list = m_A->GetBuffState();
    list->AddBuffEx(5003, 0, true);
    list->AddBuffEx(5002, 0, true);
    // Removes the 5003 buff while it waits. The waiting list has to forget it as well, or the next
    // sync would show a buff that is gone.
    list->DeleteBuffByIndex(0);
    // The removal itself was told to the viewers, since the buff was synced; that packet is not
    // what this test looks at.
    m_Recorder.Reset();
    list->Sync_AddBuffEx();
    Bytes pack;
    pack.u8(0x06).u8(0x17).u8(1).u32(7).u32(1);
    PackItem(pack, 1, 5002, 10000, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(SentToBoth(), pack.b);

    // Cleared while waiting: nothing is left to show.
    list->AddBuffEx(5003, 0, true);
    // Clear has to empty the waiting list along with the buffs.
    list->Clear();
    m_Recorder.Reset();
    list->Sync_AddBuffEx();
    EXPECT_TRUE(m_Recorder.Packets.empty());

    list->AddBuffEx(5001, 0, true);
    // The third way to remove a buff, by the type of its skill: 5001 is of type 50. It too must
    // take the buff off the waiting list.
    list->DeleteBuffByTypeID(50);
    m_Recorder.Reset();
    list->Sync_AddBuffEx();
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// ---------------------------------------------------------------------------
// Refreshing and removing

TEST_F(BuffTest, SyncRefreshBuffShowsAnotherTimeAndKeepsTheStoredOne)
{
    CBuffStateManager* list = m_A->GetBuffState();
    list->AddBuff(5002, 0, true, false);
    list->AddBuff(5003, 0, false, false);

    // The time given is used for the record that is sent and nothing else; the buff keeps its
    // 10000 ms.
    list->Sync_RefreshBuff(0, 5000);
    EXPECT_EQ(SentToBoth(), AddBuffRecord(5002, 5000, 0, 0, 0, 0, 0, 0).b);
    EXPECT_EQ(list->GetBuff(0)->GetRemainTime(), 10000);

    m_Recorder.Reset();
    // A buff that is not synced and a position outside the list are both passed over in silence.
    list->Sync_RefreshBuff(1, 5000); // not synced
    list->Sync_RefreshBuff(2, 5000); // not there
    list->Sync_RefreshBuff(-1, 5000);
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST_F(BuffTest, DeleteBuffByIndexTellsOnlyOfSyncedBuffs)
{
    CBuffStateManager* list = m_A->GetAura();
    CBuff* quiet = list->AddBuff(5001, 0, false, false);
    CBuff* shown = list->AddBuff(5003, 0, true, false);
    CBuff* last = list->AddBuff(5002, 0, true, false);

    // Positions outside the list remove nothing and send nothing.
    list->DeleteBuffByIndex(3);
    list->DeleteBuffByIndex(-1);
    EXPECT_EQ(list->GetBuffCount(), 3);

    // A buff that the viewers were not to hear of leaves without a word, as it came.
    list->DeleteBuffByIndex(0);
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(list->GetBuff(0), shown) << "the buffs behind move up";
    EXPECT_EQ(list->GetBuff(1), last);
    (void)quiet;

    // The same index again, now the next buff, because the list closed up. A loop that removes by
    // index must not step forward after a removal.
    list->DeleteBuffByIndex(0);
    // The removal names kind and skill but no position: 2 + 1 + 4 + 1 + 2 = 10 bytes. Two buffs of
    // one skill in one list look alike in it.
    const std::string record = Bytes().u8(0x06).u8(0x06).u8(1).u32(7).u8(3).u16(5003).b;
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(SentToBoth(), record);
    EXPECT_EQ(list->GetBuffCount(), 1);
    EXPECT_EQ(list->GetBuff(0), last);
}

TEST_F(BuffTest, DeleteBuffByTypeIDWalksBackAndStopsAfterAQuietBuff)
{
    CBuffStateManager* list = m_A->GetBuffState();
    CBuff* other = list->AddBuff(5001, 0, true, false); // type 50
    CBuff* kept = list->AddBuff(5002, 0, true, false);  // type 51
    list->AddBuff(5003, 0, false, false);               // type 51, not synced
    list->AddBuff(5002, 0, true, false);                // type 51
    // A buff without a skill record has no type: it is passed over.
    tagRoleBuff lost;
    lost.BuffType = bfBuff;
    lost.BuffID = 4242;
    // A buff loaded with an unknown ID stays in the list without a skill record. It sits last, so
    // the walk from the end meets it first.
    CBuff* skillless = list->LoadBuffData(lost);

    // The walk goes from position 4 down: 4 has no type and is passed over, 3 is removed and told,
    // 2 is removed quietly and ends the walk. The buff at 1 is of the same type and stays.
    list->DeleteBuffByTypeID(51);
    ASSERT_EQ(list->GetBuffCount(), 3);
    EXPECT_EQ(list->GetBuff(0), other);
    EXPECT_EQ(list->GetBuff(1), kept) << "the walk ended after the quiet buff";
    EXPECT_EQ(list->GetBuff(2), skillless);
    EXPECT_EQ(SentToBoth(), Bytes().u8(0x06).u8(0x06).u8(1).u32(7).u8(1).u16(5002).b);

    m_Recorder.Reset();
    // A second call goes on where the first one stopped and removes the buff that was kept. One
    // call therefore does not promise that a type is gone.
    list->DeleteBuffByTypeID(51);
    EXPECT_EQ(list->GetBuffCount(), 2);
    // Type 0 must not be taken to mean "no skill record"; otherwise this call would remove the
    // loaded buff.
    list->DeleteBuffByTypeID(0);
    EXPECT_EQ(list->GetBuffCount(), 2) << "type 0 does not match a buff without a skill record";
}

TEST_F(BuffTest, ClearTellsOnceAndEmptiesTheEffectsEvenOfAnEmptyList)
{
    CBuffStateManager* list = m_A->GetProcessDeBuffState();
    const IPY_ZorvEffect* effect = Skill(5002)->GetEffect(0);
    // An effect entry but no buff, to show that Clear empties the entries even where it has
    // nothing to tell.
    list->AddEffect(effect, 1, 5002, 8, 1);
    list->Clear();
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "no buff: nobody is told";
    EXPECT_EQ(list->GetEffectCount(), 0);

    // Neither buff is synced, so single removals would be silent, yet clearing the list is
    // announced.
    list->AddBuff(5002, 0, false, false);
    list->AddBuff(5003, 0, false, false);
    list->AddEffect(effect, 1, 5002, 8, 1);
    list->Clear();
    // The record names the object and the kind of list, here 10, and no buffs: 2 + 1 + 4 + 1 = 8
    // bytes.
    const std::string record = Bytes().u8(0x06).u8(0x12).u8(1).u32(7).u8(10).b;
    ASSERT_EQ(record.size(), 8u);
    EXPECT_EQ(SentToBoth(), record) << "one record whatever the sync flags";
    EXPECT_EQ(list->GetBuffCount(), 0);
    EXPECT_EQ(list->GetEffectCount(), 0);
}

TEST_F(BuffTest, FindingBuffs)
{
    CBuffStateManager* list = m_A->GetBuffState();
    // Both skills are of type 51, so the position in the list decides which one FindBuff gives.
    CBuff* a = list->AddBuff(5003, 0, true, false);
    CBuff* b = list->AddBuff(5002, 0, true, false);
    EXPECT_EQ(list->FindBuff(51), a) << "the first of its type";
    EXPECT_EQ(list->FindBuff(50), nullptr);
    EXPECT_EQ(list->FindBuffEx(5002), b);
    EXPECT_EQ(list->FindBuffEx(5001), nullptr);

    // FindBuffEx asks the saved ID; FindBuff the skill record.
    a->SetBuffID(5001);
    // The buff's saved ID and its skill now differ, and each search follows its own field: 5001 is
    // found by ID, while type 51 still comes from the skill 5003.
    EXPECT_EQ(list->FindBuffEx(5001), a);
    EXPECT_EQ(list->FindBuff(51), a);
}

// ---------------------------------------------------------------------------
// The whole list for a viewer

TEST_F(BuffTest, SyncBuffShowsTheSyncedBuffsWithoutTheirCasters)
{
    CBuffStateManager* list = m_A->GetProcessBuffState();
    list->Sync_Buff();
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "an empty list sends nothing";

    CBuff* a = list->AddBuff(5002, 0, true, false);
    list->AddBuff(5001, 0, false, false);
    CBuff* c = list->AddBuff(5003, 0, true, false);
    // The caster is set here so that its absence shows: the items below carry 0 for owner ID and
    // type, while value, layer and times are real.
    a->SetOwnerID(8);
    a->SetOwnerType(1);
    a->SetValue(3);
    c->SetValue2(4);
    c->SetLayer(5);
    list->Sync_Buff();
    Bytes pack;
    // The count is 2, not the length of the list: the quiet 5001 between the two is left out.
    pack.u8(0x06).u8(0x17).u8(1).u32(7).u32(2);
    PackItem(pack, 9, 5002, 10000, 3, 0, 0, 0, 0, 0);
    PackItem(pack, 9, 5003, 15000, 0, 0, 4, 0, 0, 5);
    EXPECT_EQ(SentToBoth(), pack.b);

    // No synced buff: the record still goes, with count 0.
    m_Recorder.Reset();
    a->SetIsSync(false);
    c->SetIsSync(false);
    list->Sync_Buff();
    EXPECT_EQ(SentToBoth(), Bytes().u8(0x06).u8(0x17).u8(1).u32(7).u32(0).b);

    // A buff without a skill record stops it: nothing goes.
    m_Recorder.Reset();
    // One good synced buff is in the list again, so nothing being sent is the work of the buff
    // without a skill record.
    c->SetIsSync(true);
    tagRoleBuff lost;
    lost.BuffType = bfProcessBuff;
    lost.BuffID = 4242;
    list->LoadBuffData(lost);
    list->Sync_Buff();
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// ---------------------------------------------------------------------------
// Effect entries

TEST_F(BuffTest, EffectEntries)
{
    CBuffStateManager* list = m_Wolf->GetBuffState();
    const IPY_ZorvEffect* two = Skill(5002)->GetEffect(0);
    const IPY_ZorvEffect* three = Skill(5002)->GetEffect(1);
    ASSERT_EQ(two->GetEffectID(), 2);
    ASSERT_EQ(three->GetEffectID(), 3);

    // AddEffect answers 1 for an entry added and 0 for a null effect, which leaves the list as it
    // was.
    EXPECT_EQ(list->AddEffect(nullptr, 1, 2, 3, 4), 0);
    EXPECT_EQ(list->GetEffectCount(), 0);
    // The arguments after the effect are the plus value, the skill it came from, and the owner's
    // ID and type. The different plus values 10, 20 and 30 tell the entries apart later on.
    EXPECT_EQ(list->AddEffect(two, 10, 5002, 7, 1), 1);
    EXPECT_EQ(list->AddEffect(three, 20, 5003, 8, 2), 1);
    EXPECT_EQ(list->AddEffect(two, 30, 5002, 9, 1), 1);
    EXPECT_EQ(list->GetEffectCount(), 3);
    EXPECT_EQ(list->GetEffect(1), three);
    EXPECT_EQ(list->GetEffectPlusValue(1), 20);
    EXPECT_EQ(list->GetEffectFromSkillID(1), 5003);
    EXPECT_EQ(list->GetEffectOwnerID(1), 8);
    EXPECT_EQ(list->GetEffectOwnerType(1), 2);
    // Outside the list: null and 0.
    EXPECT_EQ(list->GetEffect(3), nullptr);
    EXPECT_EQ(list->GetEffectPlusValue(-1), 0);
    EXPECT_EQ(list->GetEffectOwnerID(3), 0);
    EXPECT_EQ(list->FindEffect(3), three);
    EXPECT_EQ(list->FindEffect(1), nullptr);

    // Two entries of one effect: only the later goes.
    list->DeleteEffectByEffectID(2);
    // Of the plus values 10, 20 and 30 the last is gone. Removing an effect that was added twice
    // takes two calls.
    ASSERT_EQ(list->GetEffectCount(), 2);
    EXPECT_EQ(list->GetEffectPlusValue(0), 10);
    EXPECT_EQ(list->GetEffectPlusValue(1), 20);
    list->DeleteEffectByEffectID(4);
    EXPECT_EQ(list->GetEffectCount(), 2);

    list->DeleteEffectByIndex(2);
    list->DeleteEffectByIndex(-1);
    EXPECT_EQ(list->GetEffectCount(), 2);
    // The entries behind move up, as with buffs, so the effect 3 is now at position 0.
    list->DeleteEffectByIndex(0);
    EXPECT_EQ(list->GetEffect(0), three);
    list->ClearEffects();
    EXPECT_EQ(list->GetEffectCount(), 0);
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "effect entries are never sent";
}

// ---------------------------------------------------------------------------
// Save and load of one list

TEST_F(BuffTest, AListSavesItsRecordsAndLoadsThemBackWithTheTickOfNow)
{
    CBuffStateManager* list = m_A->GetDeBuffState();
    // A list without buffs saves as no bytes at all. The count in front of the records belongs to
    // the player's section, not to the list.
    EXPECT_EQ(list->GetBuffSaveData(), "");
    // The start tick 99 has no place in the saved record, so it cannot come back with the load.
    CBuff* a = list->AddBuff(5002, 99, true, false);
    a->SetValue(1);
    a->SetOwnerID(8);
    a->SetOwnerType(1);
    a->SetValue1(2);
    a->SetValue2(3);
    a->SetLayer(4);
    // Less than the skill's 10000 ms, so the load below can be seen to take the saved time.
    a->SetRemainTime(600);
    list->AddBuff(5001, 99, false, false);
    const Bytes saved = Bytes()
                            .raw(RoleBuffBytes(7, 2, 5002, 600, 1, 8, 1, 2, 3, 4).b)
                            .raw(RoleBuffBytes(7, 2, 5001, 0, 0, 0, 0, 0, 0, 0).b);
    EXPECT_EQ(list->GetBuffSaveData(), saved.b);

    // Fixes the clock so that the start tick given by the load can be compared exactly.
    FixedClock clock(424242);
    CBuffStateManager* other = m_B->GetDeBuffState();
    for (int i = 0; i < 2; ++i)
    {
        tagRoleBuff record;
        // The records follow each other without a gap, 36 bytes apart. Length 0 makes ReadData use
        // the record's own size.
        ASSERT_EQ(record.ReadData(saved.data() + 36 * i, 0, 36), 36);
        other->LoadBuffData(record);
    }
    ASSERT_EQ(other->GetBuffCount(), 2);
    const CBuff* loaded = other->GetBuff(0);
    EXPECT_EQ(loaded->GetSkill(), Skill(5002));
    EXPECT_EQ(loaded->GetRemainTime(), 600) << "the saved time, not the skill's";
    EXPECT_EQ(loaded->GetCalcStartTick(), 424242u) << "counted from now, whatever was saved";
    EXPECT_TRUE(loaded->GetIsSync());
    // The records still say player 7 although the list belongs to player 8: LoadBuffData of a list
    // takes the record as it is.
    EXPECT_EQ(other->GetBuffSaveData(), saved.b) << "the record as it was saved";

    // Loaded buffs do not wait for a sync.
    other->Sync_AddBuffEx();
    EXPECT_TRUE(m_Recorder.Packets.empty());

    // A skill the table no longer knows: logged, the buff is kept with its
    // saved ID, and saved again as it came.
    tagRoleBuff lost;
    ASSERT_EQ(lost.ReadData(RoleBuffBytes(7, 2, 4242, 5, 6, 0, 0, 0, 0, 0, 0x01020304).data(), 0, 36), 36);
    CBuff* kept = other->LoadBuffData(lost);
    EXPECT_EQ(kept->GetSkill(), nullptr);
    // The reserved bytes come through as well, so a record whose skill is unknown today is not
    // damaged by a load and a save.
    EXPECT_EQ(kept->GetBuffer(), RoleBuffBytes(7, 2, 4242, 5, 6, 0, 0, 0, 0, 0, 0x01020304).b);
    EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"Can't Find Skill ID = 4242"});
}

// ---------------------------------------------------------------------------
// The actor's lists

TEST_F(BuffTest, TheSixListsOfAnActor)
{
    // Pairs a kind with the getter that has to give the same list, so one loop covers both ways to
    // reach it.
    struct Named
    {
        int kind;
        CBuffStateManager* (Actor::*get)();
    };
    const Named named[] = {{bfBuff, &Actor::GetBuffState},         {bfDeBuff, &Actor::GetDeBuffState},
                           {bfAura, &Actor::GetAura},               {bfActionBuff, &Actor::GetActionBuffManager},
                           {bfProcessBuff, &Actor::GetProcessBuffState},
                           {bfProcessDeBuff, &Actor::GetProcessDeBuffState}};
    Actor* wolf = m_Wolf;
    for (const Named& n : named)
    {
        CBuffStateManager* list = (wolf->*n.get)();
        EXPECT_EQ(m_Wolf->GetBuffManagerByType(n.kind), list) << n.kind;
        EXPECT_EQ(list->GetBuffType(), n.kind);
        EXPECT_EQ(list->GetOwner(), m_Wolf);
        EXPECT_EQ(list->GetBuffCount(), 0);
    }
    // The kinds 4 to 7 exist for a player but not for an NPC, and the others for neither; all give
    // null, so the caller has to test the result.
    for (int kind : {0, 4, 5, 6, 7, 11, -1, 255})
        EXPECT_EQ(m_Wolf->GetBuffManagerByType(kind), nullptr) << kind;
    // Three, although six lists answer by kind. It matches the detail record of an NPC, which
    // shows the kinds 1 to 3.
    EXPECT_EQ(m_Wolf->GetBuffManagerCount(), 3);
}

TEST_F(BuffTest, TheDetailOfAnNPCListsItsFirstThreeKindsOnly)
{
    // The loop asks for all ten kinds and skips the null ones, so the kinds 8 to 10 are filled
    // too. If they are missing from the detail, that is the choice of the detail and not an empty
    // list.
    for (int kind = bfBuff; kind <= bfProcessDeBuff; ++kind)
        if (CBuffStateManager* list = m_Wolf->GetBuffManagerByType(kind))
        {
            list->AddBuff(5002, 0, false, false);
            list->AddBuff(5001, 0, false, false); // not shown by the client
        }
    // 70000 does not fit into 16 bits, so a narrowed time would show in the record.
    m_Wolf->GetBuffState()->GetBuff(0)->SetRemainTime(70000);

    Bytes all;
    // The head is two bytes of command, the object ID and a count of one byte; each buff then
    // takes 1 + 2 + 4 = 7 bytes.
    all.u8(0x04).u8(0x17).u32(1).u8(6);
    for (int kind = 1; kind <= 3; ++kind)
        all.u8(uint8_t(kind)).u16(5002).u32(kind == 1 ? 70000 : 10000).u8(uint8_t(kind)).u16(5001).u32(0);
    // With true all buffs are listed; with false those whose skill the client does not show are
    // left out, and the count is that of the buffs listed.
    EXPECT_EQ(m_Wolf->GetNPCDetailData(true), all.b);

    Bytes shown;
    shown.u8(0x04).u8(0x17).u32(1).u8(3);
    for (int kind = 1; kind <= 3; ++kind)
        shown.u8(uint8_t(kind)).u16(5002).u32(kind == 1 ? 70000 : 10000);
    EXPECT_EQ(m_Wolf->GetNPCDetailData(false), shown.b);
    EXPECT_TRUE(m_Recorder.Packets.empty());

    GameNPC* bare = AddNPC(20, 20);
    // An NPC without buffs still gives the whole head, with the count 0.
    EXPECT_EQ(bare->GetNPCDetailData(true), Bytes().u8(0x04).u8(0x17).u32(2).u8(0).b);
}

TEST_F(BuffTest, TheDetailCarriesNoMoreBuffsThanItsCountCanSay)
{
    CBuffStateManager* list = m_Wolf->GetBuffState();
    // One buff more than a count of one byte can hold. A count taken from the number of buffs
    // would wrap to 0 while the records followed it.
    for (int i = 0; i < 256; ++i)
        list->AddBuff(5002, 0, false, false);
    m_Wolf->GetDeBuffState()->AddBuff(5003, 0, false, false);
    const std::string detail = m_Wolf->GetNPCDetailData(true);
    // The head is 2 + 4 + 1 = 7 bytes, and 255 buffs of 7 bytes follow, so count and length agree.
    ASSERT_EQ(detail.size(), 7u + 7u * 255u);
    EXPECT_EQ(uint8_t(detail[6]), 255);
    // The last buff is still of kind 1: the limit holds for the whole record, so the buff of the
    // second kind finds no room.
    EXPECT_EQ(detail.substr(detail.size() - 7), Bytes().u8(1).u16(5002).u32(10000).b);
}

TEST_F(BuffTest, APlayerHasFourListsMore)
{
    EXPECT_EQ(m_A->GetBuffManagerByType(bfIncBuff), m_A->GetIncBuff());
    EXPECT_EQ(m_A->GetBuffManagerByType(btPassiveBuf), m_A->GetPassiveBuf());
    EXPECT_EQ(m_A->GetBuffManagerByType(bfEquipBuff), m_A->GetEquipBuff());
    EXPECT_EQ(m_A->GetBuffManagerByType(bfMapBuff), m_A->GetMapBuff());
    for (int kind = bfBuff; kind <= bfProcessDeBuff; ++kind)
    {
        // Each of the kinds 1 to 10 has a list that knows its kind and its owner, without a gap.
        CBuffStateManager* list = m_A->GetBuffManagerByType(kind);
        ASSERT_NE(list, nullptr) << kind;
        EXPECT_EQ(list->GetBuffType(), kind);
        EXPECT_EQ(list->GetOwner(), m_A);
    }
    EXPECT_EQ(m_A->GetBuffManagerByType(bfBuff), m_A->GetBuffState()) << "the actor's own lists first";
    EXPECT_EQ(m_A->GetBuffManagerByType(bfProcessDeBuff), m_A->GetProcessDeBuffState());
    for (int kind : {0, 11, -1, 255})
        EXPECT_EQ(m_A->GetBuffManagerByType(kind), nullptr) << kind;
    EXPECT_EQ(m_A->GetBuffManagerCount(), 10);
}

TEST_F(BuffTest, TheDetailOfAPlayerListsAllTenKinds)
{
    for (int kind = bfBuff; kind <= bfProcessDeBuff; ++kind)
        m_A->GetBuffManagerByType(kind)->AddBuff(5003, 0, false, false);
    // Without a skill record nothing is known of the client's effect.
    tagRoleBuff lost;
    lost.BuffType = bfMapBuff;
    lost.BuffID = 4242;
    lost.RemainTime = 9;
    // Placed in a kind in the middle of the order, so the wide detail below has to list it between
    // the kinds 7 and 8.
    m_A->GetMapBuff()->LoadBuffData(lost);

    Bytes shown;
    shown.u8(0x04).u8(0x17).u32(7).u8(10);
    for (int kind = 1; kind <= 10; ++kind)
        shown.u8(uint8_t(kind)).u16(5003).u32(15000);
    // The buff without a skill record is left out here, so the count is 10. With true it is listed
    // with its saved ID and time, and the count becomes 11.
    EXPECT_EQ(m_A->GetNPCDetailData(false), shown.b);

    Bytes all;
    all.u8(0x04).u8(0x17).u32(7).u8(11);
    for (int kind = 1; kind <= 10; ++kind)
    {
        all.u8(uint8_t(kind)).u16(5003).u32(15000);
        if (kind == bfMapBuff)
            all.u8(7).u16(4242).u32(9);
    }
    EXPECT_EQ(m_A->GetNPCDetailData(true), all.b);
}

// ---------------------------------------------------------------------------
// The player's save and login

TEST_F(BuffTest, ThePlayersSaveLeavesOutThePassiveEquipmentAndMapBuffs)
{
    // With no buffs the section is still there: four bytes with the count 0.
    EXPECT_EQ(m_A->GetBuffSaveData(), Bytes().u32(0).b);

    // One buff of each kind, its value the kind; the last kind first so that
    // the order of the section is the order of the kinds.
    for (int kind = bfProcessDeBuff; kind >= bfBuff; --kind)
        m_A->GetBuffManagerByType(kind)->AddBuff(5002, 0, true, false)->SetValue(kind);
    // A second buff of kind 1, added last. It is saved right behind the first one, because the
    // section goes by kind and then by position.
    m_A->GetBuffState()->AddBuff(5003, 0, true, false)->SetValue(100);

    Bytes section;
    // Ten kinds less the three left out, plus the second buff of kind 1, make 8. The count covers
    // the records written, not the buffs the player has.
    section.u32(8);
    section.raw(RoleBuffBytes(7, 1, 5002, 10000, 1, 0, 0, 0, 0, 0).b);
    section.raw(RoleBuffBytes(7, 1, 5003, 15000, 100, 0, 0, 0, 0, 0).b);
    for (int kind : {2, 3, 4, 8, 9, 10})
        section.raw(RoleBuffBytes(7, uint8_t(kind), 5002, 10000, uint32_t(kind), 0, 0, 0, 0, 0).b);
    EXPECT_EQ(m_A->GetBuffSaveData(), section.b);
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
}

// The records go by the kind each one names, so their order in the section does not matter between
// lists, while within a list it is kept.
TEST_F(BuffTest, TheLoginGivesEachRecordToTheListOfItsKindAsThisPlayers)
{
    FixedClock clock(5);
    Bytes section;
    section.u32(4);
    section.raw(RoleBuffBytes(999, 9, 5002, 300, 1, 8, 1, 0, 0, 0).b);  // saved under another ID
    section.raw(RoleBuffBytes(7, 11, 5003, 300, 2, 0, 0, 0, 0, 0).b);   // no list of that kind
    section.raw(RoleBuffBytes(7, 6, 5003, 300, 3, 0, 0, 0, 0, 0).b);    // an equipment buff
    section.raw(RoleBuffBytes(7, 9, 5001, 300, 4, 0, 0, 0, 0, 0).b);
    section.raw("tail");
    // The position goes in and out: it says where the section starts and comes back behind it.
    int pos = 0;
    ASSERT_TRUE(m_A->LoadBuffSaveData(section.data(), section.size(), pos));
    // 148. The record without a list is counted as well: its bytes must be read past, or the next
    // section would start at the wrong place.
    EXPECT_EQ(pos, 4 + 4 * 36) << "the next section starts behind the records";

    CBuffStateManager* process = m_A->GetProcessBuffState();
    ASSERT_EQ(process->GetBuffCount(), 2);
    // The record said player 999; the login writes the present player's ID into it, which loading
    // into a list directly does not do.
    EXPECT_EQ(process->GetBuff(0)->GetRoleBuff().PlayerID, 7u);
    EXPECT_EQ(process->GetBuff(0)->GetValue(), 1);
    EXPECT_EQ(process->GetBuff(0)->GetCalcStartTick(), 5u);
    EXPECT_EQ(process->GetBuff(1)->GetValue(), 4);
    // The save leaves the equipment kind out, but a record of that kind is loaded if the section
    // holds one.
    ASSERT_EQ(m_A->GetEquipBuff()->GetBuffCount(), 1);
    EXPECT_EQ(m_A->GetEquipBuff()->GetBuff(0)->GetValue(), 3);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"Can't find buff manager, buff type = 11"});
    // The line gives the count read from the section, 4, and not the three buffs that found a
    // list.
    EXPECT_EQ(m_Log.Texts(lsInfo).back(), "Player index = " + std::to_string(m_A->GetIndex()) +
                                              ", PlayerId = 7 role RoleBuffCount = 4");
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "loading tells nobody";
}

TEST_F(BuffTest, ALoginSectionThatRunsPastItsBufferIsRefusedWhole)
{
    const Bytes whole = Bytes()
                            .u32(2)
                            .raw(RoleBuffBytes(7, 1, 5002, 300, 1, 0, 0, 0, 0, 0).b)
                            .raw(RoleBuffBytes(7, 2, 5002, 300, 2, 0, 0, 0, 0, 0).b);
    struct Case
    {
        const char* what;
        std::string bytes;
        int start;
    };
    // As a signed 32-bit number this count is negative, and 36 times it is 0 in 32 bits, so a
    // narrow calculation would find that it fits.
    std::string huge = Bytes().u32(0x80000000).b + whole.b.substr(4);
    const Case cases[] = {
        {"the second record cut short", whole.b.substr(0, 4 + 36 + 35), 0},
        {"no room for the count", std::string("\x02\x00\x00", 3), 0},
        {"a count beyond every buffer", huge, 0},
        {"the position at the end", whole.b, whole.size()},
        {"the position past the end", whole.b, whole.size() + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Set to the start of the case; a refused section must leave the position unmoved.
        int pos = c.start;
        // In the first case the first record is complete, and still it is not loaded: the length
        // of the section is checked before any list is changed.
        EXPECT_FALSE(m_A->LoadBuffSaveData(reinterpret_cast<const BYTE*>(c.bytes.data()), int(c.bytes.size()), pos));
        EXPECT_EQ(pos, c.start);
        const auto lines = log.Texts(lsError);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Error in tagRoleBuff : ", 0), 0u) << lines[0];
        for (int kind = bfBuff; kind <= bfProcessDeBuff; ++kind)
            EXPECT_EQ(m_A->GetBuffManagerByType(kind)->GetBuffCount(), 0) << kind;
    }

    // The line quotes what was left to read.
    LogCapture log;
    int pos = 0;
    // The length 3 is given by hand because the text holds zero bytes and would seem to end after
    // the first byte.
    m_A->LoadBuffSaveData(reinterpret_cast<const BYTE*>("\x02\x00\x00"), 3, pos);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Error in tagRoleBuff : 02 00 00  "});
}

TEST_F(BuffTest, APlayerLeavingClearsEveryKindAndTellsItsViewersWhoseBuffsWent)
{
    for (int kind = bfBuff; kind <= bfProcessDeBuff; ++kind)
        m_A->GetBuffManagerByType(kind)->AddBuff(5002, 0, false, false);
    // An effect entry beside the buffs, to show that leaving empties the entries too.
    m_A->GetAura()->AddEffect(Skill(5002)->GetEffect(0), 0, 0, 0, 0);
    // Its own clear record is sent here, before the reset below, so it does not count as part of
    // the leaving.
    m_A->GetDeBuffState()->Clear(); // one kind already empty: nothing to tell of it
    m_Recorder.Reset();

    Leave(m_A);
    for (int kind = bfBuff; kind <= bfProcessDeBuff; ++kind)
        EXPECT_EQ(m_A->GetBuffManagerByType(kind)->GetBuffCount(), 0) << kind;
    EXPECT_EQ(m_A->GetAura()->GetEffectCount(), 0);

    // The exact order is checked here, unlike in SentToBoth: the kinds go upwards, and for each
    // one the viewer 8 is served before player 7 itself. Nine kinds make 18 packets.
    std::vector<std::pair<int, std::string>> expected;
    for (int kind = bfBuff; kind <= bfProcessDeBuff; ++kind)
    {
        if (kind == bfDeBuff)
            continue;
        const std::string record = Bytes().u8(0x06).u8(0x12).u8(1).u32(7).u8(uint8_t(kind)).b;
        expected.emplace_back(8, record);
        expected.emplace_back(7, record);
    }
    EXPECT_EQ(Sent(), expected);
    // Only the player object's own line as it is cleared.
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"0x7\t7\t7 清空人物"});
}
