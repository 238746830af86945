#include "PassBudget.h"

namespace
{
// A cheaper step moves the estimate by this share of the difference.
constexpr double kEaseDown = 1.0 / 8;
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
    const double cost = nowMs - m_LastMs;
    m_LastMs = nowMs;
    ++m_Taken;
    if (cost > m_EstimateMs)
        m_EstimateMs = cost;
    else
        m_EstimateMs += (cost - m_EstimateMs) * kEaseDown;
}

bool PassBudget::HasRoom() const
{
    return m_Taken == 0 || m_LastMs - m_BeginMs + m_EstimateMs < m_BudgetMs;
}
