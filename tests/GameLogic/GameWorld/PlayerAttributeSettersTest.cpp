// The setters of a player's attributes, money and points: what each stores,
// the refresh it sends (to the client, or to the viewers and the player) and
// what the GameServer and the balance server are told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SelfAndViewerWorld.h"
#include "tests/common/ByteBuilder.h"
#include "foundation/GameDefine.h"

namespace
{
using Sent = SentPacket;

// Expected packets are written as player, bytes and a third number, and compared as whole lists,
// so the order of sending and the absence of extra packets are tested along with the contents.
class PlayerAttributeSettersTest : public SelfAndViewerWorld
{
protected:
    // The message for the balance server: one byte of type and the value in 32 bits, recorded
    // under the player's own ID.
    static Sent Balance(uint8_t type, uint32_t value) { return {kSelf, Bytes().u8(type).u32(value).b, 2}; }
};
} // namespace

// The 16-bit levels keep their low bits; the client is shown the level as
// given, the GameServer the level kept.
TEST_F(PlayerAttributeSettersTest, SixteenBitLevelsAreShownAsGivenAndKeptCut)
{
    PlayerAttributeSetters& s = m_Self->GetAttributeSetters();
    struct Case
    {
        const char* Name;
        std::function<void()> Set;
        std::function<WORD()> Kept;
        WORD KeptValue;
        std::vector<Sent> Expected;
    };
    // The cut keeps the value modulo 65536: 70000 - 65536 = 4464, and -2 becomes 65534. The
    // refresh goes out first with all 32 bits, so -2 is shown as 0xFFFFFFFE, and the GameServer's
    // message follows with the cut value.
    const Case cases[] = {
        {"SetLVEx", [&] { s.SetLVEx(70000); }, [&] { return m_Self->GetPlayerData().LVEx; }, 4464,
         Join(All(142, 70000), {GameServer(142, 4464)})},
        {"SetLV2", [&] { s.SetLV2(-2); }, [&] { return m_Self->GetPlayerData().LV2; }, 65534,
         Join(All(143, 0xFFFFFFFE), {GameServer(143, 65534)})},
        {"SetReincarnationLv", [&] { s.SetReincarnationLv(65536 + 7); },
         [&] { return m_Self->GetPlayerData().ReincarnationLv; }, 7, Join(All(93, 65543), {GameServer(93, 7)})},
    };
    for (const Case& c : cases)
    {
        c.Set();
        // Taken also empties the record, so each case is compared with its own packets only. It
        // must be called after each setter, or the next case would see leftovers.
        EXPECT_EQ(Taken(), c.Expected) << c.Name;
        EXPECT_EQ(c.Kept(), c.KeptValue) << c.Name;
    }
}

