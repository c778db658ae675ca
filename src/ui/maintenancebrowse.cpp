/*
 * Builds and runs a window that lists a table's records, with the forms, following lists, memos,
 * header entries and pages its BrowseMember asks for. A highlighted main row goes through
 * follow(), which loads the record into its table's buffer in ctx_ and ranges the lists that
 * follow it; followFrom() carries this down a chain. Lists, forms and labels share those buffers,
 * so a record is loaded again just before it is used. Actions other than Close run checkEntries()
 * first, so that typed entries are tested before work depends on them. done() ends the window once
 * running work has stopped.
 */
#include "ui/maintenancebrowse.h"
#include "ui/recordsadded.h"

#include "ui/dialogparts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/tablemanager.h"
#include "runtime/recordio.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/icons.h"
#include "ui/lookupended.h"
#include "ui/listpane.h"
#include "ui/memobox.h"
#include "ui/optiongroup.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/singlerecordform.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

// The base reads def.procedure before def is moved into def_. The steps in the body build on each
// other: the buttons need main_ for its rights, the layout places lists and buttons already made,
// def_.dress finds the whole window laid out, and open() comes last because it sizes the window,
// highlights a row and so starts the following.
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
    if (def_.roomHigh) opensAsHighAsItsRoom(*this);
    makeLists(access);
    makeButtons();
    layOut();
    if (def_.dress) def_.dress(*this);
    followTheFramesActivation();
    open();
}

void MaintenanceBrowse::makeLists(AccessControl* access)
{
    // A list with marks and no double-click of its own toggles the mark of the row. This is
    // settled before the ListPane is built from def_. A rowid of 0 means no row is highlighted,
    // and a record changed or gone since it was listed is not toggled.
    if (def_.marks && !def_.doubleClick)
        def_.doubleClick = [](MaintenanceBrowse& list) {
            list.mark([&list](std::int64_t rowid) {
                if (rowid != 0 && list.highlightedAsListed()) list.member().marks->toggle(list.context(), rowid);
            });
        };
    // The main list reads once, as the window opens, whatever its set-up changes.
    main_ = new ListPane(ctx_, def_, access, request_, procedure(), *this, true);
    // No form of a list runs on an entry of the window that was never checked.
    main_->checkFirst([this] { return checkEntries(); });
    for (QPushButton* b : {main_->insertButton(), main_->editButton(), main_->deleteButton()}) checksAsItClicks(b);
    // A new record of a following list belongs to the main list's highlighted one.
    for (FollowingList& f : def_.following) {
        // Only an earlier list can be followed; anything else follows the main list.
        Q_ASSERT(f.follows < static_cast<int>(following_.size()));
        // The assertion is gone from a release build, so the value is put right as well. With two
        // lists built (0 and 1), a third may follow 0 or 1; a 2 would be itself and becomes -1,
        // the main list. Walks up the chain rely on this: follows is below the list's own index,
        // so they end.
        if (f.follows >= static_cast<int>(following_.size())) f.follows = -1;
        auto prime = std::move(f.member.form.prime);
        // The member's own prime runs first, so the link set here stands over whatever it put in
        // that field. The key comes from the followed table's buffer, which loadChain() fills
        // through mayRun below. The lambda holds f by reference, so def_.following must not grow,
        // shrink or be reassigned once the lists are made.
        f.member.form.prime = [this, &f, prime = std::move(prime)](FormAccess& form) {
            if (prime) prime(form);
            const TableDecl& from = followedTable(f);
            const SqlValue key = elementSqlValue(from, ctx_.manager(from).record(), f.key.index, 0);
            setElementFromSql(*f.member.table, form.record(), f.link.index, 0, key);
        };
        auto* pane = new ListPane(ctx_, f.member, access, request_, procedure(), *this);
        pane->checkFirst([this] { return checkEntries(); });
        for (QPushButton* b : {pane->insertButton(), pane->editButton(), pane->deleteButton()}) checksAsItClicks(b);
        // Loads the records from the main list down to the one this list follows, and says no when
        // one of them is missing, as a new record would then have no key to link to.
        pane->mayRun = [this, follows = f.follows](Request) { return loadChain(follows); };
        // index is taken before push_back() below, so it is this pane's own place in following_.
        pane->ran = [this, index = following_.size()](Response) {
            // The lists above it may show what its form changed (a count of its rows).
            main_->browse().refresh();
            // Walks up by follows: from list 2 following 1, which follows 0, it refreshes 1 and
            // then 0, and ends at -1. The main list has been refreshed already.
            for (int above = def_.following[index].follows; above >= 0; above = def_.following[above].follows)
                following_[static_cast<std::size_t>(above)]->browse().refresh();
            refreshSummaries();
            if (followed(index)) followFrom(index, false);
        };
        following_.push_back(pane);
    }
    // Starts at -1 and not 0, because 0 is the rowid of a list with no row highlighted:
    // followFrom() would otherwise take an empty list for one already followed.
    chainFollowed_.assign(following_.size(), -1);
    for (std::size_t i = 0; i < following_.size(); ++i) {
        if (followed(i))
            procedure().on(&following_[i]->browse(), &BrowseView::currentRowChanged, [this, i](int) { followFrom(i, false); });
    }
    // Forced, because a form can change the record while the highlight stays on the same rowid,
    // which follow(false) would pass over.
    main_->ran = [this](Response) { follow(true); };
}

