/*
 * Forwards script calls to a player's mission. Names that create or change a property pass through
 * SavedName first, while reads and deletion take them unchecked.
 */
#include "IPY_RoleMission.h"

#include <string>

#include "GameLogic/GameWorld/Missions/RoleMission.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_RoleMission, RoleMission)

std::string IPY_RoleMission::SavedName(const char* name)
{
    std::string text = ipy::Text(name);
    // The limit counts bytes, and a name of exactly MaxKeyLength still passes; asserting here
    // stops the call before the mission is touched.
    IPY_ASSERT(text.size() <= RoleMission::MaxKeyLength);
    return text;
}

std::string IPY_RoleMission::NameAt(const RoleMission& mission, int index)
{
    const tagMissionProperty* property = mission.GetPropertyByIndex(index);
    return property ? property->PropertyKey : std::string();
}

int IPY_RoleMission::ValueAt(const RoleMission& mission, int index)
{
    const tagMissionProperty* property = mission.GetPropertyByIndex(index);
    return property ? property->PropertyValue : 0;
}

#define IPY_VIEW IPY_RoleMission
#define IPY_BOUND m
IPY_DEFINE(IPY_ROLEMISSION_ROWS)
