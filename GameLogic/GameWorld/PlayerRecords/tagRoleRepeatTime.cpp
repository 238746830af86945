/*
 * Generates the repeat event record's codec.
 */
#include "tagRoleRepeatTime.h"

#include "FixedRecordCodec.h"

// Order is layout: 4 + 2 puts TickCount at byte 6.
#define MS_TAGROLEREPEATTIME_FIELDS(NUM, TEXT, BYTES) \
    NUM(DWORD, PlayerID) \
    NUM(WORD, EventID) \
    NUM(WORD, TickCount) \
    BYTES(Reserved)

MS_FIXED_RECORD_CODEC(tagRoleRepeatTime, MS_TAGROLEREPEATTIME_FIELDS)
