/*
 * Holds each rank in two containers at once: the list owns the objects, and the grad ID index
 * points at the same ones, so adding, deleting and clearing have to touch both. Loading goes
 * through AddDienstgrad and then overwrites the new or held rank with the saved record. The shown
 * and used IDs repeat what the State bits say, and MoveMark changes the two together. The Sync and
 * Notify methods change nothing here; they build a packet from the present state, so call them
 * after the change they report.
 */
#include "CPlayerDienstgradManager.h"

#include <memory>
#include <vector>

#include "Player.h"
#include "SaveSectionReader.h"
#include "tagPlayerChangeDienstgrad.h"
#include "tagPlayerDelDienstgrad.h"
#include "tagPlayerDienstgradPack.h"
#include "tagPlayerGetDienstgrad.h"
#include "foundation/CommonHelpers.h"
#include "foundation/LogFront.h"

CPlayerDienstgradManager::CPlayerDienstgradManager(Player* owner) : m_Owner(owner)
{
    if (!m_Owner)
        GetLog()->Error("CPlayerDienstgradManager::CPlayerDienstgradManager m_Owner == NULL!");
}

CDienstgrad* CPlayerDienstgradManager::AddDienstgrad(DWORD gradID)
{
    if (CDienstgrad* held = GetDienstgrad(gradID))
        return held;
    // The unique_ptr holds the rank until the list takes it over; the index gets a plain pointer.
    auto grad = std::make_unique<CDienstgrad>();
    grad->SetGradID(gradID);
    grad->SetPlayerID(m_Owner ? static_cast<DWORD>(m_Owner->GetID()) : 0);
    grad->SetCreateTime();
    m_ByGradID.AddEx(gradID, grad.get());
    m_List.Add(grad.release());
    // Add appends, so the last entry is the rank just made.
    return m_List.GetAt(m_List.GetCount() - 1);
}

void CPlayerDienstgradManager::DeleteDienstgrad(DWORD gradID)
{
    CDienstgrad* grad = GetDienstgrad(gradID);
    if (!grad)
        return;
    // The index entry goes while the rank still exists; deleting from the owning list first would
    // leave the index with a dangling pointer.
    m_ByGradID.DeleteKey(gradID);
    for (int i = 0; i < m_List.GetCount(); ++i)
        if (m_List.GetAt(i) == grad)
        {
            m_List.Delete(i);
            break;
        }
    if (static_cast<DWORD>(m_CurGradID) == gradID)
        m_CurGradID = 0;
    if (static_cast<DWORD>(m_UseGradID) == gradID)
        m_UseGradID = 0;
}

void CPlayerDienstgradManager::Clear()
{
    // Same order as in DeleteDienstgrad: the pointers go before the objects.
    m_ByGradID.Clear();
    m_List.Clear();
    m_CurGradID = 0;
    m_UseGradID = 0;
}

void CPlayerDienstgradManager::MoveMark(int32_t& current, int32_t gradID, BYTE mark)
{
    // Only the given bit is cleared: State 0x03 with mark 0x01 becomes 0x02, so a rank that is
    // also in use stays so.
    if (CDienstgrad* old = GetDienstgrad(static_cast<DWORD>(current)))
        old->SetState(static_cast<BYTE>(old->GetState() & ~mark));
    // Set to 0 before the lookup, so that the early return below leaves no rank marked. Picking
    // the rank that already has the mark clears the bit and sets it again.
    current = 0;
    CDienstgrad* picked = GetDienstgrad(static_cast<DWORD>(gradID));
    if (!picked)
        return;
    picked->SetState(static_cast<BYTE>(picked->GetState() | mark));
    current = gradID;
}

void CPlayerDienstgradManager::SetCurGradID(int32_t gradID)
{
    MoveMark(m_CurGradID, gradID, CDienstgrad::StateShown);
}

void CPlayerDienstgradManager::SetUseGradID(int32_t gradID)
{
    MoveMark(m_UseGradID, gradID, CDienstgrad::StateInUse);
}

