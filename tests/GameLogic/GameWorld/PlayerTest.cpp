// The player object: construction, its script view, Clear for the next player
// of a pooled object, and the account record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Player/Team.h"
#include "WorldFixture.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// A packed record's field, copied out: gtest takes its arguments by reference.
template <class T>
T Val(T value)
{
    return value;
}

// A view that counts how many of its kind live.
class CountedView : public ScriptView
{
public:
    // The destructor overrides a virtual one, so a view deleted through its base pointer is
    // counted down too. Alive is shared by the whole test program: a test that left a view behind
    // would spoil the counts of the next.
    explicit CountedView(Player& player) : Bound(&player) { ++Alive; }
    ~CountedView() override { --Alive; }
    Player* Bound;
    static inline int Alive = 0;
};

// Installs the counting maker for one test and takes it away again.
class ViewMakerScope
{
public:
    // The initializer reads the maker in place before the body replaces it; in the other order the
    // scope would save its own maker and restore that.
    ViewMakerScope() : m_Old(ScriptViewHolder<Player>::GetMaker())
    {
        ScriptViewHolder<Player>::InstallMaker([](Player& p) -> ScriptView* { return new CountedView(p); });
    }
    ~ViewMakerScope() { ScriptViewHolder<Player>::InstallMaker(m_Old); }

private:
    ScriptViewHolder<Player>::MakeFunc m_Old;
};

