#pragma once
// A talk window that a script puts together for a player: the message, the
// answers the player may choose and the parameters the client fills into the
// message. The script makes it, fills it and hands it to the player view's
// Talk calls, which read it at the call; it can be cleared and used again.
// A value the script owns: no trace point, no assertion.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include <string>
#include <vector>

#include "IPY_NotifyCodeList.h"

#ifndef SWIG
#include "GameLogic/GameWorld/PlayerState/PlayerChat.h"
#endif

// The server's own texts, as the scripts get them: opaque objects they can
// only hold.
class String;
class TStringList;

// The view's methods (IPY_ViewRows.h): the message's own.
#define IPY_TALKMSG_ROWS(ROW, AS, OWN)                                                            \
    /* Its bytes up to the first zero byte; None is empty. */                                     \
    ROW(void, SetMsg, (char* text), m_Msg = ipy::Text(text))                                      \
    ROW(void, AddAnswer, (char* text), m_Answers.push_back(ipy::Text(text)))                      \
    /* The message and the answers; the parameters stay until their own Clear. */                 \
    ROW(void, Clear, (), m_Msg.clear(); m_Answers.clear())                                        \
    /* A copy of the message that the view keeps, as an opaque object the */                      \
    /* script does not own. */                                                                    \
    ROW(String*, GetMsg, (), m_MsgCopy = m_Msg; return reinterpret_cast<String*>(&m_MsgCopy))     \
    /* The answers themselves, as an opaque object the script does not own. */                    \
    ROW(TStringList*, GetAnswers, (), return reinterpret_cast<TStringList*>(&m_Answers))          \
    ROW(int, GetAnswerCount, (), return static_cast<int>(m_Answers.size()))                       \
    /* The parameter list itself, which the script fills with its own methods; */                \
    /* a proxy of it kept past the message is refused. */                                         \
    ROW(IPY_NotifyCodeList*, GetMsgPar, (), return &m_Pars)

class IPY_TalkMsg
{
public:
    // The parameter list is the message's: no script destroys it.
    IPY_TalkMsg() { m_Pars.SetGameOwned(true); }

    IPY_DECLARE(IPY_TALKMSG_ROWS)

#ifndef SWIG
    // What the player's talk window shows of it now.
    PlayerTalk Content();

private:
    std::string m_Msg;
    std::vector<std::string> m_Answers;
    IPY_NotifyCodeList m_Pars;
    std::string m_MsgCopy;
#endif
};