void MaintenanceBrowse::makeButtons()
{
    print_ = browseButton(appIcon(AppIcon::Print), QStringLiteral("Print"), def_.printTip, this);
    close_ = browseButton(appIcon(AppIcon::Close), def_.closeCaption, def_.closeTip, this);
    checksAsItClicks(print_);
    // Close leaves without a check of the entry being typed in, above the
    // list or on a page laid in.
    setWayOut(close_);
    print_->setVisible(def_.printButton);
    // The button stays in view but cannot be pressed when the member has neither a report nor a
    // print to run.
    if (def_.printButton && !def_.print && !def_.report) {
        print_->setEnabled(false);
        print_->setToolTip(QString::fromUtf8(NotYetAvailableTip));
    }
    // A report takes precedence over print and is given the highlighted record; print is given
    // only the list's order, counted from 1, so the model's order 0 is passed as 1. The list is
    // read again afterwards, as the work has the context and may change what is listed.
    procedure().on(print_, &QPushButton::clicked, [this] {
        if (!checkEntries()) return;
        if (def_.report) {
            const Highlighted at = highlighted();
            QtReportHost host(ctx_.errors().port(), procedure().settingsFile(), this);
            def_.report(ctx_, host, at);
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
        // The dialog's result follows the request as response_ does: opened to select, Close is a
        // rejection; opened otherwise, it is a normal end.
        done(request_ == Request::Select ? QDialog::Rejected : QDialog::Accepted);
    });
    if (def_.form.setUpRights && def_.form.member.rights.protects())
        procedure().offerRightsSetUp(main_->rights(), ctx_.errors().port(), def_.form.setUpRights);
}

// Places the widgets made earlier. Without pages the lists stand in the window itself; with pages
// they go on the first tab and Close goes below the sheet. Members set on the way (belowSheet_,
// buttons_, buttonsBox_, listTabs_) are what the add...Button methods and later steps look at, so
// a null belowSheet_ means there is no sheet.
void MaintenanceBrowse::layOut()
{
    QWidget* listPage = this;
    if (!def_.pages.empty()) {
        // Close, and what else stands outside the sheet, is below it: seen on every tab.
        sheet_ = new QTabWidget(this);
        auto* outer = new QVBoxLayout(this);
        outer->addWidget(sheet_, 1);
        belowSheet_ = new QHBoxLayout;
        outer->addLayout(belowSheet_);
        listPage = new QWidget(sheet_);
        sheet_->addTab(listPage, def_.listTab);
        listPage_ = listPage;
    }
    auto* layout = new QVBoxLayout(listPage);
    if (QHBoxLayout* header = layOutHeader()) layout->addLayout(header);
    QBoxLayout* mainBox = layout;   // where the main list stands
    // Place 0 is the main list and i + 1 the following list i. It gets its full size here because
    // layOutFollowing() hands out references to its elements, which a later resize could leave
    // dangling.
    summaries_.resize(1 + following_.size());
    // The main list's labels: under it, or below the sheet; counted in the member's order.
    std::vector<SummaryLabel> underList, underSheet;
    // belowSheet counts only where there is a sheet; without one the label goes under the list
    // like the others.
    for (const SummaryLabel& s : def_.summaries) (sheet_ && s.belowSheet ? underSheet : underList).push_back(s);
    std::vector<QLabel*> listLabels, sheetLabels;
    QWidget* listSummaries = summaryRow(listLabels, underList, this);
    QWidget* sheetSummaries = summaryRow(sheetLabels, underSheet, this);
    // Puts the labels of the two rows back in the member's order, so that summary(0, i) matches
    // def_.summaries[i]. With A and C under the list and B below the sheet, it takes A from
    // listLabels, B from sheetLabels, then C from listLabels. This needs summaryRow() to give one
    // label for each entry, in order.
    for (auto l = listLabels.begin(), b = sheetLabels.begin(); const SummaryLabel& s : def_.summaries)
        summaries_[0].push_back(sheet_ && s.belowSheet ? *b++ : *l++);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    for (QPushButton* b : {main_->insertButton(), main_->editButton(), main_->deleteButton(), print_})
        buttons_->addWidget(b);
    if (belowSheet_) {
        if (sheetSummaries) belowSheet_->addWidget(sheetSummaries);
        belowSheet_->addStretch(1);
        belowSheet_->addWidget(close_);
    }
    if (following_.empty()) {
        layout->addWidget(&main_->browse(), 1);
        if (listSummaries) layout->addWidget(listSummaries);
        if (!belowSheet_) buttons_->addWidget(close_);
        layout->addLayout(buttons_);
        // The box that holds buttons_, kept so that upperButtonRow() can put its row just above
        // them in either layout.
        buttonsBox_ = layout;
    } else {
        // Each list keeps its buttons under it; Close closes the window below them all.
        auto* top = new QHBoxLayout;
        auto* mainColumn = new QVBoxLayout;
        mainBox = mainColumn;
        mainColumn->addWidget(&main_->browse(), 1);
        if (listSummaries) mainColumn->addWidget(listSummaries);
        mainColumn->addLayout(buttons_);
        buttonsBox_ = mainColumn;
        top->addLayout(mainColumn, 3);
        // A share of 0 or less counts as 1, so that the main list always takes part in dividing
        // the height with the lists below it.
        layout->addLayout(top, std::max(def_.listShare, 1));
        layOutFollowing(*layout, *top);
        if (!belowSheet_) {
            auto* closing = new QHBoxLayout;
            closing->addStretch(1);
            closing->addWidget(close_);
            layout->addLayout(closing);
        }
        procedure().on(&main_->browse(), &BrowseView::currentRowChanged, [this](int) { follow(false); });
    }
    if (!def_.memos.empty()) {
        // With a memo tab the boxes go on page 0 of listTabs_, which layOutFollowing() makes
        // before the tabs of the lists; this step must therefore come after it. Otherwise they
        // stand directly under the main list, above its labels and buttons.
        memos_ = new MemoBoxes(ctx_, *def_.table, def_.memos, main_->browse(), this, def_.memoSheet, def_.memoPage);
        if (listTabs_ && !def_.memoTab.isEmpty())
            listTabs_->widget(0)->layout()->addWidget(memos_);
        else
            mainBox->insertWidget(mainBox->indexOf(&main_->browse()) + 1, memos_);
    }
    if (def_.marks) {
        const TickButtons marks(*this, def_.marks->texts,
                                TickOperations{[this](bool on) {
                                                   mark([this, on](std::int64_t) {
                                                       // Marking all names no row, so the highlighted
                                                       // record is not compared with the stored one here,
                                                       // as it is for a single mark.
                                                       if (!def_.marks->allOnWorker) {
                                                           def_.marks->all(ctx_, on);
                                                           return;
                                                       }
                                                       // The work is given the worker's own DataContext and
                                                       // must use that one, not ctx_, whose buffers belong
                                                       // to the window.
                                                       runOnWorker([this, on](DataContext& worker,
                                                                              WorkerProgress& progress) {
                                                           def_.marks->allOnWorker(worker, on, progress);
                                                       });
                                                   });
                                               },
                                               [this](bool on) {
                                                   mark([this, on](std::int64_t rowid) {
                                                       if (rowid != 0 && highlightedAsListed())
                                                           def_.marks->one(ctx_, rowid, on);
                                                   });
                                               },
                                               {}});
        // Place 0 is before the stretch, so the marking buttons stand at the left and the list's
        // own at the right.
        marks.addTo(*buttons_, 0);
        for (QPushButton* b : {marks.selectAll(), marks.deselectAll(), marks.selectOne(), marks.deselectOne()})
            checksAsItClicks(b);
    }
    for (const BrowsePage& page : def_.pages) {
        // Pages are made after the list's tab and the lists themselves, so the list's tab stays
        // first and a page's maker can already use main_ and its buttons.
        QWidget* made = page.make(*this, sheet_);
        sheet_->addTab(made, page.tab);
        // A filter window laid in is checked with the window, and checks the window with it.
        std::vector<FilterWindow*> laid;
        // findChildren() looks only below a widget, so a page that is itself a filter window is
        // picked up separately.
        if (auto* own = dynamic_cast<FilterWindow*>(made)) laid.push_back(own);
        for (FilterWindow* inner : made->findChildren<FilterWindow*>()) laid.push_back(inner);
        for (FilterWindow* filter : laid) {
            pages_.emplace_back(filter);
            filter->checkWithWindow([this] { return checkEntries(); });
        }
    }
}

// Makes the line of entries above the list, or returns null when the member has none. Typed
// entries go into header_ and option groups into headerOptions_, so headerEntry() gives null for a
// group and the checks pass it by.
QHBoxLayout* MaintenanceBrowse::layOutHeader()
{
    if (def_.header.empty()) return nullptr;
    auto* line = new QHBoxLayout;
    for (const HeaderEntry& h : def_.header) {
        if (!h.choices.empty()) {
            QWidget* group = makeOptionGroup({h.prompt, h.choices, h.choiceTips, true, 0, true}, this);
            setOptionChosen(group, 0);
            line->addWidget(group);
            line->addSpacing(12);
            headerOptions_[h.id] = group;
            continue;
        }
        auto* prompt = new QLabel(h.prompt, this);
        auto* entry = new QLineEdit(this);
        entry->setObjectName(QStringLiteral("header%1").arg(h.id));
        limitTyping(*entry, h.maxLength, h.picture);
        entry->setToolTip(h.tip);
        entry->setStatusTip(h.tip);
        // Room for what it takes and a figure more, never narrower than its prompt.
        const int chars = std::max(h.maxLength, 2) + 1;
        entry->setFixedWidth(entry->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('W'))) + 12);
        prompt->setBuddy(entry);
        entry->installEventFilter(this);
        if (h.capitals) typeInCapitals(entry);
        if (!h.picture.empty()) showThrough(*entry, h.picture);
        // What the user types waits for its check, however the entry is left.
        connect(entry, &QLineEdit::textEdited, this, [this, entry] { uncheckedHeader_.insert(entry); });
        line->addWidget(prompt);
        line->addWidget(entry);
        QLabel* name = nullptr;
        if (h.describe) {
            name = new QLabel(this);
            name->setFrameShape(QFrame::StyledPanel);
            name->setFrameShadow(QFrame::Sunken);
            name->setToolTip(h.describeTip);
            name->setMinimumWidth(name->fontMetrics().averageCharWidth() * h.describeChars + 8);
            line->addWidget(name, 1);
        }
        line->addSpacing(12);
        // name stays null for an entry without a description, so readers of header_ test the
        // second pointer too.
        header_[h.id] = {entry, name};
    }
    line->addStretch(1);
    return line;
}

