#include "ui/maintenancebrowse.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/mainframe.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::ui {

namespace {

QPushButton* button(const QIcon& icon, const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(icon, text, parent);
    b->setToolTip(tip);
    b->setStatusTip(tip);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

MaintenanceBrowse::MaintenanceBrowse(DataContext& ctx, BrowseMember def, AccessControl* access,
                                     std::filesystem::path settingsFile, Request request, QWidget* parent)
    : ProcedureDialog(def.procedure, settingsFile, parent),
      // The list works on buffers of its own over the caller's connection.
      ctx_(procedure().adoptContext(std::make_unique<DataContext>(ctx.db(), ctx.errors()))),
      def_(std::move(def)),
      access_(access),
      request_(request),
      rights_(access, def_.form.member.rights)
{
    setWindowTitle(def_.caption);
    model_ = new BrowseModel(ctx_.manager(*def_.table), listSpec(def_), this);
    if (def_.conditions) {
        auto conditions = def_.conditions(LookupContext{}, ctx_.manager(*def_.table));
        if (!conditions.empty()) model_->setConditions(std::move(conditions));
    }
    installJoinedCells(ctx_, *model_, def_);
    view_ = new BrowseView(*model_, this);
    configureView(*view_, def_, settingsFile);
    view_->table()->installEventFilter(this);
    view_->table()->viewport()->installEventFilter(this);
    view_->table()->setContextMenuPolicy(Qt::NoContextMenu);

    insert_ = button(appIcon(AppIcon::Insert), QStringLiteral("&Insert"), def_.insertTip, this);
    edit_ = button(appIcon(AppIcon::Change), QStringLiteral("&Edit"), def_.editTip, this);
    delete_ = button(appIcon(AppIcon::Delete), QStringLiteral("&Delete"), def_.deleteTip, this);
    print_ = button(appIcon(AppIcon::Print), QStringLiteral("Print"), def_.printTip, this);
    close_ = button(appIcon(AppIcon::Close), QStringLiteral("  Cl&ose"), def_.closeTip, this);
    print_->setVisible(def_.printButton);
    if (def_.printButton && !def_.print && !def_.report) {
        print_->setEnabled(false);
        print_->setToolTip(QString::fromUtf8(NotYetAvailableTip));
    }
    if (!def_.deletes) {
        delete_->setVisible(false);
        delete_->setEnabled(false);
    }
    // A view has no update controls at all.
    if (request_ == Request::View) {
        for (QPushButton* b : {insert_, edit_, delete_}) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    }
    rowMenu_ = new QMenu(this);
    procedure().on(rowMenu_->addAction(insert_->icon(), QStringLiteral("&Insert")), &QAction::triggered,
                   [this] { run(Request::Insert); });
    procedure().on(rowMenu_->addAction(edit_->icon(), QStringLiteral("&Edit")), &QAction::triggered,
                   [this] { run(Request::Change); });
    if (def_.deletes)
        procedure().on(rowMenu_->addAction(delete_->icon(), QStringLiteral("&Delete")), &QAction::triggered,
                       [this] { run(Request::Delete); });

    procedure().on(insert_, &QPushButton::clicked, [this] { run(Request::Insert); });
    procedure().on(edit_, &QPushButton::clicked, [this] { run(Request::Change); });
    procedure().on(delete_, &QPushButton::clicked, [this] { run(Request::Delete); });
    procedure().on(print_, &QPushButton::clicked, [this] {
        if (def_.report) {
            QtReportHost host(ctx_.errors().port(), procedure().settingsFile(), this);
            def_.report(ctx_, host);
        } else if (def_.print) {
            def_.print(ctx_, model_->order() + 1);
        } else {
            return;
        }
        view_->refresh();
    });
    connect(close_, &QPushButton::clicked, this, [this] {
        // Called to select, Close chooses nothing.
        response_ = request_ == Request::Select ? Response::Cancelled : Response::Completed;
        done(request_ == Request::Select ? QDialog::Rejected : QDialog::Accepted);
    });
    procedure().on(view_, &BrowseView::rowDoubleClicked, [this](int) {
        if (listKeysPass()) activateRow();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &MaintenanceBrowse::updateButtons);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &MaintenanceBrowse::updateButtons);
    if (def_.form.setUpRights && def_.form.member.rights.protects()) {
        auto* rightsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this);
        connect(rightsKey, &QShortcut::activated, this,
                [this] { def_.form.setUpRights(*this, def_.form.member.rights); });
    }

    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    for (QPushButton* b : {insert_, edit_, delete_, print_, close_}) buttons_->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons_);
    if (def_.dress) def_.dress(*this);

