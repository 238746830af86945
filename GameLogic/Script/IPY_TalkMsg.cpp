/*
 * Expands the row table into the script methods and gathers message, parameters and answers into
 * one PlayerTalk by value.
 */
#include "IPY_TalkMsg.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "IPY_ScriptText.h"

PlayerTalk IPY_TalkMsg::Content()
{
    PlayerTalk talk;
    talk.Msg = m_Msg;
    m_Pars.AssignData(talk.Pars);
    talk.Answers = m_Answers;
    return talk;
}

#define IPY_VIEW IPY_TalkMsg
#undef IPY_FRAME
#define IPY_FRAME ipy::Unnamed
#define IPY_BOUND msg
IPY_DEFINE(IPY_TALKMSG_ROWS)
