// What a script call costs against a bare interpreter call, every path
// measured in the same run as the bare call it is compared with: each
// benchmark iteration runs a block of bare calls and a block of the path's
// calls one after the other (thread CPU time), so that a busy machine weighs
// on both alike. x_bare is the path's time over the bare call's; ns_per_call
// and bare_ns are the two per call.
//
// The bare call: PyObject_CallObject of a function object the caller holds,
// with its argument tuple built by Py_BuildValue("(i)"); the script returns
// its argument. The paths:
// - CallFunction: CPythonScript::CallFunction by file and function name, the
//   interpreter lock held by the caller, and the same taking the lock itself;
// - QueuedAsk: RunGameSysScript and the pass's Process over all the queues,
//   with the run statistics on (as the server runs) and off; and the queue's
//   own run alone;
// - Proxy_*: a script calling an interface method, in a loop of 1,000 calls,
//   against the same loop calling a plain Python method: through the proxy
//   class the script modules are generated with (ModuleProxyMethod), through
//   SWIG's default proxy class (a Python def per method) and through SWIG's
//   own -fastproxy binding (an instance method); the module's flat function
//   called with the proxy object (looked up in the module at every call, and
//   bound once to a local name), and with the SWIG object the proxy wraps (its
//   "this": no attribute lookup to reach the C++ object); and a thin proxy
//   class (slots "this" only, each method bound as the modules bind theirs);
//   Proxy_EmptyLoop is the loop alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"

extern "C" PyObject* PyInit__IPY_BenchProbe();

namespace
{
struct BenchScripts
{
    std::string Dir;
    std::string File;

