#pragma once
// The scripts' handle on one player: a thin view over a Player that holds no
// game state of its own. A Player makes its view on the first request
// (Player::GetIPYObject), binds it and deletes it with itself; a view that a
// script makes itself stays unbound until SetInstance binds it.
//
// It derives from the map-object view, so every IPY_GameObj method works on
// a player view too; seven of them are replaced here (they name
// "IPY_Player::" and assert m_Instance), the rest run on m_BaseInstance.
//
// Every method is a row of the player view's tables (IPY_PlayerTable.h): it
// names itself ("IPY_Player::<name>") as the trace point, asserts m_Instance
// and forwards to the bound player's operation of the same name (or to the
// player's part that holds it). The bodies are defined by family:
// IPY_Player.cpp (the replaced operations and the refreshes), then one
// IPY_Player<Family>.cpp per family.
#include "IPY_GameObj.h"
#ifdef SWIG
%include "IPY_PlayerTable.h"
#else
#include "IPY_PlayerTable.h"
#endif
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "ScriptBytes.h"
#include "foundation/BaseType.h"

class IPY_Account;
class IPY_BattleFormation;
class IPY_BuffStateManager;
class IPY_DienstgradManager;
class IPY_Expiation;
class IPY_Friend;
class IPY_GMOperManager;
class IPY_HurtList;
class IPY_IdentifyManager;
class IPY_MapItem;
class IPY_MissionDesc;
class IPY_MissionDescription;
class IPY_NPC;
class IPY_NotifyCodeList;
class IPY_PetExpiation;
class IPY_NPC;
class IPY_PlayerHurtList;
class IPY_PlayerMail;
class IPY_PlayerExam;
class IPY_PlayerMailList;
class IPY_PlayerShop;
class IPY_RoleItemManager;
class IPY_RoleMission;
class IPY_RolePetMgr;
class IPY_RoleRepeatEvent;
class IPY_SellItemList;
class IPY_SkillManager;
class IPY_SummonNPC;
class IPY_Team;
class IPY_TalkMsg;
class IPY_TradeList;
class IPY_Truck;
class IPY_XMLNode;
class Player;
struct IPY_ZorvSkill;

class IPY_Player : public IPY_GameObj
{
    IPY_VIEW_FRAME(IPY_Player, Player)

    // The map-object operations a player answers itself (IPY_Player.cpp)
    IPY_DECLARE_OVERRIDE(IPY_PLAYER_VIEW_OVERRIDES_ROWS)

    // Property refreshes the scripts send themselves (IPY_Player.cpp)
    IPY_DECLARE(IPY_PLAYER_VIEW_ROWS)

    // Identity, account, level and experience (IPY_PlayerIdentity.cpp)
    IPY_DECLARE(IPY_PLAYER_IDENTITY_ROWS)

    // Money, honours and standing (IPY_PlayerMoney.cpp)
    IPY_DECLARE(IPY_PLAYER_MONEY_ROWS)

    // Position, change of map, actions and attack (IPY_PlayerPosition.cpp)
    IPY_DECLARE(IPY_PLAYER_POSITION_ROWS)

    // Vital values and battle attributes (IPY_PlayerVitals.cpp)
    IPY_DECLARE(IPY_PLAYER_VITALS_ROWS)

    // Actions, equipment, movement and appearance (IPY_PlayerMovement.cpp)
    IPY_DECLARE(IPY_PLAYER_MOVEMENT_ROWS)

    // Action, preparation, game-event ticks and battle state (IPY_PlayerActionState.cpp)
    IPY_DECLARE(IPY_PLAYER_ACTIONSTATE_ROWS)

    // Notices and views to the client (IPY_PlayerNotices.cpp)
    IPY_DECLARE(IPY_PLAYER_NOTICES_ROWS)

    // Client notices and result records (IPY_PlayerClientNotices.cpp)
    IPY_DECLARE(IPY_PLAYER_CLIENTNOTICES_ROWS)

