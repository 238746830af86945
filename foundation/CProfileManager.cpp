#include "CProfileManager.h"

#include <cstring>

CProfileManager::CProfileManager()
    : m_Root(new CProfileNode("root")), m_Current(m_Root), m_ViewRoot(m_Root), m_Name("ProfileSample")
{
}

CProfileManager::~CProfileManager()
{
    Reset();
    delete m_Root;
}

void CProfileManager::Begin(const char* name)
{
    if (!name)
        name = "";
    if (std::strcmp(m_Current->GetName().c_str(), name) == 0)
        return;
    m_Key.assign(name);
    m_Current = m_Current->GetChild(m_Key);
    m_Current->Start();
}

void CProfileManager::End()
{
    // The root is never opened: an End too many must not leave the thread
    // without a current step.
    if (m_Current == m_Root)
        return;
    m_Current->Stop();
    m_Current = m_Current->GetParent();
}

void CProfileManager::Reset()
{
    m_Root->Reset();
    // The open steps and a view root below the root are gone with the tree.
    m_Current = m_Root;
    m_ViewRoot = m_Root;
}

void CProfileManager::SetViewRoot(CProfileNode* node)
{
    if (node)
        m_ViewRoot = node;
}

void CProfileManager::SetName(const std::string& name)
{
    m_Name = name.empty() ? "ProfileSample" : name;
}
