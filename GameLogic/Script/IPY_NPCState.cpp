// The NPC view: the NPC's own state (HP words, level, action and its ticks,
// speed, flags, model mark) and the refresh point the map placed it at.
#include "IPY_NPCRows.h"

#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/GameDataRecords.h"

// The shared-data library's positions hand out no view of this server's: the
// script gets the record's bare handle. These two name no call; an unbound
// view still fails the NPC's assertion rather than reading nothing.
IPY_ZvRefreshPos* IPY_NPC::GetRefreshPosAt(int index)
{
    IPY_ASSERT(m_Instance);
    return const_cast<IPY_ZvRefreshPos*>(m_Instance->GetRefreshPos(index));
}

IPY_ZvPatrolPos* IPY_NPC::GetPatrolPosAt(int index)
{
    IPY_ASSERT(m_Instance);
    return const_cast<IPY_ZvPatrolPos*>(m_Instance->GetPatrolPos(index));
}

namespace
{
// One position list of the NPC's refresh point as the map's data writes it,
// "x,y" for each position joined by ";"; empty without a refresh point.
template <class Position>
std::string PositionsText(const tagZorvRefreshPoint* point, std::vector<Position> tagZorvRefreshPoint::*list)
{
    std::string text;
    if (!point)
        return text;
    for (const Position& pos : point->*list)
    {
        if (!text.empty())
            text += ';';
        text += std::to_string(pos.PosX) + ',' + std::to_string(pos.PosY);
    }
    return text;
}
} // namespace

IPY_DEFINE(IPY_NPC_STATE_ROWS)
