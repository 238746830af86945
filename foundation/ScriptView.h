#pragma once
// The base of every script view: the object that the scripts hold in place of
// a game object (IPY_Player for Player, IPY_SingleItem for SingleItem, ...).
//
// A game object makes its view on the first request and deletes it with
// itself; a script may keep the proxy longer than that. When a view goes, every
// proxy that the script boundary handed out for it is emptied, so that a later
// call through a kept proxy is refused instead of reading a freed view.
//
// A view that a game object made belongs to that object: the script boundary
// refuses to destroy it, even when a script claims the proxy's ownership. The
// game object marks it with SetGameOwned when it makes it; a view that a
// script constructs belongs to the script and dies with its proxy.
//
// Views are made, used and deleted on the game-logic thread only.
class ScriptView
{
public:
    ScriptView() = default;
    ScriptView(const ScriptView&) = delete;
    ScriptView& operator=(const ScriptView&) = delete;
    virtual ~ScriptView();

    void SetGameOwned(bool gameOwned) { m_GameOwned = gameOwned; }
    bool IsGameOwned() const { return m_GameOwned; }

private:
    bool m_GameOwned = false;
};