TEST_F(PlayerAttributeSettersTest, EachSetterSendsItsRefreshAndTellsTheServersThatKeepTheValue)
{
    PlayerAttributeSetters& s = m_Self->GetAttributeSetters();
    struct Case
    {
        const char* Name;
        std::function<void()> Set;
        std::vector<Sent> Expected;
    };
    // One player goes through all rows in order, so a later row may overwrite an earlier one. The
    // lists fix the order too: the GameServer is mostly told after the refresh, but
    // SetFamilyActiveValue tells it first. Negative gold, MP and XP go out as 0.
    const Case cases[] = {
        {"SetSex", [&] { s.SetSex(2); }, Join(All(3, 2), {GameServer(3, 2)})},
        {"SetJobA", [&] { s.SetJobA(4); }, Join(All(7, 4), {GameServer(7, 4)})},
        {"SetReincarnationLv", [&] { s.SetReincarnationLv(2); }, Join(All(93, 2), {GameServer(93, 2)})},
        {"SetLV notify", [&] { s.SetLV(30, true); }, Join(All(8, 30), {GameServer(8, 30), Balance(28, 30)})},
        {"SetLV quiet", [&] { s.SetLV(31, false); }, All(8, 31)},
        {"SetLVEx", [&] { s.SetLVEx(5); }, Join(All(142, 5), {GameServer(142, 5)})},
        {"SetLV2", [&] { s.SetLV2(6); }, Join(All(143, 6), {GameServer(143, 6)})},
        {"SetExpPoint", [&] { s.SetExpPoint(7); }, Own(144, 7)},
        {"SetTotalExp", [&] { s.SetTotalExp(8); }, Own(9, 8)},
        {"SetFamilyID", [&] { s.SetFamilyID(9); }, All(10, 9)},
        {"SetCountry", [&] { s.SetCountry(3); }, Join(All(11, 3), {GameServer(11, 3), Balance(25, 3)})},
        {"SetPKValue", [&] { s.SetPKValue(0xFFFF); }, Own(13, 0xFFFF)},
        {"SetTeamHornor", [&] { s.SetTeamHornor(1); }, Own(12, 1)},
        {"SetFamilyHornor", [&] { s.SetFamilyHornor(2); }, Join(Own(14, 2), {GameServer(14, 2)})},
        {"SetFamilyActiveValue", [&] { s.SetFamilyActiveValue(3); }, Join({GameServer(15, 3)}, Own(15, 3))},
        {"SetCountryHornor", [&] { s.SetCountryHornor(4); }, Own(16, 4)},
        {"SetCountryLastWeekHornor", [&] { s.SetCountryLastWeekHornor(5); }, Own(74, 5)},
        {"SetMate", [&] { s.SetMate(6); }, Own(17, 6)},
        {"SetGold negative", [&] { s.SetGold(-5); }, Own(18, 0)},
        {"SetSilver", [&] { s.SetSilver(12); }, Own(20, 12)},
        {"SetFightPoint", [&] { s.SetFightPoint(1); }, Own(22, 1)},
        {"SetHappyPoint", [&] { s.SetHappyPoint(2); }, Own(23, 2)},
        {"SetState", [&] { s.SetState(9); }, Join(All(27, 9), {GameServer(27, 9), Balance(115, 9)})},
        {"SetMP negative", [&] { s.SetMP(-3); }, All(31, 0)},
        {"SetXP negative", [&] { s.SetXP(-1); }, Own(32, 0)},
        {"SetFreePoint", [&] { s.SetFreePoint(3); }, Own(36, 3)},
        {"SetFreeSkillPoint", [&] { s.SetFreeSkillPoint(4); }, Own(37, 4)},
        {"SetSTR", [&] { s.SetSTR(5); }, Own(38, 5)},
        {"SetCON", [&] { s.SetCON(6); }, Own(41, 6)},
        {"SetPlayerType", [&] { s.SetPlayerType(3); }, Join(All(90, 3), {GameServer(90, 3)})},
        {"SetSkillAtkRate", [&] { s.SetSkillAtkRate(1); }, Own(125, 1)},
        {"SetIgnoreDefRate", [&] { s.SetIgnoreDefRate(6); }, Own(135, 6)},
        {"SetBattleValEx1 own", [&] { s.SetBattleValEx1(7, false); }, Own(136, 7)},
        {"SetBattleValEx5 all", [&] { s.SetBattleValEx5(8, true); }, All(140, 8)},
        {"SetDef", [&] { m_Self->SetDef(8); }, Own(42, 8)},
        {"SetHit", [&] { m_Self->SetHit(9); }, Own(48, 9)},
        {"SetWindDef", [&] { m_Self->SetWindDef(1); }, Own(58, 1)},
        {"SetSuperHit", [&] { m_Self->SetSuperHit(2); }, Own(60, 2)},
        {"SetMaxHP", [&] { m_Self->SetMaxHP(100, 2); }, All(28, 100, 2)},
        {"SetMaxMP", [&] { m_Self->SetMaxMP(50); }, All(30, 50)},
        {"SetSuperHitRate", [&] { m_Self->SetSuperHitRate(5); }, Own(72, 5)},
        {"SetHPRestorePer", [&] { m_Self->SetHPRestorePer(3); }, Own(141, 3)},
        {"SetAbsorbHP to SetAtkInterval",
         [&] {
             // These four store their value without sending a refresh, so whoever changes them has
             // to tell the client by other means if it must know.
             m_Self->SetAbsorbHP(1);
             m_Self->SetAbsorbMask(2);
             m_Self->SetIgnoreDef(3);
             m_Self->SetAtkInterval(4);
         },
         {}},
        {"rates, line and use types",
         [&] {
             // The same holds for these three: the empty list proves that neither the client nor a
             // server hears of them.
             s.SetFightExpRate(50);
             s.SetPlayerChangeLine(2);
             s.SetUseGoldType(1);
         },
         {}},
    };
    for (const Case& c : cases)
    {
        c.Set();
        EXPECT_EQ(Taken(), c.Expected) << c.Name;
    }

    // The packets above show what was sent; from here on the test reads what was stored after the
    // last row.
    const tagDBPlayer& data = m_Self->GetPlayerData();
    // The value is from the quiet call, which came after the one with 30: without the notice the
    // level is still stored and still shown to viewers, but the other servers are left with 30.
    EXPECT_EQ(DWORD(data.LV), 31u);
    EXPECT_EQ(DWORD(data.Gold), 0u) << "a negative amount is stored as 0";
    // The largest 16-bit value is kept whole and does not turn negative.
    EXPECT_EQ(DWORD(data.PKValue), 0xFFFFu);
    EXPECT_EQ(DWORD(data.Country), 3u);
    EXPECT_EQ(s.GetSTR(), 5);
    EXPECT_EQ(m_Self->GetSkillAtkRate(), 1);
    EXPECT_EQ(m_Self->GetBattleValEx5(), 8);
    // SetMaxHP stores its second argument apart from the first, and both travel in the one
    // refresh.
    EXPECT_EQ(m_Self->GetMaxHPEx(), 2);
    EXPECT_EQ(m_Self->GetSuperHitRate(), 5);
    EXPECT_EQ(m_Self->GetAtkInterval(), 4);
    EXPECT_EQ(m_Self->GetScriptValues().FightExpRate, 50);
    EXPECT_EQ(s.GetUseGoldType(), 1);
}

