/*
 * Builds the chat, talk-window and shop records for one player and picks the route each takes. A
 * nearby line goes straight to surrounding clients, an area line is wrapped by BroadcastAll for
 * the other lines of the map, and the remaining channels go through the GameServer. The four talk
 * calls meet in SendTalk, which adds the NPC type from TalkNPCID. The pacing calls go through the
 * channel table in the player's script values, which SetMaxChannelCount has to size before ticks
 * and counts can be stored.
 */
#include "PlayerChat.h"

#include <vector>

#include "Actor.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "Player.h"
#include "PlayerChatRecords.h"
#include "PlayerClientNoticeRecords.h"
#include "PlayerNoticeRow.h"
#include "SellItemList.h"
#include "foundation/CountCap.h"
#include "foundation/GameDataLib.h"
#include "foundation/IMapFileLoader.h"
#include "foundation/LogFront.h"

// The header reads the same rows as method declarations, and here they become the definitions, so
// a row changed in PlayerChat.rows changes both together.
#define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(PlayerChat, __VA_ARGS__)
#include "PlayerChat.rows"
#undef PLAYER_NOTICE

void PlayerChat::ChatQing(const std::string& content, DWORD value, const std::string& extra)
{
    tagTalkQing r;
    r.TalkerID = m_Player.GetID();
    r.Name = m_Player.GetName();
    r.Text = content;
    r.Value = value;
    r.Extra = extra;
    // The bytes are held in a local so that the pointer and the length passed below come from one
    // buffer that lives through the call.
    const std::string bytes = r.GetBuffer();
    m_Player.SendToNearbyPlayers(NearbyRange, bytes.data(), static_cast<int>(bytes.size()), true);
}

void PlayerChat::ChatArea(const std::string& content, DWORD value, const std::string& extra)
{
    tagTalkArea r;
    r.Name = m_Player.GetName();
    r.TalkerID = m_Player.GetID();
    r.Text = content;
    r.Value = value;
    r.Extra = extra;
    BroadcastAll(r.GetBuffer());
}

// Shared by the four channels whose records differ only in type. Record needs Text, Value, Extra
// and GetBuffer. Unlike ChatQing and ChatArea, no talker name or ID is filled in here. The send is
// written with PlayerSends:: because this member has the same name and would hide it.
template <class Record>
void PlayerChat::ToGameServer(const std::string& content, DWORD value, const std::string& extra)
{
    Record r;
    r.Text = content;
    r.Value = value;
    r.Extra = extra;
    PlayerSends::ToGameServer(m_Player, r.GetBuffer());
}

void PlayerChat::ChatGong(const std::string& content, DWORD value, const std::string& extra)
{
    ToGameServer<tagGTalkGong>(content, value, extra);
}

void PlayerChat::ChatFamily(const std::string& content, DWORD value, const std::string& extra)
{
    ToGameServer<tagGTalkBang>(content, value, extra);
}

void PlayerChat::ChatTeam(const std::string& content, DWORD value, const std::string& extra)
{
    ToGameServer<tagGTalkDui>(content, value, extra);
}

void PlayerChat::ChatCountry(const std::string& content, DWORD value, const std::string& extra)
{
    ToGameServer<tagGTalkCountry>(content, value, extra);
}

void PlayerChat::ChatMiByID(int32_t talkType, DWORD targetID, const std::string& content, DWORD value,
                            const std::string& extra)
{
    tagGTalkMiFix r;
    // Only the low 8 bits travel: a talk type of 257 goes out as 1.
    r.TalkType = static_cast<BYTE>(talkType);
    r.TargetID = targetID;
    r.Text = content;
    r.Value = value;
    r.Extra = extra;
    PlayerSends::ToGameServer(m_Player, r.GetBuffer());
}

void PlayerChat::ChatMiByName(int32_t talkType, const std::string& targetName, const std::string& content,
                              DWORD value, const std::string& extra)
{
    tagGTalkMi r;
    r.TalkType = static_cast<BYTE>(talkType);
    r.TargetName = targetName;
    r.Text = content;
    r.Value = value;
    r.Extra = extra;
    PlayerSends::ToGameServer(m_Player, r.GetBuffer());
}

