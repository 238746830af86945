#include "NPCControler.h"

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "ShareDefine/ProfileBracket.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/LogFront.h"

namespace
{
// Every object of one of the manager's lists, by position from 0.
template <class Obj, class Step>
void ForEach(NPCManager* npcs, int32_t (NPCManager::*count)() const, Obj* (NPCManager::*at)(int32_t) const,
             Step step)
{
    const int32_t n = (npcs->*count)();
    for (int32_t i = 0; i < n; ++i)
        if (Obj* obj = (npcs->*at)(i))
            step(obj);
}

// The step of a living object in use: a free slot or a dead one is skipped.
template <class Obj>
bool InUseAndAlive(Obj* obj)
{
    return !obj->IsEmpty() && obj->IsAlive();
}

// Every object of a list in use (and alive, when asked) moves toward its
// destination.
template <class Obj>
void UpdateAll(NPCManager* npcs, int32_t (NPCManager::*count)() const, Obj* (NPCManager::*at)(int32_t) const,
               const char* bracket, DWORD now, bool aliveOnly)
{
    ProfileBracket b(bracket);
    ForEach(npcs, count, at, [&](Obj* obj) {
        if (aliveOnly ? InUseAndAlive(obj) : !obj->IsEmpty())
            obj->UpdatePos(now);
    });
}
} // namespace

NPCControler::NPCControler()
{
    SetName("NPCControler");
    m_TickManager.SetTick(tkBackground, 1000);
    m_TickManager.SetTick(tkBossProcess, 500);
    m_TickManager.SetTick(tkNormalNPCSyn, 500);
    m_TickManager.SetTick(tkBossSyn, 200);
    m_TickManager.SetTick(tkNormalNPCWalk, 300);
    m_TickManager.SetTick(tkBossWalk, 75);
    m_TickManager.SetTick(tkRefresh, 3000);
}

void NPCControler::OnProcess(DWORD now)
{
    ProfileBracket bracket("NPCControler::OnProcess");
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->Fatal("NPCControler::OnProcess curGameWorld == NULL");
        return;
    }
    NPCManager* npcs = world->GetNPCManager();
    if (IsTickUp(tkNormalNPCWalk, now))
        UpdateAll(npcs, &NPCManager::GetNormalNPCCount, &NPCManager::GetNormalNPCAt,
                  "NPCControler::UpdateNormalNPCPos", now, true);

    if (IsTickUp(tkBossWalk, now))
    {
        UpdateAll(npcs, &NPCManager::GetBossCount, &NPCManager::GetBossAt, "NPCControler::BossUpdatePos", now, true);
        UpdateAll(npcs, &NPCManager::GetSummonNPCCount, &NPCManager::GetSummonNPCAt,
                  "NPCControler::UpdateSummonNPCPos", now, true);
        UpdateAll(npcs, &NPCManager::GetTruckCount, &NPCManager::GetTruckAt, "NPCControler::UpdateTruckPos", now,
                  true);
        // A pet moves with its owner whatever its HP.
        UpdateAll(npcs, &NPCManager::GetPetCount, &NPCManager::GetPetAt, "NPCControler::UpdatePetPos", now, false);
    }

    // Tick 2 has no work; testing it keeps its timer running as the others do.
    IsTickUp(tkNormalNPCSyn, now);

    if (IsTickUp(tkBossSyn, now))
    {
        ProfileBracket b("NPCControler::BossRefreshView");
        ForEach(npcs, &NPCManager::GetBossCount, &NPCManager::GetBossAt,
                [&](GameNPC* boss) {
                    if (!InUseAndAlive(boss) || !boss->GetHasViewer())
                        return;
                    boss->RefreshView();
                    // Seen by nobody any more: it gets no refresh until a
                    // player sees it again, which marks it anew.
                    if (boss->GetAttentionCount() == 0)
                        boss->SetHasViewer(false);
                });
        ForEach(npcs, &NPCManager::GetSummonNPCCount, &NPCManager::GetSummonNPCAt,
                [&](SummonNPC* summon) {
                    if (InUseAndAlive(summon))
                        summon->RefreshView();
                });
    }

    if (IsTickUp(tkBossProcess, now))
    {
        if (npcs->GetBossCount() > 0 || npcs->GetSummonNPCCount() > 0 || npcs->GetTruckCount() > 0 ||
            npcs->GetPetCount() > 0)
        {
            ProfileBracket b("NPCControler::RunBossSummonNPCScript");
            GetClientScriptLoader()->RunBossSummonScript("BossSummonNPCControler", static_cast<int32_t>(now));
        }
    }

    if (IsTickUp(tkBackground, now))
    {
        npcs->ClearActiveNPC();
        Filter(now);
        if (npcs->GetActiveNPCCount() > 0)
        {
            ProfileBracket b("NPCControler::RunNPCBackgroundScript");
            GetClientScriptLoader()->RunNPCBackgroundScript("NormalNPCControler", static_cast<int32_t>(now));
        }
    }
}

void NPCControler::Filter(DWORD now)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->Error("NPCControler::Filter curGameWorld == NULL");
        return;
    }
    NPCManager* npcs = world->GetNPCManager();
    ForEach(npcs, &NPCManager::GetNormalNPCCount, &NPCManager::GetNormalNPCAt,
            [&](GameNPC* npc) {
                if (npc->IsNeedProcess(now))
                    npcs->AddActiveNPC(npc);
            });
    // A summon with an owner is driven by its owner's scripts, never by the
    // copy's NPC AI.
    ForEach(npcs, &NPCManager::GetSummonNPCCount, &NPCManager::GetSummonNPCAt,
            [&](SummonNPC* summon) {
                if (!summon->GetOwner() && summon->IsNeedProcess(now))
                    npcs->AddActiveNPC(summon);
            });
}

void NPCControler::RunNPCRefreshPoint(DWORD now)
{
    if (!IsTickUp(tkRefresh, now))
        return;
    ProfileBracket b("NPCControler::RunNPCRefreshPoint");
    GetClientScriptLoader()->RunNPCRefreshScript("NPCRefreshControler", static_cast<int32_t>(now));
}