// Null for an id that is unknown or belongs to an option group; callers test for it.
QLineEdit* MaintenanceBrowse::headerEntry(int id) const
{
    const auto at = header_.find(id);
    return at == header_.end() ? nullptr : at->second.first;
}

QString MaintenanceBrowse::headerText(int id) const
{
    const QLineEdit* entry = headerEntry(id);
    return entry ? entry->text() : QString();
}

// Text set by the program does not raise textEdited, so it is not put in uncheckedHeader_ as typed
// text is. An unknown id is passed over.
void MaintenanceBrowse::setHeaderText(int id, const QString& text)
{
    if (QLineEdit* entry = headerEntry(id)) entry->setText(onOneLine(text));
}

QString MaintenanceBrowse::headerDescription(int id) const
{
    const auto at = header_.find(id);
    return at == header_.end() || !at->second.second ? QString() : at->second.second->text();
}

void MaintenanceBrowse::setHeaderDescription(int id, const QString& text)
{
    const auto at = header_.find(id);
    if (at != header_.end() && at->second.second) at->second.second->setText(onOneLine(text));
}

QWidget* MaintenanceBrowse::headerOptions(int id) const
{
    const auto at = headerOptions_.find(id);
    return at == headerOptions_.end() ? nullptr : at->second;
}

int MaintenanceBrowse::headerChoice(int id) const
{
    return optionChosen(headerOptions(id));
}

void MaintenanceBrowse::setHeaderChoice(int id, int chosen)
{
    setOptionChosen(headerOptions(id), chosen);
}

HeaderEntry HeaderEntry::options(int id, QString caption, std::vector<QString> choices, std::vector<QString> tips)
{
    HeaderEntry h;
    h.id = id;
    h.prompt = std::move(caption);
    h.choices = std::move(choices);
    h.choiceTips = std::move(tips);
    return h;
}

