/*
 * Keeps one attachment's values in a database record and holds that record consistent while
 * setters or a received record change it. Text passes through the fixed-text helpers with the size
 * of its field, stone access is bounded by the hole count, and user data changes together with its
 * stored length.
 */
#include "MailItem.h"

#include "FixedText.h"

std::string MailItem::GetMailID() const
{
    return GetFixedText(m_Data.MailID, sizeof m_Data.MailID);
}

void MailItem::SetMailID(const std::string& id)
{
    SetFixedText(m_Data.MailID, sizeof m_Data.MailID, id);
}

std::string MailItem::GetItemGUID() const
{
    return GetFixedText(m_Data.ItemGUID, sizeof m_Data.ItemGUID);
}

void MailItem::SetItemGUID(const std::string& guid)
{
    SetFixedText(m_Data.ItemGUID, sizeof m_Data.ItemGUID, guid);
}

std::string MailItem::GetMakerName() const
{
    return GetFixedText(m_Data.MakerName, sizeof m_Data.MakerName);
}

void MailItem::SetMakerName(const std::string& name)
{
    SetFixedText(m_Data.MakerName, sizeof m_Data.MakerName, name);
}

WORD MailItem::GetStone(int index) const
{
    // Index 9 is already outside, and its result 0 cannot be told from a stored 0.
    if (index < 0 || index >= tagDBMailItemList::StoneCount)
        return 0;
    return m_Data.Stone[index];
}

void MailItem::SetStone(int index, WORD value)
{
    if (index < 0 || index >= tagDBMailItemList::StoneCount)
        return;
    m_Data.Stone[index] = value;
}

void MailItem::SetUserData(const char* data, int length)
{
    // Without this test a negative length would become a huge size in assign. The length is
    // counted, so zero bytes inside the data are kept.
    if (!data || length <= 0)
        m_Data.UserData.clear();
    else
        m_Data.UserData.assign(data, length);
    m_Data.UserDataLen = static_cast<DWORD>(m_Data.UserData.size());
}

void MailItem::Assign(const tagDBMailItemList& record)
{
    // The 39 is one less than the field's 40 bytes; the maker name likewise passes 32 for 33.
    SetFixedText(m_Data.MailID, sizeof m_Data.MailID, GetFixedText(record.MailID, sizeof record.MailID), 39);
    m_Data.ItemIndex = record.ItemIndex;
    SetFixedText(m_Data.ItemGUID, sizeof m_Data.ItemGUID, GetFixedText(record.ItemGUID, sizeof record.ItemGUID), 39);
    m_Data.ItemID = record.ItemID;
    m_Data.Count = record.Count;
    m_Data.ItemStarLV = record.ItemStarLV;
    m_Data.IdentifyPar = record.IdentifyPar;
    m_Data.CurDurg = record.CurDurg;
    m_Data.MaxDurg = record.MaxDurg;
    m_Data.CanPlaceStoneCount = record.CanPlaceStoneCount;
    m_Data.ItemProperty = record.ItemProperty;
    m_Data.SoulProperty = record.SoulProperty;
    m_Data.Maker = record.Maker;
    SetFixedText(m_Data.MakerName, sizeof m_Data.MakerName, GetFixedText(record.MakerName, sizeof record.MakerName), 32);
    for (int i = 0; i < tagDBMailItemList::StoneCount; ++i)
        m_Data.Stone[i] = record.Stone[i];
    m_Data.UserData = record.UserData;
    // Measured on the copy, not taken from the record's own UserDataLen, so the pair matches
    // whatever the record said.
    m_Data.UserDataLen = static_cast<DWORD>(m_Data.UserData.size());
}
