/*
 * Keeps a player's named integers on two levels: m_Dicts finds a RoleNomalDict by type, and that
 * finds the saved record by key. Writing and loading go through GetOrMakeDict, which creates a
 * missing type; reading, deleting and clearing go through FindDict and leave a missing type
 * missing. Entries are held as the records themselves, so saving joins their buffers behind a
 * count and loading files copies of them again.
 */
#include "CRoleNomalDict.h"

#include <cstring>
#include <memory>
#include <vector>

#include "FixedText.h"
#include "Player.h"
#include "SaveSectionReader.h"
#include "foundation/CommonHelpers.h"
#include "foundation/LogFront.h"

RoleNomalDict* CRoleNomalDict::GetOrMakeDict(DWORD dictType)
{
    if (RoleNomalDict* dict = FindDict(dictType))
        return dict;
    auto dict = std::make_unique<RoleNomalDict>();
    // The unique_ptr keeps ownership until AddEx has returned, so an exception in the insertion
    // leaks nothing; after that m_Dicts owns the dictionary.
    m_Dicts.AddEx(dictType, dict.get());
    return dict.release();
}

DWORD CRoleNomalDict::GetOwnerID() const
{
    return m_Owner ? static_cast<DWORD>(m_Owner->GetID()) : 0;
}

bool CRoleNomalDict::NomalDictAddProperty(const std::string& key, int32_t value, DWORD dictType)
{
    // Tested before GetOrMakeDict, so a refused key leaves no empty type behind. A key of 29 bytes
    // passes, one of 30 does not.
    if (key.size() > static_cast<size_t>(MaxKeyLength) || key.find('\0') != std::string::npos)
    {
        GetLog()->Error("CRoleNomalDict::NomalDictAddProperty PlayerID = %u key = %s type = %u: the key must be at "
                        "most %d bytes without a zero byte",
                        GetOwnerID(), key.c_str(), dictType, MaxKeyLength);
        return false;
    }
    RoleNomalDict* dict = GetOrMakeDict(dictType);
    tagRoleNomalDict* entry = dict->Find(key);
    if (!entry)
    {
        auto made = std::make_unique<tagRoleNomalDict>();
        dict->AddEx(key, made.get());
        entry = made.release();
    }
    SetFixedText(entry->DictKey, sizeof entry->DictKey, key);
    entry->DictType = dictType;
    entry->PlayerID = GetOwnerID();
    entry->DictValue = value;
    return true;
}

void CRoleNomalDict::NomalDictDelProperty(const std::string& key, DWORD dictType)
{
    if (RoleNomalDict* dict = FindDict(dictType))
        dict->DeleteKey(key);
}

int32_t CRoleNomalDict::NomalDictGetProperty(const std::string& key, int32_t defValue, DWORD dictType)
{
    RoleNomalDict* dict = FindDict(dictType);
    const tagRoleNomalDict* entry = dict ? dict->Find(key) : nullptr;
    return entry ? entry->DictValue : defValue;
}

void CRoleNomalDict::ClearNomalDict(DWORD dictType)
{
    if (RoleNomalDict* dict = FindDict(dictType))
        dict->Clear();
}

bool CRoleNomalDict::LoadSaveData(SaveSectionReader& reader)
{
    std::vector<tagRoleNomalDict> records;
    if (!reader.ReadSection(records, "tagRoleNomalDict"))
        return false;
    for (const tagRoleNomalDict& record : records)
    {
        RoleNomalDict* dict = GetOrMakeDict(record.DictType);
        const std::string key = GetFixedText(record.DictKey, sizeof record.DictKey);
        // The first record of a key wins, and so does an entry that was in the dictionary before
        // the load.
        if (dict->Find(key))
            continue;
        auto entry = std::make_unique<tagRoleNomalDict>(record);
        entry->PlayerID = GetOwnerID();
        dict->AddEx(key, entry.get());
        entry.release();
    }
    return true;
}

std::string CRoleNomalDict::GetSaveData()
{
    const DWORD owner = GetOwnerID();
    std::string records;
    DWORD count = 0;
    for (int i = 0; i < m_Dicts.GetCount(); ++i)
    {
        RoleNomalDict* dict = m_Dicts.GetAt(i);
        for (int k = 0; k < dict->GetCount(); ++k)
        {
            tagRoleNomalDict* entry = dict->GetAt(k);
            // Stamped again at saving, so the record carries the owner's present ID whatever it
            // held since it was filed.
            entry->PlayerID = owner;
            records += entry->GetBuffer();
            ++count;
        }
    }
    // The count is known only after the walk, hence put in front last. An emptied type adds no
    // record and so is not there after a load.
    return PrependDWORD(records, count);
}
