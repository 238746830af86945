#pragma once
// A view's methods are written once, as the rows of its table: a macro that
// takes one macro per kind of row (IPY_Team.h has a small one),
//
//     #define IPY_TEAM_ROWS(ROW, AS, OWN)
//         ROW(int, GetTeamID, (), return t.GetTeamID())
//         OWN(void, AddMember, (IPY_Player * player))
//         ...
//
// (each line but the last continued with a backslash).
//   ROW(result, Name, (parameters), body)
//       forwards: the body runs on the bound object, named as the source
//       of the view names it, after the frame has named the call
//       ("IPY_Team::Name") and asserted the view's object;
//   AS(result, Name, "Trace", (parameters), body)
//       the same, where the call is named differently from the method;
//   OWN(result, Name, (parameters))
//       a method that does more than forward: the table declares it, its
//       body is written by hand beside the table.
//
// The parameters are spelled as the scripts' error texts show them (`DWORD`,
// `char *`, `IPY_Player *`). The class expands its tables with
// IPY_DECLARE(_VIRTUAL, _OVERRIDE), which is all that the SWIG modules see;
// the view's source defines the bodies with IPY_DEFINE (IPY_ViewFrame.h);
// the module test lists the tables with IPY_LIST and compares them with the
// classes the interpreter sees. Comments inside a table are C comments.
//
// Read by the C++ compiler and by SWIG (a view's header takes it in with
// %include for SWIG): macros only.

#ifdef SWIG
/* The views' makers are installed by the module registration, and the view
   of an object is handed out by the methods: neither is the scripts'. */
%ignore InstallMaker;
%ignore ViewOf;
#endif

#define IPY_DECLARE_ROW(ret, name, params, ...) ret name params;
#define IPY_DECLARE_AS(ret, name, trace, params, ...) ret name params;
#define IPY_DECLARE_OWN(ret, name, params) ret name params;
#define IPY_DECLARE(TABLE) TABLE(IPY_DECLARE_ROW, IPY_DECLARE_AS, IPY_DECLARE_OWN)

// The map-object view's operations, which the derived world-object views
// replace.
#define IPY_DECLARE_VIRTUAL_ROW(ret, name, params, ...) virtual ret name params;
#define IPY_DECLARE_VIRTUAL_AS(ret, name, trace, params, ...) virtual ret name params;
#define IPY_DECLARE_VIRTUAL_OWN(ret, name, params) virtual ret name params;
#define IPY_DECLARE_VIRTUAL(TABLE) TABLE(IPY_DECLARE_VIRTUAL_ROW, IPY_DECLARE_VIRTUAL_AS, IPY_DECLARE_VIRTUAL_OWN)

#define IPY_DECLARE_OVERRIDE_ROW(ret, name, params, ...) ret name params override;
#define IPY_DECLARE_OVERRIDE_AS(ret, name, trace, params, ...) ret name params override;
#define IPY_DECLARE_OVERRIDE_OWN(ret, name, params) ret name params override;
#define IPY_DECLARE_OVERRIDE(TABLE) TABLE(IPY_DECLARE_OVERRIDE_ROW, IPY_DECLARE_OVERRIDE_AS, IPY_DECLARE_OVERRIDE_OWN)

// The names of a table's methods, as a list of texts.
#define IPY_LIST_ROW(ret, name, params, ...) #name,
#define IPY_LIST_AS(ret, name, trace, params, ...) #name,
#define IPY_LIST_OWN(ret, name, params) #name,
#define IPY_LIST(TABLE) TABLE(IPY_LIST_ROW, IPY_LIST_AS, IPY_LIST_OWN)

// Rows that a list macro of the game side makes, LIST(X) with X(Name, ...),
// as one row of a table: `IPY_GETTER_ROWS(MS_ITEM_TYPE_PROPERTIES, ROW)`
// gives `int Name()` for each entry, returning the bound object's Name().
#define IPY_GETTER_ROWS(LIST, ROW) LIST(IPY_GETTER_##ROW)
#define IPY_GETTER_IPY_DECLARE_ROW(name, ...) int name();
#define IPY_GETTER_IPY_LIST_ROW(name, ...) #name,

// The frame of a view bound to one game object (m_Instance), inside its
// class: the binding operations the scripts see (no trace point, no
// assertion), the maker that the module registration installs, the view
// handed out for an object of that class, and the frame of the rows
// (IPY_DEFINE_FRAME in the view's source defines them; a view derived from
// the map-object view has IPY_DEFINE_WORLD_FRAME, whose binding binds the
// map-object view to the same object).
#define IPY_VIEW_FRAME(View, Object) IPY_VIEW_FRAME_OF(View, Object, Object* GetInstance() { return m_Instance; })

// The same for a view whose scripts bind it but never read its object back:
// GetInstance is the server's alone.
#define IPY_VIEW_FRAME_BIND_ONLY(View, Object) \
    IPY_VIEW_FRAME_OF(View, Object, IPY_SERVER_ONLY(Object* GetInstance() { return m_Instance; }))

#ifdef SWIG
#define IPY_SERVER_ONLY(...)
#else
#define IPY_SERVER_ONLY(...) __VA_ARGS__
#endif

#define IPY_VIEW_FRAME_OF(View, Object, getter)                 \
public:                                                         \
    void SetInstance(Object* instance);                         \
    getter                                                      \
    static void InstallMaker();                                 \
    static View* ViewOf(Object* object);                        \
                                                                \
protected:                                                      \
    Object& Bound(const char* trace);                           \
                                                                \
private:                                                        \
    Object* m_Instance = nullptr;                               \
                                                                \
public:
