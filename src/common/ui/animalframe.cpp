/*
 * Runs a dialog that shows one animal, its panel of fields and the lists about it, and builds the
 * menus and status fields that go with them. An identity typed, stepped to or handed over ends in
 * showAnimal, which sets shown_ and the globals, fills the panel and ranges the lists. A list may
 * follow an earlier one: followFrom passes the highlighted record down such a chain. Buttons
 * locate a typed identity before they act, and shown_.number 0 stands for no animal. Lists that
 * work out their rows wait until the window is on the screen.
 */
#include "common/ui/animalframe.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "common/errorhandler.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "common/textutils.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/focushighlight.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/memobox.h"
#include "ui/popupmenu.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// A button that locates the identity typed before it acts, by itself.
constexpr const char* LocatesItself = "vlkLocatesItself";

// A member's own button, its click held back while the identity typed into
// the frame is located: the selection that may open for it takes the
// focus, which would lose the click. Once an animal is shown the click goes
// on to the button; after a cancelled selection it does not, so the button
// acts on no animal.
class LocatesBeforeItsClick : public QObject {
public:
    // The frame is the filter's parent, so it owns the filter and outlives the use made of the
    // reference.
    explicit LocatesBeforeItsClick(AnimalFrame& frame) : QObject(&frame), frame_(frame) {}

protected:
    // Returning true swallows the release, so the button is not clicked; returning false lets the
    // event go on to it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release that would click it (of the mouse over it, or of the space bar).
        bool clicks = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            clicks = mouse->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held space bar sends repeated releases, which are not the end of the press.
            clicks = key->key() == Qt::Key_Space && !key->isAutoRepeat();
        }
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Only a button that is down can be clicked by this release, and only an identity still
        // marked as modified needs a lookup first.
        if (!clicks || !button || !button->isDown() || !frame_.identityEntry()->isModified()) return false;
        // A mouse release outside the button is no click; it passes through so that the button can
        // come up by itself.
        if (event->type() == QEvent::MouseButtonRelease &&
            !button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        // The lookup may open a window with its own event loop, in which the button can be
        // destroyed; the pointer then turns null and is tested before use.
        const QPointer<QAbstractButton> pressed(button);
        frame_.procedure().guard([this] { frame_.locateTyped(); });
        if (!pressed || frame_.procedure().closing()) return true;
        // The button never sees the swallowed release, so it is raised here or it would stay drawn
        // as pressed.
        if (frame_.shown().number == 0 || !pressed->isEnabled()) {
            pressed->setDown(false);
            return true;
        }
        // Down again, so that the release ends in the click.
        pressed->setDown(true);
        return false;
    }

private:
    AnimalFrame& frame_;
};

// The views the right-click menu of the frame's lists offers, in order.
const std::vector<AnimalViewItem> kViews = {
    {"View Reproduction Statistics", "ViewReproductionStatistics"},
    {"View Lambing Statistics", "ViewLambingStatistics"},
    {"View Veterinary Statistics", "ViewVeterinaryStatistics"},
    {"View Hoof Care Statistics", "ViewHoofCareStats"},
    {"View Growth Statistics", "ViewGrowthStatistics"},
    {"View Parasite Statistics", "ViewParasiteStatistics"},
    {"View Ruminant Statistics", "ViewRuminantStatistics"},
    {"View Sire Recommendations", "ViewSireRecommendations"},
    {"View Production Group History", "ViewProductionGroupHistory"},
    {"View Feeding Group History", "ViewFeedingGroupHistory"},
};

