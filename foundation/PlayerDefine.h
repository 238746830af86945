#pragma once
// Constants, limits and codes that the game scripts share with the server: the
// script module _IPY_PlayerDefine is generated from this header, so the
// compiled server and the scripts read every value from this one place. The
// scripts lie outside the server and compare and send these values: names and
// values never change. Two families share the prefix tc (talk channels and
// countries) and two the prefix sct (faint and blind kinds, security cards).
//
// Kept to plain enumerations and declarations so that the module generator
// reads it as it is.
#include "BaseType.h"

#ifndef SWIG
#include <optional>
#endif

// The file name of the map list in the folder Map beside the program.
#define MAPLISTFILENAME "MapID.txt"

// The project number.
enum { PROJECT_NO = 2 };

// The stone count limit.
enum { MAX_STONE_COUNT = 9 };

// The lifetime of a mail.
enum { MAIL_EXIST_TIME = 30 };

// Sizes and limits of packs, pets and IDs (Def_PackTotalMaxCount bounds the pack configuration).
enum
{
    Def_PackTotalMaxCount = 2000,
    Def_BackPackCount = 7,
    Def_BackPackMaxLV = 6,
    Def_BreakPreparePackCount = 1,
    Def_BreakPackCount = 8,
    Def_ComposeResultPackCount = 1,
    Def_RecyclePackCount = 30,
    Def_TitlePackCount = 20,
    Def_InvestiturePackCount = 15,
    Def_WarehousePackCount = 6,
    Def_WarehouseMaxLV = 21,
    Def_ComposePackCount = 1,
    Def_IdentifyPackCount = 1,
    Def_HorsePackCount = 30,
    Def_AnyWherePackCount = 8,
    Def_FabaoCount = 1,
    Def_HorseEquipCount = 12,
    Def_FashionHorseCount = 28,
    Def_FashionCoatCount = 28,
    Def_FashionWeaponCount = 28,
    Def_FashionPetCount = 28,
    Def_JewelMergePackCount = 1,
    Def_JewelMergeResultPackCount = 1,
    Def_FineSoulSlotCount = 6,
    Def_Player_Truck_ID_Rate = 10,
    Def_Player_Pet_ID_Rate = 10,
    Def_Player_PetList_MaxCnt = 5,
    Def_Player_MirrorID = 100000000,
};

// Sex.
enum TPlayerSex
{
    psMale = 1,
    psFemale,
};

// Kinds of login interface.
enum TGameInterfaceType
{
    gitNormal = 0,
    gitFreeSDK,
    gitQuistane,
    gitDorvinet,
    gitSocial,
    gitToken,
    gitMax,
};

// Event lock kinds.
enum TEventLockType
{
    eltMapTransLock = 0,
    eltNormalEventLock,
    eltCount,
};

// Kinds of an NPC's end (normal, caught).
enum TNPCDieReason
{
    ndrNormal = 0,
    ndrCaught,
    ndrMax,
};

// Pet information refresh codes.
enum TPetInfoRefresh
{
    PetInfoRefresh_PlayerID = 0,
    PetInfoRefresh_NPCID,
    PetInfoRefresh_NameLen,
    PetInfoRefresh_Name,
    PetInfoRefresh_BindType,
    PetInfoRefresh_LV,
    PetInfoRefresh_Exp,
    PetInfoRefresh_Grade,
    PetInfoRefresh_Friendliness,
    PetInfoRefresh_STR,
    PetInfoRefresh_PNE,
    PetInfoRefresh_PHY,
    PetInfoRefresh_CON,
    PetInfoRefresh_LeftPoints,
    PetInfoRefresh_HP,
    PetInfoRefresh_MaxHP,
    PetInfoRefresh_PhysicAtk,
    PetInfoRefresh_PhysicDef,
    PetInfoRefresh_MagicAtk,
    PetInfoRefresh_MagicDef,
    PetInfoRefresh_SkillListCnt,
    PetInfoRefresh_SkillList,
    PetInfoRefresh_UseCreatorDrugCnt,
    PetInfoRefresh_DailyTrainCnt,
    PetInfoRefresh_HPTalent,
    PetInfoRefresh_MPTalent,
    PetInfoRefresh_PhysicAtkTalent,
    PetInfoRefresh_MagicAtkTalent,
    PetInfoRefresh_PhysicDefTalent,
    PetInfoRefresh_MagicDefTalent,
    PetInfoRefresh_WindAtk,
    PetInfoRefresh_WindDef,
    PetInfoRefresh_FireAtk,
    PetInfoRefresh_FireDef,
    PetInfoRefresh_ThunderAtk,
    PetInfoRefresh_ThunderDef,
    PetInfoRefresh_IceAtk,
    PetInfoRefresh_IceDef,
    PetInfoRefresh_PoisionAtk,
    PetInfoRefresh_PoisionDef,
    PetInfoRefresh_QualityLV,
    PetInfoRefresh_AIMode,
    PetInfoRefresh_BattlePower,
    PetInfoRefresh_IncreateSkillCnt,
    PetInfoRefresh_SkillAtkRate,
    PetInfoRefresh_LuckyHitRate,
    PetInfoRefresh_LuckyHitVal,
    PetInfoRefresh_GreatHitRate,
    PetInfoRefresh_GreatHitVal,
    PetInfoRefresh_KillBackHP,
    PetInfoRefresh_KillBackMP,
    PetInfoRefresh_DamageReduceRate,
    PetInfoRefresh_DamageBackRate,
    PetInfoRefresh_GoldFoundRate,
    PetInfoRefresh_IgnoreDefRate,
    PetInfoRefresh_BattleValEx1,
    PetInfoRefresh_BattleValEx2,
    PetInfoRefresh_BattleValEx3,
    PetInfoRefresh_BattleValEx4,
    PetInfoRefresh_BattleValEx5,
};

