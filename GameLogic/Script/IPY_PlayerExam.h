#pragma once
// The scripts' view of one exam state (PlayerExam): a player's own, or the
// question of a whole copy that its player list keeps. The exam state makes
// its view on the first request and deletes it with itself. Nothing here
// sends: the exam's packets are the player's and the copy list's.
//
// Every method but SetInstance names itself ("IPY_PlayerExam::<name>"),
// asserts m_Instance and forwards to the exam state.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class PlayerExam;

// The view's methods (IPY_ViewRows.h); `e` is the bound exam state.
#define IPY_PLAYEREXAM_ROWS(ROW, AS, OWN)                                                  \
    ROW(int, GetCurrentAnswer, (), return e.GetCurrentAnswer())                            \
    ROW(void, SetCurrentAnswer, (int answer), e.SetCurrentAnswer(answer))                  \
    ROW(int, GetRightAnswer, (), return e.GetRightAnswer())                                \
    ROW(void, SetRightAnswer, (int answer), e.SetRightAnswer(answer))                      \
    ROW(int, GetCombo, (), return e.GetCombo())                                            \
    ROW(void, SetCombo, (int combo), e.SetCombo(combo))                                    \
    ROW(int, GetMark, (), return e.GetMark())                                              \
    ROW(void, SetMark, (int mark), e.SetMark(mark))                                        \
    ROW(int, GetIsExaming, (), return e.GetIsExaming())                                    \
    ROW(void, SetIsExaming, (int examing), e.SetIsExaming(examing))                        \
    ROW(int, GetBillboardIndex, (), return e.GetBillboardIndex())                          \
    ROW(void, SetBillboardIndex, (int index), e.SetBillboardIndex(index))                  \
    ROW(int, GetSendSubjectTick, (), return int(e.GetSendSubjectTick()))                   \
    ROW(void, SetSendSubjectTick, (int tick), e.SetSendSubjectTick(DWORD(tick)))           \
    /* The empty text for none, never None. */                                             \
    ROW(char*, GetExamLibName, (), return ipy::ReturnText(e.GetExamLibName()))             \
    ROW(void, SetExamLibName, (char* name), e.SetExamLibName(ipy::Text(name)))             \
    ROW(int, GetUseHelpTime, (), return e.GetUseHelpTime())                                \
    ROW(void, SetUseHelpTime, (int times), e.SetUseHelpTime(times))                        \
    ROW(int, GetUseDoubleMarkTime, (), return e.GetUseDoubleMarkTime())                    \
    ROW(void, SetUseDoubleMarkTime, (int times), e.SetUseDoubleMarkTime(times))            \
    ROW(int, GetIsUseDoubleMark, (), return e.GetIsUseDoubleMark())                        \
    ROW(void, SetIsUseDoubleMark, (int use), e.SetIsUseDoubleMark(use))                    \
    ROW(int, GetAnswerSubjectTick, (), return int(e.GetAnswerSubjectTick()))               \
    ROW(void, SetAnswerSubjectTick, (int tick), e.SetAnswerSubjectTick(DWORD(tick)))       \
    /* The question: its number (kept to its low 8 bits), text and options. */             \
    ROW(int, GetSubjectIndex, (), return e.GetSubjectIndex())                              \
    ROW(void, SetSubjectIndex, (int index), e.SetSubjectIndex(BYTE(index)))                \
    ROW(char*, GetSubject, (), return ipy::ReturnText(e.GetSubject()))                     \
    ROW(void, SetSubject, (char* subject), e.SetSubject(ipy::Text(subject)))               \
    ROW(void, AddOption, (char* option), e.AddOption(ipy::Text(option)))                   \
    /* Outside 0 .. count - 1: logged, and the empty text. */                              \
    ROW(char*, GetOption, (int index), return ipy::ReturnText(e.GetOption(index)))         \
    ROW(int, GetOptionCount, (), return e.GetOptionCount())                                \
    /* The options go; the question and its number stay. */                               \
    ROW(void, ClearOption, (), e.ClearOption())                                            \
    /* Every value 0, no bank name, an empty question without options. */                 \
    ROW(void, Clear, (), e.Clear())

class IPY_PlayerExam : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PlayerExam, PlayerExam)

    IPY_DECLARE(IPY_PLAYEREXAM_ROWS)
};
