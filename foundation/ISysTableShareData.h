#pragma once
// The block that the map servers of one machine share through the shared-data
// library: the load states of the system data and of the script data, the
// checksum of the data in force and the re-init flag of a reload. Reached through
// GetSysTableShareData (GameDataLib.h). Writers hold the share lock
// (GameData_ShareLock) while they change it.
#include <cstddef>

#include "BaseType.h"

enum TShareDataLoadState : int32_t
{
    sdlNone = 0,
    sdlLoading = 1, // requested, not received yet
    sdlLoaded = 2,
};

// The head of the shared block, 128 bytes, little-endian.
#pragma pack(push, 1)
struct tagSysTableShareHeader
{
    DWORD Magic;                // 0: kSysTableShareMagic
    DWORD Version;              // 4: 1
    DWORD GameDataInitState;    // 8: TShareDataLoadState of the system data
    DWORD PyShareDataInitState; // 12: TShareDataLoadState of the script data
    DWORD ManagerWindow;        // 16: the map manager's window, 0 while there is none
    DWORD DataSize;             // 20: bytes of the shared table bundle in force
    DWORD DataSerial;           // 24: the bundle in force, 0 while none; raised by each rewrite
    BYTE Reserved1[80];         // 28
    DWORD DataCheckSum;         // 108: checksum of the data in force
    DWORD ReInitFlag;           // 112: 1 once a reload has rebuilt the shared tables
    BYTE Reserved2[12];         // 116
};
#pragma pack(pop)
static_assert(sizeof(tagSysTableShareHeader) == 128, "the shared head is 128 bytes");
static_assert(offsetof(tagSysTableShareHeader, DataCheckSum) == 108 &&
                  offsetof(tagSysTableShareHeader, ReInitFlag) == 112,
              "checksum at byte 108, re-init flag at byte 112");

constexpr DWORD kSysTableShareMagic = 0x48534D42; // "BMSH"

class ISysTableShareData
{
public:
    virtual tagSysTableShareHeader* GetShareHeader() = 0;
    virtual DWORD GetManagerWindow() = 0;
    virtual int GetGameDataInitState() = 0;
    virtual void SetPyShareDataInitState(int state) = 0;
    virtual int GetPyShareDataInitState() = 0;
    // Another map server has reloaded the shared item tables: take them into this
    // server's tables and keep the checksum.
    virtual void Refresh(DWORD checksum) = 0;
    virtual void SetGameDataInitState(int state) = 0;

protected:
    virtual ~ISysTableShareData() = default;
};
