/*
 * Looks up, makes, loads and exports a player's GM operations around one list keyed by code.
 * Scripts and the save loader both go through AddGMOper, so a code that is already filed is reused
 * and not doubled. The save section and the database message are both built from RecordsOf, which
 * copies the records, so the two carry the same content in the same order.
 */
#include "GMOperManager.h"

#include <memory>
#include <vector>

#include "Player.h"
#include "SaveSection.h"
#include "SaveSectionReader.h"
#include "ServerCommon.h"
#include "tagMGSaveGMOper.h"
#include "foundation/LogFront.h"

namespace
{
// Every operation's record, in code order.
std::vector<tagGMOper> RecordsOf(const AIndexList<GMOper>& opers)
{
    std::vector<tagGMOper> records;
    records.reserve(static_cast<size_t>(opers.GetCount()));
    for (int i = 0; i < opers.GetCount(); ++i)
        records.push_back(opers.GetAt(i)->GetRecord());
    return records;
}
} // namespace

GMOperManager::GMOperManager(Player* owner) : m_Owner(owner)
{
    if (!m_Owner)
        GetLog()->Error("GMOperManager::GMOperManager m_Owner == NULL");
}

GMOper* GMOperManager::AddGMOper(int oper)
{
    const int ownerID = m_Owner ? m_Owner->GetID() : 0;
    // The list files the operation under the whole code the script gave; the
    // record keeps its low byte, which is the code it comes back under after
    // the next login.
    const DWORD key = static_cast<DWORD>(oper);
    GMOper* found = m_Opers.Find(key);
    LogObjectWarning(m_Owner ? static_cast<uintptr_t>(m_Owner->GetIndex()) : 0, ownerID,
                     "GMOperManager::AddGMOper PlayerID:%d oper:%d result:%d", ownerID, oper, found ? 1 : 0);
    if (found)
        return found;
    auto made = std::make_unique<GMOper>();
    // The cast keeps the low byte: code 257 is filed under key 257, but its record says 1.
    made->SetOper(static_cast<BYTE>(oper));
    made->SetPlayerID(static_cast<DWORD>(ownerID));
    made->SetStartTime();
    // Until the list has accepted the pointer, the unique_ptr owns the operation and deletes it on
    // the refusal path; release() hands it over only after success.
    if (!m_Opers.AddEx(key, made.get()))
    {
        GetLog()->Error("GMOperManager::AddGMOper duplicate oper = %d", oper);
        return nullptr;
    }
    return made.release();
}

void GMOperManager::DeleteOper(int oper)
{
    if (!m_Opers.DeleteKey(static_cast<DWORD>(oper)))
        GetLog()->Error("GMOperManager::DeleteOper oper = %d failed!", oper);
}

bool GMOperManager::LoadSaveData(SaveSectionReader& reader)
{
    std::vector<tagGMOper> records;
    if (!reader.ReadSection(records, "tagGMOper"))
        return false;
    // LoadRecord overwrites the owner ID and start time that AddGMOper has just set. The list is
    // not emptied first, so operations under codes absent from the section stay.
    for (const tagGMOper& record : records)
        if (GMOper* op = AddGMOper(record.Oper))
            op->LoadRecord(record);
    return true;
}

std::string GMOperManager::GetSaveData() const
{
    return SaveSection::Write(RecordsOf(m_Opers));
}

void GMOperManager::Sync_SaveToDB()
{
    if (!m_Owner || m_Owner->GetID() == 0)
    {
        GetLog()->Error("GMOperManager::Sync_SaveToDB this->m_Owner->GetID() == 0!");
        return;
    }
    tagMGSaveGMOper message;
    message.PlayerID = static_cast<DWORD>(m_Owner->GetID());
    message.Opers = RecordsOf(m_Opers);
    const std::string bytes = message.GetBuffer();
    m_Owner->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, 2);
}
