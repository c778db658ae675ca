/*
 * Shows two linked tick lists, breeding groups above and the highlighted group's sub-groups below,
 * over work tables that are filled before the window is built. Moving the highlight goes through
 * showGroup(), which narrows the lower list to the new group. The tick buttons and double-clicks
 * end in change(), which runs the table update under a guard and then refreshes both lists and
 * both counts. Closing by any route comes to done(), which fills the result queues on OK and
 * settles the response that SelMultipleBreedingGroups returns.
 */
#include "common/ui/breedinggroupwindow.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "common/selection/breedinggroupticks.h"
#include "common/errorhandler.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/datacontext.h"
#include "runtime/inifile.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listdefinition.h"
#include "ui/recordsadded.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListDefinition;
using ui::ListField;

namespace {

constexpr std::string_view kProcedure = "SelMultipleBreedingGroups";

// The groups and sub-groups are filled into work tables 5 and 6 from the
// breeding groups, whose window adds both.
const TableDecl& offered()
{
    return HDATA04A::decl();
}

// Reads a whole number from a row, with 0 for a row out of range, a null or a value of another
// type. The callers use 0 as "nothing highlighted", so row -1 of an empty list needs no test of
// its own.
std::int64_t numberAt(const ui::BrowseModel& m, int row, FieldId field)
{
    if (row < 0 || row >= m.rowCount()) return 0;
    const SqlValue v = m.value(row, field);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

// The groups, with each group's number and tick carried.
ListDefinition groupList()
{
    ListDefinition list;
    list.table = &WRKTAB05::decl();
    list.procedure = std::string(kProcedure);
    list.format = "[56L(2)|M~Code~@s14@200L(2)|M~Description~@s68@]|M~Breeding Group~"
                  "[44C|M~Start~@d06B@44C|M~End~@d06B@]|M~Group Dates~14C|M~Sel~";
    // The first five fields match the five columns of the format: code, description, start, end
    // and tick. The last two have no column and are carried for the code to read. SELECTED
    // therefore appears twice, once as the drawn tick and once as the value it is drawn from.
    list.queue = {WRK5::BGRP_CODE, WRK5::BGRP_DESC, WRK5::STRDATE,     WRK5::ENDDATE,
                  ListField::drawnFor(WRK5::SELECTED), WRK5::BGRP_NUMB, WRK5::SELECTED};
    list.orders = {BrowseOrder{"Group Code", WRK5::BGRP_CODEK},
                   BrowseOrder{"Breeding Group Description", WRK5::BGRP_DESCK}};
    return list;
}

// The highlighted group's sub-groups, with their owner, number and tick carried.
ListDefinition subGroupList()
{
    ListDefinition list;
    list.table = &WRKTAB06::decl();
    list.procedure = std::string(kProcedure);
    list.format = "[56L(2)|M~Code~@s14@200L(2)|M~Description~@s68@]|M~Sub-Breeding Groups~14C|M~Sel~";
    // Three fields are shown and three carried. The owner's number travels with each row, so
    // highlightedSubGroup() can name both parts of the key without asking the upper list.
    list.queue = {WRK6::SUBGRPCDE, WRK6::SUBGRPDESC, ListField::drawnFor(WRK6::SELECTED),
                  WRK6::BGRP_NUMB, WRK6::SUBGRPNUM,  WRK6::SELECTED};
    list.orders = {BrowseOrder{"Sub-Groups", WRK6::SUBGRPCDEK}};
    list.listControl = 2;
    return list;
}

}  // namespace

void noteBreedingGroupTickList()
{
    // The name is passed with its length because a string_view does not promise a terminating
    // zero.
    ui::noteChoiceList(QString::fromLatin1(kProcedure.data(), qsizetype(kProcedure.size())), &offered());
}

BreedingGroupTickList::BreedingGroupTickList(DataContext& ctx, const QString& caption, Request request,
                                             QWidget* parent)
    : ui::ProcedureDialog(std::string(kProcedure), ui::windowSettingsOf(parent), parent), ctx_(ctx),
      request_(request)
{
    // The request has already been copied into request_ by the caller's argument; clearing the
    // globals keeps this window's request and response from being taken for those of something it
    // opens.
    ctx_.GLOBALREQUEST = Request::None;
    ctx_.GLOBALRESPONSE = Response::None;
    setWindowTitle(caption);

    const QIcon tick = ui::standardIcon(QStyle::SP_DialogApplyButton);
    // Each list's tick is drawn from the carried SELECTED of its row.
    const auto tickCells = [tick](ui::BrowseModel* m, int tickColumn, FieldId tickField) {
        // Answers for the tick column alone and returns nullopt for the others. A row counts as
        // ticked when its carried value is exactly 1, so a null or missing value, read as 0, shows
        // no tick.
        m->setCellProvider([m, tick, tickColumn, tickField](int row, int column, int role) -> std::optional<QVariant> {
            if (column != tickColumn) return std::nullopt;
            return ui::tickCell(role, numberAt(*m, row, tickField) == 1, tick);
        });
    };
    const ListDefinition groups = groupList();
    const ListDefinition subGroups = subGroupList();
    groupModel_ = new ui::BrowseModel(ctx_.manager(*groups.table), ui::listSpec(groups), this);
    tickCells(groupModel_, groups.columnOf(WRK5::SELECTED), WRK5::SELECTED);
    subModel_ = new ui::BrowseModel(ctx_.manager(*subGroups.table), ui::listSpec(subGroups), this);
    // Starts the lower list on owner 0 until showGroup() puts the highlighted group's number in
    // its place.
    subModel_->setConditions({ui::BrowseCondition(WRK6::TABNUMB, ui::Compare::Equal, SqlValue(std::int64_t{0}))});
    tickCells(subModel_, subGroups.columnOf(WRK6::SELECTED), WRK6::SELECTED);

    groupView_ = new ui::BrowseView(*groupModel_, this);
    ui::configureView(*groupView_, groups, procedure().settingsFile());
    subView_ = new ui::BrowseView(*subModel_, this);
    ui::configureView(*subView_, subGroups, procedure().settingsFile());
    for (ui::BrowseView* list : {groupView_, subView_}) list->setEmptyText(ui::nothingToChooseText(&offered()));
    // This list has a single order, so its tabs would offer no choice.
    subView_->tabs()->hide();

    // The flag passed by the buttons picks between select and deselect; the third operation is the
    // toggle that a double-click uses.
    groupButtons_ = std::make_unique<ui::TickButtons>(
        *this, ui::TickButtonTexts{},
        ui::TickOperations{[this](bool on) { on ? selectAllGroups() : deselectAllGroups(); },
                           [this](bool on) { on ? selectGroup() : deselectGroup(); }, [this] { toggleGroup(); }});
    subButtons_ = std::make_unique<ui::TickButtons>(
        *this, ui::TickButtonTexts{},
        ui::TickOperations{[this](bool on) { on ? selectAllSubGroups() : deselectAllSubGroups(); },
                           [this](bool on) { on ? selectSubGroup() : deselectSubGroup(); }, [this] { toggleSubGroup(); }});
    groupButtons_->toggleOnDoubleClick(*groupView_);
    subButtons_->toggleOnDoubleClick(*subView_);
    const auto button = [this](const QIcon& icon, const QString& text, const QString& tip) {
        auto* b = new QPushButton(icon, text, this);
        b->setToolTip(tip);
        b->setStatusTip(tip);
        // Qt makes push buttons in a dialog auto-default, which lets a focused one take Return;
        // turning that off leaves Return to the default button set below.
        b->setAutoDefault(false);
        return b;
    };
    ok_ = button(ui::standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Ok"),
                 QStringLiteral("Accept the Entered Selection(s) and Close the Browse Window"));
    cancel_ = button(ui::standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"),
                     QStringLiteral("Cancel the Lookup Procedure and close the browse"));
    ok_->setDefault(true);   // Return presses Ok, as in the kit's tick lists
    groupCount_ = new QLabel(this);
    subCount_ = new QLabel(this);

    auto* layout = new QVBoxLayout(this);
    const auto listBlock = [&](ui::BrowseView* view, const ui::TickButtons& buttons, const QString& label,
                               QLabel* count) {
        layout->addWidget(view, 1);
        auto* row = new QHBoxLayout;
        buttons.addTo(*row);
        row->addStretch(1);
        row->addWidget(new QLabel(label, this));
        row->addWidget(count);
        layout->addLayout(row);
    };
    listBlock(groupView_, *groupButtons_, QStringLiteral("Selected Group Records .:"), groupCount_);
    listBlock(subView_, *subButtons_, QStringLiteral("Selected Sub-Group Records .:"), subCount_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    layout->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the first row is highlighted, so later moves of the highlight and the
    // opening one follow the same path.
    connect(groupView_, &ui::BrowseView::currentRowChanged, this, &BreedingGroupTickList::showGroup);

    resize(groupView_->dluX(420), groupView_->dluY(320));
    procedure().restorePlacement();
    groupView_->restoreHeaderSort();
    groupView_->setCurrentRow(0);
    // Called directly as well, so that the lower list is set even if highlighting row 0 gave no
    // signal. A repeat costs nothing: if the signal already showed group 7, shownGroup_ is 7 and
    // the call returns at once.
    showGroup(groupView_->currentRow());
    groupCount_->setText(QString::number(countTickedBreedingGroups(ctx_)));
    subCount_->setText(QString::number(countTickedSubGroups(ctx_)));
    groupView_->table()->setFocus();
    procedure().highlightFocus();
}

BreedingGroupTickList::~BreedingGroupTickList() = default;

std::uint32_t BreedingGroupTickList::highlightedGroup() const
{
    return static_cast<std::uint32_t>(numberAt(*groupModel_, groupView_->currentRow(), WRK5::BGRP_NUMB));
}

// Both numbers come from the sub-group's own row. They are written even when the result is false,
// so a caller must test the result before using them.
bool BreedingGroupTickList::highlightedSubGroup(std::uint32_t& group, std::uint32_t& sub) const
{
    const int row = subView_->currentRow();
    group = static_cast<std::uint32_t>(numberAt(*subModel_, row, WRK6::BGRP_NUMB));
    sub = static_cast<std::uint32_t>(numberAt(*subModel_, row, WRK6::SUBGRPNUM));
    return group != 0 && sub != 0;
}

// shownGroup_ starts at -1, a value numberAt() does not give for an empty list. The first call
// with no groups thus sees 0 against -1 and still sets the condition, to owner 0.
void BreedingGroupTickList::showGroup(int row)
{
    const std::int64_t group = numberAt(*groupModel_, row, WRK5::BGRP_NUMB);
    if (group == shownGroup_) return;   // a refresh of the same group keeps the sub-group highlighted
    shownGroup_ = group;
    subModel_->setConditions({ui::BrowseCondition(WRK6::TABNUMB, ui::Compare::Equal, SqlValue(group))});
    subView_->setCurrentRow(0);
}

// Common path of the tick operations. When the guard reports failure nothing is refreshed, as the
// window is then closing. Otherwise both lists are read again, because a tick in one can change
// ticks in the other, and the counts are taken afresh from the tables instead of being adjusted by
// one.
template <class Change>
void BreedingGroupTickList::change(ui::BrowseView& used, Change apply)
{
    if (!procedure().guard(apply)) return;
    groupView_->refresh();
    subView_->refresh();
    groupCount_->setText(QString::number(countTickedBreedingGroups(ctx_)));
    subCount_->setText(QString::number(countTickedSubGroups(ctx_)));
    // A click on a button moves the focus away from the list; this returns it to the list the user
    // was working in, so the arrow keys carry on from there.
    used.table()->setFocus();
}

void BreedingGroupTickList::toggleGroup()
{
    const std::uint32_t group = highlightedGroup();
    if (group == 0) return;
    // The present tick is asked of the table functions, not of the drawn row, and its opposite is
    // written.
    change(*groupView_, [&] { tickBreedingGroup(ctx_, group, !breedingGroupTicked(ctx_, group)); });
}

void BreedingGroupTickList::selectGroup()
{
    const std::uint32_t group = highlightedGroup();
    if (group == 0) return;
    change(*groupView_, [&] { tickBreedingGroup(ctx_, group, true); });
}

void BreedingGroupTickList::deselectGroup()
{
    const std::uint32_t group = highlightedGroup();
    if (group == 0) return;
    change(*groupView_, [&] { tickBreedingGroup(ctx_, group, false); });
}

void BreedingGroupTickList::selectAllGroups()
{
    // Needs no highlighted row, unlike the single-group operations, as it names no group.
    change(*groupView_, [&] { tickAllBreedingGroups(ctx_, true); });
}

void BreedingGroupTickList::deselectAllGroups()
{
    change(*groupView_, [&] { tickAllBreedingGroups(ctx_, false); });
}

void BreedingGroupTickList::toggleSubGroup()
{
    std::uint32_t group = 0, sub = 0;
    if (!highlightedSubGroup(group, sub)) return;
    // The sub-group is identified by the pair of group and sub-group number, both for reading its
    // tick and for writing the opposite.
    change(*subView_, [&] { tickSubGroup(ctx_, group, sub, !subGroupTicked(ctx_, group, sub)); });
}

void BreedingGroupTickList::selectSubGroup()
{
    std::uint32_t group = 0, sub = 0;
    if (!highlightedSubGroup(group, sub)) return;
    change(*subView_, [&] { tickSubGroup(ctx_, group, sub, true); });
}

void BreedingGroupTickList::deselectSubGroup()
{
    std::uint32_t group = 0, sub = 0;
    if (!highlightedSubGroup(group, sub)) return;
    change(*subView_, [&] { tickSubGroup(ctx_, group, sub, false); });
}

void BreedingGroupTickList::selectAllSubGroups()
{
    // Limited to the sub-groups of the group highlighted above, which are the ones the lower list
    // shows.
    change(*subView_, [&] { tickAllSubGroups(ctx_, highlightedGroup(), true); });
}

void BreedingGroupTickList::deselectAllSubGroups()
{
    change(*subView_, [&] { tickAllSubGroups(ctx_, highlightedGroup(), false); });
}

// Runs its closing work once: finished_ is set before anything else, so a further call, even one
// made during that work, goes straight to the base class.
void BreedingGroupTickList::done(int result)
{
    if (!finished_) {
        finished_ = true;
        procedure().setClosing();
        // The queues are filled before the response is settled, because a failure here turns OK
        // into a cancel. The header sort and placement are saved in either case.
        if (result == QDialog::Accepted && !procedure().guard([&] { queueBreedingGroups(ctx_); }))
            result = QDialog::Rejected;
        groupView_->saveHeaderSort();
        procedure().savePlacement();
        // OK alone is not enough for Completed. Under Request::Select an accepted window still
        // answers Cancelled, although its queues have been filled.
        response_ = result == QDialog::Accepted && request_ != Request::Select ? Response::Completed : Response::Cancelled;
        ctx_.GLOBALRESPONSE = response_;
    }
    ui::ProcedureDialog::done(result);
}

std::unique_ptr<BreedingGroupTickList> breedingGroupTickList(DataContext& ctx, std::string_view caption,
                                                             QWidget* parent)
{
    // Read before the window exists, since its constructor resets GLOBALREQUEST to None and done()
    // needs the original value. The rows are filled next because the constructor already shows and
    // counts them.
    const Request request = ctx.GLOBALREQUEST;
    fillBreedingGroupRows(ctx);
    return std::make_unique<BreedingGroupTickList>(
        ctx, selectionCaption(caption, QStringLiteral("Select Multiple Breeding Group Records...")), request, parent);
}

Response SelMultipleBreedingGroups(DataContext& ctx, std::string_view caption, QWidget* parent)
{
    std::unique_ptr<BreedingGroupTickList> window;
    // Filling the rows and building the window both happen inside this call. If it fails there may
    // be no window to ask, so the global response is set here, as done() would otherwise have
    // done.
    if (!ui::ProcedureWindow::beforeOpening(__func__, [&] { window = breedingGroupTickList(ctx, caption, parent); })) {
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    window->runModal();
    return window->response();
}

}  // namespace vlk::common
