#pragma once
// The scripts' view of one attachment of a mail (MailItem). The attachment
// makes its view on the first request and deletes it with itself; a view
// that a script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_MailItem::<name>") as the
// trace point, asserts m_Instance and forwards. Texts come back up to their
// first zero byte; a text setter keeps at most its field's width less one
// byte, so the field always ends in a zero. 8- and 16-bit fields keep the low
// bits of what they are given; 32-bit fields come back signed.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "ScriptBytes.h"
#include "foundation/ScriptView.h"

class MailItem;

// The view's methods (IPY_ViewRows.h); `i` is the bound attachment.
#define IPY_MAILITEM_ROWS(ROW, AS, OWN)                                                                    \
    ROW(char*, GetMailID, (), return ipy::ReturnText(i.GetMailID()))                                       \
    ROW(int, GetItemIndex, (), return i.GetItemIndex())                                                    \
    ROW(char*, GetItemGUID, (), return ipy::ReturnText(i.GetItemGUID()))                                   \
    ROW(int, GetCount, (), return i.GetCount())                                                            \
    ROW(int, GetItemStarLV, (), return i.GetItemStarLV())                                                  \
    ROW(int, GetIdentifyPar, (), return i.GetIdentifyPar())                                                \
    ROW(int, GetCurDurg, (), return static_cast<int>(i.GetCurDurg()))                                      \
    ROW(int, GetMaxDurg, (), return static_cast<int>(i.GetMaxDurg()))                                      \
    ROW(int, GetCanPlaceStoneCount, (), return i.GetCanPlaceStoneCount())                                  \
    ROW(int, GetItemProperty, (), return i.GetItemProperty())                                              \
    ROW(int, GetSoulProperty, (), return i.GetSoulProperty())                                              \
    ROW(int, GetMaker, (), return static_cast<int>(i.GetMaker()))                                          \
    ROW(char*, GetMakerName, (), return ipy::ReturnText(i.GetMakerName()))                                 \
    ROW(int, GetStone1, (), return i.GetStone(0))                                                          \
    ROW(int, GetStone2, (), return i.GetStone(1))                                                          \
    ROW(int, GetStone3, (), return i.GetStone(2))                                                          \
    ROW(int, GetStone4, (), return i.GetStone(3))                                                          \
    ROW(int, GetStone5, (), return i.GetStone(4))                                                          \
    ROW(int, GetStone6, (), return i.GetStone(5))                                                          \
    ROW(int, GetStone7, (), return i.GetStone(6))                                                          \
    ROW(int, GetStone8, (), return i.GetStone(7))                                                          \
    ROW(int, GetStone9, (), return i.GetStone(8))                                                          \
    ROW(int, GetUserDataLen, (), return i.GetUserDataLen())                                                \
    /* Up to its first zero byte. */                                                                       \
    ROW(char*, GetUserData, (), return ipy::ReturnText(ipy::UpToZero(i.GetUserData())))                    \
    ROW(void, SetMailID, (char* mailID), i.SetMailID(ipy::FieldText(mailID, 40)))                          \
    ROW(void, SetItemIndex, (int index), i.SetItemIndex(static_cast<BYTE>(index)))                         \
    ROW(void, SetItemGUID, (char* guid), i.SetItemGUID(ipy::FieldText(guid, 40)))                          \
    ROW(void, SetCount, (int count), i.SetCount(static_cast<WORD>(count)))                                 \
    ROW(void, SetItemStarLV, (int starLV), i.SetItemStarLV(static_cast<BYTE>(starLV)))                     \
    ROW(void, SetIdentifyPar, (int identifyPar), i.SetIdentifyPar(static_cast<BYTE>(identifyPar)))         \
    ROW(void, SetCurDurg, (int durg), i.SetCurDurg(static_cast<DWORD>(durg)))                              \
    ROW(void, SetMaxDurg, (int durg), i.SetMaxDurg(static_cast<DWORD>(durg)))                              \
    ROW(void, SetCanPlaceStoneCount, (int count), i.SetCanPlaceStoneCount(static_cast<BYTE>(count)))       \
    ROW(void, SetItemProperty, (int property), i.SetItemProperty(static_cast<BYTE>(property)))             \
    ROW(void, SetSoulProperty, (int property), i.SetSoulProperty(static_cast<WORD>(property)))             \
    ROW(void, SetMaker, (int maker), i.SetMaker(static_cast<DWORD>(maker)))                                \
    ROW(void, SetMakerName, (char* name), i.SetMakerName(ipy::FieldText(name, 33)))                        \
    ROW(void, SetStone1, (int stone), i.SetStone(0, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone2, (int stone), i.SetStone(1, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone3, (int stone), i.SetStone(2, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone4, (int stone), i.SetStone(3, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone5, (int stone), i.SetStone(4, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone6, (int stone), i.SetStone(5, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone7, (int stone), i.SetStone(6, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone8, (int stone), i.SetStone(7, static_cast<WORD>(stone)))                             \
    ROW(void, SetStone9, (int stone), i.SetStone(8, static_cast<WORD>(stone)))                             \
    /* The first `length` bytes of the data, zero bytes included (never */                                 \
    /* more than it holds). */                                                                             \
    ROW(void, SetUserData, (ScriptBytes data, int length), i.SetUserData(data.Data, data.Take(length)))    \
    ROW(int, GetItemID, (), return static_cast<int>(i.GetItemID()))                                        \
    ROW(void, SetItemID, (int itemID), i.SetItemID(static_cast<DWORD>(itemID)))                            \
    /* Holes 0 .. 8; 0 (or no change) for any other. */                                                    \
    ROW(int, GetStone, (int hole), return i.GetStone(hole))                                                \
    ROW(void, SetStone, (int hole, int stone), i.SetStone(hole, static_cast<WORD>(stone)))                 \
    ROW(int, GetStoneCount, (), return i.GetStoneCount())

class IPY_MailItem : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_MailItem, MailItem)

    IPY_DECLARE(IPY_MAILITEM_ROWS)
};
