/* _IPY_GameObj: the scripts' views of the objects of a world copy: the
 * map-object view IPY_GameObj and the player view IPY_Player derived from
 * it, the player facade IPY_PlayerManager and the copy's player list
 * IPY_MapCopyPlayerManager with the exam state view IPY_PlayerExam, and the NPC facades IPY_GameNPCManager and
 * IPY_AllFbNPCManager. A player's view is accepted where a map-object view is
 * expected, never the other way round. */
%module IPY_GameObj
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_AllFbNPCManager.h"
#include "GameLogic/Script/IPY_GameNPCManager.h"
#include "GameLogic/Script/IPY_GameObj.h"
#include "GameLogic/Script/IPY_MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_NotifyCodeList.h"
#include "GameLogic/Script/IPY_Player.h"
#include "GameLogic/Script/IPY_PlayerManager.h"
%}
/* A player's trade list and friend entries. */
%{
#include "GameLogic/Script/IPY_Friend.h"
#include "GameLogic/Script/IPY_TalkMsg.h"
#include "GameLogic/Script/IPY_TradeList.h"
%}
/* A player's battle formations. */
%{
#include "GameLogic/Script/IPY_BattleFormation.h"
#include "GameLogic/Script/IPY_BattleFormationData.h"
%}

%{
#include "GameLogic/Script/IPY_NPC.h"
#include "GameLogic/Script/IPY_NPCAngrityValue.h"
#include "GameLogic/Script/IPY_NPCAngry.h"
#include "GameLogic/Script/IPY_NPCDrop.h"
#include "GameLogic/Script/IPY_DropItemProperty.h"
%}
/* Hurt lists and buffs. */
%{
#include "GameLogic/Script/IPY_Buff.h"
#include "GameLogic/Script/IPY_BuffStateManager.h"
#include "GameLogic/Script/IPY_HurtList.h"
#include "GameLogic/Script/IPY_HurtObj.h"
#include "GameLogic/Script/IPY_PlayerHurtList.h"
#include "GameLogic/Script/IPY_PlayerHurtValue.h"
%}
/* Summons, trucks, pets, a player's pet list and the refresh groups. */
%{
#include <algorithm>

#include "GameLogic/Script/IPY_CustomNPCRefresh.h"
#include "GameLogic/Script/IPY_RolePet.h"
#include "GameLogic/Script/IPY_RolePetMgr.h"
#include "GameLogic/Script/IPY_SummonNPC.h"
#include "GameLogic/Script/IPY_Truck.h"
%}
/* An NPC's skills are _IPY_Skill's view. */
%{
#include "GameLogic/Script/IPY_SkillManager.h"
%}
%warnfilter(401) IPY_SkillManager;
%import "GameLogic/Script/IPY_SkillManager.h"
/* A player's account record is _IPY_Account's view. */
%{
#include "GameLogic/Script/IPY_Account.h"
%}
%warnfilter(401) IPY_Account;
%import "GameLogic/Script/IPY_Account.h"
/* A player's item manager is _IPY_RoleItem's view, its team _IPY_Team's. */
%{
#include "GameLogic/Script/IPY_RoleItemManager.h"
#include "GameLogic/Script/IPY_Team.h"
%}
%warnfilter(401) IPY_RoleItemManager;
%import "GameLogic/Script/IPY_RoleItemManager.h"
%warnfilter(401) IPY_Team;
%import "GameLogic/Script/IPY_Team.h"
/* A player's ranks are _IPY_Dienstgrad's view. */
%{
#include "GameLogic/Script/IPY_Dienstgrad.h"
%}
%warnfilter(401) IPY_Dienstgrad;
%warnfilter(401) IPY_DienstgradManager;
%import "GameLogic/Script/IPY_Dienstgrad.h"
/* A player's compensations are _IPY_RoleItem's views, its pet compensations
   _IPY_PetExpiation's. */
%{
#include "GameLogic/Script/IPY_Expiation.h"
#include "GameLogic/Script/IPY_PetExpiation.h"
%}
%warnfilter(401) IPY_Expiation;
%import "GameLogic/Script/IPY_Expiation.h"
%warnfilter(401) IPY_PetExpiation;
%import "GameLogic/Script/IPY_PetExpiation.h"
/* Map items and flying objects. */
%{
#include "GameLogic/Script/IPY_GameFlyObj.h"
#include "GameLogic/Script/IPY_GameFlyObjManager.h"
#include "GameLogic/Script/IPY_MapItem.h"
#include "GameLogic/Script/IPY_MapItemManager.h"
/* The item a map item holds is _IPY_SingleItem's view, complete here so
   that its proxies are tracked. */
#include "GameLogic/Script/IPY_SingleItem.h"
%}
%warnfilter(401) IPY_SingleItem;
%import "GameLogic/Script/IPY_SingleItem.h"
%warnfilter(401) IPY_MapItemManager;
%warnfilter(401) IPY_GameFlyObjManager;

