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

    // The mapped bytes, or null when the block is not mapped or is no longer
    // whole. Another process may shrink the block (truncate it) while it is
    // mapped here, and a touch past its new end would end the server with
    // SIGBUS: so every call checks the block's size first. A block found
    // shorter than the view is reported once (an Error line) and no longer
    // written: the view's pages are replaced by private ones, so that a
    // pointer taken before stays harmless, and from then on the answer is
    // null. A shrink between this check and the caller's write is not caught:
    // callers take the bytes right before they use them.
    void* GetData();
    // Whether the block is open, mapped and whole (as of the last GetData).
    bool IsReady() const { return m_Ready; }
    // Whether the block was mapped and then found no longer whole.
    bool IsCut() const { return m_Cut; }
    // Takes the block's name away now when this object created it, as the
    // destructor does; the view stays. For a process that ends without
    // running its destructors.
    void RemoveOwnName();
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
    // The block was found no longer whole: the view holds private pages.
    bool m_Cut = false;
};