// Kinds (pet list, item).
enum TRolePetPackType
{
    rppPetList = 1,
    rppItem,
    rppMax,
};

// Kinds (invalid, faint, blind).
enum TSpecialCtrlType
{
    sctInvalid = 0,
    sctFaint,
    sctBlind,
    sctMax,
};

// Area types (normal, safe, free fighting, family fighting).
enum TGameAreaType
{
    gatNormal = 0,
    gatSafe,
    gatFreePK,
    gatFamilyPK,
    gatMax,
};

// Kinds of item user data (11 is not used).
enum TItemUserDataType
{
    iudetShengQiStrengthCount = 0,
    iudetShengQiAttr,
    iudetEquipEnhance,
    iudetEquipAddSkillList,
    iudetEquipAddSkillCnt,
    iudetPetAttrList,
    iudetEquipElem,
    iudetSaveEquipBasePropertyList,
    iudetIncreateMaxAddSkillCnt,
    iudetSaveEquipAddSkillList,
    iudetSaveEquipAddSkillCnt,
    iudetWakeUpCnt = 12,
    iudetMax,
};

// Kinds of item attribute value.
enum TItemAttrValueType
{
    iavtSingleValue = 0,
    iavtValueList,
};

// Game object types, as the world objects report them.
enum TGameObjType
{
    gotNone = 0,
    gotPlayer,
    gotNPC,
    gotItem,
    gotFlyObj,
    gotMax,
};

// NPC object kinds.
enum TGameNPCObjType
{
    gnotNormal = 0,
    gnotSummon,
    gnotTruck,
    gnotPet,
    gnotMax,
};

// NPC types.
enum TNPCType
{
    ntFunctionNPC = 0,
    ntGuard,
    ntMonster,
    ntSummon,
    ntElf,
    ntTrap,
    ntTruck,
    ntFairy,
    ntWall,
    ntCollection,
    ntDeer,
    ntClientUse,
    ntDefenceMax,
    ntGoldenEgg,
    ntMissionCollect,
    ntCanBeCatch,
    ntPet,
    ntMax,
};

