#pragma once
// The scripts' handle on one player: a thin view over a Player that holds no
// game state of its own. A Player makes its view on the first request
// (Player::GetIPYObject), binds it and deletes it with itself; a view that a
// script makes itself stays unbound until SetInstance binds it.
//
// This is the view's binding; its script methods join it with the player's
// script module.
#include "foundation/ScriptView.h"

class Player;

class IPY_Player : public ScriptView
{
public:
    IPY_Player() = default;
    // Forgets the player; never touches it.
    ~IPY_Player() override;

    // Binds the view (null unbinds it).
    void SetInstance(Player* player) { m_Instance = player; }
    Player* GetInstance() const { return m_Instance; }

    // Makes every Player's view an IPY_Player bound to it. Called once when
    // the script modules are registered.
    static void InstallMaker();

private:
    Player* m_Instance = nullptr;
};
