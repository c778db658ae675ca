#include "ui/maintenancebrowse.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/recordio.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/mainframe.h"
#include "ui/memobox.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/singlerecordform.h"

namespace vlk::ui {

MaintenanceBrowse::MaintenanceBrowse(DataContext& ctx, BrowseMember def, AccessControl* access,
                                     std::filesystem::path settingsFile, Request request, QWidget* parent)
    : ProcedureDialog(def.procedure, settingsFile, parent),
      // The lists work on buffers of their own over the caller's connection.
      ctx_(procedure().adoptContext(std::make_unique<DataContext>(ctx.db(), ctx.errors()))),
      def_(std::move(def)),
      access_(access),
      request_(request)
{
    setWindowTitle(def_.caption);
    main_ = new ListPane(ctx_, def_, access, request, procedure(), *this);
    // A new record of a following list belongs to the main list's highlighted one.
    for (FollowingList& f : def_.following) {
        auto prime = std::move(f.member.form.prime);
        f.member.form.prime = [this, &f, prime = std::move(prime)](DataContext& c, void* record) {
            if (prime) prime(c, record);
            const SqlValue key = elementSqlValue(*def_.table, ctx_.manager(*def_.table).record(), f.key.index, 0);
            setElementFromSql(*f.member.table, record, f.link.index, 0, key);
        };
        auto* pane = new ListPane(ctx_, f.member, access, request, procedure(), *this);
        pane->mayRun = [this](Request) { return loadMainRecord(); };
        pane->ran = [this](Response) {
            main_->browse().refresh();
            refreshSummaries();
        };
        following_.push_back(pane);
    }
    main_->ran = [this](Response) { follow(true); };

    print_ = browseButton(appIcon(AppIcon::Print), QStringLiteral("Print"), def_.printTip, this);
    close_ = browseButton(appIcon(AppIcon::Close), QStringLiteral("  Cl&ose"), def_.closeTip, this);
    print_->setVisible(def_.printButton);
    if (def_.printButton && !def_.print && !def_.report) {
        print_->setEnabled(false);
        print_->setToolTip(QString::fromUtf8(NotYetAvailableTip));
    }
    procedure().on(print_, &QPushButton::clicked, [this] {
        if (def_.report) {
            QtReportHost host(ctx_.errors().port(), procedure().settingsFile(), this);
            def_.report(ctx_, host, main_->model().order() + 1);
        } else if (def_.print) {
            def_.print(ctx_, main_->model().order() + 1);
        } else {
            return;
        }
        main_->browse().refresh();
    });
    connect(close_, &QPushButton::clicked, this, [this] {
        // Called to select, Close chooses nothing.
        response_ = request_ == Request::Select ? Response::Cancelled : Response::Completed;
        done(request_ == Request::Select ? QDialog::Rejected : QDialog::Accepted);
    });
    if (def_.form.setUpRights && def_.form.member.rights.protects()) {
        auto* rightsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this);
        connect(rightsKey, &QShortcut::activated, this, [this] {
            if (main_->rights().requireSetUp(ctx_.errors().port())) def_.form.setUpRights(*this, def_.form.member.rights);
        });
    }

    auto* layout = new QVBoxLayout(this);
    summaries_.resize(1 + following_.size());
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    for (QPushButton* b : {main_->insertButton(), main_->editButton(), main_->deleteButton(), print_})
        buttons_->addWidget(b);
    if (following_.empty()) {
        layout->addWidget(&main_->browse(), 1);
        if (QWidget* labels = summaryRow(summaries_[0], def_.summaries, this)) layout->addWidget(labels);
        buttons_->addWidget(close_);
        layout->addLayout(buttons_);
    } else {
        // Each list keeps its buttons under it; Close closes the window below them all.
        layout->addWidget(&main_->browse(), 1);
        if (QWidget* labels = summaryRow(summaries_[0], def_.summaries, this)) layout->addWidget(labels);
        layout->addLayout(buttons_);
        std::map<QString, QHBoxLayout*> pages;
        for (std::size_t i = 0; i < following_.size(); ++i) {
            const FollowingList& f = def_.following[i];
            QWidget* column = listColumn(*following_[i], f.heading, summaries_[i + 1], f.member.summaries);
            if (f.tab.isEmpty()) {
                layout->addWidget(column, 1);
                continue;
            }
            if (!listTabs_) {
                listTabs_ = new QTabWidget(this);
                layout->addWidget(listTabs_, 1);
            }
            auto at = pages.find(f.tab);
            if (at == pages.end()) {
                auto* page = new QWidget;
                listTabs_->addTab(page, f.tab);
                at = pages.emplace(f.tab, new QHBoxLayout(page)).first;
            }
            at->second->addWidget(column);
        }
        auto* closing = new QHBoxLayout;
        closing->addStretch(1);
        closing->addWidget(close_);
        layout->addLayout(closing);
        procedure().on(&main_->browse(), &BrowseView::currentRowChanged, [this](int) { follow(false); });
    }
    if (!def_.memos.empty()) {
        memos_ = new MemoBoxes(ctx_, *def_.table, def_.memos, main_->browse(), this);
        layout->insertWidget(layout->indexOf(&main_->browse()) + 1, memos_);
    }
    if (def_.dress) def_.dress(*this);

    resize(main_->browse().dluX(def_.widthDlu), main_->browse().dluY(def_.heightDlu));
    procedure().restorePlacement();
    for (ListPane* pane : following_) pane->browse().restoreHeaderSort();
    main_->browse().restoreHeaderSort();
    main_->browse().setCurrentRow(main_->model().toFirst());
    main_->browse().table()->setFocus();
    main_->updateButtons();
    follow(true);
    procedure().highlightFocus();
}

