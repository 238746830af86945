#pragma once
// The parameters of a notice, in the order they were added: integers and
// texts that the client fills into the message named by the notice's key.
// Scripts build a list and hand it to the notice senders, which copy it into
// the packet they write (AssignData); the list itself is never changed by a
// send, so it can be sent again or cleared and refilled. A value the script
// owns: no trace point, no assertion.
#include <vector>

#include "GameLogic/GameWorld/Player/tagMsgParStr.h"
#include "GameLogic/GameWorld/Player/tagNotifyStr.h"

class IPY_NotifyCodeList
{
public:
#ifndef SWIG
    // The scripts' overload error spells the parameter types "vector< ... >".
    template <class T>
    using vector = std::vector<T>;
#endif

    IPY_NotifyCodeList() = default;

    // An integer parameter.
    void AddInt(int value);
    // A text parameter: its bytes up to the first zero byte; None is empty.
    void AddStr(char* text);
    void Clear();
    // Makes a notice packet's parameters an exact copy of the list.
    void AssignData(vector<tagNotifyStr>& params);
    // Makes a talk packet's parameters as many as the list's, each holding the
    // value and the text of the parameter at its place.
    void AssignData(vector<tagMsgParStr>& params);

#ifndef SWIG
    const std::vector<tagNotifyStr>& GetParams() const { return m_Params; }
    // The parameters a notice sender takes from a script's list: none for
    // None.
    static std::vector<tagNotifyStr> ParamsOf(const IPY_NotifyCodeList* list)
    {
        return list ? list->m_Params : std::vector<tagNotifyStr>();
    }

private:
    std::vector<tagNotifyStr> m_Params;
#endif
};
