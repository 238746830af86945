#pragma once
// What a player says and the small records the scripts answer it with. The
// scripts decide every rule of chat (who may speak, on which channel, how
// often); this carries their decision: nearby lines straight to the clients
// around the speaker, area lines to every player of the map on all its lines
// through the balance server, the other channels to the GameServer, which
// delivers them. A line is handed on byte for byte, never formatted.
//
// It keeps nothing of its own: a sender over one player, made where it is
// needed. The per-channel pacing the scripts keep lives in the player's
// script values (ChatChannels), which a cleared player takes new.
#include <cstdint>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/tagMsgParStr.h"
#include "PlayerScriptValues.h"
#include "foundation/BaseType.h"

class Actor;
class Player;
class SellItemList;

// What a talk window shows: the message, the parameters the client fills
// into it and the answers the player may choose, in order.
struct PlayerTalk
{
    std::string Msg;
    std::vector<tagMsgParStr> Pars;
    std::vector<std::string> Answers;
};

class PlayerChat
{
public:
    // The square around the speaker that hears a nearby line: 24 cells each
    // way.
    static constexpr int NearbyRange = 24;

    explicit PlayerChat(Player& player) : m_Player(player) {}

#define PLAYER_NOTICE(name, params, ...) void name params;
#include "PlayerChat.rows"
#undef PLAYER_NOTICE

    // ---- Chat: the line, the scripts' value and their extra text, which
    // fills a block of 256 bytes (cut, or padded with zeros) ----
    void ChatQing(const std::string& content, DWORD value, const std::string& extra);
    void ChatArea(const std::string& content, DWORD value, const std::string& extra);
    void ChatGong(const std::string& content, DWORD value, const std::string& extra);
    void ChatFamily(const std::string& content, DWORD value, const std::string& extra);
    void ChatTeam(const std::string& content, DWORD value, const std::string& extra);
    void ChatCountry(const std::string& content, DWORD value, const std::string& extra);
    // Private lines; the talk type is cut to 8 bits.
    void ChatMiByID(int32_t talkType, DWORD targetID, const std::string& content, DWORD value,
                    const std::string& extra);
    void ChatMiByName(int32_t talkType, const std::string& targetName, const std::string& content, DWORD value,
                      const std::string& extra);

    // The packet to every player of the maps on the hosted data map, through
    // the balance server. A data map the map list does not know: the
    // configuration error "Player::BroadcastAll DataMapID = %d not found!" and
    // nothing sent.
    void BroadcastAll(const std::string& packet);

    // ---- Talk windows: the scripts' value, the place or picture text and
    // the message; each kind of window its own call. The NPC type shown is
    // that of the NPC the player acts with, 0 for anything else. Texts go out
    // byte for byte, cut to what their length fields say. ----
    void Talk(DWORD value, const std::string& place, const PlayerTalk& talk);
    void TalkMessage(DWORD value, const std::string& place, const PlayerTalk& talk);
    void TalkPic(DWORD value, const std::string& place, const PlayerTalk& talk);
    void TalkInfo(DWORD value, const std::string& place, const PlayerTalk& talk);

    // ---- Shops ----
    // The script's list: one article per entry, its two values in the
    // article's first two fields.
    void BeginShop(const SellItemList& list);
    // The shop of an NPC type from the game data: one article per shop item,
    // its 22 values where the shop list places them. A type without shop
    // items is a data fault: logged, nothing sent.
    void BeginShopEx(int npcID);

    // ---- Channel pacing ----
    // A talk type is one byte: more channels than it names are refused with
    // a line, and the channels keep their ticks and counts.
    static constexpr int kMaxChannelCount = 0x100;
    void SetMaxChannelCount(int count);
    int GetMaxChannelCount() const;
    // A channel outside the table: the warning "channel = %d,
    // m_ChatTick.size() = %d", nothing stored, 0 read.
    void SetTalkTick(int channel, DWORD tick);
    DWORD GetTalkTick(int channel) const;
    void SetTalkCount(int channel, int32_t count);
    int32_t GetTalkCount(int channel) const;

private:
    template <class Record>
    void ToGameServer(const std::string& content, DWORD value, const std::string& extra);
    PlayerChatChannel* Channel(int channel) const;
    void SendTalk(BYTE talkType, DWORD value, const std::string& place, const PlayerTalk& talk);
    DWORD TalkNPCID();

    Player& m_Player;
};
