#include "PacketPool.h"

#include <cstdint>

#include "foundation/LogFront.h"

namespace tollgrove
{
namespace
{
// A free object is reused only while more than this many wait behind it.
constexpr size_t kQuarantine = 64;
// Free objects kept for reuse; more are deleted.
constexpr size_t kMaxFree = 4096;
// A packet whose buffer can hold more than this is deleted rather than kept:
// the buffer keeps the room of the largest data it ever held, whatever the
// packet holds when it is freed.
constexpr size_t kMaxKeptCapacity = 64 * 1024;

void Reset(MMORPG::MMORPGPacket& p)
{
    p.SetSessionID(0);
    p.SetIndexInGameServer(0);
    p.SetPackType(0);
    p.SetHeadByte7(0);
    p.SetHeadByte8(0);
    p.SetSendOption(0);
    p.ReadData(nullptr, 0);
}
} // namespace

PacketPool& PacketPool::Instance()
{
    // Lives as long as the process: the program may give packets back late.
    static PacketPool* instance = new PacketPool();
    return *instance;
}

MMORPG::MMORPGPacket* PacketPool::MakeOut()
{
    // A reused packet costs one lock; a new one two, the allocation between.
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Free.size() > kQuarantine)
        {
            MMORPG::MMORPGPacket* p = m_Free.front();
            m_Free.pop_front();
            m_FreeBytes -= Cost(*p);
            m_All[p] = State::Out;
            ++m_Out;
            return p;
        }
    }
    auto* p = new MMORPG::MMORPGPacket();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_All.emplace(p, State::Out);
    ++m_Out;
    return p;
}

bool PacketPool::TakeBack(MMORPG::MMORPGPacket* packet, const char* operation)
{
    const char* why = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_All.find(packet);
        if (it != m_All.end() && it->second == State::Out)
        {
            it->second = State::Held;
            --m_Out;
            return true;
        }
        why = CountBadReturnLocked(packet, it);
    }
    LogBadReturn(operation, packet, why);
    return false;
}

const char* PacketPool::CountBadReturnLocked(MMORPG::MMORPGPacket* packet, Entry it)
{
    ++m_BadReturn;
    if (!packet)
        return "a null packet";
    if (it == m_All.end())
        return "not a packet of this library";
    return "not out (given back twice?)";
}

void PacketPool::LogBadReturn(const char* operation, MMORPG::MMORPGPacket* packet, const char* why)
{
    GetLog()->SystemError("%s: packet 0x%llx refused: %s", operation,
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(packet)), why);
}

void PacketPool::Release(MMORPG::MMORPGPacket* packet)
{
    bool drop = false;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_All.find(packet);
        if (it == m_All.end() || it->second != State::Held)
            return;
        drop = FreeLocked(it);
    }
    if (drop)
        delete packet;
}

bool PacketPool::FreeLocked(Entry it)
{
    MMORPG::MMORPGPacket* packet = it->first;
    if (packet->GetDataCapacity() > kMaxKeptCapacity || m_Free.size() >= kMaxFree)
    {
        m_All.erase(it);
        return true;
    }
    Reset(*packet);
    it->second = State::Free;
    m_Free.push_back(packet);
    m_FreeBytes += Cost(*packet);
    return false;
}

int PacketPool::OutstandingCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Out;
}

size_t PacketPool::FreeBytes()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_FreeBytes;
}

size_t PacketPool::Cost(const MMORPG::MMORPGPacket& packet)
{
    return sizeof(MMORPG::MMORPGPacket) + packet.GetDataCapacity();
}

int PacketPool::BadReturnCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BadReturn;
}

void PacketPool::Copy(const MMORPG::MMORPGPacket& from, MMORPG::MMORPGPacket& to)
{
    to.SetSessionID(from.SessionID());
    to.SetIndexInGameServer(from.GetIndexInGameServer());
    to.SetPackType(from.GetPackType());
    to.SetHeadByte7(from.GetHeadByte7());
    to.SetHeadByte8(from.GetHeadByte8());
    to.SetSendOption(from.GetSendOption());
    to.ReadData(from.GetData(), from.GetLength());
}
} // namespace tollgrove
