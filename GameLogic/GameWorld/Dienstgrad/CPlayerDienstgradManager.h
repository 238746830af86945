#pragma once
// A player's ranks and titles: kept in the order they were added (the order
// of the save) and by grad ID (the order the client is shown), one rank per
// grad ID. One rank may be marked as shown and one as in use.
#include <cstdint>
#include <string>

#include "CDienstgrad.h"
#include "foundation/AIndexListPro.h"
#include "foundation/AList.h"
#include "foundation/ScriptViewHolder.h"

class Player;
class SaveSectionReader;

class CPlayerDienstgradManager
{
public:
    explicit CPlayerDienstgradManager(Player* owner);
    CPlayerDienstgradManager(const CPlayerDienstgradManager&) = delete;
    CPlayerDienstgradManager& operator=(const CPlayerDienstgradManager&) = delete;

    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    // The held rank of the grad ID, or a new one of the owner got now.
    CDienstgrad* AddDienstgrad(DWORD gradID);
    CDienstgrad* GetDienstgrad(DWORD gradID) { return m_ByGradID.Find(gradID); }
    int GetCount() const { return m_List.GetCount(); }
    // In the order of adding; null outside 0 .. count-1.
    CDienstgrad* At(int index) const { return m_List.GetAt(index); }
    // Deletes the rank when held; the shown and used IDs that named it become 0.
    void DeleteDienstgrad(DWORD gradID);
    // Deletes every rank; no rank is shown or used.
    void Clear();

    int32_t GetCurGradID() const { return m_CurGradID; }
    // The shown rank leaves its mark and the held rank of the grad ID takes
    // it; a grad ID not held leaves no rank shown (0).
    void SetCurGradID(int32_t gradID);
    int32_t GetUseGradID() const { return m_UseGradID; }
    // The same for the rank in use.
    void SetUseGradID(int32_t gradID);
    // After a load: the shown rank is the lowest grad ID marked shown, else 0.
    void InitCurGradID();

    // Reads the rank section at the reader's position: each record replaces
    // the rank of its grad ID (the later of two wins), then the shown rank is
    // found. A section that does not lie whole within the buffer is refused
    // with its line and nothing of it is taken.
    bool LoadSaveData(SaveSectionReader& reader);
    // The rank section: the count, then each rank's 25 bytes in the order of
    // adding.
    std::string GetSaveData() const;

    // The owner's client is shown every rank (at most 255: the count is one
    // byte; more are logged and left out).
    void Sync_AllDienstgrad();
    // The owner's client is shown the held rank it gained.
    void Sync_PlayerGetDienstgrad(DWORD gradID);
    // The owner's client is told the rank is gone.
    void Sync_PlayerDelDienstgrad(DWORD gradID);
    // The owner and the players that see it are shown the rank (0 when not
    // held).
    void Notify_PlayerChangeDienstgrad(DWORD gradID);

private:
    // Moves a State mark from the rank under `current` to the rank of gradID.
    void MoveMark(int32_t& current, int32_t gradID, BYTE mark);
    void SendToOwner(const std::string& bytes);

    Player* m_Owner;
    AList<CDienstgrad> m_List{true, 10};
    AIndexListPro<DWORD, CDienstgrad> m_ByGradID{false};
    ScriptViewHolder<CPlayerDienstgradManager> m_View;
    int32_t m_CurGradID = 0;
    int32_t m_UseGradID = 0;
};
