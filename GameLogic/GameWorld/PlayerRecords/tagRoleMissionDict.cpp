/*
 * Generates the mission property record's codec.
 */
#include "tagRoleMissionDict.h"

#include "FixedRecordCodec.h"

// DictValue is signed but travels as a DWORD: -1 goes as 0xFFFFFFFF.
#define MS_TAGROLEMISSIONDICT_FIELDS(NUM, TEXT, BYTES) \
    NUM(DWORD, PlayerID) \
    NUM(DWORD, MissionID) \
    TEXT(DictName) \
    NUM(DWORD, DictValue) \
    BYTES(Reserved)

MS_FIXED_RECORD_CODEC(tagRoleMissionDict, MS_TAGROLEMISSIONDICT_FIELDS)
