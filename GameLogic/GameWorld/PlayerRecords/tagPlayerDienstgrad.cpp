/*
 * Generates the rank record's codec.
 */
#include "tagPlayerDienstgrad.h"

#include "FixedRecordCodec.h"

// The order fixes the offsets: 4 + 4 + 8 puts State at 16.
#define MS_TAGPLAYERDIENSTGRAD_FIELDS(NUM, TEXT, BYTES) \
    NUM(DWORD, PlayerID) \
    NUM(DWORD, GradID) \
    NUM(Double, CreateTime) \
    NUM(BYTE, State) \
    NUM(DWORD, ExpireTime) \
    BYTES(Reserved)

MS_FIXED_RECORD_CODEC(tagPlayerDienstgrad, MS_TAGPLAYERDIENSTGRAD_FIELDS)
