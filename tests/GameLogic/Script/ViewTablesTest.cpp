// The script modules against the views' tables: every class of every module,
// as the interpreter sees it, that a table describes has exactly the table's
// methods and the frame's binding operations. A method that a module shows
// and no row declares fails, and so does a row that no module shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/Script/IPY_Account.h"
#include "GameLogic/Script/IPY_AllFbNPCManager.h"
#include "GameLogic/Script/IPY_BMChangeMapAsk.h"
#include "GameLogic/Script/IPY_BattleFormation.h"
#include "GameLogic/Script/IPY_BattleFormationData.h"
#include "GameLogic/Script/IPY_Buff.h"
#include "GameLogic/Script/IPY_BuffStateManager.h"
#include "GameLogic/Script/IPY_CustomNPCRefresh.h"
#include "GameLogic/Script/IPY_DBMapServerInfo.h"
#include "GameLogic/Script/IPY_DBMapServerInfoManager.h"
#include "GameLogic/Script/IPY_DBMissionPub.h"
#include "GameLogic/Script/IPY_DBMissionPubManager.h"
#include "GameLogic/Script/IPY_Dienstgrad.h"
#include "GameLogic/Script/IPY_DropItemProperty.h"
#include "GameLogic/Script/IPY_Expiation.h"
#include "GameLogic/Script/IPY_FamilyVS.h"
#include "GameLogic/Script/IPY_FamilyWarRecord.h"
#include "GameLogic/Script/IPY_Friend.h"
#include "GameLogic/Script/IPY_GMOper.h"
#include "GameLogic/Script/IPY_PetExpiation.h"
#include "GameLogic/Script/IPY_Mail.h"
#include "GameLogic/Script/IPY_MailItem.h"
#include "GameLogic/Script/IPY_PlayerMail.h"
#include "GameLogic/Script/IPY_PlayerMailList.h"
#include "GameLogic/Script/IPY_GameFB.h"
#include "GameLogic/Script/IPY_GameFBBillBoard.h"
#include "GameLogic/Script/IPY_GameFlyObj.h"
#include "GameLogic/Script/IPY_GameFlyObjManager.h"
#include "GameLogic/Script/IPY_GameMap.h"
#include "GameLogic/Script/IPY_GameMapObj.h"
#include "GameLogic/Script/IPY_GameNPCManager.h"
#include "GameLogic/Script/IPY_GameObj.h"
#include "GameLogic/Script/IPY_GameWorld.h"
#include "GameLogic/Script/IPY_IdentifyItem.h"
#include "GameLogic/Script/IPY_IdentifyManager.h"
#include "GameLogic/Script/IPY_ItemFactory.h"
#include "GameLogic/Script/IPY_MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_MapItem.h"
#include "GameLogic/Script/IPY_MapItemManager.h"
#include "GameLogic/Script/IPY_MissionDescription.h"
#include "GameLogic/Script/IPY_NPC.h"
#include "GameLogic/Script/IPY_NPCAngrityValue.h"
#include "GameLogic/Script/IPY_NPCAngry.h"
#include "GameLogic/Script/IPY_NPCDrop.h"
#include "GameLogic/Script/IPY_NotifyCodeList.h"
#include "GameLogic/Script/IPY_Player.h"
#include "GameLogic/Script/IPY_PlayerHurtList.h"
#include "GameLogic/Script/IPY_PlayerHurtValue.h"
#include "GameLogic/Script/IPY_PlayerFamilyWarRecord.h"
#include "GameLogic/Script/IPY_PlayerManager.h"
#include "GameLogic/Script/IPY_PlayerExam.h"
#include "GameLogic/Script/IPY_PlayerShop.h"
#include "GameLogic/Script/IPY_RoleItem.h"
#include "GameLogic/Script/IPY_RoleItemManager.h"
#include "GameLogic/Script/IPY_RolePack.h"
#include "GameLogic/Script/IPY_RolePet.h"
#include "GameLogic/Script/IPY_RolePetMgr.h"
#include "GameLogic/Script/IPY_RoleMission.h"
#include "GameLogic/Script/IPY_RoleRepeatEvent.h"
#include "GameLogic/Script/IPY_Script.h"
#include "GameLogic/Script/IPY_SellItemList.h"
#include "GameLogic/Script/IPY_SingleItem.h"
#include "GameLogic/Script/IPY_Skill.h"
#include "GameLogic/Script/IPY_SkillManager.h"
#include "GameLogic/Script/IPY_SummonNPC.h"
#include "GameLogic/Script/IPY_TPoint.h"
#include "GameLogic/Script/IPY_Team.h"
#include "GameLogic/Script/IPY_TalkMsg.h"
#include "GameLogic/Script/IPY_TradeList.h"
#include "GameLogic/Script/IPY_TeamManager.h"
#include "GameLogic/Script/IPY_Truck.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/IPY_XMLLoader.h"
#include "ShareDefine/IPY_XMLNode.h"
#include "ShareDefine/IPY_XMLNodeList.h"

