// Feeds arbitrary bytes, as one client packet, to the scripts' decoder of the
// client packets: any group, type and body. Oracles:
//  - a packet decodes only for a pair of the client packet table;
//  - the decoder and the dispatch's reader of the same pair agree on it;
//  - every line the readers write is a whole, formatted line (FuzzLogger.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzLogger.h"
#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/ClientPack/ClientPackTable.h"
#include "ShareDefine/PythonPacketParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (ClientPackCatalogue::RegisterReaders(), true);
    (void)registered;
    if (size > 70000)
        return 0;
    // A copy of exactly the packet's size, so that any read past it is caught.
    std::vector<BYTE> packet(data, data + size);
    const int32_t length = static_cast<int32_t>(size);
    PythonPacketParse parse;
    const BYTE decoded = parse.OnRecvPacket(1, packet.data(), length);
    Check(parse.PlayerKey == 1);
    if (size < 2)
    {
        Check(decoded == 0);
        return 0;
    }
    const int slot = ClientPackTable::SlotOf(packet[0], packet[1]);
    if (slot < 0)
    {
        Check(decoded == 0);
        return 0;
    }
    int calls = 0;
    const bool read = ClientPackTable::Row(slot).ReadAndHandle(
        packet.data(), length, [](void* context, const void*) { ++*static_cast<int*>(context); }, &calls);
    Check(read == (decoded == 1));
    Check(calls == (read ? 1 : 0));
    return 0;
}
