/*
 * Converts the record's fixed-size message field to and from text, and wraps the record's bytes in
 * a typed string for the current map manager to send.
 */
#include "DBMapServerInfo.h"

#include "FixedText.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "tagBDStringTypeSend.h"

std::string DBMapServerInfo::GetMsg() const
{
    return GetFixedText(m_Data.Msg, sizeof m_Data.Msg);
}

void DBMapServerInfo::SetMsg(const std::string& msg)
{
    SetFixedText(m_Data.Msg, sizeof m_Data.Msg, msg);
}

void DBMapServerInfo::DataServer_SaveInfo() const
{
    tagBDStringTypeSend send;
    send.Type = tagDBMapServerInfo::StringType;
    // The bytes are taken now; later changes need another save.
    send.Data = m_Data.GetBuffer();
    const std::string& bytes = send.BuildBuffer();
    curGameWorldManager()->SendToGameServer(bytes.data(), static_cast<int32_t>(bytes.size()));
}
