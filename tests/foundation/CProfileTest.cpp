/*
 * Exercises the nested time brackets that Begin and End record for each thread, and the flat
 * sorted rows that a list view copies out of them. The manager tests drive a CProfileManager
 * directly; where durations matter, FakeClock sets the counter, so that the expected times are
 * exact. The tests that go through the shared CProfile instance run their brackets on new threads
 * and find their own results again by thread ID, because that one instance is shared by the tests
 * in the process. A view has to be refreshed before its rows are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/CProfile.h"
#include "foundation/CProfileListView.h"
#include "foundation/CProfileManager.h"
#include "foundation/CProfileNode.h"
#include "FakeClock.h"

namespace
{
// Runs `body` on a new thread (so it gets a profile of its own) and gives
// back that thread's ID.
template <typename F>
DWORD OnNewThread(F body)
{
    DWORD tid = 0;
    std::thread t([&] {
        tid = CProfile::CurrentThreadID();
        body();
    });
    // The join makes tid safe to read without a lock, and it keeps whatever body captured by
    // reference alive for as long as the thread runs.
    t.join();
    return tid;
}

// Searches the shared instance from the first profile on and gives nullptr when no profile belongs
// to that thread, so callers check the result before using it.
CProfileManager* ManagerOf(DWORD tid)
{
    CProfile* p = CProfile::GetInstance();
    for (int i = 0; i < p->GetManagerCount(); ++i)
        if (CProfileManager* m = p->GetManagerAt(i); m && m->GetThreadID() == tid)
            return m;
    return nullptr;
}

// Keeps the view's order for the given type and drops the rows of other threads. The result holds
// pointers, not copies, so the rows are fetched again after a Refresh instead of being reused.
std::vector<const tagNodeValue*> RowsOf(const CProfileListView& view, int type, DWORD tid)
{
    std::vector<const tagNodeValue*> rows;
    for (int i = 0; i < view.GetCount(type); ++i)
        if (const tagNodeValue* r = view.GetNode(type, i); r->ThreadID == tid)
            rows.push_back(r);
    return rows;
}
} // namespace

TEST(CProfileManager, NestedBracketsBuildATree)
{
    FakeClock clock; // the counter counts nanoseconds
    CProfileManager m;
    m.Begin("A");
    clock.SetCounter(1000000);
    m.Begin("B");
    clock.SetCounter(3000000);
    m.End();
    clock.SetCounter(3500000);
    m.End();
    CProfileNode* root = m.GetRoot();
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(m.GetCurrent(), root);
    ASSERT_EQ(root->GetChildCount(), 1);
    CProfileNode* a = root->GetChildAt(0);
    ASSERT_EQ(a->GetChildCount(), 1);
    CProfileNode* b = a->GetChildAt(0);
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_EQ(b->GetName(), "B");
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(a->GetParent(), root);
    EXPECT_EQ(a->GetCount(), 1u);
    EXPECT_EQ(b->GetCount(), 1u);
    // Totals are in milliseconds and include nested steps: B ran from 1,000,000 to 3,000,000 ns,
    // which is 2.0, and A from 0 to 3,500,000 ns, which is 3.5 with B's 2.0 inside it.
    EXPECT_DOUBLE_EQ(b->GetTotal(), 2.0);
    EXPECT_DOUBLE_EQ(a->GetTotal(), 3.5);
    // With one child only index 0 is valid; an index on either side of the range gives null.
    EXPECT_EQ(root->GetChildAt(1), nullptr);
    EXPECT_EQ(root->GetChildAt(-1), nullptr);
}

TEST(CProfileManager, RepeatedNameOpensOneBracket)
{
    CProfileManager m;
    m.Begin("A");
    // Beginning the step that is already the current one opens nothing new, so the single End
    // below closes it and leads back to the root, with a count of 1 and no "A" under "A".
    m.Begin("A");
    m.End();
    EXPECT_EQ(m.GetCurrent(), m.GetRoot());
    ASSERT_EQ(m.GetRoot()->GetChildCount(), 1);
    EXPECT_EQ(m.GetRoot()->GetChildAt(0)->GetCount(), 1u);
    EXPECT_EQ(m.GetRoot()->GetChildAt(0)->GetChildCount(), 0);
}

TEST(CProfileManager, ThreeRunsSumIntoTheTotal)
{
    FakeClock clock;
    CProfileManager m;
    int64_t now = 0;
    // The runs cover 0 to 2.0, 9.0 to 9.5 and 16.5 to 20.75 ms on the fake counter, so the total
    // is 2.0 + 0.5 + 4.25 = 6.75 and the last run is 4.25.
    for (int64_t runNs : {2000000, 500000, 4250000})
    {
        m.Begin("step");
        now += runNs;
        clock.SetCounter(now);
        m.End();
        now += 7000000; // time between runs counts for nothing
        clock.SetCounter(now);
    }
    // This pointer is read again after "outer" has joined the root's children, ahead of "step" by
    // name, so adding a sibling must leave existing nodes where they are.
    const CProfileNode* step = m.GetRoot()->GetChildAt(0);
    EXPECT_EQ(step->GetCount(), 3u);
    EXPECT_DOUBLE_EQ(step->GetTotal(), 6.75);
    EXPECT_DOUBLE_EQ(step->GetLast(), 4.25);
    // The same name under another parent is another step.
    m.Begin("outer");
    m.Begin("step");
    m.End();
    m.End();
    EXPECT_EQ(m.GetRoot()->GetChildCount(), 2);
    EXPECT_EQ(step->GetCount(), 3u);
}

TEST(CProfileManager, ChildrenAreKeptInNameOrder)
{
    CProfileManager m;
    for (const char* name : {"b", "a", "B", "ab"})
    {
        m.Begin(name);
        m.End();
    }
    std::vector<std::string> names;
    for (int i = 0; i < m.GetRoot()->GetChildCount(); ++i)
        names.push_back(m.GetRoot()->GetChildAt(i)->GetName());
    // Names compare by character code, so 'B' (66) comes before 'a' (97), and "a" comes before the
    // longer "ab". The order in which the steps were begun plays no part.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "ab", "b"}));
}

TEST(CProfileManager, EndTooManyAndResetLeaveAUsableProfile)
{
    CProfileManager m;
    m.End(); // nothing open: nothing happens
    EXPECT_EQ(m.GetCurrent(), m.GetRoot());

    m.Begin("open");
    m.Begin("inner");
    // The view root now points at "inner", a node that the Reset discards; it has to fall back to
    // the root just as the current step does.
    m.SetViewRoot(m.GetCurrent());
    // Reset with brackets open: the tree is gone, so nothing may still point into it.
    m.Reset();
    EXPECT_EQ(m.GetRoot()->GetChildCount(), 0);
    EXPECT_EQ(m.GetCurrent(), m.GetRoot());
    EXPECT_EQ(m.GetViewRoot(), m.GetRoot());
    // The brackets opened before the Reset are forgotten, so this End has nothing to close. The
    // current step stays at the root, and the next Begin adds its node there.
    m.End();
    m.Begin("again");
    m.End();
    EXPECT_EQ(m.GetRoot()->GetChildCount(), 1);
}

TEST(CProfileManager, NamesAndViewRoot)
{
    CProfileManager m;
    EXPECT_EQ(m.GetName(), "ProfileSample");
    m.SetName("Thread:7");
    EXPECT_EQ(m.GetName(), "Thread:7");
    // An empty name brings the default back instead of leaving the profile without a name.
    m.SetName("");
    EXPECT_EQ(m.GetName(), "ProfileSample");
    m.Begin("A");
    m.End();
    // Null stands for the root, so GetViewRoot still gives a real node afterwards.
    m.SetViewRoot(nullptr);
    EXPECT_EQ(m.GetViewRoot(), m.GetRoot());
    m.SetViewRoot(m.GetRoot()->GetChildAt(0));
    EXPECT_EQ(m.GetViewRoot()->GetName(), "A");
}

TEST(CProfile, EachThreadGetsItsOwnNamedProfile)
{
    CProfile* p = CProfile::GetInstance();
    EXPECT_EQ(p, CProfile::GetInstance());
    // Other tests may already have left profiles in the shared instance, so the counts below are
    // compared with this number and not with zero.
    const int before = p->GetManagerCount();
    // An End on a thread that never began anything makes no profile.
    OnNewThread([&] { p->End(); });
    EXPECT_EQ(p->GetManagerCount(), before);

    // The thread has ended by the time its ID comes back, yet its profile stays in the instance
    // and can be examined from here.
    const DWORD t1 = OnNewThread([&] {
        p->Begin("GameLogicThread::Process");
        p->Begin("ProcessServerPacket");
        p->End();
        p->End();
    });
    const DWORD t2 = OnNewThread([&] {
        p->Begin("GameObj::SendSeeOther()");
        p->End();
    });
    EXPECT_EQ(p->GetManagerCount(), before + 2);
    CProfileManager* m1 = ManagerOf(t1);
    CProfileManager* m2 = ManagerOf(t2);
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m1->GetName(), "Thread:" + std::to_string(t1));
    EXPECT_EQ(m1->GetRoot()->GetChildAt(0)->GetName(), "GameLogicThread::Process");
    EXPECT_EQ(m1->GetRoot()->GetChildAt(0)->GetChildAt(0)->GetName(), "ProcessServerPacket");
    EXPECT_EQ(m2->GetRoot()->GetChildAt(0)->GetName(), "GameObj::SendSeeOther()");
    EXPECT_EQ(p->GetManagerAt(p->GetManagerCount()), nullptr);
    EXPECT_EQ(p->GetManagerAt(-1), nullptr);
}

TEST(CProfileListView, RowsInThreeOrders)
{
    FakeClock clock;
    CProfile* p = CProfile::GetInstance();
    const DWORD tid = OnNewThread([&] {
        int64_t now = 0;
        auto pass = [&](int64_t ms) {
            now += ms * 1000000;
            clock.SetCounter(now);
        };
        // "slow": 1 run of 20 ms holding "mid": 2 runs of 3 ms; "busy": 6 runs of 1 ms.
        p->Begin("slow");
        // These 14 ms and the two 3 ms runs of "mid" make up the 20 ms of "slow", since a step's
        // time contains that of its children.
        pass(14);
        for (int r = 0; r < 2; ++r)
        {
            p->Begin("mid");
            pass(3);
            p->End();
        }
        p->End();
        for (int r = 0; r < 6; ++r)
        {
            p->Begin("busy");
            pass(1);
            p->End();
        }
    });

    CProfileListView view;
    view.Refresh();
    // Depth first, each step before its children, children by name.
    // By average: slow 20, mid 3, busy 1.
    const auto byAverage = RowsOf(view, 0, tid);
    ASSERT_EQ(byAverage.size(), 3u);
    EXPECT_EQ(byAverage[0]->Name, "slow");
    EXPECT_DOUBLE_EQ(byAverage[0]->Average, 20.0);
    EXPECT_EQ(byAverage[1]->Name, "mid");
    EXPECT_DOUBLE_EQ(byAverage[1]->Average, 3.0);
    EXPECT_DOUBLE_EQ(byAverage[1]->Last, 3.0);
    EXPECT_EQ(byAverage[2]->Name, "busy");

    // The lists also hold rows of other threads, whose values are unknown here, so only the equal
    // lengths, the null results outside the range and the descending order are checked.
    for (int type : {0, 1, 2})
    {
        EXPECT_EQ(view.GetCount(type), view.GetCount(0));
        EXPECT_EQ(view.GetNode(type, view.GetCount(type)), nullptr);
        EXPECT_EQ(view.GetNode(type, -1), nullptr);
        for (int i = 1; i < view.GetCount(type); ++i)
        {
            const tagNodeValue* prev = view.GetNode(type, i - 1);
            const tagNodeValue* cur = view.GetNode(type, i);
            if (type == 1)
                EXPECT_GE(prev->Total, cur->Total);
            else if (type == 2)
                EXPECT_GE(prev->Count, cur->Count);
            else
                EXPECT_GE(prev->Average, cur->Average);
        }
    }
    // Any other type is the list by average time.
    EXPECT_EQ(view.GetNode(7, 0), view.GetNode(0, 0));
    EXPECT_EQ(view.GetNode(-1, 0), view.GetNode(0, 0));

    // The run counts are 6, 2 and 1, which turns the order by average around.
    const auto byCount = RowsOf(view, 2, tid);
    ASSERT_EQ(byCount.size(), 3u);
    EXPECT_EQ(byCount[0]->Name, "busy");
    EXPECT_EQ(byCount[0]->Count, 6u);
    EXPECT_EQ(byCount[1]->Name, "mid");
    EXPECT_EQ(byCount[2]->Name, "slow");
    // By total: slow 20, busy 6, mid 6 (the last two in either order).
    const auto byTotal = RowsOf(view, 1, tid);
    EXPECT_EQ(byTotal[0]->Name, "slow");
    EXPECT_DOUBLE_EQ(byTotal[1]->Total, 6.0);
    EXPECT_DOUBLE_EQ(byTotal[2]->Total, 6.0);
    for (const tagNodeValue* r : byCount)
    {
        EXPECT_EQ(r->ThreadID, tid);
        EXPECT_DOUBLE_EQ(r->Average, r->Total / r->Count);
    }

    // The same rows after a second refresh: nothing is counted twice.
    view.Refresh();
    EXPECT_EQ(RowsOf(view, 2, tid).size(), 3u);
}

TEST(CProfileListView, DumpRows)
{
    tagNodeValue row;
    row.ThreadID = 1234;
    row.Name = "GameObj::SendSeeOther()";
    row.Last = 1.5;
    row.Average = 0.25;
    row.Total = 3;
    row.Count = 12;
    // The ID and the count are written as whole numbers and the three times with six decimals, so
    // a total of 3 becomes 3.000000.
    EXPECT_EQ(CProfileListView::FormatDumpRow(row), "1234\tGameObj::SendSeeOther()\t1.500000\t0.250000\t3.000000\t12");
    EXPECT_STREQ(CProfileListView::DumpHeader(), "TID\tName\tLastCountValue\tAvgValue\tTotalValue\tCallTimes");

    CProfile* p = CProfile::GetInstance();
    const DWORD tid = OnNewThread([&] {
        p->Begin("DumpStep");
        p->End();
    });
    CProfileListView view;
    view.Refresh();
    const std::string text = view.GetDumpText(0);
    // A backward search that starts at position 0 can only match at the very beginning, so this
    // asks whether the text starts with the header line.
    EXPECT_EQ(text.rfind("TID\tName\tLastCountValue\tAvgValue\tTotalValue\tCallTimes\n", 0), 0u);
    // The leading line break ties the ID to the start of a row, so that 12 is not found inside
    // 112. The times are left out because this test runs on the real clock.
    EXPECT_NE(text.find("\n" + std::to_string(tid) + "\tDumpStep\t"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

TEST(CProfileListView, RefreshWhileThreadsProfile)
{
    // Threads keep adding new steps (their child lists grow and move) while
    // the view copies the trees: the lock keeps the copy from reading freed memory.
    CProfile* p = CProfile::GetInstance();
    std::atomic<bool> stop{false};
    std::atomic<int> brackets{0};
    std::vector<std::thread> workers;
    // Each worker takes w by value, because the loop variable changes while the threads run. The
    // flags and p are captured by reference and outlive the joins below.
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; !stop.load(); ++i)
            {
                p->Begin("frame");
                // The remainder limits each worker to 2000 different steps under "frame", so i =
                // 2003 uses the name ending in _3 again and the trees stop growing. The text is a
                // temporary that is gone after this statement, so a Begin that kept the bare
                // pointer would be left with a dangling one.
                p->Begin(("w" + std::to_string(w) + "_" + std::to_string(i % 2000)).c_str());
                p->End();
                p->End();
                ++brackets;
            }
        });
    CProfileListView view;
    // Refresh for as long as the workers need to make a few thousand brackets
    // (bounded, for a loaded machine).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Goes on until both 200 refreshes and 3000 brackets are reached, or until the deadline
    // passes; if the brackets fell short by then, the check after the joins reports it.
    for (int r = 0; (r < 200 || brackets.load() < 3000) && std::chrono::steady_clock::now() < deadline; ++r)
    {
        view.Refresh();
        for (int i = 0; i < view.GetCount(1); ++i)
            ASSERT_FALSE(view.GetNode(1, i)->Name.empty());
    }
    // Has to come before the joins, since the workers loop until they see it.
    stop = true;
    for (std::thread& t : workers)
        t.join();
    // A last copy with no thread running. Each of the three workers has a profile of its own with
    // "frame" and at least one step in it, which makes 3 × 2 = 6 rows or more.
    view.Refresh();
    EXPECT_GE(brackets.load(), 3000);
    EXPECT_GE(view.GetCount(0), 6); // at least "frame" and one step per worker
}