// HP comes in two parts that are checked separately: each negative part logs its own warning and
// becomes 0, while the other part is stored as given.
TEST_F(PlayerAttributeSettersTest, NegativeHPIsLoggedAndStoredAsZero)
{
    PlayerAttributeSetters& s = m_Self->GetAttributeSetters();
    struct Case
    {
        int HP, HPEx;
        bool Refresh;
        std::vector<std::string> Warnings;
        uint32_t StoredHP, StoredHPEx;
    };
    // The first case asks for no refresh and must send none, though the value was corrected. In
    // the second, (5, -2) is stored and sent as (5, 0).
    const Case cases[] = {
        {-1, 0, false, {"###Player::SetHP Error, HP = -1"}, 0, 0},
        {5, -2, true, {"###Player::SetHPEx Error, HP = -2"}, 5, 0},
        {7, 3, true, {}, 7, 3},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so the warnings of one case are not counted in the next;
        // the last case expects none.
        LogCapture log;
        s.SetHP(c.HP, c.HPEx, c.Refresh);
        EXPECT_EQ(log.Texts(lsWarning), c.Warnings) << c.HP << "," << c.HPEx;
        EXPECT_EQ(DWORD(m_Self->GetPlayerData().HP), c.StoredHP);
        EXPECT_EQ(DWORD(m_Self->GetPlayerData().HPEx), c.StoredHPEx);
        // The refresh is built from the stored values, not the arguments, so the client is not
        // shown a negative part.
        EXPECT_EQ(Taken(), c.Refresh ? All(29, c.StoredHP, c.StoredHPEx) : std::vector<Sent>{});
    }
}

TEST_F(PlayerAttributeSettersTest, WithRefreshesOffTheOtherServersAreStillTold)
{
    // Between this call and EndRefreshState the setters keep storing and keep telling the servers,
    // but send no refresh to the client or the viewers.
    m_Self->BeginRefreshState();
    m_Self->GetAttributeSetters().SetCountry(4);
    m_Self->SetMaxHP(9, 0);
    m_Self->EndRefreshState();
    // Read after EndRefreshState, so this also shows that the refreshes held back are not sent
    // later. SetMaxHP leaves no trace here because it tells no other server.
    EXPECT_EQ(Taken(), (std::vector<Sent>{GameServer(11, 4), Balance(25, 4)}));
    EXPECT_EQ(DWORD(m_Self->GetPlayerData().Country), 4u);
    EXPECT_EQ(m_Self->GetMaxHP(), 9);
}

TEST_F(PlayerAttributeSettersTest, TextsKeepTheirFieldsTerminated)
{
    PlayerAttributeSetters& s = m_Self->GetAttributeSetters();
    // Longer than the field: 32 letters are kept and the byte at index 32 stays zero, so the name
    // can be read as a C string.
    s.SetPlayerName(std::string(40, 'n'));
    EXPECT_EQ(m_Self->GetName(), std::string(32, 'n'));
    EXPECT_EQ(m_Self->GetPlayerData().PlayerName[32], 0);
    // Filled to its limit of 99 letters first, so that the short text after it would show any old
    // letters left behind.
    s.SetSetting(std::string(120, 's'));
    EXPECT_EQ(s.GetSetting(), std::string(99, 's'));
    s.SetSetting("ab");
    EXPECT_EQ(s.GetSetting(), "ab") << "the field is zeroed before the copy";
    s.ChangeAdult(1);
    EXPECT_EQ(DWORD(m_Self->GetAccountData().Adult), 1u);
    // None of the setters in this test sends anything, not even the one for the name.
    EXPECT_TRUE(Taken().empty());
}

