/*
 * Builds the records that show a player's skills, battle values and pickups to those in sight, and
 * ties summons and trucks to their owner. The View_ methods cut the caller's ints to the widths of
 * the record's fields and send to the viewers and the player; those with a hurt list check its
 * length before anything else. SeeOtherPlayer and PlayerClickOtherNPCDetail write to the player's
 * own client alone. SummonNewNPC sets the owner that DismissSummons later tests.
 */
#include "PlayerCombat.h"

#include <string>

#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "MapItem.h"
#include "NPCManager.h"
#include "Player.h"
#include "PlayerSends.h"
#include "SkillHurtCount.h"
#include "SummonNPC.h"
#include "Truck.h"
#include "GameNPC.h"
#include "tagFaBaoUseSkillAttack.h"
#include "tagPickupItem.h"
#include "tagPlayerBattle.h"
#include "tagPlayerUseSkill.h"
#include "tagUseSkillAttack.h"
#include "tagSeeOtherPlayer.h"
#include "tagUseSkillPos.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/LogFront.h"
#include "foundation/GameDefine.h"

namespace
{
int32_t PassTick()
{
    return static_cast<int32_t>(curGameWorldManager()->GetTick());
}
} // namespace

void PlayerCombat::View_UseSkill(int value)
{
    m_Player.GetActionState().AttackTick = PassTick();
    tagPlayerUseSkill record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    // Cut to 16 bits: 65537 would be shown as 1.
    record.SkillValue = static_cast<WORD>(value);
    PlayerSends::ToSightAndSelf(m_Player, PlayerSends::Bytes(record));
}

void PlayerCombat::View_UseSkillPos(int value1, int value2, int value3, int value4,
                                    const std::vector<tagSkillHurtObj>& hurts)
{
    // This check has to stay ahead of EnterAttack, or a refused list would still leave the player
    // attacking with nothing shown to the viewers.
    if (!SkillHurtCountFits("Player::View_UseSkillPos", "player", m_Player.GetID(), hurts.size(), tagUseSkillPos::MaxCount))
        return;
    m_Player.GetActionControl().EnterAttack();
    tagUseSkillPos record;
    record.ObjID = static_cast<DWORD>(m_Player.GetID());
    record.ObjType = static_cast<BYTE>(m_Player.GetGameObjType());
    record.Value1 = static_cast<WORD>(value1);
    record.Value2 = static_cast<BYTE>(value2);
    record.Value3 = static_cast<WORD>(value3);
    record.Value4 = static_cast<WORD>(value4);
    record.Hurts.reserve(hurts.size());
    // This record has its own entry type, so each hit is copied field by field, in the order
    // given.
    for (const tagSkillHurtObj& h : hurts)
        record.Hurts.push_back(
            tagSkillPosHurtObj{h.ObjType, h.ObjID, h.AttackType, h.HurtHP, h.HurtHPEx, h.CurHP, h.CurHPEx});
    PlayerSends::ToSightAndSelf(m_Player, PlayerSends::Bytes(record));
}

void PlayerCombat::View_UseSkillAttack(int value1, int value2, int value3, int value4,
                                       const std::vector<tagSkillHurtObj>& hurts)
{
    if (!SkillHurtCountFits("Player::View_UseSkillAttack", "player", m_Player.GetID(), hurts.size(),
                            tagUseSkillAttack::MaxCount))
        return;
    m_Player.GetActionControl().EnterAttack();
    tagUseSkillAttack record;
    record.ObjID = static_cast<DWORD>(m_Player.GetID());
    record.ObjType = static_cast<BYTE>(m_Player.GetGameObjType());
    // The arguments do not match the fields by number: value1 goes to SkillID, while value2,
    // value3 and value4 go to A2, A3 and A4. Only value3 keeps all its bits.
    record.A2 = static_cast<BYTE>(value2);
    record.SkillID = static_cast<WORD>(value1);
    record.A3 = static_cast<DWORD>(value3);
    record.A4 = static_cast<BYTE>(value4);
    record.Hurts = hurts;
    PlayerSends::ToSightAndSelf(m_Player, PlayerSends::Bytes(record));
}

