#pragma once
// A player's normal dictionary: named integer values that the scripts keep on
// a player, grouped by a dictionary type of their choosing. The server gives
// them no meaning and tells the client nothing; they are saved as one section
// of the save data.
//
// A key is held in memory exactly as its record saves it: a key the record
// cannot carry whole (more than 29 bytes, or a zero byte in it) is refused
// with a log line, so that no entry changes its key or merges with another
// at the next login.
#include <cstdint>
#include <string>

#include "RoleNomalDict.h"
#include "foundation/AIndexListPro.h"
#include "foundation/BaseType.h"

class Player;
class SaveSectionReader;

class CRoleNomalDict
{
public:
    // The longest key a record keeps across a load.
    static constexpr int MaxKeyLength = sizeof(tagRoleNomalDict::DictKey) - 1;

    explicit CRoleNomalDict(Player* owner) : m_Owner(owner) {}
    CRoleNomalDict(const CRoleNomalDict&) = delete;
    CRoleNomalDict& operator=(const CRoleNomalDict&) = delete;

    // Sets the key's value in the type, making the type's dictionary and the
    // entry when missing. False, logged, for a key a record cannot carry.
    bool NomalDictAddProperty(const std::string& key, int32_t value, DWORD dictType = 0);
    // Deletes the entry when there is one.
    void NomalDictDelProperty(const std::string& key, DWORD dictType = 0);
    // The entry's value, or defValue when the type or the key is missing
    // (nothing is made).
    int32_t NomalDictGetProperty(const std::string& key, int32_t defValue = 0, DWORD dictType = 0);
    // Deletes every entry of the type; the emptied type stays.
    void ClearNomalDict(DWORD dictType = 0);
    // Deletes every type with its entries.
    void ClearAllNomalDict() { m_Dicts.Clear(); }
    // The number of types in use (emptied ones included).
    int GetDictTypeCount() const { return m_Dicts.GetCount(); }

    // Reads the dictionary section at the reader's position into this
    // dictionary: each record becomes the owner's and is filed under its
    // type and key; of two records of one key the first stays. A section that
    // does not lie whole within the buffer is refused with its line and
    // nothing of it is taken.
    bool LoadSaveData(SaveSectionReader& reader);
    // The dictionary section: the count, then each entry's 46 bytes, types
    // ascending and keys ascending within a type, each as the owner's.
    std::string GetSaveData();

private:
    RoleNomalDict* FindDict(DWORD dictType) { return m_Dicts.Find(dictType); }
    RoleNomalDict* GetOrMakeDict(DWORD dictType);
    DWORD GetOwnerID() const;

    Player* m_Owner;
    AIndexListPro<DWORD, RoleNomalDict> m_Dicts{true};
};
