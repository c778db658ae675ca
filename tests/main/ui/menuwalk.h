// The walk of every window a user can reach, for the tests that ask
// something of each: a window stood up (a menu item's, a registered one),
// each of its pages looked at, and each of its buttons that may open another
// window pressed (its lists' Insert and Edit, a form's held lists, look-ups,
// options, Compile and the like), never one that leaves the window, deletes or
// stores what it shows; every question asked on the way declined, every file
// choice cancelled. What a press opens (a dialog of its own, a child of the
// frame, a window standing alone) is walked in turn, to any depth, and then
// left; a window walked once is not walked again (its procedure and caption
// name it), so that one open on the way to it is never walked inside itself.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/codes/codes.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/GDATA00D.h"
#include "main/ui/frame.h"
#include "main/ui/mainmenu.h"
#include "runtime/decimal.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/seededrows.h"
#include "support/menuwindows.h"
#include "support/startedrun.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"
#include "ui/reportpreview.h"
#include "ui/updateform.h"

namespace vlk::test {

// An animal of flock 1234 keeping MER, fertile and in the flock, of the
// gender coded `gender` ("001" a ewe, "002" a ram), with her pedigree and
// her breed whole; false when any of it could not be stored.
inline bool addHillAnimal(DataContext& ctx, std::uint32_t number, const char* identity, const char* name,
                          const char* gender, Date born)
{
    auto animal = ctx.access<dict::ADATA01A>();
    animal->clear();
    animal.rec().ANIMNUMB = number;
    animal.rec().HRDNUMB = 1234;
    animal.rec().IDENNUMB = identity;
    animal.rec().NAME = name;
    animal.rec().BRDCODE = "MER";
    animal.rec().FERTSTATUS = 1;
    animal.rec().STRUCTIDNO = "F";
    animal.rec().GENDER = common::GetIntSystemCodeData(ctx, "GENC", "000", gender);
    animal.rec().INHRDSTATUS = common::GetIntSystemCodeData(ctx, "CANC", "000", "000");
    animal.rec().BRTDATE = born;
    if (animal->insert() != 0) return false;
    auto pedigree = ctx.access<dict::ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = number;
    if (pedigree->insert() != 0) return false;
    auto breed = ctx.access<dict::ADATA01D>();
    breed->clear();
    breed.rec().ANIMNUMB = number;
    breed.rec().BRDCODE = "MER";
    breed.rec().PERCENTAGE = Decimal::fromUnits(1'000'000, 4);
    return breed->insert() == 0;
}

// Flock 1234 keeping MER, and a ewe of it in the flock (EWE001), fertile and
// confirmed pregnant, with her pedigree and breed; its name and hers of their
// fields' full length unless others are given. False when any of it could
// not be stored.
inline bool seedHillFlock(DataContext& ctx, const char* flockName = "Hill Flock Merino Stud Of The Karoo Veld",
                          const char* eweName = "Hillside Merino Champion Ewe Of The Great Karoo Highlands Stud 21")
{
    if (addFlockKeeping(ctx, 1234, flockName, "MER") != 0) return false;
    WriteScope scope(ctx);
    if (!addHillAnimal(ctx, 1, "EWE001", eweName, "001", Date::fromYmd(2021, 8, 20))) return false;
    // Confirmed pregnant: her mating and lambing forms open unasked.
    auto ewe = ctx.access<dict::ADATA01A>();
    ewe->clear();
    ewe.rec().ANIMNUMB = 1;
    if (ewe->fetch(dict::ADAMD::ANIMNUMBK) != 0) return false;
    ewe.rec().PREGSTATUS = 1;
    if (ewe->update() != 0) return false;
    return scope.commit() == 0;
}

// The flock of seedHillFlock with a record in every list its windows and
// the forms they open show: a ram (RAM002) beside the ewe, the ewe's events
// of every kind (a heat served and diagnosed, a lambing with a further lamb,
// ailments with their treatments and examinations, hoof trimmings, weights
// and evaluations, sire recommendations, a sale with its buyer and a purchase
// with its seller, a flushing with its embryo, semen in stock), and a row of
// each list of codes, settings, groups, plans, layouts and dictionaries,
// each linked to the others by its numbers (seedLinkedRow). A stored layout
// and selection hold a column and a condition on the animal's identity.
inline bool seedWalkedFlock(DataContext& ctx, const char* flockName = "Hill Flock Merino Stud Of The Karoo Veld",
                            const char* eweName = "Hillside Merino Champion Ewe Of The Great Karoo Highlands Stud 21")
{
    if (!seedHillFlock(ctx, flockName, eweName)) return false;
    WriteScope scope(ctx);
    const auto code = [&ctx](const char* category, const char* value) {
        return std::to_string(common::GetIntSystemCodeData(ctx, category, "000", value));
    };
    if (!addHillAnimal(ctx, 2, "RAM002", "Hillside Merino Ram", "002", Date::fromYmd(2019, 9, 1))) return false;
    const LinkedRow linked{1, 2, 1234, "MER", Date::today().addDays(-30)};
    {
        // She lambed that day, her first lactation, and is in the groups numbered 1.
        auto ewe = ctx.access<dict::ADATA01A>();
        ewe->clear();
        ewe.rec().ANIMNUMB = 1;
        if (ewe->fetch(dict::ADAMD::ANIMNUMBK) != 0) return false;
        ewe.rec().LACTNUMB = 1;
        ewe.rec().LASTCALFDATE = linked.day;
        ewe.rec().BRDGNUMB = ewe.rec().PRODNUMB = ewe.rec().FEEDNUMB = 1;
        ewe.rec().BGDATE = ewe.rec().PGDATE = ewe.rec().FGDATE = linked.day;
        if (ewe->update() != 0) return false;
    }
    const std::string sale = code("CANC", "012"), purchase = code("CANC", "020"), weights = code("UDRC", "018");
    const std::string identity = [&ctx] {
        auto f = ctx.access<dict::GDATA00D>();
        f->clear();
        f.rec().PREFIXFIELD = "ADAMD:IDENNUMB";
        return f->fetch(dict::GDFLD::PREFIXFIELDK) == 0 ? std::to_string(f.rec().FLDNUMB) : std::string("0");
    }();
    // The lists a walk finds that key on an animal, a flock, a code or one another.
    static constexpr std::string_view plain[] = {
        "ADATA01C", "ADATA01E", "ADATA01F", "ADATT01A", "ADCSS01A", "ADCSS01B", "ADCSS02A", "ADCSS03A", "ADGRW01A", "ADGRW02A", "ADGRW03A",
        "ADGRW04A", "ADGRW05A", "ADGRW06A", "ADGRW08A", "ADGRW09A", "ADGRW10A", "ADGRW11A", "ADHIS01C",
        "ADMED01A", "ADMED01B", "ADMED01C", "ADMED01D", "ADMED01E", "ADMED01F", "ADMED11A", "ADMED11B",
        "ADREP02A", "ADREP01B", "ADREP03A", "ADREP04A", "ADREP04B", "GDATA04A", "GDATA04B", "GDATA04C",
        "GDATA06A", "GDATA07A", "GDATA07B", "GDATA07C", "GDATA07D", "GDATA07E", "GDATA07F", "GDATA08A",
        "GDATA08B", "GDATA08C", "GDATA09A", "GDATA09B", "GUSER01A", "GUSER02A", "GUSER02B", "GUSER02C",
        "GUSER03A", "GUSER04A", "GUSER05A", "GUSER06A", "GUSER06B", "GUSER09A", "GUSER11A", "GUSER14A",
        "GUSER15A", "GUSER15B", "GUSER16A", "GUSER16B", "GUSER16C", "GUSER16E", "GUSER20A", "GUSER20B",
        "GUSER20C", "GUSER20D", "GUSER20E", "GUSER20F", "GUSER20G", "GUSER21A", "GUSER21B", "GUSER21C",
        "GUSER21D", "GUSER21E", "HDATA01C", "HDATA01D", "HDATA01E", "HDATA04A", "HDATA04B", "HDATA06A",
        "HDATA07A",
    };
    for (const std::string_view table : plain)
        if (!seedLinkedRow(ctx, linked, table)) return false;
    // The ewe's lambing, from her heat and of no embryo; her sale to the
    // buyer (transaction 1), and her purchase from the seller (2).
    if (!seedLinkedRow(ctx, linked, "ADREP01A",
                       {{"PROGNUMB", "0"}, {"EMBNUMB", "0"}, {"GDAMNUMB", "0"}, {"BNOTTYPE", "N"}, {"BNOTFLAG", "U"}}) ||
        !seedLinkedRow(ctx, linked, "ADHIS01A", {{"CANCODE", sale.c_str()}, {"CNOTFLAG", "U"}}) ||
        !seedRow(ctx, "ADHIS01A",
                 {{"HISNUMB", "2"}, {"ANIMNUMB", "1"}, {"CANCODE", purchase.c_str()}, {"CNOTFLAG", "U"}}) ||
        !seedRow(ctx, "ADHIS01D", {{"HISNUMB", "2"}, {"SELNUMB", "1"}}))
        return false;
    // A layout of the weights with the identity as its column, and a selection on it.
    if (!seedLinkedRow(ctx, linked, "GUSER07A", {{"REPCATEG", weights.c_str()}, {"REPDESC", "Weights"}}) ||
        !seedLinkedRow(ctx, linked, "GUSER07B", {{"FLDNUMB", identity.c_str()}, {"PRTWIDTH", "14"}}) ||
        !seedLinkedRow(ctx, linked, "GUSER08A", {{"SELCATEG", weights.c_str()}, {"SELDESC", "Ewes"}}) ||
        !seedLinkedRow(ctx, linked, "GUSER08B",
                       {{"FLDNUMB", identity.c_str()}, {"STRVALUE", "EWE001"}, {"CONDOPER", "1"}, {"BOOLOPER", "3"}}))
        return false;
    return scope.commit() == 0;
}

// Shows `frame` as maximised on a 1366x768 screen under its window
// manager's title bar; false, showing nothing, on a screen of another size.
inline bool shownOn1366x768(main::Frame& frame)
{
    if (frame.screen()->availableGeometry().size() != QSize(1366, 768)) return false;
    frame.resize(1366, 768 - 19);
    frame.show();
    return true;
}

// `frame` shown at the size it has maximised on a 1366x768 screen (whatever
// the screen), its data set the flock of seedWalkedFlock; false when the
// flock could not be stored.
inline bool shownOnTheWalkedFlock(main::Frame& frame)
{
    frame.resize(1366, 768 - 19);
    frame.show();
    return seedWalkedFlock(frame.context());
}

// A text with a mnemonic as the user reads it: "&&" shows one ampersand.
inline QString asRead(const QString& text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return QString(text).replace(mnemonic, QStringLiteral("\\1")).trimmed();
}

// A button's caption as the user reads it.
inline QString captionOf(const QAbstractButton& b)
{
    return asRead(b.text());
}

// The kit's parts of `window` (its list panes and filter windows are no
// Q_OBJECT of their own, which findChildren needs), not those of a window it
// holds.
template <class Part>
QList<Part*> partsOf(QWidget& window)
{
    QList<Part*> parts;
    for (QObject* o : window.findChildren<QObject*>()) {
        auto* part = dynamic_cast<Part*>(o);
        if (!part) continue;
        const QWidget* on = nullptr;
        if constexpr (std::is_same_v<Part, ui::ListPane>)
            on = part->browse().window();
        else
            on = part->window();
        if (on == window.window()) parts << part;
    }
    return parts;
}

// The buttons of the kit's windows that leave the window, delete or write
// what it shows.
inline QList<QAbstractButton*> waysOut(QWidget& window)
{
    QList<QAbstractButton*> buttons;
    for (ui::ListPane* pane : partsOf<ui::ListPane>(window)) buttons << pane->deleteButton();
    if (auto* form = dynamic_cast<ui::UpdateForm*>(&window)) {
        buttons << form->okButton() << form->cancelButton() << form->defaultsButton();
        for (std::size_t i = 0; i < form->definition().heldLists.size(); ++i)
            buttons << form->heldListButton(i, Request::Delete);
    }
    if (auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(&window)) buttons << browse->closeButton();
    if (auto* frame = dynamic_cast<common::AnimalFrame*>(&window))
        buttons << frame->closeButton() << frame->upButton() << frame->downButton();
    for (ui::FilterWindow* filter : partsOf<ui::FilterWindow>(window)) buttons << filter->cancelButton();
    buttons.removeAll(nullptr);
    return buttons;
}

// Whether a button's caption says it leaves the window, deletes, stores or
// posts, runs an upkeep over stored records, or works only inside the window
// (marks rows, moves or turns what it shows, chooses the highlighted row):
// none of them opens a window the walk is after.
inline bool opensNoWindow(const QString& caption)
{
    static const QStringList exact{
        QStringLiteral("OK"),          QStringLiteral("Cancel"),      QStringLiteral("Close"),
        QStringLiteral("Exit"),        QStringLiteral("Post"),        QStringLiteral("Save"),
        QStringLiteral("Select"),      QStringLiteral("Erase"),       QStringLiteral("Yes"),
        QStringLiteral("No"),          QStringLiteral("Apply"),       QStringLiteral("Execute"),
        QStringLiteral("Refresh"),     QStringLiteral("Re-Calculate"), QStringLiteral("Populate"),
        QStringLiteral("Enter All Clean"), QStringLiteral("Clear"),   QStringLiteral("Filter"),
    };
    static const QStringList starts{
        QStringLiteral("Delete"),     QStringLiteral("Remove"),  QStringLiteral("Clear all"),
        QStringLiteral("Select All"), QStringLiteral("Select One"), QStringLiteral("Deselect"),
        QStringLiteral("Un-Post"),    QStringLiteral("Post "),   QStringLiteral("Update "),
        QStringLiteral("Move "),      QStringLiteral("Include"), QStringLiteral("\u2190"),
        QStringLiteral("Erase "),
    };
    static const QStringList ends{QStringLiteral("Performed"), QStringLiteral("Not Done"), QStringLiteral("Not-Done")};
    if (exact.contains(caption, Qt::CaseInsensitive)) return true;
    for (const QString& s : starts)
        if (caption.startsWith(s, Qt::CaseInsensitive)) return true;
    for (const QString& s : ends)
        if (caption.endsWith(s, Qt::CaseInsensitive)) return true;
    return false;
}

// A button the user presses on the window itself: a push button or a tool
// button of `window` (not of a list's header, a tab bar, a drop list or a
// window it holds).
inline bool pressedOnTheWindow(const QAbstractButton& b, const QWidget& window)
{
    if (!qobject_cast<const QPushButton*>(&b) && !qobject_cast<const QToolButton*>(&b)) return false;
    if (b.window() != window.window()) return false;
    if (b.objectName() == QLatin1String("qt_toolbar_ext_button")) return false;
    for (const QWidget* up = b.parentWidget(); up && up != &window; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QTabBar*>(up) ||
            qobject_cast<const QScrollBar*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up))
            return false;
    return true;
}

