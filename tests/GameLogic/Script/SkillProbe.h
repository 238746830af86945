#pragma once
// Hands the scripts of a test the view of an actor's skills, before any view
// of the actors hands it out: the test names the skills, the script asks
// ProbedSkillManager() for their view.
#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "GameLogic/Script/IPY_SkillManager.h"

inline SkillManager*& ProbedSkills()
{
    static SkillManager* skills = nullptr;
    return skills;
}

// The named skills' view, or None when none are named.
inline IPY_SkillManager* ProbedSkillManager()
{
    SkillManager* skills = ProbedSkills();
    return skills ? static_cast<IPY_SkillManager*>(skills->GetIPYObject()) : nullptr;
}
