#include "tagDSAccount.h"

#include "FixedRecordCodec.h"

// Every field in wire order, once: NUM(kind, name) for a number, TEXT(name)
// for a text whose last byte the reader forces to 0, BYTES(name) for bytes
// kept as they came.
#define MS_DSACCOUNT_FIELDS(NUM, TEXT, BYTES) \
    TEXT(AccID) \
    TEXT(ReservedText65) \
    TEXT(ReservedText98) \
    BYTES(Reserved131) \
    NUM(BYTE, Adult) \
    TEXT(ReservedText136) \
    NUM(BYTE, IsPresentee) \
    NUM(BYTE, TelLockState) \
    TEXT(PushClientID) \
    BYTES(Reserved191) \
    TEXT(Operator) \
    NUM(DWORD, AreaID) \
    TEXT(ReservedText223) \
    TEXT(LastLoginTime) \
    TEXT(ReservedText271) \
    TEXT(ReservedText286) \
    NUM(BYTE, Reserved310) \
    TEXT(DeviceFlag) \
    TEXT(ClientVersion) \
    BYTES(Reserved369)

MS_FIXED_RECORD_CODEC(tagDSAccount, MS_DSACCOUNT_FIELDS)
