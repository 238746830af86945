#include "PythonPacketParse.h"

#include "ScriptPacketCatalogueImpl.h"

template class ScriptPacketCatalogue<PythonPacketParse>;

BYTE PythonPacketParse::OnRecvPacket(int32_t key, const BYTE* data, int32_t length)
{
    PlayerKey = key;
    // Every packet starts undecoded: a pair without a reader answers 0.
    Decoded = 0;
    return Read(PlayerKey, data, length, Decoded, OnParseFailed);
}
