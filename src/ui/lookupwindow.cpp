#include "ui/lookupwindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

namespace {
constexpr std::uint8_t SelectRequest = 4;
constexpr std::uint8_t Completed = 1;
constexpr std::uint8_t Cancelled = 2;
}  // namespace

LookupWindow::LookupWindow(TableManager& table, BrowseSpec spec, LookupSetup setup, LookupContext context,
                           QWidget* parent)
    : QDialog(parent), table_(table), setup_(std::move(setup)), context_(std::move(context))
{
    DataContext& ctx = table_.context();
    request_ = ctx.GLOBALREQUEST;
    ctx.GLOBALREQUEST = 0;
    ctx.GLOBALRESPONSE = 0;
    if (request_ == SelectRequest) saved_ = std::make_unique<TableState>(table_.saveState());

    setWindowTitle(setup_.caption.left(50).trimmed());
    model_ = new BrowseModel(table_, std::move(spec), this);
    if (!setup_.conditions.empty()) model_->setConditions(setup_.conditions);
    view_ = new BrowseView(*model_, this);
    view_->table()->setToolTip(setup_.listTip);
    view_->table()->setStatusTip(setup_.listTip);
    view_->setSortSettings(setup_.settingsFile, setup_.procedure, setup_.listControl);

    select_ = new QPushButton(appIcon(AppIcon::Select), tr("&Select"), this);
    select_->setToolTip(QStringLiteral("Select the Highlighted record"));
    select_->setStatusTip(select_->toolTip());
    cancel_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancel_->setToolTip(QStringLiteral("Cancel the Lookup Procedure and close the browse"));
    cancel_->setStatusTip(cancel_->toolTip());
    cancel_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(select_, &QPushButton::clicked, this, &LookupWindow::selectHighlighted);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(view_, &BrowseView::rowDoubleClicked, this, [this](int) { selectHighlighted(); });
    connect(model_, &QAbstractItemModel::modelReset, this, &LookupWindow::updateSelect);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &LookupWindow::updateSelect);

    resize(view_->dluX(setup_.widthDlu), view_->dluY(setup_.heightDlu));
    if (!setup_.settingsFile.empty()) restoreWindowPlacement(*this, setup_.settingsFile, setup_.procedure);
    view_->restoreHeaderSort();
    view_->setCurrentRow(0);
    view_->table()->setFocus();
    updateSelect();
}

LookupWindow::~LookupWindow() = default;

void LookupWindow::updateSelect()
{
    const bool rows = model_->rowCount() > 0;
    select_->setEnabled(rows);
    select_->setDefault(rows);
}

void LookupWindow::selectHighlighted()
{
    if (!select_->isEnabled()) return;
    const std::int64_t rowid = view_->currentRowid();
    if (rowid == 0) return;
    // The whole record as stored now, not the list's copy of it.
    if (table_.fetchRowid(rowid) != 0) return;
    chosen_ = rowid;
    completed_ = true;
    accept();
}

void LookupWindow::done(int result)
{
    if (!closed_) {
        closed_ = true;
        view_->saveHeaderSort();
        if (!setup_.settingsFile.empty()) saveWindowPlacement(*this, setup_.settingsFile, setup_.procedure);
        if (!completed_ && saved_) table_.restoreState(*saved_);
        table_.context().GLOBALRESPONSE = completed_ ? Completed : Cancelled;
    }
    (void)result;
    QDialog::done(completed_ ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace vlk::ui