    resize(view_->dluX(def_.widthDlu), view_->dluY(def_.heightDlu));
    procedure().restorePlacement();
    view_->restoreHeaderSort();
    view_->setCurrentRow(model_->toFirst());
    view_->table()->setFocus();
    updateButtons();
    procedure().highlightFocus();
}

MaintenanceBrowse::~MaintenanceBrowse() = default;

bool MaintenanceBrowse::listKeysPass() const
{
    return listKeysAllowed(def_.levelTest, access_ ? access_->currentLevel() : AccessControl::kSupervisorLevel);
}

void MaintenanceBrowse::applyRights()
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

void MaintenanceBrowse::protectControl(QWidget* control, std::string entry)
{
    protected_.emplace_back(control, std::move(entry));
    applyRights();
}

void MaintenanceBrowse::refreshRights()
{
    rights_.refresh();
    applyRights();
}

void MaintenanceBrowse::updateButtons()
{
    const bool any = model_->rowCount() > 0;
    if (request_ != Request::View) {
        edit_->setEnabled(any);
        if (def_.deletes) delete_->setEnabled(any);
    }
    applyRights();
}

Response MaintenanceBrowse::run(Request request)
{
    // A view calls no form; a refused button's work is refused by its keys too.
    if (request_ == Request::View) return Response::Cancelled;
    const KitEntries& entries = def_.form.member.rights.entries;
    const std::string_view entry = request == Request::Insert   ? entries.insert
                                   : request == Request::Change ? entries.edit
                                                                : entries.remove;
    if (!rights_.allowed(entry) || (request == Request::Delete && !def_.deletes)) return Response::Cancelled;
    const std::int64_t rowid = view_->currentRowid();
    if (request != Request::Insert && rowid == 0) return Response::Cancelled;
    std::int64_t written = 0;
    ctx_.GLOBALREQUEST = request;
    const Response response =
        def_.runForm ? def_.runForm(ctx_, request, rowid, &written, this)
                     : runUpdateForm(ctx_, def_.form, rowid, access_, procedure().settingsFile(), this, &written);
    ctx_.GLOBALREQUEST = Request::None;
    if (response == Response::Completed && written != 0)
        showRecord(written);
    else
        view_->refresh();
    updateButtons();
    return response;
}

void MaintenanceBrowse::showRecord(std::int64_t rowid)
{
    view_->refresh();
    int row = model_->toFirst();
    if (row < 0) return;
    // Code tables are short: read on until the record's row is held.
    while (true) {
        for (int r = 0; r < model_->rowCount(); ++r) {
            if (model_->rowid(r) == rowid) {
                view_->setCurrentRow(r);
                return;
            }
        }
        if (!model_->canFetchMore({})) break;
        model_->fetchMore({});
    }
    view_->setCurrentRow(row);
}

void MaintenanceBrowse::activateRow()
{
    if (def_.doubleClick)
        def_.doubleClick(*this);
    else
        run(Request::Change);
}

bool MaintenanceBrowse::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* table = view_ ? view_->table() : nullptr;
    if (table && watched == table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool listKey = key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_Return ||
                             key == Qt::Key_Enter;
        if (listKey) {
            if (listKeysPass()) {
                procedure().guard([&] {
                    if (key == Qt::Key_Insert) run(Request::Insert);
                    else if (key == Qt::Key_Delete) run(Request::Delete);
                    else activateRow();
                });
            }
            return true;
        }
    }
    if (table && watched == table->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (listKeysPass() && event->type() == QEvent::MouseButtonRelease && request_ != Request::View)
            rowMenu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return ProcedureDialog::eventFilter(watched, event);
}

void MaintenanceBrowse::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshRights();
    ProcedureDialog::changeEvent(event);
}

MaintenanceBrowse* openMaintenanceBrowse(DataContext& ctx, BrowseMember def, AccessControl* access,
                                         const std::filesystem::path& settingsFile, Request request, QWidget* parent)
{
    if (!openAllowed(ctx, WindowRights(access, def.form.member.rights))) return nullptr;
    return new MaintenanceBrowse(ctx, std::move(def), access, settingsFile, request, parent);
}

void registerBrowse(ProcedureRegistry& registry, const QString& procedure, BrowseMemberFactory make)
{
    registry.addWindow(procedure, [make = std::move(make)](ProcedureHost& host, const QString&) -> QWidget* {
        const auto* frame = dynamic_cast<MainFrame*>(host.hostWidget());
        const std::filesystem::path settings = frame ? frame->windowSettingsFile() : std::filesystem::path{};
        AccessControl* access = host.accessControl();
        return openMaintenanceBrowse(host.context(), make(access, settings), access, settings);
    });
}

}  // namespace vlk::ui
