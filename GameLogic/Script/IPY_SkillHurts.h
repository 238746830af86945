#pragma once
// The objects a script's hurt list names, as the skill notices carry them:
// the server's side of IPY_HurtList, which the scripts never see.
#include <vector>

#include "tagSkillHurtObj.h"

class IPY_HurtList;

namespace ipy
{
// The list's records in its order, each value cut to its field; none (a
// script's None) gives no entries.
std::vector<tagSkillHurtObj> SkillHurtsOf(IPY_HurtList* list);
} // namespace ipy
