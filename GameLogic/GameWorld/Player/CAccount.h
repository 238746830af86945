#pragma once
// The scripts' reading of a player's account record as it arrived at login:
// the operator, the area, the push client, the device flag, the last login
// time and the client version. It holds no copy: it reads the record the
// player owns, to which the player binds it for the player's whole life.
#include <cstdint>
#include <string>

#include "foundation/ScriptViewHolder.h"

struct tagDSAccount;

class CAccount
{
public:
    explicit CAccount(const tagDSAccount& account) : m_Account(&account) {}
    CAccount(const CAccount&) = delete;
    CAccount& operator=(const CAccount&) = delete;

    // The script view (IPY_Account), made on the first request and deleted
    // with the account view.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    std::string GetOperator() const;
    int32_t GetAreaID() const;
    std::string GetPushClientID() const;
    std::string GetDeviceFlag() const;
    std::string GetLastLoginTime() const;
    std::string GetClientVersion() const;

private:
    const tagDSAccount* m_Account;
    ScriptViewHolder<CAccount> m_View;
};