    // Mission, skill-use target, settings and ticks (IPY_PlayerQuestState.cpp)
    IPY_DECLARE(IPY_PLAYER_QUESTSTATE_ROWS)

    // Login state, times and server notices (IPY_PlayerLoginState.cpp)
    IPY_DECLARE(IPY_PLAYER_LOGINSTATE_ROWS)

    // Saving, backup and server notices (IPY_PlayerSaving.cpp)
    IPY_DECLARE(IPY_PLAYER_SAVING_ROWS)

    // Recharge orders, new-player cards and VIP levels (IPY_PlayerRecharge.cpp)
    IPY_DECLARE(IPY_PLAYER_RECHARGE_ROWS)

    // Save body, map-transfer data, mirrors and the merge server (IPY_PlayerTransfer.cpp)
    IPY_DECLARE(IPY_PLAYER_TRANSFER_ROWS)

    // State flags, ticks and GameServer requests (IPY_PlayerStateFlags.cpp)
    IPY_DECLARE(IPY_PLAYER_STATEFLAGS_ROWS)

    // Change of map, reborn points and truck notices (IPY_PlayerChangeMap.cpp)
    IPY_DECLARE(IPY_PLAYER_CHANGEMAP_ROWS)

    // Mail and the world speaker (IPY_PlayerMailbox.cpp)
    IPY_DECLARE(IPY_PLAYER_MAILBOX_ROWS)

    // Parts, summons, escort truck, pickup and item cooldowns (IPY_PlayerParts.cpp)
    IPY_DECLARE(IPY_PLAYER_PARTS_ROWS)

    // Buff lists and the views of the player's fighting (IPY_PlayerBuffViews.cpp)
    IPY_DECLARE(IPY_PLAYER_BUFFVIEWS_ROWS)

    // Team, escort truck and carrier (IPY_PlayerTeamTruck.cpp)
    IPY_DECLARE(IPY_PLAYER_TEAMTRUCK_ROWS)

    // Battle-effect values (IPY_PlayerBattleEffect.cpp)
    IPY_DECLARE(IPY_PLAYER_BATTLEEFFECT_ROWS)

    // Extra attributes, battle values and record values (IPY_PlayerExAttrs.cpp)
    IPY_DECLARE(IPY_PLAYER_EXATTRS_ROWS)

    // Warehouse, stall, identify results and list records (IPY_PlayerStore.cpp)
    IPY_DECLARE(IPY_PLAYER_STORE_ROWS)

    // The exam state and the exam's packets (IPY_PlayerExams.cpp)
    IPY_DECLARE(IPY_PLAYER_EXAMS_ROWS)

    // Trade and requests (IPY_PlayerTrade.cpp)
    IPY_DECLARE(IPY_PLAYER_TRADE_ROWS)

    // Family values and the family and billboard requests (IPY_PlayerFamily.cpp)
    IPY_DECLARE(IPY_PLAYER_FAMILY_ROWS)

    // Friends, enemies, kill counters and combat values (IPY_PlayerFriends.cpp)
    IPY_DECLARE(IPY_PLAYER_FRIENDS_ROWS)

    // The account view and the forbidden item and skill types (IPY_PlayerOwned.cpp)
    IPY_DECLARE(IPY_PLAYER_OWNED_ROWS)

    // Coins, prizes and compensations of the account (IPY_PlayerDBRequests.cpp)
    IPY_DECLARE(IPY_PLAYER_DBREQUESTS_ROWS)

    // GM controls, money-use types and appearance flags (IPY_PlayerGMControls.cpp)
    IPY_DECLARE(IPY_PLAYER_GMCONTROLS_ROWS)

    // Chat, notices, answers and shop lists (IPY_PlayerChat.cpp)
    IPY_DECLARE(IPY_PLAYER_CHAT_ROWS)

    // Missions, repeat events and mission descriptions (IPY_PlayerMissions.cpp)
    IPY_DECLARE(IPY_PLAYER_MISSIONS_ROWS)

    // Talk windows (IPY_PlayerTalk.cpp)
    IPY_DECLARE(IPY_PLAYER_TALK_ROWS)
};