// Each page of `window` brought to the front in turn, every tab of its tab
// widgets (a page laid into a tab among them, with tabs of its own), and
// `at` called with the page's name ("" for the window as it stands); the
// pages that were in front brought back.
inline void eachPage(QWidget& window, const std::function<void(const QString& page)>& at)
{
    const QPointer<QWidget> standing(&window);
    at(QString());
    // A window that closed while it was looked at has no pages left.
    if (!standing) return;
    std::function<void(QWidget&, const QString&)> inside = [&](QWidget& scope, const QString& prefix) {
        QList<QPointer<QTabWidget>> sheets;
        for (QTabWidget* tabs : scope.findChildren<QTabWidget*>()) {
            if (tabs->window() != window.window()) continue;
            // Only the tab widgets directly in this scope; those further in are turned with their page.
            const QWidget* up = tabs->parentWidget();
            while (up && up != &scope && !qobject_cast<const QTabWidget*>(up)) up = up->parentWidget();
            if (up == &scope || (!up && &scope == &window)) sheets << tabs;
        }
        for (const QPointer<QTabWidget>& tabs : sheets) {
            if (!tabs || !standing) return;
            const int front = tabs->currentIndex();
            for (int i = 0; i < tabs->count() && tabs && standing; ++i) {
                if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
                const QString page = prefix + asRead(tabs->tabText(i));
                if (i != front) {
                    tabs->setCurrentIndex(i);
                    // The page's layouts and its lists' scroll bars take their sizes.
                    for (int settled = 0; settled < 3; ++settled) QCoreApplication::processEvents();
                    if (!tabs || !standing) return;
                    at(page);
                }
                if (QWidget* shown = tabs->widget(i)) inside(*shown, page + QStringLiteral(" > "));
            }
            if (tabs && standing) tabs->setCurrentIndex(front);
        }
    };
    inside(window, QString());
    QCoreApplication::processEvents();
}

