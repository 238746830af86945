#pragma once
// What the sight collectors read of a candidate object to admit it and to
// make its sight entry, in one small record: a refresh batch keeps one per
// object in SightFactsTable, so that a candidate costs a read of this record
// instead of a walk through the object and its subclass.
#include "GameObjRef.h"
#include "foundation/BaseType.h"

class NPCManager;

struct SightFacts
{
    // The refresh batch that filled the record; another batch fills it again.
    DWORD Batch = 0;
    DWORD UniqueID = 0;
    GameObjRef Ref;
    int ID = 0;
    int PosX = -1;
    int PosY = -1;
    int DestPosX = 0;
    int DestPosY = 0;
    int SightLevel = 0;
    // For an NPC: the NPC manager it was looked up in by its index, and what
    // that lookup found.
    NPCManager* Npcs = nullptr;
    int NpcType = 0;
    BYTE NpcObjType = 0;
    bool NpcFound = false;
    BYTE Type = 0;
    bool Visible = false;
    bool Empty = true;
    bool Alive = false;
};
