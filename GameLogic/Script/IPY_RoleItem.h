#pragma once
// The scripts' handle on one slot of a player's pack (RoleItem): moving items
// between slots, reading the item in the slot and changing it, each change
// told to the owner's client. The slot makes its view on the first request
// and deletes it with itself (the pack's InitItems remakes its slots); a view
// that a script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance and GetInstance names itself
// ("IPY_RoleItem::<name>") as the trace point, asserts m_Instance and
// forwards to the slot's operation of the same name. On an empty slot the
// getters answer 0, False or None (the user data: the empty text) and the
// setters do nothing, but for the slot's own place.
#include "foundation/ScriptView.h"

class RoleItem;
class IPY_SingleItem;
struct IPY_ZorvEffect;

class IPY_RoleItem : public ScriptView
{
public:
    IPY_RoleItem() = default;
    // Forgets the slot; never touches it.
    ~IPY_RoleItem() override;

    // ---- Binding (no trace point, no assertion) ----
    void SetInstance(RoleItem* slot) { m_Instance = slot; }
    RoleItem* GetInstance() { return m_Instance; }

    // ---- Moving items ----
    // Both assert the other slot too ("other->GetInstance()"). PutIn moves
    // the other slot's item into this empty slot; Switch swaps the two items.
    bool PutIn(IPY_RoleItem* other);
    bool Switch(IPY_RoleItem* other);
    // The slot takes the item (refresh defaults to true: the client is told)
    // and marks it as the owner's, at the slot's place. Nothing for None or
    // an unbound item view.
    void AssignItem(IPY_SingleItem* item, bool refresh);
    void AssignItem(IPY_SingleItem* item);
    // Runs the slot's clear hook: in a player's pack the item goes back to
    // the factory and the client is told.
    void Clear();
    void Wipe();
    void Sync_Item();
    int IsEmpty();
    // None for an empty slot.
    IPY_SingleItem* GetItem();
    // Always gwitRoleItem (2).
    int GetGameWorldItemType();
    // The owner's ID, not the item's saved one.
    int GetPlayerID();
    void SetPlayerID(int id);

    // ---- The item's saved fields ----
    int GetCount();
    int GetItemPlaceType();
    int GetItemPlaceIndex();
    int GetIsBind();
    int GetGearScore();
    // The slot's own place changes even when it is empty.
    void SetItemPlaceType(int type);
    void SetItemPlaceIndex(int index);
    void SetIsBind(int bind);
    void SetGearScore(int score);
    void SetIsSuite(bool suite);
    // A count of 0 or below clears the slot.
    void SetCount(int count);
    void SetIsLocked(bool locked);
    void SetRemainHour(int hours);
    void SetGUID(char* guid);
    void SetCreateTime(char* text);

    // ---- The item's item type ----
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
    int GetGoldPaperPrice();
    int GetSilverPaperPrice();
    int GetBindType();
    int GetCanIdentifyAppear();
    int GetIsSoulOfWar();
    int GetCanRenZhu();
    int GetReincarnationLv();
    int GetMaxAddSkillCnt();
    int GetExpireTime();
    int GetSuiteID();
    int GetWeight();
    int GetLimitSTR();
    int GetLimitPHY();
    int GetLimitPNE();
    int IsBothHands();
    int GetItemTypeID();
    int GetPackCount();
    int GetAddSkillCount();
    int GetRemainHour();
    int GetEffectCount();
    int JobCanUse(int job);
    int GetAddSkill(int index);
    IPY_ZorvEffect* GetEffectByIndex(int index);
    bool GetIsLocked();
    bool GetIsSuite();
    bool GetIsDeadLocked();
    char* GetName();
    char* GetGUID();
    char* GetCreateTime();
    char* GetUserData();
    // The item's saved record as Base64; None for an empty slot.
    char* GetB64ItemData();

    // ---- User attributes of the item; the client is told of a change ----
    void SetUserAttr(int type, int value);
    int GetUserAttr(int type);
    bool AddUserAttr(int type, int value);
    bool DelUserAttr(int type, int value);
    void ClearUserAttr(int type);
    int GetUserAttrCount(int type);
    int GetUserAttrByIndex(int type, int index);
    bool UpdataUserAttrByIndex(int type, int index, int value);

    // Makes every slot's view an IPY_RoleItem bound to it.
    static void InstallMaker();
    // The slot's view, or null for no slot.
    static IPY_RoleItem* ViewOf(RoleItem* slot);
    // The second assertion of the methods that take another slot's view:
    // names the call again, then asserts "other->GetInstance()".
    static RoleItem& OtherSlot(const char* trace, IPY_RoleItem* other);

private:
    // Names the call and asserts the binding.
    RoleItem& Bound(const char* trace);

    RoleItem* m_Instance = nullptr;
};