    BenchScripts()
    {
        char pattern[] = "/tmp/ms_script_bench_XXXXXX";
        Dir = mkdtemp(pattern);
        File = Dir + "/BenchScript.py";
        std::ofstream(File) << "import ctypes\n"
                               "import importlib.util\n"
                               "import _IPY_BenchProbe\n"
                               "def Tick(value):\n"
                               "    return value\n"
                               "def Load(name, path):\n"
                               "    spec = importlib.util.spec_from_file_location(name, path)\n"
                               "    module = importlib.util.module_from_spec(spec)\n"
                               "    spec.loader.exec_module(module)\n"
                               "    return module\n"
                               "ModuleProxy = Load('IPY_BenchProbe', '" MS_BENCH_MODULE_PROXY "')\n"
                               "DefaultProxy = Load('IPY_BenchProbe_default', '" MS_BENCH_DEFAULT_PROXY "')\n"
                               "InstanceMethod = ctypes.pythonapi.PyInstanceMethod_New\n"
                               "InstanceMethod.argtypes = [ctypes.py_object]\n"
                               "InstanceMethod.restype = ctypes.py_object\n"
                               "class SwigFastProbe(ModuleProxy.BenchProbe):\n"
                               "    Echo = InstanceMethod(_IPY_BenchProbe.BenchProbe_Echo)\n"
                               "class Plain(object):\n"
                               "    def Echo(self, value):\n"
                               "        return value\n"
                               "plain = Plain()\n"
                               "module = ModuleProxy.BenchProbe()\n"
                               "default = DefaultProxy.BenchProbe()\n"
                               "swigfast = SwigFastProbe()\n"
                               "def PlainMethod(n):\n"
                               "    obj = plain\n"
                               "    for _ in range(n):\n"
                               "        obj.Echo(1)\n"
                               "def ModuleProxyMethod(n):\n"
                               "    obj = module\n"
                               "    for _ in range(n):\n"
                               "        obj.Echo(1)\n"
                               "def SwigDefaultProxyMethod(n):\n"
                               "    obj = default\n"
                               "    for _ in range(n):\n"
                               "        obj.Echo(1)\n"
                               "def SwigFastProxyMethod(n):\n"
                               "    obj = swigfast\n"
                               "    for _ in range(n):\n"
                               "        obj.Echo(1)\n"
                               "def FlatFunction(n):\n"
                               "    obj = module\n"
                               "    for _ in range(n):\n"
                               "        _IPY_BenchProbe.BenchProbe_Echo(obj, 1)\n"
                               "def FlatFunctionBound(n):\n"
                               "    obj = module\n"
                               "    echo = _IPY_BenchProbe.BenchProbe_Echo\n"
                               "    for _ in range(n):\n"
                               "        echo(obj, 1)\n"
                               "raw = module.this\n"
                               "def FlatFunctionRawObject(n):\n"
                               "    obj = raw\n"
                               "    echo = _IPY_BenchProbe.BenchProbe_Echo\n"
                               "    for _ in range(n):\n"
                               "        echo(obj, 1)\n"
                               "class ThinProbe(object):\n"
                               "    __slots__ = ('this',)\n"
                               "    Echo = ModuleProxy._swig_new_instance_method(_IPY_BenchProbe.BenchProbe_Echo)\n"
                               "thin = ThinProbe()\n"
                               "thin.this = module.this\n"
                               "def ThinProxyMethod(n):\n"
                               "    obj = thin\n"
                               "    for _ in range(n):\n"
                               "        obj.Echo(1)\n"
                               "def EmptyLoop(n):\n"
                               "    obj = plain\n"
                               "    for _ in range(n):\n"
                               "        pass\n";
        std::ofstream(Dir + "/Script.ini") << "[Tick]\nScriptName=BenchScript.py\nRegType=1\nClassName=BenchTick\n"
                                              "FuncName=Tick\n";
        std::filesystem::create_directories(Dir + "/program");
    }
    ~BenchScripts()
    {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

BenchScripts& Scripts()
{
    static BenchScripts scripts;
    return scripts;
}

// The client loader of the process, loaded once with the bench registry; the
// probe module is a built-in of the interpreter.
ScriptLoader* Loader()
{
    static ScriptLoader* loader = [] {
        CPythonScript::SetPreInitHook([] { PyImport_AppendInittab("_IPY_BenchProbe", PyInit__IPY_BenchProbe); });
        ScriptLoader* l = GetClientScriptLoader();
        l->Load(Scripts().Dir + "/program/", Scripts().Dir + "/Script.ini", Scripts().Dir + "/");
        l->SetStatisticsOn(true);
        CPythonScriptEx* host = CPythonScriptEx::GetInstance();
        if (!host->LoadFromFile(Scripts().File))
            std::abort();
        return l;
    }();
    return loader;
}

// A function of the bench script, held by the caller.
PyObject* ScriptFunction(const char* name)
{
    Loader();
    CPythonScript::GILHold hold;
    PyObject* func = PyDict_GetItemString(CPythonScriptEx::GetInstance()->FindModule(Scripts().File)->Dict, name);
    if (!func)
        std::abort();
    Py_INCREF(func);
    return func;
}

int64_t CpuNs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Calls of one kind, a block of them at a time.
class Block
{
public:
    virtual ~Block() = default;
    // Runs the calls; the interpreter lock is not held by the caller.
    virtual void Run(int calls) = 0;
};

// n calls of func(arg): the bare call (arg 1) or a script loop (arg n).
void CallBlock(PyObject* func, int calls, int arg)
{
    CPythonScript::GILHold hold;
    for (int i = 0; i < calls; ++i)
    {
        PyObject* args = Py_BuildValue("(i)", arg);
        PyObject* result = PyObject_CallObject(func, args);
        Py_DECREF(args);
        if (!result)
            std::abort();
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
}

// Runs the compared block and the path's block by turns; reports the path's
// time (manual time, one block per iteration) and the ratio of the two.
template <class Bare, class Path>
void Compare(benchmark::State& state, int calls, Bare&& bare, Path&& path)
{
    int64_t bareNs = 0;
    int64_t pathNs = 0;
    int64_t n = 0;
    bare();
    path();
    for (auto _ : state)
    {
        const int64_t t0 = CpuNs();
        bare();
        const int64_t t1 = CpuNs();
        path();
        const int64_t t2 = CpuNs();
        bareNs += t1 - t0;
        pathNs += t2 - t1;
        n += calls;
        state.SetIterationTime(double(t2 - t1) / 1e9);
    }
    state.counters["ns_per_call"] = double(pathNs) / double(n);
    state.counters["bare_ns"] = double(bareNs) / double(n);
    state.counters["x_bare"] = double(pathNs) / double(bareNs);
}

constexpr int kCalls = 200;

void CompareToBare(benchmark::State& state, void (*path)(int calls))
{
    static PyObject* tick = ScriptFunction("Tick");
    Compare(state, kCalls, [] { CallBlock(tick, kCalls, 1); }, [&] { path(kCalls); });
}

void CallFunctionHeld(int calls)
{
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    static const std::string function = "Tick";
    CPythonScript::GILHold hold;
    for (int i = 0; i < calls; ++i)
    {
        PyObject* result = host->CallFunction(Scripts().File, function, Py_BuildValue("(i)", 1));
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
}

void CallFunctionTakingTheLock(int calls)
{
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    static const std::string function = "Tick";
    for (int i = 0; i < calls; ++i)
    {
        PyObject* result;
        {
            CPythonScript::GILHold hold;
            result = host->CallFunction(Scripts().File, function, Py_BuildValue("(i)", 1));
            benchmark::DoNotOptimize(result);
        }
        CPythonScript::GILHold hold;
        Py_DECREF(result);
    }
}

// The producer queues from the game-logic thread, which holds the lock
// through its pass.
void QueuedAsk(int calls, bool statistics)
{
    ScriptLoader* loader = Loader();
    loader->SetStatisticsOn(statistics);
    CPythonScript::GILHold hold;
    for (int i = 0; i < calls; ++i)
    {
        loader->RunGameSysScript("BenchTick", 1);
        loader->Process(1, 1, 1);
    }
    loader->SetStatisticsOn(true);
}

void QueuedAskStatisticsOn(int calls)
{
    QueuedAsk(calls, true);
}

void QueuedAskStatisticsOff(int calls)
{
    QueuedAsk(calls, false);
}

void QueuedAskOneQueue(int calls)
{
    ScriptLoader* loader = Loader();
    CPythonScript::GILHold hold;
    for (int i = 0; i < calls; ++i)
    {
        loader->RunGameSysScript("BenchTick", 1);
        loader->RunScript(loader->GameSysQueue, "GameWolrdState", 1, 0);
    }
}

BENCHMARK_CAPTURE(CompareToBare, CallFunction, CallFunctionHeld)->UseManualTime();
BENCHMARK_CAPTURE(CompareToBare, CallFunctionTakingTheLock, CallFunctionTakingTheLock)->UseManualTime();
BENCHMARK_CAPTURE(CompareToBare, QueuedAsk_StatisticsOn, QueuedAskStatisticsOn)->UseManualTime();
BENCHMARK_CAPTURE(CompareToBare, QueuedAsk_StatisticsOff, QueuedAskStatisticsOff)->UseManualTime();
BENCHMARK_CAPTURE(CompareToBare, QueuedAskOneQueue, QueuedAskOneQueue)->UseManualTime();

// A script loop of interface calls against the same loop of plain method calls.
constexpr int kLoop = 1000;

void CompareToPlainMethod(benchmark::State& state, const char* loop)
{
    static PyObject* plain = ScriptFunction("PlainMethod");
    PyObject* func = ScriptFunction(loop);
    Compare(state, kLoop, [] { CallBlock(plain, 1, kLoop); }, [&] { CallBlock(func, 1, kLoop); });
    CPythonScript::GILHold hold;
    Py_DECREF(func);
}

BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_ModuleProxyMethod, "ModuleProxyMethod")->UseManualTime();
BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_SwigDefaultProxyMethod, "SwigDefaultProxyMethod")->UseManualTime();
BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_SwigFastProxyMethod, "SwigFastProxyMethod")->UseManualTime();
BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_FlatFunction, "FlatFunction")->UseManualTime();
BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_FlatFunctionBound, "FlatFunctionBound")->UseManualTime();
BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_FlatFunctionRawObject, "FlatFunctionRawObject")->UseManualTime();
BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_ThinProxyMethod, "ThinProxyMethod")->UseManualTime();
BENCHMARK_CAPTURE(CompareToPlainMethod, Proxy_EmptyLoop, "EmptyLoop")->UseManualTime();
} // namespace
