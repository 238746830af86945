#pragma once
// A player's side of its escort: the ID of its truck and the state of the
// escort, saved with the player as tagPlayerHorseTable. One per player, built
// with it. What the values mean is the scripts' business.
#include <string>

#include "tagPlayerHorseTable.h"

class Player;

class RoleTruck
{
public:
    explicit RoleTruck(Player* player) : m_Player(player) {}

    int GetTruckID() const { return m_TruckID; }
    // Stores the ID and tells the player's client.
    void SetTruckID(int id);
    int GetHorseLV() const { return m_HorseLV; }
    void SetHorseLV(int value) { m_HorseLV = value; }
    int GetTruckRemainTime() const { return m_TruckRemainTime; }
    void SetTruckRemainTime(int value) { m_TruckRemainTime = value; }
    int GetTruckState() const { return m_TruckState; }
    void SetTruckState(int value) { m_TruckState = value; }
    int GetTruckMoney() const { return m_TruckMoney; }
    void SetTruckMoney(int value) { m_TruckMoney = value; }
    int GetTruckMoneyType() const { return m_TruckMoneyType; }
    void SetTruckMoneyType(int value) { m_TruckMoneyType = value; }
    int GetTruckCalcStartTime() const { return m_TruckCalcStartTime; }
    void SetTruckCalcStartTime(int value) { m_TruckCalcStartTime = value; }
    int GetTruckEventID() const { return m_TruckEventID; }
    void SetTruckEventID(int value) { m_TruckEventID = value; }

    // Takes the saved values (the byte fields widened without sign); the
    // calculation start time, which is not saved, stays.
    void LoadData(const tagPlayerHorseTable& record);
    // The escort section of the save data: a count (4 bytes) and the record
    // when the player has a truck, remaining time or state, else the count 0.
    std::string GetSaveData() const;
    // The values back to those of a new player.
    void Clear();

private:
    Player* m_Player;
    int m_TruckID = 0;
    int m_HorseLV = 0;
    int m_TruckRemainTime = 0;
    int m_TruckState = 0;
    int m_TruckMoney = 0;
    int m_TruckMoneyType = 0;
    int m_TruckCalcStartTime = 0;
    int m_TruckEventID = 0;
};
