/*
 * Builds a dialog of lists in which each list shows only the rows belonging to the highlighted row
 * of the one before it. A row change in one list runs follow(), which limits the later lists from
 * top to bottom, each by the number current() reads from its predecessor. While follow() or
 * refresh() moves rows itself, following_ keeps the resulting signals from starting the same work
 * again. Forms and copies run on the dialog's own context, and the lists are read again
 * afterwards.
 */
#include "codes/ui/isolinklists.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "codes/ui/isolinkcopywindow.h"
#include "ui/updateform.h"
#include "dictionary/generated/GDATA07A.h"

namespace vlk::codes {

// The base exists before ctx_ is set, so its procedure can adopt the new context and keep it for
// ctx_ to refer to. Inside the constructor the parameter `procedure` hides the method, hence
// this->procedure().
ChainedBrowse::ChainedBrowse(DataContext& ctx, std::string procedure, const QString& caption,
                             std::vector<ChainedList> lists, std::filesystem::path settingsFile, QWidget* parent)
    : ui::ProcedureDialog(std::move(procedure), settingsFile, parent),
      ctx_(this->procedure().adoptContext(std::make_unique<DataContext>(ctx.db(), ctx.errors())))
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    int control = 1;
    for (ChainedList& list : lists) {
        Level level;
        level.def = std::move(list);
        // Lists are numbered from 1 in their order, so three lists get 1, 2 and 3. The number and
        // the procedure are set before the model and the view are made from the definition.
        level.def.list.listControl = control++;
        level.def.list.procedure = this->procedure().procedure();
        level.model = new ui::BrowseModel(ctx_.manager(*level.def.list.table), ui::listSpec(level.def.list), this);
        ui::installJoinedCells(ctx_, *level.model, level.def.list);
        level.view = new ui::BrowseView(*level.model, this);
        ui::configureView(*level.view, level.def.list, settingsFile);
        auto* box = new QGroupBox(level.def.list.caption, this);
        auto* inner = new QVBoxLayout(box);
        inner->addWidget(level.view, 1);
        level.buttons = new QHBoxLayout;
        level.buttons->addStretch(1);
        inner->addLayout(level.buttons);
        layout->addWidget(box, 1);
        levels_.push_back(level);
    }
    ownButtons_ = new QHBoxLayout;
    ownButtons_->addStretch(1);
    layout->addLayout(ownButtons_);
    // Made while close_ is still null, so addButton() simply appends it; the window's later
    // buttons are inserted before it.
    close_ = addButton(-1, QStringLiteral("  Cl&ose"), QStringLiteral("Close the Browse Window"), {});
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const int list = static_cast<int>(i);
        // Connected once all levels exist, and by index, since follow() works on positions in
        // levels_.
        this->procedure().on(levels_[i].view, &ui::BrowseView::currentRowChanged, [this, list](int) {
            if (!following_) follow(list);
        });
    }
    if (!levels_.empty()) {
        const auto& first = levels_.front().def.list;
        resize(levels_.front().view->dluX(first.widthDlu), levels_.front().view->dluY(first.heightDlu));
    }
    this->procedure().restorePlacement();
    // The header sorts come back before the first row is read, so toFirst() works in the restored
    // order.
    for (Level& level : levels_) level.view->restoreHeaderSort();
    if (!levels_.empty()) {
        levels_.front().view->setCurrentRow(levels_.front().model->toFirst());
        // Called outright and not left to the row signal, so the later lists are limited even when
        // the first is empty: current(0) is then 0 and the second list looks for parent 0.
        follow(0);
        levels_.front().view->table()->setFocus();
    }
    this->procedure().highlightFocus();
}

ChainedBrowse::~ChainedBrowse() = default;

std::uint32_t ChainedBrowse::current(int list) const
{
    const Level& level = levels_[static_cast<std::size_t>(list)];
    const int row = level.view->currentRow();
    // A view can have no row or one past what the model holds; both count as no record, as does a
    // value that is not an integer.
    if (row < 0 || row >= level.model->rowCount()) return 0;
    const SqlValue v = level.model->value(row, level.def.number);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? static_cast<std::uint32_t>(*n) : 0;
}

std::int64_t ChainedBrowse::currentRowid(int list) const
{
    return levels_[static_cast<std::size_t>(list)].view->currentRowid();
}

