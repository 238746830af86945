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
#include <string>

#include "foundation/ScriptView.h"

class Expiation;
// The server's own text, as the scripts get the user data: an opaque object
// they can only hold.
class String;

class IPY_Expiation : public ScriptView
{
public:
    IPY_Expiation() = default;
    // Forgets the record; never touches it.
    ~IPY_Expiation() override;

    // Binding (no trace point, no assertion).
    void SetInstance(Expiation* expiation) { m_Instance = expiation; }

    // ---- The record's fields ----
    int GetExpiationIndex();
    char* GetAccID();
    int GetGold();
    int GetGoldPaper();
    int GetSilver();
    int GetSilverPaper();
    int GetItemTypeID();
    int GetCount();
    int GetIsLocked();
    int GetItemPlaceType();
    int GetItemPlaceIndex();
    int GetIsBind();
    int GetItemStarLV();
    int GetIdentifyPar();
    int GetCurDurg();
    int GetMaxDurg();
    int GetCanPlaceStoneCount();
    int GetItemProperty();
    int GetSoulProperty();
    int GetMaker();
    char* GetMakerName();
    int GetStone1();
    int GetStone2();
    int GetStone3();
    int GetStone4();
    int GetStone5();
    int GetStone6();
    int GetStone7();
    int GetStone8();
    int GetStone9();
    int GetRemainHour();
    char* GetCreateTime();
    int GetElementEffect();
    int GetIsSuite();
    int GetFitLV();
    int GetEquipAddSkillCnt();
    int GetExpireTime();
    int GetBaseAtkPlus();
    int GetBaseDefPlus();
    char* GetAddSkillData();
    int GetBaseHP();
    int GetBaseMagicDef();
    int GetEquipMinAtkValue();
    int GetProficiency();
    int GetRelMaxAddSkillCnt();
    int GetFamilyActiveValue();

    // The time of day of the compensation's date-time, in the long time
    // format; the date is left out.
    char* GetExpiationTime();
    // The user data's bytes as an opaque object, a new one per call. It
    // shows a copy that the view keeps, so that letting it go loses nothing.
    String* GetUserData();
    // 0: from the DataServer's compensation answer; 1: a prize.
    int GetExpiationType();
    // Low 8 bits; nothing is sent or saved.
    void SetExpiationType(int type);

    // Makes every record's view an IPY_Expiation bound to it.
    static void InstallMaker();

private:
    // Names the call and asserts the binding.
    Expiation& Bound(const char* trace);

    Expiation* m_Instance = nullptr;
    // The copy of the user data that GetUserData last handed out.
    std::string m_UserData;
};
