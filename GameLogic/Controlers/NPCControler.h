#pragma once
// The NPCs of one world copy: when they move, when bosses and summons refresh
// their sight, and when the copy's NPCs are handed to the scripts. The AI
// itself is in class scripts; this controller only fills the copy's
// active-NPC list that those scripts read and queues them.
//
// Ticks (interval at construction, ms): 0 (1000) the active-NPC list and
// "NormalNPCControler"; 1 (500) "BossSummonNPCControler"; 2 (500) no work;
// 3 (200) sight of bosses and summons; 4 (300) normal NPCs move; 5 (75)
// bosses, summons, trucks and pets move; 6 (3000) "NPCRefreshControler",
// which runs even in an idle copy (RunNPCRefreshPoint).
#include "IGameControler.h"

class NPCControler : public IGameControler
{
public:
    enum Tick
    {
        tkBackground = 0,
        tkBossProcess = 1,
        tkNormalNPCSyn = 2,
        tkBossSyn = 3,
        tkNormalNPCWalk = 4,
        tkBossWalk = 5,
        tkRefresh = 6,
    };

    NPCControler();

    void OnProcess(DWORD now) override;
    // Fills the copy's active-NPC list with the NPCs due for processing: the
    // normal NPCs, then the summons without an owner.
    void Filter(DWORD now);
    // Queues "NPCRefreshControler" when tick 6 fires.
    void RunNPCRefreshPoint(DWORD now);

    void SetBackgroundInterval(DWORD ms) { m_TickManager.SetTick(tkBackground, ms); }
    void SetBossProcessInterval(DWORD ms) { m_TickManager.SetTick(tkBossProcess, ms); }
    void SetNormalNPCSynInterval(DWORD ms) { m_TickManager.SetTick(tkNormalNPCSyn, ms); }
    void SetBossSynInterval(DWORD ms) { m_TickManager.SetTick(tkBossSyn, ms); }
    void SetNormalNPCWalkInterval(DWORD ms) { m_TickManager.SetTick(tkNormalNPCWalk, ms); }
    void SetBossWalkInterval(DWORD ms) { m_TickManager.SetTick(tkBossWalk, ms); }
    void SetRefreshTick(DWORD ms) { m_TickManager.SetTick(tkRefresh, ms); }
};
