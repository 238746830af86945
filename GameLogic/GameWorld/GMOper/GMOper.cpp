#include "GMOper.h"

#include "FixedText.h"
#include "ServerCommon.h"
#include "foundation/DateTime.h"
#include "foundation/LogFront.h"

namespace
{
// Stores at most width - 1 bytes: what the record's reader keeps of the field.
void SetKeptText(char* field, int width, const std::string& text, const char* caller)
{
    const int kept = width - 1;
    if (text.size() > static_cast<size_t>(kept))
        GetLog()->Error("GMOper::%s the text of %d bytes is cut to %d", caller, static_cast<int>(text.size()), kept);
    SetFixedText(field, width, text, kept);
}
} // namespace

void GMOper::SetStartTime()
{
    // The start text is made only when the record is read: the scripts see
    // the start that the operation was saved with until the next login.
    m_Record.StartTime = DateTimeNow();
}

void GMOper::SetLastTime(int minutes)
{
    m_Record.EndTime = m_Record.StartTime + static_cast<double>(minutes) / 1440.0;
    m_EndText = FormatDateTimeStr(m_Record.EndTime);
}

std::string GMOper::GetGMAccID() const
{
    return GetFixedText(m_Record.GMAccID, sizeof m_Record.GMAccID);
}

void GMOper::SetGMAccID(const std::string& accID)
{
    SetKeptText(m_Record.GMAccID, sizeof m_Record.GMAccID, accID, "SetGMAccID");
}

std::string GMOper::GetMsg() const
{
    return GetFixedText(m_Record.Msg, sizeof m_Record.Msg);
}

void GMOper::SetMsg(const std::string& msg)
{
    SetKeptText(m_Record.Msg, sizeof m_Record.Msg, msg, "SetMsg");
}

int GMOper::ReadData(const BYTE* data, int avail)
{
    tagGMOper record;
    const int used = record.ReadData(data, 0, avail);
    if (used > 0)
        LoadRecord(record);
    return used;
}

void GMOper::LoadRecord(const tagGMOper& record)
{
    m_Record = record;
    LogObjectWarning(0, 0, "GMOper::ReadData StartTime:%f  EndTime:%f", m_Record.StartTime, m_Record.EndTime);
    m_StartText = FormatDateTimeStr(m_Record.StartTime);
    m_EndText = FormatDateTimeStr(m_Record.EndTime);
}
