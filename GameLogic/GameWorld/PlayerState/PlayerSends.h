#pragma once
// The ways the player's small records leave: to the player's own client, to
// every player that sees the player and then the player itself, to the
// GameServer, and to the other servers of the cluster. Every sender over a
// player (its notices, its state, its actions) sends through these, so that
// a change of a route is made in one place.
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerSends
{
public:
    // Destination 1 with flag 0: refused there for a player that cannot
    // receive (logged off, empty, client sends switched off).
    static void ToClient(Player& player, const std::string& bytes);
    // The player's NotifyAll with include-self and no limit.
    static void ToSightAndSelf(Player& player, const std::string& bytes);
    // Through the player's send queue to the GameServer.
    static void ToGameServer(Player& player, const std::string& bytes);
    // Through the player's send queue to the other servers (the database
    // side).
    static void ToOtherServers(Player& player, const std::string& bytes);
    // A record for the database side in its typed-string envelope
    // (tagBDStringTypeSend) of that type, to the other servers.
    static void ToOtherServersInStringType(Player& player, BYTE type, std::string record);

    // The bytes of a record, whichever way it writes itself.
    template <class Record>
    static std::string Bytes(const Record& record)
    {
        if constexpr (requires { record.GetBuffer(); })
            return record.GetBuffer();
        else
        {
            std::string bytes;
            record.Write(bytes);
            return bytes;
        }
    }
};