// Push buttons in a QDialog are auto-default, so Enter in the identity entry would also press one
// of them; that is switched off here.
QPushButton* button(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

void tell(DataContext& ctx, std::string_view text)
{
    ctx.errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

}  // namespace

// Builds the window in one pass: rights, top row, panel, lists, bottom row, wiring, size, and at
// last the animal handed over. A refusal returns early without setting opened_, and
// registerAnimalFrame then deletes the frame, so the members must be fit for destruction at each
// return.
AnimalFrame::AnimalFrame(ui::ProcedureHost& host, AnimalFrameDefinition def, std::uint32_t animal, QWidget* parent)
    : ui::ProcedureDialog(def.procedure, host.windowSettingsFile(), parent),
      host_(host),
      def_(std::move(def)),
      rights_(host.accessControl(), def_.rights)
{
    // The procedure owns the context and ctx_ only points to it. It shares the host's database and
    // error manager, while the records the lists load go through this context's table managers.
    ctx_ = &procedure().adoptContext(std::make_unique<DataContext>(host.context().db(), host.context().errors()));
    // A definition with a panel of its own keeps it; the others get the status panel if their
    // procedure has a member entry. This comes before the layout, which looks at def_.panel.
    if (!def_.panel)
        if (const PanelMember* member = panelMember(def_.procedure)) showStatusPanel(def_, *member);
    if (!openAllowed(*ctx_, rights_)) return;
    setWindowTitle(def_.caption);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* prompt = new QLabel(QStringLiteral("Iden. Number .:"), this);
    identity_ = new QLineEdit(this);
    identity_->setMaxLength(14);
    prompt->setBuddy(identity_);
    up_ = button(QStringLiteral("Up"), QStringLiteral("The animal before this one"), this);
    down_ = button(QStringLiteral("Down"), QStringLiteral("The animal after this one"), this);
    up_->setIcon(ui::standardIcon(QStyle::SP_ArrowUp));
    down_->setIcon(ui::standardIcon(QStyle::SP_ArrowDown));
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    auto* flockPrompt = new QLabel(QStringLiteral("Flock .:"), this);
    flock_ = new QLineEdit(this);
    flock_->setReadOnly(true);
    flock_->setFocusPolicy(Qt::NoFocus);
    flock_->setToolTip(QStringLiteral("The Flock number"));
    flock_->setMaximumWidth(flock_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    for (QWidget* w : {static_cast<QWidget*>(prompt), static_cast<QWidget*>(identity_),
                       static_cast<QWidget*>(up_), static_cast<QWidget*>(down_), static_cast<QWidget*>(name_),
                       static_cast<QWidget*>(flockPrompt), static_cast<QWidget*>(flock_)})
        top->addWidget(w);
    layout->addLayout(top);

    // The panel's tab may create the tab widget before a list does, so the widget's existence does
    // not tell whether it stands in the layout. This flag does.
    bool tabsPlaced = false;
    if (def_.panel) {
        auto* box = new QGroupBox(this);
        panel_ = new QGridLayout(box);
        // Short of room the panel takes more columns of fields, and scrolls
        // only when the room's width allows no more, so that the lists and
        // their buttons stay in sight.
        ui::givesWay(*box);
        if (def_.panelTab.isEmpty()) {
            layout->addWidget(box);
        } else {
            // The panel's tab comes first, the lists' tabs after it.
            listTabs_ = new QTabWidget(this);
            auto* page = new QWidget;
            auto* paged = new QVBoxLayout(page);
            paged->addWidget(box);
            paged->addStretch(1);
            listTabs_->addTab(page, def_.panelTab);
        }
    }

    auto* across = def_.listsAcross ? new QHBoxLayout : nullptr;
    if (across) layout->addLayout(across, 1);
    // Lists that name the same tab share the page kept here under that name.
    std::map<QString, QVBoxLayout*> pages;
    QHBoxLayout* previousRow = nullptr;
    QVBoxLayout* previousColumn = nullptr;
    // The lists of each row, in their order across it.
    std::vector<std::pair<QHBoxLayout*, std::vector<ui::BrowseView*>>> rows;
    // Row id 0 stands for no highlighted record, so -1 marks a list that has not been followed yet
    // and makes the first comparison in followFrom find a change.
    followed_.assign(def_.lists.size(), -1);
    for (std::size_t i = 0; i < def_.lists.size(); ++i) {
        AnimalFrameList& list = def_.lists[i];
        // Only an earlier list can be followed; anything else follows the animal.
        if (list.follows >= static_cast<int>(i)) list.follows = -1;
        if (def_.viewsPopup)
            list.member.popup = [this](ui::ListPane& pane, const QPoint& at) { viewsPopup(pane, at); };
        if (list.follows >= 0) {
            // A new record belongs to the followed list's highlighted one.
            auto prime = std::move(list.member.form.prime);
            // The member's own priming runs first and the link is written after it, so the
            // followed record's key wins over what the member put there.
            list.member.form.prime = [this, i, prime = std::move(prime)](ui::FormAccess& form) {
                if (prime) prime(form);
                const AnimalFrameList& l = def_.lists[i];
                const TableDecl& from = *def_.lists[static_cast<std::size_t>(l.follows)].member.table;
                // Reads the followed table's buffer, which mayRun has just loaded through
                // loadChain before the form opens.
                setElementFromSql(*l.member.table, form.record(), l.link.index, 0,
                                  elementSqlValue(from, ctx_->manager(from).record(), l.key.index, 0));
            };
        }
        auto* pane = new ui::ListPane(*ctx_, list.member, host.accessControl(), Request::None, procedure(), *this);
        // Decides whether a form may open. A typed identity is located first, and the followed
        // records are loaded so that priming finds them. Requests other than Insert then need only
        // an animal; an Insert also needs a followed record, where the list follows one, and the
        // definition's consent.
        pane->mayRun = [this, i](Request request) {
            locateTyped();
            const int follows = def_.lists[i].follows;
            const bool present = follows < 0 || loadChain(follows);
            // Rows still shown after a cancelled lookup belong to no animal.
            if (shown_.number == 0) {
                identity_->setFocus();
                return false;
            }
            if (request != Request::Insert) return true;
            return present && (!def_.mayInsert || def_.mayInsert(*this, i));
        };
        // A definition with panelAfterForm brings the panel up to date itself, so only the lists
        // are read again; otherwise the whole frame is refreshed.
        pane->ran = [this, i](Response) {
            if (!def_.panelAfterForm) return refresh();
            refreshLists();
            def_.panelAfterForm(*this, i);
        };
        // The same index serves def_.lists, lists_, memos_, summaries_, followed_ and
        // followedLines_. Each list therefore adds an entry to each of them, a null one where it
        // has no memo or line.
        lists_.push_back(pane);
        auto* column = new QVBoxLayout;
        // The first list has no column before it, so its beside flag has no effect and it is
        // placed by the branches below.
        if (list.beside && previousColumn) {
            // Beside the list before it: the two stand in one row.
            previousRow->addLayout(column, 1);
        } else if (!list.tab.isEmpty()) {
            if (!listTabs_) listTabs_ = new QTabWidget(this);
            if (!tabsPlaced) {
                layout->addWidget(listTabs_, 1);
                tabsPlaced = true;
            }
            // The page is made for the first list that names the tab; later ones are added below
            // it on the same page.
            auto at = pages.find(list.tab);
            if (at == pages.end()) {
                auto* page = new QWidget;
                listTabs_->addTab(page, list.tab);
                at = pages.emplace(list.tab, new QVBoxLayout(page)).first;
            }
            previousRow = new QHBoxLayout;
            previousRow->addLayout(column, 1);
            at->second->addLayout(previousRow, 1);
        } else if (across) {
            across->addLayout(column, 1);
            previousRow = across;
        } else {
            // Even a list that stands alone gets a row, so that the next one can join it with its
            // beside flag.
            previousRow = new QHBoxLayout;
            previousRow->addLayout(column, 1);
            layout->addLayout(previousRow, 1);
        }
        previousColumn = column;
        // A list placed beside another finds its row already last here and joins its entry. Rows
        // with more than one list share their width when the window is sized.
        if (rows.empty() || rows.back().first != previousRow) rows.push_back({previousRow, {}});
        rows.back().second.push_back(&pane->browse());
        QHBoxLayout* buttons = nullptr;
        if (!list.groups.empty()) {
            buttons = makeGroups(i);
            // Buttons for Change and Delete depend on the list having rows, so they are set again
            // whenever the model's rows come anew or grow.
            connect(&pane->model(), &QAbstractItemModel::modelReset, this, [this] { updateGroupButtons(); });
            connect(&pane->model(), &QAbstractItemModel::rowsInserted, this, [this] { updateGroupButtons(); });
        } else {
            buttons = new QHBoxLayout;
            buttons->addStretch(1);
            for (QPushButton* b : {pane->insertButton(), pane->editButton(), pane->deleteButton()})
                buttons->addWidget(b);
        }
        followedLines_.push_back(nullptr);
        if (list.follows >= 0 && !def_.lists[static_cast<std::size_t>(list.follows)].tab.isEmpty() &&
            def_.lists[static_cast<std::size_t>(list.follows)].tab != list.tab) {
            // The record this list's rows hang on stands on a tab out of sight.
            const QString& name = def_.lists[static_cast<std::size_t>(list.follows)].recordName;
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(name.isEmpty() ? QStringLiteral("For .:") : name + QStringLiteral(" .:"), this));
            auto* line = new QLineEdit(this);
            line->setReadOnly(true);
            line->setFocusPolicy(Qt::NoFocus);
            row->addWidget(line, 1);
            column->addLayout(row);
            followedLines_.back() = line;
        }
        // Looks ahead, as the first of two lists side by side also has only part of the width but
        // does not carry the flag itself.
        const bool nextBeside = i + 1 < def_.lists.size() && def_.lists[i + 1].beside;
        memos_.push_back(placeAnimalList(*column, *ctx_, list, *pane, buttons, *this,
                                         across || list.beside || nextBeside));
        // The list's own labels, told the animal, then its member's, told the followed record.
        std::vector<ui::SummaryLabel> labels = list.summaries;
        // The order matters: refreshSummaries takes the first list.summaries.size() labels for the
        // list's own and the rest for the member's.
        labels.insert(labels.end(), list.member.summaries.begin(), list.member.summaries.end());
        summaries_.emplace_back();
        if (QWidget* row = ui::summaryRow(summaries_.back(), labels, this)) column->addWidget(row);
    }
    if (listTabs_ && !tabsPlaced) layout->addWidget(listTabs_, 1);
    // Connected only when all the lists are built, because followFrom goes through the later lists
    // and needs their entries in the parallel vectors.
    for (std::size_t i = 0; i < lists_.size(); ++i)
        procedure().on(&lists_[i]->browse(), &ui::BrowseView::currentRowChanged, [this, i](int) {
            followFrom(i, false);
            refreshSummaries();
        });

    bottom_ = new QHBoxLayout;
    pedigree_ = button(QStringLiteral("Pedigree"), QStringLiteral("View Pedigree Tree of this Animal"), this);
    close_ = button(QStringLiteral("  Cl&ose"), QStringLiteral("Close the Browse Window"), this);
    close_->setIcon(ui::appIcon(ui::AppIcon::Close));
    bottom_->addStretch(1);
    bottom_->addWidget(pedigree_);
    bottom_->addWidget(close_);
    layout->addLayout(bottom_);

    procedure().on(identity_, &QLineEdit::editingFinished, [this] {
        // Left for Close or out of the window, the identity looks nothing up
        // yet: the next button pressed locates it first.
        if (!identity_->hasFocus() && !leavesForAnotherControl(QApplication::focusWidget())) return;
        // Enter and loss of focus both end the editing, so an identity not modified since is
        // skipped. The mark is taken off before the lookup, whose selection window moves the focus
        // and would start a second one.
        if (identity_->isModified()) {
            identity_->setModified(false);
            locate(identity_->text());
        }
    });
    // A typed identity is located first, so the step goes from that animal and not from the one
    // shown before it.
    procedure().on(up_, &QPushButton::clicked, [this] {
        locateTyped();
        step(true);
    });
    procedure().on(down_, &QPushButton::clicked, [this] {
        locateTyped();
        step(false);
    });
    procedure().on(pedigree_, &QPushButton::clicked, [this] {
        locateTyped();
        if (shown_.number == 0) return;
        // Set again just before the start, since another frame that closed in the meantime has put
        // the global back to 0.
        GBL.ANIMNUMB = shown_.number;
        host_.startProcedure(QStringLiteral("ViewAnimalPedigree"));
    });
    // A window that is not registered leaves the button visible but off, with a tip that tells
    // why.
    pedigree_->setEnabled(ui::ProcedureRegistry::instance().hasWindow(QStringLiteral("ViewAnimalPedigree")));
    if (!pedigree_->isEnabled()) pedigree_->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    setWayOut(close_);
    if (def_.rights.protects())
        procedure().offerRightsSetUp(rights_, ctx_->errors().port(), [this](QWidget& window, const RightsList& rights) {
            host_.setUpRights(window, rights);
        });

    // The sweep below skips the buttons marked here. They locate the identity in their own
    // handlers, or, like Close, need no animal.
    for (QAbstractButton* b : {up_, down_, pedigree_, close_}) b->setProperty(LocatesItself, true);
    for (ui::ListPane* pane : lists_)
        for (QAbstractButton* b : {pane->insertButton(), pane->editButton(), pane->deleteButton()})
            b->setProperty(LocatesItself, true);
    // Runs when the lists and the bottom row exist, so addButton has its place, and before the
    // sweep, so that the buttons a member adds here get the filter too.
    if (def_.dress) def_.dress(*this);
    // No button acts on the animal shown before an identity typed and left
    // for another window: the frame's own locate it as they are clicked
    // (their forms through the lists' `mayRun`), a member's own before its
    // click goes on to it. Close leaves.
    auto* locating = new LocatesBeforeItsClick(*this);
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (!b->property(LocatesItself).toBool()) {
            b->setProperty(LocatesItself, true);
            b->installEventFilter(locating);
        }
    // The declared size, wider where the lists' columns need it, and room
    // for eight rows of each list beside the panel while the window has it.
    if (!lists_.empty()) {
        QSize size(lists_.front()->browse().dluX(def_.widthDlu), lists_.front()->browse().dluY(def_.heightDlu));
        for (ui::ListPane* pane : lists_) {
            ui::keepRowsWhileThereIsRoom(pane->browse(), pane->browse().rowHeight() * 8);
            size = size.expandedTo(pane->browse().openingSize(*this, def_.widthDlu, def_.heightDlu));
        }
        // Lists side by side share their row by what their columns need,
        // and the window opens wide enough for all of them.
        const QMargins margins = layout->contentsMargins();
        // The width is that of the widest row plus the margins at both sides; the height found
        // above is kept.
        for (const auto& [row, tables] : rows)
            if (tables.size() > 1)
                size.setWidth(std::max(size.width(), ui::shareByColumns(*row, tables) + margins.left() + margins.right()));
        resize(size.expandedTo(sizeHint()));
    }
    // A worked-out list may take a while (a sire's many progeny): it is
    // filled once the window stands on the screen, not before it appears.
    fillsWaitForShow_ = std::any_of(def_.lists.begin(), def_.lists.end(),
                                    [](const AnimalFrameList& l) { return l.fill && l.follows < 0; });
    // With shown_.number still 0 this ranges the lists on no animal, which gives an empty frame
    // its state before an animal is shown.
    rangeLists();
    updateGroupButtons();
    // An animal handed over must be shown for the frame to open: showAnimal's answer becomes
    // opened_. Without one the frame opens empty and waits for an identity.
    if (animal != 0 && !ui::ProcedureWindow::beforeOpening(def_.procedure, [&] { opened_ = showAnimal(animal); })) return;
    if (animal == 0) opened_ = true;
    if (!opened_) return;
    finishOpening();
    // With an animal the user goes on in the first list; without one, or without lists, an
    // identity can be typed at once.
    if (shown_.number != 0 && !lists_.empty())
        lists_.front()->browse().table()->setFocus();
    else
        identity_->setFocus();
}

// Runs for a frame that was refused too, so the numbers handed over are cleared in that case as
// well. The panes are deleted by hand and taken out of lists_, so that nothing later reaches them.
AnimalFrame::~AnimalFrame()
{
    // The panes go before the lists they watch, whatever page holds them.
    for (ui::ListPane* pane : lists_) delete pane;
    lists_.clear();
    // What was handed over is spent.
    GBL.FLKNUMB = 0;
    GBL.DAMNUMB = 0;
    GBL.ANIMNUMB = 0;
    GBL.SIRENUMB = 0;
}

// Gives null for a list without memos and throws for an index past the last list.
QPlainTextEdit* AnimalFrame::memoBox(std::size_t index, MemoId memo) const
{
    ui::MemoBoxes* boxes = memos_.at(index);
    return boxes ? boxes->box(memo) : nullptr;
}

// Changes only the text; prompt, tip and colours stay as showPanel set them, and a label not on
// the panel is ignored. The cursor goes to the start so that a long text shows its beginning.
void AnimalFrame::showPanelField(const PanelField& shown)
{
    if (QLineEdit* field = panelField(shown.label)) {
        field->setText(ui::onOneLine(shown.text));
        field->setCursorPosition(0);
    }
}

// Compares the prompts as they are shown, so the first of two fields with the same prompt is the
// one found.
QLineEdit* AnimalFrame::panelField(const QString& label) const
{
    for (const auto& [prompt, field] : panelFields_)
        if (prompt->text() == label) return field;
    return nullptr;
}

// shown_ is reset first because rangeLists reads its number to empty the lists. The identity entry
// keeps its text, so that what was typed can be corrected.
void AnimalFrame::clearShown()
{
    shown_ = ShownAnimal{};
    GBL.ANIMNUMB = 0;
    GBL.FLKNUMB = 0;
    name_->clear();
    flock_->clear();
    // The caption, the panel and the lists as the frame opens without an animal.
    setWindowTitle(def_.caption);
    for (auto& [prompt, field] : panelFields_) {
        field->clear();
        field->setToolTip({});
        field->setPalette(field->style()->standardPalette());
    }
    rangeLists();
}

// Reads and shows the animal; false, with the animal cleared, when it is not
// on file or a breeding window is given a ram.
bool AnimalFrame::showAnimal(std::uint32_t animal)
{
    // Everything is tried on local values first. Only an animal that has been read and, in a
    // breeding window, accepted reaches shown_ and the globals.
    DataContext& ctx = *ctx_;
    const auto read = readShownAnimal(ctx, animal, ctx.errors().port());
    if (!read) {
        clearShown();
        return false;
    }
    const ADAMD::Record record = *read;
    // The closing false is the female flag, which the next statement sets.
    ShownAnimal shown{record.ANIMNUMB, std::string(clip(record.IDENNUMB)),
                      std::string(clip(std::string_view(record.NAME).substr(0, 30))), record.HRDNUMB, false};
    // A breeding window uses the stricter question whether the animal counts as a bred female for
    // its procedure. Elsewhere the answer refuses no animal and only goes to the panel.
    shown.female = def_.femaleOnly ? bredFemale(ctx, record, def_.procedure, 1) : femaleAnimal(ctx, record);
    if (def_.femaleOnly && !shown.female) {
        common::tell(ctx, def_.femaleOnlyText);
        clearShown();
        identity_->clear();
        identity_->setFocus();
        return false;
    }
    // Set before the panel and the lists are filled, as showPanel reads the female flag and
    // rangeLists the number from it.
    shown_ = shown;
    GBL.ANIMNUMB = shown_.number;
    GBL.FLKNUMB = shown_.flock;
    identity_->setText(ui::fromUtf8(shown_.identity));
    identity_->setModified(false);
    name_->setText(ui::onOneLine(ui::fromUtf8(shown_.name)));
    // Room for a name of its thirty characters, and for this one.
    name_->setMinimumWidth(ui::entryWidth(*name_, 30, false));
    flock_->setText(QString::number(shown_.flock));
    showPanel(record);
    setWindowTitle(def_.captionOf ? def_.captionOf(ctx, record) : ui::fromUtf8(shown_.identity));
    rangeLists();
    return true;
}

// Fills the panel by position: the label and entry pairs made for the first animal are used again
// for the next, and new ones are added only when more fields come than there are pairs. A field's
// place in the vector is therefore its place on the panel.
void AnimalFrame::showPanel(const ADAMD::Record& record)
{
    if (!def_.panel || !panel_) return;
    const std::vector<PanelField> fields = def_.panel(*ctx_, record, shown_.female);
    // At least one column, even if the definition gives 0.
    const int kColumns = std::max(1, def_.panelColumns);
    // Taken before the loop, which adds the missing pairs and would make the two sizes equal.
    const bool grows = fields.size() > panelFields_.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i >= panelFields_.size()) {
            auto* label = new QLabel(panel_->parentWidget());
            auto* field = new QLineEdit(panel_->parentWidget());
            field->setReadOnly(true);
            field->setFocusPolicy(Qt::NoFocus);
            label->setBuddy(field);
            ui::addPair(*panel_, *label, *field, kColumns);
            panelFields_.emplace_back(label, field);
        }
        auto& [label, field] = panelFields_[i];
        label->setText(fields[i].label);
        field->setText(ui::onOneLine(fields[i].text));
        field->setToolTip(fields[i].tip);
        field->setCursorPosition(0);
        // Room for its longest value, and for the one it shows now.
        field->setMinimumWidth(ui::entryWidth(*field, std::max(fields[i].chars, 4), fields[i].figures));
        // Starts from the standard palette each time, so a colour set for the animal before does
        // not stay on a field that now has none.
        QPalette palette = field->style()->standardPalette();
        if (fields[i].background.isValid()) palette.setColor(QPalette::Base, fields[i].background);
        if (fields[i].foreground.isValid()) palette.setColor(QPalette::Text, fields[i].foreground);
        field->setPalette(palette);
    }
    // A frame opened without an animal gets its panel at the first one it
    // shows, and an animal may bring longer prompts or values than the one
    // before: fitted to the screen again, it takes a denser layout (scrolling
    // only where that is not enough) rather than squeeze its fields.
    QWidget& box = *panel_->parentWidget();
    // The frame's layout measured the panel before its fields came or grew.
    box.updateGeometry();
    // A frame not shown yet is fitted as it opens.
    if (!isVisible() || (!grows && box.minimumSizeHint().width() <= panelWidth_)) return;
    // Lets the layout take in the new sizes at once, so that the fit below does not measure the
    // old ones.
    layout()->activate();
    ui::fitWindow(*this, ui::roomOf(*this));
    // Remembers the width needed at this fit. If it was 600, an animal needing 580 leaves the
    // window alone, while one needing 640 has it fitted again.
    panelWidth_ = box.minimumSizeHint().width();
}

