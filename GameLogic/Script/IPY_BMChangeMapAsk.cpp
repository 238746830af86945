#include "IPY_BMChangeMapAsk.h"

#include "GameLogic/GameWorld/World/BMChangeMapAsk.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_BMChangeMapAsk::~IPY_BMChangeMapAsk()
{
    m_Instance = nullptr;
}

void IPY_BMChangeMapAsk::InstallMaker()
{
    ScriptViewHolder<BMChangeMapAsk>::InstallMaker([](BMChangeMapAsk& ask) -> ScriptView* {
        auto* view = new IPY_BMChangeMapAsk();
        view->SetInstance(&ask);
        return view;
    });
}

// One field: the getter widens it to a script int, the setter keeps the
// field's own width of the script's int.
#define IPY_ASK_GETTER(Name)                                   \
    int IPY_BMChangeMapAsk::Get##Name()                        \
    {                                                          \
        SetTracePoint("IPY_BMChangeMapAsk::Get" #Name);        \
        IPY_ASSERT(m_Instance);                                \
        return static_cast<int>(m_Instance->Get##Name());      \
    }
#define IPY_ASK_FIELD(Name, Type)                              \
    IPY_ASK_GETTER(Name)                                       \
    void IPY_BMChangeMapAsk::Set##Name(int value)              \
    {                                                          \
        SetTracePoint("IPY_BMChangeMapAsk::Set" #Name);        \
        IPY_ASSERT(m_Instance);                                \
        m_Instance->Set##Name(static_cast<Type>(value));       \
    }

IPY_ASK_FIELD(Type, BYTE)
IPY_ASK_FIELD(PlayerID, DWORD)
IPY_ASK_FIELD(MapID, DWORD)
IPY_ASK_FIELD(PosX, DWORD)
IPY_ASK_FIELD(PosY, DWORD)
IPY_ASK_FIELD(ChangeMapType, BYTE)
IPY_ASK_FIELD(CopyMapID, BYTE)
IPY_ASK_FIELD(Country, BYTE)
IPY_ASK_FIELD(TeamID, DWORD)
IPY_ASK_GETTER(TeamLV)
IPY_ASK_FIELD(FamilyID, DWORD)
IPY_ASK_FIELD(MsgLen, WORD)

#undef IPY_ASK_FIELD
#undef IPY_ASK_GETTER

char* IPY_BMChangeMapAsk::GetMsg()
{
    SetTracePoint("IPY_BMChangeMapAsk::GetMsg");
    IPY_ASSERT(m_Instance);
    return const_cast<char*>(m_Instance->GetMsg().c_str());
}

void IPY_BMChangeMapAsk::SetMsg(char* msg)
{
    SetTracePoint("IPY_BMChangeMapAsk::SetMsg");
    IPY_ASSERT(m_Instance);
    m_Instance->SetMsg(msg ? msg : "");
}
