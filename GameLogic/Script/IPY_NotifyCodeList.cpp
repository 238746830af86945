/*
 * Gives a notice's parameter list its out-of-line parts: one helper builds each entry from a
 * number and a text, and AssignData copies the entries field by field into a talk packet's own
 * parameter type.
 */
#include "IPY_NotifyCodeList.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include <utility>

#include "IPY_ScriptText.h"

tagNotifyStr IPY_NotifyCodeList::Param(DWORD value, std::string text)
{
    tagNotifyStr param;
    param.Value = value;
    param.Text = std::move(text);
    return param;
}

void IPY_NotifyCodeList::AssignData(vector<tagMsgParStr>& params)
{
    // Sizing first makes every index below valid and drops leftovers: two parameters assigned to a
    // vector of five leave two, and an empty list empties it.
    params.resize(m_Params.size());
    for (size_t i = 0; i < m_Params.size(); ++i)
    {
        params[i].Value = m_Params[i].Value;
        params[i].Text = m_Params[i].Text;
    }
}

#define IPY_VIEW IPY_NotifyCodeList
#undef IPY_FRAME
#define IPY_FRAME ipy::Unnamed
#define IPY_BOUND list
IPY_DEFINE(IPY_NOTIFYCODELIST_ROWS)
