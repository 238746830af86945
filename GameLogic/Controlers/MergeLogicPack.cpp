#include "MergeLogicPack.h"

#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "GameLogic/GameServerPack/tagGMMergeQueryNewAccountResult.h"
#include "GameLogic/GameServerPack/tagGMMergeRegisterPlayerResult.h"
#include "GameControlerManager.h"
#include "GameLogic/GameWorld/Player/PlayerMergeTransfer.h"
#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"
#include "tagMPQueryRegisterResult.h"
#include "tagMPRegisterPlayerResult.h"

namespace
{
constexpr BYTE kRegisterResult = 117; // dgMergeRegisterResult
constexpr BYTE kQueryNewAccount = 118; // dgMergeQueryNewAccount
constexpr const char* kMethod = "GameControlerManager::OnRecvMergeLogicPack";

// The field table that masks an answer's password, by its first byte; none
// for bytes that are no merge answer.
const tagRecordLayout* AnswerLayout(const BYTE* data, int32_t length)
{
    if (length < 1)
        return nullptr;
    if (data[0] == kRegisterResult)
        return &tagMPRegisterPlayerResult::Layout();
    if (data[0] == kQueryNewAccount)
        return &tagMPQueryRegisterResult::Layout();
    return nullptr;
}

// The received bytes as the log lines quote them.
std::string AnswerHexStr(const MMORPG::MMORPGPacket& packet)
{
    const BYTE* data = reinterpret_cast<const BYTE*>(packet.GetData());
    const int32_t length = packet.GetLength();
    return RecordHexStr(AnswerLayout(data, length), data, length);
}

const tagRecordLayout* TranslatedLayout(const std::string& bytes)
{
    if (bytes.size() >= 2 && BYTE(bytes[1]) == tagGMMergeRegisterPlayerResult::SubCmd)
        return &tagGMMergeRegisterPlayerResult::Layout();
    return &tagGMMergeQueryNewAccountResult::Layout();
}
} // namespace

std::string MergeLogicPack::Translate(const BYTE* data, int32_t length)
{
    if (!data || length < 1)
        return {};
    // A malformed answer is handed on as far as it read: its reader logged
    // any bytes over, and the fields it did not reach stay empty.
    if (data[0] == kRegisterResult)
    {
        tagMPRegisterPlayerResult answer;
        answer.ReadData(data, length);
        tagGMMergeRegisterPlayerResult pack;
        pack.Result = answer.Result;
        pack.SetErrorMsg(answer.ErrorMsg);
        pack.SetAccount(answer.Account);
        pack.SetPwd(answer.Pwd);
        return pack.GetBuffer();
    }
    if (data[0] == kQueryNewAccount)
    {
        tagMPQueryRegisterResult answer;
        answer.ReadData(data, length);
        tagGMMergeQueryNewAccountResult pack;
        pack.Result = answer.Result;
        pack.SetAccount(answer.Account);
        pack.SetPwd(answer.Pwd);
        return pack.GetBuffer();
    }
    return {};
}

void MergeLogicPack::OnRecvMergeLogicPack(GameControlerManager& manager, Player* player,
                                          const MMORPG::MMORPGPacket& packet, DWORD now)
{
    // An answer that no request of the player asked for, or for a player
    // that is leaving, is logged there and dropped.
    const BYTE* data = reinterpret_cast<const BYTE*>(packet.GetData());
    if (player && AnswerLayout(data, packet.GetLength()) &&
        !PlayerMergeTransfer::AcceptMergeAnswer(*player, data[0]))
    {
        GetLog()->Info("%s pack = %s", kMethod, AnswerHexStr(packet).c_str());
        return;
    }
    if (!Route(manager.GetServerToServerPacketParse(), packet, now))
        Refuse(manager, packet);
}

bool MergeLogicPack::Route(ServerToServerPacketParse& parse, const MMORPG::MMORPGPacket& packet, DWORD now)
{
    GetLog()->Info("%s pack = %s", kMethod, AnswerHexStr(packet).c_str());
    const std::string translated =
        Translate(reinterpret_cast<const BYTE*>(packet.GetData()), packet.GetLength());
    if (translated.empty())
        return true;
    const int32_t size = static_cast<int32_t>(translated.size());
    GetLog()->Info("%s pack = %s", kMethod, RecordHexStr(*TranslatedLayout(translated), translated.data(), size).c_str());
    return parse.OnRecvPacket(packet.GetPlayerIndex(), now, reinterpret_cast<const BYTE*>(translated.data()), size);
}

void MergeLogicPack::Refuse(GameControlerManager& manager, const MMORPG::MMORPGPacket& packet)
{
    manager.OnError(packet.GetPlayerIndex(), AnswerHexStr(packet));
}
