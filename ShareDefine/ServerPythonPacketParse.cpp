#include "ServerPythonPacketParse.h"

#include "ScriptPacketCatalogueImpl.h"

template class ScriptPacketCatalogue<ServerPythonPacketParse>;

BYTE ServerPythonPacketParse::OnRecvPacket(int32_t playerIndex, const BYTE* data, int32_t length)
{
    m_PlayerIndex = playerIndex;
    // m_IsHandled is not reset: a pair without a reader answers what the last
    // packet left.
    return Read(m_PlayerIndex, data, length, m_IsHandled, OnPackError);
}
