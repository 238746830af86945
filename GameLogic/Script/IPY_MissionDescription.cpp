/*
 * Refuses script text and list entries whose length or count would not fit in one byte, and
 * serialises the finished record for sending.
 */
#include "IPY_MissionDescription.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "IPY_ScriptText.h"

IPY_MissionDescription::~IPY_MissionDescription() = default;
IPY_MissionDesc::~IPY_MissionDesc() = default;

std::string IPY_MissionDescription::PacketText(const char* text)
{
    std::string bytes = ipy::Text(text);
    // 255 bytes pass and 256 fail. Callers assign or append only after this returns, so a refused
    // text leaves the record unchanged.
    IPY_ASSERT(bytes.size() <= MaxByteCount);
    return bytes;
}

void IPY_MissionDescription::AddMissionInfo(char* text)
{
    // Checked before the append: with 254 lines stored the 255th goes in, with 255 the next is
    // refused.
    IPY_ASSERT(Record.Infos.size() < MaxByteCount);
    tagPlayerMissionInfo info;
    info.Info = PacketText(text);
    Record.Infos.push_back(std::move(info));
}

void IPY_MissionDescription::AddPlayerMissionLight(int value1, int value2)
{
    IPY_ASSERT(Record.Lights.size() < MaxByteCount);
    tagPlayerMissionLight light;
    light.Value1 = static_cast<DWORD>(value1);
    // Keeps the low 8 bits only: 300 is stored as 44.
    light.Value2 = static_cast<BYTE>(value2);
    Record.Lights.push_back(light);
}

// The reference is to the member buffer, so the next call overwrites what an earlier caller still
// holds.
const std::string& IPY_MissionDescription::BuildSendPack()
{
    m_Buffer.clear();
    Record.Write(m_Buffer);
    return m_Buffer;
}

#undef IPY_FRAME
#define IPY_FRAME ipy::Unnamed

#define IPY_VIEW IPY_MissionDescription
#define IPY_BOUND description
IPY_DEFINE(IPY_MISSIONDESCRIPTION_ROWS)
#undef IPY_VIEW
#undef IPY_BOUND

#define IPY_VIEW IPY_MissionDesc
#define IPY_BOUND state
IPY_DEFINE(IPY_MISSIONDESC_ROWS)
