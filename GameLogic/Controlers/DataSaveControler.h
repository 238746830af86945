#pragma once
// The server-wide controller of saving. What stands of it here is its frame
// (tick 0 of 18,000,000 ms, never consulted; tick 1 the backup interval,
// 60,000,000 ms until the settings give one), the cost of the last backup
// that the shared block publishes, and the requests that the map manager
// writes into the shared block, taken at every pass. The daily save and the
// real-time backup are the saving work's and join OnProcess with it.
#include "IGameControler.h"

class DataSaveControler : public IGameControler
{
public:
    enum Tick
    {
        tkUnused = 0,
        tkBackup = 1,
    };

    DataSaveControler();

    void OnProcess(DWORD now) override;

    // The map manager's requests in the shared block: a stop request sets the
    // map's stop flag, an error reset request leaves the logger's error state
    // and sets the server state to 3 (map initialised); each request word is
    // cleared once acted on. Nothing without a mapped block.
    void ProcessShareMemRequests();

    // The backup interval; only intervals above 10000 ms are taken.
    void SetBackupInterval(int32_t ms);
    DWORD GetBackupInterval();
    // Duration of the last real-time backup, in ms.
    float GetBackupCostMs() const { return m_BackupCostMs; }

private:
    float m_BackupCostMs = 0;
};
