#pragma once
// The parameters of a notice, in the order they were added: integers and
// texts that the client fills into the message named by the notice's key.
// Scripts build a list and hand it to the notice senders, which copy it into
// the packet they write (AssignData); the list itself is never changed by a
// send, so it can be sent again or cleared and refilled. A value the script
// owns: no trace point, no assertion. A list that another value holds (the
// talk message's) is a view of that value's: a proxy kept past the value's
// end is refused like any gone view.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/tagMsgParStr.h"
#include "GameLogic/GameWorld/Player/tagNotifyStr.h"
#include "foundation/ScriptView.h"

// The view's methods (IPY_ViewRows.h): the list's own.
#define IPY_NOTIFYCODELIST_ROWS(ROW, AS, OWN)                                           \
    /* An integer parameter. */                                                         \
    ROW(void, AddInt, (int value), m_Params.push_back(Param(static_cast<DWORD>(value), {}))) \
    /* A text parameter: its bytes up to the first zero byte; None is empty. */         \
    ROW(void, AddStr, (char* text), m_Params.push_back(Param(0, ipy::Text(text))))     \
    ROW(void, Clear, (), m_Params.clear())                                              \
    /* Makes a notice packet's parameters an exact copy of the list. */                 \
    ROW(void, AssignData, (vector<tagNotifyStr> & params),                              \
        if (&params != &m_Params) params = m_Params)                                    \
    /* Makes a talk packet's parameters as many as the list's, each holding */          \
    /* the value and the text of the parameter at its place. */                         \
    OWN(void, AssignData, (vector<tagMsgParStr> & params))

class IPY_NotifyCodeList : public ScriptView
{
public:
#ifndef SWIG
    // The scripts' overload error spells the parameter types "vector< ... >".
    template <class T>
    using vector = std::vector<T>;
#endif

    IPY_NotifyCodeList() = default;

    IPY_DECLARE(IPY_NOTIFYCODELIST_ROWS)

#ifndef SWIG
    const std::vector<tagNotifyStr>& GetParams() const { return m_Params; }
    // The parameters a notice sender takes from a script's list: none for
    // None.
    static std::vector<tagNotifyStr> ParamsOf(const IPY_NotifyCodeList* list)
    {
        return list ? list->m_Params : std::vector<tagNotifyStr>();
    }

private:
    static tagNotifyStr Param(DWORD value, std::string text);

    std::vector<tagNotifyStr> m_Params;
#endif
};