void AnimalFrame::rangeLists()
{
    for (std::size_t i = 0; i < lists_.size(); ++i)
        // A following list is ranged by the list it follows.
        if (def_.lists[i].follows < 0) rangeList(i);
    // Last, as the totals and the followed lines read the rows that have just been ranged.
    refreshSummaries();
}

// A list with a fill function works out its rows itself and then takes only its member's
// conditions; the others are limited to the animal by rangeAnimalList. Either way the first row is
// highlighted and the lists that follow are set from it.
void AnimalFrame::rangeList(std::size_t i)
{
    const AnimalFrameList& list = def_.lists[i];
    if (list.fill) {
        // Neither the rows of the animal shown before nor the totals under
        // them stand while the list is filled anew (its work's bar showing).
        lists_[i]->model().dropRows();
        // Before the window is shown the list only stays empty; showEvent calls this again once
        // the flag is off.
        if (!fillsWaitForShow_) {
            filling_ = true;
            // Puts filling_ back when fill throws. When it returns normally, the statement after
            // it does so at once, before the new conditions are set.
            const struct Filled {
                bool& filling;
                ~Filled() { filling = false; }
            } filled{filling_};
            // Run with filling_ set, so that the labels are brought up to date for the emptied
            // list before the long work starts.
            refreshSummaries();
            // A worked-out list fills its own rows; nothing ranges it.
            list.fill(*this);
            filling_ = false;
            std::vector<ui::BrowseCondition> conditions;
            if (list.member.conditions)
                conditions = list.member.conditions(ui::LookupContext{}, ctx_->manager(*list.member.table));
            lists_[i]->model().setConditions(std::move(conditions));
            lists_[i]->browse().setCurrentRow(lists_[i]->model().toFirst());
        }
    } else {
        rangeAnimalList(*ctx_, list, *lists_[i], shown_.number);
    }
    // Without an animal there is nothing a new record could belong to.
    lists_[i]->setParentPresent(shown_.number != 0);
    // Forced, because the highlighted row id may be the same as before, such as 0 for two animals
    // without rows, while the followers still need their range set.
    followFrom(i, true);
}

