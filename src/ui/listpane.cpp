#include "ui/listpane.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <variant>

#include "runtime/accesscontrol.h"
#include "runtime/tablemanager.h"
#include "ui/accesskeys.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/maintenancebrowse.h"
#include "ui/roweditor.h"
#include "ui/updateform.h"

namespace vlk::ui {

QPushButton* browseButton(const QIcon& icon, const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(icon, text, parent);
    b->setToolTip(tip);
    b->setStatusTip(tip);
    b->setAutoDefault(false);
    return b;
}

namespace {

// The summaries under a list, each a prompt with its text, laid in turn
// along a line and on to the next where the line's room runs out, so that
// no text is cut to the room one line leaves it. An item may start a line
// of its own. The row asks for the height of the lines its width last took
// (not a height for each width, which would keep the lists around it from
// sharing their room), and asks again once that width takes another count.
class SummaryFlow : public QLayout {
public:
    explicit SummaryFlow(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~SummaryFlow() override
    {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }

    void addSummary(QWidget* summary, bool newLine)
    {
        breaks_.push_back(newLine);
        addWidget(summary);
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override
    {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override
    {
        if (index < 0 || index >= count()) return nullptr;
        QLayoutItem* item = items_[static_cast<std::size_t>(index)];
        items_.erase(items_.begin() + index);
        if (static_cast<std::size_t>(index) < breaks_.size()) breaks_.erase(breaks_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        const int before = lay(width_, nullptr);
        width_ = rect.width();
        lay(width_, &rect);
        if (lay(width_, nullptr) != before)
            QMetaObject::invokeMethod(this, [this] {
                invalidate();
                if (QWidget* row = parentWidget()) row->updateGeometry();
            }, Qt::QueuedConnection);
    }
    // One line of them all where there is room, else the lines the width takes.
    QSize sizeHint() const override { return {oneLine(), lay(width_, nullptr)}; }
    // The widest summary, on a line of its own.
    QSize minimumSize() const override
    {
        int width = 0;
        for (const QLayoutItem* item : items_) width = std::max(width, item->sizeHint().width());
        return {width, lay(width_, nullptr)};
    }

private:
    int gap() const
    {
        const QWidget* parent = parentWidget();
        return parent ? parent->fontMetrics().horizontalAdvance(QStringLiteral("MM")) : 16;
    }
    int oneLine() const
    {
        int width = 0;
        for (const QLayoutItem* item : items_) width += item->sizeHint().width() + gap();
        return std::max(0, width - gap());
    }

    // The height the summaries take in `width` (none yet: one line), each
    // placed in `rect` where it is given.
    int lay(int width, const QRect* rect) const
    {
        if (width < 0) width = oneLine();
        const int left = rect ? rect->x() : 0;
        const int top = rect ? rect->y() : 0;
        int x = left, y = top, line = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            QLayoutItem* item = items_[i];
            const QSize size = item->sizeHint();
            const bool broken = i < breaks_.size() && breaks_[i];
            if (x > left && (broken || x + size.width() > left + width)) {
                x = left;
                y += line + spacing();
                line = 0;
            }
            if (rect) item->setGeometry(QRect(QPoint(x, y), QSize(std::min(size.width(), width), size.height())));
            x += size.width() + gap();
            line = std::max(line, size.height());
        }
        return y + line - top;
    }

    std::vector<QLayoutItem*> items_;
    std::vector<bool> breaks_;
    int width_ = -1;   // as last laid out
};

}  // namespace

QWidget* summaryRow(std::vector<QLabel*>& texts, const std::vector<SummaryLabel>& summaries, QWidget* parent)
{
    if (summaries.empty()) return nullptr;
    auto* row = new QWidget(parent);
    auto* flow = new SummaryFlow(row);
    flow->setSpacing(2);
    for (const SummaryLabel& s : summaries) {
        auto* summary = new QWidget(row);
        auto* pair = new QHBoxLayout(summary);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(new QLabel(s.label, summary));
        auto* text = new QLabel(summary);
        // Room for a short value before any is shown; a longer one takes what it needs.
        text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6);
        pair->addWidget(text);
        flow->addSummary(summary, s.newLine);
        texts.push_back(text);
    }
    return row;
}

ListPane::ListPane(DataContext& ctx, const BrowseMember& def, AccessControl* access, Request request,
                   ProcedureWindow& procedure, QWidget& window, bool holdReading)
    : QObject(&window),
      ctx_(ctx),
      def_(def),
      access_(access),
      request_(request),
      procedure_(procedure),
      window_(window),
      rights_(access, def_.form.member.rights)
{
    model_ = new BrowseModel(ctx_.manager(*def_.table), listSpec(def_), &window, holdReading);
    if (def_.conditions) {
        auto conditions = def_.conditions(LookupContext{}, ctx_.manager(*def_.table));
        if (!conditions.empty()) model_->setConditions(std::move(conditions));
    }
    installJoinedCells(ctx_, *model_, def_, def_.cells);
    view_ = new BrowseView(*model_, &window);
    configureView(*view_, def_, procedure_.settingsFile());
    view_->table()->installEventFilter(this);
    view_->table()->viewport()->installEventFilter(this);
    view_->table()->setContextMenuPolicy(Qt::NoContextMenu);
    // The columns kept in place when the list scrolls sideways highlight the row they are clicked on and
    // ask for the menu through the list.
    connect(view_->table(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showRowMenu(view_->table()->viewport()->mapToGlobal(at)); });

    insert_ = browseButton(appIcon(AppIcon::Insert), QStringLiteral("&Insert"), def_.insertTip, &window);
    edit_ = browseButton(appIcon(AppIcon::Change), QStringLiteral("&Edit"), def_.editTip, &window);
    delete_ = browseButton(appIcon(AppIcon::Delete), QStringLiteral("&Delete"), def_.deleteTip, &window);
    // Alt+I, Alt+E and Alt+D in the list work its own buttons, whatever other lists the window holds.
    keepAccessKeysToPart({view_->table()}, {insert_, edit_, delete_});
    for (auto [b, offered] : {std::pair{insert_, def_.inserts}, std::pair{edit_, def_.edits},
                              std::pair{delete_, def_.deletes}})
        if (!offered) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    // A view has no update controls at all.
    if (request_ == Request::View || !def_.updates) {
        for (QPushButton* b : {insert_, edit_, delete_}) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    }
    rowMenu_ = new QMenu(&window);
    if (def_.inserts)
        procedure_.on(rowMenu_->addAction(insert_->icon(), QStringLiteral("&Insert")), &QAction::triggered,
                      [this] { run(Request::Insert); });
    if (def_.edits)
        procedure_.on(rowMenu_->addAction(edit_->icon(), QStringLiteral("&Edit")), &QAction::triggered,
                      [this] { run(Request::Change); });
    if (def_.deletes)
        procedure_.on(rowMenu_->addAction(delete_->icon(), QStringLiteral("&Delete")), &QAction::triggered,
                      [this] { run(Request::Delete); });
    procedure_.on(insert_, &QPushButton::clicked, [this] { run(Request::Insert); });
    procedure_.on(edit_, &QPushButton::clicked, [this] { run(Request::Change); });
    procedure_.on(delete_, &QPushButton::clicked, [this] { run(Request::Delete); });
    procedure_.on(view_, &BrowseView::rowDoubleClicked, [this](int) {
        if (listKeysPass() && def_.keys) activateRow();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &ListPane::updateButtons);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ListPane::updateButtons);
}

ListPane::~ListPane() = default;

bool ListPane::listKeysPass() const
{
    return listKeysAllowed(def_.levelTest, access_ ? access_->currentLevel() : AccessControl::kSupervisorLevel);
}

void ListPane::applyRights()
{
    const KitEntries& entries = def_.form.member.rights.entries;
    const std::pair<QPushButton*, std::string_view> controls[] = {
        {insert_, entries.insert}, {edit_, entries.edit}, {delete_, entries.remove}};
    const RefusedControl refused = def_.form.member.rights.refused;
    for (const auto& [b, entry] : controls) {
        if (rights_.allowed(entry)) continue;
        if (refused != RefusedControl::Disable) b->setVisible(false);
        if (refused != RefusedControl::Hide) b->setEnabled(false);
    }
    for (const auto& [control, entry] : protected_) {
        if (rights_.allowed(entry)) continue;
        if (refused != RefusedControl::Disable) control->setVisible(false);
        if (refused != RefusedControl::Hide) control->setEnabled(false);
    }
}

void ListPane::protectControl(QWidget* control, std::string entry)
{
    protected_.emplace_back(control, std::move(entry));
    applyRights();
}

void ListPane::refreshRights()
{
    rights_.refresh();
    applyRights();
}

void ListPane::updateButtons()
{
    const bool any = model_->rowCount() > 0;
    if (request_ != Request::View && def_.updates) {
        insert_->setEnabled(parentPresent_ && def_.inserts);
        if (def_.edits) edit_->setEnabled(any);
        if (def_.deletes) delete_->setEnabled(any);
    }
    applyRights();
}

Response ListPane::run(Request request)
{
    // A view calls no form; a refused button's work is refused by its keys too.
    if (request_ == Request::View || !def_.updates) return Response::Cancelled;
    const KitEntries& entries = def_.form.member.rights.entries;
    const std::string_view entry = request == Request::Insert   ? entries.insert
                                   : request == Request::Change ? entries.edit
                                                                : entries.remove;
    if (!rights_.allowed(entry) || (request == Request::Delete && !def_.deletes) ||
        (request == Request::Insert && !def_.inserts) || (request == Request::Change && !def_.edits))
        return Response::Cancelled;
    if (checkFirst_ && !checkFirst_()) return Response::Cancelled;
    if (mayRun && !mayRun(request)) return Response::Cancelled;
    const std::int64_t rowid = view_->currentRowid();
    if (request != Request::Insert && rowid == 0) return Response::Cancelled;
    std::int64_t written = 0;
    ctx_.GLOBALREQUEST = request;
    Response response = Response::Cancelled;
    // A row edited in place is so even where the member runs its own Insert and Delete.
    // A batch of new records shows each in the list as it is written, the form still open.
    const BatchWrittenScope shown([this](std::int64_t added) {
        showRecord(added);
        if (ran) ran(Response::Completed);
    });
    if (def_.editInPlace && (request == Request::Change || (request == Request::Insert && !def_.runForm)))
        response = editInPlace(request, rowid, written);
    else if (def_.runForm)
        response = def_.runForm(ctx_, request, rowid, &written, &window_);
    else
        response = runUpdateForm(ctx_, def_.form, rowid, access_, procedure_.settingsFile(), &window_, &written);
    ctx_.GLOBALREQUEST = Request::None;
    if (response == Response::Completed && written != 0)
        showRecord(written);
    else
        view_->refresh();
    updateButtons();
    // The user goes on where the form was called from.
    view_->table()->setFocus();
    if (ran) ran(response);
    return response;
}

Response ListPane::editInPlace(Request request, std::int64_t rowid, std::int64_t& written)
{
    RowOnward onward;
    const Response response = runRowEditor(ctx_, def_, request, rowid, access_, *view_, &written, &onward);
    // On from a written row: a further new row after a new one, else the row
    // under or above it; abandoning that one keeps what was written.
    while (response == Response::Completed && onward.step != 0) {
        showRecord(written);
        // What the window counts follows each row written, not only the last.
        if (ran) ran(Response::Completed);
        std::int64_t next = 0;
        if (request != Request::Insert || onward.step < 0) {
            const int row = view_->currentRow() + onward.step;
            if (row >= model_->rowCount() && model_->canFetchMore({})) model_->fetchMore({});
            if (row < 0 || row >= model_->rowCount()) break;
            view_->setCurrentRow(row);
            next = view_->currentRowid();
            request = Request::Change;
            ctx_.GLOBALREQUEST = request;
        }
        std::int64_t more = 0;
        // A new row starts at its first cell; another row in the column left.
        const int field = next == 0 ? -1 : onward.field;
        if (runRowEditor(ctx_, def_, request, next, access_, *view_, &more, &onward, field) != Response::Completed)
            break;
        written = more;
    }
    return response;
}

void ListPane::setParentPresent(bool present)
{
    parentPresent_ = present;
    updateButtons();
}

void ListPane::showRecord(std::int64_t rowid)
{
    // Read around the record in the list's order, however long the list.
    if (view_->toRecord(rowid)) return;
    // Not in the list (its filter leaves it out): the list from its top,
    // without reading every page for a row it does not hold.
    view_->refresh();
    const int row = model_->toFirst();
    if (row >= 0) view_->setCurrentRow(row);
}

void ListPane::activateRow()
{
    auto* browse = dynamic_cast<MaintenanceBrowse*>(&window_);
    if (!activate && !(def_.doubleClick && browse)) {
        run(Request::Change);
        return;
    }
    if (checkFirst_ && !checkFirst_()) return;
    if (activate)
        activate();
    else
        def_.doubleClick(*browse);
}

bool ListPane::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* table = view_->table();
    if (watched == table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool listKey = key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_Return ||
                             key == Qt::Key_Enter;
        if (listKey) {
            if (listKeysPass() && def_.keys) {
                procedure_.guard([&] {
                    if (key == Qt::Key_Insert) run(Request::Insert);
                    else if (key == Qt::Key_Delete) run(Request::Delete);
                    else activateRow();
                });
            }
            return true;
        }
    }
    // The menu key asks for the row menu of the highlighted row, shown below
    // it, as the right button does for the row pointed at.
    if (watched == table && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        const QRect row = table->visualRect(table->currentIndex());
        const QPoint at = row.isValid() ? QPoint(table->viewport()->rect().left(), row.bottom())
                                        : table->viewport()->rect().topLeft();
        showRowMenu(table->viewport()->mapToGlobal(at));
        return true;
    }
    if (watched == table->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The row pointed at becomes the highlighted one, which the menu then acts on.
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex index = table->indexAt(mouse->position().toPoint());
            if (index.isValid()) view_->setCurrentRow(index.row());
        } else {
            showRowMenu(mouse->globalPosition().toPoint());
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ListPane::showRowMenu(const QPoint& at)
{
    if (def_.popup) {
        procedure_.guard([&] { def_.popup(*this, at); });
        return;
    }
    if (listKeysPass() && request_ != Request::View && def_.updates) rowMenu_->popup(at);
}

namespace {

std::vector<BatchWrittenScope*>& batchWrittenScopes()
{
    static std::vector<BatchWrittenScope*> scopes;
    return scopes;
}

}  // namespace

BatchWrittenScope::BatchWrittenScope(std::function<void(std::int64_t rowid)> shown) : shown_(std::move(shown))
{
    batchWrittenScopes().push_back(this);
}

BatchWrittenScope::~BatchWrittenScope()
{
    auto& scopes = batchWrittenScopes();
    scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
}

void BatchWrittenScope::tell(std::int64_t rowid)
{
    const auto& scopes = batchWrittenScopes();
    if (!scopes.empty() && scopes.back()->shown_) scopes.back()->shown_(rowid);
}

}  // namespace vlk::ui
