/*
 * Shows a modal list from which a caller takes one record, and keeps the process-wide tally of how
 * such windows ended. The constructor takes the request out of the table's context, builds the
 * list and wires button, double-click and menu to selectHighlighted(), which fetches the record
 * into the table's buffer. Closing goes through done(), which reads completed_ to keep the fetched
 * record or restore the saved buffer, then sets the response and calls lookupEnded(). So
 * completed_ and chosen_ must be set before accept(). addDetail() can put a second list beside the
 * first, ranged again as the highlight moves.
 */
#include "ui/lookupwindow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/lookupended.h"
#include "ui/recordsadded.h"
#include "ui/icons.h"

namespace vlk::ui {

namespace {
// Held without a lock, so both functions below belong on the one thread the windows close on.
LookupsEnded gLookupsEnded;
}

// Returns a copy, so a caller can keep the count from before it opened a window: 4 before and 5
// after means one ended meanwhile.
LookupsEnded lookupsEnded()
{
    return gLookupsEnded;
}

void lookupEnded(bool chosen)
{
    ++gLookupsEnded.count;
    gLookupsEnded.lastChosen = chosen;
}

// The base class is initialised first, so it reads list.procedure and setup.settingsFile before
// the members move from them.
LookupWindow::LookupWindow(TableManager& table, ListDefinition list, LookupSetup setup, LookupContext context,
                           QWidget* parent)
    : ProcedureDialog(list.procedure, setup.settingsFile, parent), table_(table), list_(std::move(list)),
      setup_(std::move(setup)), context_(std::move(context))
{
    DataContext& ctx = table_.context();
    request_ = ctx.GLOBALREQUEST;
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::None;
    // Copied before the model and the list's conditions are given the table, so that done() can
    // put back what the caller had.
    if (request_ == Request::Select) saved_ = std::make_unique<TableState>(table_.saveState());

    setWindowTitle(list_.caption.left(50).trimmed());
    model_ = new BrowseModel(table_, listSpec(list_, setup_.carried), this);
    if (list_.conditions) {
        std::vector<BrowseCondition> conditions = list_.conditions(context_, table_);
        if (!conditions.empty()) model_->setConditions(std::move(conditions));
    }
    view_ = new BrowseView(*model_, this);
    configureView(*view_, list_, setup_.settingsFile);
    view_->setEmptyText(nothingToChooseText(list_.offered()));

    select_ = new QPushButton(appIcon(AppIcon::Select), tr("&Select"), this);
    select_->setToolTip(QStringLiteral("Select the Highlighted record"));
    select_->setStatusTip(select_->toolTip());
    cancel_ = new QPushButton(standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancel_->setToolTip(QStringLiteral("Cancel the Lookup Procedure and close the browse"));
    cancel_->setStatusTip(cancel_->toolTip());
    // A push button in a dialog is auto-default: with the focus on it, it would become the one
    // Enter presses.
    cancel_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(select_, &QPushButton::clicked, this, &LookupWindow::selectHighlighted);
    connect(cancel_, &QPushButton::clicked, this, &LookupWindow::closeClicked);
    connect(view_, &BrowseView::rowDoubleClicked, this, [this](int) { selectHighlighted(); });
    rowMenu_ = new QMenu(this);
    selectAction_ = rowMenu_->addAction(select_->icon(), select_->text());
    connect(selectAction_, &QAction::triggered, this, &LookupWindow::selectHighlighted);
    view_->table()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_->table(), &QWidget::customContextMenuRequested, this, &LookupWindow::showRowMenu);
    connect(model_, &QAbstractItemModel::modelReset, this, &LookupWindow::updateSelect);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &LookupWindow::updateSelect);

    resize(view_->openingSize(*this, list_.widthDlu, list_.heightDlu));
    procedure().restorePlacement();
    view_->restoreHeaderSort();
    view_->setCurrentRow(0);
    view_->table()->setFocus();
    if (setup_.browseOrSelect) {
        cancel_->setText(QStringLiteral("Close"));
        cancel_->setIcon(appIcon(AppIcon::Close));
        select_->setVisible(request_ == Request::Select);
    }
    updateSelect();
}

void LookupWindow::closeClicked()
{
    // A plain browse ends completed; a lookup's Cancel or Close cancels.
    if (setup_.browseOrSelect && request_ != Request::Select) {
        // Set before accept(), because done() goes by this flag and not by the result code it is
        // passed.
        completed_ = true;
        accept();
        return;
    }
    reject();
}

