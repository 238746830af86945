#include "PlayerServerAnswers.h"

bool PlayerServerAnswers::OnAnswer(Player* /*player*/, BYTE /*type*/, const BYTE* /*data*/, int32_t /*length*/,
                                   DWORD /*now*/)
{
    // No answer type is handled here yet: the dispatch treats every type as its own.
    return false;
}
