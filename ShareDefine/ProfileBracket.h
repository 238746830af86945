#pragma once
// One profiler bracket around a step of a pass: opened only while profiling is
// on, then closed on every way out of the step, even when profiling was
// switched off meanwhile, so that the thread's tree never loses its balance.
#include "ServerCommon.h"
#include "foundation/CProfile.h"

class ProfileBracket
{
public:
    explicit ProfileBracket(const char* name)
    {
        if (IsProfileEnabled())
        {
            CProfile::GetInstance()->Begin(name);
            m_Open = true;
        }
    }
    ~ProfileBracket()
    {
        if (m_Open)
            CProfile::GetInstance()->End();
    }
    ProfileBracket(const ProfileBracket&) = delete;
    ProfileBracket& operator=(const ProfileBracket&) = delete;

private:
    bool m_Open = false;
};
