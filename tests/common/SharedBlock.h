#pragma once
// Named shared-memory blocks as another process (the map manager) sees them:
// made, read and removed with the system calls themselves, so that tests
// check the server's blocks against bytes they write and read on their own.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

// A block name that no other test, nor another run of the tests, uses.
inline std::string UniqueBlockName(const std::string& base)
{
    static std::atomic<int> serial{0};
    return base + std::to_string(getpid()) + "x" + std::to_string(++serial);
}

inline bool BlockExists(const std::string& name)
{
    int fd = shm_open(("/" + name).c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// The block's permission bits and size; false when it does not exist.
inline bool BlockStat(const std::string& name, mode_t& mode, off_t& size)
{
    int fd = shm_open(("/" + name).c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    close(fd);
    mode = st.st_mode & 0777;
    size = st.st_size;
    return ok;
}

// Removes a block that a test made or that a failing test left behind.
inline void RemoveBlock(const std::string& name)
{
    shm_unlink(("/" + name).c_str());
}

// A block made by "another writer": created, sized and mapped here, removed
// when the object goes.
class ForeignBlock
{
public:
    ForeignBlock(const std::string& name, size_t size) : m_Name(name), m_Size(size)
    {
        int fd = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            throw std::runtime_error("shm_open failed for " + name);
        if (ftruncate(fd, static_cast<off_t>(size)) != 0)
        {
            close(fd);
            RemoveBlock(name);
            throw std::runtime_error("ftruncate failed for " + name);
        }
        void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (view == MAP_FAILED)
        {
            RemoveBlock(name);
            throw std::runtime_error("mmap failed for " + name);
        }
        m_Bytes = static_cast<uint8_t*>(view);
    }
    ~ForeignBlock()
    {
        munmap(m_Bytes, m_Size);
        RemoveBlock(m_Name);
    }
    ForeignBlock(const ForeignBlock&) = delete;
    ForeignBlock& operator=(const ForeignBlock&) = delete;

    uint8_t* Bytes() { return m_Bytes; }
    size_t Size() const { return m_Size; }

    // A 32-bit value written little-endian at a byte offset.
    void PutLE32(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
    uint32_t GetLE32(size_t offset) const
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(m_Bytes[offset + static_cast<size_t>(i)]) << (8 * i);
        return v;
    }
    void PutText(size_t offset, const char* text) { std::memcpy(m_Bytes + offset, text, std::strlen(text)); }

    // Cuts the block to `size` bytes (or grows it), as a map manager may do
    // while the server has it mapped. This object's own view must not be
    // touched past the new end afterwards.
    void Truncate(size_t size)
    {
        int fd = shm_open(("/" + m_Name).c_str(), O_RDWR, 0);
        if (fd < 0)
            throw std::runtime_error("shm_open failed for " + m_Name);
        const int result = ftruncate(fd, static_cast<off_t>(size));
        close(fd);
        if (result != 0)
            throw std::runtime_error("ftruncate failed for " + m_Name);
    }

private:
    std::string m_Name;
    size_t m_Size;
    uint8_t* m_Bytes = nullptr;
};

// How another local account can leave an object under a name the server uses.
struct ForeignMaking
{
    const char* what;  // a test name
    mode_t mode;       // the object's permission bits
    bool otherOwner;   // the object is given to another user (needs root)
};

// How a test's parameter prints: by its name.
inline void PrintTo(const ForeignMaking& how, std::ostream* os)
{
    *os << how.what;
}

inline const std::vector<ForeignMaking>& ForeignMakings()
{
    static const std::vector<ForeignMaking> makings = {
        {"AnotherUsersPrivateObject", 0600, true},
        {"AnotherUsersObjectOpenToAll", 0666, true},
        {"OurObjectOpenToGroup", 0660, false},
        {"OurObjectOpenToOthers", 0606, false},
        {"OurObjectReadableByAll", 0644, false},
    };
    return makings;
}

// The user that planted objects are given to.
inline uid_t OtherUser()
{
    return geteuid() == 65534 ? 65533 : 65534;
}

// What the server's refusal says of an object made so.
inline std::string RefusalReason(const ForeignMaking& how)
{
    if (how.otherOwner)
        return "owned by user " + std::to_string(OtherUser());
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(how.mode));
    return std::string("mode ") + mode + " grants access to group or others";
}

// Makes the shared-memory object "/<name>" holding `bytes`, as `how` says.
// Returns "" when it is made, or why it cannot be made here: giving an object
// to another user needs root (a test then skips with that reason). Throws on
// any other failure. Remove it with RemoveBlock.
inline std::string PlantObject(const std::string& name, const std::string& bytes, const ForeignMaking& how)
{
    int fd = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create /" + name + ": " + std::strerror(errno));
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || fchmod(fd, how.mode) != 0)
    {
        const std::string error = "cannot fill /" + name + ": " + std::strerror(errno);
        close(fd);
        RemoveBlock(name);
        throw std::runtime_error(error);
    }
    std::string reason;
    if (how.otherOwner && fchown(fd, OtherUser(), static_cast<gid_t>(-1)) != 0)
        reason = "giving an object to another user needs root; this test runs as user " +
                 std::to_string(geteuid()) + " (" + std::strerror(errno) + ")";
    close(fd);
    if (!reason.empty())
        RemoveBlock(name);
    return reason;
}