void PlayerCombat::View_FaBaoUseSkillAttack(int value1, int value2, const std::vector<tagSkillHurtObj>& hurts)
{
    if (!SkillHurtCountFits("Player::View_FaBaoUseSkillAttack", "player", m_Player.GetID(), hurts.size(),
                            tagFaBaoUseSkillAttack::MaxCount))
        return;
    tagFaBaoUseSkillAttack record;
    record.ObjID = static_cast<DWORD>(m_Player.GetID());
    record.ObjType = static_cast<BYTE>(m_Player.GetGameObjType());
    record.Value2 = static_cast<BYTE>(value2);
    record.Value1 = static_cast<DWORD>(value1);
    record.Hurts.reserve(hurts.size());
    // The entries here are shorter than in the other skill records: HurtHPEx and CurHPEx are left
    // out.
    for (const tagSkillHurtObj& h : hurts)
        record.Hurts.push_back(tagFaBaoSkillHurtObj{h.ObjType, h.ObjID, h.AttackType, h.HurtHP, h.CurHP});
    PlayerSends::ToSightAndSelf(m_Player, PlayerSends::Bytes(record));
}

void PlayerCombat::View_PlayerBattle(int value1, int value2, int value3)
{
    tagPlayerBattle record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    record.Value1 = static_cast<DWORD>(value1);
    record.Value2 = static_cast<BYTE>(value2);
    record.Value3 = static_cast<BYTE>(value3);
    PlayerSends::ToSightAndSelf(m_Player, PlayerSends::Bytes(record));
}

void PlayerCombat::SeeOtherPlayer(Player& other)
{
    tagSeeOtherPlayer record;
    record.PlayerID = static_cast<DWORD>(other.GetID());
    PlayerSends::ToClient(m_Player, PlayerSends::Bytes(record));
}

void PlayerCombat::PlayerClickOtherNPCDetail(GameNPC* npc)
{
    if (!npc)
        return;
    PlayerSends::ToClient(m_Player, npc->GetNPCDetailData(true));
}

void PlayerCombat::PickupItem(MapItem* mapItem)
{
    if (!mapItem)
        return;
    if (!mapItem->IsEmpty())
    {
        GetLog()->Error("Player::PickupItem player id = %d curMapItem->IsEmpty() == false!", m_Player.GetID());
        return;
    }
    tagPickupItem record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    record.MapItemID = static_cast<DWORD>(mapItem->GetID());
    PlayerSends::ToSightAndSelf(m_Player, PlayerSends::Bytes(record));
    // Done last, since the record above needs the map item's ID while the item is still on the
    // map.
    mapItem->DoPickup();
}

SummonNPC* PlayerCombat::SummonNewNPC()
{
    GameWorld* world = m_Player.GetGameWorld();
    if (!world)
    {
        GetLog()->Error("Player::SummonNewNPC player id = %d is in no map copy", m_Player.GetID());
        return nullptr;
    }
    SummonNPC* summon = world->GetNPCManager()->AddPlayerSummonNPC();
    if (!summon)
        return nullptr;
    // The owner and the list entry belong together: DismissSummons finds a summon through the list
    // and sends it away only if its owner is still this player.
    summon->SetOwner(&m_Player);
    m_Player.AddSummon(summon);
    summon->SetSightLevel(m_Player.GetSightLevel());
    if (IsDebugMarkerPresent())
        GetLog()->Info("Player::SummonNewNPC UID:%d ID:%d SightLevel:%d", static_cast<int>(summon->GetUniqueID()),
                       summon->GetID(), summon->GetSightLevel());
    return summon;
}

void PlayerCombat::DismissSummons()
{
    // Each summon leaves the list as it goes: the list is read first.
    std::vector<SummonNPC*> summons;
    // Entries that are not a SummonNPC, or that now have another owner, are passed over here and
    // so are not told to leave.
    for (int i = 0; i < m_Player.GetSummonCount(); ++i)
        if (auto* summon = dynamic_cast<SummonNPC*>(m_Player.GetSummonNPCAt(i)))
            if (summon->GetOwner() == &m_Player)
                summons.push_back(summon);
    // Walking the live list would miss some: with A, B and C, once A leaves from index 0 and the
    // rest close up, index 1 is C and B is skipped.
    for (SummonNPC* summon : summons)
        summon->LeaveWithOwner();
    // Drops whatever the loop above did not send away, so the list holds no pointer to a summon
    // that has passed to another owner.
    m_Player.ClearSummon();
}

Truck* PlayerCombat::SummonTruck()
{
    GameWorld* world = m_Player.GetGameWorld();
    if (!world)
    {
        GetLog()->Error("Player::SummonTruck player id = %d is in no map copy", m_Player.GetID());
        return nullptr;
    }
    Truck* truck = world->GetNPCManager()->AddPlayerTruck(m_Player.GetID());
    // The truck gets its owner but is not put in the summon list, so DismissSummons does not reach
    // it.
    if (truck)
        truck->SetOwner(&m_Player);
    return truck;
}

