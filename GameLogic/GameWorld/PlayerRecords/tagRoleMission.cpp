/*
 * Generates the mission record's codec.
 */
#include "tagRoleMission.h"

#include "FixedRecordCodec.h"

// The order fixes the offsets: three DWORDs put MissionState at byte 12.
#define MS_TAGROLEMISSION_FIELDS(NUM, TEXT, BYTES) \
    NUM(DWORD, PlayerID) \
    NUM(DWORD, MissionID) \
    NUM(DWORD, State) \
    NUM(WORD, MissionState) \
    NUM(WORD, DescriptionIndex) \
    BYTES(Reserved)

MS_FIXED_RECORD_CODEC(tagRoleMission, MS_TAGROLEMISSION_FIELDS)
