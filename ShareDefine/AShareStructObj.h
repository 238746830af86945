#pragma once
// A shared structure placed on a named block of its own size.
#include <memory>
#include <string>

#include "CSharedMem.h"

template <typename T>
class AShareStructObj
{
public:
    explicit AShareStructObj(const std::string& name)
    {
        bool existed = false;
        m_Mem = std::make_unique<CSharedMem>(name, static_cast<uint32_t>(sizeof(T)), existed);
    }
    AShareStructObj(const AShareStructObj&) = delete;
    AShareStructObj& operator=(const AShareStructObj&) = delete;

    // The structure on the block, or null when the block is not mapped.
    T* GetData() const { return static_cast<T*>(m_Mem->GetData()); }
    // The block was mapped and then found no longer whole (CSharedMem).
    bool IsCut() const { return m_Mem->IsCut(); }
    // The block's name goes now when this process made the block (CSharedMem).
    void RemoveOwnName() { m_Mem->RemoveOwnName(); }

private:
    std::unique_ptr<CSharedMem> m_Mem;
};
