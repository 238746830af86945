#pragma once
// Whole zlib streams: those that the other servers send (the reloaded game
// tables) and the saved files of the real-time backup. The output of a
// decompression is capped: a stream is small on the wire but may claim any
// size, and the server must not hand its memory to whoever sends it.
#include <cstddef>
#include <string>

#include "BaseType.h"

enum class ZlibResult
{
    Ok,
    Garbled,  // not a zlib stream, cut short, or bytes after its end
    TooLarge, // decompresses to more than the cap
};

// Decompresses the one zlib stream that fills data[0 .. size) into `out`
// (replacing what it held). Anything but Ok leaves `out` empty.
ZlibResult ZlibDecompress(const BYTE* data, size_t size, size_t maxOut, std::string& out);

// Compresses `size` bytes into one zlib stream at the default level, into
// `out` (replacing what it held). False (and `out` empty) when zlib refuses.
bool ZlibCompress(const void* data, size_t size, std::string& out);