// A window can be shown more than once; fillsQueued_ makes sure the first fill is queued a single
// time.
void AnimalFrame::showEvent(QShowEvent* event)
{
    ui::ProcedureDialog::showEvent(event);
    if (!fillsWaitForShow_ || fillsQueued_) return;
    fillsQueued_ = true;
    ui::afterShown(*this, [this] {
        // The fill runs later from the event loop, and the window may have begun to close by then.
        if (procedure().closing()) return;
        procedure().guard([this] {
            // Turned off first, as rangeList would otherwise only drop the rows and leave the list
            // empty.
            fillsWaitForShow_ = false;
            for (std::size_t i = 0; i < lists_.size(); ++i)
                if (def_.lists[i].fill && def_.lists[i].follows < 0) rangeList(i);
            refreshSummaries();
            updateGroupButtons();
        });
    });
}

// Ranges the lists anew, which takes each back to its first row, whereas refreshLists reads them
// again where they stand.
void AnimalFrame::reloadLists()
{
    rangeLists();
}

// Loads the highlighted record into the table's buffer in this context, where keys and labels are
// read from. With no row, or when the row cannot be fetched, the buffer is cleared, so that no
// earlier record's key is used.
bool AnimalFrame::loadRecord(std::size_t list)
{
    TableManager& table = ctx_->manager(*def_.lists[list].member.table);
    const std::int64_t rowid = lists_[list]->browse().currentRowid();
    if (rowid != 0 && table.fetchRowid(rowid) == 0) return true;
    table.clear();
    return false;
}

