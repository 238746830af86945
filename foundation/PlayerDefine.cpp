#include "PlayerDefine.h"

#include <cstdint>

// The arithmetic is done on unsigned 32-bit values so that it wraps the way the
// scripts' 32-bit integers did, never overflowing a signed int.

int MakePetID(DWORD ownerID, int petIndex)
{
    return static_cast<int32_t>(static_cast<DWORD>(petIndex) + ownerID * Def_Player_Pet_ID_Rate + 1u);
}

int ExtractPetIndex(DWORD petID, DWORD ownerID)
{
    return static_cast<int32_t>(petID - ownerID * Def_Player_Pet_ID_Rate - 1u);
}

std::optional<int32_t> MakeTruckID(int32_t ownerID)
{
    const int64_t id = int64_t{ownerID} * Def_Player_Truck_ID_Rate;
    if (id < INT32_MIN || id > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(id);
}

int MakeRolePetPackIndex(int index)
{
    return static_cast<int32_t>(static_cast<DWORD>(index) + static_cast<DWORD>(rptPetEquip1));
}

int GetItemUserDataType(int value)
{
    return value % 2 != 0 ? 1 : 0;
}

int JobCanUseItem(int job, int jobMask)
{
    // job & 31 is job modulo 32 for negative jobs as well.
    return (static_cast<DWORD>(jobMask) >> (static_cast<DWORD>(job) & 31u)) & 1u ? 1 : 0;
}
