/*
 * Runs whole zlib streams through memory. Decompression goes chunk by chunk and checks the cap
 * before each append, so the output never outgrows it; compression reserves the worst case and
 * makes one call.
 */
#include "ZlibText.h"

#include <climits>
#include <zlib.h>

ZlibResult ZlibDecompress(const BYTE* data, size_t size, size_t maxOut, std::string& out)
{
    out.clear();
    // zlib counts input in a 32-bit uInt; a larger size would be cut by the cast below.
    if (size > UINT_MAX)
        return ZlibResult::Garbled;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return ZlibResult::Garbled;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    char chunk[16384];
    int rc = Z_OK;
    ZlibResult result = ZlibResult::Ok;
    while (rc == Z_OK)
    {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
        {
            result = ZlibResult::Garbled; // bad data, or input ended before the stream did
            break;
        }
        const size_t got = sizeof chunk - zs.avail_out;
        // Cannot wrap, since out never holds more than maxOut. With a cap of 20000 and 16384 bytes
        // held, a chunk of up to 3616 still passes.
        if (got > maxOut - out.size())
        {
            result = ZlibResult::TooLarge;
            break;
        }
        out.append(chunk, got);
    }
    // Input left after the stream's end means the data was not exactly one stream.
    if (result == ZlibResult::Ok && zs.avail_in != 0)
        result = ZlibResult::Garbled;
    inflateEnd(&zs);
    if (result != ZlibResult::Ok)
        out.clear();
    return result;
}

bool ZlibCompress(const void* data, size_t size, std::string& out)
{
    out.clear();
    if (size > UINT_MAX || (!data && size != 0))
        return false;
    uLongf room = compressBound(static_cast<uLong>(size));
    out.resize(room);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &room, static_cast<const Bytef*>(data),
                  static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) != Z_OK)
    {
        out.clear();
        return false;
    }
    // compress2 has set room to the bytes really written.
    out.resize(room);
    return true;
}
