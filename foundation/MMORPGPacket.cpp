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
    // A negative length would have been handed back as if it were read; a
    // missing buffer cannot hold any bytes. Both leave the data as they were.
    if (Len < 0 || (Len > 0 && !lpData))
    {
        GetLog()->SystemError("MMORPGPacket::ReadData(char *lpData, int Len), Len = %d", Len);
        return 0;
    }
    m_Data.assign(lpData ? lpData : "", static_cast<size_t>(Len));
    return Len;
}
} // namespace MMORPG
