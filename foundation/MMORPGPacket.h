#pragma once
// The packet object: the unit in which bytes travel between the game-process
// library and the game logic. A 9-byte routing header (session, the player's
// index in the GameServer, the packet kind and two server-type bytes) and the
// packet bytes, which may contain zero bytes.
//
// A packet the library hands out belongs to the library and goes back to it;
// the program never deletes one. Packets the program makes itself (on the
// stack, to pop queued packets into) live for one call.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class IPackageDispatcher;

namespace MMORPG
{
#pragma pack(push, 1)
struct tagPackHead
{
    DWORD SessionID;
    WORD IndexInGameServer;
    BYTE PackType;
    BYTE SrcServerType;
    BYTE DestServerType;
};
#pragma pack(pop)
static_assert(sizeof(tagPackHead) == 9, "the packet header is 9 bytes on the wire");

class MMORPGPacket
{
public:
    MMORPGPacket();
    virtual ~MMORPGPacket();
    MMORPGPacket(const MMORPGPacket&) = delete;
    MMORPGPacket& operator=(const MMORPGPacket&) = delete;

    virtual bool IsValid();

    DWORD SessionID() const { return m_PackHead.SessionID; }
    DWORD GetSessionID() const { return m_PackHead.SessionID; }
    BYTE GetPackType() const { return m_PackHead.PackType; }
    WORD GetIndexInGameServer() const { return m_PackHead.IndexInGameServer; }
    WORD GetPlayerIndex() const { return m_PackHead.IndexInGameServer; }
    BYTE GetHeadByte7() const { return m_PackHead.SrcServerType; }
    BYTE GetHeadByte8() const { return m_PackHead.DestServerType; }
    BYTE GetSendOption() const { return m_SendOption; }
    const tagPackHead& GetPackHead() const { return m_PackHead; }

    void SetSessionID(DWORD sessionID) { m_PackHead.SessionID = sessionID; }
    void SetIndexInGameServer(WORD index) { m_PackHead.IndexInGameServer = index; }
    void SetPackType(BYTE packType) { m_PackHead.PackType = packType; }
    void SetSendOption(BYTE sendOption) { m_SendOption = sendOption; }
    void SetHeadByte7(BYTE value) { m_PackHead.SrcServerType = value; }
    void SetHeadByte8(BYTE value) { m_PackHead.DestServerType = value; }
    // The player who wrote a packet that the library kept unsent (0: none
    // known): no frame carries it, and his session may be another player's
    // by the time the packet is taken.
    DWORD GetWriterID() const { return m_WriterID; }
    void SetWriterID(DWORD playerID) { m_WriterID = playerID; }
    // The number the library gave a packet that its unsent filter took
    // (IMapServerNetProxy::GetFilteredPacketCount), carried with a kept
    // packet as its writer is (0: none known). Never on the wire.
    uint64_t GetFilteredNumber() const { return m_FilteredNumber; }
    void SetFilteredNumber(uint64_t number) { m_FilteredNumber = number; }

    char* GetData() { return m_Data.data(); }
    const char* GetData() const { return m_Data.data(); }
    int GetLength() const { return static_cast<int>(m_Data.size()); }
    // The bytes the data buffer holds whatever the length: a buffer keeps the
    // room of the largest data it held.
    size_t GetDataCapacity() const { return m_Data.capacity(); }

    // Replaces the data with Len bytes from lpData and returns Len. A negative
    // Len is refused (logged, the data stay as they were) and returned as it
    // is. Data missing for a positive Len is refused the same way, returning 0.
    int ReadData(const char* lpData, int Len);

private:
    IPackageDispatcher* m_Dispatcher;
    tagPackHead m_PackHead;
    std::string m_Data;
    DWORD m_WriterID = 0;
    uint64_t m_FilteredNumber = 0;
    // Fields the library receives packets with; the program only sets them up.
    DWORD m_Reserved1 = 0;
    BYTE m_SendOption = 0;
    BYTE m_Reserved2 = 0;
    DWORD m_Reserved3 = 1;
    DWORD m_Reserved4 = 0;
    DWORD m_Reserved5 = 0;
    BYTE m_Reserved6 = 0;
};
} // namespace MMORPG
