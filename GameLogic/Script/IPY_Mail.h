#pragma once
// The scripts' view of a world copy's mail sender (Mail): the system mail
// that the scripts fill, and its send to the GameServer. The copy's Mail
// makes its view on the first request and keeps it; a view that a script
// makes itself stays unbound until SetInstance binds it.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_PlayerMail;
class Mail;

// The view's methods (IPY_ViewRows.h); `s` is the bound mail sender.
#define IPY_MAIL_ROWS(ROW, AS, OWN)                                                                    \
    /* The view of the system mail, the same one on every call. */                                    \
    ROW(IPY_PlayerMail*, GetSystemMail, (), return ipy::ViewOf<IPY_PlayerMail>(s.GetSystemMail()))     \
    /* Sends any mail to the GameServer as the server's own; None fails */                            \
    /* ("curMail"), an unbound mail view is logged and sends nothing. */                              \
    OWN(void, GameServer_SendMail, (IPY_PlayerMail * curMail))

class IPY_Mail : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_Mail, Mail)

    IPY_DECLARE(IPY_MAIL_ROWS)
};
