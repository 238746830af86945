/*
 * Wraps an attachment record in accessors for code that fills or reads a mail. Number fields go
 * straight to the record, while text, stones and user data go through methods that deal with field
 * size, index range and length. PlayerMail creates the attachments, and the send-mail packet is
 * built from the record that GetData exposes.
 */
#pragma once
// One attachment of a mail: the item's fields as the database server keeps them.
#include <string>

#include "foundation/ScriptViewHolder.h"
#include "tagDBMailItemList.h"

class MailItem
{
public:
    MailItem() = default;
    // Copying is off, since the view belongs to this one object; Assign carries the values over
    // instead.
    MailItem(const MailItem&) = delete;
    MailItem& operator=(const MailItem&) = delete;

    // The attachment's script view, made on the first request; it goes with
    // the attachment.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    std::string GetMailID() const;
    // The send-mail packet does not use this ID: it repeats the mail's own ID in each attachment.
    void SetMailID(const std::string& id);
    BYTE GetItemIndex() const { return m_Data.ItemIndex; }
    // The index stays on this side; the send-mail packet has no field for it.
    void SetItemIndex(BYTE v) { m_Data.ItemIndex = v; }
    std::string GetItemGUID() const;
    void SetItemGUID(const std::string& guid);
    DWORD GetItemID() const { return m_Data.ItemID; }
    void SetItemID(DWORD v) { m_Data.ItemID = v; }
    WORD GetCount() const { return m_Data.Count; }
    void SetCount(WORD v) { m_Data.Count = v; }
    BYTE GetItemStarLV() const { return m_Data.ItemStarLV; }
    void SetItemStarLV(BYTE v) { m_Data.ItemStarLV = v; }
    BYTE GetIdentifyPar() const { return m_Data.IdentifyPar; }
    void SetIdentifyPar(BYTE v) { m_Data.IdentifyPar = v; }
    DWORD GetCurDurg() const { return m_Data.CurDurg; }
    void SetCurDurg(DWORD v) { m_Data.CurDurg = v; }
    DWORD GetMaxDurg() const { return m_Data.MaxDurg; }
    void SetMaxDurg(DWORD v) { m_Data.MaxDurg = v; }
    BYTE GetCanPlaceStoneCount() const { return m_Data.CanPlaceStoneCount; }
    void SetCanPlaceStoneCount(BYTE v) { m_Data.CanPlaceStoneCount = v; }
    BYTE GetItemProperty() const { return m_Data.ItemProperty; }
    void SetItemProperty(BYTE v) { m_Data.ItemProperty = v; }
    WORD GetSoulProperty() const { return m_Data.SoulProperty; }
    void SetSoulProperty(WORD v) { m_Data.SoulProperty = v; }
    DWORD GetMaker() const { return m_Data.Maker; }
    void SetMaker(DWORD v) { m_Data.Maker = v; }
    std::string GetMakerName() const;
    void SetMakerName(const std::string& name);
    // The stone of hole index + 1 for index 0 to 8; 0 (or no change) otherwise.
    WORD GetStone(int index) const;
    void SetStone(int index, WORD value);
    int GetStoneCount() const { return tagDBMailItemList::StoneCount; }
    // A reference to the stored text, so a later SetUserData or Assign changes what the caller
    // sees.
    const std::string& GetUserData() const { return m_Data.UserData; }
    void SetUserData(const char* data, int length);
    // Measured on the text itself rather than read from UserDataLen.
    int GetUserDataLen() const { return static_cast<int>(m_Data.UserData.size()); }

    // Copies every field of the database record.
    void Assign(const tagDBMailItemList& record);
    const tagDBMailItemList& GetData() const { return m_Data; }

private:
    tagDBMailItemList m_Data;
    // Declared after the record, so it is destroyed first, while the record still exists.
    ScriptViewHolder<MailItem> m_View;
};
