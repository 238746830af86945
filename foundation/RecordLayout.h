#pragma once
// The field table of a byte-packed record, made by the record generator from
// the record's declaration: every field in wire order with its name, kind,
// width and place. Script views, tests and the log dump walk it; nothing here
// reads or writes a record.
#include "BaseType.h"

enum RecordFieldKind : BYTE
{
    RecordFieldU8,
    RecordFieldU16,
    RecordFieldU32,
    RecordFieldI8,
    RecordFieldI16,
    RecordFieldI32,
    RecordFieldF64,
    RecordFieldText,      // GBK text of a fixed width; the reader forces its last byte to 0
    RecordFieldBytes,     // bytes of a fixed width, kept as they came
    RecordFieldLenText,   // a text whose length is an earlier field
    RecordFieldLenBytes,  // bytes whose length is an earlier field
    RecordFieldNumbers,   // numbers (Element) whose count is an earlier field
    RecordFieldRecords,   // nested records (Nested) whose count is an earlier field
};

enum RecordFieldFlag : BYTE
{
    RecordFieldSecret = 1,  // a password, token or key: log dumps write `*` for its bytes
    RecordFieldHead = 2,    // a head byte that picks the record (group and type)
    RecordFieldZero = 4,    // always written 0, skipped when read
};

struct tagRecordLayout;

struct tagRecordField
{
    const char* Name;
    // Where the field starts when every variable part before it is empty; the
    // real place follows the lengths and counts before it in the bytes.
    int Offset;
    // Bytes of one element (one character of a text).
    int Width;
    // Elements of a fixed field: 1 for a number, the width of a text, the
    // length of a fixed array; 0 when an earlier field (LengthField) says.
    int Count;
    RecordFieldKind Kind;
    // The number kind of each element of a RecordFieldNumbers; else Kind.
    RecordFieldKind Element;
    BYTE Flags;
    // Index of the field that holds this field's length or count; -1 if none.
    int LengthField;
    // The layout of each element of a RecordFieldRecords; else null.
    const tagRecordLayout& (*Nested)();
};

struct tagRecordLayout
{
    const char* Name;
    const tagRecordField* Fields;
    int FieldCount;
    // The bytes of the fixed fields: the whole record when Fixed.
    int MinLength;
    bool Fixed;
    // Some field, or a field of a nested record, is secret.
    bool HasSecret;
};
