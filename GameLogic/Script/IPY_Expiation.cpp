// The compensation view's methods, one row each: the frame names the call
// ("IPY_Expiation::<name>") and asserts m_Instance, then the row reads the
// bound record `e`.
#include "IPY_Expiation.h"

#include "GameLogic/GameWorld/Items/Expiation.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "IPY_ScriptText.h"
#include "IPY_ViewFrame.h"
#include "foundation/DateTime.h"

#define IPY_EXPIATION_METHOD(ret, name, params, ...)         \
    ret IPY_Expiation::name params                           \
    {                                                        \
        Expiation& e = Bound("IPY_Expiation::" #name);       \
        __VA_ARGS__;                                         \
    }
// An integer field: 32-bit ones signed, narrower ones zero-extended.
#define IPY_EXPIATION_FIELD(field) IPY_EXPIATION_METHOD(int, Get##field, (), return static_cast<int>(e.GetData().field))
// A text field up to its first zero; its last byte is the terminator the
// record never lacks.
#define IPY_EXPIATION_TEXT(field)                                                                       \
    IPY_EXPIATION_METHOD(char*, Get##field, (),                                                         \
                         return ipy::ReturnText(GetFixedText(e.GetData().field, sizeof e.GetData().field - 1)))

IPY_Expiation::~IPY_Expiation()
{
    m_Instance = nullptr;
}

Expiation& IPY_Expiation::Bound(const char* trace)
{
    return ipy::BoundInstance(m_Instance, trace);
}

void IPY_Expiation::InstallMaker()
{
    ipy::InstallBoundViewMaker<IPY_Expiation, Expiation>();
}

IPY_EXPIATION_FIELD(ExpiationIndex)
IPY_EXPIATION_TEXT(AccID)
IPY_EXPIATION_FIELD(Gold)
IPY_EXPIATION_FIELD(GoldPaper)
IPY_EXPIATION_FIELD(Silver)
IPY_EXPIATION_FIELD(SilverPaper)
IPY_EXPIATION_FIELD(ItemTypeID)
IPY_EXPIATION_FIELD(Count)
IPY_EXPIATION_FIELD(IsLocked)
IPY_EXPIATION_FIELD(ItemPlaceType)
IPY_EXPIATION_FIELD(ItemPlaceIndex)
IPY_EXPIATION_FIELD(IsBind)
IPY_EXPIATION_FIELD(ItemStarLV)
IPY_EXPIATION_FIELD(IdentifyPar)
IPY_EXPIATION_FIELD(CurDurg)
IPY_EXPIATION_FIELD(MaxDurg)
IPY_EXPIATION_FIELD(CanPlaceStoneCount)
IPY_EXPIATION_FIELD(ItemProperty)
IPY_EXPIATION_FIELD(SoulProperty)
IPY_EXPIATION_FIELD(Maker)
IPY_EXPIATION_TEXT(MakerName)
IPY_EXPIATION_METHOD(int, GetStone1, (), return static_cast<int>(e.GetData().Stone[0]))
IPY_EXPIATION_METHOD(int, GetStone2, (), return static_cast<int>(e.GetData().Stone[1]))
IPY_EXPIATION_METHOD(int, GetStone3, (), return static_cast<int>(e.GetData().Stone[2]))
IPY_EXPIATION_METHOD(int, GetStone4, (), return static_cast<int>(e.GetData().Stone[3]))
IPY_EXPIATION_METHOD(int, GetStone5, (), return static_cast<int>(e.GetData().Stone[4]))
IPY_EXPIATION_METHOD(int, GetStone6, (), return static_cast<int>(e.GetData().Stone[5]))
IPY_EXPIATION_METHOD(int, GetStone7, (), return static_cast<int>(e.GetData().Stone[6]))
IPY_EXPIATION_METHOD(int, GetStone8, (), return static_cast<int>(e.GetData().Stone[7]))
IPY_EXPIATION_METHOD(int, GetStone9, (), return static_cast<int>(e.GetData().Stone[8]))
IPY_EXPIATION_FIELD(RemainHour)
IPY_EXPIATION_TEXT(CreateTime)
IPY_EXPIATION_FIELD(ElementEffect)
IPY_EXPIATION_FIELD(IsSuite)
IPY_EXPIATION_FIELD(FitLV)
IPY_EXPIATION_FIELD(EquipAddSkillCnt)
IPY_EXPIATION_FIELD(ExpireTime)
IPY_EXPIATION_FIELD(BaseAtkPlus)
IPY_EXPIATION_FIELD(BaseDefPlus)
IPY_EXPIATION_TEXT(AddSkillData)
IPY_EXPIATION_FIELD(BaseHP)
IPY_EXPIATION_FIELD(BaseMagicDef)
IPY_EXPIATION_FIELD(EquipMinAtkValue)
IPY_EXPIATION_FIELD(Proficiency)
IPY_EXPIATION_FIELD(RelMaxAddSkillCnt)
IPY_EXPIATION_FIELD(FamilyActiveValue)

IPY_EXPIATION_METHOD(char*, GetExpiationTime, (), return ipy::ReturnText(FormatTimeStr(e.GetData().ExpiationTime)))
// The scripts cannot read the object; it points at the view's own copy, so
// that each pointer object the scripts let go of frees nothing and loses
// nothing.
IPY_EXPIATION_METHOD(String*, GetUserData, (), m_UserData = e.GetData().UserData;
                     return reinterpret_cast<String*>(&m_UserData))
IPY_EXPIATION_METHOD(int, GetExpiationType, (), return e.GetExpiationType())
IPY_EXPIATION_METHOD(void, SetExpiationType, (int type), e.SetExpiationType(static_cast<BYTE>(type)))
