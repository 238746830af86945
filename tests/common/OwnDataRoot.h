#pragma once
// A data root of the process's own for a test program: the shared-data
// library names its shared block after the data root, so a root of our own
// keeps this process apart from every other server and test on the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/brindlemoor/core/SysTableShareData.h"

class OwnDataRoot : public ::testing::Environment
{
public:
    // `prefix` names the temporary folder ("/tmp/<prefix>_XXXXXX").
    explicit OwnDataRoot(std::string prefix = "mapstart") : m_Prefix(std::move(prefix)) {}

    void SetUp() override
    {
        std::string tmpl = "/tmp/" + m_Prefix + "_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_Root = tmpl;
        setenv("MAPSERVER_ROOT", m_Root.c_str(), 1);
    }
    void TearDown() override
    {
        SysTableShareData::Unlink(SysTableShareData::DefaultName());
        std::system(("rm -rf '" + m_Root + "'").c_str());
    }

private:
    std::string m_Prefix;
    std::string m_Root;
};
