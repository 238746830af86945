#include "MMORPGPacket.h"

#include "foundation/GameProcessLib.h"
#include "foundation/LogFront.h"

namespace MMORPG
{
MMORPGPacket::MMORPGPacket() : m_Dispatcher(NewPackageDispatcher()), m_PackHead{}
{
}

MMORPGPacket::~MMORPGPacket()
{
    FreePackageDispatcher(m_Dispatcher);
}

bool MMORPGPacket::IsValid()
{
    return true;
}

int MMORPGPacket::ReadData(const char* lpData, int Len)
{
    // A negative length, or a missing buffer that cannot hold any bytes, leaves
    // the data as they were. The length is handed back as it was given; no
    // caller takes it for a count of bytes read.
    if (Len < 0 || (Len > 0 && !lpData))
    {
        GetLog()->SystemError("MMORPGPacket::ReadData(char *lpData, int Len), Len = %d", Len);
        return Len < 0 ? Len : 0;
    }
    m_Data.assign(lpData ? lpData : "", static_cast<size_t>(Len));
    return Len;
}
} // namespace MMORPG
