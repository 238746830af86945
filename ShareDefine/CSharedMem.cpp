#include "CSharedMem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LogFront.h"
#include "foundation/PrivateObject.h"
#include "foundation/TextHelpers.h"

namespace
{
std::string ObjectName(const std::string& name)
{
    return "/" + name;
}

void ReportCreateFail(const std::string& name, int error)
{
    DebugOutput(FormatStr("CSharedMem::CSharedMem CreateFileMapping fail,name=%s,errorno=%d errorInfo=%s", name.c_str(),
                          error, std::strerror(error))
                    .c_str());
}

void ReportMapFail(const std::string& name, int error)
{
    DebugOutput(FormatStr("CSharedMem::CSharedMem MapViewOfFile fail,name=%s,errorno=%d", name.c_str(), error).c_str());
}
} // namespace

CSharedMem::CSharedMem(const std::string& name, uint32_t size, bool& existed)
    : m_Size(size), m_Name(name)
{
    const std::string objectName = ObjectName(name);
    // Create it, or else open the one that is there: the two cases must be told
    // apart, since only the creator's block starts from zeros.
    m_Handle = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_Handle >= 0)
    {
        m_Created = true;
        if (ftruncate(m_Handle, static_cast<off_t>(size)) != 0)
        {
            const int error = errno;
            close(m_Handle);
            m_Handle = -1;
            shm_unlink(objectName.c_str());
            m_Created = false;
            ReportCreateFail(name, error);
            existed = false;
        }
    }
    else if (errno == EEXIST)
    {
        m_Handle = shm_open(objectName.c_str(), O_RDWR | O_CLOEXEC, 0600);
        if (m_Handle >= 0)
            existed = true;
        else
        {
            ReportCreateFail(name, errno);
            existed = false;
        }
    }
    else
    {
        ReportCreateFail(name, errno);
        existed = false;
    }

    // A block that another account made first, or that others may open, could
    // carry that account's requests to the server: it is not used.
    std::string why;
    if (m_Handle >= 0 && !IsPrivateObject(m_Handle, why))
    {
        GetLog()->SystemError("CSharedMem: the block %s is refused: it is %s", objectName.c_str(), why.c_str());
        close(m_Handle);
        m_Handle = -1;
        existed = false;
    }

    if (m_Handle >= 0)
    {
        // A block found smaller than the view would fault on the first touch
        // past its end; it is refused like a view that cannot be mapped.
        struct stat st;
        int error = 0;
        if (fstat(m_Handle, &st) != 0)
            error = errno;
        else if (static_cast<uint64_t>(st.st_size) < size)
            error = EINVAL;
        else
        {
            void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_Handle, 0);
            if (view == MAP_FAILED)
                error = errno;
            else
                m_View = view;
        }
        if (!m_View)
            ReportMapFail(name, error);
    }

    if (m_View && m_Created)
        std::memset(m_View, 0, size);
    m_Ready = m_Handle >= 0 && m_View;
}

void* CSharedMem::GetData()
{
    if (!m_View || m_Cut)
        return nullptr;
    struct stat st;
    const bool known = fstat(m_Handle, &st) == 0;
    if (known && static_cast<uint64_t>(st.st_size) >= m_Size)
        return m_View;
    const int error = known ? 0 : errno;
    GetLog()->Error("CSharedMem: the block %s is no longer whole (%lld of %u bytes%s%s): it is no longer written",
                    ObjectName(m_Name).c_str(), known ? static_cast<long long>(st.st_size) : -1LL, m_Size,
                    error ? ", " : "", error ? std::strerror(error) : "");
    // Private zero pages in the view's place: nothing reaches the block any
    // more, and a pointer into the view taken before does not fault.
    if (mmap(m_View, m_Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
    {
        munmap(m_View, m_Size);
        m_View = nullptr;
    }
    m_Cut = true;
    m_Ready = false;
    return nullptr;
}

void CSharedMem::RemoveOwnName()
{
    if (m_Created)
        shm_unlink(ObjectName(m_Name).c_str());
    m_Created = false;
}

CSharedMem::~CSharedMem()
{
    if (m_View)
        munmap(m_View, m_Size);
    if (m_Handle >= 0)
        close(m_Handle);
    // A POSIX name outlives its last user, where the system this block comes
    // from drops a mapping when its last handle closes. So the process that
    // created the block takes the name away when it lets go of it, and no
    // stale block greets the next start; a block that was found (the map
    // manager's) belongs to its creator and is left alone. Mappings that
    // other processes hold stay valid after the name is gone.
    RemoveOwnName();
}