MaintenanceBrowse::~MaintenanceBrowse() = default;

bool MaintenanceBrowse::allowed() const
{
    return main_->rights().mayOpen();
}

BrowseView& MaintenanceBrowse::browse() const
{
    return main_->browse();
}

BrowseModel& MaintenanceBrowse::model() const
{
    return main_->model();
}

QPushButton* MaintenanceBrowse::insertButton() const
{
    return main_->insertButton();
}

QPushButton* MaintenanceBrowse::editButton() const
{
    return main_->editButton();
}

QPushButton* MaintenanceBrowse::deleteButton() const
{
    return main_->deleteButton();
}

QMenu* MaintenanceBrowse::rowMenu() const
{
    return main_->rowMenu();
}

QWidget* MaintenanceBrowse::listColumn(ListPane& pane, const QString& heading, std::vector<QLabel*>& labels,
                                       const std::vector<SummaryLabel>& summaries)
{
    auto* column = new QWidget(this);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    if (!heading.isEmpty()) box->addWidget(new QLabel(heading, column));
    box->addWidget(&pane.browse(), 1);
    if (QWidget* row = summaryRow(labels, summaries, column)) box->addWidget(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {pane.insertButton(), pane.editButton(), pane.deleteButton()}) buttons->addWidget(b);
    box->addLayout(buttons);
    followingButtons_.push_back(buttons);
    return column;
}

QPlainTextEdit* MaintenanceBrowse::memoBox(MemoId memo) const
{
    return memos_ ? memos_->box(memo) : nullptr;
}

QLabel* MaintenanceBrowse::summary(std::size_t list, std::size_t index) const
{
    if (list >= summaries_.size() || index >= summaries_[list].size()) return nullptr;
    return summaries_[list][index];
}

bool MaintenanceBrowse::loadMainRecord()
{
    TableManager& table = ctx_.manager(*def_.table);
    const std::int64_t rowid = main_->browse().currentRowid();
    if (rowid != 0 && table.fetchRowid(rowid) == 0) return true;
    table.clear();
    return false;
}

void MaintenanceBrowse::follow(bool force)
{
    const std::int64_t rowid = main_->browse().currentRowid();
    if (!force && rowid == followed_) return;
    followed_ = rowid;
    if (!following_.empty()) {
        const bool present = loadMainRecord();
        const void* main = ctx_.manager(*def_.table).record();
        for (std::size_t i = 0; i < following_.size(); ++i) {
            const FollowingList& f = def_.following[i];
            ListPane& pane = *following_[i];
            std::vector<BrowseCondition> conditions;
            if (f.member.conditions) conditions = f.member.conditions(LookupContext{}, ctx_.manager(*f.member.table));
            conditions.emplace_back(f.link, Compare::Equal, elementSqlValue(*def_.table, main, f.key.index, 0));
            pane.model().setConditions(std::move(conditions));
            pane.browse().setCurrentRow(pane.model().toFirst());
            pane.setParentPresent(present);
        }
    }
    refreshSummaries();
}

void MaintenanceBrowse::refreshSummaries()
{
    const bool any = std::any_of(summaries_.begin(), summaries_.end(), [](const auto& l) { return !l.empty(); });
    if (!any) return;
    const void* main = loadMainRecord() ? ctx_.manager(*def_.table).record() : nullptr;
    for (std::size_t list = 0; list < summaries_.size(); ++list) {
        const std::vector<SummaryLabel>& defs = list == 0 ? def_.summaries : def_.following[list - 1].member.summaries;
        for (std::size_t i = 0; i < summaries_[list].size(); ++i)
            summaries_[list][i]->setText(defs[i].text ? defs[i].text(ctx_, main) : QString());
    }
}

void MaintenanceBrowse::refreshRights()
{
    main_->refreshRights();
    for (ListPane* pane : following_) pane->refreshRights();
}

bool MaintenanceBrowse::listKeysPass() const
{
    return main_->listKeysPass();
}

void MaintenanceBrowse::protectControl(QWidget* control, std::string entry)
{
    main_->protectControl(control, std::move(entry));
}

Response MaintenanceBrowse::run(Request request)
{
    return main_->run(request);
}

void MaintenanceBrowse::showRecord(std::int64_t rowid)
{
    main_->showRecord(rowid);
    follow(false);
}

bool MaintenanceBrowse::eventFilter(QObject* watched, QEvent* event)
{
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
        BrowseMember def = make(access, settings);
        offerRightsSetUp(def.form, host);
        for (FollowingList& list : def.following) offerRightsSetUp(list.member.form, host);
        return openMaintenanceBrowse(host.context(), std::move(def), access, settings);
    });
}

void runOwnForm(BrowseMember& def, AccessControl* access, OwnFormMaker make, OwnFormRemover remove)
{
    def.runForm = [make = std::move(make), remove = std::move(remove), form = def.form, access](
                      DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written, QWidget* parent) {
        const auto* window = parent ? ProcedureWindow::of(*parent) : nullptr;
        const std::filesystem::path settings = window ? window->settingsFile() : std::filesystem::path{};
        if (request == Request::Delete) {
            if (remove) return remove(ctx, rowid, settings, parent);
            ctx.GLOBALREQUEST = Request::Delete;
            return runUpdateForm(ctx, form, rowid, access, settings, parent, written);
        }
        auto own = make(ctx, request, rowid, settings, parent);
        own->runModal();
        own->procedure().passHaltOn();
        *written = own->writtenRowid();
        return own->response();
    };
}

}  // namespace vlk::ui
