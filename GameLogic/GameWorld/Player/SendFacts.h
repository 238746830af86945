#pragma once
// What a send to a player's client checks and counts of the player: its
// session and index in the GameServer, whether it may be sent to (logged off,
// client synchronisation off, empty, a mirror without a session), what a
// broadcast asks of it as a viewer (blind, sight level, map loaded) and its
// send counter.
//
// The facts of every player lie in one dense table, one cache line a player,
// at the slot of the player's object reference. A broadcast to thousands of
// viewers reads the slot of each viewer from its sight or viewer list and
// finds here all it needs: it never loads a line of a viewer's object, whose
// fields lie far apart in memory that the broadcaster has not touched.
//
// The connection keeps its own facts here (it has no other copy of them); the
// player renews its copies of the others at every change of them. Like the
// reference table, the table lives on the game-logic thread and takes no lock.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/BaseType.h"
#include "foundation/SecCounter.h"

struct alignas(64) SendFacts
{
    enum Flag : BYTE
    {
        Blind = 1,
        MapLoaded = 2,
        // A pool slot without a player (ID 0).
        Empty = 4,
        // A mirror: it has no session, and sending to it is no fault.
        Mirror = 8,
    };

    SecCounter SendCounter{1000};
    DWORD SessionID = 0;
    int32_t IndexInGameServer = -1;
    int32_t IsLoginOff = 0;
    int32_t SightLevel = 0;
    BYTE ForbiddenSyncClient = 0;
    // Flag bits.
    BYTE Flags = 0;

    bool Has(Flag flag) const { return (Flags & flag) != 0; }
    // Whether a broadcast from an object of that sight level reaches this
    // viewer: it is not blind, and both share the level or either is at 1.
    bool SeesLevel(int level) const
    {
        return !Has(Blind) && (SightLevel == level || SightLevel == 1 || level == 1);
    }

    // The facts at a slot: a new player's object makes them anew at its own.
    static SendFacts& Enter(DWORD slot);
    // The facts at the slot of a live player's reference.
    static SendFacts& At(DWORD slot) { return s_Table[slot]; }
    // Asks the processor for the facts at a slot ahead of their use.
    static void Prefetch(DWORD slot) { __builtin_prefetch(&s_Table[slot]); }

private:
    static inline std::vector<SendFacts> s_Table;
};

static_assert(sizeof(SendFacts) == 64, "a viewer's facts take one cache line");
