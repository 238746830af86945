// Writes backups of 50 entries of 20,000 bytes to the file named by its
// argument, one after the other, until it is killed. Backup n holds n in the
// first 4 bytes of every entry, the rest of each entry drawn from n, so that
// it does not compress away and its write takes a while. After each write it
// prints n on a line of its own.
#include <cstdio>
#include <string>

#include "GameLogic/Controlers/DataSaveWriter.h"
#include "foundation/Crc32.h"
#include "foundation/LogFront.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    GetLog();
    const std::string path = argv[1];
    for (unsigned n = 1;; ++n)
    {
        std::string record;
        auto u8 = [&record](unsigned v) { record.push_back(static_cast<char>(v & 0xFF)); };
        auto u16 = [&](unsigned v) { u8(v); u8(v >> 8); };
        auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
        u16(0xFFC4);
        u32(0);
        u8(0);
        u16(50);
        unsigned seed = n * 2654435761u + 1;
        for (int e = 0; e < 50; ++e)
        {
            u32(20000);
            u32(n);
            for (int i = 4; i < 20000; ++i)
            {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                u8(seed);
            }
        }
        const DWORD crc = CRC32(65416, record.data() + 7, static_cast<int>(record.size()) - 7);
        for (int i = 0; i < 4; ++i)
            record[static_cast<size_t>(2 + i)] = static_cast<char>(crc >> (8 * i));
        if (!DataSaveWriter::GetInstance().WriteMemoryToFile(path, record.data(), record.size()))
            return 1;
        std::printf("%u\n", n);
        std::fflush(stdout);
    }
}
