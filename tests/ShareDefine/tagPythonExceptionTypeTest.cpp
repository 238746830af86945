/*
 * Pins down what a failed IPY_ASSERT does: it logs one line at severity 8 and throws a
 * tagPythonExceptionType whose two values are 0. A small view class supplies the asserting
 * methods, and a LogCapture, made before the calls, collects the lines to compare. A condition
 * that holds must log nothing.
 */
#include <gtest/gtest.h>

#include "tests/common/LogCapture.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
// A view in the shape of the script interface classes.
struct HurtListView
{
    int* m_Instance = nullptr;
    int Count = 2;

    int GetHurtCount() const { return Count; }

    int GetValue()
    {
        IPY_ASSERT(m_Instance);
        return *m_Instance;
    }

    int GetHurtAt(int index)
    {
        // With Count at 2, indexes 0 and 1 pass, while 2 and -1 fail on either side of the range.
        IPY_ASSERT(index >= 0 && index < this->GetHurtCount());
        return index * 10;
    }
};

template <class F>
bool ThrowsZeroFilled(F f)
{
    try
    {
        f();
    }
    catch (const tagPythonExceptionType& e)
    {
        return e.Value1 == 0 && e.Value2 == 0;
    }
    return false;
}
} // namespace

TEST(tagPythonExceptionType, FailedAssertionLogsItsSubjectAtFatalAndThrows)
{
    LogCapture rec;
    HurtListView view;
    EXPECT_TRUE(ThrowsZeroFilled([&] { view.GetValue(); }));
    EXPECT_TRUE(ThrowsZeroFilled([&] { view.GetHurtAt(2); }));
    EXPECT_TRUE(ThrowsZeroFilled([&] { view.GetHurtAt(-1); }));
    EXPECT_TRUE(ThrowsZeroFilled([] { PyAssertFail("curGameWorld"); }));
    using Line = std::pair<int, std::string>;
    // The macro logs the condition's source text, not its values, so indexes 2 and -1 give the
    // same line.
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {8, "assert fail: (m_Instance)"},
                               {8, "assert fail: (index >= 0 && index < this->GetHurtCount())"},
                               {8, "assert fail: (index >= 0 && index < this->GetHurtCount())"},
                               {8, "assert fail: (curGameWorld)"},
                           }));
}

TEST(tagPythonExceptionType, PassedAssertionIsSilent)
{
    LogCapture rec;
    int value = 42;
    HurtListView view;
    view.m_Instance = &value;
    EXPECT_EQ(view.GetValue(), 42);
    EXPECT_EQ(view.GetHurtAt(0), 0);
    EXPECT_EQ(view.GetHurtAt(1), 10);
    EXPECT_TRUE(rec.Lines().empty());
}