QPushButton* ChainedBrowse::addButton(int list, const QString& text, const QString& tip, std::function<void()> work)
{
    auto* b = new QPushButton(text, this);
    b->setToolTip(tip);
    b->setStatusTip(tip);
    b->setAutoDefault(false);
    if (list >= 0) levels_[static_cast<std::size_t>(list)].buttons->addWidget(b);
    // The window's own buttons go before Close, which stays last.
    else if (close_) ownButtons_->insertWidget(ownButtons_->indexOf(close_), b);
    else ownButtons_->addWidget(b);
    if (work) procedure().on(b, &QPushButton::clicked, std::move(work));
    return b;
}

// Compares the whole text, ampersand and spaces included: "&Copy" finds the copy button, "Copy"
// does not.
QPushButton* ChainedBrowse::button(const QString& text) const
{
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

void ChainedBrowse::follow(int list)
{
    following_ = true;
    // The order matters: list 2 takes its parent from the row list 1 has just been put on. For the
    // last list the loop has nothing to do.
    for (std::size_t i = static_cast<std::size_t>(list) + 1; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        const std::int64_t parent = current(static_cast<int>(i) - 1);
        level.model->setConditions({ui::BrowseCondition(level.def.parent, Compare::Equal, parent)});
        level.view->setCurrentRow(level.model->toFirst());
    }
    following_ = false;
}

void ChainedBrowse::refresh()
{
    following_ = true;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        if (i > 0) {
            const std::int64_t parent = current(static_cast<int>(i) - 1);
            const auto& was = level.model->conditions();
            // With list 0 still on dictionary 7 and list 1 limited to 7, list 1 is only refreshed
            // and can keep its row; if list 0 has moved to 9, list 1 is limited to 9 and starts at
            // its top.
            const bool same = !was.empty() && was.front().value == SqlValue(parent);
            if (!same) {
                level.model->setConditions({ui::BrowseCondition(level.def.parent, Compare::Equal, parent)});
                level.view->setCurrentRow(level.model->toFirst());
                continue;
            }
        }
        level.view->refresh();
    }
    following_ = false;
}

// Searches only the rows under the present parent; a rowid not among them leaves the list on its
// first row.
void ChainedBrowse::showRecord(int list, std::int64_t rowid)
{
    refresh();
    ui::BrowseView& v = view(list);
    ui::BrowseModel& m = model(list);
    int row = m.toFirst();
    v.setCurrentRow(row);
    for (int r = 0; r < m.rowCount(); ++r) {
        if (m.rowid(r) == rowid) {
            v.setCurrentRow(r);
            break;
        }
        // Rows are loaded in portions, so the loop asks for more at the last loaded row: with 50
        // loaded, row 49 fetches and the search goes on at 50.
        if (r == m.rowCount() - 1 && m.canFetchMore({})) m.fetchMore({});
    }
    follow(list);
}

// The dictionaries list the link browses open with.
ui::ListDefinition dictionaryList(const char* format, const QString& tip)
{
    ui::ListDefinition d;
    using namespace vlk::dict;
    d.table = &GDATA07A::decl();
    d.caption = QStringLiteral("ISO Data Dictionary");
    d.listTip = tip;
    d.widthDlu = 440;
    d.heightDlu = 320;
    d.format = format;
    d.queue = {GDDIC::DICTCODE, GDDIC::DICTVER, GDDIC::DICTDESC, GDDIC::DICTNUMB};
    d.orders = {ui::BrowseOrder{QString(), GDDIC::DICTCODEVERK, ui::LocatorKind::Step}};
    return d;
}

void addCopyButton(ChainedBrowse& browse, const QString& procedure, const QString& tip)
{
    browse.addButton(-1, QStringLiteral("&Copy"), tip, [&browse, procedure] {
        // With no dictionary highlighted nothing is copied, but the lists are still read again.
        const std::uint32_t dictionary = browse.current(0);
        if (dictionary != 0) runDictionaryProcedure(procedure, browse.context(), dictionary, &browse);
        browse.refresh();
        browse.view(0).setFocus();
    });
}

Response runForm(ChainedBrowse& browse, int list, const ui::FormDefinition& form, Request request)
{
    DataContext& ctx = browse.context();
    const std::int64_t rowid = request == Request::Insert ? 0 : browse.currentRowid(list);
    // A change or delete needs a record, so without a highlighted row the form is not opened.
    if (request != Request::Insert && rowid == 0) return Response::Cancelled;
    ctx.GLOBALREQUEST = request;
    std::int64_t written = 0;
    const Response response = ui::runUpdateForm(ctx, form, rowid, nullptr, browse.procedure().settingsFile(),
                                                &browse, &written);
    // written stays 0 when the form reports no record, as after a cancel; the lists are then
    // reread without looking for one.
    if (written != 0) browse.showRecord(list, written);
    else browse.refresh();
    return response;
}

}  // namespace vlk::codes
