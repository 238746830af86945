#pragma once
// The front of the event-shell library Quillbridge.so, which sends events to
// an operations interface. Used only when the setting EventShellEnable is on;
// map initialisation then demands that Init succeeds.
//
// Used from the main thread during start-up and shutdown and from the
// game-logic thread afterwards; takes no lock.
#include "QuillbridgeEntry.h"

class CEventShellProxy
{
public:
    // The one instance, made on the first call and never deleted.
    static CEventShellProxy* GetInstance();
    virtual ~CEventShellProxy();

    // Loads the library and binds its entries; true when it is loaded.
    bool LoadDLL();
    // Loads the library and initialises the shell once.
    bool Init(const char* logDir, const char* address, int port, int groupID, int serverID, int heartInterval);
    // Shutdown: releases the library.
    void Deinit();
    void ReleaseDLL();

    // 0 unless the shell is initialised and the library has the entry.
    int SendEvent(DWORD eventID, const char* data, DWORD length);
    int SendEventEx(const char* eventText, BYTE kind, const char* data, DWORD length, int value, BYTE flag);

    // Whether the shell is initialised (the scripts' event methods and the
    // players' server records ask).
    bool IsInit() const { return m_Initialised; }
    bool IsLoaded() const { return m_Loaded; }

private:
    CEventShellProxy() = default;

    void Unbind();

    void* m_Module = nullptr;
    bool m_Loaded = false;
    bool m_Initialised = false;
    InitQuillbridgeFunc m_Init = nullptr;
    DeinitQuillbridgeFunc m_Deinit = nullptr;
    SendEventFunc m_SendEvent = nullptr;
    SendEventExFunc m_SendEventEx = nullptr;
};
