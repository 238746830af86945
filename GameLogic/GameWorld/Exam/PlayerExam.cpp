/*
 * Keeps the exam's question in the same record that is packed for the client, so setting the text
 * or adding options changes what GetSubjectPack next returns. Texts are cut at their first zero
 * byte on the way in.
 */
#include "PlayerExam.h"

#include "foundation/LogFront.h"

namespace
{
// The text up to its first zero byte.
std::string UpToZero(const std::string& text)
{
    // Without a zero byte, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}
} // namespace

void PlayerExam::Clear()
{
    m_CurrentAnswer = 0;
    m_RightAnswer = 0;
    m_Combo = 0;
    m_Mark = 0;
    m_IsExaming = 0;
    m_BillboardIndex = 0;
    m_SendSubjectTick = 0;
    m_ExamLibName.clear();
    m_UseHelpTime = 0;
    m_UseDoubleMarkTime = 0;
    m_IsUseDoubleMark = 0;
    m_AnswerSubjectTick = 0;
    // Drops the question's number, text and options together.
    m_Subject = tagExamSubject{};
}

void PlayerExam::SetSubject(const std::string& text)
{
    m_Subject.Subject = UpToZero(text);
}

void PlayerExam::AddOption(const std::string& text)
{
    m_Subject.Options.push_back(tagExamAnswer{UpToZero(text)});
}

std::string PlayerExam::GetOption(int32_t index) const
{
    // The sign is tested before the cast to size_t below, which would turn -1 into a huge index.
    if (index < 0 || index >= GetOptionCount())
    {
        GetLog()->Error("PlayerExam::GetOption index = %d out of bound!", index);
        return std::string();
    }
    return m_Subject.Options[static_cast<size_t>(index)].Option;
}

std::string PlayerExam::GetSubjectPack() const
{
    std::string out;
    m_Subject.Write(out);
    return out;
}
