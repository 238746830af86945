#pragma once
// The frame that the methods of a bound view share, and the maker that binds
// a game object's view: one place for what every item view does alike.
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/ScriptViewHolder.h"

namespace ipy
{
// Names the call as the trace point, then asserts the view's game object
// ("assert fail: (m_Instance)" and tagPythonExceptionType without one).
template <class Object>
Object& BoundInstance(Object* instance, const char* trace)
{
    SetTracePoint(trace);
    if (!instance)
        PyAssertFail("m_Instance");
    return *instance;
}

// Makes every Object's view a View bound to it.
template <class View, class Object>
void InstallBoundViewMaker()
{
    ScriptViewHolder<Object>::InstallMaker([](Object& object) -> ScriptView* {
        auto* view = new View();
        view->SetInstance(&object);
        return view;
    });
}
} // namespace ipy
