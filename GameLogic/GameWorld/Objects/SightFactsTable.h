#pragma once
// The sight facts of every object that a refresh batch has met as a
// candidate, indexed by the object's slot (GameObjRef): contiguous, so that
// the candidates of a crowd are read from a few lines of this table rather
// than from every object's own memory.
//
// A record is filled from its object the first time a batch meets it and
// serves the rest of that batch; the next batch fills it again. A batch
// therefore sees an object as it stood when the batch first met it: nothing
// that a refresh does changes what admission reads (the sight lists, viewer
// lists and announcements are not among the facts), and a batch holds only
// refreshes. Outside a batch the collectors read the objects themselves.
//
// One table per thread: every copy of a thread is refreshed on it, one batch
// at a time, and objects stay on the thread that runs their copy.
#include <vector>

#include "SightFacts.h"

class GameObj;

class SightFactsTable
{
public:
    // Opens a batch on the calling thread for its life; a batch opened inside
    // another one joins it.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        bool m_Opened;
    };

    // The calling thread's table.
    static SightFactsTable& Get();

    bool InBatch() const { return m_Open; }
    // The facts of the object in the open batch, filled now when the batch
    // has not met it yet. slot is the object's slot; npcs the NPC manager
    // that admission asks about NPCs (that of the viewer's copy).
    const SightFacts& Of(GameObj* obj, DWORD slot, NPCManager* npcs)
    {
        if (slot < m_Facts.size() && m_Facts[slot].Batch == m_Batch)
            return m_Facts[slot];
        return Fill(obj, slot, npcs);
    }
    void Prefetch(DWORD slot) const
    {
        if (slot < m_Facts.size())
            __builtin_prefetch(&m_Facts[slot]);
    }
    // Fills facts from an object.
    static void Read(SightFacts& facts, GameObj* obj, NPCManager* npcs);

private:
    const SightFacts& Fill(GameObj* obj, DWORD slot, NPCManager* npcs);

    std::vector<SightFacts> m_Facts;
    DWORD m_Batch = 1;
    bool m_Open = false;
};
