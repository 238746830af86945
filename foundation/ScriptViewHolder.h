#pragma once
// The script view that a game object makes on the first request and deletes
// with itself (its GetIPYObject). Game objects live below the script
// interface, which alone knows the view classes: the script interface
// installs one maker per game class when it registers its modules, and the
// holder asks that maker once. A program without the script interface has no
// maker installed, and its objects give out no view.
//
// Game-logic thread only, like every script view.
#include "ScriptView.h"

template <class T>
class ScriptViewHolder
{
public:
    // Makes the view of one object of T, already bound to it.
    using MakeFunc = ScriptView* (*)(T& object);

    static void InstallMaker(MakeFunc make) { s_Make = make; }
    static MakeFunc GetMaker() { return s_Make; }

    ScriptViewHolder() = default;
    ScriptViewHolder(const ScriptViewHolder&) = delete;
    ScriptViewHolder& operator=(const ScriptViewHolder&) = delete;
    // The view goes with its object: every proxy a script kept of it is
    // emptied as it goes (ScriptView).
    ~ScriptViewHolder() { delete m_View; }

    // The object's view, made and bound on the first call and the same one
    // afterwards; null while no maker is installed.
    ScriptView* Get(T& object)
    {
        if (!m_View && s_Make)
        {
            m_View = s_Make(object);
            if (m_View)
                m_View->SetGameOwned(true);
        }
        return m_View;
    }

    // Deletes the view, if one was made (every proxy a script kept of it is
    // emptied); the next request makes a new one. For an object that is
    // cleared to stand for another.
    void Reset()
    {
        delete m_View;
        m_View = nullptr;
    }

    // The view if one was made, without making it.
    ScriptView* Peek() const { return m_View; }

private:
    ScriptView* m_View = nullptr;
    static inline MakeFunc s_Make = nullptr;
};
