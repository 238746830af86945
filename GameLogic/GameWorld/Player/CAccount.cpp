/*
 * Turns fields of the bound account record into values for the scripts. Every call reads the
 * record again, so later changes to it show up, and the record must outlive this object. The text
 * getters pass the field's own size as the bound.
 */
#include "CAccount.h"

#include "FixedText.h"
#include "tagDSAccount.h"

std::string CAccount::GetOperator() const
{
    return GetFixedText(m_Account->Operator, sizeof m_Account->Operator);
}

int32_t CAccount::GetAreaID() const
{
    return static_cast<int32_t>(m_Account->AreaID);
}

std::string CAccount::GetPushClientID() const
{
    return GetFixedText(m_Account->PushClientID, sizeof m_Account->PushClientID);
}

std::string CAccount::GetDeviceFlag() const
{
    return GetFixedText(m_Account->DeviceFlag, sizeof m_Account->DeviceFlag);
}

std::string CAccount::GetLastLoginTime() const
{
    return GetFixedText(m_Account->LastLoginTime, sizeof m_Account->LastLoginTime);
}

std::string CAccount::GetClientVersion() const
{
    return GetFixedText(m_Account->ClientVersion, sizeof m_Account->ClientVersion);
}