// Loads from the top of the chain down: if list 2 follows 1 and 1 follows 0, the records of 0, 1
// and 2 are loaded in that order. The index -1 ends the chain with true, and the first missing
// record stops it with false. A list follows only an earlier one, so the recursion ends.
bool AnimalFrame::loadChain(int list)
{
    if (list < 0) return true;
    const auto at = static_cast<std::size_t>(list);
    return loadChain(def_.lists[at].follows) && loadRecord(at);
}

// Ranges the lists that directly follow this one on its highlighted record, and through the
// recursion those that follow them. Without force it does nothing while the same row stays
// highlighted, which spares the reads.
void AnimalFrame::followFrom(std::size_t list, bool force)
{
    const std::int64_t rowid = lists_[list]->browse().currentRowid();
    if (!force && rowid == followed_[list]) return;
    // Noted before the followers are ranged, so a nested unforced call for the same row returns at
    // once.
    followed_[list] = rowid;
    bool loaded = false;
    bool present = false;
    for (std::size_t i = list + 1; i < lists_.size(); ++i) {
        const AnimalFrameList& follower = def_.lists[i];
        if (follower.follows != static_cast<int>(list)) continue;
        // With no record there the follower is empty and takes no insert.
        if (!loaded) present = loadRecord(list);
        // The flag makes the first follower load the record; for the later ones the end of the
        // loop has loaded it already.
        loaded = true;
        const TableDecl& from = *def_.lists[list].member.table;
        ui::ListPane& pane = *lists_[i];
        std::vector<ui::BrowseCondition> conditions;
        if (follower.member.conditions)
            conditions = follower.member.conditions(ui::LookupContext{}, ctx_->manager(*follower.member.table));
        // Comes on top of the member's own conditions: the follower's link element must equal the
        // key of the record now in the buffer, which is a cleared one if no row is highlighted.
        conditions.emplace_back(follower.link, Compare::Equal,
                                elementSqlValue(from, ctx_->manager(from).record(), follower.key.index, 0));
        pane.model().setConditions(std::move(conditions));
        pane.browse().setCurrentRow(pane.model().toFirst());
        pane.setParentPresent(present);
        followFrom(i, true);
        // The follower's own chain may have loaded other records, so this one is loaded again
        // before the next follower takes its key from the buffer.
        loadRecord(list);
    }
}

// Each button goes in just before Pedigree, so adding A and then B gives A, B, Pedigree, Close.
// The work is called even when the lookup was cancelled, so it has to look at shown() itself.
QPushButton* AnimalFrame::addButton(const QString& text, const QString& tip, std::function<void()> work)
{
    QPushButton* b = button(text, tip, this);
    bottom_->insertWidget(bottom_->indexOf(pedigree_), b);
    b->setProperty(LocatesItself, true);
    procedure().on(b, &QPushButton::clicked, [this, work = std::move(work)] {
        locateTyped();
        work();
    });
    return b;
}

// Takes the object name makeGroups gives, caption and text joined by a slash, and returns null for
// an unknown one.
QPushButton* AnimalFrame::groupButton(const QString& name) const
{
    for (const GroupButton& g : groupButtons_)
        if (g.button->objectName() == name) return g.button;
    return nullptr;
}

// Makes the boxes of buttons that stand in place of the pane's own three. Each button is kept in
// groupButtons_ with its list's index, for the later changes of rights and rows.
QHBoxLayout* AnimalFrame::makeGroups(std::size_t index)
{
    auto* row = new QHBoxLayout;
    for (const FrameButtonGroup& group : def_.lists[index].groups) {
        auto* box = new QGroupBox(group.caption, this);
        // Two buttons a line, so that the boxes stand side by side on a small screen.
        auto* grid = new QGridLayout(box);
        int placed = 0;
        for (const FrameButton& b : group.buttons) {
            const ui::AppIcon icon = b.request == Request::Insert   ? ui::AppIcon::Insert
                                     : b.request == Request::Change ? ui::AppIcon::Change
                                     : b.request == Request::Delete ? ui::AppIcon::Delete
                                                                    : ui::AppIcon::Select;
            QPushButton* button = ui::browseButton(ui::appIcon(icon), b.text, b.tip, box);
            // The ampersand of the shortcut is left out, so "&Insert" in the box "Mass" is named
            // "Mass/Insert".
            button->setObjectName(group.caption + QLatin1Char('/') + QString(b.text).remove(QLatin1Char('&')));
            button->setProperty(LocatesItself, true);   // through runButton
            // Buttons 0 and 1 fill the first line; button 2 starts the second, as 2 / 2 is 1 and 2
            // % 2 is 0.
            grid->addWidget(button, placed / 2, placed % 2);
            ++placed;
            // A button without the right is still made and kept, so that refreshRights can bring
            // it back when the right is given.
            if (!b.rightsEntry.empty() && !rights_.allowed(b.rightsEntry)) {
                button->setVisible(false);
                button->setEnabled(false);
            }
            groupButtons_.push_back({index, &b, button});
            // The click and groupButtons_ refer to the button's definition inside def_.lists, so
            // the groups must not be moved or changed once the frame is built.
            procedure().on(button, &QPushButton::clicked, [this, index, &b] { runButton(index, b); });
        }
        row->addWidget(box);
    }
    row->addStretch(1);
    return row;
}

// Runs long work with a strip above the bottom row, made at the first use and kept. True means the
// work reached its end: it was not cancelled and nobody asked to close the window meanwhile.
bool AnimalFrame::runOnWorker(const ui::WorkerJob& work)
{
    if (!strip_)
        strip_ = std::make_unique<ui::WorkStrip>(*this, [this](QWidget& strip) {
            auto* box = qobject_cast<QBoxLayout*>(layout());
            if (box) box->insertWidget(box->indexOf(bottom_), &strip);
        });
    const ui::WorkerEnd end = strip_->run(*ctx_, work, close_);
    // Takes the request and empties it in one step, so that it cannot close the window after some
    // later work.
    const std::optional<int> closeAsked = std::exchange(closeAfterWork_, std::nullopt);
    // The window closes once the work's caller has left.
    if (closeAsked) {
        // The close is queued before a failure is thrown on, so work that fails still lets the
        // window close.
        const int result = *closeAsked;
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
    }
    if (end.failure) std::rethrow_exception(end.failure);
    return !end.cancelled && !closeAsked;
}

// While work is running this only asks it to stop and keeps the result; runOnWorker calls done
// again when the work has ended. The first result asked for stays, even if the user presses Close
// twice.
void AnimalFrame::done(int result)
{
    if (strip_ && strip_->stopWork()) {
        // The work stops first.
        if (!closeAfterWork_) closeAfterWork_ = result;
        return;
    }
    ui::ProcedureDialog::done(result);
}

// Rights may have changed while another window was active, so they are read again on return. The
// opened_ test leaves out a frame still being built or refused.
void AnimalFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) refreshRights();
    ui::ProcedureDialog::changeEvent(event);
}

// Switches on whatever is allowed and then lets updateGroupButtons switch off what lacks a row;
// the other way round, Change and Delete would come on for an empty list.
void AnimalFrame::refreshRights()
{
    rights_.refresh();
    for (const GroupButton& g : groupButtons_) {
        const bool allowed = g.def->rightsEntry.empty() || rights_.allowed(g.def->rightsEntry);
        g.button->setVisible(allowed);
        g.button->setEnabled(allowed);
    }
    updateGroupButtons();
    for (ui::ListPane* pane : lists_) pane->refreshRights();
}