TEST_F(PlayerAttributeSettersTest, MessagesToTheClientTheGameServerAndTheViewers)
{
    PlayerAttributeSetters& s = m_Self->GetAttributeSetters();
    s.UpdatePlayerNameResult(true);
    s.UpdatePlayerNameResult(false);
    // The three numbers are sent as 32 bits each; the last is the largest value and must arrive
    // without being cut or changed.
    s.Sync_DoubleExpTime(1, 2, 0xFFFFFFFF);
    EXPECT_EQ(Taken(), (std::vector<Sent>{{kSelf, Bytes().u8(1).u8(23).u8(1).b, 6},
                                          {kSelf, Bytes().u8(1).u8(23).u8(0).b, 6},
                                          {kSelf, Bytes().u8(3).u8(43).u32(1).u32(2).u32(0xFFFFFFFF).b, 1}}));

    // Written straight into the data, so no packet is caused before the call under test.
    m_Self->GetPlayerData().RealMapID = 77;
    s.Sync_GameServer_MapID();
    // Kept in a variable because Taken empties the record and the list is read several times
    // below.
    const std::vector<Sent> mapIDs = Taken();
    ASSERT_EQ(mapIDs.size(), 3u);
    EXPECT_EQ(mapIDs[0], GameServer(24, uint32_t(m_Manager->GetMapID())));
    // Here 77 is the type of the message, while in the next one it is the value written above; the
    // two are equal by chance.
    EXPECT_EQ(mapIDs[1], GameServer(77, uint32_t(m_Self->GetClientLineID())));
    EXPECT_EQ(mapIDs[2], GameServer(79, 77));
}

// SetDead does everything a death needs in one call: it zeroes HP, drops the action object,
// empties the hurt list, changes the action and sends one packet.
TEST_F(PlayerAttributeSettersTest, DeathZeroesHPShowsItAndChangesTheAction)
{
    GameNPC* npc = AddNPC(12, 12);
    m_Self->GetActionControl().SetActionObj(npc);
    // HP is written directly, which sends nothing, so the packets compared at the end come from
    // the death alone.
    m_Self->GetPlayerData().HP = 10;
    m_Self->GetPlayerData().HPEx = 1;
    // Gives the hurt list an entry, since a list that was empty from the start would not show that
    // death clears it.
    m_Self->GetPlayerHurtList()->AddHurtValue(2, 1, 30, 0);
    m_Self->GetAttributeSetters().SetDead(5, 2);

    EXPECT_FALSE(m_Self->IsAlive());
    EXPECT_EQ(m_Self->GetActionControl().GetActionObj(), nullptr);
    EXPECT_EQ(m_Self->GetPlayerHurtList()->GetHurtCount(), 0);
    EXPECT_EQ(m_Self->GetActionControl().GetPlayerAction(), paDie);
    const std::string dead = Bytes().u8(6).u8(9).u32(kSelf).u32(5).u8(2).b;
    // The viewer and the player get the same bytes, with both arguments of SetDead in them. No
    // separate HP refresh follows, so the client has to take this packet as the end of the
    // player's HP.
    EXPECT_EQ(Taken(), (std::vector<Sent>{{kViewer, dead, 1}, {kSelf, dead, 1}}));
}

TEST_F(PlayerAttributeSettersTest, ForbiddenItemTypesKeepAscendingOrderWithoutDuplicates)
{
    PlayerAttributeSetters& s = m_Self->GetAttributeSetters();
    // Added out of order and with 10 twice: the result is 10, 20, 30. The second 10 is ignored,
    // not stored next to the first.
    for (int type : {30, 10, 20, 10})
        s.ForbiddenItemTypeList_Append(type);
    ASSERT_EQ(s.ForbiddenItemTypeList_Count(), 3);
    const struct
    {
        // The first three positions are the sorted types; one step past either end gives -1 and
        // must not read outside the list.
        int Position, Type;
    } at[] = {{0, 10}, {1, 20}, {2, 30}, {3, -1}, {-1, -1}};
    for (const auto& c : at)
        EXPECT_EQ(s.ForbiddenItemTypeList_At(c.Position), c.Type) << c.Position;
    EXPECT_EQ(s.ForbiddenItemTypeList_IndexOf(20), 1);
    // 25 would belong between 20 and 30, so a search that returned the place where it fits would
    // give 2; an absent type must give -1.
    EXPECT_EQ(s.ForbiddenItemTypeList_IndexOf(25), -1);
    EXPECT_TRUE(s.ForbiddenItemTypeList_Delete(20));
    // Deleting a type that is no longer there reports false and changes nothing.
    EXPECT_FALSE(s.ForbiddenItemTypeList_Delete(20));
    // The gap is closed after a deletion: 30 moves from position 2 to 1.
    EXPECT_EQ(s.ForbiddenItemTypeList_IndexOf(30), 1);

    // The setters are still read through the same reference afterwards, because the player object
    // stays in existence when the player leaves; that is why the list has to be emptied on
    // leaving.
    Leave(m_Self);
    EXPECT_EQ(s.ForbiddenItemTypeList_Count(), 0) << "the next player of the object starts without them";
}