// Every value a player can hold set away from what a new player has.
void FillEveryField(Player& p)
{
    p.SetID(777);
    tagDBPlayer& d = p.GetPlayerData();
    // A new player's record is all zero bytes and 0x5A is not zero, so a single byte missed by
    // Clear shows up in the buffer comparison.
    std::memset(static_cast<void*>(&d), 0x5A, sizeof d);
    std::memset(static_cast<void*>(&p.GetAccountData()), 0x5A, sizeof(tagDSAccount));

    PlayerConnection& c = p.GetConnection();
    c.SetSessionID(9);
    c.SetIndexInGameServer(4);
    c.SetIsLoginOff(1);
    c.SetForbiddenSyncClientState(1);
    c.SetGameServerInitOK(1);
    c.SetRouteServerInitOK(1);

    PlayerLifeState& l = p.GetLifeState();
    l.NotLoaded = 0;
    l.IsFirstLoginInMap = l.ChangeMapNeedInit = l.InitOK = l.MapLoadOK = l.FBRegistered = 1;
    l.RefreshStateOff = l.IsMirror = 1;
    l.FromLineID = l.MirrorSourceID = l.ControllerTick = 7;
    l.IsNeedProcess = 1;
    l.MapTransferUserData = "carried";

    PlayerActionState& a = p.GetActionState();
    a.Action = a.LastAction = 3;
    a.ActionObj = GameObjRef::Make(1, 2);
    a.ActionObjID = a.PlayerActionTick = a.AttackTick = a.LastBattleTick = 5;
    a.IsMoving = true;
    // The numbers have to avoid the defaults: MoveType starts at 2, EquipAtkDist at 3 and CanMove
    // at 1, so 6, 6 and 0 would betray a Clear that skipped them.
    a.Speed = a.BaseSpeed = a.MoveType = a.MoveCount = a.MoveDistDiff = 6;
    a.CanMove = 0;
    a.ClientMoveTick = 6;
    a.FaceDir = 6;
    a.UseSkill = a.UseSkillTagType = a.UseSkillTagID = a.UseSkillPosX = a.UseSkillPosY = 6;
    a.AutoAtkType = a.AutoFight = a.EquipedAutoItem = 1;
    a.AutoSkillID = 6;
    a.EquipAtkDist = a.AttackTargetPosX = a.AttackTargetPosY = a.PickupDist = 6;
    a.CanAttack = a.BattleState = 1;
    a.LastTimeBattleState = a.PlayerTradeState = a.PlayerVehicle = a.PlayerRidehorseState = 6;

    PlayerScriptValues& v = p.GetScriptValues();
    // Going through pointers makes the compiler refuse a member that is not an int32_t. The value
    // 8 differs from both 0 and the 100 that the rates start with. A field added to
    // PlayerScriptValues belongs here too; left out, it would stay at its default and the Clear
    // test would pass even if Clear forgot it.
    for (int32_t* field :
         {&v.ComposeItemState, &v.AreaType, &v.LastOnlineReplyTick, &v.OnlineReplyCount, &v.TotalOnlineReplyTick,
          &v.LoginTick, &v.LastKillTick, &v.KillCount, &v.MultiKillCount, &v.TotalSoulPropretyLV,
          &v.ForbiddenResetItem, &v.PowerLV, &v.FBRebornMapID, &v.FBRebornPosX, &v.FBRebornPosY, &v.FamilyMoney,
          &v.FamilyLV, &v.FamilyMemberLV, &v.FamilyLastWeekActiveValue, &v.ViewFamilyState, &v.WatchBillboardState,
          &v.BillboardLV, &v.RestoreTime, &v.PersistBuffTick, &v.PrepareIndex, &v.PrepareTime, &v.PrepareState,
          &v.PrepareID, &v.STR, &v.PNE, &v.PHY, &v.CON, &v.PlayerType, &v.TeamLV, &v.FightPetExpRate,
          &v.FightExpRate, &v.GameEventExpRate, &v.FaBaoExpRate, &v.ProficiencyRate, &v.PerExp, &v.CurrentMissionID,
          &v.EventState, &v.LastChatTick, &v.PlayerNameColor, &v.ProcessEquipDurgTick, &v.OpenWarehouseCount,
          &v.WarehouseState, &v.LastChangeEquipTick, &v.DanceEventTick, &v.FishEventTick, &v.GameEventTick,
          &v.PlayerGameEvent, &v.ShowFaceTick, &v.TeamHPMPSyncTick, &v.PosInfoTick, &v.ResetItemTick,
          &v.ResetWorldPosAskTick, &v.PlayerChangeLine})
        *field = 8;
    v.EventHaveFixItem = v.IsConfronting = v.GMForbidenFight = v.GMForbidenTalk = v.HaveSetEventLock = 1;
    v.HaveGameBuff = v.FightAssistantSystemStart = 1;
    v.LastChatContent = v.PhoneVIPStartTime = v.PhoneVIPEndTime = "text";

    PlayerServerReplies& r = p.GetServerReplies();
    r.Coin = r.AddCoins = r.WaitingForDBMailType = r.CurrentMailFromDataServer = r.QueryNewGuyCardState = 9;
    r.PrizeRequestPending = r.NewGuyCardIsUsed = r.NewGuyCardType = 1;
    r.RechargeOrderAmount = 9;
    r.NewGuyCardID = r.NewGuyCardUserData = r.NewGuyCardValidTime = "card";
    r.RechargeOrderID = r.RechargeOrderInfo = r.RechargeExtras = r.MergePlayerData = "order";

    p.GetKillList().Add(12);
    // The player may hold this pointer after the helper has returned, so the team must outlive the
    // call; a plain local would be gone when Clear runs.
    static Team team;
    p.SetTeam(&team);
    p.SetSuperHitRate(40);
    // A fatal assertion leaves just this helper, and the calling test carries on. The skill comes
    // last, so a failure here still leaves the other values filled.
    ASSERT_EQ(p.GetSkillManager()->LearnSkillByID(5002, false), 1);
}
} // namespace

TEST(Player, ANewPlayerIsEmptyAndUnplaced)
{
    // Declared before the player and therefore destroyed after it, so the world is there for the
    // whole of the player's life.
    WorldFixture fixture;
    Player player;
    EXPECT_TRUE(player.IsEmpty());
    EXPECT_FALSE(player.IsAlive());
    EXPECT_EQ(player.GetIndex(), -1);
    EXPECT_EQ(player.GetIndexInGameServer(), -1);
    EXPECT_EQ(player.GetPlayerDataBuffer(), std::string(846, '\0'));
    EXPECT_EQ(player.GetAccountData().GetBuffer(), std::string(381, '\0'));
    EXPECT_EQ(player.GetBackupSkip(), 1) << "a new object holds no loaded player";
    // From here on the starting values are not zero (2, 3, 1 and the rates of 100), so a player
    // set up by zeroing its memory would fail.
    EXPECT_EQ(player.GetActionState().MoveType, 2);
    EXPECT_EQ(player.GetActionState().EquipAtkDist, 3);
    EXPECT_EQ(player.GetActionState().CanMove, 1);
    const PlayerScriptValues& v = player.GetScriptValues();
    EXPECT_EQ(v.FightPetExpRate, 100);
    EXPECT_EQ(v.FightExpRate, 100);
    EXPECT_EQ(v.GameEventExpRate, 100);
    EXPECT_EQ(v.FaBaoExpRate, 100);
    EXPECT_EQ(v.ProficiencyRate, 100);
    // Kinds count from 1, so 0 and 11 lie just outside the ten managers and must answer null.
    EXPECT_EQ(player.GetBuffManagerCount(), 10);
    for (int kind = 1; kind <= 10; ++kind)
        EXPECT_NE(player.GetBuffManagerByType(kind), nullptr) << kind;
    EXPECT_EQ(player.GetBuffManagerByType(0), nullptr);
    EXPECT_EQ(player.GetBuffManagerByType(11), nullptr);
}

