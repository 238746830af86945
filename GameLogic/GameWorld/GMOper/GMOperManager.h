#pragma once
// The GM operations imposed on one player, at most one per operation code in
// ascending code order. They are saved with the player and can also go to
// the database server at once (Sync_SaveToDB).
#include <string>

#include "GMOper.h"
#include "foundation/AIndexList.h"
#include "foundation/ScriptViewHolder.h"

class Player;
class SaveSectionReader;

class GMOperManager
{
public:
    explicit GMOperManager(Player* owner);
    GMOperManager(const GMOperManager&) = delete;
    GMOperManager& operator=(const GMOperManager&) = delete;

    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    // The operation of the code (logged on every call), made when missing as
    // the owner's, started now. It is filed under the whole code (compared
    // unsigned) while its record keeps the low byte. Null, logged, only when
    // the list refuses the entry.
    GMOper* AddGMOper(int oper);
    int GetCount() const { return m_Opers.GetCount(); }
    // Null outside 0 .. count-1.
    GMOper* GetAt(int index) const { return m_Opers.GetAt(index); }
    // Deletes the operation filed under the code; a missing one is logged.
    void DeleteOper(int oper);
    void Clear() { m_Opers.Clear(); }

    // Reads the GM-operation section at the reader's position: each record
    // is taken by the operation of its code (the last of a code wins). A
    // section that does not lie whole within the buffer is refused with its
    // line and nothing of it is taken.
    bool LoadSaveData(SaveSectionReader& reader);
    // The GM-operation section: the count, then each record as held, in
    // code order.
    std::string GetSaveData() const;
    // Sends the owner's ID and the section to the database server now.
    void Sync_SaveToDB();

private:
    Player* m_Owner;
    AIndexList<GMOper> m_Opers{true};
    ScriptViewHolder<GMOperManager> m_View;
};
