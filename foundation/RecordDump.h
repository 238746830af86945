#pragma once
// The hex text of a record's bytes for a log line, given the record's field
// table: each byte as two upper-case digits and a blank, as BinToHexStr writes
// them, but "**" for every byte of a field marked secret. The bytes may be cut
// short or run long: a secret field is masked wherever its bytes fall, and
// when the lengths and counts in a record with secrets do not lead exactly to
// the end of the bytes, everything from its first variable part on is masked,
// since the secret's place can no longer be trusted.
#include <string>

#include "RecordLayout.h"

std::string RecordHexStr(const tagRecordLayout& layout, const void* data, int count);

// A block of records of one layout, one after another, behind `leading` bytes
// that belong to none of them (a count): each record masked as above.
std::string RecordListHexStr(const tagRecordLayout& layout, const void* data, int count, int leading);

// As RecordHexStr, or plain BinToHexStr when no field table is known.
std::string RecordHexStr(const tagRecordLayout* layout, const void* data, int count);
