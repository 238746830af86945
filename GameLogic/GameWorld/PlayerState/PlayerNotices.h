#pragma once
// The notices and small views that the scripts send a player's client: timers,
// item and experience gains, failed attacks and item placements, event
// results, centred and dungeon messages, windows and speech bubbles; and a
// few that every player who sees the player gets too. Each builds one packet
// of the script's values, cut to the widths of its fields, and sends it.
//
// It keeps nothing: a sender over one player, made where it is needed.
#include <cstdint>
#include <string>
#include <vector>

#include "tagNotifyStr.h"
#include "foundation/BaseType.h"

class Player;

class PlayerNotices
{
public:
    explicit PlayerNotices(Player& player) : m_Player(player) {}

    // ---- To the players that see the player, and the player ----
    void View_PlayerUseFastRestore(int32_t value1, int32_t value2);

    // ---- To the player's client ----
    void Sync_ExpGetView(int32_t value);
    void Sync_DelItemView(int32_t value1, int32_t value2);
    void Sync_GetPlayerInfoFail(int32_t value);
    void Sync_TimeTick(int32_t value1, int32_t value2, int32_t value3, int32_t value4);
    void Sync_AddTimeTick(int32_t value1, int32_t value2, int32_t value3, int32_t value4);
    void Notify_GetExpView(int32_t value, int32_t kind);
    void Notify_PackResetOK();
    void Sync_ShowFbBillboard();
    void Notify_AttackFail(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5);
    void Sync_GetItemView(int32_t value1, int32_t value2);
    void Notify_PickupItemResult(int32_t value, int32_t result);
    void Notify_ItemPutFail(int32_t value1, int32_t value2, int32_t value3, int32_t value4);
    void Notify_SpecialEventResult(int32_t result);
    void Sync_GameEventResult(int32_t result);
    void NotifyMiddle(int32_t value, const std::string& text);
    // Carries the map of the current world manager.
    void Sync_FbSystemMessage(int32_t value1, int32_t value2, const std::string& text);
    void Frm_Open(const std::string& window);
    void OpenBubble(const std::string& text);
    // A notice by message key (tagNotifyCode) with its parameters, integers
    // and texts, in their wire form.
    void NotifyCode(const std::string& msgKey, const std::vector<tagNotifyStr>& params);

private:
    // Through the player's one pair of sends (PlayerSends).
    template <class Record>
    void ToClient(const Record& record);
    template <class Record>
    void ToSightAndSelf(const Record& record);

    Player& m_Player;
};