// Reasons for ending a player's connection.
enum TDisconnectReason
{
    disPswCheckError = 1,
    disRoleNotActive,
    disRoleCreateError,
    disServerNotPrepared,
    disRelogin,
    disWaitForPlayerConnectError,
    disPlayerFull,
    disWaitForPlayerLoginError,
    disPlayerDBError,
    disWaitForPlayerLoginInMapServer,
    disSafeDisconnect,
    disMapServerError,
    disDataServerError,
    disPlayerPackError,
    disMapChangeError,
    disPlayerPosError,
    disPlayerMoveToFar,
    disPlayerMoveAddUpError,
    disPlayerSelectError,
    disMapServerNotExist,
    disPlayerMovedWhenNotPrepare,
    disTimeError,
    disGameServerError,
    disMapServerClose,
    disGameServerClose,
    disOnlineReplyError,
    disVersionError,
    disMapCopyFull,
    disPlayerGameServerLoadDB,
    disFamilyWarClose,
    disChangeMapTypeError,
    disLoginPlaceNotEmpty,
    disDisconnectWhenLogin,
    disWaitForPlayerCreateRoleError,
    disWaitForPlayerLoinError,
    disWaitForPlayerLoinSelectError,
    disRegisterPlayerError,
    disRungateKick,
    disVersionResCheckError,
    disServerUpdateKickPlayer,
    disPlayerNotInRouteServer,
    disCreateRoleNameError,
    disCreateRoleSexError,
    disCreateRoleHairError,
    disCreateRoleFaceError,
    disCreateRolePlayerTypeError,
    disCreateRoleJobError,
    disManualKick,
    disUserNameNotExist,
    disAccStateError,
    disGMKick,
    disIPNotPermit,
    disTickError,
    disDataBaseError,
    disInterfaceCheckPswError,
    disInterfaceCheckNoAcc,
    disInterfaceCheckAccOnline,
    disAntiCheatKick,
    disTelState,
    disErrorOnWaitForDBUpdatePlayerAcc,
    disWaitForPlayerShowInitFrmError,
    disWaitForPlayerLoinVersionError,
    disSavePswLV2Error,
    disDebugError,
    disWaitForPlayerChangePswInitFrmError,
    disTelStateTimeOut,
    disPartnerTelStateError,
    disPartnerAutoActiveParNull,
    disPartnerAutoActivePswError,
    disPartnerAutoActiveFail,
    disPartnerAutoActiveError,
    disPartnerAutoActiveFull,
    disErrorOnMerge,
    disReLoginOnSleepTime,
    disWaitForPlayerServerMergeResult,
    disWaitForPlayerServerMergeAnswer,
    disWaitForGameServerDeleteFamilyOK,
    disWaitForDataServerDeleteRoleOK,
    disServerMergeError78,
    disServerMergeError79,
    disWaitForPlayerServerMergeRenameOK,
    disWaitForPlayerGameServerCheckName,
    disWaitForPlayerDataServerChangeName,
    disWaitForPlayerGameServerChangeName,
    disWaitForDataServerIsFamilyLeader,
    disWaitForDataServerIsFamilyLeaderDataError,
    disWaitForGameServerIsFamilyLeader,
    disWaitForDataServerChangeAccState,
    disWaitForPlayerServerMergeRenameAsk,
    disDataSaveError,
    disRouterGatePackError,
    disServerVersionError,
    disLineIDNotExist,
    disLoginServerClose,
    disCenterGateServerClose,
    disPlayerCloseInLoginQueue,
    disWaitForRouteServerLoginOKError,
    disGameServerTranslateLineNOError,
    disCRCCheckError,
    disWaitSecurityCardCheckResultTimeOut,
    disWaitSecurityCardUnexpectedError,
    disDecodePackError,
    disRouterDisconnect,
    disInterfaceAccChkError,
    disInterfacePackError,
    disSecurityCardChkFails,
    disAccValidateTimeout,
    disExceedMaxClientPackLen,
    disExceedMaxClientPackPile,
    disKickRepeatPlayer,
};

