#pragma once
// Classes of the test module _IPY_BoundaryProbe: one of each kind of thing a
// script module wraps, so that the shared boundary (ipy_common.i) is tested
// through a real generated module.
#include <cstring>
#include <stdexcept>

#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"
#include "foundation/ScriptViewTracker.h"

// What the interface template throws when a test fails: 8 zero bytes.
struct ProbeFailure
{
    BYTE Bytes[8] = {};
};

// A value class the script constructs and owns.
class ProbeValues
{
public:
    int TakeInt(int v) { return v; }
    DWORD TakeDWORD(DWORD v) { return v; }
    BYTE TakeBYTE(BYTE v) { return v; }
    WORD TakeWORD(WORD v) { return v; }
    bool TakeBool(bool v) { return v; }
    double TakeDouble(double v) { return v; }
    int TextLength(char* text) { return text ? static_cast<int>(std::strlen(text)) : -1; }
    char* NullText() { return nullptr; }
    char* EmptyText() { return const_cast<char*>(""); }
    DWORD HighDWORD() { return 0x80000000u; }
    DWORD MaxIntDWORD() { return 0x7FFFFFFFu; }
    int Overloaded(int a, bool negate = false) { return negate ? -a : a; }
    void Fail() { throw ProbeFailure(); }
    int CountThenFail()
    {
        ++Calls;
        throw std::runtime_error("any failure");
    }
    int Calls = 0;
};

// A record with a character-array field.
struct ProbeRecord
{
    char Name[24] = {};
    int Value = 0;
};

// Views: a base and a derived class, counted while they live.
class ProbeBase : public ScriptView
{
public:
    ProbeBase() { ++Live(); }
    ~ProbeBase() override { --Live(); }
    virtual int Kind() { return 1; }
    static int& Live()
    {
        static int live = 0;
        return live;
    }
};

class ProbeDerived : public ProbeBase
{
public:
    int Kind() override { return 2; }
};

inline int TakeBase(ProbeBase* view) { return view ? view->Kind() : 0; }
inline int TakeDerived(ProbeDerived* view) { return view ? view->Kind() : 0; }

// A game object that makes its view on the first request and deletes it with
// itself (here: when DropGameView is called).
class ProbeGameObject
{
public:
    static ProbeDerived*& View()
    {
        static ProbeDerived* view = nullptr;
        return view;
    }
};

inline ProbeDerived* GetGameView()
{
    ProbeDerived*& view = ProbeGameObject::View();
    if (!view)
    {
        view = new ProbeDerived;
        view->SetGameOwned(true);
    }
    return view;
}

inline void DropGameView()
{
    delete ProbeGameObject::View();
    ProbeGameObject::View() = nullptr;
}

inline int LiveProbeViews() { return ProbeBase::Live(); }
inline int TrackedProxies() { return static_cast<int>(ScriptViewTracker::TrackedCount()); }
