#include "IPY_SummonNPC.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "IPY_RolePet.h"
#include "IPY_Truck.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_SummonNPC::~IPY_SummonNPC() { m_SummonInstance = nullptr; }

void IPY_SummonNPC::SetSummonInstance(SummonNPC* instance)
{
    m_SummonInstance = instance;
    IPY_NPC::SetInstance(instance);
}

// One maker for the summon's whole family: whatever list a truck or a pet is
// found through, the summon view it hands out is of its own kind.
void IPY_SummonNPC::InstallMaker()
{
    ScriptViewHolder<SummonNPC>::InstallMaker([](SummonNPC& summon) -> ScriptView* {
        if (auto* truck = dynamic_cast<Truck*>(&summon))
        {
            auto* view = new IPY_Truck();
            view->SetTruckInstance(truck);
            return view;
        }
        if (auto* pet = dynamic_cast<RolePet*>(&summon))
        {
            auto* view = new IPY_RolePet();
            view->SetInstance(pet);
            return view;
        }
        auto* view = new IPY_SummonNPC();
        view->SetSummonInstance(&summon);
        return view;
    });
}

IPY_SummonNPC* IPY_SummonNPC::ViewOf(SummonNPC* summon)
{
    return summon ? dynamic_cast<IPY_SummonNPC*>(summon->GetSummonIPYObject()) : nullptr;
}

SummonNPC& IPY_SummonNPC::BoundSummon(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_SummonInstance);
    return *m_SummonInstance;
}

// The owner view is asserted under the call's name again, after the summon.
void IPY_SummonNPC::SetOwner(IPY_GameObj* owner)
{
    SummonNPC& s = BoundSummon("IPY_SummonNPC::SetOwner");
    if (!owner)
    {
        s.SetOwner(nullptr);
        return;
    }
    GameObj* curObj = owner->GetBaseInstance();
    SetTracePoint("IPY_SummonNPC::SetOwner");
    IPY_ASSERT(curObj);
    s.SetOwner(curObj);
}

#define IPY_VIEW IPY_SummonNPC
#undef IPY_FRAME
#define IPY_FRAME BoundSummon
#define IPY_BOUND s
IPY_DEFINE(IPY_SUMMONNPC_OVERRIDES_ROWS)
IPY_DEFINE(IPY_SUMMONNPC_VIRTUALS_ROWS)
IPY_DEFINE(IPY_SUMMONNPC_ROWS)
