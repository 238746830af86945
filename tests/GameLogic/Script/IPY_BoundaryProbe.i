/* _IPY_BoundaryProbe: a test module built like every script module. */
%module IPY_BoundaryProbe
%include "ipy_common.i"

%{
#include "BoundaryProbe.h"
#include "SkillProbe.h"
#include "PetListProbe.h"
%}
%ignore ProbeFailure;
%ignore ProbeBase::Live;
%ignore ProbeGameObject;
%include "BoundaryProbe.h"

/* The skill views' tests reach an actor's skills through this. */
%ignore ProbedSkills;
%include "SkillProbe.h"

/* The pet list view's tests reach a player's pets through this. */
%ignore ProbedPets;
%include "PetListProbe.h"
