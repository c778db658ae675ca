/*
 * Opens the selection windows that the master record's rules and fields ask for and turns each
 * window's answer into one common result. A caller names the lookup and gives a filter, and gets
 * number, code and description back, or nothing if no row was chosen. Most windows return the
 * chosen record, while the animal window and the tick list pass their filter or result through
 * shared globals and context records, so the order of steps matters there.
 */
#include "animals/ui/masterrecordlookups.h"

#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/selanimals.h"
#include "common/ui/ticklistwindows.h"
#include "common/ui/worktablelookups.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Makes a string of its own from the clipped field, so the result does not depend on the record
// buffer it came from.
std::string text(std::string_view stored)
{
    return std::string(clip(stored));
}

}  // namespace

std::optional<Chosen> MasterLookupWindows::choose(Lookup which, const LookupFilter& filter)
{
    ui::LookupContext context;
    // The context has to be filled before callFrom, which builds the call from it. The sex is not
    // part of it and is used by the animal lookup alone.
    context.category = filter.category;
    context.breed = filter.breed;
    context.flock = filter.flock;
    const ui::LookupCall call = ui::callFrom(ctx_, parent_, context);
    switch (which) {
        // A flock has no code, so that part stays empty.
        case Lookup::SelFlock:
            if (const auto r = ui::choose<HDATA01A>(call, common::SelFlock(), parent_))
                return Chosen{r->HRDNUMB, {}, text(r->HERDNAME)};
            return std::nullopt;
        // Gives no description; a caller that needs the breed's name must get it elsewhere.
        case Lookup::SelFlockBreed:
            if (const auto r = ui::choose<HDATA01B>(call, common::SelFlockBreed(), parent_))
                return Chosen{r->BRDNUMB, text(r->BRDCODE), {}};
            return std::nullopt;
        case Lookup::SelEweFamily:
            if (const auto r = common::chooseEweFamily(call, filter.flock, parent_))
                return Chosen{r->CFAMNUMB, text(r->FAMILY), {}};
            return std::nullopt;
        case Lookup::SelSystemCode:
            if (const auto r = ui::choose<GDATA02A>(call, common::SelSystemCode(), parent_))
                return Chosen{r->SCNUMBER, text(r->SYSCODE), text(r->SCDESCRIP)};
            return std::nullopt;
        case Lookup::SelUserCode:
            if (const auto r = ui::choose<GUSER01A>(call, common::SelUserCode(), parent_))
                return Chosen{r->UCNUMBER, text(r->USERCODE), text(r->UCDESCRIP)};
            return std::nullopt;
        case Lookup::SelProductionGroup:
            if (const auto r = ui::choose<HDATA06A>(call, common::SelProductionGroup(), parent_))
                return Chosen{r->GROUPNUMB, text(r->GROUPCODE), text(r->GROUPDESC)};
            return std::nullopt;
        case Lookup::SelFeedingGroup:
            if (const auto r = ui::choose<HDATA07A>(call, common::SelFeedingGroup(), parent_))
                return Chosen{r->GROUPNUMB, text(r->GROUPCODE), text(r->GROUPDESC)};
            return std::nullopt;
        case Lookup::SelAnimals: {
            // The animal lookup reads its sex from the globals as it opens.
            const std::string kept = GBL.FILTYPE;
            // Turns the single letter into a string, so 'M' becomes "M".
            GBL.FILTYPE = std::string(1, filter.gender);
            const bool chosen = common::SelAnimals(ctx_, ctx_.errors().port(), parent_);
            // Restored before the answer is tested, so a cancelled window leaves the global as it
            // was too.
            GBL.FILTYPE = kept;
            if (!chosen) return std::nullopt;
            // The window reports just yes or no; the animal itself is the current record of
            // ZADATA01AZ and is copied out at once.
            const auto& animal = ctx_.access<ZADATA01AZ>().rec();
            return Chosen{animal.ANIMNUMB, text(animal.IDENNUMB), text(animal.NAME)};
        }
    }
    // Reached when the value matches none of the cases.
    return std::nullopt;
}

// An empty list can mean that the window was cancelled or that nothing was ticked; the caller
// cannot tell which.
std::vector<std::uint16_t> MasterLookupWindows::tickSystemCodes(std::string_view category, std::string_view breed)
{
    // Rows left from an earlier tick list would otherwise count as ticked.
    GQU.SCDC.clear();
    std::vector<std::uint16_t> ticked;
    if (common::SelMultipleSystemCodes(ctx_, category, breed, parent_) != Response::Completed) return ticked;
    for (const ScdcRow& row : GQU.SCDC) ticked.push_back(row.SCNUMBER);
    GQU.SCDC.clear();
    return ticked;
}

}  // namespace vlk::animals
