#pragma once
// Where the packets that a player sends go. The network path hands them to the
// game-process library; a test installs a recorder and sees every packet that
// the world sends to each player, in order.
#include <cstdint>

#include "foundation/BaseType.h"

class Player;

class IPlayerPacketSink
{
public:
    // data holds length bytes; option is the packet's send option, destination
    // its kind (1: the player's client).
    virtual void OnPlayerSend(Player& player, const char* data, int length, int option, int destination) = 0;
    // A packet addressed by session alone, before any player holds it (the
    // refusal of a login).
    virtual void OnSessionSend(DWORD /*sessionID*/, int32_t /*index*/, const char* /*data*/, int /*length*/,
                               int /*destination*/)
    {
    }

protected:
    virtual ~IPlayerPacketSink() = default;
};
