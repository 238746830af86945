#include "SightSettings.h"

#include <string>

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "foundation/CConfigEx.h"

namespace
{
// Built once: the refresh reads them for every object of every frame.
const std::string kNewViewRefresh = "cbNewViewRefresh";
const std::string kSpreadView = "chkSpreadView";
const std::string kVisionFix = "chkVisionFix";
const std::string kViewListMax = "edtViewListMax";

CConfigEx& Table()
{
    return *curGameWorldManager()->GetConfigEx();
}
} // namespace

bool SightSettings::NewViewRefresh()
{
    return Table().GetBool(kNewViewRefresh, false);
}

bool SightSettings::SpreadView()
{
    return Table().GetBool(kSpreadView, false);
}

bool SightSettings::VisionFix()
{
    return Table().GetBool(kVisionFix, false);
}

int SightSettings::ViewListMax()
{
    return Table().GetInt(kViewListMax, 0);
}
