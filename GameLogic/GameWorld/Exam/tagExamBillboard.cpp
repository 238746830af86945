/*
 * Packs the exam billboard byte by byte, capping the entry count and each name at 255 so that both
 * fit their length bytes.
 */
#include "tagExamBillboard.h"

void tagExamBillboard::Write(std::string& out) const
{
    out.push_back(static_cast<char>(Cmd));
    out.push_back(static_cast<char>(SubCmd));
    const size_t count = People.size() < 0xFF ? People.size() : 0xFF;
    out.push_back(static_cast<char>(static_cast<BYTE>(count)));
    for (size_t i = 0; i < count; ++i)
    {
        const std::string name = People[i].Name.substr(0, 0xFF);
        out.push_back(static_cast<char>(static_cast<BYTE>(name.size())));
        out += name;
        // Low byte first: a mark of 300 goes out as 44, then 1.
        out.push_back(static_cast<char>(People[i].Mark & 0xFF));
        out.push_back(static_cast<char>(People[i].Mark >> 8));
    }
}
