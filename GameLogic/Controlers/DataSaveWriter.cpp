#include "DataSaveWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LogFront.h"
#include "foundation/ZlibText.h"

namespace
{
std::string Why(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Makes "<path>_Temp" for a new file: a fresh file of our own, never one
// that someone put in its place. One that a writer killed in the middle left
// goes first (logged). Its fd, or -1 with `error` saying why.
int CreateTemp(const std::string& temp, bool tell, std::string& error)
{
    struct stat st;
    if (lstat(temp.c_str(), &st) == 0)
    {
        GetLog()->Info("Delete Temp File %s", temp.c_str());
        if (unlink(temp.c_str()) != 0)
        {
            error = Why("delete", temp);
            return -1;
        }
    }
    if (tell)
        GetLog()->Info("Save New File %s", temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        error = Why("create", temp);
    return fd;
}

// Copies what `source` holds from where it stands to its end into `fd`.
bool CopyBytes(int source, const std::string& path, int fd, std::string& error)
{
    char chunk[65536];
    while (true)
    {
        const ssize_t n = read(source, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = Why("read", path);
            return false;
        }
        if (n == 0)
            return true;
        if (!WriteAll(fd, chunk, static_cast<size_t>(n)))
            return false;
    }
}

// The rename is on disk only once its folder is.
bool SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}
} // namespace

DataSaveWriter& DataSaveWriter::GetInstance()
{
    static DataSaveWriter writer;
    return writer;
}

bool DataSaveWriter::WriteMemoryToFile(const std::string& path, const void* data, size_t length)
{
    std::string error;
    if (Write(path, data, length, error))
        return true;
    GetLog()->Error("WriteMemoryToFile Error! : %s", error.c_str());
    return false;
}

bool DataSaveWriter::Write(const std::string& path, const void* data, size_t length, std::string& error, bool replace)
{
    std::string packed;
    if (!ZlibCompress(data, length, packed))
    {
        error = "compress failed";
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    return Replace(
        path, [&packed](int fd, std::string&) { return WriteAll(fd, packed.data(), packed.size()); }, true, error,
        replace);
}

bool DataSaveWriter::Replace(const std::string& path, const Fill& fill, bool tell, std::string& error, bool replace)
{
    const std::string temp = path + "_Temp";
    const int fd = CreateTemp(temp, tell, error);
    if (fd < 0)
        return false;
    bool written = fill(fd, error);
    if (!written && error.empty())
        error = Why("write", temp);
    if (written && fsync(fd) != 0)
    {
        error = Why("write", temp);
        written = false;
    }
    if (close(fd) != 0 && written)
    {
        error = Why("close", temp);
        written = false;
    }
    if (written)
    {
        if (tell)
            GetLog()->Info("Rename New File %s->%s", temp.c_str(), path.c_str());
        // A link, not a rename, where a file of that name is to stay.
        const bool placed = replace ? rename(temp.c_str(), path.c_str()) == 0
                                    : link(temp.c_str(), path.c_str()) == 0 && unlink(temp.c_str()) == 0;
        if (placed)
        {
            if (SyncFolderOf(path))
                return true;
            error = Why("flush the folder of", path);
            return false;
        }
        error = Why((replace ? "rename to " : "link to ") + path + " from", temp);
    }
    // The new file holds what could not take the old one's place: it goes.
    unlink(temp.c_str());
    return false;
}

bool DataSaveWriter::CanReplace(const std::string& path, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const int source = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0 && errno != ENOENT)
    {
        error = Why("open", path);
        return false;
    }
    if (source < 0)
    {
        // The first write makes the file: its folder must take a new one.
        const std::string temp = path + "_Temp";
        const int fd = CreateTemp(temp, false, error);
        if (fd < 0)
            return false;
        close(fd);
        if (unlink(temp.c_str()) != 0)
        {
            error = Why("delete", temp);
            return false;
        }
        return true;
    }
    return WriteCopyOf(source, path, path, false, true, error);
}

bool DataSaveWriter::CopyFile(const std::string& from, const std::string& to, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const int source = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
    {
        error = Why("open", from);
        return false;
    }
    return WriteCopyOf(source, from, to, true, false, error);
}

bool DataSaveWriter::WriteCopyOf(int source, const std::string& from, const std::string& to, bool tell,
                                     bool replace, std::string& error)
{
    struct stat st;
    bool ok = fstat(source, &st) == 0;
    if (!ok)
        error = Why("read", from);
    else if (!S_ISREG(st.st_mode))
    {
        error = from + " is no plain file";
        ok = false;
    }
    if (ok)
        ok = Replace(
            to, [source, &from](int fd, std::string& why) { return CopyBytes(source, from, fd, why); }, tell, error,
            replace);
    close(source);
    return ok;
}

bool DataSaveWriter::WriteNewFile(const std::string& path, const void* data, size_t length, std::string& error)
{
    return Write(path, data, length, error, false);
}

bool DataSaveWriter::WriteInPlace(const std::string& path, const void* data, size_t length, std::string& error)
{
    std::string packed;
    if (!ZlibCompress(data, length, packed))
    {
        error = "compress failed";
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        error = Why("open", path);
        return false;
    }
    // The new stream first, then the old one's tail cut off: a crash between
    // the two leaves a stream with bytes behind it, which no reader takes.
    bool ok = WriteAll(fd, packed.data(), packed.size());
    if (!ok)
        error = Why("write", path);
    else if (ftruncate(fd, static_cast<off_t>(packed.size())) != 0 || fsync(fd) != 0)
    {
        error = Why("cut and flush", path);
        ok = false;
    }
    if (close(fd) != 0 && ok)
    {
        error = Why("close", path);
        ok = false;
    }
    return ok;
}

bool DataSaveWriter::LoadMemoryFile(std::string& stream, const std::string& path)
{
    stream.clear();
    std::string packed;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool read_ok = fd >= 0;
    std::string error = read_ok ? "" : Why("open", path);
    while (read_ok)
    {
        char chunk[65536];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = Why("read", path);
            read_ok = false;
        }
        if (n <= 0)
            break;
        packed.append(chunk, static_cast<size_t>(n));
        // A compressed file is never larger than what it may decompress to.
        if (packed.size() > MaxLoadSize)
        {
            error = path + " is larger than a backup can be";
            read_ok = false;
        }
    }
    if (fd >= 0)
        close(fd);
    if (read_ok)
    {
        switch (ZlibDecompress(reinterpret_cast<const BYTE*>(packed.data()), packed.size(), MaxLoadSize, stream))
        {
        case ZlibResult::Ok:
            return true;
        case ZlibResult::Garbled:
            error = path + " is no whole zlib stream";
            break;
        case ZlibResult::TooLarge:
            error = path + " decompresses to more than a backup can hold";
            break;
        }
    }
    stream.clear();
    GetLog()->Error("DataSaveWriter::LoadMemoryFile, %s", error.c_str());
    return false;
}
