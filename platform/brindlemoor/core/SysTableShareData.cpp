#include "SysTableShareData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LogFront.h"
#include "foundation/PrivateObject.h"
#include "posix/ProgramPath.h"

namespace
{
constexpr DWORD kLayoutVersion = 1;

// Holds the share lock for a scope.
class Locked
{
public:
    explicit Locked(ShareLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~Locked() { m_Lock.Unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    ShareLock& m_Lock;
};
} // namespace

SysTableShareData::SysTableShareData(std::string name, ShareLock& lock) : m_Name(std::move(name)), m_Lock(lock) {}

SysTableShareData::~SysTableShareData()
{
    Detach();
}

std::string SysTableShareData::DefaultName()
{
    return NameFor(GetDataRoot());
}

std::string SysTableShareData::NameFor(std::string root)
{
    if (root.empty() || root.back() != '/')
        root += '/';
    // FNV-1a of the data root: servers of one root share, other roots do not.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : root)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Brindlemoor_%u_%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hash));
    return name;
}

std::string SysTableShareData::DataObjectName(const std::string& name, DWORD serial)
{
    return "/" + name + ".data." + std::to_string(serial);
}

void SysTableShareData::Unlink(const std::string& name)
{
    // The bundle in force, and the one a writer that died may have left.
    int fd = shm_open(("/" + name).c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd >= 0)
    {
        DWORD serial = 0;
        if (pread(fd, &serial, sizeof serial, offsetof(tagSysTableShareHeader, DataSerial)) == sizeof serial &&
            serial != 0)
        {
            shm_unlink(DataObjectName(name, serial).c_str());
            shm_unlink(DataObjectName(name, serial + 1).c_str());
        }
        close(fd);
    }
    shm_unlink(("/" + name).c_str());
    shm_unlink(("/" + name + ".lock").c_str());
}

bool SysTableShareData::Attach()
{
    if (m_Header)
        return true;
    Locked locked(m_Lock);
    const std::string object = "/" + m_Name;
    int fd = shm_open(object.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        GetLog()->SystemError("SysTableShareData: cannot open %s: %s", object.c_str(), std::strerror(errno));
        return false;
    }
    // Another account's head could tell this server that tables are loaded
    // and point it at a bundle of that account's making.
    std::string why;
    if (!IsPrivateObject(fd, why))
    {
        GetLog()->SystemError("SysTableShareData: %s is refused: it is %s", object.c_str(), why.c_str());
        close(fd);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 ||
        (st.st_size < static_cast<off_t>(sizeof(tagSysTableShareHeader)) &&
         ftruncate(fd, sizeof(tagSysTableShareHeader)) != 0))
    {
        GetLog()->SystemError("SysTableShareData: cannot size %s: %s", object.c_str(), std::strerror(errno));
        close(fd);
        return false;
    }
    void* map = mmap(nullptr, sizeof(tagSysTableShareHeader), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED)
    {
        GetLog()->SystemError("SysTableShareData: cannot map %s: %s", object.c_str(), std::strerror(errno));
        close(fd);
        return false;
    }
    auto* header = static_cast<tagSysTableShareHeader*>(map);
    // No other holder: the block is left over from servers that have all gone.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        std::memset(header, 0, sizeof *header);
        header->Magic = kSysTableShareMagic;
        header->Version = kLayoutVersion;
    }
    if (flock(fd, LOCK_SH) != 0 || header->Magic != kSysTableShareMagic || header->Version != kLayoutVersion)
    {
        GetLog()->SystemError("SysTableShareData: %s is in use with another layout", object.c_str());
        munmap(map, sizeof *header);
        close(fd);
        return false;
    }
    m_Fd = fd;
    m_Header = header;
    return true;
}

void SysTableShareData::Detach()
{
    if (!m_Header)
        return;
    Locked locked(m_Lock);
    // The last user removes the block, as a block that dies with its last user,
    // and its lock object with it: a server that attaches meanwhile waits for
    // the lock and takes it on the new object its name then gives.
    if (flock(m_Fd, LOCK_EX | LOCK_NB) == 0)
    {
        shm_unlink(("/" + m_Name).c_str());
        if (m_Header->DataSerial != 0)
            shm_unlink(DataObjectName(m_Name, m_Header->DataSerial).c_str());
        m_Lock.RemoveObject();
    }
    munmap(m_Header, sizeof *m_Header);
    close(m_Fd);
    m_Header = nullptr;
    m_Fd = -1;
}

DWORD SysTableShareData::GetManagerWindow()
{
    return m_Header ? m_Header->ManagerWindow : 0;
}

int SysTableShareData::GetGameDataInitState()
{
    return m_Header ? static_cast<int>(m_Header->GameDataInitState) : sdlNone;
}

void SysTableShareData::SetGameDataInitState(int state)
{
    if (m_Header)
        m_Header->GameDataInitState = static_cast<DWORD>(state);
}

void SysTableShareData::SetPyShareDataInitState(int state)
{
    if (m_Header)
        m_Header->PyShareDataInitState = static_cast<DWORD>(state);
}

int SysTableShareData::GetPyShareDataInitState()
{
    return m_Header ? static_cast<int>(m_Header->PyShareDataInitState) : sdlNone;
}

void SysTableShareData::Refresh(DWORD checksum)
{
    if (m_RefreshHandler)
        m_RefreshHandler(checksum);
}

bool SysTableShareData::WriteData(const std::string& bytes)
{
    if (!m_Header)
        return false;
    Locked locked(m_Lock);
    // The new bundle goes whole into an object of its own; only then does one
    // store of its serial put it in force. A writer that dies on the way
    // leaves the bundle in force as it was, never its sizes over new bytes.
    const DWORD oldSerial = m_Header->DataSerial;
    const DWORD serial = oldSerial + 1 == 0 ? 1 : oldSerial + 1;
    const std::string object = DataObjectName(m_Name, serial);
    // What a writer that died left under this name is not ours to read.
    shm_unlink(object.c_str());
    int fd = shm_open(object.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    std::string why;
    bool ok = fd >= 0 && IsPrivateObject(fd, why);
    for (size_t done = 0; ok && done < bytes.size();)
    {
        ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            ok = false;
    }
    if (!ok)
    {
        const std::string reason = why.empty() ? std::strerror(errno) : "it is " + why;
        GetLog()->SystemError("SysTableShareData: cannot write %s: %s", object.c_str(), reason.c_str());
        if (fd >= 0)
        {
            close(fd);
            shm_unlink(object.c_str());
        }
        // The bundle in force stays whole and in force.
        return false;
    }
    close(fd);
    m_Header->DataSerial = serial;
    m_Header->DataSize = static_cast<DWORD>(bytes.size());
    if (oldSerial != 0)
        shm_unlink(DataObjectName(m_Name, oldSerial).c_str());
    return true;
}

bool SysTableShareData::ReadData(std::string& bytes)
{
    bytes.clear();
    if (!m_Header)
        return false;
    Locked locked(m_Lock);
    const DWORD serial = m_Header->DataSerial;
    if (serial == 0)
        return true;
    // The object's own size is the bundle's: it was whole before it was put
    // in force.
    const std::string object = DataObjectName(m_Name, serial);
    int fd = shm_open(object.c_str(), O_RDONLY | O_CLOEXEC, 0);
    std::string why;
    if (fd >= 0 && !IsPrivateObject(fd, why))
    {
        GetLog()->SystemError("SysTableShareData: %s is refused: it is %s", object.c_str(), why.c_str());
        close(fd);
        return false;
    }
    struct stat st;
    bool ok = fd >= 0 && fstat(fd, &st) == 0;
    const size_t size = ok ? static_cast<size_t>(st.st_size) : 0;
    if (ok)
        bytes.resize(size);
    for (size_t done = 0; ok && done < size;)
    {
        ssize_t n = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            ok = false;
    }
    if (fd >= 0)
        close(fd);
    if (!ok)
    {
        bytes.clear();
        GetLog()->SystemError("SysTableShareData: the shared tables in %s are missing or cut short", object.c_str());
    }
    return ok;
}