// Player attribute refresh codes, one per saved player attribute.
enum TCDBPlayerRefresh
{
    CDBPlayerRefresh__KEY_i_AccID = 0,
    CDBPlayerRefresh_PlayerID,
    CDBPlayerRefresh_PlayerName,
    CDBPlayerRefresh_Sex,
    CDBPlayerRefresh_Hair,
    CDBPlayerRefresh_HairColor,
    CDBPlayerRefresh_Face,
    CDBPlayerRefresh_Job,
    CDBPlayerRefresh_LV,
    CDBPlayerRefresh_TotalExp,
    CDBPlayerRefresh_Family,
    CDBPlayerRefresh_Country,
    CDBPlayerRefresh_TeamHornor,
    CDBPlayerRefresh_PKValue,
    CDBPlayerRefresh_FamilyHornor,
    CDBPlayerRefresh_FamilyActiveValue,
    CDBPlayerRefresh_CountryHornor,
    CDBPlayerRefresh_Mate,
    CDBPlayerRefresh_Gold,
    CDBPlayerRefresh_GoldPaper,
    CDBPlayerRefresh_Silver,
    CDBPlayerRefresh_SilverPaper,
    CDBPlayerRefresh_FightPoint,
    CDBPlayerRefresh_HappyPoint,
    CDBPlayerRefresh_MapID,
    CDBPlayerRefresh_PosX,
    CDBPlayerRefresh_PosY,
    CDBPlayerRefresh_State,
    CDBPlayerRefresh_MaxHP,
    CDBPlayerRefresh_HP,
    CDBPlayerRefresh_MaxMP,
    CDBPlayerRefresh_MP,
    CDBPlayerRefresh_XP,
    CDBPlayerRefresh_HPRestoreSetting,
    CDBPlayerRefresh_MPRestoreSetting,
    CDBPlayerRefresh_ExpRate,
    CDBPlayerRefresh_FreePoint,
    CDBPlayerRefresh_FreeSkillPoint,
    CDBPlayerRefresh_STR,
    CDBPlayerRefresh_PNE,
    CDBPlayerRefresh_PHY,
    CDBPlayerRefresh_CON,
    CDBPlayerRefresh_DEF,
    CDBPlayerRefresh_MINATK,
    CDBPlayerRefresh_MAXATK,
    CDBPlayerRefresh_MAtkMin,
    CDBPlayerRefresh_MAtkMax,
    CDBPlayerRefresh_MDef,
    CDBPlayerRefresh_HIT,
    CDBPlayerRefresh_POISIONATK,
    CDBPlayerRefresh_FIREATK,
    CDBPlayerRefresh_ICEATK,
    CDBPlayerRefresh_THUNDERATK,
    CDBPlayerRefresh_WINDATK,
    CDBPlayerRefresh_POISIONDEF,
    CDBPlayerRefresh_FIREDEF,
    CDBPlayerRefresh_ICEDEF,
    CDBPlayerRefresh_THUNDERDEF,
    CDBPlayerRefresh_WINDDEF,
    CDBPlayerRefresh_Miss,
    CDBPlayerRefresh_SuperHit,
    CDBPlayerRefresh_Buff,
    CDBPlayerRefresh_Skill,
    CDBPlayerRefresh_Mark,
    CDBPlayerRefresh_SettingH,
    CDBPlayerRefresh_SettingV,
    CDBPlayerRefresh_FightPK,
    CDBPlayerRefresh_ActiveValue,
    CDBPlayerRefresh_PlayerType,
    CDBPlayerRefresh_NameColor,
    CDBPlayerRefresh_AtkInterval,
    CDBPlayerRefresh_Speed,
    CDBPlayerRefresh_SuperHitRate,
    CDBPlayerRefresh_PickupDist,
    CDBPlayerRefresh_CountryLastWeekHornor,
    CDBPlayerRefresh_LastWeekOnlineTime,
    CDBPlayerRefresh_LastWeekFamilyActiveValue,
    CDBPlayerRefresh_FBID,
    CDBPlayerRefresh_FamilyLV,
    CDBPlayerRefresh_RealMapID,
    CDBPlayerRefresh_GMLevel,
    CDBPlayerRefresh_TeamID,
    CDBPlayerRefresh_TeamLV,
    CDBPlayerRefresh_FightPower,
    CDBPlayerRefresh_RebornMapID,
    CDBPlayerRefresh_RebornPosX,
    CDBPlayerRefresh_RebornPosY,
    CDBPlayerRefresh_Coin,
    CDBPlayerRefresh_BillboardLV,
    CDBPlayerRefresh_Tick,
    CDBPlayerRefresh_CurrentPlayerType,
    CDBPlayerRefresh_FriendFavor,
    CDBPlayerRefresh_BackpackLV,
    CDBPlayerRefresh_ReincarnationLV,
    CDBPlayerRefresh_BaseSTR,
    CDBPlayerRefresh_BasePNE,
    CDBPlayerRefresh_BasePHY,
    CDBPlayerRefresh_BaseCON,
    CDBPlayerRefresh_ReceivedSalary,
    CDBPlayerRefresh_WarehouseLV,
    CDBPlayerRefresh_EquipShowSwitch,
    CDBPlayerRefresh_LuckValue,
    CDBPlayerRefresh_ExAttr1,
    CDBPlayerRefresh_ExAttr2,
    CDBPlayerRefresh_ExAttr3,
    CDBPlayerRefresh_ExAttr4,
    CDBPlayerRefresh_ExAttr5,
    CDBPlayerRefresh_Faction,
    CDBPlayerRefresh_InfamyValue,
    CDBPlayerRefresh_OfficialRank,
    CDBPlayerRefresh_IsFindByLabel,
    CDBPlayerRefresh_IsCloseFriendLabel,
    CDBPlayerRefresh_ChangeCoinPointTotal,
    CDBPlayerRefresh_VIPLv,
    CDBPlayerRefresh_ExAttr6,
    CDBPlayerRefresh_ExAttr7,
    CDBPlayerRefresh_ExAttr8,
    CDBPlayerRefresh_ExAttr9,
    CDBPlayerRefresh_ExAttr10,
    CDBPlayerRefresh_ModelMark,
    CDBPlayerRefresh_PrizeCoin,
    CDBPlayerRefresh_ExAttr11,
    CDBPlayerRefresh_ExAttr12,
    CDBPlayerRefresh_ExAttr13,
    CDBPlayerRefresh_ExAttr14,
    CDBPlayerRefresh_SkillAtkRate,
    CDBPlayerRefresh_LuckyHitRate,
    CDBPlayerRefresh_LuckyHitVal,
    CDBPlayerRefresh_GreatHitRate,
    CDBPlayerRefresh_GreatHitVal,
    CDBPlayerRefresh_KillBackHP,
    CDBPlayerRefresh_KillBackMP,
    CDBPlayerRefresh_DamageReduceRate,
    CDBPlayerRefresh_DamageBackRate,
    CDBPlayerRefresh_GoldFoundRate,
    CDBPlayerRefresh_IgnoreDefRate,
    CDBPlayerRefresh_BattleValEx1,
    CDBPlayerRefresh_BattleValEx2,
    CDBPlayerRefresh_BattleValEx3,
    CDBPlayerRefresh_BattleValEx4,
    CDBPlayerRefresh_BattleValEx5,
    CDBPlayerRefresh_HPRestorePer,
    CDBPlayerRefresh_LVEx,
    CDBPlayerRefresh_LV2,
    CDBPlayerRefresh_ExpPoint,
    CDBPlayerRefresh_OperateInfo,
};

