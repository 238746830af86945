#include "SightSettings.h"

#include "GameObj.h"
#include "IGameObjWorld.h"
#include "foundation/CConfigEx.h"

namespace
{
// Handles: the refresh reads these keys for every object of every frame, and
// the table finds and converts their values once per load and selection.
const CConfigEx::Key kNewViewRefresh("cbNewViewRefresh");
const CConfigEx::Key kSpreadView("chkSpreadView");
const CConfigEx::Key kVisionFix("chkVisionFix");
const CConfigEx::Key kViewListMax("edtViewListMax");
} // namespace

CConfigEx& SightSettings::Table()
{
    return GameObj::GetWorld()->GetSettingsTable();
}

bool SightSettings::NewViewRefresh(CConfigEx& table)
{
    return table.GetBool(kNewViewRefresh, false);
}

bool SightSettings::SpreadView(CConfigEx& table)
{
    return table.GetBool(kSpreadView, false);
}

bool SightSettings::VisionFix(CConfigEx& table)
{
    return table.GetBool(kVisionFix, false);
}

int SightSettings::ViewListMax(CConfigEx& table)
{
    return table.GetInt(kViewListMax, 0);
}

bool SightSettings::NewViewRefresh()
{
    return NewViewRefresh(Table());
}

bool SightSettings::SpreadView()
{
    return SpreadView(Table());
}

bool SightSettings::VisionFix()
{
    return VisionFix(Table());
}

int SightSettings::ViewListMax()
{
    return ViewListMax(Table());
}
