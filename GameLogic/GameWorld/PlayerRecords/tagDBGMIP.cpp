/*
 * Generates the address record's clearing, reading and writing from one field list.
 */
#include "tagDBGMIP.h"

#include "FixedRecordCodec.h"

#define MS_TAGDBGMIP_FIELDS(NUM, TEXT, BYTES) \
    TEXT(AccID) \
    TEXT(IP) \
    BYTES(Reserved)

MS_FIXED_RECORD_CODEC(tagDBGMIP, MS_TAGDBGMIP_FIELDS)
