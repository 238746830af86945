#include "DataSaveControler.h"

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/MapServerData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

namespace
{
constexpr int32_t kMinBackupInterval = 10000;
} // namespace

DataSaveControler::DataSaveControler()
{
    m_TickManager.SetTick(tkUnused, 18000000);
    m_TickManager.SetTick(tkBackup, 60000000);
}

void DataSaveControler::OnProcess(DWORD now)
{
    (void)now;
    ProcessShareMemRequests();
}

void DataSaveControler::ProcessShareMemRequests()
{
    GameWorldManager* manager = curGameWorldManager();
    MapServerData* view = manager->GetMapServerData();
    tagMapServerData* data = view ? view->GetData() : nullptr;
    if (!data)
        return;
    // Each word is read once and cleared at once: a request the manager writes
    // again before it is cleared is taken once.
    if (data->StopRequest != 0)
    {
        data->StopRequest = 0;
        manager->SetStopRequested(true);
    }
    if (data->ErrorResetRequest != 0)
    {
        data->ErrorResetRequest = 0;
        GetLog()->ClearErrorState();
        manager->SetServerState(mssRunning);
    }
}

void DataSaveControler::SetBackupInterval(int32_t ms)
{
    if (ms > kMinBackupInterval)
        m_TickManager.SetTick(tkBackup, static_cast<DWORD>(ms));
}

DWORD DataSaveControler::GetBackupInterval()
{
    TickObj* tick = m_TickManager.GetTick(tkBackup);
    return tick ? tick->GetInterval() : 0;
}
