#pragma once
// The fixture of a packet's script road: a registry of packet scripts loaded
// into the script loader that the dispatch `Parse` queues for, with the test
// scripts (py/) as its script root; the test script module that records what
// its functions read, emptied before each test; and the dispatch of a packet
// held in a buffer of exactly its size, so that nothing past it is read.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScriptTestEnv.h"
#include "ShareDefine/ScriptLoader.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"

template <class Parse, ScriptLoader* (*Loader)()>
class PackScriptRoad : public ::testing::Test
{
protected:
    // The registry's file name ("Script.ini") and text, and the test script
    // module, whose Reset() empties what it recorded.
    PackScriptRoad(std::string registryFile, std::string registry, std::string module)
        : m_RegistryFile(std::move(registryFile)), m_Registry(std::move(registry)), m_Module(std::move(module))
    {
    }

    void SetUp() override
    {
        m_Loader = Loader();
        ASSERT_TRUE(m_Loader->Load(m_ProgramDir.Path(), m_Dir.Write(m_RegistryFile, m_Registry),
                                   std::string(MS_SCRIPT_TEST_DIR) + "/py/"));
        ASSERT_EQ(PutTestPathsFirst(), "");
        ASSERT_EQ(RunPython("import " + m_Module + "\n" + m_Module + ".Reset()\n"), "");
    }
    void TearDown() override
    {
        m_Loader->SetPackErrorHook(nullptr);
        // Nothing of this test stays queued for another.
        m_Loader->Process(0, 0, 0);
    }

    BYTE Dispatch(int32_t index, DWORD tick, const Bytes& packet)
    {
        std::vector<BYTE> exact(packet.data(), packet.data() + packet.size());
        return m_Parse.OnRecvPacket(index, tick, exact.data(), static_cast<int32_t>(exact.size()));
    }

    TempDir m_Dir;
    TempDir m_ProgramDir;
    ScriptLoader* m_Loader = nullptr;
    Parse m_Parse;

private:
    std::string m_RegistryFile;
    std::string m_Registry;
    std::string m_Module;
};