// Checks one entry as it is left: first against its picture and range, then by the member's own
// leave, which therefore never sees text the picture refuses. An accepted entry is no longer
// unchecked. A refused one stays in uncheckedHeader_, so the next action checks it again, and gets
// the focus back unless the window is closing.
bool MaintenanceBrowse::leaveHeader(QLineEdit* entry, const HeaderEntry& h)
{
    // The message or the member's leave may itself move the focus or run an action that checks.
    // While one check is under way a second is not begun, and true lets the inner caller go on.
    if (headerBusy_) return true;
    headerBusy_ = true;
    bool accepted = true;
    procedure().guard([&] {
        if (const auto picture = Picture::parse(h.picture)) {
            const std::string typed = entry->text().trimmed().toStdString();
            bool takes = picture->deformat(typed).has_value();
            // Where the picture takes an empty entry, it counts as 0 against the range. With 1 to
            // 12 allowed, an empty entry and 13 are refused and 7 is taken.
            if (takes && h.holds && picture->kind() == PictureKind::Number) {
                const auto n = picture->deformatNumber(typed.empty() ? "0" : typed);
                takes = n && *n >= h.holds->low && *n <= h.holds->high;
            }
            if (!takes) {
                ctx_.errors().port().message(
                    entryRefusalText(fieldName(h.prompt.toStdString()), picture->takes(h.holds), typed), "Warning",
                    Icon::Exclamation, Button::Ok);
                accepted = false;
                return;
            }
        }
        if (h.leave) accepted = h.leave(*this);
    });
    if (accepted) {
        uncheckedHeader_.erase(entry);
    } else if (!procedure().closing()) {
        // The list's page is brought forward first, because an entry on a page out of sight cannot
        // take the focus.
        if (sheet_ && listPage_) sheet_->setCurrentWidget(listPage_);
        entry->setFocus();
    }
    headerBusy_ = false;
    return accepted;
}

// Run before an action works with what has been typed. It checks, in order, the header entries
// that may hold something untested, then the filter pages, and stops at the first refusal; the
// caller must then drop its action. Entries the user cannot change are skipped.
bool MaintenanceBrowse::checkEntries()
{
    for (const HeaderEntry& h : def_.header) {
        QLineEdit* entry = headerEntry(h.id);
        if (!entry || entry->isReadOnly() || !entry->isEnabled()) continue;
        // Taking the entry out of pendingHeader_ cancels the check eventFilter() has put off,
        // which finds it gone and does nothing, so the user is not told twice.
        const bool pending = pendingHeader_.erase(entry) > 0;
        // The entry with the focus is checked even when nothing was typed in it; another is
        // checked only if it was just left or holds typed text not yet accepted.
        if (!entry->hasFocus() && !pending && !uncheckedHeader_.contains(entry)) continue;
        if (!leaveHeader(entry, h)) return false;
    }
    // Asks for each page's own entries only: a filter page's check with its window calls this
    // method, and asking for that here would go round in a circle.
    for (const QPointer<FilterWindow>& page : pages_)
        if (page && !page->checkOwnEntries()) return false;
    return true;
}

// Gives each following list a column with its heading, labels, memos and buttons, then places it:
// beside the main list, below it, or on a tab. Lists that name the same tab share one page side by
// side. beside is tested first, so a tab named as well has no effect.
void MaintenanceBrowse::layOutFollowing(QVBoxLayout& layout, QHBoxLayout& top)
{
    std::map<QString, QHBoxLayout*> pages;
    std::map<QHBoxLayout*, std::vector<BrowseView*>> pageLists;
    // Made before the lists are placed, so the memo tab is page 0, where layOut() puts the memo
    // boxes. It is entered in pages too, so a list naming the same tab joins that page.
    if (!def_.memos.empty() && !def_.memoTab.isEmpty()) {
        listTabs_ = new QTabWidget(this);
        layout.addWidget(listTabs_, 1);
        auto* page = new QWidget;
        listTabs_->addTab(page, def_.memoTab);
        pages.emplace(def_.memoTab, new QHBoxLayout(page));
    }
    for (std::size_t i = 0; i < following_.size(); ++i) {
        const FollowingList& f = def_.following[i];
        QWidget* column = listColumn(*following_[i], f.heading, summaries_[i + 1], f.member.summaries);
        if (f.beside) {
            top.addWidget(column, 1);
            continue;
        }
        if (f.tab.isEmpty()) {
            // A list held to its few rows leaves the height to spare to the main list.
            if (f.rows > 0) following_[i]->browse().showRows(f.rows);
            // A list held to 4 rows gets stretch 0 and keeps its height as the window grows; one
            // with rows 0 shares the height by its own stretch.
            layout.addWidget(column, f.rows > 0 ? 0 : f.stretch);
            continue;
        }
        if (!listTabs_) {
            listTabs_ = new QTabWidget(this);
            // The tabs take their share of the height from the first list that needs them; the
            // stretch of later lists on tabs is not used.
            layout.addWidget(listTabs_, f.stretch);
        }
        auto at = pages.find(f.tab);
        if (at == pages.end()) {
            auto* page = new QWidget;
            listTabs_->addTab(page, f.tab);
            at = pages.emplace(f.tab, new QHBoxLayout(page)).first;
        }
        at->second->addWidget(column);
        pageLists[at->second].push_back(&following_[i]->browse());
    }
    // Lists side by side on a page share it by what their columns want.
    for (const auto& [page, lists] : pageLists) {
        // One list alone has its page to itself. Of the pages with several, the widest need is
        // kept: pages wanting 600 and 750 leave pagesWanted_ at 750, which open() adds to the
        // window's width if needed.
        if (lists.size() < 2) continue;
        const QMargins around = page->contentsMargins();
        pagesWanted_ = std::max(pagesWanted_, shareByColumns(*page, lists) + around.left() + around.right());
    }
}

