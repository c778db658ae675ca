/*
 * Builds the animal list definition and opens it as a modal lookup whose rows are narrowed by a
 * filter the user edits. The window constructor passes its shared filter object to
 * keptAnimalFilter, may wrap the returned conditions with a gender test, and hands the result to a
 * filter button tied to the browse. SelAnimals owns the window for one run and reports only
 * whether a choice was completed.
 */
#include "common/ui/selanimals.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/selanimalfilters.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/focushighlight.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

ui::ListDefinition animalList()
{
    ui::ListDefinition list;
    list.table = &ZADATA01AZ::decl();
    list.procedure = "SelAnimals";
    list.caption = QStringLiteral("Select an Animal record");
    list.listTip = QStringLiteral("Browsing Master Animal Records");
    list.widthDlu = 340;
    list.heightDlu = 250;
    list.format = "25R(2)|M~Flk~C(0)@n_6@60L(2)|M~Identity Number~C(0)@s14@120L(2)|M~Name~C(0)@s30@45L(2)|M~Birth "
                  "Date~C(0)@d06B@20L(2)|M~Cat~C(0)@s4@24L(2)|M~Rating~@s6@";
    // The first six fields feed the six columns of the format string in the same order, so a
    // column added or moved there must be matched here. ANIMNUMB and NAMEEXT come last and have no
    // column.
    list.queue = {ADAMDZ::HRDNUMB,  ADAMDZ::IDENNUMB,  ADAMDZ::NAME,     ADAMDZ::BRTDATE,
                  ADAMDZ::CATEGORY, ADAMDZ::CLSRATING, ADAMDZ::ANIMNUMB, ADAMDZ::NAMEEXT};
    list.orders = {
        ui::BrowseOrder{QStringLiteral("Identity &Number"), ADAMDZ::IDENNUMBK, ui::LocatorKind::Entry,
                        ADAMDZ::IDENNUMB.index, {}, QStringLiteral("Find by Identity Number .:")},
        ui::BrowseOrder{QStringLiteral("&Animals Name"), ADAMDZ::NAMENAMEEXTK, ui::LocatorKind::Entry,
                        ADAMDZ::NAME.index, {}, QStringLiteral("Find by Name .:")},
        ui::BrowseOrder{QStringLiteral("Category"), ADAMDZ::CATEGORYK, ui::LocatorKind::Entry,
                        ADAMDZ::CATEGORY.index, {}, QStringLiteral("Find by Category .:")},
        ui::BrowseOrder{QStringLiteral("Rating"), ADAMDZ::CLSRATINGK, ui::LocatorKind::Entry,
                        ADAMDZ::CLSRATING.index, {}, QStringLiteral("Find by Classification Rating .:")},
    };
    return list;
}

ui::LookupSetup animalSetup(const QWidget* parent)
{
    ui::LookupSetup setup;
    setup.settingsFile = ui::windowSettingsOf(parent);
    return setup;
}

ui::LookupContext animalContext()
{
    ui::LookupContext c;
    c.filterType = GBL.FILTYPE;
    return c;
}

}  // namespace

// The base is constructed first, which is why context() can already be read for filterType_ in the
// initializer list.
AnimalLookupWindow::AnimalLookupWindow(DataContext& ctx, UserPort& port, QWidget* parent, std::uint16_t gender)
    : ui::LookupWindow(ctx.manager(ZADATA01AZ::decl()), animalList(), animalSetup(parent), animalContext(), parent),
      ctx_(ctx), port_(port), filterType_(clip(context().filterType))
{
    ui::ListFilter kept = keptAnimalFilter(ctx_, port_, filterType_, filter_, "SelAnimals");
    // The original conditions function is moved into the new one and called again at every
    // evaluation, so filter edits are picked up while the gender test stays. With gender 0 the
    // conditions are left as they came.
    if (gender != 0)
        kept.conditions = [filtered = std::move(kept.conditions), held = SqlValue(std::int64_t{gender})] {
            std::vector<ui::BrowseCondition> conditions = filtered();
            conditions.emplace_back(ADAMDZ::GENDER, ui::Compare::Equal, held);
            return conditions;
        };
    // Every tab reads through the same model, so the filter holds on each.
    setFilter_ = ui::filterButton(procedure(), browse(), std::move(kept));
    // The kit's row of buttons is the second item of the window's layout.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()); box && box->count() > 1) {
        // Position 1 makes the button the second item of that row. If the layout has another
        // shape, both casts yield null and the button is simply not moved into a row.
        if (auto* row = qobject_cast<QHBoxLayout*>(box->itemAt(1)->layout())) row->insertWidget(1, setFilter_);
    }
    browse().setCurrentRow(0);

    procedure().highlightFocus().SetTouchKeyboard(false, false);
}

bool SelAnimals(DataContext& ctx, UserPort& port, QWidget* parent, std::uint16_t gender)
{
    AnimalLookupWindow window(ctx, port, parent, gender);
    window.runModal();
    return window.completed();
}

}  // namespace vlk::common
