/*
 * Keeps two byte counters that run only between BeginMonitor and EndMonitor. The public methods
 * here check the type first; Kind then picks one counter, while beginning and ending walk both so
 * that nttAll reaches each.
 */
#include "CNetTraffic.h"

#include "LogFront.h"

CNetTraffic::CNetTraffic() = default;

tagNetTraffic* CNetTraffic::Kind(int type)
{
    if (type == nttClient)
        return &m_Client;
    if (type == nttInner)
        return &m_Inner;
    // nttAll ends here too, so IsMonitorEnabled answers false for it and AddTraffic adds nothing.
    return nullptr;
}

bool CNetTraffic::IsValidTrafficType(int type)
{
    if (type == nttClient || type == nttInner || type == nttAll)
        return true;
    GetLog()->SystemError("IsValidTrafficType!invalid traffic type = %d", type);
    return false;
}

void CNetTraffic::BeginMonitor(int type)
{
    if (!IsValidTrafficType(type))
        return;
    for (tagNetTraffic* traffic : {&m_Client, &m_Inner})
    {
        if (type == nttAll || traffic == Kind(type))
        {
            // Beginning a kind that already runs drops its count so far.
            traffic->Bytes = 0;
            traffic->On = true;
        }
    }
}

int32_t CNetTraffic::EndMonitor(int type)
{
    if (!IsValidTrafficType(type))
        return 0;
    // Counts wrap at 32 bits like the original's.
    DWORD total = 0;
    for (tagNetTraffic* traffic : {&m_Client, &m_Inner})
    {
        if (type == nttAll || traffic == Kind(type))
        {
            total += static_cast<DWORD>(traffic->Bytes);
            traffic->Bytes = 0;
            traffic->On = false;
        }
    }
    return static_cast<int32_t>(total);
}

bool CNetTraffic::IsMonitorEnabled(int type)
{
    if (!IsValidTrafficType(type))
        return false;
    const tagNetTraffic* traffic = Kind(type);
    return traffic && traffic->On;
}

void CNetTraffic::AddTraffic(int32_t bytes, int type)
{
    if (!IsValidTrafficType(type))
        return;
    tagNetTraffic* traffic = Kind(type);
    if (!traffic || !traffic->On)
        return;
    // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 wraps to
    // -2147483648.
    traffic->Bytes = static_cast<int32_t>(static_cast<DWORD>(traffic->Bytes) + static_cast<DWORD>(bytes));
}
