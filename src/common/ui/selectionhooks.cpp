#include "common/ui/selectionhooks.h"

#include "common/ui/breedinggroupwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/ticklistwindows.h"
#include "common/ui/worktablelookups.h"

#include <QDialog>

#include "runtime/datacontext.h"

namespace vlk::common {

namespace {
constexpr std::uint8_t SelectRequest = 4;
DialogDriver& driver()
{
    static DialogDriver d;
    return d;
}
}  // namespace

SelectionLookups& selectionLookups()
{
    static SelectionLookups lookups;
    return lookups;
}

void wireSelectionLookups()
{
    SelectionLookups& l = selectionLookups();
    l.SelFlock = [](DataContext& ctx, QWidget* parent) { return SelFlock(ctx, parent); };
    l.SelFlockBreed = [](DataContext& ctx, QWidget* parent) { return SelFlockBreed(ctx, parent); };
    l.SelSystemCode = [](DataContext& ctx, QWidget* parent) { return SelSystemCode(ctx, parent); };
    l.SelUserCode = [](DataContext& ctx, QWidget* parent) { return SelUserCode(ctx, parent); };
    l.SelBreedingGroup = [](DataContext& ctx, QWidget* parent) { return SelBreedingGroup(ctx, parent); };
    l.SelProductionGroup = [](DataContext& ctx, QWidget* parent) { return SelProductionGroup(ctx, parent); };
    l.SelFeedingGroup = [](DataContext& ctx, QWidget* parent) { return SelFeedingGroup(ctx, parent); };
    l.SelEweFamily = [](DataContext& ctx, QWidget* parent) { return SelEweFamily(ctx, parent); };
    l.SelMultipleBreedingGroups = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleBreedingGroups(ctx, {}, parent) == 1;
    };
    l.SelMultipleProductionGroups = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleProductionGroups(ctx, std::nullopt, {}, {}, parent) == 1;
    };
    l.SelMultipleFeedingGroups = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleFeedingGroups(ctx, {}, {}, parent) == 1;
    };
    l.SelMultipleWhereIsAnimal = [](DataContext& ctx, QWidget* parent) {
        return SelMultipleWhereIsAnimal(ctx, parent) == 1;
    };
}

bool callLookup(const SelectionLookup& lookup, DataContext& ctx, QWidget* parent)
{
    ctx.GLOBALREQUEST = SelectRequest;
    if (!lookup) {
        ctx.GLOBALREQUEST = 0;
        ctx.GLOBALRESPONSE = 2;
        return false;
    }
    return lookup(ctx, parent);
}

void setDialogDriver(DialogDriver d) { driver() = std::move(d); }

int runModal(QDialog& dialog)
{
    if (driver()) return driver()(dialog);
    return dialog.exec();
}

void registerSelectionProcedures(ui::ProcedureRegistry&)
{
    wireSelectionLookups();
}

}  // namespace vlk::common