// Only Change and Delete need a row, so a View button stays on for an empty list. A button without
// the right is passed over and remains off.
void AnimalFrame::updateGroupButtons()
{
    for (const GroupButton& g : groupButtons_) {
        if (!g.def->rightsEntry.empty() && !rights_.allowed(g.def->rightsEntry)) continue;
        const bool needsRow = g.def->request == Request::Change || g.def->request == Request::Delete;
        g.button->setEnabled(!needsRow || lists_.at(g.list)->model().rowCount() > 0);
    }
}

// Carries out a group button's request. It returns Cancelled when the right, the animal, the
// definition's consent, the button's guard or a needed row is missing, and otherwise what the
// button's own function returns.
Response AnimalFrame::runButton(std::size_t index, const FrameButton& b)
{
    if (!b.rightsEntry.empty() && !rights_.allowed(b.rightsEntry)) return Response::Cancelled;
    // Comes before the row id is read, as finding another animal changes the rows and the
    // highlighted one.
    locateTyped();
    ui::ListPane& pane = *lists_.at(index);
    // Rows still shown after a cancelled lookup belong to no animal.
    if (shown_.number == 0) {
        identity_->setFocus();
        return Response::Cancelled;
    }
    if (b.request == Request::Insert && def_.mayInsert && !def_.mayInsert(*this, index)) return Response::Cancelled;
    if (b.guard && !b.guard(*this)) return Response::Cancelled;
    // An Insert passes 0, since there is no record yet; for the other requests 0 means that no row
    // is highlighted.
    const std::int64_t rowid = b.request == Request::Insert ? 0 : pane.browse().currentRowid();
    if (b.request != Request::Insert && rowid == 0) return Response::Cancelled;
    const Response response = b.run(*this, b.request, rowid);
    // A form may have changed the animal as well as its rows.
    if (b.request == Request::View) {
        // Viewing reads the list again and keeps its place, while the other requests refresh the
        // whole frame and go back to the first row.
        pane.browse().refresh();
    } else {
        refresh();
        pane.browse().setCurrentRow(pane.model().toFirst());
    }
    updateGroupButtons();
    pane.browse().table()->setFocus();
    return response;
}

// Gives null, not an exception, for a list or label that does not exist.
QLabel* AnimalFrame::summary(std::size_t list, std::size_t index) const
{
    if (list >= summaries_.size() || index >= summaries_[list].size()) return nullptr;
    return summaries_[list][index];
}

// Fills the lines that name a followed record standing on another tab, from the cells displayed in
// its row. Blank cells are left out: "2", "" and "Twin" give "2  Twin".
void AnimalFrame::showFollowed()
{
    for (std::size_t i = 0; i < followedLines_.size(); ++i) {
        QLineEdit* line = followedLines_[i];
        if (!line) continue;
        ui::ListPane& followed = *lists_[static_cast<std::size_t>(def_.lists[i].follows)];
        const QAbstractItemModel& model = followed.model();
        const int row = followed.browse().currentRow();
        QStringList cells;
        // Without an animal or a highlighted row no cell is taken, which clears the line.
        if (shown_.number != 0 && row >= 0 && row < model.rowCount())
            for (int c = 0; c < model.columnCount(); ++c) {
                const QString cell = model.index(row, c).data(Qt::DisplayRole).toString().trimmed();
                if (!cell.isEmpty()) cells.push_back(cell);
            }
        line->setText(cells.join(QStringLiteral("  ")));
        line->setCursorPosition(0);
    }
}

// Asks each label's function for its text again. The list's own labels are told the animal's
// record and the member's the followed one, and both functions must take null, which they get when
// that record is not there.
void AnimalFrame::refreshSummaries()
{
    showFollowed();
    std::optional<ADAMD::Record> record;
    if (shown_.number != 0) {
        auto a = ctx_->access<ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = shown_.number;
        if (a->fetch(ADAMDZ::ANIMNUMBK) == 0) record = a.rec();
    }
    for (std::size_t i = 0; i < def_.lists.size() && i < summaries_.size(); ++i) {
        const AnimalFrameList& l = def_.lists[i];
        const void* followed = nullptr;
        // Points into the followed table's buffer, so it holds only until another record is loaded
        // there; it is found anew for each list.
        if (l.follows >= 0 && loadChain(l.follows))
            followed = ctx_->manager(*def_.lists[static_cast<std::size_t>(l.follows)].member.table).record();
        for (std::size_t s = 0; s < summaries_[i].size(); ++s) {
            // A worked-out list not yet filled has no totals to show.
            if (l.fill && !listsFilled()) {
                summaries_[i][s]->clear();
                continue;
            }
            // With 2 labels of the list's own, s = 3 is the member's label 1, following the order
            // in which the constructor joined them.
            const bool own = s < l.summaries.size();
            const ui::SummaryLabel& label = own ? l.summaries[s] : l.member.summaries[s - l.summaries.size()];
            const void* told = own ? (record ? static_cast<const void*>(&*record) : nullptr) : followed;
            summaries_[i][s]->setText(ui::onOneLine(label.text ? label.text(*ctx_, told) : QString()));
        }
    }
}

// Moves the focus to the first list after a successful search; locateTyped calls find directly
// because it must leave the focus where it is.
void AnimalFrame::locate(const QString& typed)
{
    if (find(typed) && !lists_.empty()) lists_.front()->browse().table()->setFocus();
}

// Takes an exact match first and opens the selection only without one. False means that no new
// animal is shown.
bool AnimalFrame::find(const QString& typed)
{
    DataContext& ctx = *ctx_;
    // The lookup offers a breeding window's ewes only, the others every animal.
    GBL.FILTYPE.assign(1, def_.lookupSex ? def_.lookupSex : def_.femaleOnly ? 'F' : 'G');
    const std::string identity = typed.trimmed().toStdString();
    // An empty entry looks nothing up and leaves the animal shown as it is.
    if (identity.empty()) return false;
    std::uint32_t animal = 0;
    if (const auto found = animalByIdentity(ctx, identity)) {
        animal = found->ANIMNUMB;
    } else if (SelAnimals(ctx, ctx.errors().port(), this)) {
        // The choice is read from the alias's record in this context, straight after the selection
        // closes and before another read can replace it.
        animal = ctx.access<ZADATA01AZ>().rec().ANIMNUMB;
    } else {
        // No animal is shown: nothing of the one before stands beside the identity typed.
        clearShown();
        identity_->setFocus();
        return false;
    }
    return showAnimal(animal);
}

void AnimalFrame::locateTyped()
{
    if (!identity_->isModified()) return;
    // Cleared before the search, so that focus changes caused by the selection do not locate the
    // same text again.
    identity_->setModified(false);
    // The focus stays on the button pressed, whose click is still to come.
    find(identity_->text());
}

// Steps from the identity in the entry within the flock of the animal shown. When there is no next
// animal that way, the present one stays. The definition may say which animals are skipped;
// otherwise femaleStepping does.
void AnimalFrame::step(bool up)
{
    const std::string identity = identity_->text().trimmed().toStdString();
    if (identity.empty()) return;
    // The animal stepped to is the one shown, even where another flock has
    // an animal of the same identity.
    const StepSkip skip = def_.stepping ? def_.stepping(*ctx_) : femaleStepping(*ctx_, GBL.INFLOCK != 0);
    if (const auto next = stepAnimal(*ctx_, identity, shown_.flock, up ? StepDirection::Up : StepDirection::Down, skip))
        showAnimal(next->ANIMNUMB);
}

