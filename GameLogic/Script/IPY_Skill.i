/* _IPY_Skill: the view of one learnt skill IPY_Skill and of an actor's skills
 * IPY_SkillManager. The skill-table records it hands out (IPY_ZorvSkill,
 * IPY_ZorvEffect) belong to the shared-data library, whose module registers
 * their proxies when it shares the type table; here they are only known. */
%module IPY_Skill
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_Skill.h"
#include "GameLogic/Script/IPY_SkillManager.h"
%}

%import "foundation/ScriptView.h"
%import "foundation/GameDataRecords.h"

/* The views derive from ScriptView, which the boundary tracks through C++
   alone (ipy_common.i): the scripts need not know it. */
%warnfilter(401) IPY_Skill;
%warnfilter(401) IPY_SkillManager;

/* The views' makers are installed by the module registration, not by scripts. */
%ignore InstallMaker;

%include "GameLogic/Script/IPY_Skill.h"
%include "GameLogic/Script/IPY_SkillManager.h"