// A button the user can reach: shown in its window, and on no page whose
// tab is hidden (the Multiple Lambs of a single lamb). Bringing such a page
// forward in code shows its buttons, which the user never meets.
inline bool reachable(const QWidget& button)
{
    if (!button.isVisibleTo(button.window())) return false;
    for (const QWidget* at = &button; at; at = at->parentWidget()) {
        const QWidget* stack = at->parentWidget();
        if (const auto* tabs = qobject_cast<const QTabWidget*>(stack ? stack->parentWidget() : nullptr)) {
            const int index = tabs->indexOf(const_cast<QWidget*>(at));
            if (index >= 0 && !tabs->isTabVisible(index)) return false;
        }
    }
    return true;
}

// One walk over windows. The caller stands the first window up and hands it
// to walk(); the walk answers the modal windows that open through the kit's
// driver while it runs.
class WindowWalk {
public:
    // One press of a button: where it stands, what kind it is, and the
    // update forms that opened while it was down.
    struct Press {
        QString where;
        bool edit = false;
        bool insert = false;
        std::vector<std::string> forms{};
    };

    struct Hooks {
        // A window reached, on each of its pages in turn, the first time it is met.
        std::function<void(QWidget& window, const QString& reached)> look{};
        // A window reached, every time it is met, before it is walked (walked:
        // it is looked at and its buttons pressed now; not when it was walked
        // before or the walk goes no deeper).
        std::function<void(QWidget& window, const QString& reached, bool walked)> reached{};
        // A window reached the first time, once walked, as it is left: what
        // the walk asks of leaving it. The window is gone afterwards or is
        // closed by the walk.
        std::function<void(WindowWalk& walk, QWidget& window, const QString& reached)> leave{};
        // A window met, once walked and left (or, not walked, as it was met),
        // before the walk goes on: a dialog still runs, a window a press
        // opened is closed next.
        std::function<void(QWidget& window)> done{};
        // A button the walk would press, found greyed where it stands.
        std::function<void(QAbstractButton& button, QWidget& window, const QString& where)> greyed{};
        // A button pressed, found enabled where it stands.
        std::function<void(QAbstractButton& button, QWidget& window, const QString& where)> enabled{};
        // A list whose Edit the walk could not press, on none of its rows.
        std::function<void(ui::ListPane& list, QWidget& window, const QString& where,
                           const std::optional<Press>& inserted)>
            unedited{};
        // A list whose Edit the walk pressed.
        std::function<void(ui::ListPane& list)> edited{};
        // A stamp of what the data set holds, which no press may change (a
        // database file's count of its changes).
        std::function<std::uint64_t()> stamp{};
        // Whether the walk goes into a window met at this depth of presses
        // (the presses down on the way to it).
        std::function<bool(int presses)> goesInto{};
        // Whether a window a press opens beside (a frame's child, one standing
        // on its own) is walked too, or only closed.
        bool walksWindowsBeside = true;
        // A button the caller's walk leaves alone, though its caption says nothing of it.
        std::function<bool(QAbstractButton& button, QWidget& window)> leftAlone{};
        // Whether a button of a window met at this depth is pressed besides
        // the lists' Insert and Edit and a form's held lists.
        std::function<bool(int presses)> pressesEveryButton{};
    };