// Reads the same animal again after a form may have changed it. If it cannot be read, the panel
// stays as it was, but the lists are still refreshed.
void AnimalFrame::refresh()
{
    if (shown_.number == 0) return;
    if (const auto record = readShownAnimal(*ctx_, shown_.number, ctx_->errors().port())) {
        showPanel(*record);
        if (def_.captionOf) setWindowTitle(def_.captionOf(*ctx_, *record));
    }
    refreshLists();
}

void AnimalFrame::refreshLists()
{
    if (shown_.number == 0) return;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        // Worked-out rows are filled again before the list reads them; until the window has been
        // shown, that is left to showEvent.
        if (def_.lists[i].fill && !fillsWaitForShow_) def_.lists[i].fill(*this);
        lists_[i]->browse().refresh();
    }
    // A second pass, so that all the lists have been read again before a follower is set from the
    // one it follows.
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        followFrom(i, false);
        // followFrom does nothing when the row id is the same, so whether the followed record is
        // still there is tested here as well.
        if (def_.lists[i].follows >= 0) lists_[i]->setParentPresent(loadChain(def_.lists[i].follows));
        if (memos_[i]) memos_[i]->refresh();
    }
    refreshSummaries();
}

// Builds the right-click menu: first the items of the list that was clicked, then the common views
// without those the definition leaves out, in the order of kViews.
void AnimalFrame::viewsPopup(ui::ListPane& pane, const QPoint& at)
{
    locateTyped();
    // Below a supervisor's level the right button does nothing on these lists.
    if (GBL.CURRENTLEVEL != AccessControl::kSupervisorLevel || shown_.number == 0) return;
    auto* menu = new QMenu(pane.browse().table());
    menu->setToolTipsVisible(true);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        if (lists_[i] != &pane || def_.lists[i].items.empty()) continue;
        addAnimalItems(*menu, def_.lists[i].items, host_, shown_.number);
        menu->addSeparator();
    }
    std::vector<AnimalViewItem> views;
    for (const AnimalViewItem& view : kViews)
        if (std::find(def_.viewsLeftOut.begin(), def_.viewsLeftOut.end(), view.procedure) == def_.viewsLeftOut.end())
            views.push_back(view);
    // The number is given twice: the view opens on this animal, and the global goes back to it
    // afterwards.
    addAnimalViews(*menu, host_, views, shown_.number, shown_.number);
    ui::popUpOnce(menu, at);
}

// Adds one entry per view, switched off with a tip where the window is not registered. The entries
// keep a reference to the host, which must outlive the menu, but their own copies of the numbers.
void addAnimalViews(QMenu& menu, ui::ProcedureHost& host, const std::vector<AnimalViewItem>& views,
                    std::uint32_t animal, std::uint32_t shownAfter)
{
    for (const AnimalViewItem& view : views) {
        QAction* action = menu.addAction(QString::fromUtf8(view.text));
        action->setObjectName(QString::fromLatin1(view.procedure));
        const QString procedure = QString::fromLatin1(view.procedure);
        if (!ui::ProcedureRegistry::instance().hasWindow(procedure)) {
            action->setEnabled(false);
            action->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
            continue;
        }
        ui::onChosen(action, [&host, procedure, animal, shownAfter] {
            // The view takes the animal as it opens.
            GBL.ANIMNUMB = animal;
            host.startProcedure(procedure);
            // The view or another window may have changed the global, so it is set to the animal
            // the calling window still shows.
            GBL.ANIMNUMB = shownAfter;
        });
    }
}

// The menu belongs to the parent; without one the caller has to delete it.
QMenu* animalViewsMenu(ui::ProcedureHost& host, const std::vector<AnimalViewItem>& views, std::uint32_t animal,
                       std::uint32_t shownAfter, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setToolTipsVisible(true);
    addAnimalViews(*menu, host, views, animal, shownAfter);
    return menu;
}

// Works like addAnimalViews for a list's own items, but leaves the global at whatever the started
// procedure makes of it.
void addAnimalItems(QMenu& menu, const std::vector<AnimalFrameItem>& items, ui::ProcedureHost& host,
                    std::uint32_t animal)
{
    for (const AnimalFrameItem& item : items) {
        QAction* action = menu.addAction(item.text);
        const QString procedure = QString::fromStdString(item.procedure);
        action->setObjectName(procedure);
        if (!ui::ProcedureRegistry::instance().hasWindow(procedure)) {
            action->setEnabled(false);
            action->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
            continue;
        }
        ui::onChosen(action, [&host, procedure, animal] {
            GBL.ANIMNUMB = animal;
            host.startProcedure(procedure);
        });
    }
}

// Stacks heading, list, buttons and memo boxes from the top down, with the spare height going to
// the list. The boxes belong to the window; null is returned for a list without memos.
ui::MemoBoxes* placeAnimalList(QBoxLayout& column, DataContext& ctx, const AnimalFrameList& list,
                               ui::ListPane& pane, QLayout* buttons, QWidget& window, bool sharesWidth)
{
    if (!list.heading.isEmpty()) column.addWidget(new QLabel(list.heading, &window));
    column.addWidget(&pane.browse(), 1);
    if (buttons) column.addLayout(buttons);
    const std::vector<ui::MemoField>& memos = list.member.memos;
    if (memos.empty()) return nullptr;
    auto* boxes = new ui::MemoBoxes(ctx, *list.member.table, memos, pane.browse(), &window);
    // In a narrow column a memo's label stands above its box.
    if (auto* rows = qobject_cast<QFormLayout*>(boxes->layout());
        rows && sharesWidth &&
        std::any_of(memos.begin(), memos.end(), [](const ui::MemoField& m) { return !m.label.isEmpty(); }))
        rows->setRowWrapPolicy(QFormLayout::WrapAllRows);
    column.addWidget(boxes);
    return boxes;
}

// Limits the list to one animal on top of the member's own conditions. Number 0 goes in like any
// other, so a frame without an animal asks for the rows of animal 0.
void rangeAnimalList(DataContext& ctx, const AnimalFrameList& list, ui::ListPane& pane, std::uint32_t animal)
{
    std::vector<ui::BrowseCondition> conditions;
    if (list.member.conditions) conditions = list.member.conditions(ui::LookupContext{}, ctx.manager(*list.member.table));
    conditions.emplace_back(list.animal, Compare::Equal, SqlValue(std::int64_t{animal}));
    pane.model().setConditions(std::move(conditions));
    pane.browse().setCurrentRow(pane.model().toFirst());
}

namespace {

// A colour without a pair leaves both colours invalid, and showPanel then keeps the standard ones.
PanelField shownField(QString label, const ShownText& text, int chars, QString tip = {})
{
    PanelField f{std::move(label), ui::fromUtf8(text.text), {}, {}, std::move(tip), chars};
    if (const auto pair = colourPair(text.colour)) {
        f.background = ui::colorFromBgr(pair->background);
        f.foreground = ui::colorFromBgr(pair->text);
    }
    return f;
}

QString pictured(const char* picture, const auto& value)
{
    // The result is used without a test, so the picture passed in must be one that parses.
    const auto p = Picture::parse(picture);
    // A number past the picture (a ewe's 120th sibling through "n2B") shows whole, as in the lists.
    return QString::fromStdString(std::string(clip(trimmed(p->formatWhole(value)))));
}

// A field showing `value` through `picture`, with room for the picture's width.
PanelField picturedField(QString label, const char* picture, const auto& value, QString tip = {})
{
    // The closing true marks the value as figures, which showPanel hands to entryWidth together
    // with the picture's width.
    return {std::move(label), pictured(picture, value), {}, {}, std::move(tip), Picture::parse(picture)->width(), true};
}

}  // namespace

