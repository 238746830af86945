#pragma once
// A named block of memory shared with other processes, created on first use
// and opened when it exists already. Here a block is a POSIX shared-memory
// object named "/" + the block's name, mode 0600, mapped read-write.
#include <cstdint>
#include <string>

class CSharedMem
{
public:
    // Creates the block, or opens it when it exists. `existed` becomes true
    // when the block was there already and false when it could not be created
    // or opened; otherwise it is left as the caller set it (callers pass
    // false). A block that this call created is filled with zeros; one that
    // existed keeps what its other users wrote. A failure is sent to the
    // debugger output and leaves the object without a view. A block found
    // that belongs to another user or grants anything to group or others is
    // refused the same way, with a SystemError line.
    CSharedMem(const std::string& name, uint32_t size, bool& existed);
    virtual ~CSharedMem();
    CSharedMem(const CSharedMem&) = delete;
    CSharedMem& operator=(const CSharedMem&) = delete;

    // The mapped bytes, or null when the block is not mapped.
    void* GetData() const { return m_View; }
    // Whether the block is open and mapped.
    bool IsReady() const { return m_Ready; }
    uint32_t GetSize() const { return m_Size; }
    const std::string& GetName() const { return m_Name; }

private:
    uint32_t m_Size = 0;
    bool m_Ready = false;
    void* m_View = nullptr;
    int m_Handle = -1;
    std::string m_Name;
    // This object created the block (rather than finding it).
    bool m_Created = false;
};
