#pragma once
// The account record of a player: 381 bytes, packed, little-endian. It
// arrives in a buffer of its own at login and stays with the player; the map
// server never saves it. Texts are GBK byte arrays whose last byte the reader
// forces to 0. The fields named Reserved... belong to the database server:
// kept as they came.
#include <cstddef>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagDSAccount
{
    static constexpr int Length = 381;

    char AccID[65];
    char ReservedText65[33];
    char ReservedText98[33];
    BYTE Reserved131[4];
    BYTE Adult;
    char ReservedText136[20];
    BYTE IsPresentee;
    BYTE TelLockState;
    char PushClientID[33];
    BYTE Reserved191[8];
    char Operator[20];
    DWORD AreaID;
    char ReservedText223[28];
    char LastLoginTime[20];
    char ReservedText271[15];
    char ReservedText286[24];
    BYTE Reserved310;
    char DeviceFlag[33];
    char ClientVersion[25];
    BYTE Reserved369[12];

    // Zero-filled.
    tagDSAccount();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 381 refuses the record
    // (0, the record stays zero), one above 381 takes the first 381 bytes and
    // logs the given bytes; 0 takes 381 bytes unchecked. Bytes beyond `avail`
    // are never read: fewer than 381 refuse the record. Returns 381, or 0.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 381 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagDSAccount) == tagDSAccount::Length, "the account record is 381 bytes on the wire");
static_assert(offsetof(tagDSAccount, Adult) == 135 && offsetof(tagDSAccount, TelLockState) == 157);
static_assert(offsetof(tagDSAccount, AreaID) == 219 && offsetof(tagDSAccount, ClientVersion) == 344);
