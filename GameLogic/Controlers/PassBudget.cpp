#include "PassBudget.h"

#include <algorithm>

namespace
{
// The share of the difference by which a step moves the estimate.
constexpr double kMeanShare = 1.0 / 8;
} // namespace

void PassBudget::Begin(double nowMs, double budgetMs)
{
    m_BeginMs = nowMs;
    m_LastMs = nowMs;
    m_BudgetMs = budgetMs;
    m_Taken = 0;
}

void PassBudget::Took(double nowMs)
{
    const double cost = std::min(nowMs - m_LastMs, m_BudgetMs);
    m_LastMs = nowMs;
    ++m_Taken;
    m_EstimateMs = m_Measured ? m_EstimateMs + (cost - m_EstimateMs) * kMeanShare : cost;
    m_Measured = true;
}

bool PassBudget::HasRoom() const
{
    return m_Taken == 0 || m_LastMs - m_BeginMs + m_EstimateMs < m_BudgetMs;
}
