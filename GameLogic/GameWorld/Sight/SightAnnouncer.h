#pragma once
// The announcer that a player's client hears its sight from: an appear record
// for each object that comes into sight (its kind decides the record, and a
// moving object's course follows it), a move record for an object in sight
// that changed course, and the disappear records of what left, one record
// per kind. Every record goes to the viewer's own client; a viewer that is
// not a player is told nothing.
//
// It is the process-wide announcer from the start (GameObj's); a test may put
// another in its place.
#include <vector>

#include "ISightAnnouncer.h"

class GameNPC;

class SightAnnouncer : public ISightAnnouncer
{
public:
    static SightAnnouncer& GetInstance();

    void SendSeeOther(GameObj& viewer, GameObj& target) override;
    void UpdateSightObjState(GameObj& viewer, tagInSightObj& entry) override;
    void SendDisappear(GameObj& viewer, const std::vector<tagInSightObj*>& entries) override;
    unsigned GetChangeMark() const override { return t_ScriptCalls; }
    bool EntriesHoldSince(unsigned mark) const override { return t_ScriptCalls == mark; }

    // How many times this thread's announcements have called the scripts: a
    // refresh whose announcements called none knows that every object is as
    // its collection read it.
    static unsigned GetScriptCallCount() { return t_ScriptCalls; }

    // One refresh pass over the players of a copy. While one is open on the
    // thread, a player's appear record is built once and the same bytes go to
    // every viewer of the pass that sees the player come into sight, until
    // anything may have changed the player (ObjectsMayChange) or the pass
    // ends. Outside a pass every viewer's record is built anew.
    // Other kinds of object are built for every viewer: their records are
    // short and fixed, and a map item's tells the time left by the clock.
    class RefreshPass
    {
    public:
        RefreshPass();
        ~RefreshPass();
        RefreshPass(const RefreshPass&) = delete;
        RefreshPass& operator=(const RefreshPass&) = delete;
    };

    // Work inside a pass that may change any object (an appearing NPC's
    // warning script, a player's arrival step): the records kept so far are
    // dropped, and none is kept until it is over.
    class ObjectsMayChange
    {
    public:
        ObjectsMayChange();
        ~ObjectsMayChange();
        ObjectsMayChange(const ObjectsMayChange&) = delete;
        ObjectsMayChange& operator=(const ObjectsMayChange&) = delete;
    };

private:
    static thread_local unsigned t_ScriptCalls;

    // Each sends the target's appear records; false when nothing more is to
    // be sent for it (it was not found, or its kind is announced by its
    // appear record alone).
    bool SendPlayerAppear(GameObj& viewer, GameObj& target);
    bool SendMapItemAppear(GameObj& viewer, GameObj& target);
    bool SendNPCAppear(GameObj& viewer, GameObj& target);
    // An NPC that comes into sight while it warns of a skill lets the scripts
    // know.
    void CallAppearWarn(int npcID);
};

// Sends the bytes to the client of the player at that index of the player
// manager; an index it does not know is logged and nothing is sent.
void PlayerSendDataToClient(int index, const char* data, int length);
