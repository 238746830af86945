#pragma once
// The time one logic pass gives a piece of work that is done in steps of
// varying cost (the players' save packets of a backup, one a step): a step is
// begun only while the pass's time so far and the expected cost of a step end
// before the budget is spent, so that the pass passes its budget only by what
// a step costs above the estimate. The first step of a pass is always taken,
// so that the work ends however small the budget.
//
// The expected cost is a running mean of the steps measured, from one pass to
// the next (each step moves it an eighth of the way). A step is counted at
// most as the whole budget: a step that the machine held up (another process
// ran meanwhile) does not make the passes after it take one step each.
//
// Times are in milliseconds on any clock; the caller reads it once as the
// pass begins and once after each step.
class PassBudget
{
public:
    // A pass begins at `nowMs` with `budgetMs` to give.
    void Begin(double nowMs, double budgetMs);
    // A step ended at `nowMs`: its cost (since the last step ended, or since
    // the pass began) updates the estimate.
    void Took(double nowMs);
    // Whether another step may begin in this pass.
    bool HasRoom() const;

    double GetEstimateMs() const { return m_EstimateMs; }
    // The steps taken in this pass.
    int GetTakenCount() const { return m_Taken; }

private:
    double m_BeginMs = 0;
    double m_LastMs = 0;
    double m_BudgetMs = 0;
    double m_EstimateMs = 0;
    bool m_Measured = false; // a step was measured: the estimate holds
    int m_Taken = 0;
};
