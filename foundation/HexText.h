#pragma once
// Bytes as hexadecimal text: the packet and record bytes quoted in the logs.
#include <string>

// Writes two upper-case digits per byte, each followed by `separator` unless it
// is 0, then a terminating zero. `destSize` is the room at `dest`: only whole
// bytes that fit are written (the text is cut, never the buffer passed), and the
// text is always terminated when destSize > 0. Returns the characters written.
int BinToHex(char* dest, int destSize, const void* data, int count, char separator);

// Each byte as two upper-case digits and a blank, the last byte too:
// exactly 3 x count characters; empty for a count of 0 or below.
std::string BinToHexStr(const void* data, int count);

// As BinToHexStr, but "**" for each byte whose `mask` entry is not 0: the one
// place where log lines hide secret bytes. `mask` holds `count` entries; null
// masks nothing.
std::string MaskedHexStr(const void* data, int count, const unsigned char* mask);