void PlayerChat::BroadcastAll(const std::string& packet)
{
    // The map comes from the current world manager, not from the player's copy.
    const int dataMapID = curGameWorldManager()->GetMapID();
    const std::vector<tagMapLine> lines = GameData_GetMapFileLoader()->GetDataMapLines(dataMapID);
    if (lines.empty())
    {
        GetLog()->ConfigError("Player::BroadcastAll DataMapID = %d not found!", dataMapID);
        return;
    }
    // An envelope: the finished packet travels untouched in Data, and MapIDs lists the lines that
    // are to get it.
    tagMapServerToBalanceServer r;
    // Each line of the data map by its line ID, in the loader's order.
    for (const tagMapLine& line : lines)
        r.MapIDs.push_back(static_cast<WORD>(line.LineID));
    r.Data = packet;
    PlayerSends::ToOtherServers(m_Player, r.GetBuffer());
}

// The talk window's kinds.
namespace
{
// These values go out in the record's TalkType field and are all that sets the four public talk
// calls apart.
constexpr BYTE TalkTypeMessage = 1;
constexpr BYTE TalkTypeTalk = 2;
constexpr BYTE TalkTypePic = 3;
constexpr BYTE TalkTypeInfo = 4;
} // namespace

void PlayerChat::Talk(DWORD value, const std::string& place, const PlayerTalk& talk)
{
    SendTalk(TalkTypeTalk, value, place, talk);
}

void PlayerChat::TalkMessage(DWORD value, const std::string& place, const PlayerTalk& talk)
{
    SendTalk(TalkTypeMessage, value, place, talk);
}

void PlayerChat::TalkPic(DWORD value, const std::string& place, const PlayerTalk& talk)
{
    SendTalk(TalkTypePic, value, place, talk);
}

void PlayerChat::TalkInfo(DWORD value, const std::string& place, const PlayerTalk& talk)
{
    SendTalk(TalkTypeInfo, value, place, talk);
}

DWORD PlayerChat::TalkNPCID()
{
    // Only an NPC of this player's own copy names a type; a player or a map
    // item the player acts with, whatever its ID, shows none.
    GameObj* obj = m_Player.GetActionControl().GetActionObj();
    GameWorld* copy = m_Player.GetGameWorld();
    if (!obj || !copy || obj->GetGameObjType() != gotNPC)
        return 0;
    // The action object's ID is that of one NPC in the copy, whereas GetNPCID gives its type. An
    // NPC that the copy's manager does not find gives 0, as if there were none.
    GameNPC* npc = copy->GetNPCManager()->FindNPCByID(obj->GetID());
    return npc ? static_cast<DWORD>(npc->GetNPCID()) : 0;
}

// The NPC type is looked up at the moment of sending, so the player's action object must already
// be set when a script opens the window. No answers still sends the window, with an empty answer
// list.
void PlayerChat::SendTalk(BYTE talkType, DWORD value, const std::string& place, const PlayerTalk& talk)
{
    tagEventTalk r;
    r.TalkType = talkType;
    r.Value = value;
    r.Msg = talk.Msg;
    r.Pars = talk.Pars;
    r.NPCID = TalkNPCID();
    r.Place = place;
    for (const std::string& answer : talk.Answers)
    {
        tagMsgStr text;
        text.Str = answer;
        r.Answers.push_back(text);
    }
    PlayerSends::ToClient(m_Player, r.GetBuffer());
}

void PlayerChat::BeginShop(const SellItemList& list)
{
    tagShopItem r;
    for (const SellItem& item : list.GetItems())
    {
        tagSingleShopItem article;
        // The pair fills the second and third fields, each cut to 16 bits, so 65537 becomes 1. The
        // article's other fields are not set here.
        article.ShopValue2 = static_cast<WORD>(item.First);
        article.ShopValue3 = static_cast<WORD>(item.Second);
        r.Items.push_back(article);
    }
    PlayerSends::ToClient(m_Player, r.GetBuffer());
}

