/*
 * Keeps an NPC's hate entries and mirrors changes to the target's own list of the NPCs that hate
 * it. Adding and deleting both begin with FindNPCAngry and end at TellTarget, which looks the
 * target up in the world copy at that moment, so one that has left is skipped. Init sets the
 * number of entries, and AddAngry never grows the list. The in-use flag is raised by searches that
 * hit and by additions, and only Clear lowers it.
 */
#include "NPCAngry.h"

#include "Actor.h"
#include "GameNPC.h"
#include "GameWorld.h"
#include "HPWord.h"
#include "foundation/CountCap.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

NPCAngry::NPCAngry(GameWorld* world, GameNPC* owner) : m_Owner(owner), m_GameWorld(world) {}

// The entries go with the list; their targets are not told.
NPCAngry::~NPCAngry() = default;

bool NPCAngry::CountAllowed(const char* caller, int count)
{
    return CountWithinCap(caller, count, kMaxCount);
}

void NPCAngry::Init(int count)
{
    if (!CountAllowed("NPCAngry::Init", count))
        return;
    // Clear does not touch this tick, so it is zeroed here for both paths below; a refused count
    // leaves it as it was.
    m_LastResortTick = 0;
    if (count == m_AngryList.GetCount())
    {
        Clear();
        return;
    }
    m_AngryList.Clear();
    for (int i = 0; i < count; ++i)
        m_AngryList.Add(new NPCAngrityValue);
}

// The anger is not tested, so an entry whose low word has sunk to 0 but still names the target is
// found and filled again instead of taking a second entry.
NPCAngrityValue* NPCAngry::FindNPCAngry(int objID, int objType)
{
    for (int i = 0; i < m_AngryList.GetCount(); ++i)
    {
        NPCAngrityValue* entry = m_AngryList.GetAt(i);
        if (entry->GetObjID() == objID && entry->GetObjType() == objType)
        {
            m_IsInUse = 1;
            return entry;
        }
    }
    return nullptr;
}

void NPCAngry::AddAngry(int objID, int objType, int32_t angryValue, int32_t angryValueEx)
{
    m_IsInUse = 1;
    if (NPCAngrityValue* entry = FindNPCAngry(objID, objType))
    {
        entry->SetAngryValue(AddHPWord(entry->GetAngryValue(), angryValue),
                             AddHPWord(entry->GetAngryValueEx(), angryValueEx));
    }
    else
    {
        NPCAngrityValue* free = nullptr;
        for (int i = 0; i < m_AngryList.GetCount() && !free; ++i)
        {
            NPCAngrityValue* entry = m_AngryList.GetAt(i);
            if (entry->IsFree())
                free = entry;
            else
                m_IsInUse = 1;
        }
        // A full list takes no new target.
        if (!free)
            return;
        free->SetObjID(objID);
        free->SetObjType(objType);
        free->SetAngryValue(angryValue, angryValueEx);
    }
    if (!m_GameWorld)
    {
        GetLog()->SystemError("NPCAngry::AddAngry curGameWorld == NULL");
        return;
    }
    TellTarget(objID, objType, true);
}

void NPCAngry::DeleteAngry(int objID, int objType)
{
    NPCAngrityValue* entry = FindNPCAngry(objID, objType);
    if (!entry)
        return;
    if (!m_GameWorld)
    {
        GetLog()->SystemError("NPCAngry::DeleteAngry curGameWorld == NULL");
        return;
    }
    TellTarget(objID, objType, false);
    entry->Reset();
}

void NPCAngry::Clear()
{
    m_IsInUse = 0;
    if (!m_GameWorld)
    {
        GetLog()->SystemError("NPCAngry::Clear curGameWorld == NULL");
        return;
    }
    for (int i = 0; i < m_AngryList.GetCount(); ++i)
    {
        NPCAngrityValue* entry = m_AngryList.GetAt(i);
        // An NPC target keeps the owner in its list until its own battle
        // state is reset.
        if (entry->GetObjType() == gotPlayer)
            TellTarget(entry->GetObjID(), gotPlayer, false);
        // The reset comes after the telling because it zeroes the ID and type by which the target
        // is looked up.
        entry->Reset();
    }
}

void NPCAngry::Resort(DWORD tick)
{
    // Low words 50, 0 and 120 end up as 120, 50, 0; the high word is not compared. Comparing
    // instead of subtracting avoids overflow. Entries change position, so an index taken before
    // the sort may name another target afterwards.
    m_AngryList.Sort([](const NPCAngrityValue* a, const NPCAngrityValue* b) {
        if (a->GetAngryValue() > b->GetAngryValue())
            return -1;
        return a->GetAngryValue() < b->GetAngryValue() ? 1 : 0;
    });
    m_LastResortTick = tick;
}

void NPCAngry::TellTarget(int objID, int objType, bool add)
{
    // Players and NPCs are both actors; any other type finds nothing.
    Actor* target = dynamic_cast<Actor*>(m_GameWorld->FindGameObj(objID, objType));
    if (!target || !m_Owner)
        return;
    if (add)
        target->AddAngryNPC(m_Owner);
    else
        target->DeleteAngryNPC(m_Owner);
}
