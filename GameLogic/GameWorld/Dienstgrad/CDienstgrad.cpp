/*
 * Fills a rank's record and rebuilds the time text on both paths, so text and CreateTime agree.
 */
#include "CDienstgrad.h"

#include "foundation/DateTime.h"

void CDienstgrad::SetCreateTime()
{
    m_Record.CreateTime = DateTimeNow();
    m_CreateTimeStr = FormatDateTimeStr(m_Record.CreateTime);
}

void CDienstgrad::LoadRecord(const tagPlayerDienstgrad& record)
{
    m_Record = record;
    m_CreateTimeStr = FormatDateTimeStr(m_Record.CreateTime);
}
