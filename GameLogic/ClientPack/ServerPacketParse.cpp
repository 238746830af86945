/*
 * Routes one client packet by its first two bytes: they pick a table slot, and Dispatch gives the
 * packet to the slot's bound handler, else to a registered script, else to OnUnhandledPack.
 * OnRecvPacket stores the player index and tick first, because Dispatch reads them from the
 * members. It returns 0 only for missing data, fewer than two bytes or a pair outside the table.
 */
#include "ServerPacketParse.h"

#include <exception>
#include <string>

#include "ShareDefine/ScriptLoader.h"
#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

BYTE ServerPacketParse::OnRecvPacket(int32_t playerIndex, DWORD tick, const BYTE* data, int32_t length)
{
    m_IsHandled = 0;
    m_PlayerIndex = playerIndex;
    m_Tick = tick;
    if (!data || length < 2)
        return 0;
    const int slot = ClientPackTable::SlotOf(data[0], data[1]);
    if (slot < 0)
        return m_IsHandled;
    try
    {
        // Set before Dispatch, so a packet that throws a std::exception, does not read or finds no
        // taker still returns 1.
        m_IsHandled = 1;
        Dispatch(slot, data, length);
    }
    catch (const std::exception& e)
    {
        // The session goes on: one bad packet costs only itself.
        const tagClientPackRow& row = ClientPackTable::Row(slot);
        GetLog()->Fatal("Fatal Error In %s, Message : %s, data : %s", row.Event, e.what(),
                        RecordHexStr(row.Layout(), data, length).c_str());
    }
    return m_IsHandled;
}

void ServerPacketParse::Dispatch(int slot, const BYTE* data, int32_t length)
{
    const tagClientPackRow& row = ClientPackTable::Row(slot);
    if (const PackHandler& handler = m_Slots[slot])
    {
        // The callback captures nothing, so the handler and player index reach it through the
        // context pointer.
        struct Call
        {
            const PackHandler& Handler;
            int32_t Index;
        } call{handler, m_PlayerIndex};
        const bool read = row.ReadAndHandle(
            data, length,
            [](void* context, const void* record) {
                const Call& c = *static_cast<const Call*>(context);
                c.Handler(c.Index, record);
            },
            &call);
        // A bound slot ends the dispatch even when its record does not read: the scripts are not
        // tried.
        if (!read && OnPackError)
            OnPackError(m_PlayerIndex, data, length);
        return;
    }
    ScriptLoader* scripts = GetClientScriptLoader();
    if (scripts && scripts->IsPackRegistered(row.Group, row.Type))
    {
        // The whole packet, head and any bytes over included: the decoder
        // checks it when the script work runs.
        scripts->AddPackAsk(m_PlayerIndex, static_cast<int32_t>(m_Tick), row.Group, row.Type,
                            std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
        return;
    }
    if (OnUnhandledPack)
        OnUnhandledPack(m_PlayerIndex, data, length);
}