// The summon value of the st family (no other member of that family is defined).
enum { stSummon = 7 };

// The summon value of the se family (no other member of that family is defined).
enum { seSummon = 29 };

// Pack types of a player.
enum TRolePackType
{
    rptDeleted = 0,
    rptEquip,
    rptItem,
    rptRecycle,
    rptBreakItem,
    rptWarehouse,
    rptTitle,
    rptCompose,
    rptIdentify,
    rptBreakPrepare,
    rptResult,
    rptInvestiture,
    rptHorse,
    rptAnyWhere,
    rptFabao,
    rptHorseEquip,
    rptCabinetDressCoat,
    rptCabinetWeaponCoat,
    rptCabinetHorse,
    rptJewelMerge,
    rptJewelMergeResult,
    rptFineSoulSlot,
    rptPetEquip1,
    rptPetEquip2,
    rptPetEquip3,
    rptPetEquip4,
    rptPetEquip5,
    rptPetCabinetPet,
    rptMax,
};

// Wardrobe moves between the item pack and the cabinets.
enum TCabinetMove
{
    boItemToCabinet_Horse = 0,
    boCabinetToItem_Horse,
    boCabinetToCabinet_Horse,
    boItemToCabinet_DressCoat,
    boCabinetToItem_DressCoat,
    boCabinetToCabinet_DressCoat,
    boItemToCabinet_WeaponCoat,
    boCabinetToItem_WeaponCoat,
    boCabinetToCabinet_WeaponCoat,
    boItemToCabinet_Pet,
    boCabinetToItem_Pet,
    boCabinetToCabinet_Pet,
    boMax,
};

// Equipment slots of a player.
enum TRoleEquipType
{
    retWeapon = 0,
    retClothes,
    retMask,
    retArm,
    retShoes,
    retNeck,
    retINC1,
    retINC2,
    retHorse,
    retTitle,
    retHorseFood,
    retShopping,
    retRingLeft,
    retRingRight,
    retClothesCoat,
    retWeaponCoat,
    retBelt,
    retAmulet,
    retBraceletLeft,
    retBraceletRight,
    retWeapon2,
    retTrousers,
    retWing,
    retGuard,
    retAmulet2,
    retMaskDress,
    retBardeDress,
    retTrousersDress,
    retArmDress,
    retShoesDress,
    retMax,
};

// Equipment slots of a pet.
enum TRolePetEquipType
{
    rpetPetWeapon = 0,
    rpetPetMask,
    rpetPetClothes,
    rpetPill,
    rpetMax,
};

// Equipment visibility bits.
enum TRoleEquipVisible
{
    revClothesCoat = 1,
    revWeaponCoat,
    revMask = 4,
    revMaskDress = 8,
    revBardeDress = 16,
    revTrousersDress = 32,
    revArmDress = 64,
    revShoesDress = 128,
    revMax,
};

// Move types.
enum TMoveType
{
    mtNull = 0,
    mtSlow,
    mtNormal,
    mtRun,
    mtJump,
};

// Request kinds between players.
enum TRequestType
{
    reqTrade = 1,
    reqTeam,
    reqHornorTeam,
    reqFamily,
    reqFriend,
    reqFamilyCall,
};

// The five elements.
enum TFiveElement
{
    gpGold = 1,
    gpWood,
    gpWater,
    gpEarth,
    gpFire,
};

