/*
 * Copies the values that sight admission reads out of world objects and stamps each copy with the
 * number of the batch that made it. Opening an outermost Batch raises that number, which makes
 * every older record stale at once without touching it. Of compares the stamps and comes to Fill
 * only on a miss; Fill picks the place, and Read does the copying.
 */
#include "SightFactsTable.h"

#include <algorithm>

#include "GameNPC.h"
#include "GameObj.h"
#include "NPCManager.h"
#include "foundation/PlayerDefine.h"

SightFactsTable& SightFactsTable::Get()
{
    thread_local SightFactsTable table;
    return table;
}

SightFactsTable::Batch::Batch()
{
    SightFactsTable& table = Get();
    m_Opened = !table.m_Open;
    // A joined batch neither raises the stamp nor closes the table in its destructor, so the outer
    // batch's records stay valid.
    if (!m_Opened)
        return;
    table.m_Open = true;
    if (++table.m_Batch == 0)
    {
        // The stamps went round: no record may pass for one of the new batch.
        for (SightFacts& facts : table.m_Facts)
            facts.Batch = 0;
        // 0 is the stamp of a record never filled, so the count starts again at 1.
        table.m_Batch = 1;
    }
}

SightFactsTable::Batch::~Batch()
{
    if (m_Opened)
        Get().m_Open = false;
}

void SightFactsTable::Read(SightFacts& facts, GameObj* obj, NPCManager* npcs)
{
    facts.UniqueID = obj->GetUniqueID();
    facts.Ref = obj->GetRef();
    facts.ID = obj->GetID();
    facts.PosX = obj->GetPosX();
    facts.PosY = obj->GetPosY();
    facts.DestPosX = obj->GetDestPosX();
    facts.DestPosY = obj->GetDestPosY();
    facts.SightLevel = obj->GetSightLevel();
    facts.Type = BYTE(obj->GetGameObjType());
    facts.Visible = obj->GetVisible();
    facts.Empty = obj->IsEmpty();
    facts.Alive = obj->IsAlive();
    facts.Npcs = npcs;
    facts.NpcFound = false;
    facts.NpcType = 0;
    facts.NpcObjType = 0;
    if (facts.Type == gotNPC && npcs)
        if (GameNPC* npc = npcs->GetNPCByIndex(obj->GetIndex()))
        {
            facts.NpcFound = true;
            facts.NpcType = npc->GetType();
            facts.NpcObjType = BYTE(npc->GetGameNPCObjType());
        }
}

const SightFacts& SightFactsTable::Fill(GameObj* obj, DWORD slot, NPCManager* npcs)
{
    if (slot == GameObjRef::NoSlot)
    {
        // An object without a slot: read for this one use.
        thread_local SightFacts once;
        // The next object without a slot overwrites this record, so the caller must be done with
        // the reference by then.
        Read(once, obj, npcs);
        return once;
    }
    // The table at least doubles: slot 100 in a table of 80 makes it 160 records, slot 500 makes
    // it 501. Growing moves the records, so a reference from an earlier call must not be kept
    // across a later fill.
    if (slot >= m_Facts.size())
        m_Facts.resize(std::max<size_t>(size_t(slot) + 1, m_Facts.size() * 2));
    SightFacts& facts = m_Facts[slot];
    Read(facts, obj, npcs);
    facts.Batch = m_Batch;
    return facts;
}
