/*
 * Serialises an exam question into a caller's byte string, using one helper for the question text
 * and the option texts.
 */
#include "tagExamSubject.h"

namespace
{
// A text with its length byte; the record says what it carries.
void AppendShortText(std::string& out, const std::string& text)
{
    const std::string sent = text.substr(0, 0xFF);
    out.push_back(static_cast<char>(static_cast<BYTE>(sent.size())));
    out += sent;
}
} // namespace

void tagExamSubject::Write(std::string& out) const
{
    out.push_back(static_cast<char>(Cmd));
    out.push_back(static_cast<char>(SubCmd));
    out.push_back(static_cast<char>(SubjectIndex));
    AppendShortText(out, Subject);
    // The count has to fit its byte: of 300 options, 255 is written and exactly 255 texts follow.
    const size_t count = Options.size() < 0xFF ? Options.size() : 0xFF;
    out.push_back(static_cast<char>(static_cast<BYTE>(count)));
    for (size_t i = 0; i < count; ++i)
        AppendShortText(out, Options[i]);
}
