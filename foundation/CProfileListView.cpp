/*
 * Flattens the per-thread profile trees into rows and offers them in three orders. Refresh copies
 * the figures under the profiler's lock and sorts afterwards; the getters and the dump show the
 * state of the last Refresh. Each row is made once, for m_All, and the three sorted lists share
 * the pointer.
 */
#include "CProfileListView.h"

#include "CAutoLock.h"
#include "CProfile.h"
#include "TextHelpers.h"

namespace
{
// Adds the steps below node but not node itself, so a root gets no row. A root with children A and
// C, where A has a child B, gives A, B, C.
void AddRows(DWORD threadID, const CProfileNode* node, AList<tagNodeValue>& rows)
{
    for (int i = 0; i < node->GetChildCount(); ++i)
    {
        const CProfileNode* child = node->GetChildAt(i);
        if (!child)
            continue;
        tagNodeValue* row = new tagNodeValue();
        row->ThreadID = threadID;
        row->Name = child->GetName();
        row->Last = child->GetLast();
        row->Total = child->GetTotal();
        row->Count = child->GetCount();
        // A step whose count was reset has no average (not a division by 0).
        row->Average = row->Count ? row->Total / static_cast<double>(row->Count) : 0.0;
        rows.Add(row);
        AddRows(threadID, child, rows);
    }
}

// Compares instead of subtracting: as unsigned counts, 1 - 3 would wrap to 4294967294. The larger
// key yields -1 and so comes first.
template <typename Key>
int Descending(const tagNodeValue* a, const tagNodeValue* b, Key key)
{
    const auto ka = key(*a);
    const auto kb = key(*b);
    return ka > kb ? -1 : (ka < kb ? 1 : 0);
}
} // namespace

void CProfileListView::Refresh()
{
    // These lists point at the rows of m_All, so they are emptied before it.
    m_ByAverage.Clear();
    m_ByTotal.Clear();
    m_ByCount.Clear();
    m_All.Clear();

    CProfile* profile = CProfile::GetInstance();
    {
        // Held across the whole walk, so the trees cannot change between two steps; the calls
        // below take the same recursive lock again.
        CAutoLock lock(profile->GetLock());
        for (int i = 0; i < profile->GetManagerCount(); ++i)
        {
            const CProfileManager* manager = profile->GetManagerAt(i);
            if (manager && manager->GetViewRoot())
                AddRows(manager->GetThreadID(), manager->GetViewRoot(), m_All);
        }
    }

    // The rows are copies, so sorting needs no lock and profiling threads need not wait for it.
    for (int i = 0; i < m_All.GetCount(); ++i)
    {
        tagNodeValue* row = m_All.GetAt(i);
        m_ByAverage.Add(row);
        m_ByTotal.Add(row);
        m_ByCount.Add(row);
    }
    m_ByAverage.Sort([](const tagNodeValue* a, const tagNodeValue* b) {
        return Descending(a, b, [](const tagNodeValue& r) { return r.Average; });
    });
    m_ByTotal.Sort([](const tagNodeValue* a, const tagNodeValue* b) {
        return Descending(a, b, [](const tagNodeValue& r) { return r.Total; });
    });
    m_ByCount.Sort([](const tagNodeValue* a, const tagNodeValue* b) {
        return Descending(a, b, [](const tagNodeValue& r) { return r.Count; });
    });
}

const AList<tagNodeValue>& CProfileListView::ListOf(int type) const
{
    switch (type)
    {
    case kByTotal: return m_ByTotal;
    case kByCount: return m_ByCount;
    default: return m_ByAverage;
    }
}

int CProfileListView::GetCount(int type) const
{
    return ListOf(type).GetCount();
}

tagNodeValue* CProfileListView::GetNode(int type, int index) const
{
    return ListOf(type).GetAt(index);
}

const char* CProfileListView::DumpHeader()
{
    return "TID\tName\tLastCountValue\tAvgValue\tTotalValue\tCallTimes";
}

std::string CProfileListView::FormatDumpRow(const tagNodeValue& row)
{
    // The fields must keep the column order of DumpHeader. A total of 3 ms over 2 calls prints its
    // average as 1.500000.
    return FormatStr("%d\t%s\t%f\t%f\t%f\t%d", static_cast<int>(row.ThreadID), row.Name.c_str(), row.Last,
                     row.Average, row.Total, static_cast<int>(row.Count));
}

std::string CProfileListView::GetDumpText(int type) const
{
    std::string text = DumpHeader();
    text += '\n';
    const AList<tagNodeValue>& list = ListOf(type);
    for (int i = 0; i < list.GetCount(); ++i)
    {
        text += FormatDumpRow(*list.GetAt(i));
        text += '\n';
    }
    return text;
}