// Has the label under which the status panel shows the mass, so a field made here for a new value
// reaches its place through showPanelField.
PanelField latestMassField(const Decimal& mass)
{
    return picturedField(QStringLiteral("Latest Mass .:"), "@n5.1B", mass, QStringLiteral("Latest Mass of the animal {Kg}"));
}

PanelField latestScoreField(const Decimal& score)
{
    return picturedField(QStringLiteral("CS .:"), "@n3.1B", score, QStringLiteral("Latest Condition Score of the animal"));
}

// Turns the values worked out for the animal into the panel's fields. Their order here is their
// order on the panel, and the count is the same for each animal, so showPanel can use its entries
// again.
std::vector<PanelField> statusPanelFields(const StatusPanel& p)
{
    // A text with room for `chars` characters: its declared length, or the
    // code's or identity's that leads it.
    const auto text = [](const char* label, const std::string& value, int chars, const char* tip = "") {
        return PanelField{QString::fromUtf8(label), ui::fromUtf8(value), {}, {}, QString::fromUtf8(tip), chars};
    };
    const auto number = [](const char* label, const char* picture, const auto& value, const char* tip = "") {
        return picturedField(QString::fromUtf8(label), picture, value, QString::fromUtf8(tip));
    };
    const QString expected = ui::fromUtf8(p.expectedPrompt());
    // One place on the panel serves two cases, a lambing date or a number, each with the prompt
    // that expectedPrompt gives for it.
    PanelField expectedField = p.expected == ExpectedField::LambDate
                                   ? picturedField(expected, "@d06B", p.EXPLAMBDATE)
                                   : picturedField(expected, "@n6B", std::int64_t{p.sinceLastHeat});
    // The sire, dam and comment texts join a code and a name with two blanks, so "S1" and "Max"
    // give "S1  Max". An empty code leaves the field empty, even if there is a name.
    std::vector<PanelField> fields{
        text("Tattoo Number .:", p.TATNUMB, 12, "Animal's tattoo number or mark"),
        number("Lactation Number .:", "@n2B", std::int64_t{p.LACTNUMB}, "Number of lactations counter"),
        number("Birth Date .:", "@d06B", p.BRTDATE, "Animal's birth date"),
        number("Lamb Date .:", "@d06B", p.LASTLAMBDATE),
        number("Projected Wean Date .:", "@d06B", p.PROJWEANDATE),
        expectedField,
        shownField(QStringLiteral("Pregnancies .:"), p.MULTPROG, 15),
        number("No Birth Siblings - 1 of .:", "@n2B", std::int64_t{p.NUMBSIBL}),
        number("Number Progeny .:", "@n5B", std::int64_t{p.NUMBPROG}),
        number("Number Embryo Progeny .:", "@n5B", std::int64_t{p.NUMBEMBPROG}),
        text("Sire Identity .:", p.SIREIDEN.empty() ? std::string() : p.SIREIDEN + "  " + p.SIRENAME, 14),
        text("Dam Identity .:", p.DAMIDEN.empty() ? std::string() : p.DAMIDEN + "  " + p.DAMNAME, 14),
        shownField(QStringLiteral("Status .:"), p.ACTSTATUS, 8),
        shownField(QStringLiteral("Fertility .:"), p.FERTSTATUS, 8),
        shownField(QStringLiteral("Pregnancy .:"), p.PREGSTATUS, 15),
        shownField(QStringLiteral("Lactation .:"), p.LACTSTATUS, 15),
        text("Breed Grp .:", p.BGCODE, 14),
        text("Prod Grp .:", p.PGCODE, 8),
        text("Feed Grp .:", p.FGCODE, 8),
        text("WisA .:", p.WISA, 3, "Where is animal code"),
        text("Comment No 1 .:", p.BLACKMARK1.empty() ? std::string() : p.BLACKMARK1 + "  " + p.BMDESC1, 3),
        text("Comment No 2 .:", p.BLACKMARK2.empty() ? std::string() : p.BLACKMARK2 + "  " + p.BMDESC2, 3),
        text("Comment No 3 .:", p.BLACKMARK3.empty() ? std::string() : p.BLACKMARK3 + "  " + p.BMDESC3, 3),
        latestMassField(p.CURWEIGHT),
        number("Prev. Mass .:", "@n5.1B", p.PRVWEIGHT, "Previous Mass of the animal {Kg}"),
        latestScoreField(p.CURCONDSC),
        number("Prev. CS .:", "@n3.1B", p.PRVCONDSC, "Previous Condition Score of the animal"),
        number("Famacha .:", "@n1b", std::int64_t{p.CURFAMACHA}),
        number("Prev. Famacha .:", "@n1b", std::int64_t{p.PRVFAMACHA}),
        number("DAG .:", "@n1", std::int64_t{p.CURDAGSCORE}),
        number("Prev. DAG .:", "@n1", std::int64_t{p.PRVDAGSCORE}),
        number("Avg Mass 1-7 Days .:", "@n5.1B", p.WGHT01_07),
        number("Avg Mass 8-14 Days .:", "@n5.1B", p.WGHT08_14),
        number("ADG Last 3 Days .:", "@n-6B", std::int64_t{p.INCDEC3D}),
        number("ADG Last 4 Days .:", "@n-6B", std::int64_t{p.INCDEC4D}),
        number("ADG Last 5 Days .:", "@n-6B", std::int64_t{p.INCDEC5D}),
        shownField(QString::fromUtf8(LeftUdderPrompt), p.LFQ, 1),
        shownField(QString::fromUtf8(RightUdderPrompt), p.RFQ, 1),
    };
    return fields;
}

// Both functions hold a reference to the member, which must live as long as the definition. They
// work the status out anew at each call with today's date, so a refresh after a form shows the new
// values.
void showStatusPanel(AnimalFrameDefinition& def, const PanelMember& member)
{
    def.panel = [&member](DataContext& ctx, const ADAMD::Record& record, bool female) {
        std::vector<PanelField> fields = statusPanelFields(AnimalStatusPanel(ctx, record, female, member, Date::today()));
        // A member whose udder halves share one prompt shows it on both.
        if (member.sharedUdderPrompt)
            for (PanelField& f : fields)
                if (f.label == QString::fromUtf8(LeftUdderPrompt) || f.label == QString::fromUtf8(RightUdderPrompt))
                    f.label = QString::fromUtf8(SharedUdderPrompt);
        return fields;
    };
    // Replaces a captionOf the definition already had. The status is worked out separately for the
    // caption, with the female flag given as true.
    def.captionOf = [&member](DataContext& ctx, const ADAMD::Record& record) {
        const StatusPanel panel = AnimalStatusPanel(ctx, record, true, member, Date::today());
        return ui::fromUtf8(panel.caption);
    };
}

// The frame gets its animal through the global, where 0 opens it empty. One that did not open is
// deleted here and null returned, so the caller has no window to show.
void registerAnimalFrame(ui::ProcedureRegistry& registry, const QString& procedure,
                         std::function<AnimalFrameDefinition(ui::ProcedureHost&)> make)
{
    registry.addWindow(procedure, [make = std::move(make)](ui::ProcedureHost& host, const QString&) -> QWidget* {
        auto* frame = new AnimalFrame(host, make(host), GBL.ANIMNUMB);
        if (frame->opened()) return frame;
        delete frame;
        return nullptr;
    });
}

}  // namespace vlk::common
