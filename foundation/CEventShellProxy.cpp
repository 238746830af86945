/*
 * Loads an event library at run time and forwards events to it through function pointers looked up
 * by name. Init first has LoadDLL open and bind the library and then starts it; the send methods
 * pass nothing on before that has succeeded. ReleaseDLL undoes both steps in reverse order, and
 * Deinit and the destructor lead to it. The loaded flag and the initialised flag are kept apart
 * because the library can be bound without being started.
 */
#include "CEventShellProxy.h"

#include <cerrno>
#include <dlfcn.h>
#include <exception>
#include <string>

#include "LogFront.h"
#include "posix/ProgramPath.h"

CEventShellProxy* CEventShellProxy::GetInstance()
{
    static CEventShellProxy* instance = new CEventShellProxy;
    return instance;
}

CEventShellProxy::~CEventShellProxy()
{
    Deinit();
}

void CEventShellProxy::Unbind()
{
    // Only forgets the handle and the entries; dlclose has to come first, since the handle is lost
    // here.
    m_Module = nullptr;
    m_Init = nullptr;
    m_Deinit = nullptr;
    m_SendEvent = nullptr;
    m_SendEventEx = nullptr;
}

bool CEventShellProxy::LoadDLL()
{
    // A repeated call opens nothing again, so a single dlclose matches the single dlopen.
    if (m_Module)
        return true;
    // Cleared so that the value logged below cannot be left over from an earlier call.
    errno = 0;
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
    // keeps the library's symbols away from libraries loaded later.
    m_Module = dlopen((GetProgramDir() + "Quillbridge.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    GetLog()->Debug("LoadLibrary Quillbridge LastError = %d", errno);
    if (!m_Module)
    {
        GetLog()->Error("Quillbridge Load Fail!!");
        return false;
    }
    GetLog()->Info("Quillbridge Load Successed!!");
    m_Init = reinterpret_cast<InitQuillbridgeFunc>(dlsym(m_Module, "InitQuillbridge"));
    m_Deinit = reinterpret_cast<DeinitQuillbridgeFunc>(dlsym(m_Module, "DeinitQuillbridge"));
    m_SendEvent = reinterpret_cast<SendEventFunc>(dlsym(m_Module, "SendEvent"));
    m_SendEventEx = reinterpret_cast<SendEventExFunc>(dlsym(m_Module, "SendEventEx"));
    // m_SendEventEx is not required: a library without it still loads, and SendEventEx then
    // returns 0.
    if (!m_Init || !m_Deinit || !m_SendEvent)
    {
        GetLog()->SystemError("Quillbridge GetProcAddress return NULL!! ReleaseDLL");
        // Closed directly, because m_Loaded is still false and ReleaseDLL would return at once.
        dlclose(m_Module);
        Unbind();
        return false;
    }
    m_Loaded = true;
    GetLog()->Info("Quillbridge Load OK!!");
    return true;
}

bool CEventShellProxy::Init(const char* logDir, const char* address, int port, int groupID, int serverID,
                            int heartInterval)
{
    if (!LoadDLL())
        return false;
    // A second Init succeeds without looking at its arguments; new settings take effect only after
    // a Deinit.
    if (m_Initialised)
        return true;
    GetLog()->Info("Quillbridge Init IP = %s, Port = %d, GroupID = %d, ServerID = %d, HeartInterval = %d",
                   address ? address : "", port, groupID, serverID, heartInterval);
    bool ok = false;
    // A throw leaves the library loaded but not initialised, so a later Init calls the entry
    // again; a plain false releases the library, and a later Init loads it afresh.
    try
    {
        ok = m_Init(logDir, address, port, groupID, serverID, heartInterval);
    }
    catch (const std::exception& e)
    {
        GetLog()->SystemError("CEventShellProxy::Init call EventShell_Init Exception = %s", e.what());
        return false;
    }
    catch (...)
    {
        GetLog()->SystemError("CEventShellProxy::Init call EventShell_Init Exception = %s", "unknown exception");
        return false;
    }
    if (!ok)
    {
        GetLog()->SystemError("Quillbridge Init Fail!! ReleaseDLL");
        ReleaseDLL();
        return false;
    }
    m_Initialised = true;
    GetLog()->Info("BillingInterface_Dll Init OK!!");
    return true;
}

void CEventShellProxy::Deinit()
{
    ReleaseDLL();
}

void CEventShellProxy::ReleaseDLL()
{
    // Makes a second release harmless, as when the destructor follows Deinit.
    if (!m_Loaded)
        return;
    if (m_Deinit)
    {
        // Runs before dlclose because the entry's code lives in the library; a throw is logged and
        // the unloading goes on.
        try
        {
            m_Deinit();
        }
        catch (const std::exception& e)
        {
            GetLog()->Error("CEventShellProxy::ReleaseDLL call EventShell_DeInit Exception = %s", e.what());
        }
        catch (...)
        {
            GetLog()->Error("CEventShellProxy::ReleaseDLL call EventShell_DeInit Exception = %s", "unknown exception");
        }
    }
    dlclose(m_Module);
    GetLog()->Info("Quillbridge Release OK!!");
    Unbind();
    m_Loaded = false;
    m_Initialised = false;
}

int CEventShellProxy::SendEvent(DWORD eventID, const char* data, DWORD length)
{
    if (!m_Initialised || !m_SendEvent)
        return 0;
    return m_SendEvent(eventID, data, length);
}

int CEventShellProxy::SendEventEx(const char* eventText, BYTE kind, const char* data, DWORD length, int value,
                                  BYTE flag)
{
    if (!m_Initialised || !m_SendEventEx)
        return 0;
    return m_SendEventEx(eventText, kind, data, length, value, flag);
}
