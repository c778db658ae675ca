/*
 * Copies the context globals into a lookup context and hands it, with the data context and the
 * parent widget, to the kit's own runLookup, so a lookup runs on the values the globals held at
 * the call.
 */
#include "common/ui/lookupcall.h"

#include "dictionary/globals.h"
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

ui::LookupCall lookupCall(DataContext& ctx, const QWidget* parent)
{
    return ui::callFrom(ctx, parent, currentLookupContext());
}

bool runLookup(DataContext& ctx, const LookupDefinition& def, QWidget* parent)
{
    return ui::runLookup(lookupCall(ctx, parent), def, parent);
}

}  // namespace vlk::common
