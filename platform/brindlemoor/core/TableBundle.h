#pragma once
// A bundle of table files in one buffer, as the system data arrive from the game
// server and as the shared tables lie in the shared block (data/FORMATS.md):
// entries of a 1-byte name length, the file name, a 32-bit little-endian text
// length and the text, to the end of the buffer.
#include <string>
#include <utility>
#include <vector>

#include "foundation/BaseType.h"

// The entries in order; throws GameDataError naming source and the entry's offset
// when an entry is cut short, has an empty name or repeats a name.
std::vector<std::pair<std::string, std::string>> ReadTableBundle(const BYTE* data, size_t size,
                                                                 const std::string& source);
// Names must be 1 .. 255 bytes long.
std::string MakeTableBundle(const std::vector<std::pair<std::string, std::string>>& entries);
