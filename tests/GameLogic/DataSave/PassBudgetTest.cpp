// The budget of a pass over steps of varying cost: how many steps each pass
// begins, and how long it is held, for runs of step costs measured on a clock
// the test moves.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "GameLogic/Controlers/PassBudget.h"

namespace
{
struct Passes
{
    std::vector<int> Steps;    // the steps each pass began
    std::vector<double> Holds; // how long each pass was held, in ms
};

// Runs passes over the steps (their costs in ms, in order) until all are
// taken; the budget is kept from pass to pass, as the gathering keeps it.
Passes RunPasses(PassBudget& budget, double budgetMs, const std::vector<double>& costs)
{
    Passes out;
    double now = 1000;
    size_t next = 0;
    while (next < costs.size())
    {
        const double begin = now;
        budget.Begin(now, budgetMs);
        int steps = 0;
        while (next < costs.size() && budget.HasRoom())
        {
            now += costs[next++];
            budget.Took(now);
            ++steps;
        }
        out.Steps.push_back(steps);
        out.Holds.push_back(now - begin);
        now += 33; // the rest of the pass and the wait for the next
    }
    return out;
}
} // namespace

TEST(PassBudget, APassBeginsAStepOnlyIfItsExpectedCostEndsWithinTheBudget)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double budgetMs;
        std::vector<double> costs;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"steady steps fill the budget without passing it", 0.5,
         {0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09}, {5, 5, 2}},
        // Taking steps while time is left would begin the third at 0.4 ms
        // and hold the pass 0.6 ms.
        {"a step that would end past the budget waits for the next pass", 0.5, {0.2, 0.2, 0.2, 0.2, 0.2},
         {2, 2, 1}},
        {"a step dearer than the budget still goes, alone", 0.5, {0.7, 0.7, 0.7}, {1, 1, 1}},
        {"no budget: one step a pass", 0, {0.01, 0.01, 0.01}, {1, 1, 1}},
        {"an endless budget: everything in one pass", inf, {0.3, 0.3, 0.3, 0.3}, {4}},
        // The held-up step counts as 0.5 ms and moves the estimate an eighth
        // of the way: the next pass begins 5 steps, not one.
        {"a step the machine held up counts as the budget", 0.5, {0.09, 5.0, 0.09, 0.09, 0.09, 0.09, 0.09, 0.09},
         {2, 5, 1}},
    };
    for (const Case& c : cases)
    {
        PassBudget budget;
        const Passes passes = RunPasses(budget, c.budgetMs, c.costs);
        EXPECT_EQ(passes.Steps, c.steps) << c.what;
        if (c.budgetMs > 0 && c.costs[0] < c.budgetMs && c.costs == std::vector<double>(c.costs.size(), c.costs[0]))
        {
            for (double hold : passes.Holds)
                EXPECT_LT(hold, c.budgetMs) << c.what << ": steady steps never hold a pass past its budget";
        }
    }
}

// The estimate is the first step's cost, then a running mean that each step
// moves an eighth of the way, a step counted at most as the budget.
TEST(PassBudget, TheEstimateIsARunningMeanOfTheSteps)
{
    PassBudget budget;
    budget.Begin(0, 10);
    budget.Took(0.8);
    EXPECT_DOUBLE_EQ(budget.GetEstimateMs(), 0.8);
    budget.Took(1.0); // a step of 0.2
    EXPECT_DOUBLE_EQ(budget.GetEstimateMs(), 0.8 - 0.6 / 8);
    budget.Took(12.5); // a step of 11.5, counted as 10
    EXPECT_DOUBLE_EQ(budget.GetEstimateMs(), 0.725 + (10 - 0.725) / 8);
    EXPECT_EQ(budget.GetTakenCount(), 3);
}
