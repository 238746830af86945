#include "IPY_NotifyCodeList.h"

void IPY_NotifyCodeList::AddInt(int value)
{
    tagNotifyStr param;
    param.Value = static_cast<DWORD>(value);
    m_Params.push_back(param);
}

void IPY_NotifyCodeList::AddStr(char* text)
{
    tagNotifyStr param;
    if (text)
        param.Text = text;
    m_Params.push_back(param);
}

void IPY_NotifyCodeList::Clear()
{
    m_Params.clear();
}

void IPY_NotifyCodeList::AssignData(vector<tagNotifyStr>& params)
{
    if (&params != &m_Params)
        params = m_Params;
}

void IPY_NotifyCodeList::AssignData(vector<tagMsgParStr>& params)
{
    params.resize(m_Params.size());
    for (size_t i = 0; i < m_Params.size(); ++i)
    {
        params[i].Value = m_Params[i].Value;
        params[i].Text = m_Params[i].Text;
    }
}
