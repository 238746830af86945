#pragma once
// One participant's state in the scripts' question-and-answer exam (answers,
// combo, mark, place on the exam billboard, timing ticks, the question
// bank's name) with the current question and its options. Every player owns
// one; each copy's player list owns one more for the question of the whole
// copy. The scripts give every number its meaning; the server packs the
// question for the client and reads the mark for the copy's billboard.
#include <cstdint>
#include <string>

#include "tagExamSubject.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class PlayerExam
{
public:
    PlayerExam() { Clear(); }
    PlayerExam(const PlayerExam&) = delete;
    PlayerExam& operator=(const PlayerExam&) = delete;

    // Every number 0, no question bank, an empty question without options.
    // The script view stays.
    void Clear();

    int32_t GetCurrentAnswer() const { return m_CurrentAnswer; }
    void SetCurrentAnswer(int32_t v) { m_CurrentAnswer = v; }
    int32_t GetRightAnswer() const { return m_RightAnswer; }
    void SetRightAnswer(int32_t v) { m_RightAnswer = v; }
    int32_t GetCombo() const { return m_Combo; }
    void SetCombo(int32_t v) { m_Combo = v; }
    int32_t GetMark() const { return m_Mark; }
    void SetMark(int32_t v) { m_Mark = v; }
    int32_t GetIsExaming() const { return m_IsExaming; }
    void SetIsExaming(int32_t v) { m_IsExaming = v; }
    int32_t GetBillboardIndex() const { return m_BillboardIndex; }
    void SetBillboardIndex(int32_t v) { m_BillboardIndex = v; }
    DWORD GetSendSubjectTick() const { return m_SendSubjectTick; }
    void SetSendSubjectTick(DWORD v) { m_SendSubjectTick = v; }
    const std::string& GetExamLibName() const { return m_ExamLibName; }
    void SetExamLibName(const std::string& v) { m_ExamLibName = v; }
    int32_t GetUseHelpTime() const { return m_UseHelpTime; }
    void SetUseHelpTime(int32_t v) { m_UseHelpTime = v; }
    int32_t GetUseDoubleMarkTime() const { return m_UseDoubleMarkTime; }
    void SetUseDoubleMarkTime(int32_t v) { m_UseDoubleMarkTime = v; }
    int32_t GetIsUseDoubleMark() const { return m_IsUseDoubleMark; }
    void SetIsUseDoubleMark(int32_t v) { m_IsUseDoubleMark = v; }
    DWORD GetAnswerSubjectTick() const { return m_AnswerSubjectTick; }
    void SetAnswerSubjectTick(DWORD v) { m_AnswerSubjectTick = v; }

    // The question's number.
    BYTE GetSubjectIndex() const { return m_Subject.SubjectIndex; }
    void SetSubjectIndex(BYTE v) { m_Subject.SubjectIndex = v; }
    // The question's text, up to its first zero byte.
    void SetSubject(const std::string& text);
    const std::string& GetSubject() const { return m_Subject.Subject; }
    // Appends an option, up to its first zero byte.
    void AddOption(const std::string& text);
    // The option at index 0 .. count - 1; any other index is logged and
    // answers the empty text.
    std::string GetOption(int32_t index) const;
    int32_t GetOptionCount() const { return static_cast<int32_t>(m_Subject.Options.size()); }
    void ClearOption() { m_Subject.Options.clear(); }
    // The question as the client gets it (tagExamSubject).
    std::string GetSubjectPack() const;

    // The exam state's script view (IPY_PlayerExam), made on the first
    // request and deleted with the exam state.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

private:
    int32_t m_CurrentAnswer = 0;
    int32_t m_RightAnswer = 0;
    int32_t m_Combo = 0;
    int32_t m_Mark = 0;
    int32_t m_IsExaming = 0;
    int32_t m_BillboardIndex = 0;
    DWORD m_SendSubjectTick = 0;
    std::string m_ExamLibName;
    int32_t m_UseHelpTime = 0;
    int32_t m_UseDoubleMarkTime = 0;
    int32_t m_IsUseDoubleMark = 0;
    DWORD m_AnswerSubjectTick = 0;
    tagExamSubject m_Subject;
    ScriptViewHolder<PlayerExam> m_View;
};