/* The views' common base (foundation/ScriptView.h) is the boundary's own
   business, not the scripts'. */
%warnfilter(401) IPY_GameObj;
%warnfilter(401) IPY_MapCopyPlayerManager;

%include "ipy_script_bytes.i"

/* The shop list a script opens is _IPY_RoleItem's view. */
%{
#include "GameLogic/Script/IPY_SellItemList.h"
%}
%warnfilter(401) IPY_SellItemList;
%import "GameLogic/Script/IPY_SellItemList.h"

/* The notices' parameter list is _IPY_GameWorld1's class. */
%warnfilter(401) IPY_NotifyCodeList;
%import "GameLogic/Script/IPY_NotifyCodeList.h"

/* The player's quest nodes are _IPY_XMLLoader's values, its skill in use a
   record of the shared game data (_IPY_Skill hands it out). */
%{
#include "ShareDefine/IPY_XMLNode.h"
#include "foundation/GameDataRecords.h"
%}
%ignore IPY_XMLNode::operator=;
%import "ShareDefine/IPY_XMLNode.h"
/* A node result is copy-constructed (an assignment would name itself as the
   trace point) and handed to _IPY_XMLLoader, which makes its object: one
   module owns every node object, so freeing one never crosses modules. */
%feature("valuewrapper") IPY_XMLNode;
%{
extern "C" PyObject *ipy_NewXMLNodeObject(const IPY_XMLNode &node);
%}
%typemap(out, noblock=1) IPY_XMLNode {
  $result = ipy_NewXMLNodeObject(static_cast<const IPY_XMLNode &>($1));
  if (!$result)
    SWIG_fail;
}
%import "foundation/GameDataRecords.h"

/* A player's mail list and mails are _IPY_PlayerMail's views. */
%{
#include "GameLogic/Script/IPY_PlayerMail.h"
#include "GameLogic/Script/IPY_PlayerMailList.h"
%}
%warnfilter(401) IPY_PlayerMail;
%warnfilter(401) IPY_PlayerMailList;
%import "GameLogic/Script/IPY_PlayerMail.h"
%import "GameLogic/Script/IPY_PlayerMailList.h"

/* The player's identify result holders are _IPY_RoleItem's views. */
%{
#include "GameLogic/Script/IPY_IdentifyManager.h"
#include "GameLogic/Script/IPY_PlayerShop.h"
%}
%warnfilter(401) IPY_IdentifyManager;
%import "GameLogic/Script/IPY_IdentifyManager.h"

/* A player's missions and repeat events, and the mission descriptions the
   scripts build for its client. A built packet reaches the script as an
   owned, opaque `String`: its release frees the bytes. */
%{
#include "GameLogic/Script/IPY_MissionDescription.h"
#include "GameLogic/Script/IPY_RoleMission.h"
#include "GameLogic/Script/IPY_RoleRepeatEvent.h"
#include "foundation/ScriptSendPack.h"
%}
%warnfilter(401) IPY_RoleMission;
%warnfilter(401) IPY_RoleRepeatEvent;
%warnfilter(401) IPY_MissionDescription;
%warnfilter(401) IPY_MissionDesc;
%rename(String) ScriptSendPack;
%nodefaultctor ScriptSendPack;
%include "foundation/ScriptSendPack.h"
%newobject IPY_MissionDescription::GetSendPack;
%newobject IPY_MissionDesc::GetSendPack;
%include "GameLogic/Script/IPY_RoleMission.h"
%include "GameLogic/Script/IPY_RoleRepeatEvent.h"
%include "GameLogic/Script/IPY_MissionDescription.h"
%include "GameLogic/Script/IPY_GameObj.h"
/* A player's exam state, and a copy's. */
%{
#include "GameLogic/Script/IPY_PlayerExam.h"
%}
%warnfilter(401) IPY_PlayerExam;
%include "GameLogic/Script/IPY_PlayerExam.h"
/* A player's stall and its items. */
%warnfilter(401) IPY_PlayerShop;
%warnfilter(401) IPY_PlayerShopItem;
%include "GameLogic/Script/IPY_PlayerShop.h"

%warnfilter(401) IPY_TradeList;
%warnfilter(401) IPY_Friend;
%include "GameLogic/Script/IPY_TradeList.h"
/* A talk window a script fills. Its message and its answers reach the script
   as opaque objects ("String *", "TStringList *") that the script does not
   own: the message keeps the bytes. */
%include "GameLogic/Script/IPY_TalkMsg.h"
%include "GameLogic/Script/IPY_Friend.h"
/* The formations are the player's own parts: the scripts neither make nor
   rebind their views. */
