#pragma once
// The players of one world copy: when their sight lists are refreshed and
// when the copy's players are handed to the player script. Runs on every pass,
// busy copy or not.
//
// Ticks (interval at construction, ms): 1 (500) the sight step, inside which
// tick 4 (500) is tested against the clock read then; 0 (200) the
// active-player list and "PlayerControler"; 3 (75) is set but never tested.
// The time spent on sight refresh is added up in the map's information record
// "PlayerSightRefresh".
#include <functional>

#include "IGameControler.h"

class Player;

class PlayerControler : public IGameControler
{
public:
    enum Tick
    {
        tkPlayerState = 0,
        tkSightStep = 1,
        tkWalk = 3,
        tkRefreshView = 4,
    };

    // The after-change-of-map initialisation of a player whose mark is set:
    // the player's ChangeMapInit, installed where the copies' controllers are
    // made (GameControlerManager); tests may put their own in its place.
    // Without one a marked player keeps its mark.
    using ChangeMapInitHook = std::function<void(Player& player)>;
    static void SetChangeMapInitHook(ChangeMapInitHook hook);

    PlayerControler();

    void OnProcess(DWORD now) override;
    // Fills the copy's active-player list with the players due for processing.
    void Filter(DWORD now);
    // Every player in use of the copy: the after-change-of-map initialisation
    // when marked, then its sight once its client has loaded the map.
    void ProcessRefreshView();

    void SetPlayerTick(DWORD ms) { m_TickManager.SetTick(tkPlayerState, ms); }
    // Ticks 4, 1 and 3, in that order.
    void SetSynIntervals(DWORD refreshView, DWORD sightStep, DWORD walk);

private:
    // The sight step; false when the map's information record is missing.
    bool ProcessAllPlayer();
};
