/*
 * Stores a request's message, cutting it first so that its size fits the WORD cast.
 */
#include "BMChangeMapAsk.h"

void BMChangeMapAsk::SetMsg(const std::string& msg)
{
    m_Ask.Msg = msg.substr(0, 0xFFFF);
    m_Ask.MsgLen = static_cast<WORD>(m_Ask.Msg.size());
}
