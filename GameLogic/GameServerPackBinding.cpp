#include "GameServerPackBinding.h"

#include <utility>

#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "GameLogic/GameWorld/Dungeon/FamilyWarFB.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "foundation/LogFront.h"

void GameServerPackBinding::Bind(ServerToServerPacketParse& parse, GameWorldManager* manager,
                                 PackRoute::RawHandler onPackError)
{
    parse.Bind<tagMInitFamilyWarFB>(8, 2, [manager](int32_t, const tagMInitFamilyWarFB& pack) {
        return InitFamilyWarFB(manager, pack);
    });
    // The end of a family war is the scripts' business, yet it must not reach them.
    parse.Bind<tagMFamilyWarEnd>(8, 3, [](int32_t, const tagMFamilyWarEnd&) { return true; });
    parse.Bind<tagMOpenAnswerFB>(8, 5, [manager](int32_t, const tagMOpenAnswerFB&) { return OpenAnswerFB(manager); });
    // The player does not keep a last order ID yet: the order is logged so
    // that it is not lost without a trace.
    parse.Bind<tagLMUpdataLastOrderId>(4, 6, [](int32_t, const tagLMUpdataLastOrderId& pack) {
        GetLog()->Warning("OnLMUpdataLastOrderId PlayerID = %u, orderid = %s : the player keeps no order ID yet",
                          pack.PlayerID, pack.OrderId);
        return false;
    });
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
