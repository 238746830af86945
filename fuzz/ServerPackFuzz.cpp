// Feeds arbitrary bytes, as one GameServer packet, to the server scripts'
// reader and to the dispatch's reader of the same pair: any group, type and
// body. Oracles:
//  - a packet is read only for a pair of the GameServer packet table;
//  - the script reader and the dispatch's reader agree on it;
//  - every line the readers write is a whole, formatted line (FuzzLogger.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzLogger.h"
#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackTable.h"
#include "ShareDefine/ServerPythonPacketParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (ServerPackCatalogue::RegisterReaders(), true);
    (void)registered;
    if (size > 70000)
        return 0;
    // A copy of exactly the packet's size, so that any read past it is caught.
    std::vector<BYTE> packet(data, data + size);
    const int32_t length = static_cast<int32_t>(size);
    ServerPythonPacketParse parse;
    const BYTE read = parse.OnRecvPacket(1, packet.data(), length);
    Check(parse.m_PlayerIndex == 1);
    if (size < 2)
    {
        Check(read == 0);
        return 0;
    }
    const int slot = ServerPackTable::SlotOf(packet[0], packet[1]);
    if (slot < 0)
    {
        Check(read == 0);
        return 0;
    }
    int calls = 0;
    const bool fresh = ServerPackTable::Row(slot).ReadAndHandle(
        packet.data(), length, [](void* context, const void*) { ++*static_cast<int*>(context); }, &calls);
    Check(fresh == (read == 1));
    Check(calls == (fresh ? 1 : 0));
    return 0;
}
