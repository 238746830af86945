#pragma once
// A flat copy of every thread's profile tree, in three orders: by average
// time, by total time and by call count. The console's profile dump writes it.
#include <string>

#include "AList.h"
#include "BaseType.h"

struct tagNodeValue
{
    DWORD ThreadID = 0;
    std::string Name;
    double Last = 0.0;    // ms
    double Average = 0.0; // ms: total / count
    double Total = 0.0;   // ms
    DWORD Count = 0;
};

class CProfileListView
{
public:
    // The list types: by total time, by call count; any other value is the
    // list by average time.
    static constexpr int kByAverage = 0;
    static constexpr int kByTotal = 1;
    static constexpr int kByCount = 2;

    CProfileListView() = default;
    CProfileListView(const CProfileListView&) = delete;
    CProfileListView& operator=(const CProfileListView&) = delete;

    // Copies every profile below its view root (depth first, each step before
    // its children, children in name order) and sorts the three lists, each
    // descending by its key. The profiler's lock is held while the trees are
    // read, so threads that profile meanwhile wait rather than change them.
    void Refresh();

    int GetCount(int type) const;
    // The row at index of that list; null outside 0 .. count-1.
    tagNodeValue* GetNode(int type, int index) const;

    // The dump file of one list: the header line, then one line per row.
    std::string GetDumpText(int type) const;
    static const char* DumpHeader();
    static std::string FormatDumpRow(const tagNodeValue& row);

private:
    const AList<tagNodeValue>& ListOf(int type) const;

    AList<tagNodeValue> m_All{true, 10};
    AList<tagNodeValue> m_ByAverage{false, 10};
    AList<tagNodeValue> m_ByTotal{false, 10};
    AList<tagNodeValue> m_ByCount{false, 10};
};
