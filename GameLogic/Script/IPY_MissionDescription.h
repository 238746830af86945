#pragma once
// The description of one mission that a script builds for a player's client
// (tagMissionDescription, 8/33), and the state of one mission (8/39): plain
// values that scripts make, fill and hand to the player view's
// Sync_PlayerMission and Sync_PlayerMissionDesc. They wrap no game object:
// none of their methods names itself or asserts a bound object.
//
// Every length and count of the description is one byte. A text of more than
// 255 bytes, or a 256th info line or light, would go out with a length the
// client cannot parse, so it is refused with the script error
// ("assert fail: (...)") and the description stays as it was.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include <string>

#include "foundation/ScriptSendPack.h"
#include "foundation/ScriptView.h"
#ifndef SWIG
#include "tagMissionDescState.h"
#include "tagMissionDescription.h"
#endif

// The description's methods (IPY_ViewRows.h); they read and write the description's own record.
#define IPY_MISSIONDESCRIPTION_ROWS(ROW, AS, OWN)                                                  \
    /* Every number 0, every text and list empty. */                                                \
    ROW(void, Clear, (), Record.Clear())                                                          \
    ROW(void, SetMissionID, (int value), Record.MissionID = static_cast<DWORD>(value))            \
    ROW(void, SetNPCID, (int value), Record.NPCID = static_cast<DWORD>(value))                    \
    ROW(void, SetColorLV, (int value), Record.ColorLV = static_cast<DWORD>(value))                \
    ROW(int, GetColorLV, (), return static_cast<int>(Record.ColorLV))                             \
    /* Cut to the field's width: 16 bits for the level, 8 for the rest. */                           \
    ROW(void, SetLV, (int value), Record.LV = static_cast<WORD>(value))                           \
    ROW(void, SetMissionType, (int value), Record.MissionType = static_cast<BYTE>(value))         \
    ROW(void, SetMissionState, (int value), Record.MissionState = static_cast<BYTE>(value))       \
    ROW(void, SetCanDelete, (int value), Record.CanDelete = static_cast<BYTE>(value))             \
    ROW(void, SetName, (char* text), Record.Name = PacketText(text))                              \
    ROW(void, SetDesc, (char* text), Record.Desc = PacketText(text))                              \
    ROW(void, SetCompleteState, (char* text), Record.CompleteState = PacketText(text))            \
    /* Appended after the lines and lights already added. */                                         \
    OWN(void, AddMissionInfo, (char* text))                                                         \
    OWN(void, AddPlayerMissionLight, (int value1, int value2))                                      \
    /* The packet's bytes, a new object that the script owns. */                                     \
    ROW(ScriptSendPack*, GetSendPack, (), return new ScriptSendPack(BuildSendPack()))

class IPY_MissionDescription : public ScriptView
{
public:
    IPY_MissionDescription() = default;
    ~IPY_MissionDescription() override;

    IPY_DECLARE(IPY_MISSIONDESCRIPTION_ROWS)

#ifndef SWIG
    // The packet's bytes, serialised into the description's own buffer.
    const std::string& BuildSendPack();

    tagMissionDescription Record;

private:
    // The most a one-byte length or count can say.
    static constexpr size_t MaxByteCount = 0xFF;
    // The script's text when its length fits one byte; the script error
    // otherwise.
    static std::string PacketText(const char* text);

    std::string m_Buffer;
#endif
};

// The state's methods, on the state's own record.
#define IPY_MISSIONDESC_ROWS(ROW, AS, OWN)                                                            \
    ROW(void, Clear, (), Record.Clear())                                                          \
    ROW(int, GetMissionID, (), return static_cast<int>(Record.MissionID))                         \
    ROW(void, SetMissionID, (int value), Record.MissionID = static_cast<DWORD>(value))            \
    ROW(int, GetMissionState, (), return Record.MissionState)                                     \
    ROW(void, SetMissionState, (int value), Record.MissionState = static_cast<BYTE>(value))       \
    ROW(int, GetDiscriptionIndex, (), return Record.DiscriptionIndex)                             \
    ROW(void, SetDiscriptionIndex, (int value), Record.DiscriptionIndex = static_cast<WORD>(value)) \
    /* The 9 bytes, a new object that the script owns. */                                            \
    ROW(ScriptSendPack*, GetSendPack, (), return new ScriptSendPack(Record.GetBuffer()))

class IPY_MissionDesc : public ScriptView
{
public:
    IPY_MissionDesc() = default;
    ~IPY_MissionDesc() override;

    IPY_DECLARE(IPY_MISSIONDESC_ROWS)

#ifndef SWIG
    tagMissionDescState Record;
#endif
};