void CPlayerDienstgradManager::InitCurGradID()
{
    m_CurGradID = 0;
    for (int i = 0; i < m_ByGradID.GetCount(); ++i)
    {
        const CDienstgrad* grad = m_ByGradID.GetAt(i);
        if (grad->GetState() & CDienstgrad::StateShown)
        {
            m_CurGradID = static_cast<int32_t>(grad->GetGradID());
            return;
        }
    }
}

bool CPlayerDienstgradManager::LoadSaveData(SaveSectionReader& reader)
{
    // The section is read into a local vector first, so a failed read leaves the held ranks as
    // they were.
    std::vector<tagPlayerDienstgrad> records;
    if (!reader.ReadSection(records, "tagPlayerDienstgrad"))
        return false;
    // LoadRecord replaces the owner ID and creation time that AddDienstgrad has just set. Ranks
    // held before the load and absent from the section stay.
    for (const tagPlayerDienstgrad& record : records)
        AddDienstgrad(record.GradID)->LoadRecord(record);
    InitCurGradID();
    return true;
}

std::string CPlayerDienstgradManager::GetSaveData() const
{
    std::string records;
    for (int i = 0; i < m_List.GetCount(); ++i)
        records += m_List.GetAt(i)->GetSaveData();
    // Three ranks give 4 + 3 * 25 = 79 bytes.
    return PrependDWORD(records, static_cast<DWORD>(m_List.GetCount()));
}

void CPlayerDienstgradManager::SendToOwner(const std::string& bytes)
{
    if (m_Owner)
        m_Owner->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, 1);
}

void CPlayerDienstgradManager::Sync_AllDienstgrad()
{
    if (!m_Owner)
        return;
    tagPlayerDienstgradPack pack;
    const int count = m_ByGradID.GetCount();
    if (count > tagPlayerDienstgradPack::MaxCount)
        GetLog()->Error("CPlayerDienstgradManager::Sync_AllDienstgrad PlayerID = %d holds %d ranks, the client is shown "
                        "the first %d",
                        m_Owner->GetID(), count, tagPlayerDienstgradPack::MaxCount);
    // With 300 ranks the 255 lowest grad IDs are sent, since the index is walked in key order.
    for (int i = 0; i < count && i < tagPlayerDienstgradPack::MaxCount; ++i)
    {
        const CDienstgrad* grad = m_ByGradID.GetAt(i);
        tagPlayerDienstgradItem item;
        item.GradID = grad->GetGradID();
        item.State = grad->GetState();
        item.CreateTime = grad->GetCreateTimeStr();
        item.ExpireTime = grad->GetExpireTime();
        pack.Items.push_back(item);
    }
    SendToOwner(pack.GetBuffer());
}

void CPlayerDienstgradManager::Sync_PlayerGetDienstgrad(DWORD gradID)
{
    const CDienstgrad* grad = GetDienstgrad(gradID);
    if (!grad)
        return;
    tagPlayerGetDienstgrad pack;
    pack.GradID = grad->GetGradID();
    pack.CreateTime = grad->GetCreateTimeStr();
    pack.ExpireTime = grad->GetExpireTime();
    SendToOwner(pack.GetBuffer());
}

void CPlayerDienstgradManager::Sync_PlayerDelDienstgrad(DWORD gradID)
{
    // The rank is not looked up, so this also works after DeleteDienstgrad has removed it.
    tagPlayerDelDienstgrad pack;
    pack.GradID = gradID;
    SendToOwner(pack.GetBuffer());
}

void CPlayerDienstgradManager::Notify_PlayerChangeDienstgrad(DWORD gradID)
{
    if (!m_Owner)
        return;
    tagPlayerChangeDienstgrad pack;
    pack.PlayerID = static_cast<DWORD>(m_Owner->GetID());
    pack.GradID = GetDienstgrad(gradID) ? gradID : 0;
    const std::string bytes = pack.GetBuffer();
    m_Owner->NotifyAll(bytes.data(), static_cast<int>(bytes.size()), true, 0);
}
