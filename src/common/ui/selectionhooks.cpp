/*
 * Holds one shared table of lookup functions and fills it with wrappers that open the program's
 * selection windows. Wiring must run before a window calls through the table, because an entry
 * that is still empty counts as a cancelled lookup. Registration does the wiring and then walks
 * the lookup definitions to note what each choice list offers, without opening a window.
 */
#include "common/ui/selectionhooks.h"

#include "common/ui/breedinggroupwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/equipmentlookups.h"
#include "common/ui/feedinglookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "common/ui/planlookups.h"
#include "common/ui/servicelookups.h"
#include "common/ui/ticklistwindows.h"
#include "common/ui/worktablelookups.h"

#include "runtime/datacontext.h"
#include "ui/recordsadded.h"

namespace vlk::common {

// The local static is created on the first call and lives until the program ends, so references to
// it stay valid and see entries that are assigned later.
SelectionLookups& selectionLookups()
{
    static SelectionLookups lookups;
    return lookups;
}

void wireSelectionLookups()
{
    // The wrappers capture nothing and build their definition anew at each call, so no state
    // carries over from one opening to the next. Calling this function again just assigns the same
    // entries.
    SelectionLookups& l = selectionLookups();
    l.SelFlock = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelFlock(), parent); };
    l.SelFlockBreed = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelFlockBreed(), parent); };
    l.SelSystemCode = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelSystemCode(), parent); };
    l.SelUserCode = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelUserCode(), parent); };
    l.SelBreedingGroup = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelBreedingGroup(), parent); };
    l.SelProductionGroup = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelProductionGroup(), parent); };
    l.SelFeedingGroup = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelFeedingGroup(), parent); };
    l.SelEweFamily = [](DataContext& ctx, QWidget* parent) { return runLookup(ctx, SelEweFamily(), parent); };
    // The tick lists answer with a Response rather than a bool; anything but Completed is reported
    // as false, the same as a cancelled lookup.
    l.SelMultipleBreedingGroups = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleBreedingGroups(ctx, {}, parent) == Response::Completed;
    };
    l.SelMultipleProductionGroups = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleProductionGroups(ctx, std::nullopt, {}, {}, parent) == Response::Completed;
    };
    l.SelMultipleFeedingGroups = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleFeedingGroups(ctx, {}, {}, parent) == Response::Completed;
    };
    l.SelMultipleWhereIsAnimal = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleWhereIsAnimal(ctx, parent) == Response::Completed;
    };
}

bool callLookup(const SelectionLookup& lookup, DataContext& ctx, QWidget* parent)
{
    // The request is set before the test and taken back when the lookup is empty, so that a Select
    // request is not left behind for the next procedure to act on.
    ctx.GLOBALREQUEST = Request::Select;
    if (!lookup) {
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return false;
    }
    return lookup(ctx, parent);
}

void registerSelectionProcedures(ui::ProcedureRegistry&)
{
    wireSelectionLookups();
    // What the lookups and tick lists offer: the table each lists, or the
    // one its work-table rows are filled from.
    using Lookup = ui::LookupDefinition (*)();
    // Plain function pointers, so each entry must be a builder that takes no arguments and returns
    // a LookupDefinition. A new lookup has to be added here for its choice list to be noted.
    const Lookup lookups[] = {
        SelSystemCode,     SelUserCode,          SelBreedCode,           SelICARBreedCode,
        SelDispensaryItem, SelBodyPart,          SelHealthActivity,      SelAppSpecieCode,
        SelAccessaryEquipment, SelFeedingMaterial, SelFeedingMaterialSupplier, SelFeedingMaterialBuyer,
        SelFlock,          SelFlockOperator,     SelFlockBreed,          SelFeedingGroup,
        SelProductionGroup, SelBreedingGroup,    SelProjectPlan,         SelProjectPlanTemplate,
        SelMating,         SelLambing,           SelFlaskCanister,       SelSemenSupplier,
        SelSemenSupplierAgent, SelBuyer,         SelSeller,              SelEweFamily,
        SelMortalityReason,    SelanAnimal};
    for (const Lookup lookup : lookups) {
        const ui::LookupDefinition def = lookup();
        const QString procedure = QString::fromStdString(def.procedure);
        ui::noteChoiceList(procedure, def.offered());
        // A definition with a detail has a second list, noted under the same procedure name plus a
        // suffix so that the two do not share one name.
        if (def.detail) ui::noteChoiceList(procedure + ui::secondListSuffix(), def.detail->offered());
    }
    noteTickLists();
    noteBreedingGroupTickList();
}

}  // namespace vlk::common
