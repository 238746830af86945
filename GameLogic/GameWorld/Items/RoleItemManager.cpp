#include "RoleItemManager.h"

#include <cstdio>

#include "GameWorldUniverse.h"
#include "ShareDefine/ServerCommon.h"

RoleItemManager::RoleItemManager()
    : m_Packs(true, 10)
{
}

void RoleItemManager::Init()
{
    // The map manager keeps the configuration open with its section selected.
    MemConfig* config = curGameWorldManager()->GetMemConfig();
    const int32_t typeCount = config->ReadInteger("PackTypeCnt", 0);
    if (typeCount == 0)
    {
        LogObjectError(0, 0, "RoleItemManager::Init, PackTypeCnt ==0 ,Please Check the Cofig for PackCount");
        return;
    }
    InitPackType(typeCount);
    for (int32_t i = 0; i < typeCount; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof key, "PackCnt%02d", i);
        GetPack(i)->InitItems(config->ReadInteger(key, 0));
    }
}

void RoleItemManager::InitPackType(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        m_Packs.Add(new RolePack(m_Owner, i), false);
}
