#pragma once
// The scripts' view of one compensation a player is owed (Expiation): the
// fields of its record, read only, and the compensation type, which a script
// may set. The record makes its view on the first request and deletes it
// with itself (the player's compensation list is cleared); a view that a
// script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_Expiation::<name>") as the
// trace point, asserts m_Instance and forwards. Integer fields come back as
// they are (32-bit ones signed, narrower ones unsigned); text fields up to
// their first zero byte, never their last byte.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include <string>

#include "foundation/ScriptSendPack.h"
#include "foundation/ScriptView.h"

class Expiation;
// The server's own text, as the scripts get the user data: an opaque object
// they can only hold.
class String;

// The view's methods (IPY_ViewRows.h); `e` is the bound object.
#define IPY_EXPIATION_ROWS(ROW, AS, OWN)                                                                     \
    /* ---- The record's fields ---- */                                                                      \
    ROW(int, GetExpiationIndex, (), return static_cast<int>(e.GetData().ExpiationIndex))                     \
    ROW(char*, GetAccID, (),                                                                                 \
        return ipy::ReturnText(GetFixedText(e.GetData().AccID, sizeof e.GetData().AccID - 1)))               \
    ROW(int, GetGold, (), return static_cast<int>(e.GetData().Gold))                                         \
    ROW(int, GetGoldPaper, (), return static_cast<int>(e.GetData().GoldPaper))                               \
    ROW(int, GetSilver, (), return static_cast<int>(e.GetData().Silver))                                     \
    ROW(int, GetSilverPaper, (), return static_cast<int>(e.GetData().SilverPaper))                           \
    ROW(int, GetItemTypeID, (), return static_cast<int>(e.GetData().ItemTypeID))                             \
    ROW(int, GetCount, (), return static_cast<int>(e.GetData().Count))                                       \
    ROW(int, GetIsLocked, (), return static_cast<int>(e.GetData().IsLocked))                                 \
    ROW(int, GetItemPlaceType, (), return static_cast<int>(e.GetData().ItemPlaceType))                       \
    ROW(int, GetItemPlaceIndex, (), return static_cast<int>(e.GetData().ItemPlaceIndex))                     \
    ROW(int, GetIsBind, (), return static_cast<int>(e.GetData().IsBind))                                     \
    ROW(int, GetItemStarLV, (), return static_cast<int>(e.GetData().ItemStarLV))                             \
    ROW(int, GetIdentifyPar, (), return static_cast<int>(e.GetData().IdentifyPar))                           \
    ROW(int, GetCurDurg, (), return static_cast<int>(e.GetData().CurDurg))                                   \
    ROW(int, GetMaxDurg, (), return static_cast<int>(e.GetData().MaxDurg))                                   \
    ROW(int, GetCanPlaceStoneCount, (), return static_cast<int>(e.GetData().CanPlaceStoneCount))             \
    ROW(int, GetItemProperty, (), return static_cast<int>(e.GetData().ItemProperty))                         \
    ROW(int, GetSoulProperty, (), return static_cast<int>(e.GetData().SoulProperty))                         \
    ROW(int, GetMaker, (), return static_cast<int>(e.GetData().Maker))                                       \
    ROW(char*, GetMakerName, (),                                                                             \
        return ipy::ReturnText(GetFixedText(e.GetData().MakerName, sizeof e.GetData().MakerName - 1)))       \
    ROW(int, GetStone1, (), return static_cast<int>(e.GetData().Stone[0]))                                   \
    ROW(int, GetStone2, (), return static_cast<int>(e.GetData().Stone[1]))                                   \
    ROW(int, GetStone3, (), return static_cast<int>(e.GetData().Stone[2]))                                   \
    ROW(int, GetStone4, (), return static_cast<int>(e.GetData().Stone[3]))                                   \
    ROW(int, GetStone5, (), return static_cast<int>(e.GetData().Stone[4]))                                   \
    ROW(int, GetStone6, (), return static_cast<int>(e.GetData().Stone[5]))                                   \
    ROW(int, GetStone7, (), return static_cast<int>(e.GetData().Stone[6]))                                   \
    ROW(int, GetStone8, (), return static_cast<int>(e.GetData().Stone[7]))                                   \
    ROW(int, GetStone9, (), return static_cast<int>(e.GetData().Stone[8]))                                   \
    ROW(int, GetRemainHour, (), return static_cast<int>(e.GetData().RemainHour))                             \
    ROW(char*, GetCreateTime, (),                                                                            \
        return ipy::ReturnText(GetFixedText(e.GetData().CreateTime, sizeof e.GetData().CreateTime - 1)))     \
    ROW(int, GetElementEffect, (), return static_cast<int>(e.GetData().ElementEffect))                       \
    ROW(int, GetIsSuite, (), return static_cast<int>(e.GetData().IsSuite))                                   \
    ROW(int, GetFitLV, (), return static_cast<int>(e.GetData().FitLV))                                       \
    ROW(int, GetEquipAddSkillCnt, (), return static_cast<int>(e.GetData().EquipAddSkillCnt))                 \
    ROW(int, GetExpireTime, (), return static_cast<int>(e.GetData().ExpireTime))                             \
    ROW(int, GetBaseAtkPlus, (), return static_cast<int>(e.GetData().BaseAtkPlus))                           \
    ROW(int, GetBaseDefPlus, (), return static_cast<int>(e.GetData().BaseDefPlus))                           \
    ROW(char*, GetAddSkillData, (),                                                                          \
        return ipy::ReturnText(GetFixedText(e.GetData().AddSkillData, sizeof e.GetData().AddSkillData - 1))) \
    ROW(int, GetBaseHP, (), return static_cast<int>(e.GetData().BaseHP))                                     \
    ROW(int, GetBaseMagicDef, (), return static_cast<int>(e.GetData().BaseMagicDef))                         \
    ROW(int, GetEquipMinAtkValue, (), return static_cast<int>(e.GetData().EquipMinAtkValue))                 \
    ROW(int, GetProficiency, (), return static_cast<int>(e.GetData().Proficiency))                           \
    ROW(int, GetRelMaxAddSkillCnt, (), return static_cast<int>(e.GetData().RelMaxAddSkillCnt))               \
    ROW(int, GetFamilyActiveValue, (), return static_cast<int>(e.GetData().FamilyActiveValue))               \
    /* The time of day of the compensation's date-time, in the long time */                                  \
    /* format; the date is left out. */                                                                      \
    ROW(char*, GetExpiationTime, (), return ipy::ReturnText(FormatTimeStr(e.GetData().ExpiationTime)))       \
    /* The user data's bytes as an opaque object, a new one per call. It */                                  \
    /* shows a copy that the view keeps, so that letting it go loses nothing. */                             \
    /* The scripts cannot read the object; it points at the view's own copy, so */                           \
    /* that each pointer object the scripts let go of frees nothing and loses */                             \
    /* nothing. */                                                                                           \
    ROW(String*, GetUserData, (), return m_UserData.Keep(e.GetData().UserData))                              \
    /* 0: from the DataServer's compensation answer; 1: a prize. */                                          \
    ROW(int, GetExpiationType, (), return e.GetExpiationType())                                              \
    /* Low 8 bits; nothing is sent or saved. */                                                              \
    ROW(void, SetExpiationType, (int type), e.SetExpiationType(static_cast<BYTE>(type)))

class IPY_Expiation : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_Expiation, Expiation)

    IPY_DECLARE(IPY_EXPIATION_ROWS)

private:

    // The copy of the user data that GetUserData last handed out.
    ScriptSendPack m_UserData;
};