// Settles size and place, then starts the lists. The opening size is set before
// restorePlacement(), so that a place saved earlier can override it. The header sorts are restored
// before the main model is released to read, so its reading is already in the right order, and
// only then is a row highlighted.
void MaintenanceBrowse::open()
{
    QSize opening = main_->browse().openingSize(*this, def_.widthDlu, def_.heightDlu);
    if (pagesWanted_ > 0 && listTabs_) {
        // The page's frame and the window's margins around the lists.
        const QMargins margins = layout()->contentsMargins();
        const int frame = 2 * listTabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, listTabs_);
        // With an opening width of 640, lists wanting 700, a frame of 2 and margins of 9 on both
        // sides, the window opens 720 wide.
        opening.setWidth(std::max(opening.width(), pagesWanted_ + frame + margins.left() + margins.right()));
    }
    resize(opening);
    procedure().restorePlacement();
    for (ListPane* pane : following_) pane->browse().restoreHeaderSort();
    main_->browse().restoreHeaderSort();
    main_->model().releaseReading();
    main_->browse().setCurrentRow(main_->model().rowCount() > 0 ? 0 : -1);
    main_->browse().table()->setFocus();
    main_->updateButtons();
    // Forced, so that the following lists are ranged and the labels filled even when the main list
    // is empty or its row is the one last followed.
    follow(true);
    procedure().highlightFocus();
}

MaintenanceBrowse::~MaintenanceBrowse() = default;

// Wraps a marking operation: entries are checked first, and the operation is given the highlighted
// rowid, 0 when there is none, which it must allow for. The rowid is kept from before, so the
// highlight goes back to the same record after the list is read again.
void MaintenanceBrowse::mark(const std::function<void(std::int64_t rowid)>& mark)
{
    if (!checkEntries()) return;
    const std::int64_t rowid = main_->browse().currentRowid();
    mark(rowid);
    showRecord(rowid);
    // The highlight may stay on its row, but what the labels count has changed.
    refreshSummaries();
    // The list keeps the keys, so that the next row is reached and marked
    // without the mouse.
    main_->browse().table()->setFocus();
}

// True only when the stored record still matches the row as listed. Otherwise the user is told
// which it is (changed, deleted, or could not be read) and the caller must leave the record alone.
bool MaintenanceBrowse::highlightedAsListed()
{
    switch (main_->model().storedAsListed(main_->browse().currentRow())) {
    case BrowseModel::Stored::AsListed: return true;
    case BrowseModel::Stored::Changed: {
        MessageArgs args;
        args.file = def_.table->main().label;
        ctx_.errors().throwMessage(Msg::RecordChanged, args);
        return false;
    }
    case BrowseModel::Stored::Gone: ctx_.errors().recordDeleted(def_.table->main().label); return false;
    case BrowseModel::Stored::Unread: ctx_.errors().port().tellUnansweredRead(); return false;
    }
    // Reached only by a value outside the cases above, which counts as not matching.
    return false;
}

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