%warnfilter(401) IPY_BattleFormation;
%warnfilter(401) IPY_BattleFormationData;
%nodefaultctor IPY_BattleFormation;
%nodefaultctor IPY_BattleFormationData;
%ignore IPY_BattleFormation::SetInstance;
%ignore IPY_BattleFormationData::SetInstance;
%include "GameLogic/Script/IPY_BattleFormationData.h"
%include "GameLogic/Script/IPY_BattleFormation.h"
%include "GameLogic/Script/IPY_Player.h"
%include "GameLogic/Script/IPY_PlayerManager.h"
%include "GameLogic/Script/IPY_MapCopyPlayerManager.h"
/* The NPC view, its parts' views and the NPC facades. */
%include "GameLogic/Script/IPY_NPC.h"
%warnfilter(401) IPY_NPCAngry;
%warnfilter(401) IPY_NPCAngrityValue;
%include "GameLogic/Script/IPY_NPCAngry.h"
%include "GameLogic/Script/IPY_NPCAngrityValue.h"
%warnfilter(401) IPY_NPCDrop;
%warnfilter(401) IPY_DropItemProperty;
%include "GameLogic/Script/IPY_NPCDrop.h"
%include "GameLogic/Script/IPY_DropItemProperty.h"
/* The summon views derive from the NPC view; the pet's records are the
   scripts' own values. */
%include "GameLogic/Script/IPY_SummonNPC.h"
%include "GameLogic/Script/IPY_Truck.h"
%ignore tagIPY_RolePet::Length;
%ignore tagIPY_RolePet::FromRolePet;
%ignore tagIPY_RolePet::ToRolePet;
%ignore tagIPY_RolePet::GetBuffer;
%include "GameLogic/GameWorld/Pets/tagIPY_RolePet.h"
/* The record's bytes are the server's text object, which no script reads:
   an owned, opaque "String *" object that points at the record's own copy,
   so that letting it go frees nothing and loses nothing. */
%ignore tagIPY_PetBattleProp::GetBuffer(int) const;
%ignore tagIPY_PetBattleProp::GetBuffer() const;
%ignore tagIPY_PetBattleProp::KeepBuffer;
%newobject tagIPY_PetBattleProp::GetBuffer;
%extend tagIPY_PetBattleProp {
  String *GetBuffer(int unused = 0) {
    return $self->KeepBuffer(unused);
  }
}
/* The script's bytes come with their number: a record is never read past
   them. A length the bytes cover is read as given (and logged when it is not
   16); 0 or below reads the record from what was given, zeros past it. */
%ignore tagIPY_PetBattleProp::ReadData(char *, int, int);
%ignore tagIPY_PetBattleProp::ReadData(char *, int);
%ignore tagIPY_PetBattleProp::ReadData(char *);
%extend tagIPY_PetBattleProp {
  int ReadData(ScriptBytes data, int length = 0, int unused = 0) {
    if (length > 0 && size_t(length) <= data.Size)
      return $self->ReadData(const_cast<char *>(data.Data), length, unused);
    char whole[16] = {};
    if (data.Data)
      std::copy_n(data.Data, std::min<size_t>(data.Size, sizeof whole), whole);
    return $self->ReadData(whole, length > 0 ? int(std::min<size_t>(data.Size, sizeof whole)) : 0, unused);
  }
}
%include "foundation/tagIPY_PetBattleProp.h"
%warnfilter(401) IPY_RolePetMgr;
%warnfilter(401) IPY_CustomNPCRefresh;
%include "GameLogic/Script/IPY_RolePet.h"
%include "GameLogic/Script/IPY_RolePetMgr.h"
%include "GameLogic/Script/IPY_CustomNPCRefresh.h"
%include "GameLogic/Script/IPY_GameNPCManager.h"
%include "GameLogic/Script/IPY_AllFbNPCManager.h"

/* Hurt lists and buffs: the views of an actor's parts, and the skill-use
   records the scripts build for the clients. */
%warnfilter(401) IPY_HurtObj;
%warnfilter(401) IPY_PlayerHurtValue;
%warnfilter(401) IPY_PlayerHurtList;
%warnfilter(401) IPY_Buff;
%warnfilter(401) IPY_BuffStateManager;
%include "GameLogic/Script/IPY_HurtObj.h"
%include "GameLogic/Script/IPY_HurtList.h"
%include "GameLogic/Script/IPY_PlayerHurtValue.h"
%include "GameLogic/Script/IPY_PlayerHurtList.h"
%include "GameLogic/Script/IPY_Buff.h"
%include "GameLogic/Script/IPY_BuffStateManager.h"

/* Map items and flying objects. */
%include "GameLogic/Script/IPY_MapItem.h"
%include "GameLogic/Script/IPY_MapItemManager.h"
%include "GameLogic/Script/IPY_GameFlyObj.h"
%include "GameLogic/Script/IPY_GameFlyObjManager.h"

/* A player's GM operations and their list. */
%{
#include "GameLogic/Script/IPY_GMOper.h"
%}
%warnfilter(401) IPY_GMOper;
%warnfilter(401) IPY_GMOperManager;
%include "GameLogic/Script/IPY_GMOper.h"
