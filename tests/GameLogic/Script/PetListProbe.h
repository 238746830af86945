#pragma once
// Hands the scripts of a test the view of a player's pet list, before any
// view of the player hands it out: the test names the list, the script asks
// ProbedPetMgr() for its view. The test names none again when it ends.
class IPY_RolePetMgr;
class RolePetMgr;

RolePetMgr*& ProbedPets();

// The named list's view, or None when none is named.
IPY_RolePetMgr* ProbedPetMgr();