// Price kinds.
enum TPriceType
{
    TYPE_Price_Gold_Money = 1,
    TYPE_Price_Gold_Paper,
    TYPE_Price_Silver_Money,
    TYPE_Price_Silver_Paper,
};

// Talk channels.
enum TTalkChannel
{
    tcWorld = 0,
    tcCountry,
    tcArea,
    tcFamily,
    tcFriend,
    tcTeam,
    tcPrivate,
    tcQing,
};

// Team member levels.
enum TTeamMemberLevel
{
    tmlMember = 0,
    tmlMemberCanCall,
    tmlLeader,
};

// Team messages.
enum TTeamMessage
{
    tmTargetRefuse = 0,
    tmTargetRefuseJoin,
    tmCreateTeam,
    tmNullPlayerID,
    tmNullPlayer,
    tmTeamTypeError,
    tmCanNotTeamSelf,
    tmNotInTeam,
    tmNoPower,
    tmCountryError,
    tmTeamFull,
    tmPlayerFull,
};

// Team types.
enum TTeamType
{
    ttNormal = 1,
    ttHornor,
};

// Shop results.
enum TShopResult
{
    tsrShopOK = 1,
    tsrNoMoney,
    tsrNoPlace,
};

// Kinds of timed preparation.
enum TPrepareType
{
    pstDig = 1,
    pstHorse,
    pstSkill,
    pstTruck,
    pstCollecting,
    pstCatching,
    pstTownPortal,
    pstMissionCollecting,
    pstCatchPet,
    pstMax,
};

// Mission states.
enum TMissionState
{
    msNoMission = 0,
    msProcessing,
    msCanComplete,
    msComplete,
    msFail,
    msNoExist,
};

// Escort truck states.
enum TTruckState
{
    tusNull = 0,
    tusDisappear,
    tusNormal,
    tusDestroy,
    tusNormalBreak,
    tusDestroyBreak,
};

// Escort truck run modes.
enum TTruckRunMode
{
    trmDefault = 0,
    trmStop,
};

// Player account states.
enum TPlayerAccState
{
    pysUnCreated = 0,
    pysNormal,
    pysForbidden,
    pysSIDCheckErrorForbidden,
    pysServerMerge,
};

// Countries.
enum TCountry
{
    tcNew = 1,
    tcCountryA,
    tcCountryB,
    tcMax,
};

// Buff types; the names btPassiveBuf (5) and btBufMax (11) carry another prefix.
enum TBuffType
{
    bfBuff = 1,
    bfDeBuff,
    bfAura,
    bfIncBuff,
    btPassiveBuf,
    bfEquipBuff,
    bfMapBuff,
    bfActionBuff,
    bfProcessBuff,
    bfProcessDeBuff,
    btBufMax,
};

// Actions that a buff forbids (bits).
enum TBuffForbidAction
{
    braMove = 1,
    braAttack,
    braUseSkill = 4,
    braUseItem = 8,
    braActionMax,
};

// Other actions that can be limited (bits).
enum TOtherActionLimit
{
    oalMove = 1,
    oalRide,
    oalCollect = 4,
    oalSit = 8,
    oalCatch = 16,
    oalFish = 32,
    oalDance = 64,
    oalLook = 128,
    oalUseItem = 256,
    oalTransmit = 512,
};

// Warehouse messages.
enum TWarehouseMessage
{
    whmPswError = 0,
    whmWarehouseLocked,
    whmWarehouseUnLocked,
    whmNoWarehouse,
    whmSetPswOK,
};

// Attack modes.
enum TAttackMode
{
    amPeace = 0,
    amAll,
    amCountry,
    amGroup,
    amTeam,
    amFamily,
    amGoodEval,
    amContest,
    amMax,
};

// Player name colours.
enum TPlayerNameColor
{
    pncNormal = 0,
    pncGray,
    pncRed,
    pncGreen,
};

// Kinds (none, under attack).
enum TUnderAttackType
{
    ttmNull = 0,
    ttmUnderAttack,
};

// Hurt types.
enum THurtType
{
    ghtPhy = 1,
    ghtMag,
};

// Player states.
enum TPlayerState
{
    cpsNull = 0,
    cpsSit,
    cpsRide,
    cpsTruck,
    cpsDance,
    cpsFishing,
    cpsShopping,
    cpsDie,
    cpsProduce,
};

// Game events of a player.
enum TPlayerGameEvent
{
    geNull = 0,
    geDance,
    geFish,
};

// Kinds (red, blue).
enum TRestoreType
{
    pufrtRed = 1,
    pufrtBlue,
};