TEST(Player, ClearLeavesNothingOfTheLastPlayer)
{
    WorldFixture fixture;
    // An untouched player serves as the yardstick, so most defaults need not be repeated here: if
    // one changes in the class, fresh changes with it and Clear is asked to follow.
    Player fresh;
    Player reused;
    FillEveryField(reused);
    reused.Clear();

    EXPECT_EQ(reused.GetPlayerDataBuffer(), fresh.GetPlayerDataBuffer());
    EXPECT_EQ(reused.GetAccountData().GetBuffer(), fresh.GetAccountData().GetBuffer());
    EXPECT_TRUE(reused.GetLifeState() == fresh.GetLifeState());
    EXPECT_TRUE(reused.GetActionState() == fresh.GetActionState()) << "attack target and base speed included";
    EXPECT_TRUE(reused.GetScriptValues() == fresh.GetScriptValues()) << "family money included";
    EXPECT_TRUE(reused.GetServerReplies() == fresh.GetServerReplies()) << "card, recharge and merge data included";
    const PlayerConnection& c = reused.GetConnection();
    EXPECT_EQ(c.GetSessionID(), 0u);
    EXPECT_EQ(c.GetIndexInGameServer(), -1);
    EXPECT_EQ(c.GetIsLoginOff(), 0);
    EXPECT_EQ(c.GetForbiddenSyncClientState(), 0);
    EXPECT_EQ(c.GetGameServerInitOK(), 0);
    EXPECT_EQ(c.GetRouteServerInitOK(), 0);
    EXPECT_EQ(reused.GetKillList().Size(), 0);
    EXPECT_EQ(reused.GetTeam(), nullptr);
    EXPECT_EQ(reused.GetSuperHitRate(), 0);
    EXPECT_EQ(reused.GetSkillManager()->GetSkillCount(), 0);
    ASSERT_EQ(fresh.GetSkillManager()->GetSkillCount(), 0);
    EXPECT_TRUE(reused.GetWaitEvent().IsEmpty());
    EXPECT_TRUE(reused.GetCurrentQuestNode().IsEmpty());
    EXPECT_TRUE(reused.GetCurrentXMLNode().IsEmpty());
}

TEST(Player, ClearNamesTheLeavingPlayerOnce)
{
    WorldFixture fixture;
    Player player;
    LogCapture log;
    player.Clear();
    EXPECT_EQ(log.Count("清空人物"), 0) << "an empty object names nobody";
    player.SetID(4242);
    player.SetSessionID(3);
    player.Clear();
    // The session 3 appears as 0x3, then the ID twice, with tabs between. Comparing the whole list
    // of error texts also proves that there is one such line and no other error.
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"0x3\t4242\t4242 清空人物"});
}

