/*
 * Generates the truck record's codec.
 */
#include "tagPlayerHorseTable.h"

#include "FixedRecordCodec.h"

// The order must match the packed struct: three DWORDs and HorseLV put TruckRemainTime at byte 13.
#define MS_TAGPLAYERHORSETABLE_FIELDS(NUM, TEXT, BYTES) \
    NUM(DWORD, PlayerID) \
    NUM(DWORD, TruckID) \
    NUM(DWORD, TruckEventID) \
    NUM(BYTE, HorseLV) \
    NUM(DWORD, TruckRemainTime) \
    NUM(BYTE, TruckState) \
    NUM(DWORD, TruckMoney) \
    NUM(BYTE, TruckMoneyType) \
    BYTES(Reserved)

MS_FIXED_RECORD_CODEC(tagPlayerHorseTable, MS_TAGPLAYERHORSETABLE_FIELDS)
