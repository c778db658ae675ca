/*
 * Opens the selection window that matches the requested kind and reduces the chosen record to one
 * common form of number, code and description. Most kinds go through the same lookup call with
 * their own table type and definition; the ewe family also passes the flock from the context, and
 * the animals use a separate window steered by a global. Cancelling gives nullopt for each kind,
 * so a caller needs one test for it.
 */
#include "common/ui/chosenrecords.h"

#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/selanimals.h"
#include "common/ui/servicelookups.h"
#include "common/ui/worktablelookups.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// Clips the stored field and copies it into a string of its own, so the result no longer depends
// on the record buffer it was read from.
std::string text(std::string_view stored)
{
    return std::string(clip(stored));
}

}  // namespace

std::optional<ChosenRecord> chooseRecordFor(DataContext& ctx, QWidget* parent, RecordLookup which,
                                            const ui::LookupContext& context, char sex)
{
    const ui::LookupCall call = ui::callFrom(ctx, parent, context);
    switch (which) {
        case RecordLookup::Flock:
            if (const auto r = ui::choose<HDATA01A>(call, SelFlock(), parent))
                return ChosenRecord{r->HRDNUMB, {}, text(r->HERDNAME)};
            return std::nullopt;
        case RecordLookup::FlockBreed:
            if (const auto r = ui::choose<HDATA01B>(call, SelFlockBreed(), parent))
                return ChosenRecord{r->BRDNUMB, text(r->BRDCODE), {}};
            return std::nullopt;
        case RecordLookup::EweFamily:
            if (const auto r = chooseEweFamily(call, static_cast<std::uint16_t>(context.flock), parent))
                return ChosenRecord{r->CFAMNUMB, text(r->FAMILY), {}};
            return std::nullopt;
        case RecordLookup::SystemCode:
            if (const auto r = ui::choose<GDATA02A>(call, SelSystemCode(), parent))
                return ChosenRecord{r->SCNUMBER, text(r->SYSCODE), text(r->SCDESCRIP)};
            return std::nullopt;
        case RecordLookup::UserCode:
            if (const auto r = ui::choose<GUSER01A>(call, SelUserCode(), parent))
                return ChosenRecord{r->UCNUMBER, text(r->USERCODE), text(r->UCDESCRIP)};
            return std::nullopt;
        case RecordLookup::ProductionGroup:
            if (const auto r = ui::choose<HDATA06A>(call, SelProductionGroup(), parent))
                return ChosenRecord{r->GROUPNUMB, text(r->GROUPCODE), text(r->GROUPDESC)};
            return std::nullopt;
        case RecordLookup::FeedingGroup:
            if (const auto r = ui::choose<HDATA07A>(call, SelFeedingGroup(), parent))
                return ChosenRecord{r->GROUPNUMB, text(r->GROUPCODE), text(r->GROUPDESC)};
            return std::nullopt;
        case RecordLookup::FlockOperator:
            if (const auto r = ui::choose<GUSER06A>(call, SelFlockOperator(), parent))
                return ChosenRecord{r->HOPRNUMB, text(r->HOPRIDEN), text(r->HOPRNAME)};
            return std::nullopt;
        case RecordLookup::Mating:
            // A mating is known by its number alone; both texts stay empty.
            if (const auto r = ui::choose<ADREP02A>(call, SelMating(), parent)) return ChosenRecord{r->OESNUMB, {}, {}};
            return std::nullopt;
        case RecordLookup::Animals: {
            // The animal lookup reads its sex from the globals as it opens.
            const std::string kept = GBL.FILTYPE;
            GBL.FILTYPE = std::string(1, sex);
            const bool chosen = SelAnimals(ctx, ctx.errors().port(), parent);
            // Restored before the result is tested, so a cancelled lookup leaves the global as it
            // was too. With "M" stored and 'F' asked for, the window opens under "F" and the
            // global is "M" again afterwards.
            GBL.FILTYPE = kept;
            if (!chosen) return std::nullopt;
            // A reference to the table's current record, where the lookup left its choice; the
            // texts are copied out of it in the next statement.
            const auto& animal = ctx.access<ZADATA01AZ>().rec();
            return ChosenRecord{animal.ANIMNUMB, text(animal.IDENNUMB), text(animal.NAME)};
        }
    }
    // Reached when the value of which matches none of the cases, and then answers like a cancelled
    // choice.
    return std::nullopt;
}

}  // namespace vlk::common
