#include "PlayerSendFacts.h"

PlayerSendFacts& PlayerSendFacts::At(DWORD slot)
{
    const size_t page = slot >> kPageBits;
    while (s_Pages.size() <= page)
        s_Pages.push_back(std::make_unique<PlayerSendFacts[]>(size_t(1) << kPageBits));
    return s_Pages[page][slot & kPageMask];
}
