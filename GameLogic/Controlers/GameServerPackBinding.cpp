/*
 * Routes four kinds of GameServer packet to their handlers and fills the dispatcher's error slot.
 * Bind stores lambdas that hold the map pointer given at binding, and each packet that needs a map
 * resolves it through MapOf when it arrives. The dungeon packets go on to functions defined
 * elsewhere, while the payment order is written here, straight into the player's data record. Both
 * the bound map and whatever the error handler refers to must outlive the dispatcher's use of
 * them.
 */
#include "GameServerPackBinding.h"

#include <cstring>
#include <utility>

#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "GameLogic/GameWorld/Dungeon/FamilyWarFB.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "foundation/LogFront.h"

namespace
{
GameWorldManager* MapOf(GameWorldManager* bound)
{
    // Resolved per packet, not at binding: with a null bound map, one binding follows whichever
    // map is current.
    return bound ? bound : curGameWorldManager();
}
} // namespace

void GameServerPackBinding::Bind(ServerToServerPacketParse& parse, GameWorldManager* manager,
                                 PackRoute::RawHandler onPackError)
{
    parse.Bind<tagMInitFamilyWarFB>(8, 2, [manager](int32_t, const tagMInitFamilyWarFB& pack) {
        return InitFamilyWarFB(MapOf(manager), pack);
    });
    // The end of a family war is the scripts' business, yet it must not reach them.
    parse.Bind<tagMFamilyWarEnd>(8, 3, [](int32_t, const tagMFamilyWarEnd&) { return true; });
    parse.Bind<tagMOpenAnswerFB>(8, 5,
                                 [manager](int32_t, const tagMOpenAnswerFB&) { return OpenAnswerFB(MapOf(manager)); });
    parse.Bind<tagLMUpdataLastOrderId>(4, 6, [manager](int32_t, const tagLMUpdataLastOrderId& pack) {
        return OnLMUpdataLastOrderId(MapOf(manager), pack);
    });
    // An empty handler would leave refused packets without a trace, so the logging lambda below
    // takes its place.
    if (onPackError)
    {
        parse.OnPackError = std::move(onPackError);
        return;
    }
    parse.OnPackError = [](int32_t playerIndex, const BYTE* data, int32_t length) {
        GetLog()->Error("OnPackError playerIndex = %d, pack = %s", playerIndex,
                        ServerPythonPacketParse::PacketHexStr(data, length).c_str());
    };
}

// Needs a non-null map. Returning true for an absent player too means that a late order is logged
// but not reported to the dispatcher as a failure.
bool GameServerPackBinding::OnLMUpdataLastOrderId(GameWorldManager* manager, const tagLMUpdataLastOrderId& pack)
{
    Player* player = manager->GetPlayerManager()->FindPlayerByID(pack.PlayerID);
    if (!player || player->GetIsLoginOff())
    {
        GetLog()->Error("PlayerID = %d  IsLoginOff! when GameControlerManager::OnLMUpdataLastOrderId  got  orderid = %s",
                        static_cast<int32_t>(pack.PlayerID), pack.OrderId);
        return true;
    }
    // The record's text ends with a zero byte: at most 39 bytes of the order.
    char (&kept)[sizeof(pack.OrderId)] = player->GetPlayerData().LastOrderId;
    // The copy below uses one size for both reading and writing, so the two fields must match.
    static_assert(sizeof(kept) == sizeof(pack.OrderId));
    std::memcpy(kept, pack.OrderId, sizeof(kept));
    kept[sizeof(kept) - 1] = 0;
    return true;
}
