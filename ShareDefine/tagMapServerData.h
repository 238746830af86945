#pragma once
// The block that a map server shares with the map manager, the process that
// starts and watches the map servers. The map server publishes its state and
// counters in it; the map manager writes its requests into it. Neither side
// locks the block: every field has one writer, and the map server clears a
// request field once it has acted on it.
//
// The block is mapped by both processes and read in place, so its layout is
// fixed here byte for byte: 2196 bytes, packed, little-endian, every integer
// 32-bit unless noted. It is no declared record (tools/recgen): it is never
// read or written through the byte cursor but mapped and used in place, so its
// layout is this packed struct and its asserts.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "foundation/BaseType.h"

static_assert(std::endian::native == std::endian::little, "the block is read in place as little-endian");

#pragma pack(push, 1)
struct tagMapServerData
{
    static constexpr size_t kSize = 2196;
    static constexpr size_t kAdminCmdSize = 1024;
    static constexpr size_t kLastScriptErrorSize = 1024;
    static constexpr size_t kLogStatusFlagCount = 7;
    static constexpr size_t kLogStatusTextSize = 20;
    static constexpr size_t kLastScriptErrorTimeSize = 17;

    // Written by the map server.
    int32_t LiveObjCount;        // world objects alive on the map
    int32_t OnlinePlayerCount;
    int32_t MaxPlayerCount;      // the player capacity
    int32_t FPS;                 // logic passes per second
    int32_t UsedItemCount;       // the item factory's pooled item objects in use
    int32_t PooledItemCount;     // the item factory's pooled item objects
    int32_t ServerState;         // mssNone .. mssDisconnect
    int32_t Alive;               // 1 at every refresh
    int32_t Reserved32;
    int32_t ConsoleHandle;
    int32_t ProcessID;
    int32_t CatchXMLCount;       // cached XML documents of the scripts
    int32_t RecvPacketCount;     // packets waiting in the network proxy
    int32_t UsedMapCopyCount;    // world copies in use
    int32_t HeldPlayerCount;     // players taken from the player pool
    int32_t ItemRecordCount;     // item records held by the item factory
    float BackupCost;            // ms taken by the last real-time backup

    // Written by the map manager.
    int32_t StopRequest;         // non-zero: stop the map server (cleared by it)
    int32_t QuestReloadOption;   // non-zero: the map start reloads the quests only
    int32_t Reserved76;
    char AdminCmd[kAdminCmdSize]; // a command text for the scripts; set when its first byte is not 0 (cleared by the server)

    // Written by the map server; not terminated when the text fills it.
    char LastScriptError[kLastScriptErrorSize];

    // Written by the map manager.
    int32_t ErrorResetRequest;   // non-zero: leave the error state (cleared by the server)

    // Written by the map server.
    BYTE LogStatusFlags[kLogStatusFlagCount];         // the logger's seven status flags, in order
    char LogStatusText1[kLogStatusTextSize];          // the logger's status texts while the state is
    char LogStatusText2[kLogStatusTextSize];          //   mssCError: 19 bytes each, the 20th left alone
    char LastScriptErrorTime[kLastScriptErrorTimeSize]; // "%d-%02d-%02dT%02d:%02d:%02d": 16 bytes, the 17th left alone
};
#pragma pack(pop)

static_assert(sizeof(tagMapServerData) == tagMapServerData::kSize);
static_assert(alignof(tagMapServerData) == 1);
static_assert(offsetof(tagMapServerData, LiveObjCount) == 0);
static_assert(offsetof(tagMapServerData, OnlinePlayerCount) == 4);
static_assert(offsetof(tagMapServerData, MaxPlayerCount) == 8);
static_assert(offsetof(tagMapServerData, FPS) == 12);
static_assert(offsetof(tagMapServerData, UsedItemCount) == 16);
static_assert(offsetof(tagMapServerData, PooledItemCount) == 20);
static_assert(offsetof(tagMapServerData, ServerState) == 24);
static_assert(offsetof(tagMapServerData, Alive) == 28);
static_assert(offsetof(tagMapServerData, Reserved32) == 32);
static_assert(offsetof(tagMapServerData, ConsoleHandle) == 36);
static_assert(offsetof(tagMapServerData, ProcessID) == 40);
static_assert(offsetof(tagMapServerData, CatchXMLCount) == 44);
static_assert(offsetof(tagMapServerData, RecvPacketCount) == 48);
static_assert(offsetof(tagMapServerData, UsedMapCopyCount) == 52);
static_assert(offsetof(tagMapServerData, HeldPlayerCount) == 56);
static_assert(offsetof(tagMapServerData, ItemRecordCount) == 60);
static_assert(offsetof(tagMapServerData, BackupCost) == 64);
static_assert(sizeof(float) == 4);
static_assert(offsetof(tagMapServerData, StopRequest) == 68);
static_assert(offsetof(tagMapServerData, QuestReloadOption) == 72);
static_assert(offsetof(tagMapServerData, Reserved76) == 76);
static_assert(offsetof(tagMapServerData, AdminCmd) == 80);
static_assert(offsetof(tagMapServerData, LastScriptError) == 1104);
static_assert(offsetof(tagMapServerData, ErrorResetRequest) == 2128);
static_assert(offsetof(tagMapServerData, LogStatusFlags) == 2132);
static_assert(offsetof(tagMapServerData, LogStatusText1) == 2139);
static_assert(offsetof(tagMapServerData, LogStatusText2) == 2159);
static_assert(offsetof(tagMapServerData, LastScriptErrorTime) == 2179);
