/*
 * Generates the GM operation record's codec.
 */
#include "tagGMOper.h"

#include "FixedRecordCodec.h"

// List order is byte order: EndTime follows 4 + 1 + 8 bytes.
#define MS_TAGGMOPER_FIELDS(NUM, TEXT, BYTES) \
    NUM(DWORD, PlayerID) \
    NUM(BYTE, Oper) \
    NUM(Double, StartTime) \
    NUM(Double, EndTime) \
    TEXT(GMAccID) \
    TEXT(Msg) \
    BYTES(Reserved)

MS_FIXED_RECORD_CODEC(tagGMOper, MS_TAGGMOPER_FIELDS)
