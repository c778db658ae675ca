#include "common/ui/lookupcall.h"

#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "ui/procedurewindow.h"

namespace vlk::common {

ui::LookupContext currentLookupContext()
{
    const dict::GblData& g = dict::GBL;
    ui::LookupContext c;
    c.category = g.CATEGORY;
    c.breed = g.BRDCODE;
    c.flock = g.FLKNUMB;
    c.animal = g.ANIMNUMB;
    c.lactation = g.LACTNUMB;
    c.sire = g.SIRENUMB;
    c.sendGroup = g.SENDGROUP;
    c.filterType = g.FILTYPE;
    return c;
}

ui::LookupCall lookupCall(DataContext& ctx)
{
    return ui::LookupCall{ctx, currentLookupContext(), ui::settingsPathOf(dict::currentSettingsFile())};
}

bool runLookup(DataContext& ctx, const LookupDefinition& def, QWidget* parent)
{
    return ui::runLookup(lookupCall(ctx), def, parent);
}

}  // namespace vlk::common