// Builds one list's column and fills labels, an element of summaries_, with its summary labels. It
// is called once for each following list in order, and followingMemos_ and followingButtons_ grow
// by one each time, so their places match those in following_.
QWidget* MaintenanceBrowse::listColumn(ListPane& pane, const QString& heading, std::vector<QLabel*>& labels,
                                       const std::vector<SummaryLabel>& summaries)
{
    auto* column = new QWidget(this);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    if (!heading.isEmpty()) box->addWidget(new QLabel(heading, column));
    box->addWidget(&pane.browse(), 1);
    if (QWidget* row = summaryRow(labels, summaries, column)) box->addWidget(row);
    if (&pane != main_) {
        const BrowseMember& member = pane.member();
        // A list without memos still takes a place, as null, so that followingMemoBox(2, ...)
        // finds the boxes of list 2 and not of a neighbour.
        followingMemos_.push_back(member.memos.empty()
                                      ? nullptr
                                      : new MemoBoxes(ctx_, *member.table, member.memos, pane.browse(), column));
        if (followingMemos_.back()) box->addWidget(followingMemos_.back());
    }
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

QTabWidget* MaintenanceBrowse::memoSheet() const
{
    return memos_ ? memos_->sheet() : nullptr;
}

QPlainTextEdit* MaintenanceBrowse::followingMemoBox(std::size_t index, MemoId memo) const
{
    MemoBoxes* boxes = index < followingMemos_.size() ? followingMemos_[index] : nullptr;
    return boxes ? boxes->box(memo) : nullptr;
}

// list 0 is the main list and 1 the first following list. Null when either number is out of range.
QLabel* MaintenanceBrowse::summary(std::size_t list, std::size_t index) const
{
    if (list >= summaries_.size() || index >= summaries_[list].size()) return nullptr;
    return summaries_[list][index];
}

bool MaintenanceBrowse::loadMainRecord()
{
    return loadRecord(*main_);
}

// Loads the highlighted record afresh and describes it for an action. The order counts from 1.
// With no record, rowid and record keep their defaults, which the action must allow for. record
// points into the table's buffer in ctx_, so it shows another record once that table is fetched
// again.
Highlighted MaintenanceBrowse::highlighted()
{
    Highlighted at;
    at.order = main_->model().order() + 1;
    if (loadMainRecord()) {
        at.rowid = main_->browse().currentRowid();
        at.record = ctx_.manager(*def_.table).record();
    }
    return at;
}

// at counts the items of the row, the stretch included. In a list without marking buttons, 0 is
// left of the stretch and 1 is just before Insert.
QPushButton* MaintenanceBrowse::addButton(int at, const QString& text, const QString& tip,
                                          std::function<void(const Highlighted&)> work)
{
    QPushButton* button = ownButton(text, tip, std::move(work));
    buttons_->insertWidget(at, button);
    return button;
}

// Makes a button whose work runs only after the entries are accepted, on the record highlighted at
// the click and not when the button was made. The caller places it in a layout.
QPushButton* MaintenanceBrowse::ownButton(const QString& text, const QString& tip,
                                          std::function<void(const Highlighted&)> work)
{
    QPushButton* button = browseButton(QIcon(), text, tip, this);
    checksAsItClicks(button);
    procedure().on(button, &QPushButton::clicked, [this, work = std::move(work)] {
        if (checkEntries()) work(highlighted());
    });
    return button;
}

// The row holds the stretch, Insert, Edit, Delete, Print and Close, so Close is at 5 in a plain
// list. Where Close stands elsewhere, below a sheet or below following lists, indexOf() gives -1
// and the end of the row is returned.
int MaintenanceBrowse::closePlace() const
{
    const int at = buttons_->indexOf(close_);
    return at < 0 ? buttons_->count() : at;
}

QPushButton* MaintenanceBrowse::addBelowSheetButton(const QString& text, const QString& tip,
                                                    std::function<void(const Highlighted&)> work)
{
    if (!belowSheet_) return addButton(closePlace(), text, tip, std::move(work));
    QPushButton* button = ownButton(text, tip, std::move(work));
    belowSheet_->insertWidget(belowSheet_->indexOf(close_), button);
    return button;
}

// Keeps the button enabled only while the list has rows; of is the list to watch, or null for the
// main one. The button is the context of the connections, so they end with it, and the state is
// set once at the end for the rows there now.
void MaintenanceBrowse::needsRows(QPushButton* button, const ListPane* of)
{
    const BrowseModel* model = of ? &of->model() : &main_->model();
    // The rights the button is protected by stand over its rows.
    const auto follow = [this, button, model] {
        button->setEnabled(model->rowCount() > 0);
        main_->applyRights();
    };
    connect(model, &QAbstractItemModel::modelReset, button, follow);
    connect(model, &QAbstractItemModel::rowsInserted, button, follow);
    connect(model, &QAbstractItemModel::rowsRemoved, button, follow);
    follow();
}

// The row is made at first use, so a window without upper buttons has no empty line above its own.
QHBoxLayout* MaintenanceBrowse::upperButtonRow()
{
    if (!upperButtons_) {
        upperButtons_ = new QHBoxLayout;
        upperButtons_->addStretch(1);
        buttonsBox_->insertLayout(buttonsBox_->indexOf(buttons_), upperButtons_);
    }
    return upperButtons_;
}

QPushButton* MaintenanceBrowse::addUpperButton(int at, const QString& text, const QString& tip,
                                               std::function<void(const Highlighted&)> work)
{
    QHBoxLayout* row = upperButtonRow();
    QPushButton* button = ownButton(text, tip, std::move(work));
    // A negative place means last, but still before the stretch: a new row counts 1, so the first
    // button goes in at 0, the next at 1, and the stretch stays behind them.
    row->insertWidget(at < 0 ? row->count() - 1 : at, button);
    return button;
}

// Brings the following lists and the labels in line with the main list's highlighted row.
// Unforced, it does nothing for the rowid already followed, so a repeated signal costs no reading.
// force is for when the record may have changed under the same rowid.
void MaintenanceBrowse::follow(bool force)
{
    const std::int64_t rowid = main_->browse().currentRowid();
    if (!force && rowid == followed_) return;
    followed_ = rowid;
    if (!following_.empty()) {
        const bool present = loadMainRecord();
        const void* main = ctx_.manager(*def_.table).record();
        for (std::size_t i = 0; i < following_.size(); ++i) {
            // Only lists that follow the main one directly are ranged here; those that follow
            // another list are reached from it by followFrom(), once that list has its new rows.
            if (def_.following[i].follows >= 0) continue;
            range(i, main, present);
            if (followed(i)) followFrom(i, true);
        }
    }
    refreshSummaries();
}

// at() throws for a place outside the lists, but makeLists() has already brought follows within
// them.
const TableDecl& MaintenanceBrowse::followedTable(const FollowingList& f) const
{
    return f.follows < 0 ? *def_.table : *def_.following.at(static_cast<std::size_t>(f.follows)).member.table;
}

// Fetches the pane's highlighted record into its table's buffer. On false the buffer is cleared,
// so that nobody takes the record loaded before for the present one. A rowid of 0 is simply an
// empty list and is not reported.
bool MaintenanceBrowse::loadRecord(ListPane& pane)
{
    TableManager& table = ctx_.manager(*pane.member().table);
    const std::int64_t rowid = pane.browse().currentRowid();
    if (rowid != 0 && table.fetchRowid(rowid) == 0) return true;
    // A highlighted row that could not be read is said, never taken for none.
    if (rowid != 0) ctx_.errors().port().tellUnansweredRead();
    table.clear();
    return false;
}

// Loads from the top down: for list 2 following list 0, first the main record, then list 0's, then
// list 2's. It stops at the first one missing, leaving the lists below it unloaded.
bool MaintenanceBrowse::loadChain(int list)
{
    if (list < 0) return loadMainRecord();
    const auto at = static_cast<std::size_t>(list);
    return loadChain(def_.following[at].follows) && loadRecord(*following_[at]);
}

// Limits one list to the rows that belong to parent, the buffer of the record it follows. The
// member's own conditions are kept and the link is added: with a key of 42, only rows whose link
// is 42 remain. parent must hold a loaded or cleared record of followedTable().
void MaintenanceBrowse::range(std::size_t index, const void* parent, bool present)
{
    const FollowingList& f = def_.following[index];
    ListPane& pane = *following_[index];
    std::vector<BrowseCondition> conditions;
    if (f.member.conditions) conditions = f.member.conditions(LookupContext{}, ctx_.manager(*f.member.table));
    conditions.emplace_back(f.link, Compare::Equal, elementSqlValue(followedTable(f), parent, f.key.index, 0));
    pane.model().setConditions(std::move(conditions));
    pane.browse().setCurrentRow(pane.model().toFirst());
    // Told separately, because an empty list does not show whether its parent has no rows or there
    // is no parent at all.
    pane.setParentPresent(present);
}

bool MaintenanceBrowse::followed(std::size_t list) const
{
    return std::any_of(def_.following.begin(), def_.following.end(),
                       [list](const FollowingList& f) { return f.follows == static_cast<int>(list); });
}

// Does for a following list what follow() does for the main one: loads its highlighted record and
// ranges the lists that follow it, and so on down. Deeper calls are forced, because a list just
// ranged anew may have the same rowid or none while the key above it has changed.
void MaintenanceBrowse::followFrom(std::size_t list, bool force)
{
    const std::int64_t rowid = following_[list]->browse().currentRowid();
    if (!force && rowid == chainFollowed_[list]) return;
    chainFollowed_[list] = rowid;
    // With no record here the lists after it are empty and take no insert.
    const bool present = loadRecord(*following_[list]);
    const void* record = ctx_.manager(*def_.following[list].member.table).record();
    // Starts after this list, since a list can follow only an earlier one.
    for (std::size_t i = list + 1; i < following_.size(); ++i) {
        if (def_.following[i].follows != static_cast<int>(list)) continue;
        range(i, record, present);
        if (followed(i)) followFrom(i, true);
    }
}

// Works out all texts before it sets any, so that an unanswered read is told before new figures
// appear. The texts are given the main record, or null when none is highlighted, which they must
// allow for. An entry without a text function shows empty.
void MaintenanceBrowse::refreshSummaries()
{
    const bool any = std::any_of(summaries_.begin(), summaries_.end(), [](const auto& l) { return !l.empty(); });
    if (!any) return;
    const void* main = loadMainRecord() ? ctx_.manager(*def_.table).record() : nullptr;
    std::vector<std::vector<QString>> texts(summaries_.size());
    for (std::size_t list = 0; list < summaries_.size(); ++list) {
        const std::vector<SummaryLabel>& defs = list == 0 ? def_.summaries : def_.following[list - 1].member.summaries;
        for (std::size_t i = 0; i < summaries_[list].size(); ++i)
            texts[list].push_back(onOneLine(defs[i].text ? defs[i].text(ctx_, main) : QString()));
    }
    // A count that could not be read is said, never shown as a number.
    ctx_.errors().port().tellUnansweredRead();
    for (std::size_t list = 0; list < summaries_.size(); ++list)
        for (std::size_t i = 0; i < summaries_[list].size(); ++i) summaries_[list][i]->setText(texts[list][i]);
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

// follow(false) is enough when the highlight moved; a caller that changed the same record's
// figures refreshes the labels itself, as mark() does.
void MaintenanceBrowse::showRecord(std::int64_t rowid)
{
    main_->showRecord(rowid);
    follow(false);
}

// Looks after the header entries, which layOutHeader() gives this filter: F4 runs the lookup,
// gaining the focus runs enter, and losing it to another control puts off a check. headerBusy_
// keeps these from starting inside one another, as a lookup or message takes the focus and gives
// it back.
bool MaintenanceBrowse::eventFilter(QObject* watched, QEvent* event)
{
    for (const HeaderEntry& h : def_.header) {
        QLineEdit* entry = headerEntry(h.id);
        // An option group gives a null entry, which never equals the watched object, so it is
        // passed over here.
        if (watched != entry) continue;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 && h.lookup) {
            if (!headerBusy_) {
                headerBusy_ = true;
                procedure().guard([&] { h.lookup(*this); });
                headerBusy_ = false;
            }
            // F4 is used up even when a lookup is already running, so it does not reach the entry
            // as an ordinary key.
            return true;
        }
        if (event->type() == QEvent::FocusIn && h.enter && !headerBusy_) {
            headerBusy_ = true;
            procedure().guard([&] { h.enter(*this); });
            headerBusy_ = false;
        }
        // The check waits until the focus has moved, so that its message
        // never stands inside the focus change; an action pressed meanwhile
        // runs it first, and then it runs no more.
        if (leftForAnotherControl(*event) && !headerBusy_) {
            // Marks the check as owed. Whichever comes first, the check put off below or
            // checkEntries(), takes the mark away and does it.
            pendingHeader_.insert(entry);
            const auto check = [this, entry, id = h.id] {
                if (!pendingHeader_.erase(entry)) return;
                for (const HeaderEntry& e : def_.header)
                    if (e.id == id && !procedure().closing()) leaveHeader(entry, e);
            };
            // A button pressed takes the focus before its click, whose action
            // checks the entry itself: a check as it is pressed, with its
            // message or lookup, would take the click. Without a click (the
            // mouse let go elsewhere) the check runs as the button is let go.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (QAbstractButton* pressed = pressedButton(QApplication::focusWidget(), reason))
                checkWhenLetGo(pressed, check);
            else
                QMetaObject::invokeMethod(this, check, Qt::QueuedConnection);
        }
    }
    return ProcedureDialog::eventFilter(watched, event);
}

// Closes in steps: running work is asked to stop and the close is put off, keeping the result to
// close with; then the member's closing runs, and then the end is reported and the dialog goes.
// Callers must not take a return from here to mean the window has closed.
void MaintenanceBrowse::done(int result)
{
    if (strip_ && strip_->stopWork()) {
        // The work stops first; the window closes once it has.
        if (!closeAfterWork_) closeAfterWork_ = result;
        return;
    }
    if (def_.closing && !closingRan_) {
        // Set before closing runs, so that a done() called from within it, or again later, does
        // not run it twice.
        closingRan_ = true;
        procedure().guard([&] { def_.closing(*this); });
    }
    // Opened to select, its Select accepts and Close chooses nothing.
    if (request_ == Request::Select && isVisible()) lookupEnded(result == QDialog::Accepted);
    ProcedureDialog::done(result);
}

// Serves the window that stands on its own; inside a frame, event() and the frame's signal do the
// same.
void MaintenanceBrowse::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshRights();
    ProcedureDialog::changeEvent(event);
}

