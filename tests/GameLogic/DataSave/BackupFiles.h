#pragma once
// Backup files as the tests plant and read them: zlib itself compresses and
// decompresses here and computes the CRC, so that nothing of the server's
// own writer or reader decides what a test expects.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <zlib.h>

#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"

// The start value of the backup's CRC.
constexpr uLong kBackupMark = 65416;

inline std::string Deflate(const std::string& bytes)
{
    uLongf room = compressBound(bytes.size());
    std::string out(room, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &room, reinterpret_cast<const Bytef*>(bytes.data()),
                       bytes.size()),
              Z_OK);
    out.resize(room);
    return out;
}

// The decompressed content of a file; "<not zlib>" when it is none, "" when
// the file is missing.
inline std::string Inflate(const std::string& path)
{
    const std::string packed = TempDir::Read(path);
    if (packed.empty())
        return std::string();
    z_stream zs{};
    inflateInit(&zs);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    int rc = Z_OK;
    while (rc == Z_OK)
    {
        char chunk[65536];
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zs.avail_out);
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END && zs.avail_in == 0 ? out : std::string("<not zlib>");
}

// A backup: Version, the CRC from the mark over everything from Count on,
// Flag 0, Count, then each entry as its 4-byte length and its bytes.
inline std::string Backup(uint16_t version, const std::vector<std::string>& entries)
{
    Bytes body;
    body.u16(static_cast<uint16_t>(entries.size()));
    for (const std::string& e : entries)
        body.u32(static_cast<uint32_t>(e.size())).raw(e);
    const uLong crc = crc32(kBackupMark, reinterpret_cast<const Bytef*>(body.b.data()), body.b.size());
    return Bytes().u16(version).u32(static_cast<uint32_t>(crc)).u8(0).raw(body.b);
}

// A player's record (846 bytes) with his ID and the map he is on, the rest
// filler: how a save body opens.
inline std::string PlayerRecord(uint32_t playerID, uint32_t realMapID)
{
    constexpr size_t kRecordLength = 846;
    constexpr size_t kRealMapIDAt = 236;
    std::string record = Bytes().u32(playerID).raw(std::string(kRecordLength - 4, '\x11')).b;
    record.replace(kRealMapIDAt, 4, Bytes().u32(realMapID).b);
    return record;
}

// A save entry of the backup: a save packet (81, 2, reason 0, the CRC-32 of
// the body, 0) whose body is a player's record with his ID and hosted map,
// then `rest` bytes.
inline std::string Entry(uint32_t playerID, size_t rest)
{
    const std::string body = PlayerRecord(playerID, 101) + std::string(rest, static_cast<char>('a' + playerID % 26));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
    return Bytes().u8(81).u8(2).u8(0).u32(static_cast<uint32_t>(crc)).u8(0).raw(body).b;
}

// The permission bits of a file; -1 when it is missing.
inline int FileMode(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

inline bool FileExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}
