#pragma once
// One named step in a thread's profile tree: the time of its last run, the
// sum of its runs and how often it began, with its children by name.
#include <string>

#include "AIndexListPro.h"
#include "BaseType.h"
#include "CTimeCount.h"

class CProfileNode
{
public:
    explicit CProfileNode(const std::string& name, CProfileNode* parent = nullptr);
    ~CProfileNode();

    CProfileNode(const CProfileNode&) = delete;
    CProfileNode& operator=(const CProfileNode&) = delete;

    // A run begins: counted at once, timed until Stop.
    void Start();
    // The run ends: its time becomes the last and is added to the total.
    void Stop();
    // Last and count to 0 and every child deleted; the total stays.
    void Reset();

    // The child of that name, made (with this node as parent) when missing.
    CProfileNode* GetChild(const std::string& name);

    int GetChildCount() const { return m_Children.GetCount(); }
    // Children in name order; null outside 0 .. count-1.
    CProfileNode* GetChildAt(int index) const { return m_Children.GetAt(index); }
    double GetLast() const { return m_Last; }
    double GetTotal() const { return m_Total; }
    DWORD GetCount() const { return m_Count; }
    const std::string& GetName() const { return m_Name; }
    CProfileNode* GetParent() const { return m_Parent; }

private:
    AIndexListPro<std::string, CProfileNode> m_Children{true};
    CTimeCount m_Timer;
    double m_Last = 0.0;  // ms
    double m_Total = 0.0; // ms
    DWORD m_Count = 0;
    CProfileNode* m_Parent;
    std::string m_Name;
};
