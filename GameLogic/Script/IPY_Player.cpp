#include "IPY_Player.h"

#include "GameLogic/GameWorld/Player/Player.h"

IPY_Player::~IPY_Player()
{
    m_Instance = nullptr;
}

void IPY_Player::InstallMaker()
{
    ScriptViewHolder<Player>::InstallMaker([](Player& player) -> ScriptView* {
        auto* view = new IPY_Player();
        view->SetInstance(&player);
        return view;
    });
}
