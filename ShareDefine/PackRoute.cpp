/*
 * Carries one packet down the first road open to it: the bound handler, the registered script or
 * the unhandled callback. Take wraps Dispatch so that a standard exception from any of these roads
 * is logged with the packet's bytes and does not reach the caller.
 */
#include "PackRoute.h"

#include <exception>
#include <string>

#include "ScriptLoader.h"
#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

namespace
{
void Dispatch(const tagPackRow& row, const PackRoute::PackHandler& handler, ScriptLoader* scripts,
              int32_t playerIndex, DWORD tick, const BYTE* data, int32_t length,
              const PackRoute::RawHandler& onPackError, const PackRoute::RawHandler& onUnhandledPack)
{
    if (handler)
    {
        // The lambda captures nothing and gets the handler and index through its context pointer.
        // The struct lives on this stack frame, so it may be used only during ReadAndHandle.
        struct Call
        {
            const PackRoute::PackHandler& Handler;
            int32_t Index;
        } call{handler, playerIndex};
        const bool read = row.ReadAndHandle(
            data, length,
            [](void* context, const void* record) {
                const Call& c = *static_cast<const Call*>(context);
                c.Handler(c.Index, record);
            },
            &call);
        // A packet that cannot be read goes to the error callback and ends here; a bound slot
        // never falls through to the script.
        if (!read && onPackError)
            onPackError(playerIndex, data, length);
        return;
    }
    if (scripts && scripts->IsPackRegistered(row.Group, row.Type))
    {
        // The whole packet, head and any bytes over included: the decoder
        // checks it when the script work runs.
        scripts->AddPackAsk(playerIndex, static_cast<int32_t>(tick), row.Group, row.Type,
                            std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
        return;
    }
    // Reached only when the pair has neither a bound handler nor a registered script; with no
    // callback set, the packet is dropped silently.
    if (onUnhandledPack)
        onUnhandledPack(playerIndex, data, length);
}
} // namespace

void PackRoute::Take(const tagPackRow& row, const PackHandler& handler, ScriptLoader* scripts, int32_t playerIndex,
                     DWORD tick, const BYTE* data, int32_t length, const RawHandler& onPackError,
                     const RawHandler& onUnhandledPack)
{
    try
    {
        Dispatch(row, handler, scripts, playerIndex, tick, data, length, onPackError, onUnhandledPack);
    }
    catch (const std::exception& e)
    {
        // The caller goes on: one bad packet costs only itself.
        GetLog()->Fatal("Fatal Error In %s, Message : %s, data : %s", row.Event, e.what(),
                        RecordHexStr(row.Layout(), data, length).c_str());
    }
}
