/*
 * Keeps an actor's battle attributes, buff lists, summons and angry NPCs, and builds two client
 * records from them: the buffs shown with the actor and an HP change. Construction and Clear both
 * go through ResetBattleState, which in turn calls ClearBattleEffect, so the attributes start from
 * the same zeros each time. The summon and angry-NPC lists hold plain pointers keyed by object ID,
 * so an entry must be removed before its NPC goes away.
 */
#include "Actor.h"

#include <string>

#include "GameNPC.h"
#include "tagNPCDetail.h"
#include "tagObjChangeHPView.h"
#include "foundation/GameDataRecords.h"
#include "foundation/LogFront.h"

Actor::Actor()
{
    ResetBattleState();
    ForbiddenSkillTypeList_Clear();
    m_HaveClearSummon = 1;
}

// The buffs and the forbidden types go with their lists; the summons and
// angry NPCs belong to the copy's NPC manager and stay.
Actor::~Actor() = default;

// The forbidden skill types and the six buff lists are not cleared here, unlike the hurt list and
// the summons; a caller that needs them empty must do that itself.
void Actor::Clear()
{
    m_PlayerHurtList.Clear();
    ClearSummon();
    ResetBattleState();
    // Needs its own line because ResetBattleState leaves the abnormal state alone.
    m_AbnormalState = 0;
}

void Actor::OnUniqueIDRenewed()
{
    for (CBuffStateManager* list : {&m_BuffState, &m_ProcessBuffState, &m_DeBuffState, &m_ProcessDeBuffState, &m_Aura,
                                    &m_ActionBuffManager})
        list->ResetViews();
    m_PlayerHurtList.ResetViews();
}

// ---------------------------------------------------------------------------
// Buff lists

CBuffStateManager* Actor::GetBuffManagerByType(int type)
{
    // The pointers lead into this object and live as long as it does. The method is virtual, so a
    // subclass can answer for further kinds.
    switch (type)
    {
    case bfBuff:
        return &m_BuffState;
    case bfDeBuff:
        return &m_DeBuffState;
    case bfAura:
        return &m_Aura;
    case bfActionBuff:
        return &m_ActionBuffManager;
    case bfProcessBuff:
        return &m_ProcessBuffState;
    case bfProcessDeBuff:
        return &m_ProcessDeBuffState;
    default:
        return nullptr;
    }
}

std::string Actor::GetNPCDetailData(bool all)
{
    tagNPCDetail detail;
    detail.ObjID = static_cast<DWORD>(GetID());
    const int kinds = GetBuffManagerCount();
    for (int kind = 1; kind <= kinds; ++kind)
    {
        const CBuffStateManager* list = GetBuffManagerByType(kind);
        // A subclass may raise the count past the kinds that have a list, or leave gaps; such
        // kinds are skipped.
        if (!list)
            continue;
        for (int i = 0; i < list->GetBuffCount(); ++i)
        {
            const CBuff* buff = list->GetBuff(i);
            // A buff without a skill record has no client effect to show.
            if (!all && (!buff->GetSkill() || buff->GetSkill()->GetClientEffectType() == 0))
                continue;
            // The kind goes out with each buff, since the record is one flat sequence over all
            // lists.
            detail.Buffs.push_back({static_cast<BYTE>(kind), static_cast<WORD>(buff->GetShownSkillID()),
                                    static_cast<DWORD>(buff->GetRemainTime())});
        }
    }
    std::string bytes;
    detail.Write(bytes);
    return bytes;
}

// ---------------------------------------------------------------------------
// Summons

bool Actor::AddSummon(GameNPC* summon)
{
    // Set before the insertion, so it becomes 0 even when the summon is refused as a duplicate.
    m_HaveClearSummon = 0;
    return m_SummonList.AddEx(static_cast<DWORD>(summon->GetID()), summon);
}

void Actor::DeleteSummon(int summonID)
{
    if (m_SummonList.DeleteKey(static_cast<DWORD>(summonID)))
        return;
    // A flag of 1 in this line means that no AddSummon came since the list was last emptied as a
    // whole; 0 means that one did.
    GetLog()->SystemError("DeleteSummon failed, summonID = %d, ownerid = %d, SummonCount = %d, HaveClearSummon = %d",
                          summonID, GetID(), m_SummonList.GetCount(), m_HaveClearSummon);
}

