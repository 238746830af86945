// The mail sender view's methods: the frame names the call
// ("IPY_Mail::<name>") and asserts m_Instance, then the row works on the
// bound mail sender `s`.
#include "IPY_Mail.h"

#include "GameLogic/GameWorld/Mail/Mail.h"
#include "IPY_PlayerMail.h"
#include "ShareDefine/IPY_ViewFrame.h"
#include "foundation/LogFront.h"

IPY_DEFINE_FRAME(IPY_Mail, Mail)

void IPY_Mail::GameServer_SendMail(IPY_PlayerMail* curMail)
{
    Mail& sender = Bound("IPY_Mail::GameServer_SendMail");
    SetTracePoint("IPY_Mail::GameServer_SendMail");
    IPY_ASSERT(curMail);
    // A mail view that no script bound carries no mail to build bytes from.
    PlayerMail* mail = curMail->GetInstance();
    if (!mail)
    {
        GetLog()->Error("Mail::GameServer_SendMail curMail == NULL");
        return;
    }
    sender.GameServer_SendMail(*mail);
}

#define IPY_VIEW IPY_Mail
#define IPY_BOUND s
IPY_DEFINE(IPY_MAIL_ROWS)
