// Feeds arbitrary bytes to the frame reader of the game-process library, the
// same code that reads the GameServer's stream. Oracles:
//  - bytes fed whole or in chunks give the same frames and the same verdict;
//  - after a bad frame nothing more comes out;
//  - the frames handed out, written again, are exactly the bytes they came from.
// The first input byte chooses the chunk size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/tollgrove/FrameReader.h"
#include "platform/tollgrove/FrameWriter.h"

using namespace tollgrove;

namespace
{
void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool Same(const WireFrame& a, const WireFrame& b)
{
    return a.Type == b.Type && a.Data == b.Data && a.Head.SessionID == b.Head.SessionID &&
           a.Head.Index == b.Head.Index && a.Head.Kind == b.Head.Kind && a.Head.HeadByte7 == b.Head.HeadByte7 &&
           a.Head.HeadByte8 == b.Head.HeadByte8;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t chunk = data[0] % 16 + 1;
    const uint8_t* bytes = data + 1;
    size_t n = size - 1;

    FrameReader whole;
    std::vector<WireFrame> a;
    bool okWhole = whole.Feed(bytes, n, a);

    FrameReader chunks;
    std::vector<WireFrame> b;
    bool okChunks = true;
    for (size_t i = 0; i < n; i += chunk)
    {
        size_t before = b.size();
        bool ok = chunks.Feed(bytes + i, n - i < chunk ? n - i : chunk, b);
        if (!okChunks)
            Check(!ok && b.size() == before);
        okChunks = okChunks && ok;
    }

    Check(okWhole == okChunks);
    Check(whole.Error() == chunks.Error());
    Check(a.size() == b.size());
    for (size_t i = 0; i < a.size(); ++i)
        Check(Same(a[i], b[i]));

    std::string again;
    for (const WireFrame& f : a)
    {
        bool written = f.Type == kFramePacket ? EncodePacketFrame(f.Head, f.Data.data(), f.Data.size(), again)
                                              : EncodeRawFrame(f.Data.data(), f.Data.size(), again);
        Check(written);
    }
    Check(again.size() <= n);
    Check(again.compare(0, again.size(), reinterpret_cast<const char*>(bytes), again.size()) == 0);
    if (okWhole)
        Check(again.size() + whole.Pending() == n);
    return 0;
}