bool MaintenanceBrowse::event(QEvent* event)
{
    // In a frame the list's window is told of its first activation among the
    // frame's children as WindowActivate, and of none after it: from there
    // on it follows the frame's activations of its children.
    if (event->type() == QEvent::WindowActivate && activeInItsFrame()) {
        // Connected once, at the first activation, or each further one would add another reading
        // of the rights. activeInItsFrame() has just shown that the parent is a QMdiSubWindow with
        // an area, which the cast and the connection need.
        if (!followsItsFrame_) {
            followsItsFrame_ = true;
            const auto* child = static_cast<const QMdiSubWindow*>(parentWidget());
            connect(child->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* now) {
                // The area signals null when none of its children is active, and it signals for
                // every child, so only this window's own activation is acted on.
                if (now && now == parentWidget()) refreshRights();
            });
        }
        refreshRights();
    }
    return ProcedureDialog::event(event);
}

// True only for a list laid in a frame's child that is the active one; a list opened as a window
// of its own gives false.
bool MaintenanceBrowse::activeInItsFrame() const
{
    if (isWindow()) return false;
    const auto* child = qobject_cast<const QMdiSubWindow*>(parentWidget());
    return child && child->mdiArea() && child->mdiArea()->activeSubWindow() == child;
}

void MaintenanceBrowse::followTheFramesActivation()
{
    // The user back in the program after a while elsewhere, where a right
    // may have been taken away, is the frame's activation, of which its
    // children are told nothing: the active one reads its rights again.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (now && window()->windowHandle() == now && activeInItsFrame()) refreshRights();
    });
}

