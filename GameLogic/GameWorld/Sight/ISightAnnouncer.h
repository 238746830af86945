#pragma once
// What a player's client is told about its sight: the sight refresh decides
// which objects a viewer's sight list gains, keeps and loses, and hands each
// decision to the announcer, which turns it into the records the client
// receives. One announcer serves the whole process (SightAnnouncer, from the
// start); the refresh works without one (an NPC's sight, or none installed)
// and then tells no client anything.
#include <vector>

class GameObj;
struct tagInSightObj;

class ISightAnnouncer
{
public:
    // The target came into the viewer's sight.
    virtual void SendSeeOther(GameObj& viewer, GameObj& target) = 0;
    // An object still in sight: its course may have changed since the entry
    // recorded it; the announcer records the new course in the entry.
    virtual void UpdateSightObjState(GameObj& viewer, tagInSightObj& entry) = 0;
    // The entries' objects left the viewer's sight.
    virtual void SendDisappear(GameObj& viewer, const std::vector<tagInSightObj*>& entries) = 0;
    // A mark taken before a refresh collects, for EntriesHoldSince.
    virtual unsigned GetChangeMark() const { return 0; }
    // Whether the refresh may trust its entries instead of the objects: no
    // announcement since the mark could have changed an object (none called
    // the scripts), and a player's course is never announced. An announcer
    // that cannot tell answers false.
    virtual bool EntriesHoldSince(unsigned /*mark*/) const { return false; }

protected:
    virtual ~ISightAnnouncer() = default;
};
