#pragma once
// The profile of one thread: a tree of named steps under a root, and the
// innermost open bracket. Used under the profiler's lock only.
#include <string>

#include "BaseType.h"
#include "CProfileNode.h"

class CProfileManager
{
public:
    CProfileManager();
    virtual ~CProfileManager();

    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // Opens the step `name` under the current one, unless the current step
    // already has that name (then nothing opens, and one End closes it).
    virtual void Begin(const char* name);
    // Closes the innermost open step. Without an open step it does nothing.
    virtual void End();
    // Forgets the tree below the root; no step stays open.
    virtual void Reset();
    // Where the list view starts; null is ignored.
    virtual void SetViewRoot(CProfileNode* node);
    // An empty name sets "ProfileSample".
    virtual void SetName(const std::string& name);

    CProfileNode* GetRoot() const { return m_Root; }
    CProfileNode* GetCurrent() const { return m_Current; }
    CProfileNode* GetViewRoot() const { return m_ViewRoot; }
    const std::string& GetName() const { return m_Name; }
    DWORD GetThreadID() const { return m_ThreadID; }
    void SetThreadID(DWORD threadID) { m_ThreadID = threadID; }

private:
    CProfileNode* m_Root;
    CProfileNode* m_Current;
    CProfileNode* m_ViewRoot;
    std::string m_Name;
    DWORD m_ThreadID = 0;
    // Reused for the name lookups of Begin, so that a bracket allocates nothing
    // once its names are known.
    std::string m_Key;
};
