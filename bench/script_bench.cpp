// One script call three ways, in the same run: a bare interpreter call of a
// function object held by the caller, CPythonScript::CallFunction by file and
// function name, and a queued ask (the producer's queueing plus the pass that
// runs it). The script returns its argument.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"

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
        std::ofstream(File) << "def Tick(value):\n    return value\n";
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

// The client loader of the process, loaded once with the bench registry.
ScriptLoader* Loader()
{
    static ScriptLoader* loader = [] {
        ScriptLoader* l = GetClientScriptLoader();
        l->Load(Scripts().Dir + "/program/", Scripts().Dir + "/Script.ini", Scripts().Dir + "/");
        l->SetStatisticsOn(true);
        return l;
    }();
    return loader;
}

void BM_BareInterpreterCall(benchmark::State& state)
{
    Loader();
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    CPythonScript::GILHold hold;
    host->LoadFromFile(Scripts().File);
    PyObject* func = PyDict_GetItemString(host->FindModule(Scripts().File)->Dict, "Tick");
    Py_INCREF(func);
    for (auto _ : state)
    {
        PyObject* args = Py_BuildValue("(i)", 1);
        PyObject* result = PyObject_CallObject(func, args);
        Py_DECREF(args);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
    Py_DECREF(func);
}
BENCHMARK(BM_BareInterpreterCall);

void BM_CallFunction(benchmark::State& state)
{
    Loader();
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    CPythonScript::GILHold hold;
    const std::string& file = Scripts().File;
    const std::string function = "Tick";
    for (auto _ : state)
    {
        PyObject* result = host->CallFunction(file, function, Py_BuildValue("(i)", 1));
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
}
BENCHMARK(BM_CallFunction);

// The same call from a thread that does not hold the interpreter lock between
// calls: every call takes and drops it.
void BM_CallFunctionTakingTheLock(benchmark::State& state)
{
    Loader();
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    const std::string& file = Scripts().File;
    const std::string function = "Tick";
    for (auto _ : state)
    {
        CPythonScript::GILHold hold;
        PyObject* result = host->CallFunction(file, function, Py_BuildValue("(i)", 1));
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
}
BENCHMARK(BM_CallFunctionTakingTheLock);

// Queue one game-system ask and run the loader's pass over all its queues.
void BM_QueuedAsk(benchmark::State& state)
{
    ScriptLoader* loader = Loader();
    CPythonScript::GILHold hold;
    for (auto _ : state)
    {
        loader->RunGameSysScript("BenchTick", 1);
        loader->Process(1, 1, 1);
    }
}
BENCHMARK(BM_QueuedAsk);

// The queued ask run by its queue alone (no pass over the other queues).
void BM_QueuedAskOneQueue(benchmark::State& state)
{
    ScriptLoader* loader = Loader();
    CPythonScript::GILHold hold;
    for (auto _ : state)
    {
        loader->RunGameSysScript("BenchTick", 1);
        loader->RunScript(loader->GameSysQueue, "GameWolrdState", 1, 0);
    }
}
BENCHMARK(BM_QueuedAskOneQueue);
} // namespace
