#include "CNetTraffic.h"

#include "LogFront.h"

CNetTraffic::CNetTraffic()
{
    m_Traffic[nttClient] = tagNetTraffic();
    m_Traffic[nttInner] = tagNetTraffic();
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
    for (auto& [kind, traffic] : m_Traffic)
    {
        if (type == nttAll || kind == type)
        {
            traffic.Bytes = 0;
            traffic.On = true;
        }
    }
}

int32_t CNetTraffic::EndMonitor(int type)
{
    if (!IsValidTrafficType(type))
        return 0;
    // Counts wrap at 32 bits like the original's.
    DWORD total = 0;
    for (auto& [kind, traffic] : m_Traffic)
    {
        if (type == nttAll || kind == type)
        {
            total += static_cast<DWORD>(traffic.Bytes);
            traffic.Bytes = 0;
            traffic.On = false;
        }
    }
    return static_cast<int32_t>(total);
}

bool CNetTraffic::IsMonitorEnabled(int type)
{
    if (!IsValidTrafficType(type))
        return false;
    auto it = m_Traffic.find(static_cast<ENetTrafficType>(type));
    return it != m_Traffic.end() && it->second.On;
}

void CNetTraffic::AddTraffic(int32_t bytes, int type)
{
    if (!IsValidTrafficType(type))
        return;
    auto it = m_Traffic.find(static_cast<ENetTrafficType>(type));
    if (it == m_Traffic.end() || !it->second.On)
        return;
    it->second.Bytes = static_cast<int32_t>(static_cast<DWORD>(it->second.Bytes) + static_cast<DWORD>(bytes));
}
