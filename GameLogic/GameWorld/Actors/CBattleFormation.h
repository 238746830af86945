#pragma once
// The battle formations of one player, by formation ID. The server only keeps
// them: the scripts create, change and delete them, the login fills the set
// from the player's save data and the save writes it back.
#include <string>

#include "CBattleFormationData.h"
#include "foundation/AIndexListPro.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class Player;

class CBattleFormation
{
public:
    explicit CBattleFormation(Player* owner);
    ~CBattleFormation();
    CBattleFormation(const CBattleFormation&) = delete;
    CBattleFormation& operator=(const CBattleFormation&) = delete;

    // The script view (IPY_BattleFormation), made on the first request and
    // deleted with the set.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    // Removes and frees every formation.
    void Clear();
    // The formation with that ID, made when there is none: all zero but its ID
    // and the owner's object ID.
    CBattleFormationData* AddFormation(DWORD formationID);
    // The formation with that ID, or null.
    CBattleFormationData* GetFormation(DWORD formationID);
    // Removes and frees the formation; false when there is none.
    bool DeleteFormation(DWORD formationID);
    int Count() const;
    // The formation at that position in ID order; null outside 0 .. Count()-1.
    CBattleFormationData* At(int index) const;

    // Reads the formation block of a player's save data at `data`, where
    // `avail` bytes exist: a 32-bit count, then that many 35-byte records. The
    // set becomes what the block holds; a formation ID met a second time is
    // logged and the later record dropped. Returns the bytes the block takes,
    // 4 + 35 x count. A block that does not fit in `avail` is refused with an
    // error line: the set stays as it was and 0 is returned.
    int LoadData(const BYTE* data, int avail);
    // The same block: the count, then every formation in ID order, each
    // stamped first with the owner's present object ID.
    std::string GetSaveData();

    Player* GetOwner() const { return m_Owner; }

private:
    DWORD OwnerID() const;

    AIndexListPro<DWORD, CBattleFormationData> m_Formations{true};
    Player* m_Owner;
    ScriptViewHolder<CBattleFormation> m_View;
};
