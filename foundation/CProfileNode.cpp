/*
 * Keeps the figures of one step and owns the steps below it, which GetChild makes on first use.
 */
#include "CProfileNode.h"

CProfileNode::CProfileNode(const std::string& name, CProfileNode* parent) : m_Parent(parent), m_Name(name)
{
}

CProfileNode::~CProfileNode() = default;

void CProfileNode::Start()
{
    ++m_Count;
    m_Timer.Start();
}

void CProfileNode::Stop()
{
    // Runs of 2 ms and then 5 ms leave a last time of 5 and a total of 7.
    m_Last = m_Timer.GetElapsedMs();
    m_Total += m_Last;
}

void CProfileNode::Reset()
{
    m_Last = 0.0;
    m_Count = 0;
    m_Children.Clear();
}

CProfileNode* CProfileNode::GetChild(const std::string& name)
{
    if (CProfileNode* child = m_Children.Find(name))
        return child;
    CProfileNode* child = new CProfileNode(name, this);
    m_Children.Add(name, child);
    return child;
}