TEST(Player, TheScriptViewIsMadeOnceAndGoesWithThePlayer)
{
    WorldFixture fixture;
    {
        Player player;
        // Peek must not create a view; this player comes and goes before the counting maker is
        // installed.
        EXPECT_EQ(player.PeekIPYObject(), nullptr) << "no view until it is asked for";
    }
    ViewMakerScope maker;
    {
        auto player = std::make_unique<Player>();
        ScriptView* view = player->GetIPYObject();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(player->GetIPYObject(), view);
        EXPECT_EQ(static_cast<CountedView*>(view)->Bound, player.get());
        EXPECT_TRUE(view->IsGameOwned()) << "a script cannot destroy it";
        EXPECT_EQ(CountedView::Alive, 1);
        // The ID gives Clear an occupant to remove. Alive then runs from 1 to 0 after Clear, back
        // to 1 for the view made on the next request, and to 0 once the player is destroyed.
        player->SetID(5);
        player->Clear();
        // A view kept by a script must not reach the pooled object's next
        // occupant: the cleared player lets its view go and makes a new one.
        EXPECT_EQ(player->PeekIPYObject(), nullptr) << "the cleared player holds no view of its last occupant";
        EXPECT_EQ(CountedView::Alive, 0);
        ASSERT_NE(player->GetIPYObject(), nullptr);
        EXPECT_EQ(CountedView::Alive, 1);
        player.reset();
        EXPECT_EQ(CountedView::Alive, 0);
    }
}

TEST(Player, PositionLivesInTheDataRecord)
{
    WorldFixture fixture;
    Player player;
    player.InitPos(10, 12);
    EXPECT_EQ(player.GetPosX(), 10);
    EXPECT_EQ(player.GetPosY(), 12);
    const WORD savedX = player.GetPlayerData().PosX;
    EXPECT_EQ(savedX, 10) << "the save body carries the position";
    // Written straight into the record, this reaches both IsAlive and GetHPEx. One point is enough
    // to count as alive, whereas a new player's zeroed record is not.
    player.GetPlayerData().HPEx = 1;
    EXPECT_TRUE(player.IsAlive());
    EXPECT_EQ(player.GetHPEx(), 1);
}

TEST(tagDSAccount, ReadsItsBytesAndRefusesShortOnes)
{
    Bytes in;
    // Lays the record out field by field in stored order. Adding the widths gives the offsets: 65
    // + 33 + 33 + 4 + 1 + 20 + 1 puts the 2 of TelLockState at byte 157. The runs of A and V fill
    // their fields with no room for a closing zero.
    in.text(std::string(65, 'A'), 65).text("x", 33).text("y", 33).u32(0x01020304).u8(1).text("z", 20).u8(1).u8(2);
    in.text("push", 33).raw(std::string(8, '\x07')).text("op", 20).u32(77).text("t", 28).text("2024", 20);
    in.text("a", 15).text("b", 24).u8(9).text("dev", 33).text(std::string(25, 'V'), 25).raw(std::string(12, '\x0B'));
    ASSERT_EQ(in.size(), 381);

    struct Case
    {
        int Length;
        int Result;
        int ErrorLines;
    };
    const Bytes longer = Bytes(in).raw(std::string(19, '\x01'));
    // The second argument of ReadData is the declared length, the third the bytes available. 380
    // is refused with 0; 381 is taken; 400 is taken for its first 381 bytes, with one error line;
    // 0 declares nothing and reads 381 quietly.
    for (const Case& c : {Case{380, 0, 0}, Case{381, 381, 0}, Case{400, 381, 1}, Case{0, 381, 0}})
    {
        LogCapture log;
        tagDSAccount rec;
        EXPECT_EQ(rec.ReadData(longer.data(), c.Length, longer.size()), c.Result) << c.Length;
        EXPECT_EQ(log.Count("Error in tagDSAccount : "), c.ErrorLines) << c.Length;
        if (c.Result == 0)
        {
            EXPECT_EQ(rec.GetBuffer(), std::string(381, '\0'));
            continue;
        }
        EXPECT_EQ(Val(rec.Adult), 1);
        EXPECT_EQ(Val(rec.TelLockState), 2);
        EXPECT_EQ(Val(rec.AreaID), 77u);
        std::string expected = in.b;
        // Index 64 ends the first text, and 343 + 25 = 368 ends the 25-byte text that starts at
        // 344. These two were filled to the last byte; the other texts already end in 0.
        expected[64] = 0;
        expected[343 + 25] = 0;
        EXPECT_EQ(rec.GetBuffer(), expected) << "the last byte of a text is forced to 0";
    }
    // With no declared length the 380 available bytes decide, one short of a record.
    tagDSAccount rec;
    EXPECT_EQ(rec.ReadData(in.data(), 0, 380), 0) << "never past the bytes that exist";
}
