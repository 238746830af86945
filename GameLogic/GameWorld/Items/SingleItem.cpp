/*
 * Keeps three parts of one item in step: the saved record, the item type bound from the shared
 * table, and the user attributes parsed out of the record's text. Loading goes from bytes to
 * record, then to attributes, then to the item type; saving goes back, the attributes being
 * written into the text before the record gives its bytes. The attribute methods rewrite that text
 * after a change, while a new non-empty text rebuilds the attributes through a script call.
 * Binding, clearing and refreshing the item type end by telling the map item, so that it looks at
 * the finished state.
 */
#include "SingleItem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "FixedText.h"
#include "GameObj.h"
#include "ShareDefine/CPyDictObj.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/Crc32.h"
#include "foundation/PlayerDefine.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "ItemFactory.h"
#include "foundation/GameDataLib.h"
#include "foundation/LogFront.h"
#include "tagRoleItem.h"

namespace
{
// Answers a shared hold rather than a bare pointer, which keeps the type record alive for the item
// after the table drops it. Null for an ID the table lacks, which the callers test.
std::shared_ptr<const IPY_Item> FindItemType(DWORD itemTypeID)
{
    return curGameWorldManager()->GetGameDataPtr()->GetItemTable()->FindShared(itemTypeID);
}

// The attribute list calls this to turn a text key into its number, so adding and finding must
// both pass the decimal text of the type.
DWORD AttrKey(const char* text)
{
    return CRC32OfText(text);
}

// The saved 16-bit fields take the nearest value they can hold; the caller
// logs what it had to change.
WORD ToWord(int value)
{
    return static_cast<WORD>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
}

// A text read as a decimal number, as the C conversion reads it (0 without
// digits), kept within 32 bits.
int32_t DecimalOf(const std::string& text)
{
    // strtoll stops at the first character that is no digit and saturates on overflow, so the
    // clamp sees a usable number: "12abc" gives 12, "3000000000" gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The text of a number as the user-data text writes it: '<decimal>'.
void AppendQuoted(std::string& out, int32_t value)
{
    out += '\'';
    out += std::to_string(value);
    out += '\'';
}
} // namespace

SingleItem::SingleItem()
{
    // Set before anything can be filed in the list, since keys are made through it. ClearData then
    // finds no record yet and just empties the item's own state.
    m_UserAttrs.m_KeyFunc = &AttrKey;
    ClearData();
}

SingleItem::~SingleItem() = default;

void SingleItem::SetMapItem(GameObj* mapItem)
{
    m_MapItem = mapItem ? mapItem->GetRef() : GameObjRef();
}

void SingleItem::TellMapItem()
{
    if (GameObj* mapItem = m_MapItem.Get())
        mapItem->RenewSightFacts();
}

// The attributes, record and type go first and the map item is told last, so that it finds the
// item already empty. The holder, the factory and the link to the map item stay as they are.
void SingleItem::ClearData()
{
    m_UserAttrs.Clear();
    if (m_RoleItem)
        m_RoleItem->Clear();
    m_ItemType = nullptr;
    m_ItemID = 0;
    TellMapItem();
}

void SingleItem::Assign(DWORD itemTypeID)
{
    if (!m_RoleItem)
        return;
    // Written before the lookup, so the record names the requested ID even when the table has no
    // such type.
    m_RoleItem->ItemTypeID = itemTypeID;
    std::shared_ptr<const IPY_Item> type = FindItemType(itemTypeID);
    if (!type)
    {
        GetLog()->Warning("ZorvItemData::Assign, error ItemID = %d", static_cast<int32_t>(itemTypeID));
        TellMapItem();
        return;
    }
    // Read before the move below, which leaves `type` null.
    m_ItemID = type->GetItemTypeID();
    m_ItemType = std::move(type);
    TellMapItem();
}

void SingleItem::Assign(const SingleItem& other)
{
    // Copying an item onto itself has to stop here: clearing the attributes below would empty the
    // very list that is being copied.
    if (!m_RoleItem || !other.m_RoleItem || &other == this)
        return;
    *m_RoleItem = *other.m_RoleItem;
    // The copies go under the key of their type's decimal text, as the next
    // load of the written text would put them.
    m_UserAttrs.Clear();
    for (int i = 0; i < other.m_UserAttrs.GetCount(); ++i)
    {
        const ItemAttrKeyValue* attr = other.m_UserAttrs.GetAt(i);
        if (!attr)
            continue;
        // The copy belongs to this pointer until AddEx accepts it; then the list owns it and
        // release lets go. A refused copy is deleted at the end of the round.
        auto copy = std::make_unique<ItemAttrKeyValue>(*attr);
        if (m_UserAttrs.AddEx(std::to_string(attr->GetType()), copy.get()))
            copy.release();
    }
    // Looks the type up again by ID instead of sharing the other item's pointer, so this item gets
    // the table's current record even if the other still holds one from before a reload.
    Assign(m_RoleItem->ItemTypeID);
}

int SingleItem::ReadData(const BYTE* data, int length)
{
    if (!m_RoleItem)
        return 0;
    // Emptied before the read, so that a failed one leaves no attributes of the earlier content
    // behind.
    m_UserAttrs.Clear();
    // The 0 says that no record length is stated: the record ends where its own fields end, and
    // `length` is just the limit. Null data or a length of 0 or below counts as a failed read.
    const int read = data && length > 0 ? m_RoleItem->ReadData(data, 0, length) : 0;
    if (read == 0)
    {
        // A read that fails halfway leaves the fields it had filled, so the record is zeroed
        // again.
        m_RoleItem->Clear();
        m_ItemType = nullptr;
        m_ItemID = 0;
        TellMapItem();
        return 0;
    }
    ParseUserData();
    Assign(m_RoleItem->ItemTypeID);
    return read;
}

void SingleItem::Clear()
{
    // The factory that made the item takes it back, whichever map is current.
    if (m_Factory)
        m_Factory->ClearItem(this);
}

// Works from m_ItemID, not from the type pointer. When a reload drops the type, the pointer
// becomes null but the ID stays, so a later refresh can bind the type again once the table has it.
void SingleItem::RefreshItemData()
{
    if (m_ItemID == 0)
        return;
    m_ItemType = FindItemType(m_ItemID);
    if (!m_ItemType)
        GetLog()->Error("SingleItem::RefreshItemData, Can't Find ItemID = %d", static_cast<int32_t>(m_ItemID));
    TellMapItem();
}

bool SingleItem::IsEmpty() const
{
    return !m_ItemType || !m_RoleItem || m_ItemType->IsEmpty() || m_RoleItem->ItemTypeID == 0;
}

DWORD SingleItem::GetPlayerID() const
{
    return m_RoleItem ? m_RoleItem->PlayerID : 0;
}

void SingleItem::SetPlayerID(DWORD id)
{
    if (m_RoleItem)
        m_RoleItem->PlayerID = id;
}

WORD SingleItem::GetCount() const
{
    return m_RoleItem ? m_RoleItem->Count : 0;
}

// The record is written before the item goes back, and a caller must not go on using the item
// after a count of 0 or below. 70000 is stored as 65535 with a warning; -3 is stored as 0 without
// one, and the item is given back.
void SingleItem::SetCount(int count)
{
    if (m_RoleItem)
    {
        if (count > 0xFFFF)
            GetLog()->Warning("SingleItem::SetCount ItemID = %d, count %d is more than the saved count holds, %d kept",
                              static_cast<int32_t>(m_RoleItem->ItemTypeID), count, 0xFFFF);
        m_RoleItem->Count = ToWord(count);
    }
    if (count <= 0)
        Clear();
}

BYTE SingleItem::GetItemPlaceType() const
{
    return m_RoleItem ? m_RoleItem->ItemPlaceType : 0;
}

void SingleItem::SetItemPlaceType(BYTE type)
{
    if (m_RoleItem)
        m_RoleItem->ItemPlaceType = type;
}

WORD SingleItem::GetItemPlaceIndex() const
{
    return m_RoleItem ? m_RoleItem->ItemPlaceIndex : 0;
}

void SingleItem::SetItemPlaceIndex(WORD index)
{
    if (m_RoleItem)
        m_RoleItem->ItemPlaceIndex = index;
}

BYTE SingleItem::GetIsBind() const
{
    return m_RoleItem ? m_RoleItem->IsBind : 0;
}

void SingleItem::SetIsBind(BYTE v)
{
    if (m_RoleItem)
        m_RoleItem->IsBind = v;
}

DWORD SingleItem::GetGearScore() const
{
    return m_RoleItem ? m_RoleItem->GearScore : 0;
}

void SingleItem::SetGearScore(DWORD v)
{
    if (m_RoleItem)
        m_RoleItem->GearScore = v;
}

BYTE SingleItem::GetIsLocked() const
{
    return m_RoleItem ? m_RoleItem->IsLocked : 0;
}

void SingleItem::SetIsLocked(BYTE v)
{
    if (m_RoleItem)
        m_RoleItem->IsLocked = v;
}

WORD SingleItem::GetRemainHour() const
{
    return m_RoleItem ? m_RoleItem->RemainHour : 0;
}

void SingleItem::SetRemainHour(int hours)
{
    if (!m_RoleItem)
        return;
    // Both ends are tested here, unlike in SetCount: a negative value has no other effect that
    // would show it, so -1 is logged and kept as 0.
    if (hours < 0 || hours > 0xFFFF)
        GetLog()->Warning("SingleItem::SetRemainHour ItemID = %d, hours %d do not fit the saved hours, %d kept",
                          static_cast<int32_t>(m_RoleItem->ItemTypeID), hours, ToWord(hours));
    m_RoleItem->RemainHour = ToWord(hours);
}

BYTE SingleItem::GetIsSuite() const
{
    return m_RoleItem ? m_RoleItem->IsSuite : 0;
}

void SingleItem::SetIsSuite(BYTE v)
{
    if (m_RoleItem)
        m_RoleItem->IsSuite = v;
}

std::string SingleItem::GetGUID() const
{
    // The size goes along because SetGUID may fill the whole field, which leaves no ending zero to
    // stop at.
    return m_RoleItem ? GetFixedText(m_RoleItem->GUID, sizeof m_RoleItem->GUID) : std::string();
}

void SingleItem::SetGUID(const std::string& guid)
{
    if (m_RoleItem)
        SetFixedText(m_RoleItem->GUID, sizeof m_RoleItem->GUID, guid);
}

std::string SingleItem::GetCreateTime() const
{
    return m_RoleItem ? GetFixedText(m_RoleItem->CreateTime, sizeof m_RoleItem->CreateTime) : std::string();
}

void SingleItem::SetCreateTime(const std::string& text)
{
    if (m_RoleItem)
        SetFixedText(m_RoleItem->CreateTime, sizeof m_RoleItem->CreateTime, text);
}

std::string SingleItem::GetUserData() const
{
    return m_RoleItem ? m_RoleItem->UserData : std::string();
}

// Answers from the bound type, not from the record: while no type is bound this is 0, even if the
// record names an ID.
DWORD SingleItem::GetItemTypeID() const
{
    return m_ItemType ? m_ItemType->GetItemTypeID() : 0;
}

std::string SingleItem::GetName() const
{
    return m_ItemType ? m_ItemType->GetName() : std::string();
}

int32_t SingleItem::GetEffectCount() const
{
    return m_ItemType ? m_ItemType->GetEffectCount() : 0;
}

const IPY_ZorvEffect* SingleItem::GetEffectByIndex(int32_t index) const
{
    return m_ItemType ? m_ItemType->GetEffectByIndex(index) : nullptr;
}

int32_t SingleItem::GetPackCount() const
{
    return m_ItemType ? m_ItemType->GetPackCount() : 1;
}

int32_t SingleItem::JobCanUse(int32_t job) const
{
    return m_ItemType ? m_ItemType->JobCanUse(job) : 0;
}

int32_t SingleItem::GetAddSkill(int32_t index) const
{
    return m_ItemType ? m_ItemType->GetAddSkill(index) : 0;
}

int32_t SingleItem::GetAddSkillCount() const
{
    return m_ItemType ? m_ItemType->GetAddSkillCount() : 0;
}

// Defines one getter for each entry of the property list. The header expands the same list into
// the declarations, so a new property is added to the list alone; `column` is not used here.
#define MS_ITEM_TYPE_GETTER(getter, column)                                                                         \
    int32_t SingleItem::getter() const                                                                              \
    {                                                                                                               \
        return m_ItemType ? m_ItemType->getter() : 0;                                                               \
    }
MS_ITEM_TYPE_PROPERTIES(MS_ITEM_TYPE_GETTER)
#undef MS_ITEM_TYPE_GETTER

void SingleItem::SetUserData(const char* data, int length)
{
    if (!m_RoleItem)
        return;
    // Null data is accepted together with length 0, which is the way to empty the text.
    if (length < 0 || (length > 0 && !data))
    {
        GetLog()->Error("SingleItem::SetUserData ItemID = %d, refused user data of length %d",
                        static_cast<int32_t>(m_RoleItem->ItemTypeID), length);
        return;
    }
    if (length == 0)
    {
        // Returns without ParseUserData, which would clear the attributes before it noticed the
        // empty text.
        m_RoleItem->SetUserData(std::string());
        return;
    }
    m_RoleItem->SetUserData(std::string(data, static_cast<size_t>(length)));
    ParseUserData();
}

ItemAttrKeyValue* SingleItem::FindUserAttr(int32_t type)
{
    return m_UserAttrs.Find(std::to_string(type));
}

// An existing attribute decides through AddValue whether the value is taken, and its answer is
// passed on. A new one answers true once it has been made. The stored text is not touched here:
// the callers rebuild it.
bool SingleItem::AddAttrValue(int32_t type, int32_t value, const char* failLine)
{
    if (ItemAttrKeyValue* attr = FindUserAttr(type))
        return attr->AddValue(value);
    ItemAttrKeyValue* attr = new (std::nothrow) ItemAttrKeyValue(type, GetItemUserDataType(type));
    if (!attr)
    {
        GetLog()->Error("%s", failLine);
        return false;
    }
    attr->AddValue(value);
    m_UserAttrs.AddEx(std::to_string(type), attr);
    return true;
}

void SingleItem::SetUserAttr(int32_t type, int32_t value)
{
    if (GetItemUserDataType(type) != iavtSingleValue)
        return;
    AddAttrValue(type, value, "SingleItem::SetUserAttr alloc ItemAttrKeyValue failed!");
    RefreshUserData();
}

int32_t SingleItem::GetUserAttr(int32_t type)
{
    if (GetItemUserDataType(type) != iavtSingleValue)
        return 0;
    const ItemAttrKeyValue* attr = FindUserAttr(type);
    return attr ? attr->GetValue(0) : 0;
}

bool SingleItem::AddUserAttr(int32_t type, int32_t value)
{
    if (GetItemUserDataType(type) != iavtValueList)
        return false;
    // Leaves before the text is rebuilt, as a value that was not taken has changed nothing.
    if (!AddAttrValue(type, value, "SingleItem::AddUserAttr alloc ItemAttrKeyValue failed!"))
        return false;
    RefreshUserData();
    return true;
}

bool SingleItem::DelUserAttr(int32_t type, int32_t value)
{
    if (GetItemUserDataType(type) != iavtValueList)
        return false;
    ItemAttrKeyValue* attr = FindUserAttr(type);
    if (!attr)
        return false;
    // The attribute stays in the list even when its last value goes, and is then written with an
    // empty list, such as '21':[].
    const bool removed = attr->DelValue(value);
    RefreshUserData();
    return removed;
}

void SingleItem::ClearUserAttr(int32_t type)
{
    // There is no test of the kind here, so this works on single values and lists alike.
    if (ItemAttrKeyValue* attr = FindUserAttr(type))
        attr->Clear();
    RefreshUserData();
}

int32_t SingleItem::GetUserAttrCount(int32_t type)
{
    if (GetItemUserDataType(type) != iavtValueList)
        return 0;
    const ItemAttrKeyValue* attr = FindUserAttr(type);
    return attr ? attr->GetValueCount() : 0;
}

int32_t SingleItem::GetUserAttrByIndex(int32_t type, int32_t index)
{
    if (GetItemUserDataType(type) != iavtValueList)
        return 0;
    const ItemAttrKeyValue* attr = FindUserAttr(type);
    return attr ? attr->GetValue(index) : 0;
}

bool SingleItem::UpdataUserAttrByIndex(int32_t type, int32_t index, int32_t value)
{
    if (GetItemUserDataType(type) != iavtValueList)
    {
        GetLog()->Warning("SingleItem::UpdataUserAttrByIndex  ElemType=%d not iavtValueList", type);
        return false;
    }
    ItemAttrKeyValue* attr = FindUserAttr(type);
    if (!attr)
    {
        GetLog()->Warning("SingleItem::UpdataUserAttrByIndex  ElemType = %d no found", type);
        return false;
    }
    // Replaces values but never extends the list: with three values, index 2 is the last one
    // accepted and 3 is logged and refused.
    if (index < 0 || index >= attr->GetValueCount())
    {
        GetLog()->Warning("SingleItem::UpdataUserAttrByIndex  Index = %d no found in ElemType = %d", index, type);
        return false;
    }
    attr->SetValueAt(index, value);
    RefreshUserData();
    return true;
}

// Type 20 with value 5 and type 21 with values 3 and 8 give {'20':['5'],'21':['3','8']}, the
// entries in the order of the list's keys. Without attributes the text becomes {}, not the empty
// text.
void SingleItem::RefreshUserData()
{
    if (!m_RoleItem)
        return;
    std::string text = "{";
    for (int i = 0; i < m_UserAttrs.GetCount(); ++i)
    {
        const ItemAttrKeyValue* attr = m_UserAttrs.GetAt(i);
        if (!attr)
            continue;
        // Tests the text, not the index: a skipped null entry at the front must not leave a comma
        // after the brace.
        if (text.size() > 1)
            text += ',';
        AppendQuoted(text, attr->GetType());
        text += ":[";
        if (attr->IsValueList())
        {
            for (int32_t v = 0; v < attr->GetValueCount(); ++v)
            {
                if (v)
                    text += ',';
                AppendQuoted(text, attr->GetValue(v));
            }
        }
        else
            AppendQuoted(text, attr->GetValue(0));
        text += ']';
    }
    text += '}';
    m_RoleItem->SetUserData(text);
}

// The old attributes go first, so every early return leaves the item without any. The script turns
// the text into a dictionary, and each of its keys becomes one attribute.
void SingleItem::ParseUserData()
{
    m_UserAttrs.Clear();
    if (!m_RoleItem || m_RoleItem->UserData.empty())
        return;
    const tagIniScript* script = GetClientScriptLoader()->FindClassScript("ParseItemUserData");
    if (!script)
        return;
    // Copies: the script may reload the registry while it runs.
    const std::string file = script->Script;
    const std::string function = script->Function;
    // Taken through c_str, so the script gets the text up to its first zero byte.
    const std::string userData = m_RoleItem->UserData.c_str();
    // Needed before the argument is built, since Py_BuildValue already makes Python objects. It is
    // declared ahead of the dictionary and list wrappers, so they are destroyed while the lock is
    // still held.
    CPythonScript::GILHold hold;
    PyObject* result = CPythonScriptEx::GetInstance()->CallFunction(
        file, function, Py_BuildValue("(y#)", userData.data(), static_cast<Py_ssize_t>(userData.size())));
    if (!result)
        return;
    CPyDictObj dict;
    dict.SetObject(result);
    // The raw pointer is checked before its reference is given up; after that the answer is
    // reached through `dict` alone.
    const bool isDict = PyDict_Check(result);
    Py_DECREF(result);
    if (!isDict)
        return;
    // An exception ends the loop and is logged. Attributes filed before it stay, and the one being
    // filled is deleted by `held`.
    try
    {
        CPyListObj keys = dict.Keys();
        for (int32_t k = 0; k < keys.Count(); ++k)
        {
            const std::string key = keys[k].AsString();
            const int32_t type = DecimalOf(key);
            ItemAttrKeyValue* attr = new (std::nothrow) ItemAttrKeyValue(type, GetItemUserDataType(type));
            if (!attr)
            {
                GetLog()->Error("%s:mem aloc failed", (std::string(__FILE__) + " : " + std::to_string(__LINE__)).c_str());
                continue;
            }
            std::unique_ptr<ItemAttrKeyValue> held(attr);
            CPyListObj values(dict[key.c_str()]);
            for (int32_t v = 0; v < values.Count(); ++v)
                attr->AddValue(DecimalOf(values[v].AsString()));
            // Filed under the script's own key text, while FindUserAttr searches by the decimal
            // text of the type. A key therefore has to be plain decimal, such as "20", to be found
            // again.
            if (m_UserAttrs.AddEx(key, attr))
                held.release();
        }
    }
    catch (const std::exception& e)
    {
        GetLog()->Error("%s:Exception %s UserData:%s", (std::string(__FILE__) + " : " + std::to_string(__LINE__)).c_str(),
                        e.what(), userData.c_str());
    }
}

std::string SingleItem::GetItemData()
{
    if (!m_RoleItem)
        return std::string();
    // Makes the saved text follow the attributes, so asking for the bytes also changes the record.
    RefreshUserData();
    return m_RoleItem->GetBuffer();
}

int32_t GetClientDurgValueByItemID(int32_t itemTypeID, int32_t value)
{
    const IPY_Item* type = curGameWorldManager()->GetGameDataPtr()->GetItemTable()->Find(itemTypeID);
    if (!type)
    {
        GetLog()->Error("GetClientDurgValueByItemID Error itemID = %d", itemTypeID);
        return 0;
    }
    if (type->GetEndureReduceType() == 7)
        return value;
    // 2000 gives 2 and 2001 gives 3. Adding 999 before the division would overflow near the top of
    // the 32-bit range; testing the remainder does not.
    return value / 1000 + (value % 1000 != 0 ? 1 : 0);
}