void Actor::ClearSummon()
{
    m_HaveClearSummon = 1;
    m_SummonList.Clear();
}

GameNPC* Actor::FindSummonByID(int id)
{
    return m_SummonList.Find(static_cast<DWORD>(id));
}

// ---------------------------------------------------------------------------
// Angry NPCs

bool Actor::AddAngryNPC(GameNPC* npc)
{
    return m_AngryNPCList.AddEx(static_cast<DWORD>(npc->GetID()), npc);
}

void Actor::DeleteAngryNPC(GameNPC* npc)
{
    // The result is ignored: unlike DeleteSummon, removing an NPC that is not listed leaves no log
    // line.
    m_AngryNPCList.DeleteKey(static_cast<DWORD>(npc->GetID()));
}

// ---------------------------------------------------------------------------
// Battle state

void Actor::ClearBattleEffect()
{
    // The fields are written directly because the setters are virtual and an override may do more
    // than store. A new battle attribute must be added here too, or its old value outlives Clear.
    m_MaxHP = 0;
    m_MaxHPEx = 0;
    m_MaxMP = 0;
    m_Def = 0;
    m_MinAtk = 0;
    m_MaxAtk = 0;
    m_MDef = 0;
    m_MAtkMin = 0;
    m_MAtkMax = 0;
    m_Hit = 0;
    m_Miss = 0;
    m_SuperHit = 0;
    m_SuperHitRate = 0;
    m_AbsorbHP = 0;
    m_AbsorbHPPercent = 0;
    m_AbsorbMP = 0;
    m_AbsorbMPPercent = 0;
    m_Rebound = 0;
    m_ReboundPercent = 0;
    m_HurtHPAbsorb = 0;
    m_IgnoreDef = 0;
    m_DefanceAbsorb = 0;
    m_AtkAbsorb = 0;
    m_AtkInterval = 0;
    m_DamReduce = 0;
    m_MDamReduce = 0;
    m_SlashRate = 0;
    m_SlashValue = 0;
    m_SlashPer = 0;
    m_HPRestorePer = 0;
    m_MPRestorePer = 0;
    m_ReboundReducePercent = 0;
    m_PoisionAtk = 0;
    m_FireAtk = 0;
    m_IceAtk = 0;
    m_ThunderAtk = 0;
    m_WindAtk = 0;
    m_PoisionDef = 0;
    m_FireDef = 0;
    m_IceDef = 0;
    m_ThunderDef = 0;
    m_WindDef = 0;
    m_SkillAtkRate = 0;
    m_LuckyHitRate = 0;
    m_LuckyHitVal = 0;
    m_GreatHitRate = 0;
    m_GreatHitVal = 0;
    m_KillBackHP = 0;
    m_KillBackMP = 0;
    m_DamageReduceRate = 0;
    m_DamageBackRate = 0;
    m_GoldFoundRate = 0;
    m_IgnoreDefRate = 0;
    m_BattleValEx1 = 0;
    m_BattleValEx2 = 0;
    m_BattleValEx3 = 0;
    m_BattleValEx4 = 0;
    m_BattleValEx5 = 0;
}

void Actor::ResetBattleState()
{
    m_AbsorbMask = 0;
    m_AngryNPCList.Clear();
    ClearBattleEffect();
}

void Actor::ChangeHPView(int a, int b, int c, int d, DWORD e, BYTE f, DWORD g, DWORD h)
{
    tagObjChangeHPView view;
    view.ObjID = static_cast<DWORD>(GetID());
    view.ObjType = static_cast<BYTE>(GetGameObjType());
    view.A = a;
    view.B = b;
    view.C = c;
    // Only the low byte of d is sent: 300 would arrive as 44.
    view.D = static_cast<BYTE>(d);
    view.E = e;
    view.F = f;
    view.G = g;
    view.H = h;
    std::string pack;
    view.Write(pack);
    // The size is passed along because the record is binary and may contain zero bytes.
    NotifyAll(pack.data(), static_cast<int>(pack.size()), true, 0);
}