BrowseView& LookupWindow::addDetail(TableManager& table, const ListDefinition& list, LookupDetailSetup setup)
{
    detailTable_ = &table;
    detailSetup_ = std::move(setup);
    if (request_ == Request::Select) detailSaved_ = std::make_unique<TableState>(table.saveState());
    detailModel_ = new BrowseModel(table, listSpec(list), this);
    detailModel_->setConditions(detailSetup_.follow ? detailSetup_.follow(view_->currentRow())
                                                    : std::vector<BrowseCondition>{});
    detailView_ = new BrowseView(*detailModel_, this);
    // Both lists keep their header sort in the window's section.
    ListDefinition inWindow = list;
    inWindow.procedure = list_.procedure;
    configureView(*detailView_, inWindow, setup_.settingsFile);
    detailView_->setEmptyText(nothingToChooseText(list.offered()));
    detailView_->restoreHeaderSort();
    detailView_->setCurrentRow(0);

    // The two lists side by side, the first on the left.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The cast relies on the constructor having given the window a QVBoxLayout. The pair of lists
    // goes in at 0, above the button row.
    layout->removeWidget(view_);
    auto* lists = new QHBoxLayout;
    lists->addWidget(view_, 1);
    lists->addWidget(detailView_, 1);
    layout->insertLayout(0, lists, 1);
    connect(view_, &BrowseView::currentRowChanged, this, &LookupWindow::followMaster);
    return *detailView_;
}

// New conditions replace the detail's rows, so its highlight and scroll position go back to the
// top.
void LookupWindow::followMaster(int row)
{
    if (!detailView_ || !detailSetup_.follow) return;
    detailModel_->setConditions(detailSetup_.follow(row));
    detailView_->setCurrentRow(0);
    detailView_->table()->scrollToTop();
    if (detailSetup_.focusMaster) view_->table()->setFocus();
}

LookupWindow::~LookupWindow() = default;

void LookupWindow::showRowMenu(const QPoint& at)
{
    // The row clicked becomes the highlighted one, which Select then takes.
    const QModelIndex index = view_->table()->indexAt(at);
    if (index.isValid()) view_->setCurrentRow(index.row());
    rowMenu_->popup(view_->table()->viewport()->mapToGlobal(at));
}

void LookupWindow::updateSelect()
{
    // A plain browse (browseOrSelect without the select request) gives false even with rows
    // listed, which also bars a double-click there, since selectHighlighted() tests the button.
    const bool rows = model_->rowCount() > 0 && (!setup_.browseOrSelect || request_ == Request::Select);
    select_->setEnabled(rows);
    select_->setDefault(rows);
    selectAction_->setEnabled(rows);
    // isHidden() tells whether the button was hidden on purpose; isVisible() would be false here
    // while the window itself is not yet shown.
    selectAction_->setVisible(!select_->isHidden());
}

void LookupWindow::selectHighlighted()
{
    if (!select_->isEnabled()) return;
    const std::int64_t rowid = view_->currentRowid();
    if (rowid == 0) return;
    // The whole record as stored now, not the list's copy of it.
    if (table_.fetchRowid(rowid) != 0) return;
    if (detailView_) {
        const std::int64_t detailRowid = detailView_->currentRowid();
        // The detail never holds the window back: with no row, or one that cannot be fetched, its
        // buffer is cleared and the selection still completes.
        if (detailRowid == 0 || detailTable_->fetchRowid(detailRowid) != 0) detailTable_->clear();
    }
    chosen_ = rowid;
    completed_ = true;
    accept();
}

void LookupWindow::done(int result)
{
    // Saving, restoring and reporting happen once, however often done() is called; a second report
    // would raise the count for one window.
    if (!closed_) {
        closed_ = true;
        view_->saveHeaderSort();
        if (detailView_) detailView_->saveHeaderSort();
        if (!completed_ && detailSaved_) detailTable_->restoreState(*detailSaved_);
        procedure().savePlacement();
        if (!completed_ && saved_) table_.restoreState(*saved_);
        table_.context().GLOBALRESPONSE = completed_ ? Response::Completed : Response::Cancelled;
        // A plain browse's Close completes with no row chosen.
        lookupEnded(completed_ && chosen_ != 0);
    }
    (void)result;
    ProcedureDialog::done(completed_ ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace vlk::ui
