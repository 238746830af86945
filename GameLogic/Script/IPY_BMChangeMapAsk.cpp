/*
 * Generates the getters and setters from the header's rows; script writes go straight into the
 * bound request.
 */
#include "IPY_BMChangeMapAsk.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/World/BMChangeMapAsk.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DEFINE_FRAME(IPY_BMChangeMapAsk, BMChangeMapAsk)

#define IPY_VIEW IPY_BMChangeMapAsk
#define IPY_BOUND a
IPY_DEFINE(IPY_BMCHANGEMAPASK_ROWS)
