#pragma once
// The scripts' view of one item object (SingleItem): its item type's
// properties, its saved record and its user attributes. The item makes its
// view on the first request and deletes it with itself; items are pooled, so
// the view follows its item object from one turn to the next. A view that a
// script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance and GetInstance names itself
// ("IPY_SingleItem::<name>") as the trace point, asserts m_Instance and
// forwards to the item's operation of the same name.
#include "foundation/ScriptView.h"

class SingleItem;
struct IPY_ZorvEffect;

class IPY_SingleItem : public ScriptView
{
public:
    IPY_SingleItem() = default;
    // Forgets the item; never touches it.
    ~IPY_SingleItem() override;

    // ---- Binding (no trace point, no assertion) ----
    void SetInstance(SingleItem* item) { m_Instance = item; }
    SingleItem* GetInstance() { return m_Instance; }

    // ---- The item type's properties: 0 without an item type ----
    int GetLV();
    int GetIdentify();
    int GetType();
    int GetEquipPlace();
    int GetUseLV();
    int GetCanSell();
    int GetCanRepair();
    int GetCanTrade();
    int GetCanDrop();
    int GetCanBind();
    int GetDieDrop();
    int GetCanPlaceInShortcut();
    int GetCDType();
    int GetCDTime();
    int GetPriceGene();
    int GetGoldPrice();
    int GetSilverPrice();
    int GetUseTag();
    int GetUseDist();
    int GetCanInsertHole();
    int GetJobLimit();
    int GetEventCanUse();
    int GetSexReq();
    int GetItemColor();
    int GetItemQuality();
    int GetMaxHoleCount();
    int GetCanBreak();
    int GetEndureReduceType();
    int GetUseRestrict();
    int GetNoEndureDisappear();
    int GetAddSkillCount();
    int GetGoldPaperPrice();
    int GetSilverPaperPrice();
    int GetBindType();
    int GetCanNPCDrop();
    int GetCanIdentifyAppear();
    int GetIsSoulOfWar();
    int GetCanRenZhu();
    int GetReincarnationLv();
    int GetMaxAddSkillCnt();
    int GetExpireTime();
    int GetMaxFitLV();
    int GetSuiteID();
    int GetWeight();
    int GetLimitSTR();
    int GetLimitPHY();
    int GetLimitPNE();
    int IsBothHands();
    // The item type's own ID, not the saved record's field.
    int GetItemTypeID();
    // The empty text without an item type.
    char* GetName();
    // 1 without an item type.
    int GetPackCount();
    int JobCanUse(int job);
    int GetAddSkill(int index);
    int GetEffectCount();
    // None outside the item type's effects, or without an item type.
    IPY_ZorvEffect* GetEffectByIndex(int index);
    bool IsEmpty();
    // Always gwitSingleItem (1).
    int GetGameWorldItemType();
    // This item becomes a copy of the other one (saved fields, attributes,
    // item type); each keeps a record of its own. Nothing for None, an
    // unbound view, or an item without a record.
    void Assign(IPY_SingleItem* other);
    // Gives the item back to the map's item factory; the view stays with the
    // pooled item object.
    void Clear();

    // ---- The saved record: 0 or the empty text without one ----
    int GetPlayerID();
    int GetCount();
    int GetItemPlaceType();
    int GetItemPlaceIndex();
    int GetIsBind();
    int GetGearScore();
    int GetIsLocked();
    int GetRemainHour();
    bool GetIsSuite();
    char* GetCreateTime();
    char* GetGUID();
    char* GetUserData();
    // Setters: nothing without a record; nothing is sent to any client.
    void SetPlayerID(int id);
    // Low 8 bits.
    void SetItemPlaceType(int type);
    // Low 16 bits.
    void SetItemPlaceIndex(int index);
    void SetIsBind(int bind);
    void SetGearScore(int score);
    void SetIsLocked(int locked);
    void SetRemainHour(int hours);
    void SetIsSuite(bool suite);
    // A count of 0 or below gives the item back to the factory.
    void SetCount(int count);
    void SetCreateTime(char* text);
    void SetGUID(char* guid);
    // The first `length` bytes of the text become the user data (never more
    // than the text holds) and the attributes are rebuilt from it; length 0
    // empties the stored text and keeps the attributes.
    void SetUserData(char* text, int length);

    // ---- User attributes (even types one value, odd types a list) ----
    void SetUserAttr(int type, int value);
    int GetUserAttr(int type);
    bool AddUserAttr(int type, int value);
    bool DelUserAttr(int type, int value);
    void ClearUserAttr(int type);
    int GetUserAttrCount(int type);
    int GetUserAttrByIndex(int type, int index);

    // Makes every item's view an IPY_SingleItem bound to it.
    static void InstallMaker();
    // The item's view, or null for no item.
    static IPY_SingleItem* ViewOf(SingleItem* item);

private:
    // Names the call and asserts the binding.
    SingleItem& Bound(const char* trace);

    SingleItem* m_Instance = nullptr;
};