    // The walk answers every modal window through the kit's driver for as
    // long as it lives.
    WindowWalk(ScriptedUserPort& port, Hooks hooks, main::Frame* frame = nullptr)
        : port_(port), hooks_(std::move(hooks)), frame_(frame)
    {
        ui::setModalDriver([this](QDialog& dialog) { met(dialog); });
    }
    WindowWalk(const WindowWalk&) = delete;
    WindowWalk& operator=(const WindowWalk&) = delete;
    ~WindowWalk() { ui::setModalDriver({}); }

    // The walk of a window that stands, named `name`.
    void walk(QWidget& window, const QString& name)
    {
        where_ = {name};
        enter(window);
        where_.clear();
    }
    // Runs `open`, which stands a window up as the user does (a menu item
    // triggered): what opens as a dialog of its own meanwhile is walked,
    // named after `name`.
    template <class F>
    void opening(const QString& name, F&& open)
    {
        where_ = {name};
        decline();
        std::forward<F>(open)();
        where_.clear();
    }

    // Every question declined, every file and folder choice cancelled.
    void decline()
    {
        port_.clear();
        for (int i = 0; i < 12; ++i) {
            port_.answer(Button::No);
            port_.answerFile(std::nullopt);
            port_.answerFolder(std::nullopt);
        }
    }