namespace
{
// Checks that the methods Python sees on each proxy class are those the C++ row macros declare.
// Tables() expands the macros into lists of names, TablesAsPython writes such lists as Python
// source, and CompareModules runs a script that imports the proxy modules and takes set
// differences both ways. Each difference becomes one fault line, and an empty result means
// agreement. One test compares the real tables; the other feeds in altered tables to prove that
// the comparison notices a mismatch.
struct ViewTable
{
    // The Python class name. It is compared as text, so it must be spelled as in the proxy module.
    const char* Class;
    // Names only, without signatures. Their order and any repeats don't matter, because they end
    // up in a Python set. The pointers come from string literals, so copies of a table stay valid
    // without owning any text.
    std::vector<const char*> Methods;
};

// The binding operations that the view frame shows the scripts (all of
// them, or the binding alone).
#define FRAME_METHODS "SetInstance", "GetInstance",
// The comma at the end belongs to the macro, so that a row list can follow it directly inside the
// braces. It is for classes that show the scripts SetInstance but not GetInstance.
#define BIND_METHODS "SetInstance",

// The expected side of the comparison. A class that a proxy module defines but that has no entry
// here is skipped by CompareModules, so a new view is checked only once it is added. An entry
// whose class is in no module is reported.
const std::vector<ViewTable>& Tables()
{
    // Built once, on the first call. An entry must list what the class itself defines, overrides
    // included, because the script doesn't look at inherited methods. That is why IPY_NPC lists
    // its override rows next to its own. A class whose rows are split over several macros, such as
    // IPY_Player, joins them all in one entry; a row list left out would have its methods reported
    // as being in no row. IPY_SummonNPC and IPY_Truck write out their binding names, since they
    // bind through SetSummonInstance and SetTruckInstance instead of SetInstance.
    static const std::vector<ViewTable> tables = {
        {"IPY_AllFbNPCManager", {IPY_LIST(IPY_ALLFBNPCMANAGER_ROWS)}},
        {"IPY_BMChangeMapAsk", {BIND_METHODS IPY_LIST(IPY_BMCHANGEMAPASK_ROWS)}},
        {"IPY_Buff", {BIND_METHODS IPY_LIST(IPY_BUFF_ROWS)}},
        {"IPY_BuffStateManager", {BIND_METHODS IPY_LIST(IPY_BUFFSTATEMANAGER_ROWS)}},
        {"IPY_CustomNPCRefresh", {BIND_METHODS IPY_LIST(IPY_CUSTOMNPCREFRESH_ROWS)}},
        {"IPY_DBMapServerInfo", {BIND_METHODS IPY_LIST(IPY_DBMAPSERVERINFO_ROWS)}},
        {"IPY_DBMapServerInfoManager", {BIND_METHODS IPY_LIST(IPY_DBMAPSERVERINFOMANAGER_ROWS)}},
        {"IPY_DBMissionPub", {BIND_METHODS IPY_LIST(IPY_DBMISSIONPUB_ROWS)}},
        {"IPY_DBMissionPubManager", {BIND_METHODS IPY_LIST(IPY_DBMISSIONPUBMANAGER_ROWS)}},
        {"IPY_DropItemProperty", {BIND_METHODS IPY_LIST(IPY_DROPITEMPROPERTY_ROWS)}},
        {"IPY_Expiation", {BIND_METHODS IPY_LIST(IPY_EXPIATION_ROWS)}},
        {"IPY_FamilyVS", {BIND_METHODS IPY_LIST(IPY_FAMILYVS_ROWS)}},
        {"IPY_FamilyWarRecord", {BIND_METHODS IPY_LIST(IPY_FAMILYWARRECORD_ROWS)}},
        {"IPY_GameFB", {BIND_METHODS IPY_LIST(IPY_GAMEFB_ROWS)}},
        {"IPY_GameFBBillBoard", {BIND_METHODS IPY_LIST(IPY_GAMEFBBILLBOARD_ROWS)}},
        {"IPY_GameFlyObj", {FRAME_METHODS IPY_LIST(IPY_GAMEFLYOBJ_OVERRIDES_ROWS) IPY_LIST(IPY_GAMEFLYOBJ_ROWS)}},
        {"IPY_GameFlyObjManager", {FRAME_METHODS IPY_LIST(IPY_GAMEFLYOBJMANAGER_ROWS)}},
        {"IPY_GameMap", {BIND_METHODS IPY_LIST(IPY_GAMEMAP_ROWS)}},
        {"IPY_GameMapObj", {BIND_METHODS IPY_LIST(IPY_GAMEMAPOBJ_ROWS)}},
        {"IPY_GameNPCManager", {IPY_LIST(IPY_GAMENPCMANAGER_ROWS)}},
        {"IPY_GameObj", {IPY_LIST(IPY_GAMEOBJ_VIRTUALS_ROWS) IPY_LIST(IPY_GAMEOBJ_ROWS)}},
        {"IPY_GameWorld", {IPY_LIST(IPY_GAMEWORLD_ROWS) IPY_LIST(IPY_GAMEWORLD_FACADE_ROWS) IPY_LIST(IPY_GAMEWORLD_MAP_ROWS) IPY_LIST(IPY_GAMEWORLD_UNNAMED_ROWS)}},
        {"IPY_IdentifyItem", {BIND_METHODS IPY_LIST(IPY_IDENTIFYITEM_ROWS)}},
        {"IPY_IdentifyManager", {BIND_METHODS IPY_LIST(IPY_IDENTIFYMANAGER_ROWS)}},
        {"IPY_ItemFactory", {IPY_LIST(IPY_ITEMFACTORY_ROWS)}},
        {"IPY_Mail", {BIND_METHODS IPY_LIST(IPY_MAIL_ROWS)}},
        {"IPY_MailItem", {BIND_METHODS IPY_LIST(IPY_MAILITEM_ROWS)}},
        {"IPY_MapCopyPlayerManager", {BIND_METHODS IPY_LIST(IPY_MAPCOPYPLAYERMANAGER_ROWS)}},
        {"IPY_MapItem", {FRAME_METHODS IPY_LIST(IPY_MAPITEM_OVERRIDES_ROWS) IPY_LIST(IPY_MAPITEM_ROWS)}},
        {"IPY_MapItemManager", {BIND_METHODS IPY_LIST(IPY_MAPITEMMANAGER_ROWS)}},
        {"IPY_MissionDesc", {IPY_LIST(IPY_MISSIONDESC_ROWS)}},
        {"IPY_MissionDescription", {IPY_LIST(IPY_MISSIONDESCRIPTION_ROWS)}},
        {"IPY_NPC", {FRAME_METHODS IPY_LIST(IPY_NPC_VIEW_OVERRIDES_ROWS) IPY_LIST(IPY_NPC_VIEW_VIRTUALS_ROWS) IPY_LIST(IPY_NPC_VIEW_ROWS) IPY_LIST(IPY_NPC_BATTLE_ROWS) IPY_LIST(IPY_NPC_STATE_ROWS) IPY_LIST(IPY_NPC_ACTIONS_ROWS) IPY_LIST(IPY_NPC_RELATIONS_ROWS)}},
        {"IPY_NPCAngrityValue", {BIND_METHODS IPY_LIST(IPY_NPCANGRITYVALUE_ROWS)}},
        {"IPY_NPCAngry", {BIND_METHODS IPY_LIST(IPY_NPCANGRY_ROWS)}},
        {"IPY_NPCDrop", {BIND_METHODS IPY_LIST(IPY_NPCDROP_ROWS)}},
        {"IPY_NotifyCodeList", {IPY_LIST(IPY_NOTIFYCODELIST_ROWS)}},
        {"IPY_Player",
         {FRAME_METHODS
              IPY_LIST(IPY_PLAYER_VIEW_OVERRIDES_ROWS)
              IPY_LIST(IPY_PLAYER_VIEW_ROWS)
              IPY_LIST(IPY_PLAYER_IDENTITY_ROWS)
              IPY_LIST(IPY_PLAYER_MONEY_ROWS)
              IPY_LIST(IPY_PLAYER_POSITION_ROWS)
              IPY_LIST(IPY_PLAYER_VITALS_ROWS)
              IPY_LIST(IPY_PLAYER_ACTIONSTATE_ROWS)
              IPY_LIST(IPY_PLAYER_MOVEMENT_ROWS)
              IPY_LIST(IPY_PLAYER_NOTICES_ROWS)
              IPY_LIST(IPY_PLAYER_CLIENTNOTICES_ROWS)
              IPY_LIST(IPY_PLAYER_QUESTSTATE_ROWS)
              IPY_LIST(IPY_PLAYER_LOGINSTATE_ROWS)
              IPY_LIST(IPY_PLAYER_SAVING_ROWS)
              IPY_LIST(IPY_PLAYER_RECHARGE_ROWS)
              IPY_LIST(IPY_PLAYER_TRANSFER_ROWS)
              IPY_LIST(IPY_PLAYER_STATEFLAGS_ROWS)
              IPY_LIST(IPY_PLAYER_CHANGEMAP_ROWS)
              IPY_LIST(IPY_PLAYER_MAILBOX_ROWS)
              IPY_LIST(IPY_PLAYER_PARTS_ROWS)
              IPY_LIST(IPY_PLAYER_BUFFVIEWS_ROWS)
              IPY_LIST(IPY_PLAYER_TEAMTRUCK_ROWS)
              IPY_LIST(IPY_PLAYER_BATTLEEFFECT_ROWS)
              IPY_LIST(IPY_PLAYER_EXATTRS_ROWS)
              IPY_LIST(IPY_PLAYER_STORE_ROWS)
              IPY_LIST(IPY_PLAYER_EXAMS_ROWS)
              IPY_LIST(IPY_PLAYER_TRADE_ROWS)
              IPY_LIST(IPY_PLAYER_FAMILY_ROWS)
              IPY_LIST(IPY_PLAYER_FRIENDS_ROWS)
              IPY_LIST(IPY_PLAYER_OWNED_ROWS)
              IPY_LIST(IPY_PLAYER_DBREQUESTS_ROWS)
              IPY_LIST(IPY_PLAYER_GMCONTROLS_ROWS)
              IPY_LIST(IPY_PLAYER_CHAT_ROWS)
              IPY_LIST(IPY_PLAYER_MISSIONS_ROWS)
              IPY_LIST(IPY_PLAYER_TALK_ROWS)}},
        {"IPY_PlayerFamilyWarRecord", {BIND_METHODS IPY_LIST(IPY_PLAYERFAMILYWARRECORD_ROWS)}},
        {"IPY_PlayerHurtList", {BIND_METHODS IPY_LIST(IPY_PLAYERHURTLIST_ROWS)}},
        {"IPY_PlayerHurtValue", {BIND_METHODS IPY_LIST(IPY_PLAYERHURTVALUE_ROWS)}},
        {"IPY_PlayerMail", {FRAME_METHODS IPY_LIST(IPY_PLAYERMAIL_ROWS)}},
        {"IPY_PlayerMailList", {BIND_METHODS IPY_LIST(IPY_PLAYERMAILLIST_ROWS)}},
        {"IPY_PlayerExam", {BIND_METHODS IPY_LIST(IPY_PLAYEREXAM_ROWS)}},
        {"IPY_PlayerShop", {BIND_METHODS IPY_LIST(IPY_PLAYERSHOP_ROWS)}},
        {"IPY_PlayerShopItem", {BIND_METHODS IPY_LIST(IPY_PLAYERSHOPITEM_ROWS)}},
        {"IPY_TradeList", {BIND_METHODS IPY_LIST(IPY_TRADELIST_ROWS)}},
        {"IPY_TalkMsg", {IPY_LIST(IPY_TALKMSG_ROWS)}},
        {"IPY_Friend", {BIND_METHODS IPY_LIST(IPY_FRIEND_ROWS)}},
        {"IPY_BattleFormation", {IPY_LIST(IPY_BATTLEFORMATION_ROWS)}},
        {"IPY_BattleFormationData", {IPY_LIST(IPY_BATTLEFORMATIONDATA_ROWS)}},
        {"IPY_Account", {IPY_LIST(IPY_ACCOUNT_ROWS)}},
        {"IPY_GMOper", {BIND_METHODS IPY_LIST(IPY_GMOPER_ROWS)}},
        {"IPY_GMOperManager", {BIND_METHODS IPY_LIST(IPY_GMOPERMANAGER_ROWS)}},
        {"IPY_PetExpiation", {BIND_METHODS IPY_LIST(IPY_PETEXPIATION_ROWS)}},
        {"IPY_Dienstgrad", {BIND_METHODS IPY_LIST(IPY_DIENSTGRAD_ROWS)}},
        {"IPY_DienstgradManager", {BIND_METHODS IPY_LIST(IPY_DIENSTGRADMANAGER_ROWS)}},
        {"IPY_PlayerManager", {IPY_LIST(IPY_PLAYERMANAGER_ROWS) IPY_LIST(IPY_PLAYERMANAGER_COPY_ROWS)}},
        {"IPY_RoleItem", {FRAME_METHODS IPY_LIST(IPY_ROLEITEM_ROWS)}},
        {"IPY_RoleItemManager", {BIND_METHODS IPY_LIST(IPY_ROLEITEMMANAGER_ROWS)}},
        {"IPY_RolePack", {BIND_METHODS IPY_LIST(IPY_ROLEPACK_ROWS)}},
        {"IPY_RolePet", {FRAME_METHODS IPY_LIST(IPY_ROLEPET_OVERRIDES_ROWS) IPY_LIST(IPY_ROLEPET_ROWS)}},
        {"IPY_RoleMission", {FRAME_METHODS IPY_LIST(IPY_ROLEMISSION_ROWS)}},
        {"IPY_RolePetMgr", {BIND_METHODS IPY_LIST(IPY_ROLEPETMGR_ROWS)}},
        {"IPY_RoleRepeatEvent", {BIND_METHODS IPY_LIST(IPY_ROLEREPEATEVENT_ROWS)}},
        {"IPY_Script", {IPY_LIST(IPY_SCRIPT_ROWS)}},
        {"IPY_SellItemList", {IPY_LIST(IPY_SELLITEMLIST_ROWS)}},
        {"IPY_SingleItem", {FRAME_METHODS IPY_LIST(IPY_SINGLEITEM_ROWS)}},
        {"IPY_Skill", {BIND_METHODS IPY_LIST(IPY_SKILL_ROWS)}},
        {"IPY_SkillManager", {BIND_METHODS IPY_LIST(IPY_SKILLMANAGER_ROWS)}},
        {"IPY_SummonNPC", {"SetSummonInstance", "GetInstance", IPY_LIST(IPY_SUMMONNPC_OVERRIDES_ROWS)
                               IPY_LIST(IPY_SUMMONNPC_VIRTUALS_ROWS) IPY_LIST(IPY_SUMMONNPC_ROWS)}},
        {"IPY_TPoint", {IPY_LIST(IPY_TPOINT_ROWS)}},
        {"IPY_Team", {FRAME_METHODS IPY_LIST(IPY_TEAM_ROWS)}},
        {"IPY_TeamManager", {BIND_METHODS IPY_LIST(IPY_TEAMMANAGER_ROWS)}},
        {"IPY_Truck", {"SetTruckInstance", "GetInstance", IPY_LIST(IPY_TRUCK_OVERRIDES_ROWS) IPY_LIST(IPY_TRUCK_ROWS)}},
        {"IPY_XMLLoader", {IPY_LIST(IPY_XMLLOADER_ROWS)}},
        {"IPY_XMLNode", {IPY_LIST(IPY_XMLNODE_ROWS)}},
        {"IPY_XMLNodeList", {IPY_LIST(IPY_XMLNODELIST_ROWS)}},
    };
    // Returned as a constant reference. The test that needs altered tables makes small vectors of
    // its own, so this one stays the same for every caller.
    return tables;
}

// The tables as a Python dictionary of sets.
std::string TablesAsPython(const std::vector<ViewTable>& tables)
{
    // A table X with methods A and B comes out as {'X': {'A', 'B', }, }. Python accepts the comma
    // before a closing brace, so the loops need no special case for the last element.
    std::string out = "{";
    for (const ViewTable& table : tables)
    {
        // Names go between single quotes without any escaping, which holds as long as they are
        // plain identifiers.
        out += "'" + std::string(table.Class) + "': {";
        // Each table needs at least one method: with none, the inner braces would be an empty
        // dictionary in Python, and the set differences would raise a TypeError.
        for (const char* method : table.Methods)
            out += "'" + std::string(method) + "', ";
        out += "}, ";
    }
    // An empty list of tables gives {}, which is right for the outer level, where a dictionary is
    // wanted.
    return out + "}";
}

// Compares every class of every script module's proxy that `tables` names
// with its table; "" or the differences.
std::string CompareModules(const std::vector<ViewTable>& tables)
{
    // Each proxy file is imported under its file name without the .py ending. A class counts only
    // in the module that defines it, so one that a module merely imports isn't compared there
    // again. vars(cls) holds just the class's own attributes; names with a leading underscore,
    // such as __init__, and values that can't be called are dropped. The faults are gathered and
    // raised together at the end, so one run lists every difference. The doubled backslash keeps
    // the line break inside the Python string instead of splitting the source line.
    return RunPython("import glob, importlib, os\n"
                     "tables = " +
                     TablesAsPython(tables) +
                     "\n"
                     "found, faults = set(), []\n"
                     "for path in sorted(glob.glob(os.path.join('" MS_PROXY_DIR "', 'IPY_*.py'))):\n"
                     "    module = importlib.import_module(os.path.basename(path)[:-3])\n"
                     "    for name, cls in sorted(vars(module).items()):\n"
                     "        if not isinstance(cls, type) or cls.__module__ != module.__name__ or name not in tables:\n"
                     "            continue\n"
                     "        found.add(name)\n"
                     "        shown = {m for m, v in vars(cls).items() if not m.startswith('_') and callable(v)}\n"
                     "        for m in sorted(shown - tables[name]):\n"
                     "            faults.append('%s.%s: in %s, in no row' % (name, m, module.__name__))\n"
                     "        for m in sorted(tables[name] - shown):\n"
                     "            faults.append('%s.%s: a row, not in %s' % (name, m, module.__name__))\n"
                     "for name in sorted(set(tables) - found):\n"
                     "    faults.append('%s: a table, in no module' % name)\n"
                     "assert not faults, '\\n'.join(faults)\n");
}

// Fails on a difference in either direction, so a method added to or removed from a module has to
// be matched by its row, and the failure text names class, method and module.
TEST(ViewTables, EveryModuleClassIsItsTable)
{
    // CompareModules imports modules by bare name, so the search path has to be set before it
    // runs; a failure here stops the test instead of showing up as import errors.
    ASSERT_EQ(PutTestPathsFirst(), "");
    EXPECT_EQ(CompareModules(Tables()), "");
}

// The comparison itself: a row without its method, and a method without its
// row, are each found.
TEST(ViewTables, ARowOrAMethodOnOneSideOnlyFails)
{
    ASSERT_EQ(PutTestPathsFirst(), "");
    // The real rows plus one invented name. The literal can follow the macro directly only because
    // the expanded list ends with a comma; without it the compiler would join the last method name
    // and this one into a single string.
    std::vector<ViewTable> extraRow = {{"IPY_Team", {FRAME_METHODS IPY_LIST(IPY_TEAM_ROWS) "GetTeamColour"}}};
    // Searches for the fault line instead of comparing the whole result, since Python's error text
    // surrounds it.
    EXPECT_NE(CompareModules(extraRow).find("IPY_Team.GetTeamColour: a row, not in IPY_Team"), std::string::npos);

    // The opposite case starts from the complete table, so the row erased next is the only
    // difference.
    std::vector<ViewTable> missingRow = {{"IPY_Team", {FRAME_METHODS IPY_LIST(IPY_TEAM_ROWS)}}};
    // The names are compared as std::string, because == on two const char* compares addresses.
    // Should GetVIPLv ever leave the rows, nothing would be erased and the expected fault would be
    // missing.
    std::erase_if(missingRow[0].Methods, [](const char* m) { return std::string(m) == "GetVIPLv"; });
    EXPECT_NE(CompareModules(missingRow).find("IPY_Team.GetVIPLv: in IPY_Team, in no row"), std::string::npos);

    // A class found in no module never reaches the comparison of methods. Only the last step, the
    // table names minus the names found, can report it, so the method listed here plays no part.
    std::vector<ViewTable> noClass = {{"IPY_Nothing", {"Get"}}};
    EXPECT_NE(CompareModules(noClass).find("IPY_Nothing: a table, in no module"), std::string::npos);
}
} // namespace
