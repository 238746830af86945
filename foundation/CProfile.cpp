/*
 * Routes each Begin and End to the profile of the calling thread, found by thread ID in one table.
 * One lock covers both the lookup and the change to the tree, so threads that profile at once take
 * turns.
 */
#include "CProfile.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "CAutoLock.h"
#include "TextHelpers.h"

CProfile* CProfile::GetInstance()
{
    // Made once even when two threads profile their first step together.
    static CProfile* const instance = new CProfile();
    return instance;
}

DWORD CProfile::CurrentThreadID()
{
    // Kept per thread, so the system call is made once for each thread.
    static thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

void CProfile::Begin(const char* name)
{
    const DWORD tid = CurrentThreadID();
    CAutoLock lock(m_Lock);
    CProfileManager* manager = m_Managers.Find(tid);
    if (!manager)
    {
        manager = new CProfileManager();
        manager->SetName(FormatStr("Thread:%d", static_cast<int>(tid)));
        manager->SetThreadID(tid);
        // Appended as it is; the table sorts itself on its next lookup.
        m_Managers.AddUnsorted(tid, manager);
    }
    manager->Begin(name);
}

void CProfile::End()
{
    const DWORD tid = CurrentThreadID();
    CAutoLock lock(m_Lock);
    // The lookup may sort the table, so it needs the lock too.
    if (CProfileManager* manager = m_Managers.Find(tid))
        manager->End();
}

int CProfile::GetManagerCount()
{
    // The lock is recursive, so a reader already holding it can call this.
    CAutoLock lock(m_Lock);
    return m_Managers.GetCount();
}

CProfileManager* CProfile::GetManagerAt(int index)
{
    CAutoLock lock(m_Lock);
    return m_Managers.GetAt(index);
}
