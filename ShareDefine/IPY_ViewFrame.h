#pragma once
// The frame that every bound view's methods share, and the maker that binds
// a game object's view: one place for what the views do alike. The rows of
// a view's tables (IPY_ViewRows.h) get their bodies here:
//
//     #define IPY_VIEW IPY_Team      // the class whose rows follow
//     #define IPY_BOUND t            // the bound object's name in the rows
//     IPY_DEFINE(IPY_TEAM_ROWS)
//
// Each body names the call ("IPY_Team::GetTeamID") and asserts the view's
// object through the class's Bound (or the IPY_FRAME the source names), then
// runs the row.
#include "ShareDefine/IPY_ViewRows.h"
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

// The same check without naming the call: for a view whose methods are its
// game object's own and record no trace point.
template <class Object>
Object& UnnamedInstance(Object* instance, const char*)
{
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

// The view of another game object, as a method hands it out (made on the
// first request); None for no object.
template <class View, class Object>
View* ViewOf(Object* object)
{
    return object ? static_cast<View*>(object->GetIPYObject()) : nullptr;
}

// The frames of rows that have no game object of their own: a facade over
// process-wide services, or a value that holds its own data (its rows use
// its members). Named names the call and asserts nothing; Unnamed does
// neither, for the methods that record no trace point.
struct NoObject
{
};

inline NoObject Named(const char* trace)
{
    SetTracePoint(trace);
    return {};
}

inline NoObject Unnamed(const char*)
{
    return {};
}
} // namespace ipy

#define IPY_VIEW_TEXT_(view) #view
#define IPY_VIEW_TEXT(view) IPY_VIEW_TEXT_(view)

// The frame the rows go through: the class's Bound, unless the source names
// another (a facade's, which resolves its object first).
#define IPY_FRAME Bound

#define IPY_DEFINE_AS(ret, name, trace, params, ...)                                       \
    ret IPY_VIEW::name params                                                              \
    {                                                                                      \
        [[maybe_unused]] auto&& IPY_BOUND = IPY_FRAME(IPY_VIEW_TEXT(IPY_VIEW) "::" trace); \
        __VA_ARGS__;                                                                       \
    }
#define IPY_DEFINE_ROW(ret, name, params, ...) IPY_DEFINE_AS(ret, name, #name, params, __VA_ARGS__)
#define IPY_DEFINE_OWN(ret, name, params)
#define IPY_DEFINE(TABLE) TABLE(IPY_DEFINE_ROW, IPY_DEFINE_AS, IPY_DEFINE_OWN)

// The bodies of the rows that IPY_GETTER_ROWS makes.
#define IPY_GETTER_IPY_DEFINE_ROW(name, ...) IPY_DEFINE_ROW(int, name, (), return IPY_BOUND.name())

// The bodies of IPY_VIEW_FRAME's binding, maker, view and frame.
#define IPY_DEFINE_FRAME(View, Object)                                          \
    void View::SetInstance(Object* instance) { m_Instance = instance; }         \
    IPY_DEFINE_FRAME_PARTS(View, Object)
#define IPY_DEFINE_WORLD_FRAME(View, Object)                                    \
    void View::SetInstance(Object* instance)                                    \
    {                                                                           \
        m_Instance = instance;                                                  \
        m_BaseInstance = instance;                                              \
    }                                                                           \
    IPY_DEFINE_FRAME_PARTS(View, Object)
#define IPY_DEFINE_FRAME_PARTS(View, Object)                                                  \
    void View::InstallMaker() { ipy::InstallBoundViewMaker<View, Object>(); }                 \
    View* View::ViewOf(Object* object) { return ipy::ViewOf<View>(object); }                  \
    Object& View::Bound(const char* trace) { return ipy::BoundInstance(m_Instance, trace); }
