#pragma once
// What a player's last whole box refresh stood on: the walk (map and zone
// span), which set of candidates that walk gathered, the count of the facts
// that admission reads but for the candidates' course, the viewer's own
// admission facts, and the list it built as that list stood afterwards.
//
// While all of it stands, the next refresh would build the same list and
// announce nothing, so it is not run: in a crowd that walks about among
// itself every refresh is such a one, and it costs the square of the crowd.
// Of what such a refresh does, what stays to do is done instead: the list is
// put in order, a player's registrations with the non-player objects in its
// sight are renewed where taken since, and the course of those whose
// destination changed is told; the first that stands after the refresh also
// releases the registrations of the list before that the list does not hold,
// as its run would have. The refresh notes a stamp only where that is all it
// would do: every entry visible to the client, the box of zones without the
// vision fix, and no script run in its announcements.
#include <cstdint>
#include <vector>

#include "foundation/BaseType.h"

class CGameMap;
class GameWorld;
class SightList;

// A box walk of a refresh: the map, the walk's key, the number of the set
// of candidates it gathered, and the admission count when it began. Map
// null: none.
struct SightWalk
{
    const CGameMap* Map = nullptr;
    int Key[5] = {};
    uint64_t CandidateSet = 0;
    uint64_t Admission = 0;
};

// The viewer's own facts that its admission reads.
struct SightViewer
{
    const GameWorld* World = nullptr;
    int SightLevel = 0;
    int SightType = 0;
    bool DefVisible = false;
    bool HasNPCs = false;

    bool operator==(const SightViewer&) const = default;
};

struct SightStamp
{
    // The list built, as the refresh left it (Version).
    const SightList* List = nullptr;
    uint32_t Version = 0;
    SightWalk Walk;
    SightViewer Viewer;
    // The unique IDs of the non-player objects in the list, in order: what
    // is left to do when the refresh stands concerns them alone.
    std::vector<DWORD> NonPlayers;
    // Whether a refresh that stood has since made the list before follow
    // this list, as a refresh run would have: the first one that stands
    // does it, the later ones find it done.
    bool Followed = false;
};
