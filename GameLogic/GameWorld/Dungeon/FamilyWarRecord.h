#pragma once
// The score of one family war: the winner, the holders of the three
// occupation points, the flag, the occupation time, and one record per
// fighting player on each side. Scripts keep it; the server only sends it to
// the players of the current world copy.
#include <string>

#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "PlayerFamilyWarRecord.h"

class Player;

class FamilyWarRecord
{
public:
    FamilyWarRecord() = default;
    FamilyWarRecord(const FamilyWarRecord&) = delete;
    FamilyWarRecord& operator=(const FamilyWarRecord&) = delete;

    DWORD GetWinnerID() const { return m_WinnerID; }
    void SetWinnerID(DWORD id) { m_WinnerID = id; }
    const std::string& GetWinnerName() const { return m_WinnerName; }
    void SetWinnerName(const std::string& name) { m_WinnerName = name; }
    BYTE GetOccuptNorth() const { return m_OccuptNorth; }
    void SetOccuptNorth(BYTE value) { m_OccuptNorth = value; }
    BYTE GetOccuptMiddle() const { return m_OccuptMiddle; }
    void SetOccuptMiddle(BYTE value) { m_OccuptMiddle = value; }
    BYTE GetOccuptSouth() const { return m_OccuptSouth; }
    void SetOccuptSouth(BYTE value) { m_OccuptSouth = value; }
    BYTE GetFlagTake() const { return m_FlagTake; }
    void SetFlagTake(BYTE value) { m_FlagTake = value; }
    int32_t GetOccuptTick() const { return m_OccuptTick; }
    void SetOccuptTick(int32_t tick) { m_OccuptTick = tick; }
    int32_t GetTotalOccuptTime() const { return m_TotalOccuptTime; }
    void SetTotalOccuptTime(int32_t time) { m_TotalOccuptTime = time; }

    // Every value 0, the winner's name empty, and every player's record of
    // both sides deleted.
    void Clear();

    // The player's record on that side, made (all 0 but the ID) when missing.
    // The same player may have a record on each side.
    PlayerFamilyWarRecord* GetAttackerPlayer(DWORD playerID);
    PlayerFamilyWarRecord* GetDefendPlayer(DWORD playerID);
    int32_t GetAttackerCount() const { return m_Attackers.GetCount(); }
    int32_t GetDefenderCount() const { return m_Defenders.GetCount(); }

    // The result as the clients get it (tagFamilyWarResult), with the family
    // names of the current world copy's family war; empty when no copy is
    // current. Each side carries at most 255 players, the lowest IDs.
    std::string GetResultPack();
    // Sends the result to every player of the current world copy whose login
    // is finished.
    void NotifyAllRecord();
    // Sends the result to one player whose login is finished, while a world
    // copy is current.
    void NotifyPlayerRecord(Player* player);

    // The scripts' view, made on the first request; it goes with the record.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    DWORD m_WinnerID = 0;
    std::string m_WinnerName;
    BYTE m_OccuptNorth = 0;
    BYTE m_OccuptMiddle = 0;
    BYTE m_OccuptSouth = 0;
    BYTE m_FlagTake = 0;
    int32_t m_OccuptTick = 0;
    int32_t m_TotalOccuptTime = 0;
    AIndexList<PlayerFamilyWarRecord> m_Attackers{true};
    AIndexList<PlayerFamilyWarRecord> m_Defenders{true};
    ScriptViewHolder<FamilyWarRecord> m_View;
};