// The right to open is checked before anything is built, so a refused user causes no list to be
// read. Returns null then, which callers must allow for. The new window belongs to parent, or to
// the caller when that is null.
MaintenanceBrowse* openMaintenanceBrowse(DataContext& ctx, BrowseMember def, AccessControl* access,
                                         const std::filesystem::path& settingsFile, Request request, QWidget* parent)
{
    if (!openAllowed(ctx, WindowRights(access, def.form.member.rights))) return nullptr;
    return new MaintenanceBrowse(ctx, std::move(def), access, settingsFile, request, parent);
}

// Adds the telephone and e-mail fields after those the form has, but replaces its memos and memo
// tab, so memos of the member's own must be added afterwards.
void addressBlock(BrowseMember& def, const AddressFields& fields, QString remarksTip, bool memoHistory,
                  QString listRemarksTip)
{
    def.form.fields.insert(
        def.form.fields.end(),
        {historyField(fields.telephone, QStringLiteral("Telephone Number .:"), QStringLiteral("Telephone Number")),
         historyField(fields.cell, QStringLiteral("Cell Number .:"), QStringLiteral("Cellular telephone number")),
         historyField(fields.fax, QStringLiteral("Fax Number .:"), QStringLiteral("Fax Number")),
         historyField(fields.email, QStringLiteral("E-Mail Address .:"), QStringLiteral("Electronic mail address"))});
    // The doubled ampersand shows as a single one in the tab; one alone would make the next
    // character its access key.
    def.form.memoTab = QStringLiteral("Address && Remarks");
    def.form.memos = {
        // An address of a post box or a farm, a district, a province and its code shows whole.
        MemoField{fields.postal, QStringLiteral("Postal Address .:"), QStringLiteral("Postal Address"), {}, memoHistory, 5},
        remarksMemo(fields.remarks, std::move(remarksTip), memoHistory)};
    def.memos = def.form.memos;
    // Place 1 is the remarks, after the postal address above. def.memos is a copy, so the form
    // keeps its own tip.
    if (!listRemarksTip.isEmpty()) def.memos[1].tip = std::move(listRemarksTip);
}

// make is copied into the first lambda and moved into the second, so that order must stay. The
// first calls it without access control or settings, just to learn the tables, so a factory must
// cope with a null access and an empty path. The second makes the member anew each time the window
// is opened.
void registerBrowse(ProcedureRegistry& registry, const QString& procedure, BrowseMemberFactory make)
{
    // An empty lookup over a table this browse's lists add to names its menu item.
    noteRecordsAddedBy(procedure, [make]() {
        const BrowseMember def = make(nullptr, {});
        // The first place is null when the main list does not both update and insert.
        std::vector<const TableDecl*> tables{def.updates && def.inserts ? def.table : nullptr};
        for (const FollowingList& list : def.following)
            if (list.member.updates && list.member.inserts) tables.push_back(list.member.table);
        return tables;
    });
    registry.addWindow(procedure, [make = std::move(make)](ProcedureHost& host, const QString&) -> QWidget* {
        const std::filesystem::path settings = host.windowSettingsFile();
        AccessControl* access = host.accessControl();
        BrowseMember def = make(access, settings);
        offerRightsSetUp(def.form, host);
        for (FollowingList& list : def.following) offerRightsSetUp(list.member.form, host);
        return openMaintenanceBrowse(host.context(), std::move(def), access, settings);
    });
}

// As registerBrowse(), for a factory that needs the whole host. It has no part in naming the
// tables records are added to, since its member cannot be made without a host.
void registerHostBrowse(ProcedureRegistry& registry, const QString& procedure, HostBrowseMemberFactory make)
{
    registry.addWindow(procedure, [make = std::move(make)](ProcedureHost& host, const QString&) -> QWidget* {
        BrowseMember def = make(host);
        offerRightsSetUp(def.form, host);
        for (FollowingList& list : def.following) offerRightsSetUp(list.member.form, host);
        return openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
    });
}

// Puts a window of the member's own in place of the standard form for inserting and changing.
// def.form is copied as it stands now, so it must be complete before this call; later changes do
// not reach the copy. written is filled after the form has run and must not be null.
void runOwnForm(BrowseMember& def, AccessControl* access, OwnFormMaker make, OwnFormRemover remove)
{
    def.runForm = [make = std::move(make), remove = std::move(remove), form = def.form, access](
                      DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written, QWidget* parent) {
        const std::filesystem::path settings = windowSettingsOf(parent);
        // Deleting opens no form from make: the member's own remover does it, or the standard form
        // when there is none.
        if (request == Request::Delete) {
            if (remove) return remove(ctx, rowid, settings, parent);
            return runUpdateForm(ctx, form, rowid, access, settings, parent, written);
        }
        auto own = make(ctx, request, rowid, settings, parent);
        own->runModal();
        own->procedure().passHaltOn();
        *written = own->writtenRowid();
        // The response is read while own still exists; the form is destroyed as the lambda
        // returns.
        return own->response();
    };
}

}  // namespace vlk::ui

// Explicit instantiations: the members of these vectors are compiled here, where the element types
// and all they hold must be complete.
template class std::vector<vlk::ui::SummaryLabel>;
template class std::vector<vlk::ui::BrowsePage>;
template class std::vector<vlk::ui::HeaderEntry>;
template class std::vector<vlk::ui::FollowingList>;
