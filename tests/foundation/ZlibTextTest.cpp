// Whole zlib streams decompressed with a cap on what they give.
#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

#include "foundation/ZlibText.h"

namespace
{
// Reserves the worst case that compressBound names. compress2 then overwrites size with the length
// really written, and the string is cut to that.
std::string Compress(const std::string& plain)
{
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size(),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

ZlibResult Decompress(const std::string& stream, size_t cap, std::string& out)
{
    return ZlibDecompress(reinterpret_cast<const BYTE*>(stream.data()), stream.size(), cap, out);
}
} // namespace

TEST(ZlibText, StreamsWithinTheCapComeOutWhole)
{
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // three bytes.
    const std::string small("\x01\x02\x03\x00\xFF", 5);
    const std::string big(100000, 'q'); // more than one output chunk
    struct Case
    {
        std::string plain;
        size_t cap;
    };
    // A cap equal to the text's size is enough. Empty text passes even with cap 0, since its
    // stream still has a head and a checksum.
    const Case cases[] = {{small, 5}, {small, 1000}, {big, 100000}, {"", 0}};
    for (const Case& c : cases)
    {
        // Old content shows that the result replaces the string and is not appended to it.
        std::string out = "old";
        EXPECT_EQ(Decompress(Compress(c.plain), c.cap, out), ZlibResult::Ok) << c.plain.size() << " / " << c.cap;
        EXPECT_EQ(out, c.plain);
    }
}

TEST(ZlibText, OversizedGarbledShortAndTrailedStreamsAreRefusedEmpty)
{
    const std::string plain(70000, 'z');
    const std::string stream = Compress(plain);
    struct Case
    {
        const char* what;
        std::string bytes;
        size_t cap;
        ZlibResult result;
    };
    // The garbled cases have a cap with room to spare, so the cap cannot be what refuses them.
    // Cutting three bytes hits only the four-byte checksum at the end: the stream is refused
    // although all its compressed data are there.
    const Case cases[] = {
        {"one byte over the cap", stream, 69999, ZlibResult::TooLarge},
        {"far over a small cap", stream, 16, ZlibResult::TooLarge},
        {"no zlib head", std::string("\x12\x34\x56\x78\x9A", 5), 1000, ZlibResult::Garbled},
        {"cut short", stream.substr(0, stream.size() - 3), 100000, ZlibResult::Garbled},
        {"bytes after the end", stream + "x", 100000, ZlibResult::Garbled},
        {"nothing", "", 100000, ZlibResult::Garbled},
    };
    for (const Case& c : cases)
    {
        std::string out = "old";
        EXPECT_EQ(Decompress(c.bytes, c.cap, out), c.result) << c.what;
        EXPECT_EQ(out, "") << c.what;
    }
}
