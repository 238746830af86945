#pragma once
// What a broadcast checks of each player it may reach, kept apart from the
// player object in one dense table, so that a walk sent to the 2,000 players
// of a crowd reads 2,000 small entries instead of 2,000 player objects: the
// session and the index in the GameServer, whether a send to the player's
// client is refused (and why it would be logged), whether the player is
// blind, its sight level, and the count of what it sent (each send counts,
// and a broadcast counts for every player it reaches).
//
// The table is indexed by the player's reference slot (GameObjRef), which an
// object keeps for its life, and every entry holds the reference generation
// of the player whose facts it holds: a sight entry's reference finds the
// facts of its player, or none once that player is gone or its object has
// become another player, without touching the object or the reference table.
// The connection and the player renew the entry at every change of what it
// holds; the connection keeps the send count here and nowhere else.
//
// Entries sit in pages that never move and are never given back, so that a
// connection keeps a pointer to its own, even one that goes after the
// process's static objects at its end; the page table is a fixed array, room
// for 2^24 slots. Like the reference table, the table lives on the game-logic
// thread and takes no lock.
#include <cstddef>

#include "GameObjRef.h"
#include "foundation/BaseType.h"
#include "foundation/SecCounter.h"

struct alignas(64) PlayerSendFacts
{
    // Why a send to the player's client is refused (any bit set: refused).
    enum Refusal : BYTE
    {
        RefusedLoggedOff = 1,
        RefusedEmpty = 2,
        RefusedNoIndex = 4,
        RefusedSyncOff = 8,
        // No player holds the entry.
        RefusedNoPlayer = 16,
    };

    // The reference generation of the player these facts are of; 0 while no
    // player holds the entry.
    DWORD Generation = 0;
    DWORD SessionID = 0;
    int32_t IndexInGameServer = -1;
    int32_t SightLevel = 0;
    BYTE Refused = RefusedNoPlayer;
    bool Blind = false;
    SecCounter Sent{1000};

    class Table;
    // The table as it stands, for a walk over many references: it finds the
    // facts of every player made before it was taken.
    static Table Current();

    // The facts of the player a reference was made for, or null when that
    // player is gone or its object holds another player since.
    static PlayerSendFacts* Find(const GameObjRef& ref);

    // The entry of a slot, made on the first request; for the player object
    // that holds the slot.
    static PlayerSendFacts& At(DWORD slot);

private:
    static constexpr unsigned kPageBits = 8;
    static constexpr DWORD kPageMask = (1u << kPageBits) - 1;
    static constexpr size_t kMaxPages = size_t(1) << 16;

    static inline PlayerSendFacts* s_Pages[kMaxPages] = {};
    // Pages made: those below are all there.
    static inline size_t s_PageCount = 0;
};

class PlayerSendFacts::Table
{
public:
    PlayerSendFacts* Find(const GameObjRef& ref) const
    {
        const DWORD slot = ref.GetSlot();
        const size_t page = slot >> kPageBits;
        if (page >= m_Count)
            return nullptr;
        PlayerSendFacts& facts = m_Pages[page][slot & kPageMask];
        return facts.Generation == ref.GetGeneration() ? &facts : nullptr;
    }
    // Asks the processor to fetch the facts a reference would find.
    void Prefetch(const GameObjRef& ref) const
    {
        const size_t page = ref.GetSlot() >> kPageBits;
        if (page < m_Count)
            __builtin_prefetch(&m_Pages[page][ref.GetSlot() & kPageMask]);
    }

private:
    friend struct PlayerSendFacts;
    Table(PlayerSendFacts* const* pages, size_t count) : m_Pages(pages), m_Count(count) {}

    PlayerSendFacts* const* m_Pages;
    size_t m_Count;
};

inline PlayerSendFacts::Table PlayerSendFacts::Current()
{
    return Table(s_Pages, s_PageCount);
}

inline PlayerSendFacts* PlayerSendFacts::Find(const GameObjRef& ref)
{
    return Current().Find(ref);
}

// One entry a cache line: a broadcast reads one line a player.
static_assert(sizeof(PlayerSendFacts) == 64, "the facts of a player stay within one cache line");
