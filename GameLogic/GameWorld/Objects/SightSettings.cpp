#include "SightSettings.h"

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "foundation/CConfigEx.h"

namespace
{
// Handles: the refresh reads these keys for every object of every frame, and
// the table finds and converts their values once per load and selection.
const CConfigEx::Key kNewViewRefresh("cbNewViewRefresh");
const CConfigEx::Key kSpreadView("chkSpreadView");
const CConfigEx::Key kVisionFix("chkVisionFix");
const CConfigEx::Key kViewListMax("edtViewListMax");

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
