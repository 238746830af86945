/* _IPY_BoundaryProbe: a test module built like every script module. */
%module IPY_BoundaryProbe
%include "ipy_common.i"

%{
#include "BoundaryProbe.h"
#include "SkillProbe.h"
#include "PetListProbe.h"
%}
/* The probe views derive from ScriptView, which the boundary tracks through
   C++ alone (ipy_common.i): the scripts need not know it. */
%import "foundation/ScriptView.h"
%warnfilter(401) ProbeBase;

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