void PlayerChat::BeginShopEx(int npcID)
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    IShopItemTable* shop = data ? data->GetShopItemTable() : nullptr;
    // Missing game data, a missing shop table and an NPC type without items all come out as 0 and
    // share the one error below.
    const int count = shop ? shop->GetShopItemCount(npcID) : 0;
    if (count == 0)
    {
        GetLog()->ConfigError("Can't find ShopItem NPCID %d", npcID);
        return;
    }
    tagShopItem r;
    for (int i = 0; i < count; ++i)
    {
        const tagZorvShopItem* item = shop->GetShopItemAt(npcID, i);
        // An entry that cannot be read is skipped, so the client may get fewer articles than
        // count, or even an empty list.
        if (!item)
            continue;
        // The values keep the low bits of their fields; the data's reader
        // already keeps each within its field.
        auto v = [item](int n) { return static_cast<DWORD>(item->GetShopValue(n)); };
        // The widths follow the record's fields: values 5, 9, 16 keep the full DWORD, the others
        // are cut to a byte or a word. A changed field width needs its cast changed too.
        tagSingleShopItem article;
        article.ShopValue1 = static_cast<BYTE>(v(1));
        article.ShopValue2 = static_cast<WORD>(v(2));
        article.ShopValue3 = static_cast<WORD>(v(3));
        article.ShopValue4 = static_cast<BYTE>(v(4));
        article.ShopValue5 = v(5);
        article.ShopValue6 = static_cast<BYTE>(v(6));
        article.ShopValue7 = static_cast<BYTE>(v(7));
        article.ShopValue8 = static_cast<WORD>(v(8));
        article.ShopValue9 = v(9);
        article.ShopValue10 = static_cast<BYTE>(v(10));
        article.ShopValue11 = static_cast<BYTE>(v(11));
        article.ShopValue12 = static_cast<WORD>(v(12));
        article.ShopValue13 = static_cast<BYTE>(v(13));
        // The text takes the place of number 14, which is why v(14) is not read.
        article.ShopText = item->GetShopText();
        article.ShopValue15 = static_cast<BYTE>(v(15));
        article.ShopValue16 = v(16);
        article.ShopValue17 = static_cast<BYTE>(v(17));
        article.ShopValue18 = static_cast<WORD>(v(18));
        article.ShopValue19 = static_cast<BYTE>(v(19));
        article.ShopValue20 = static_cast<WORD>(v(20));
        article.ShopValue21 = static_cast<BYTE>(v(21));
        article.ShopValue22 = static_cast<WORD>(v(22));
        r.Items.push_back(article);
    }
    PlayerSends::ToClient(m_Player, r.GetBuffer());
}

void PlayerChat::SetMaxChannelCount(int count)
{
    if (!CountWithinCap("PlayerChat::SetMaxChannelCount", count, kMaxChannelCount))
        return;
    // Channels that remain keep their ticks and counts: going from 5 to 2 keeps channels 0 and 1
    // and drops 2 to 4. A negative count empties the table.
    m_Player.GetScriptValues().ChatChannels.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

int PlayerChat::GetMaxChannelCount() const
{
    return static_cast<int>(m_Player.GetScriptValues().ChatChannels.size());
}

// The one bounds check behind the four tick and count calls. With 3 channels, 0 to 2 are found,
// while -1 and 3 log the warning and give null. The pointer leads into the player's own vector, so
// it must not be kept across SetMaxChannelCount, which may move the entries.
PlayerChatChannel* PlayerChat::Channel(int channel) const
{
    std::vector<PlayerChatChannel>& channels = m_Player.GetScriptValues().ChatChannels;
    if (channel >= 0 && static_cast<size_t>(channel) < channels.size())
        return &channels[static_cast<size_t>(channel)];
    GetLog()->Warning("channel = %d, m_ChatTick.size() = %d", channel, static_cast<int>(channels.size()));
    return nullptr;
}

void PlayerChat::SetTalkTick(int channel, DWORD tick)
{
    if (PlayerChatChannel* c = Channel(channel))
        c->TalkTick = tick;
}

DWORD PlayerChat::GetTalkTick(int channel) const
{
    const PlayerChatChannel* c = Channel(channel);
    // A caller cannot tell a missing channel from a stored tick of 0 by the result alone.
    return c ? c->TalkTick : 0;
}

void PlayerChat::SetTalkCount(int channel, int32_t count)
{
    if (PlayerChatChannel* c = Channel(channel))
        c->TalkCount = count;
}

int32_t PlayerChat::GetTalkCount(int channel) const
{
    const PlayerChatChannel* c = Channel(channel);
    return c ? c->TalkCount : 0;
}
