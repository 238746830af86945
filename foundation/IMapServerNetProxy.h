#pragma once
// The map server's side of the link to the GameServer. The library's own
// threads fill the receive queue; every operation is safe from any thread.
//
// Packets handed out (PopRecvPacket, NewPacket) belong to the library: each goes
// back exactly once, through PushServerPacket, a player queue's Push,
// SendPacket or FreePacket. The Pop operations that take a packet object copy
// into the caller's own object instead.
#include <cstdint>

#include "BaseType.h"

namespace MMORPG
{
class MMORPGPacket;
}

// One addressee of a packet sent to many: a session and its index in the
// GameServer.
struct SessionAddress
{
    DWORD SessionID = 0;
    WORD Index = 0;
};

// Whether the library follows a packet until the GameServer has it, and keeps
// it for the game logic to take (PopUnsentPacket) if it never gets there: the
// packet's kind, its data and their length. It runs as each packet is sent,
// on the sending threads, so it reads nothing but its arguments, and refuses
// the other packets at once.
using UnsentPacketFilter = bool (*)(BYTE packType, const char* data, int len);

class IMapServerNetProxy
{
public:
    // Sends one packet with the header given field by field (header byte 8
    // first, as the forwarding step reads it back from a packet).
    virtual void SendData(BYTE headByte8, BYTE headByte7, DWORD sessionID, WORD index, BYTE packType,
                          const char* data, int len) = 0;
    // Sends the same data to each of `count` sessions, in their order, as
    // that many SendData calls with the same header bytes and kind would. A
    // library may check the data once and write each packet straight into
    // the send batch.
    virtual void SendDataToSessions(BYTE headByte8, BYTE headByte7, BYTE packType, const SessionAddress* sessions,
                                    int count, const char* data, int len)
    {
        for (int i = 0; i < count; ++i)
            SendData(headByte8, headByte7, sessions[i].SessionID, sessions[i].Index, packType, data, len);
    }
    // SendData for a packet that a player wrote, with his ID: a packet that
    // the unsent filter takes is kept with it, so that the kept packet that
    // PopUnsentPacket gives names him (MMORPGPacket::GetWriterID) however its
    // session has been handed on since. The ID never goes on the wire. A
    // library that keeps no writer sends it as SendData.
    virtual void SendPlayerData(DWORD writerID, BYTE headByte8, BYTE headByte7, DWORD sessionID, WORD index,
                                BYTE packType, const char* data, int len)
    {
        (void)writerID;
        SendData(headByte8, headByte7, sessionID, index, packType, data, len);
    }
    // Sends a finished record to the GameServer as it is.
    virtual void SendRawData(const char* data, int len) = 0;
    // The next received packet, or null.
    virtual MMORPG::MMORPGPacket* PopRecvPacket() = 0;
    virtual bool PopServerPacket(MMORPG::MMORPGPacket& packet) = 0;
    virtual void PushServerPacket(MMORPG::MMORPGPacket* packet) = 0;
    virtual int GetServerPacketCount() = 0;
    // Packets the library queued for forwarding, which the game-logic pass
    // sends on with their header unchanged.
    virtual bool PopQueuedPacket(MMORPG::MMORPGPacket& packet) = 0;
    // Sends a packet taken from NewPacket; the library takes it back.
    virtual void SendPacket(MMORPG::MMORPGPacket* packet) = 0;
    virtual int GetQueuedPacketCount() = 0;
    virtual MMORPG::MMORPGPacket* NewPacket() = 0;
    virtual void FreePacket(MMORPG::MMORPGPacket* packet) = 0;
    virtual int GetRecvPacketCount() = 0;
    // Takes over a copy of a server-queue packet for the player it names: the
    // copy is received again, so the next intake queues it on that player.
    virtual void PassToPlayer(const MMORPG::MMORPGPacket& packet) = 0;

    // What the calling thread sends between the two calls goes to the link in
    // batches (at the end, or sooner when much has gathered), so that the send
    // path takes its lock once per batch, not once per packet; the order of
    // the sends is kept. Sends of other threads go out as they come. Calls
    // nest; a batch that another thread holds leaves this thread's sends
    // unbatched.
    virtual void BeginSendBatch() {}
    virtual void EndSendBatch() {}

    // The packets the filter takes as they are sent are followed until the
    // GameServer's end of the connection has acknowledged them. Those it has
    // not when the connection ends (written to the socket and not
    // acknowledged, still queued, one written in part among them, as the
    // GameServer drops a packet cut short) and those refused because the
    // connection is ending or gone, at the send budget or too long for a
    // frame, are kept until the game logic takes them. A packet may then
    // reach the GameServer and be kept too; none is lost. Without a filter
    // none is kept.
    virtual void SetUnsentPacketFilter(UnsentPacketFilter filter) = 0;
    // Copies the kept packet sent first into `packet` (header, data, writer
    // and its number among the packets the filter took);
    // false when none is kept, or while a packet sent before it is neither
    // acknowledged nor kept: kept packets come strictly in the order sent.
    virtual bool PopUnsentPacket(MMORPG::MMORPGPacket& packet) = 0;
    // The packets the unsent filter takes are numbered from 1 in the order
    // they are sent, for the process's whole life. The number of the last one
    // sent so far (0: none).
    virtual uint64_t GetFilteredPacketCount() = 0;
    // Every packet the filter took, numbered up to the answer, has been
    // acknowledged by the GameServer's end of the connection or is kept
    // (PopUnsentPacket gives it).
    virtual uint64_t GetSettledFilteredPacket() = 0;

protected:
    virtual ~IMapServerNetProxy() = default;
};
