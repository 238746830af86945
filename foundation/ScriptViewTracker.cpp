/*
 * Keeps two maps that mirror each other: the slots pointing at a view, and the view a slot points
 * at. Track and Forget change both together, and a view whose last slot goes loses its list too.
 * OnViewGone walks a view's list to null the slots, then drops them from both maps.
 */
#include "ScriptViewTracker.h"

#include <unordered_map>
#include <vector>

namespace
{
struct Tables
{
    std::unordered_map<const ScriptView*, std::vector<void**>> ByView;
    std::unordered_map<void**, const ScriptView*> BySlot;
};

Tables& GetTables()
{
    // Never destroyed: views of static objects may still go at process exit.
    static Tables* tables = new Tables;
    return *tables;
}
} // namespace

void ScriptViewTracker::Track(const ScriptView* view, void** slot)
{
    if (!view || !slot)
        return;
    Tables& t = GetTables();
    auto [it, inserted] = t.BySlot.emplace(slot, view);
    if (!inserted)
    {
        // Tracking the same pair again must not list the slot twice, or the two counts would
        // disagree.
        if (it->second == view)
            return;
        // The slot was re-pointed at another view: take it off the old list.
        auto old = t.ByView.find(it->second);
        if (old != t.ByView.end())
        {
            std::erase(old->second, slot);
            if (old->second.empty())
                t.ByView.erase(old);
        }
        it->second = view;
    }
    t.ByView[view].push_back(slot);
}

// Must run before the slot's memory is freed: OnViewGone writes null through every slot still
// listed, and a stale one would be a write into freed memory.
void ScriptViewTracker::Forget(void** slot)
{
    Tables& t = GetTables();
    auto it = t.BySlot.find(slot);
    if (it == t.BySlot.end())
        return;
    auto list = t.ByView.find(it->second);
    if (list != t.ByView.end())
    {
        std::erase(list->second, slot);
        if (list->second.empty())
            t.ByView.erase(list);
    }
    t.BySlot.erase(it);
}

void ScriptViewTracker::OnViewGone(const ScriptView* view)
{
    Tables& t = GetTables();
    auto list = t.ByView.find(view);
    if (list == t.ByView.end())
        return;
    for (void** slot : list->second)
    {
        *slot = nullptr;
        t.BySlot.erase(slot);
    }
    t.ByView.erase(list);
}

void ScriptViewTracker::Reset()
{
    Tables& t = GetTables();
    t.ByView.clear();
    t.BySlot.clear();
}

size_t ScriptViewTracker::TrackedCount()
{
    return GetTables().BySlot.size();
}

size_t ScriptViewTracker::TrackedCount(const ScriptView* view)
{
    const Tables& t = GetTables();
    auto it = t.ByView.find(view);
    return it == t.ByView.end() ? 0 : it->second.size();
}
