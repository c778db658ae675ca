#include "ui/ticklist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"

namespace vlk::ui {

TickList::TickList(DataContext& ctx, TickListSetup setup, QWidget* parent)
    : ProcedureDialog(setup.procedure, setup.settingsFile, parent), table_(ctx.manager(*setup.table)),
      setup_(std::move(setup))
{
    if (setup_.tickField) tickColumn_ = setup_.columnOf(*setup_.tickField);
    if (setup_.priorityField) priorityColumn_ = setup_.columnOf(*setup_.priorityField);
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::None;
    setWindowTitle(setup_.caption);
    model_ = new BrowseModel(table_, listSpec(setup_), this);
    if (setup_.conditions) model_->setConditions(setup_.conditions(LookupContext{}, table_));
    const QIcon tick = style()->standardIcon(QStyle::SP_DialogApplyButton);
    // The ticks and priorities drawn, and the list's joined and icon columns.
    installJoinedCells(ctx, *model_, setup_, [this, tick](const BrowseModel&, int row, int column, int role)
                                                 -> std::optional<QVariant> {
        if (column == tickColumn_) {
            if (role == Qt::DecorationRole && ticks_.isTicked(model_->rowid(row))) return QVariant(tick);
            if (role == Qt::DisplayRole) return QVariant(QString());
            if (role == Qt::BackgroundRole) return QVariant(QColor(Qt::white));
        }
        if (column == priorityColumn_ && role == Qt::DisplayRole) {
            const int p = ticks_.priority(model_->rowid(row));
            return QVariant(p == 0 ? QString() : QString::number(p));
        }
        return std::nullopt;
    });
    view_ = new BrowseView(*model_, this);
    configureView(*view_, setup_, setup_.settingsFile);

    const QIcon check = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon clear = style()->standardIcon(QStyle::SP_DialogResetButton);
    const auto button = [this](const QIcon& icon, const QString& text, const QString& tip) {
        auto* b = new QPushButton(icon, text, this);
        b->setToolTip(tip);
        b->setStatusTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    selectAll_ = button(check, QStringLiteral("Select All"),
                        QStringLiteral("Mark all the Records in the Browse List as Selected"));
    deselectAll_ = button(clear, QStringLiteral("Deselect All"), QStringLiteral("Un-Mark all Records in the Browse List"));
    selectOne_ = button(check, QStringLiteral("Select One"), QStringLiteral("Mark the Highlighted Record as Selected"));
    deselectOne_ = button(clear, QStringLiteral("Deselect One"), setup_.deselectOneTip);
    ok_ = button(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Ok"),
                 QStringLiteral("Accept the Entered Selection(s) and Close the Browse Window"));
    cancel_ = button(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), setup_.cancelTip);
    count_ = new QLabel(this);

    auto* ticksRow = new QHBoxLayout;
    if (setup_.selectOneSecond) {
        for (QPushButton* b : {selectAll_, selectOne_, deselectAll_, deselectOne_}) ticksRow->addWidget(b);
    } else {
        for (QPushButton* b : {selectAll_, deselectAll_, selectOne_, deselectOne_}) ticksRow->addWidget(b);
    }
    ticksRow->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(setup_.countLabel, this));
    bottom->addWidget(count_);
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(ticksRow);
    layout->addLayout(bottom);

    connect(selectAll_, &QPushButton::clicked, this, &TickList::selectAll);
    connect(deselectAll_, &QPushButton::clicked, this, &TickList::deselectAll);
    connect(selectOne_, &QPushButton::clicked, this, &TickList::selectOne);
    connect(deselectOne_, &QPushButton::clicked, this, &TickList::deselectOne);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(view_, &BrowseView::rowDoubleClicked, this, [this](int) { toggleHighlighted(); });

    resize(view_->openingSize(*this, setup_.widthDlu, setup_.heightDlu));
    procedure().restorePlacement();
    view_->restoreHeaderSort();
    view_->setCurrentRow(0);
    view_->table()->setFocus();
    changed();
}

TickList::~TickList() = default;

bool TickList::highlightedTickable(std::int64_t& rowid) const
{
    const int row = view_->currentRow();
    if (row < 0) return false;
    if (setup_.tickable && !setup_.tickable(*model_, row)) return false;
    rowid = model_->rowid(row);
    return true;
}

void TickList::changed()
{
    count_->setText(QString::number(ticks_.count()));
    model_->redrawAll();
    view_->table()->setFocus();
}

void TickList::toggleHighlighted()
{
    std::int64_t rowid = 0;
    if (!highlightedTickable(rowid)) return;
    ticks_.toggle(rowid);
    changed();
}

void TickList::selectOne()
{
    std::int64_t rowid = 0;
    if (!highlightedTickable(rowid)) return;
    ticks_.tick(rowid);
    changed();
}

void TickList::presetTicks(const std::vector<std::int64_t>& rowids)
{
    for (const std::int64_t rowid : rowids) ticks_.tick(rowid);
    changed();
}

void TickList::deselectOne()
{
    std::int64_t rowid = 0;
    if (!highlightedTickable(rowid)) return;
    ticks_.untick(rowid);
    changed();
}

void TickList::selectAll()
{
    ticks_.tickAll(model_->allRowids());
    changed();
}

void TickList::deselectAll()
{
    ticks_.clear();
    changed();
}

void TickList::done(int result)
{
    if (!closed_) {
        closed_ = true;
        if (result == QDialog::Accepted) selection_ = ticks_.inPriorityOrder();
        view_->saveHeaderSort();
        procedure().savePlacement();
        table_.context().GLOBALRESPONSE = result == QDialog::Accepted ? Response::Completed : Response::Cancelled;
    }
    ProcedureDialog::done(result);
}

}  // namespace vlk::ui
