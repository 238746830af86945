#include "IPY_TeamManager.h"

#include "GameLogic/GameWorld/Player/TeamManager.h"
#include "IPY_Team.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
IPY_Team* ViewOf(Team* team)
{
    return team ? static_cast<IPY_Team*>(team->GetIPYObject()) : nullptr;
}
} // namespace

IPY_TeamManager::~IPY_TeamManager()
{
    m_Instance = nullptr;
}

void IPY_TeamManager::InstallMaker()
{
    ScriptViewHolder<TeamManager>::InstallMaker([](TeamManager& manager) -> ScriptView* {
        auto* view = new IPY_TeamManager();
        view->SetInstance(&manager);
        return view;
    });
}

TeamManager& IPY_TeamManager::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

IPY_Team* IPY_TeamManager::FindTeam(int teamID)
{
    return ViewOf(Bound("IPY_TeamManager::FindTeam").FindTeam(static_cast<DWORD>(teamID)));
}

IPY_Team* IPY_TeamManager::CreateTeam(int teamID)
{
    return ViewOf(Bound("IPY_TeamManager::CreateTeam").CreateTeam(static_cast<DWORD>(teamID)));
}

void IPY_TeamManager::DeleteTeam(int teamID)
{
    Bound("IPY_TeamManager::DeleteTeam").DeleteTeam(static_cast<DWORD>(teamID));
}
