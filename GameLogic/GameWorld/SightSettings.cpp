/*
 * Fetches the sight settings by key from the current map's configuration, with a default for each
 * missing key. A full read fills a fresh struct; the choice of refresh procedure can also be read
 * alone, at the cost of one lookup instead of four.
 */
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
} // namespace

SightSettings SightSettings::Read(CConfigEx& config)
{
    SightSettings settings;
    settings.NewViewRefresh = config.GetBool(kNewViewRefresh, false);
    settings.SpreadView = config.GetBool(kSpreadView, false);
    settings.VisionFix = config.GetBool(kVisionFix, false);
    settings.ViewListMax = config.GetInt(kViewListMax, 0);
    return settings;
}

// Precondition: a current map manager that has a settings table, since both are dereferenced
// directly.
SightSettings SightSettings::ReadCurrent()
{
    return Read(*curGameWorldManager()->GetConfigEx());
}

bool SightSettings::ReadNewViewRefresh()
{
    return curGameWorldManager()->GetConfigEx()->GetBool(kNewViewRefresh, false);
}
