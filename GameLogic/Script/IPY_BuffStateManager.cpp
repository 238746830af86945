#include "IPY_BuffStateManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "IPY_Buff.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
// A position of the effect entries that a getter reads: one outside the
// entries is the script's error.
int EffectIndex(const CBuffStateManager& m, int index)
{
    if (!(index >= 0 && index < m.GetEffectCount()))
        PyAssertFail("index >= 0 && index < this->GetEffectCount()");
    return index;
}
} // namespace

IPY_DEFINE_FRAME(IPY_BuffStateManager, CBuffStateManager)

#define IPY_VIEW IPY_BuffStateManager
#define IPY_BOUND m
IPY_DEFINE(IPY_BUFFSTATEMANAGER_ROWS)