    // How the windows reached stand named: their procedures and captions.
    static QString keyOf(const QWidget& window)
    {
        const ui::ProcedureWindow* p = ui::ProcedureWindow::of(window);
        return (p ? QString::fromStdString(p->procedure()) : QString::fromUtf8(window.metaObject()->className())) +
               QStringLiteral(" | ") + window.windowTitle();
    }
    // The procedure a window stands on, or its class.
    static QString procedureOf(const QWidget& window)
    {
        const ui::ProcedureWindow* p = ui::ProcedureWindow::of(window);
        return p ? QString::fromStdString(p->procedure()) : QString::fromUtf8(window.metaObject()->className());
    }

    QString here() const { return where_.join(QStringLiteral(" > ")); }
    const std::vector<Press>& pressing() const { return pressing_; }
    // The modal windows met, walked or not; the presses made.
    int dialogsMet = 0;
    int presses = 0;
    // The presses that wrote to the data set.
    QStringList storedBy;
    int walked() const { return static_cast<int>(walked_.size()); }
    main::Frame* frame() const { return frame_; }
    ScriptedUserPort& port() const { return port_; }
    // Set while the caller presses a key whose window it answers itself.
    std::function<bool(QDialog&)> answering{};

private:
    void met(QDialog& dialog)
    {
        if (qobject_cast<QMessageBox*>(&dialog)) return;
        // What the dialog posted as it showed (a list growing it for its
        // columns) is done before it is looked at, as the user meets it.
        // Called from a posted event, a dialog opened inside another's walk
        // would leave its posted calls waiting in processEvents: they are
        // sent by their type.
        const QPointer<QDialog> shown(&dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::processEvents();
        if (!shown || !shown->isVisible()) return;
        if (answering && answering(dialog)) return;
        ++dialogsMet;
        const int depth = static_cast<int>(pressing_.size());
        if (!pressing_.empty())
            if (auto* form = dynamic_cast<ui::UpdateForm*>(&dialog))
                pressing_.back().forms.push_back(form->definition().member.procedure + " (" +
                                                 std::string(form->definition().member.table->label) + ")");
        where_.push_back(dialog.windowTitle());
        const QPointer<QDialog> standing(&dialog);
        enter(dialog, !hooks_.goesInto || hooks_.goesInto(depth));
        if (standing && hooks_.done) hooks_.done(dialog);
        where_.pop_back();
        decline();
    }

    // Looks at the window, walks it the first time it is met (when the walk
    // goes into it), and leaves it when it was walked.
    void enter(QWidget& window, bool goesInto = true)
    {
        const QPointer<QWidget> standing(&window);
        // A window of Qt's own (the printer's) is the platform's, not the program's.
        if (!ui::ProcedureWindow::of(window) && qobject_cast<QDialog*>(&window)) return;
        const QString key = keyOf(window);
        // A window walked where only its lists' buttons were pressed is
        // walked again where all of them are.
        const bool everyButton = pressesEveryButton();
        const auto before = walked_.find(key);
        const bool walks = goesInto && (before == walked_.end() || (everyButton && !before->second));
        if (hooks_.reached) hooks_.reached(window, here(), walks);
        if (!standing || !walks) return;
        walked_[key] = everyButton;
        if (hooks_.look) {
            const QString reached = here();
            eachPage(window, [&](const QString& page) {
                if (standing)
                    hooks_.look(window, page.isEmpty() ? reached : reached + QStringLiteral(" [") + page + QLatin1Char(']'));
            });
        }
        if (standing) pressButtons(window);
        if (standing && hooks_.leave) hooks_.leave(*this, window, here());
    }

    // Presses `button` where it stands: nullopt when it is hidden or greyed.
    std::optional<Press> press(QAbstractButton* button, QWidget& window, bool edit, bool insert,
                               bool tellGreyed = true)
    {
        const QPointer<QAbstractButton> b(button);
        if (!b) return std::nullopt;
        bringForward(*b);
        QCoreApplication::processEvents();
        if (!b || !reachable(*b)) return std::nullopt;
        const QString at = here() + QStringLiteral(" > ") + nameOf(*b);
        if (!b->isEnabled()) {
            if (tellGreyed && hooks_.greyed) hooks_.greyed(*b, window, at);
            return std::nullopt;
        }
        if (hooks_.enabled) hooks_.enabled(*b, window, at);
        return act(at, edit, insert, [&b] {
            if (b) b->click();
        });
    }

    // Does what a press does (`does`), named `at`, and walks what it opened
    // and left standing: the frame's children, a window of its own shown
    // beside; a menu it popped up is closed.
    template <class F>
    Press act(const QString& at, bool edit, bool insert, F&& does)
    {
        const QList<QMdiSubWindow*> children = frame_ ? frame_->mdiArea()->subWindowList() : QList<QMdiSubWindow*>{};
        QSet<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown.insert(w);
        pressing_.push_back(Press{at, edit, insert});
        decline();
        ++presses;
        const std::uint64_t before = hooks_.stamp ? hooks_.stamp() : 0;
        const int storedBefore = static_cast<int>(storedBy.size());
        std::forward<F>(does)();
        // A menu's choice starts its window on the next turn of the event
        // loop, which the window's own first events then follow.
        for (int settled = 0; settled < 3; ++settled) QCoreApplication::processEvents();
        where_.push_back(QString());
        // Held as they stand now: walking one may close another.
        QList<QPointer<QMdiSubWindow>> childrenNow;
        if (frame_)
            for (QMdiSubWindow* child : frame_->mdiArea()->subWindowList()) childrenNow << child;
        QList<QPointer<QWidget>> topsNow;
        for (QWidget* w : QApplication::topLevelWidgets()) topsNow << w;
        for (const QPointer<QMdiSubWindow>& child : childrenNow) {
            if (!child || children.contains(child.data())) continue;
            where_.back() = child->windowTitle();
            if (QWidget* inner = child->widget()) walkOpened(*inner);
            if (child) child->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        for (const QPointer<QWidget>& w : topsNow) {
            if (!w || shown.contains(w.data()) || !w->isVisible()) continue;
            if (qobject_cast<QMenu*>(w.data())) {
                w->close();
                continue;
            }
            where_.back() = w->windowTitle();
            walkOpened(*w);
            if (w) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        where_.pop_back();
        // A press that wrote to the data set, where none it made further in did.
        if (hooks_.stamp && hooks_.stamp() != before && static_cast<int>(storedBy.size()) == storedBefore)
            storedBy << at;
        Press done = std::move(pressing_.back());
        pressing_.pop_back();
        return done;
    }

    // The items of the menu a right click on the first row of `pane` pops
    // up, each triggered from a menu popped up anew, that may open a window.
    void pressRowMenu(ui::ListPane& pane, QWidget& window)
    {
        const QPointer<ui::ListPane> list(&pane);
        const QPointer<QWidget> standing(&window);
        const auto popUp = [&]() -> QMenu* {
            if (!list || !standing || list->model().rowCount() == 0) return nullptr;
            bringForward(list->browse());
            list->browse().setCurrentRow(0);
            QCoreApplication::processEvents();
            QWidget* viewport = list->browse().table()->viewport();
            const QPoint at = list->browse().table()->visualRect(list->model().index(0, 0)).center();
            QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
            QCoreApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
            return nullptr;
        };
        const auto itemsOf = [](QMenu& menu) {
            QList<QAction*> items;
            std::function<void(QMenu&)> gather = [&](QMenu& m) {
                for (QAction* a : m.actions()) {
                    if (a->menu()) gather(*a->menu());
                    else if (!a->isSeparator()) items << a;
                }
            };
            gather(menu);
            return items;
        };
        QMenu* first = popUp();
        if (!first) return;
        const int count = static_cast<int>(itemsOf(*first).size());
        first->close();
        for (int i = 0; i < count; ++i) {
            QMenu* menu = popUp();
            if (!menu) return;
            const QList<QAction*> items = itemsOf(*menu);
            QPointer<QAction> item = i < items.size() ? items[i] : nullptr;
            const QString caption = item ? asRead(item->text()) : QString();
            if (!item || !item->isEnabled() || caption.isEmpty() || opensNoWindow(caption) ||
                caption.startsWith(QStringLiteral("Insert")) || caption.startsWith(QStringLiteral("Edit"))) {
                menu->close();
                continue;
            }
            act(here() + QStringLiteral(" > ") + caption, false, false, [&] {
                if (item) item->trigger();
                if (menu) menu->close();
            });
        }
    }

    bool pressesEveryButton() const
    {
        return !hooks_.pressesEveryButton || hooks_.pressesEveryButton(static_cast<int>(pressing_.size()));
    }

    void walkOpened(QWidget& window)
    {
        const QPointer<QWidget> standing(&window);
        enter(window, hooks_.walksWindowsBeside &&
                          (!hooks_.goesInto || hooks_.goesInto(static_cast<int>(pressing_.size()))));
        if (standing && hooks_.done) hooks_.done(window);
    }

public:
    // A button as the walk names it: its caption (or tip), after the box and
    // the tab it stands on.
    static QString nameOf(const QAbstractButton& b)
    {
        const QString text = captionOf(b);
        QString name = text.isEmpty() ? (b.toolTip().isEmpty() ? b.objectName() : b.toolTip()) : text;
        bool boxed = false;
        for (const QWidget* up = b.parentWidget(); up; up = up->parentWidget()) {
            if (const auto* box = qobject_cast<const QGroupBox*>(up); box && !boxed && !box->title().trimmed().isEmpty()) {
                name = box->title().trimmed() + QLatin1Char('/') + name;
                boxed = true;
            }
            const QWidget* stack = up->parentWidget();
            if (const auto* tabs = qobject_cast<const QTabWidget*>(stack ? stack->parentWidget() : nullptr)) {
                const int at = tabs->indexOf(const_cast<QWidget*>(up));
                if (at >= 0) return asRead(tabs->tabText(at)) + QStringLiteral(": ") + name;
            }
            if (up->isWindow()) break;
        }
        return name;
    }

private:
    // Presses the window's buttons: first those that are no list's (a
    // Compile fills the lists it compiles), then each list's Insert and
    // Edit, the items of its rows' menu, and a form's held lists.
    void pressButtons(QWidget& window)
    {
        // A report's preview shows its pages: its buttons turn them, print or save them.
        if (dynamic_cast<ui::ReportPreview*>(&window)) return;
        const QPointer<QWidget> standing(&window);
        QList<QPointer<ui::ListPane>> panes;
        QList<QAbstractButton*> listButtons = waysOut(window);
        for (ui::ListPane* pane : partsOf<ui::ListPane>(window)) {
            panes << pane;
            listButtons << pane->insertButton() << pane->editButton();
        }
        auto* form = dynamic_cast<ui::UpdateForm*>(&window);
        const std::size_t held = form ? form->definition().heldLists.size() : 0;
        for (std::size_t i = 0; i < held; ++i)
            listButtons << form->heldListButton(i, Request::Insert) << form->heldListButton(i, Request::Change);
        if (pressesEveryButton()) {
            QList<QPointer<QAbstractButton>> others;
            for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
                if (pressedOnTheWindow(*b, window) && !listButtons.contains(b) && !opensNoWindow(captionOf(*b)) &&
                    !(hooks_.leftAlone && hooks_.leftAlone(*b, window)))
                    others << b;
            for (const QPointer<QAbstractButton>& b : others) {
                if (!b || !standing) continue;
                const QString text = captionOf(*b);
                press(b, window, text.startsWith(QStringLiteral("Edit")) || text.startsWith(QStringLiteral("Change")),
                      text.startsWith(QStringLiteral("Insert")));
            }
        }
        // Each list's Insert and Edit; a list that follows another's
        // highlighted record is edited on the first of the other's rows it
        // holds a record for.
        for (const QPointer<ui::ListPane>& pane : panes) {
            if (!pane || !standing) continue;
            const QPointer<QPushButton> insert(pane->insertButton());
            const QPointer<QPushButton> edit(pane->editButton());
            const QString at = here() + QStringLiteral(" > ") + (edit ? nameOf(*edit) : QStringLiteral("list"));
            const std::optional<Press> inserted = press(insert, window, false, true);
            if (!edit || !pane || !standing) continue;
            // Greyed on the row first shown, it is told only when no row of another list enables it.
            std::optional<Press> edited = press(edit, window, true, false, false);
            for (const QPointer<ui::ListPane>& other : panes) {
                if (edited || !edit) break;
                if (!other || other == pane) continue;
                for (int row = 1; !edited && edit && other && row < other->model().rowCount(); ++row) {
                    other->browse().setCurrentRow(row);
                    QCoreApplication::processEvents();
                    if (edit && edit->isEnabled()) edited = press(edit, window, true, false);
                }
                if (other) other->browse().setCurrentRow(0);
            }
            if (!pane || !standing) continue;
            if (edited) {
                if (hooks_.edited) hooks_.edited(*pane);
                continue;
            }
            if (!edit) continue;
            bringForward(*edit);
            // A view shows no list's buttons.
            if (!edit->isVisibleTo(&window) || !reachable(*edit)) continue;
            if (!edit->isEnabled() && hooks_.greyed) hooks_.greyed(*edit, window, here() + QStringLiteral(" > ") + nameOf(*edit));
            if (hooks_.unedited) hooks_.unedited(*pane, window, at, inserted);
        }
        // The menus of the lists whose rows pop up one of their own.
        for (const QPointer<ui::ListPane>& pane : panes)
            if (pane && standing && pane->member().popup) pressRowMenu(*pane, window);
        for (std::size_t i = 0; i < held && standing; ++i)
            for (const Request r : {Request::Insert, Request::Change})
                if (standing) press(form->heldListButton(i, r), window, r == Request::Change, r == Request::Insert);
    }

    ScriptedUserPort& port_;
    Hooks hooks_;
    main::Frame* frame_;
    QStringList where_;
    std::vector<Press> pressing_;
    // The windows walked, and whether all their buttons were pressed.
    std::map<QString, bool> walked_;
};

// The registered windows that opened while the registry stands as the
// walk found it: each factory wrapped, so that a window counts as opened
// when its factory gave one or ran a window of its own (a report's options).
class RegisteredOpened {
public:
    explicit RegisteredOpened(ui::ProcedureRegistry& registry)
    {
        for (const QString& name : registry.windows()) {
            const ui::ProcedureRegistry::WindowFactory made = *registry.window(name);
            registry.addWindow(name, [opened = opened_, name, made](ui::ProcedureHost& host, const QString& mode) {
                const std::uint64_t modals = ui::modalsRun();
                QWidget* window = made(host, mode);
                if (window || ui::modalsRun() != modals) opened->insert(name);
                return window;
            });
        }
    }
    bool contains(const QString& name) const { return opened_->contains(name); }

private:
    std::shared_ptr<QSet<QString>> opened_ = std::make_shared<QSet<QString>>();
};

// Every registered window but those that leave the program opened in turn
// in `frame` and walked (each child of the frame it opened), then closed:
// the name of the first whose children would not close, empty when all did.
// `opening` runs just before each is opened (what its caller sets first).
inline QString walkTheRegisteredWindows(main::Frame& frame, WindowWalk& walk,
                                        const std::function<void(const QString& name)>& opening = {})
{
    const QStringList& leaves = itemsThatLeaveTheProgram();
    for (const QString& name : ui::ProcedureRegistry::instance().windows()) {
        if (leaves.contains(name)) continue;
        if (opening) opening(name);
        walk.opening(name, [&] { frame.startProcedure(name); });
        for (const QPointer<QMdiSubWindow> child : frame.children(name))
            if (child && child->widget()) walk.walk(*child->widget(), name);
        if (!frame.closeChildren()) return name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return {};
}

// What the walk found of the menu itself.
struct MenuWalked {
    QStringList greyedButRegistered, liveButUnregistered, notOpened;
    // Items the frame has no action for, and those whose children would not close.
    QStringList faults;
    // The presses that wrote to the data set.
    QStringList storedBy;
    int opened = 0, pressed = 0, dialogs = 0, walked = 0;
};

// Walks the menu of `frame` (shown, its data set seeded by seedHillFlock):
// each live item triggered, each child it opens walked (a window of one
// animal shown EWE001 first, once looked at as it opened), what opens as a
// dialog of its own walked as it runs. `lookOnce` is handed each child of an
// item as it opened.
inline MenuWalked walkTheMenu(main::Frame& frame, StartedRun& started, WindowWalk::Hooks hooks,
                              const std::function<void(QMdiSubWindow&, const QString&)>& lookOnce = {})
{
    MenuWalked walked;
    const ui::ProcedureRegistry& registry = ui::ProcedureRegistry::instance();
    const QStringList& leaves = test::itemsThatLeaveTheProgram();
    const auto look = hooks.look;
    WindowWalk walk(started.port, std::move(hooks), &frame);
    for (const main::MenuEntry& entry : main::frameMenu()) {
        if (entry.flags & (main::MenuSeparator | main::MenuSubmenu)) continue;
        const QString name = QString::fromUtf8(entry.action);
        QAction* item = frame.menuAction(name);
        if (!item) {
            walked.faults << name + QStringLiteral(" has no item");
            continue;
        }
        const bool registered = registry.hasWindow(name) || registry.hasAction(name);
        if (!(entry.flags & main::MenuFrameThread)) {
            if (registered && !item->isEnabled()) walked.greyedButRegistered << name;
            if (!registered && item->isEnabled()) walked.liveButUnregistered << name;
        }
        if (!item->isEnabled() || leaves.contains(name)) continue;
        const std::uint64_t modals = ui::modalsRun();
        walk.opening(name, [&] {
            item->trigger();
            QCoreApplication::processEvents();
        });
        ++walked.opened;
        // Opened as a child, as a dialog of its own, ran behind its progress
        // window, or refused with a word.
        if (registry.hasWindow(name) && frame.children(name).isEmpty() && ui::modalsRun() == modals &&
            started.port.entries().empty())
            walked.notOpened << name;
        for (const QPointer<QMdiSubWindow> child : frame.children(name)) {
            QCoreApplication::processEvents();
            if (!child || !child->widget()) continue;
            if (lookOnce) lookOnce(*child, name);
            QPointer<QWidget> window = child->widget();
            // A window of one animal shown the ewe: its panel filled, every field of it
            // and the lists with their buttons in sight.
            QString reached = name;
            if (auto* animals = dynamic_cast<common::AnimalFrame*>(window.data())) {
                if (look) look(*window, name);
                animals->locate(QStringLiteral("EWE001"));
                QCoreApplication::processEvents();
                reached += QStringLiteral(" with EWE001");
            }
            if (window) walk.walk(*window, reached);
        }
        if (!frame.closeChildren()) walked.faults << name + QStringLiteral(" would not close");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    walked.pressed = walk.presses;
    walked.dialogs = walk.dialogsMet;
    walked.walked = walk.walked();
    walked.storedBy = walk.storedBy;
    return walked;
}

}  // namespace vlk::test