// The only member of its family.
enum { rprtBurn = 1 };

// Event types of item and skill work.
enum TEventType
{
    TYPE_Event_MakeItem = 1,
    TYPE_Event_IdentifyItem,
    TYPE_Event_Reconstruct,
    TYPE_Event_Shop,
    TYPE_Event_BreakItem,
    TYPE_Event_SendLetter,
    TYPE_Event_TitleMix,
    TYPE_Event_StoveEvent,
    TYPE_Event_RepairFabao,
    TYPE_Event_ForgeFabao,
    TYPE_Event_MergeFabao,
    TYPE_Event_FaBaoFeiSheng,
    TYPE_Event_FaBaoYiWang,
    TYPE_Event_FaBaoRongHe,
    TYPE_Event_LearnSkill,
    TYPE_Event_LVUpSkill,
    TYPE_Event_EquipAddSkill,
    TYPE_Event_EquipDigHole,
    TYPE_Event_EquipEnchase,
    TYPE_Event_MaterialCompound,
    TYPE_Event_EquipAddElemAttr,
    TYPE_Event_EquipStoneCompound,
    TYPE_Event_OpenFB_Special,
    TYPE_Event_BeginSuite,
    TYPE_Event_Max,
};

// Reasons why an attack fails.
enum TAttackFailReason
{
    afrNull = 0,
    afrAtkToFar,
    afrHaveObs,
    afrMP,
    afrXP,
    afrHP,
};

// Families shown per page.
enum { FAMILY_VIEW_PAGE_COUNT = 14 };

// Family member levels.
enum TFamilyMemberLevel
{
    fmlMember = 0,
    fmlCounsellor,
    fmlViceLeader,
    fmlLeader,
};

// Kinds (none, change equipment).
enum TChangeEquipType
{
    titNull = 0,
    titChangeEquip,
};

// Change-map errors.
enum TChangeMapError
{
    cmeNull = 0,
    cmeServerNotPrepared,
    cmePlayerFull,
    cmeAccept,
    cmeNoFBMap,
    cmeNotInTime,
    cmeNotInFbDefineTime,
    cmeEventAllreadyOpen,
    cmeIsClosed,
    cmeCustom,
};

// Letter payment kinds (pay self, pay other).
enum TLetterPayType
{
    ltPaySelf = 0,
    ltPayOther,
};

// Send-mail answers.
enum TSendMailAnswer
{
    smaNull = 0,
    smaSendFull,
    smaTagRecvFull,
    smaTagNoExist,
    smaSuccess,
};

// States of a new-guy card query.
enum TQueryNewGuyCardState
{
    qngcsNull = 0,
    qngcsQuerying,
    qngcsReturn,
    qngcsMax,
};

// Mail view requests.
enum TMailRequest
{
    wmrNull = 0,
    wmrMailList,
    wmrMailDetail,
};

// Mail states.
enum TMailState
{
    wmtUnReaded = 0,
    wmtReaded,
    wmtSave,
    wmtGM,
};

// Kinds by who takes part (normal, single, team, family).
enum TTakePartType
{
    tmtNormal = 0,
    tmtSingle,
    tmtTeam,
    tmtFamily,
};

// Dungeon (FB) types.
enum TFBType
{
    fbtNull = 0,
    fbtSingle,
    fbtTeam,
    fbtFamily,
    fbtFamilyWar,
    fbtCountryExam,
    fbtCountry,
    fbtAllByCountry,
    fbtAll,
    fbtVsRoom,
    fbtCrossVSRoom,
    fbtCrossAll,
};

// View kinds (none, all, family war).
enum TViewType
{
    vftNull = 0,
    vftViewAll,
    vftFamilyWar,
};

// Exam types.
enum TExamType
{
    etNull = 0,
    etPeople,
    etCountry,
};

// Timer kinds (leave map, wait for the start, tower and flag taking, family war, dungeon time).
enum TFBTimerType
{
    tttLeaveMap = 0,
    tttWaitStart,
    tttTowerTake,
    tttFlagTake,
    tttLeaveFamilyWar,
    tttAddUpTime,
    tttFBAddTime,
    tttMax,
};

// The exam answer value that means help.
enum { EXAM_ANSWER_USE_HELP = 100 };

// Mail notices (none, new letter, full).
enum TPlayerMailInfo
{
    pmiNull = 0,
    pmiNewLetter,
    pmiFull,
};

// Periods (none, day, week, month).
enum TPeriodType
{
    gmpNull = 0,
    gmpDay,
    gmpWeek,
    gmpMonth,
};

