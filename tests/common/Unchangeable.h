#pragma once
// A file or folder made unchangeable for as long as the object lives, in a
// way that binds root too: the file system's immutable flag (what chattr +i
// sets). No name can then be made in such a folder or taken out of it, and
// such a file cannot be written, renamed, removed or linked. A process that
// may not set the flag (no CAP_LINUX_IMMUTABLE, or a file system without it)
// but is not root takes the write permission away instead, which binds it
// alike for the folder and for the writing of the file. Made() says whether
// either way worked.
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class Unchangeable
{
public:
    explicit Unchangeable(std::string path) : m_Path(std::move(path))
    {
        if (SetImmutable(true))
            m_Way = Way::Flag;
        else if (geteuid() != 0 && stat(m_Path.c_str(), &m_Before) == 0 &&
                 chmod(m_Path.c_str(), m_Before.st_mode & 07555) == 0)
            m_Way = Way::Mode;
    }
    ~Unchangeable()
    {
        if (m_Way == Way::Flag)
            SetImmutable(false);
        else if (m_Way == Way::Mode)
            chmod(m_Path.c_str(), m_Before.st_mode & 07777);
    }
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;

    bool Made() const { return m_Way != Way::None; }

private:
    enum class Way
    {
        None,
        Flag,
        Mode,
    };

    bool SetImmutable(bool on) const
    {
        const int fd = open(m_Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok)
        {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }

    std::string m_Path;
    Way m_Way = Way::None;
    struct stat m_Before
    {
    };
};
