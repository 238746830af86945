#pragma once
// The block that the map servers of one machine share: a POSIX shared-memory
// object "/<name>" (mode 0600) holding the 128-byte head, and
// "/<name>.data.<serial>" holding the table bundle that the server which
// received the system data shares with the others; the head's DataSerial names
// the one in force. A rewrite makes the next serial's object whole, then puts
// it in force with one store, so a reader never finds a bundle half written.
// Every object found is used only when it belongs to this user and grants
// nothing to group or others. Each attached process holds a shared flock on the
// head object, so the first process to attach after all others have gone finds
// no holder and starts the block afresh, as a block that dies with its last user.
// The last user to detach removes the head, the bundle and the lock object.
#include <functional>
#include <string>

#include "ShareLock.h"
#include "foundation/ISysTableShareData.h"

class SysTableShareData : public ISysTableShareData
{
public:
    SysTableShareData(std::string name, ShareLock& lock);
    ~SysTableShareData() override;
    SysTableShareData(const SysTableShareData&) = delete;
    SysTableShareData& operator=(const SysTableShareData&) = delete;

    // The name for this machine's map servers that share a data root (the same
    // user and root, as GetDataRoot gives it: with a closing slash).
    static std::string NameFor(std::string root);
    // The name for this process's data root (MAPSERVER_ROOT, or the working
    // directory).
    static std::string DefaultName();
    // Removes the objects of a name (tests).
    static void Unlink(const std::string& name);
    // The object that holds the bundle of that serial.
    static std::string DataObjectName(const std::string& name, DWORD serial);

    // Opens the block, creating it when missing; false with a SystemError line.
    bool Attach();

    tagSysTableShareHeader* GetShareHeader() override { return m_Header; }
    DWORD GetManagerWindow() override;
    int GetGameDataInitState() override;
    void SetPyShareDataInitState(int state) override;
    int GetPyShareDataInitState() override;
    void Refresh(DWORD checksum) override;
    void SetGameDataInitState(int state) override;

    // Who takes the reloaded tables on Refresh.
    void SetRefreshHandler(std::function<void(DWORD)> handler) { m_RefreshHandler = std::move(handler); }

    // The shared table bundle; both take the share lock. False with a line; a
    // failed write leaves the bundle in force as it was.
    bool WriteData(const std::string& bytes);
    bool ReadData(std::string& bytes);

    ShareLock& GetLock() { return m_Lock; }

private:
    void Detach();

    std::string m_Name;
    ShareLock& m_Lock;
    int m_Fd = -1;
    tagSysTableShareHeader* m_Header = nullptr;
    std::function<void(DWORD)> m_RefreshHandler;
};