// Dungeon open states.
enum TFBOpenState
{
    fbosClosed = 0,
    fbosOpen,
    fbosWaitForClose,
};

// Map-server states, published to the map manager.
enum TMapServerState
{
    mssNone = 0,
    mssConnecting,
    mssIniting,
    mssRunning,
    mssPyError,
    mssCError,
    mssDisconnect,
    mssCppWarn,
    mssMax,
};

// GM forbid kinds.
enum TGMForbidType
{
    gmForbidFight = 0,
    gmForbidAcc,
    gmForbidVisible,
    gmForbidTalk,
};

// Kinds (family, country).
enum TFamilyCountryType
{
    mptFamily = 0,
    mptCountry,
};

// Kinds (discount, gold, silver).
enum TPriceAdjustType
{
    tsaDiscount = 0,
    tsaGold,
    tsaSilver,
};

// Kinds (all, gambling, drop).
enum TDropFilterType
{
    dfdAll = 0,
    dfdGambling,
    dfdDrop,
};

// Kinds (normal, gambling).
enum TAwardPoolType
{
    awpNormal = 0,
    awpGambling,
};

// Text encodings of the client (GB and BIG5).
enum TTextEncoding
{
    tsvGB = 1,
    tsvBIG5,
};

// Security card kinds.
enum TSecurityCardType
{
    sctPelloran = 1,
    sctVarrowCard,
};

// Item manipulation kinds.
enum TItemManipulateType
{
    mitChangeProperty = 1,
    mitGiveSoul,
    mitChangeSoul,
    mitChangeMark,
    mitGiveMark,
    mitLVUpStar,
    mitMakeHole,
    mitFaBaoRongHe,
    mitShengQiQiangHua,
    mitShengQiClear,
    mitEmbedGem,
    mitEquipTurnLight,
    mitBuildEquip,
};

// Exchange rates of coins to gold, by region.
enum
{
    COIN_GOLD_RATE_TRAD = 1,
    COIN_GOLD_RATE_SIMP = 500,
};

// Message formats.
enum TMessageFormat
{
    fmtUseSystemMessage = 1,
    fmtUseAscII,
};

// Compensation kinds.
enum TExpiationType
{
    tetExpiation = 0,
    tetSendPrize,
    tetPetExpiation,
};

// Pet AI modes.
enum TPetAIMode
{
    pamAttack = 0,
    pamFollow,
};

// States (first member unset, then enabled, disabled).
enum TToggleState
{
    tlsUnknow = 0,
    tlsEnabled,
    tlsDisabled,
};

// Result codes of an account check, grouped by tens (10, 20, 30, 40, 50).
enum TAccCheckResult
{
    scrcContinue = 10,
    scrcSuccess = 20,
    scrcRedirection = 30,
    scrcInterReLogin,
    scrcAccValidateTimeout,
    scrcBadRequest = 40,
    scrcUnauthorized,
    scrcAccIsNotActived,
    scrcForbidden,
    scrcTmpForbidden,
    scrcAccLock,
    scrcRequestTokenErr,
    scrcAccTmpLocked,
    scrcInternSvrErr = 50,
    scrcLoginSvrErr,
    scrcDbErr,
};

// Sort keys (level, player level, honour, money, points).
enum TSortKey
{
    fsrLv = 0,
    fsrPlayerLV,
    fsrHornor,
    fsrMoney,
    fsrPoint,
    fsrMax,
};

// Network traffic types of the traffic monitor.
enum ENetTrafficType
{
    nttMin = 0,
    nttClient,
    nttInner,
    nttAll,
    nttMax,
};
// The pet and pack arithmetic that the scripts call as functions of the module,
// so that the compiled code and the scripts encode pets and items alike.

// A pet's object ID: owner ID x 10 + pet index + 1, in 32-bit arithmetic that wraps.
int MakePetID(DWORD ownerID, int petIndex);
// The pet index back from a pet ID and its owner's ID: the inverse of MakePetID.
int ExtractPetIndex(DWORD petID, DWORD ownerID);
#ifndef SWIG
// A truck's object ID: its owner's object ID x 10. None when the product does
// not fit a 32-bit int: such an owner gets no truck. The server's own rule,
// not the scripts'.
std::optional<int32_t> MakeTruckID(int32_t ownerID);
#endif
// The pack index of a player's pet pack: index + 22.
int MakeRolePetPackIndex(int index);
// 1 when the item user data value is odd (negative odd values too), else 0.
int GetItemUserDataType(int value);
// 1 when bit number job (taken modulo 32) is set in the job mask, else 0.
int JobCanUseItem(int job, int jobMask);
