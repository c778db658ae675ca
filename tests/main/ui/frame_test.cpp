// The frame and the data-set list on a started run of a fresh installation.
#include "main/ui/frame.h"

#include <QDate>

#include "common/ui/animalframe.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "session/datasets.h"
#include "main/ui/accessdialogs.h"
#include "main/ui/backuplaunchwindows.h"
#include "main/ui/datasetwindows.h"
#include "main/ui/mainmenu.h"
#include "main/ui/program.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedurewindow.h"
#include "ui/recordsadded.h"
#include "ui/titlebar.h"
#include "ui/updateform.h"
#include "ui/windowlooks.h"
#include "runtime/database.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "support/askingwindow.h"
#include "support/modaldriver.h"
#include "support/screenshot.h"
#include "support/flockbreedrow.h"
#include "support/soldewe.h"
#include "support/startedrun.h"
#include "support/storedchanges.h"
#include "ui/filterwindow.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "support/menuwindows.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOption>
#include <QTableWidget>
#include <QHeaderView>
#include <QTabWidget>
#include <QtTest>

#include <fstream>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace vlk;
using namespace vlk::main;

using namespace vlk::session;
using test::StartedRun;
using test::bringForward;
using test::typedEntries;

namespace {

// The texts the program shows, word for word.
const std::string kNotYetAvailableTip = "Not yet available in this version of Velkora.";
// Compared both ways in browseOperatorsNeedsLevelThreeAndTheRight: CLERK must see this text, BOSS
// must not.
const std::string kOperatorsNeedSupervisorTip = "Only a supervisor (level 3) may browse the operators.";
const std::string kSetUpRefusedCaption = "Access Restricted!";

// Texts keep their "&" mnemonics and separators appear as "-", so an expected list pins the
// wording, the shortcuts and the place of each separator. A submenu gives only its title; its
// items are not followed.
QStringList captions(const QMenu* menu)
{
    QStringList list;
    for (const QAction* action : menu->actions()) list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// The button that leaves the window unsaved: its Cancel or Close.
QAbstractButton* wayOutOf(QWidget& window)
{
    // The "&" is taken out before comparing, so "&Cancel" and "Cancel" both match. Hidden and
    // disabled buttons are passed over, because a user could not press them; the first match in
    // findChildren order wins.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const QString text = QString(b->text()).remove(QLatin1Char('&')).trimmed();
        if (b->isVisible() && b->isEnabled() && (text == QStringLiteral("Cancel") || text == QStringLiteral("Close")))
            return b;
    }
    // Null tells the caller that the window has neither button in reach; the Cancel attempt is
    // then given up without a finding.
    return nullptr;
}

// The close button of a frame's child's title bar.
QPoint closeButtonOf(QMdiSubWindow& child)
{
    // In the child's own coordinates, as QTest::mouseClick on the child expects.
    return ui::closeBoxOf(child).center();
}

// A bare label that the registered factories return, so that a test can open an item without the
// real window behind it. Its text is the mode the frame passed.
class Probe : public QLabel {
public:
    explicit Probe(const QString& mode) : QLabel(mode) {}
};

}  // namespace

// QtTest runs each private slot as a test, with init before it and cleanup after it. Most tests
// build their own StartedRun and Frame, but the ProcedureRegistry, the modal driver and dict::GBL
// are shared by the whole process, so a test that changes one of them must not rely on what an
// earlier test left there.
class FrameTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    // Tests put their own factories in the shared registry under real procedure names, so the
    // program's windows are registered before each test. A test that replaces one does so after
    // this and before it builds its Frame.
    void init() { test::registerTheProgramsWindows(); }

    // Compares the built menu bar with frameMenu(), then the title and the status zones of a frame
    // on a data set that has no name yet.
    void menusFollowTheTableInOrder()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        QStringList titles;
        for (QAction* action : frame.menuBar()->actions()) titles << action->text();
        QCOMPARE(titles, (QStringList{"&File", "F&lock", "&Animals", "&Reports", "&Batch", "&Comms", "&Olvany",
                                      "&Utilities", "&Window", "&System"}));
        QCOMPARE(captions(frame.menuBar()->actions()[0]->menu()),
                 (QStringList{"&Select Flock/Data Set", "-", "&Browse Operators", "&Change Password", "&Logon Again",
                              "&Who is on Network", "-", "&Backup Sheep Flock Data", "&Restore Sheep Flock Data", "-",
                              "E&xit"}));
        // Index 8 counts from File as 0, which makes it the Window menu.
        QCOMPARE(captions(frame.menuBar()->actions()[8]->menu()),
                 (QStringList{"T&ile", "&Cascade", "&Arrange Icons"}));

        // Every item of the table is in the bar, in order (submenus included).
        int items = 0;
        // A std::function because the lambda calls itself by name. Separators and submenu titles
        // count as items too: the File menu alone gives 11, its three separators included, and a
        // submenu gives one for its title plus its contents.
        std::function<void(const QMenu*)> count = [&](const QMenu* menu) {
            for (const QAction* action : menu->actions()) {
                ++items;
                if (action->menu()) count(action->menu());
            }
        };
        // The ten titles on the bar are not counted themselves, only what hangs below them, so the
        // table must hold exactly one entry for each action under the bar.
        for (QAction* action : frame.menuBar()->actions()) count(action->menu());
        QCOMPARE(items, static_cast<int>(frameMenu().size()));

        // The title is built from the data set's name and its folder. A fresh data set has no name
        // and shows as "Not Defined".
        QCOMPARE(frame.windowTitle(), QStringLiteral("VLK - V10.0r [Not Defined - ") +
                                          QString::fromStdString((started.dir.path() / "prog" / "DATA001").string()) +
                                          QStringLiteral("]"));
        // StartedRun without an argument logs in as BOSS; other tests pass CLERK or LOW to get
        // fewer rights.
        QCOMPARE(frame.loginZone()->text(), QStringLiteral("BOSS"));
        // Today as dd/mm/yyyy (a test run over midnight may see tomorrow).
        const QString shown = frame.dateZone()->text();
        QVERIFY2(shown == QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                     || shown == QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")),
                 qPrintable(shown));

        // For the documentation: VLK_FRAME_SCREENSHOT=file.png saves the frame as it shows.
        if (const QByteArray shot = qgetenv("VLK_FRAME_SCREENSHOT"); !shot.isEmpty()) {
            frame.resize(1100, 700);
            frame.show();
            // popup returns at once, where exec would block until the menu closed and the picture
            // could not be taken with it open.
            frame.menuBar()->actions()[1]->menu()->popup(frame.mapToGlobal(QPoint(60, 20)));
            // Runs the event loop long enough for the frame and the menu to be painted.
            QTest::qWait(300);
            // Grabs a region of the screen and not the widget, because the open menu is a
            // top-level window of its own and would be missing from a grab of the frame.
            frame.screen()->grabWindow(0, frame.x(), frame.y(), frame.frameGeometry().width(), 
                                       frame.frameGeometry().height()).save(QString::fromLocal8Bit(shot));
        }
    }

    void unbuiltItemsAreDisabledAndBuiltOnesOpenChildren()
    {
        StartedRun started;
        // The three factories below write the mode they receive here, which shows what the menu
        // item passed to its window.
        QString lastMode;
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("BrwSystemCodes"), [&](ui::ProcedureHost&, const QString& mode) {
            lastMode = mode;
            return new Probe(mode);
        });
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("BrwFlockCompositionSummary"),
                                        [&](ui::ProcedureHost&, const QString& mode) {
                                            lastMode = mode;
                                            return new Probe(mode);
                                        });
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("BrwReproductionStats"), [&](ui::ProcedureHost&, const QString& mode) {
            lastMode = mode;
            return new Probe(mode);
        });
        Frame frame(*started.run, started.port);
        frame.show();

        // Any item whose window is not built yet stands disabled, saying so.
        for (const MenuEntry& entry : frameMenu()) {
            // Entries without a caption, submenu titles, separators and frame-thread items are
            // passed over, since the lookup below expects a window or action registered under the
            // entry's name.
            if (!entry.caption || (entry.flags & (MenuSubmenu | MenuFrameThread | MenuSeparator))) continue;
            const QString action = QString::fromLatin1(entry.action);
            // An item counts as built when the registry holds either a window or a plain action
            // under its name.
            if (ui::ProcedureRegistry::instance().hasWindow(action) || ui::ProcedureRegistry::instance().hasAction(action))
                continue;
            QAction* missing = frame.menuAction(action);
            // Only the first unbuilt item is checked, as the loop breaks after it. When everything
            // in the table is registered the loop checks nothing and still passes.
            QVERIFY2(missing && !missing->isEnabled(), entry.action);
            QCOMPARE(missing->toolTip(), QString::fromStdString(kNotYetAvailableTip));
            break;
        }
        QVERIFY(frame.menuAction(QStringLiteral("BrwBreedCodes"))->isEnabled());
        // Batch > Update Veterinary opens the veterinary batch.
        frame.menuAction(QStringLiteral("BatchUpdateVeterinary"))->trigger();
        QCOMPARE(frame.children(QStringLiteral("BatchUpdateVeterinary")).size(), 1);
        QVERIFY(frame.menuAction(QStringLiteral("BatchUpdateSireRecommendations"))->isEnabled());
        frame.menuAction(QStringLiteral("BatchUpdateHistorical"))->trigger();
        QCOMPARE(frame.children(QStringLiteral("BatchUpdateHistorical")).size(), 1);
        // The in-flock lists open from the menu and from their toolbar buttons.
        for (const char* list : {"BrwInFlockFemaleRecords", "BrwInFlockMaleRecords", "BrwInFlockAnimalRecords"}) {
            // The same procedure stands in the menu and on the toolbar as two separate actions, so
            // each is looked up and checked by itself.
            QVERIFY(frame.menuAction(QString::fromLatin1(list))->isEnabled());
            QVERIFY(frame.toolbarAction(QString::fromLatin1(list))->isEnabled());
        }
        frame.toolbarAction(QStringLiteral("BrwInFlockFemaleRecords"))->trigger();
        QCOMPARE(frame.children(QStringLiteral("BrwInFlockFemaleRecords")).size(), 1);

        QAction* codes = frame.menuAction(QStringLiteral("BrwSystemCodes"));
        QVERIFY(codes->isEnabled());
        // Triggered twice on purpose: a second choice opens a second child and does not bring the
        // first one forward, hence the size of 2.
        codes->trigger();
        codes->trigger();
        QCOMPARE(frame.children(QStringLiteral("BrwSystemCodes")).size(), 2);
        // The system codes get an empty mode, unlike the composition summary below.
        QVERIFY(lastMode.isEmpty());

        frame.menuAction(QStringLiteral("BrwFlockCompositionSummary"))->trigger();
        // Eight blanks, not an empty string: the mode reaches the factory with its blanks
        // untrimmed.
        QCOMPARE(lastMode, QString(8, QLatin1Char(' ')));

        // Set to values other than zero first, so that the zeros read after the trigger show that
        // choosing the item cleared both: 77 becomes 0 and 5 becomes 0.
        dict::GBL.ANIMNUMB = 77;
        dict::GBL.FLKNUMB = 5;
        frame.menuAction(QStringLiteral("BrwReproductionStats"))->trigger();
        QCOMPARE(dict::GBL.ANIMNUMB, 0u);
        QCOMPARE(dict::GBL.FLKNUMB, 0);
    }

    // Cancel, Close and Escape leave every window of the menu and check no
    // field: in each entry of each window in turn letters are typed (which
    // no number, date or code takes), and pressing the window's Cancel or
    // Close, closing it by its title bar or pressing Escape closes it with
    // no message shown, no lookup opened and nothing stored. A question the
    // leaving asks (whether to post first) is declined.
    void everyWindowOfTheMenuLeavesWithoutCheckingAField()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.resize(1366, 768);
        frame.show();
        // Mouse clicks need windows that are really on the screen, so the frame must be exposed
        // before any child is opened in it.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Called like a function, it gives a figure for what has been stored so far; equal figures
        // before and after a leaving mean that nothing was written.
        const test::StoredChanges storedChanges(frame.context().db());
        const ui::ProcedureRegistry& registry = ui::ProcedureRegistry::instance();
        // The order matters: attempt % 3 is cast to this type, so attempt 0 cancels, 1 closes by
        // the title bar and 2 presses Escape.
        enum class Way { Cancel, Close, Escape };
        // Triggering one of these would end the program in the middle of the loop.
        const QStringList& leaves = test::itemsThatLeaveTheProgram();
        QStringList kept;
        // Counts the attempts that opened something. The check at the end keeps the test from
        // passing merely because items were skipped.
        int tried = 0;
        for (const MenuEntry& entry : frameMenu()) {
            if (entry.flags & (MenuSeparator | MenuSubmenu)) continue;
            const QString name = QString::fromUtf8(entry.action);
            QAction* item = frame.menuAction(name);
            // hasWindow leaves out items registered as a plain action, for they open no window to
            // leave.
            if (!item || !item->isEnabled() || leaves.contains(name) || !registry.hasWindow(name)) continue;
            // The real number is known only once the window is open, so it starts at 1 and leave
            // corrects it through its reference.
            int entries = 1;
            // Each entry left one way, the ways in turn, and each way tried.
            for (int attempt = 0; attempt < std::max(3, entries); ++attempt) {
                const Way way = static_cast<Way>(attempt % 3);
                const int typedIn = attempt % entries;
                QString found;
                // The window under test: its entry typed in, then left.
                const auto leave = [&](QWidget& window, QMdiSubWindow* child) {
                    // Every tick on, so that the entries it opens take text.
                    for (QCheckBox* tick : window.findChildren<QCheckBox*>())
                        if (tick->isVisible() && tick->isEnabled() && !tick->isChecked()) {
                            // A tick may enable entries, so the events are processed after each
                            // click and the entries are collected only afterwards.
                            QTest::mouseClick(tick, Qt::LeftButton);
                            QCoreApplication::processEvents();
                        }
                    const QList<QLineEdit*> typed = typedEntries(window);
                    entries = std::max<int>(1, static_cast<int>(typed.size()));
                    QString what = name;
                    // typedIn was worked out from the count of the attempt before, so it is
                    // checked against the entries there are now. A window without entries is left
                    // with nothing typed.
                    if (typedIn < typed.size()) {
                        QLineEdit* e = typed[typedIn];
                        // An entry may stand on a tab that is not in front, and a click reaches
                        // only what is showing.
                        bringForward(*e);
                        QTest::mouseClick(e, Qt::LeftButton);
                        // Selected first so that the letters replace the old contents; a full
                        // entry would otherwise take no more characters.
                        e->selectAll();
                        // Cut to what the entry can hold: an entry of one character gets "a", any
                        // longer one gets "ab".
                        QTest::keyClicks(e, QStringLiteral("ab").left(e->maxLength()));
                        QCoreApplication::processEvents();
                        what += QStringLiteral(" [") + (e->objectName().isEmpty() ? QString::number(typedIn) : e->objectName()) +
                                QStringLiteral("]");
                    }
                    // Leaving may delete the window or its frame. A QPointer turns null when that
                    // happens, so the checks below do not touch a deleted object.
                    QPointer<QWidget> shown(&window);
                    QPointer<QMdiSubWindow> frameChild(child);
                    // The three figures are taken after the typing and just before the leaving, so
                    // what the ticks or the typing itself caused is not held against the way out.
                    const std::uint64_t stored = storedChanges();
                    const std::size_t told = started.port.entries().size();
                    const std::uint64_t modals = ui::modalsRun();
                    // More answers than one leaving should need, so that a question such as
                    // whether to post first is met with No and does not find the queue empty.
                    for (int i = 0; i < 8; ++i) started.port.answer(Button::No);
                    switch (way) {
                    case Way::Cancel:
                        if (QAbstractButton* out = wayOutOf(window)) {
                            // The button's text is read before the click, because the click may
                            // delete the button along with its window.
                            what += QStringLiteral(" by ") + out->text();
                            QTest::mouseClick(out, Qt::LeftButton);
                        } else {
                            return;   // its way out is Escape or the title bar's
                        }
                        break;
                    case Way::Close:
                        what += QStringLiteral(" by its title bar");
                        if (child) {
                            // The press on the title bar's close button hands the child's frame the
                            // focus; the child closes as the release there closes it.
                            QTest::mouseClick(child, Qt::LeftButton, {}, closeButtonOf(*child));
                            // Checked through the QPointer, since the click may already have
                            // closed and deleted the child.
                            if (frameChild && frameChild->isVisible()) frameChild->close();
                        } else {
                            // A dialog has no MDI frame to click on; close() sends it the same
                            // close event that its title bar would.
                            window.close();
                        }
                        break;
                    case Way::Escape:
                        what += QStringLiteral(" by Escape");
                        // Sent to the widget with the focus, where a real key press would arrive,
                        // so an entry that handles Escape itself gets it first. The window takes
                        // it when nothing has the focus.
                        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                                        Qt::Key_Escape);
                        break;
                    }
                    QCoreApplication::processEvents();
                    // processEvents does not deliver deferred deletions, so they are sent
                    // explicitly; the second processEvents then handles what the deletions set
                    // off. Without this, a window already closed could still look alive to the
                    // checks below.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QCoreApplication::processEvents();
                    QStringList faults;
                    // For a child the MDI frame decides; a dialog has none and is judged by
                    // itself. A window that is hidden but not yet deleted counts as left.
                    if ((frameChild && frameChild->isVisible()) || (!child && shown && shown->isVisible()))
                        faults << QStringLiteral("stays open");
                    const std::vector<ScriptedUserPort::Entry> since = started.port.entries();
                    // Starts at the entries added since the leaving began. A message that offers
                    // No is a question and is allowed; one without No, such as a complaint about
                    // the letters typed, is reported.
                    for (std::size_t i = told; i < since.size(); ++i)
                        if (since[i].kind == ScriptedUserPort::Kind::Message && !(since[i].buttons & Button::No))
                            faults << QStringLiteral("tells \"") + QString::fromStdString(since[i].text) + QLatin1Char('"');
                    // Any dialog run since the count was taken raises it, so a lookup is noticed
                    // even if it has closed again.
                    if (ui::modalsRun() != modals) faults << QStringLiteral("opens a window");
                    if (storedChanges() != stored) faults << QStringLiteral("stores");
                    if (!faults.isEmpty()) found = what + QStringLiteral(": ") + faults.join(QStringLiteral(", "));
                };
                bool probed = false;
                // Set before the trigger because a modal window is opened, driven and closed
                // inside that call. Message boxes are not the window under test and are passed
                // over.
                ui::setModalDriver([&](QDialog& dialog) {
                    if (probed || qobject_cast<QMessageBox*>(&dialog)) return;
                    // Set before leave runs, so a dialog opened by the leaving itself enters the
                    // driver, finds this true and is not probed in its turn.
                    probed = true;
                    leave(dialog, nullptr);
                });
                started.port.clear();
                // For questions the window may ask as it opens, before leave queues its own
                // answers.
                for (int i = 0; i < 4; ++i) started.port.answer(Button::No);
                item->trigger();
                QCoreApplication::processEvents();
                // An MDI child is left after this point, and a dialog it opens then must not be
                // taken for the window under test. It is still noticed, through modalsRun.
                ui::setModalDriver([](QDialog&) {});
                if (!probed) {
                    const QList<QMdiSubWindow*> children = frame.children(name);
                    // Ends the attempts for this item only; the loop over the menu goes on and
                    // nothing is added to tried.
                    if (children.isEmpty()) break;   // it opened nothing to leave
                    QMdiSubWindow* child = children.front();
                    // Normally the contents are tested; the MDI frame itself serves when it holds
                    // no widget.
                    leave(child->widget() ? *child->widget() : *child, child);
                }
                ++tried;
                // Collected and not asserted at once, so that one run names all the windows that
                // misbehave.
                if (!found.isEmpty()) kept << found;
                started.port.clear();
                // The next attempt takes the first child of its name, so none may be left over
                // from this one.
                QVERIFY2(frame.closeChildren(), entry.action);
            }
        }
        ui::setModalDriver({});
        QVERIFY2(kept.isEmpty(), qPrintable(kept.join(QStringLiteral(";\n"))));
        // A floor and not an exact count, so that new menu items do not break the test while a
        // loop that skips most of them does.
        QVERIFY(tried > 300);
    }

    // Chosen from the menu, the automatic compiles end with what they did:
    // on a new data set the composition is due and compiled; it hands the
    // chain on past the analysis, not in this version, to the dispensary
    // stock history, due as well. At start-up the same check runs without a
    // word.
    void autoCompileFromTheMenuTellsItsOutcome()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        QAction* item = frame.menuAction(QStringLiteral("AutoCompileCheck"));
        QVERIFY(item && item->isEnabled());
        started.port.clear();
        item->trigger();
        QCOMPARE(started.port.messages().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(started.port.lastMessage().text),
                 QStringLiteral("The Flock Composition Summary was due: its compile has been started."));
        // The chain goes on from the event loop after the trigger has returned, so the flag is
        // polled until it drops to 0, for at most QTRY_COMPARE's default of five seconds.
        QTRY_COMPARE(dict::GBL.AUTOCOMPDISP, std::uint8_t{0});
        // Read after the chain has gone on: the last message is still an information, so no error
        // was told on the way.
        QCOMPARE(QString::fromStdString(started.port.lastMessage().caption), QStringLiteral("Information"));
        started.port.clear();
        frame.autoCompileCheck();
        QVERIFY(started.port.messages().empty());
    }

    // A due compile whose window does not open (refused or halted as it
    // opened) is not said to have started; the chain goes on to the next.
    void anAutoCompileWhoseWindowDidNotOpenIsNotSaidStarted()
    {
        StartedRun started;
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("BrwFlockCompositionSummary"),
                                                    [](ui::ProcedureHost&, const QString&) -> QWidget* { return nullptr; });
        // Built after the factory above was replaced. The explicit QWidget* return type there is
        // needed because a lambda returning a bare nullptr would have the type nullptr_t.
        Frame frame(*started.run, started.port);
        frame.show();
        started.port.clear();
        frame.menuAction(QStringLiteral("AutoCompileCheck"))->trigger();
        // Both outcomes come in one message, parted by a carriage return. The composition's window
        // did not open, so the check moved on at once to the next due compile and reported that
        // one as well, where the test before this one got a single sentence.
        QCOMPARE(QString::fromStdString(started.port.lastMessage().text),
                 QStringLiteral("The Flock Composition Summary is due, but its compile was not started.\r"
                                "The Flock/Breed Analysis was due: its compile has been started."));
    }

    // The system codes open from their menu item as the kit's browse over the run's data set.
    void theSystemCodesOpenFromTheirMenuItem()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        QAction* codes = frame.menuAction(QStringLiteral("BrwSystemCodes"));
        QVERIFY(codes && codes->isEnabled());
        codes->trigger();
        const auto children = frame.children(QStringLiteral("BrwSystemCodes"));
        QCOMPARE(children.size(), 1);
        // The cast is the real check here: it is null unless the item opened the program's own
        // browse, which a Probe or another widget is not.
        auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(children.first()->widget());
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse System Code Records"));
        // Even a new data set comes with system codes, so the browse must not be empty.
        QVERIFY(browse->model().rowCount() > 0);
        QVERIFY(browse->insertButton()->isVisible());
    }

    // The ISO data dictionaries open from their menu item with the lists of the highlighted one.
    void theIsoDataDictionariesOpenFromTheirMenuItem()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        QAction* item = frame.menuAction(QStringLiteral("BrwISODataDictionary"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        const auto children = frame.children(QStringLiteral("BrwISODataDictionary"));
        QCOMPARE(children.size(), 1);
        auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(children.first()->widget());
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse ISO Data Dictionary Records"));
        QVERIFY(browse->insertButton()->isVisible());
        // Looked up by object name, as the list under the browse has no accessor used here.
        QVERIFY(browse->findChild<QWidget*>(QStringLiteral("items")));
    }

    // Flock > Flock/Breeder Information opens the flocks with their counters and breed lists.
    void theFlocksOpenFromTheFlockMenu()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        QAction* item = frame.menuAction(QStringLiteral("BrwFlockBreederInformation"));
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->text(), QStringLiteral("&Flock/Breeder Information"));
        item->trigger();
        const auto children = frame.children(QStringLiteral("BrwFlockBreederInformation"));
        QCOMPARE(children.size(), 1);
        auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(children.first()->widget());
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Flock/Breeder Specific Information"));
        QCOMPARE(browse->followingCount(), std::size_t{4});
    }

    // A lookup with nothing to choose from names the menu item whose window
    // adds its records: every browse of the menu that adds records is known
    // by its table, and the master lists a new flock needs first are named
    // as the menu shows them.
    void anEmptyLookupNamesTheMenuItemThatAddsItsRecords()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        // Counts the windows for which a table is known, so that a lookup returning null for them
        // all would not let the loop pass unnoticed.
        int adding = 0;
        for (const MenuEntry& entry : frameMenu()) {
            if (!entry.caption || !entry.action) continue;
            // Null means that the window adds no records of its own, and such an entry is passed
            // over.
            const TableDecl* table = ui::tableAddedBy(QString::fromUtf8(entry.action));
            if (!table) continue;
            ++adding;
            QVERIFY2(!ui::menuItemAdding(*table).isEmpty(), entry.action);
        }
        QVERIFY(adding > 20);
        // The paths are written as a user reads them: the mnemonic "&" of "F&lock" is gone and the
        // levels are joined by " > ".
        const std::pair<const char*, const char*> firstNeeded[] = {
            {"BrwUserCodes", "Flock > User Codes"},
            {"BrwFlockBreederInformation", "Flock > Flock/Breeder Information"},
            {"BrwProductionGroups", "Flock > Production Groups"},
            {"BrwFeedingGroups", "Flock > Feeding Groups"},
            {"BrwSystemCodes", "System > System Codes"}};
        for (const auto& [procedure, item] : firstNeeded) {
            const TableDecl* table = ui::tableAddedBy(QString::fromLatin1(procedure));
            QVERIFY2(table, procedure);
            QCOMPARE(ui::menuItemAdding(*table), QString::fromLatin1(item));
            // The same path is put into the text of an empty lookup, so the two functions must
            // agree on it.
            QCOMPARE(ui::nothingToChooseText(table),
                     QStringLiteral("There are no records to choose from.\nThey are added in %1.").arg(item));
        }
    }

    // Every list to choose from that the program notes, a lookup's second
    // list among them, offers records of a stored table, never the work
    // table a tick list or lookup is filled into; the
    // group and flock lists name the menu item that adds their records, and
    // an empty group tick list says so where its rows would be.
    void anEmptyTickListNamesTheMenuItemThatAddsItsRecords()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        const auto lists = ui::choiceLists();
        // A floor that keeps the loop below from passing on an empty list.
        QVERIFY(lists.size() > 15);
        for (const auto& [procedure, offers] : lists) {
            // The table must be there before its location is read in the next check.
            QVERIFY2(offers, qPrintable(procedure));
            QVERIFY2(offers->location != Location::Work, qPrintable(procedure));
        }
        // A lookup's second list is noted under the procedure's name with " (second list)" added,
        // so SelMortalityReason appears twice with two different tables. Lists over the same table
        // share one path, as both lists for production groups do. The "&" in "Semen Stock &
        // Purchases" is part of the name and is kept.
        const std::pair<const char*, const char*> named[] = {
            {"SelMultipleProductionGroups", "Flock > Production Groups"},
            {"SelMultipleFeedingGroups", "Flock > Feeding Groups"},
            {"SelMultipleBreedingGroups", "Flock > Breeding Groups"},
            {"SelMultipleFlockNumbers", "Flock > Flock/Breeder Information"},
            {"SelMultipleWhereIsAnimal", "Flock > User Codes"},
            {"SelMultipleSystemCodes", "System > System Codes"},
            {"SelProductionGroup", "Flock > Production Groups"},
            {"SelUserCode", "Flock > User Codes"},
            {"SelSemenSupplierAgent", "Flock > Semen Stock & Purchases > Supplier/Agent Particulars"},
            {"SelMortalityReason", "System > System Codes"},
            {"SelMortalityReason (second list)", "Flock > User Codes"},
            {"SelFlock (second list)", "Flock > Flock/Breeder Information"}};
        for (const auto& [procedure, item] : named) {
            const auto noted = std::find_if(lists.begin(), lists.end(),
                                            [&](const auto& l) { return l.first == QLatin1String(procedure); });
            // Checked before the iterator is used in the next line, since a name that is not noted
            // gives end().
            QVERIFY2(noted != lists.end(), procedure);
            QCOMPARE(ui::menuItemAdding(*noted->second), QString::fromLatin1(item));
        }
        DataContext& ctx = frame.context();
        const QString production =
            QStringLiteral("There are no records to choose from.\nThey are added in Flock > Production Groups.");
        const QString feeding =
            QStringLiteral("There are no records to choose from.\nThey are added in Flock > Feeding Groups.");
        // A fresh installation has no groups, so the tick list built here is empty and shows its
        // note. It lives only until the end of the statement, which is long enough for its text to
        // be copied out.
        QCOMPARE(common::productionGroupTickList(ctx, std::nullopt, {}, {})->browse().emptyNote()->text(), production);
        QCOMPARE(common::feedingGroupTickList(ctx, {}, {})->browse().emptyNote()->text(), feeding);
    }

    // Flock > Breeding, Production and Feeding Groups and Feeding Material open
    // their browses, and Batch > Update Matings and Update PD Results Plus
    // Matings their batches, each with the tab of its particulars.
    void theGroupsAndTheFeedingMaterialOpenFromTheFlockMenu()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        const std::pair<const char*, const char*> items[] = {
            {"BrwBreedingGroups", "Browse Breeding Group Statistics..."},
            {"BrwProductionGroups", "Browse Production Group Records"},
            {"BrwFeedingGroups", "Browse Feeding Group Records"},
            {"BrwFeedingMaterial", "Browse Feeding Material Records"},
            {"BatchUpdateMatings", "Batch Update Mating Transactions"},
            {"BatchUpdatePDMatings", "Batch Update PD Results Plus Mating Transactions"}};
        for (const auto& [procedure, caption] : items) {
            QAction* item = frame.menuAction(QString::fromLatin1(procedure));
            QVERIFY2(item && item->isEnabled(), procedure);
            item->trigger();
            const auto children = frame.children(QString::fromLatin1(procedure));
            QCOMPARE(children.size(), 1);
            auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(children.first()->widget());
            QVERIFY2(browse, procedure);
            QCOMPARE(browse->windowTitle(), QString::fromLatin1(caption));
            // sheet() is null for a browse without tabs, so this check is conditional; index 1 is
            // the second tab.
            if (browse->sheet()) QCOMPARE(browse->sheet()->tabText(1), QStringLiteral("Mating Information"));
        }
        // The check in the loop passes silently when there is no sheet, so one window known to
        // have tabs is asked for it outright.
        QVERIFY(dynamic_cast<ui::MaintenanceBrowse*>(frame.children(QStringLiteral("BatchUpdatePDMatings")).first()->widget())
                    ->sheet());
    }

    // Utilities: the recalculations ask first and work on the frame's data
    // set; the identity archive window renames a sold ewe and stays open for
    // the next letter until Cancel. Flock > Ewe Family opens its browse.
    void theUpkeepProceduresRunFromTheUtilitiesMenu()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        DataContext& ctx = started.run->context();
        // Animal number 1 is the record that the steps below look up again by its key.
        QVERIFY(test::addSoldEwe(ctx, 1, "B0303"));
        {
            // The insert needs a write scope of its own, and the braces end it before the
            // recalculations run on the same context.
            WriteScope scope(ctx);
            auto h = ctx.access<dict::ADCSS01A>();
            h->clear();
            h.rec().ANIMNUMB = 1;
            // A value that the recalculation has to change: it goes in as 3 and must be read back
            // as 0 after the loop.
            h.rec().EMBRYOTRP = 3;
            QCOMPARE(h->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        for (const char* item : {"ReCalculateSemenUsedStatistics", "ReAllocateWhereisAnimalCodes"}) {
            QAction* action = frame.menuAction(QString::fromLatin1(item));
            QVERIFY2(action && action->isEnabled(), item);
            started.port.clear();
            started.port.answer(Button::Yes);
            action->trigger();
            // None left over shows that the question was really asked and took the Yes; a
            // procedure that ran unasked would leave one.
            QCOMPARE(started.port.unusedAnswers(), std::size_t{0});
            // These procedures do their work inside the trigger and leave no child window in the
            // frame.
            QVERIFY(frame.children(QString::fromLatin1(item)).isEmpty());
        }
        auto header = ctx.access<dict::ADCSS01A>();
        header->clear();
        header.rec().ANIMNUMB = 1;
        // Fetches by key: the record is cleared, its key field filled, and the fetch returns 0
        // when the row is found. This reads the stored value again and not the one inserted above.
        QCOMPARE(header->fetch(dict::ADSSH::ANIMNUMBK), 0);
        QCOMPARE(int(header.rec().EMBRYOTRP), 0);

        QString caption;
        // The window is modal, so the driver with its whole dialogue is set before the item is
        // triggered. The caption is carried out and compared after the trigger.
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& window) {
            caption = window.windowTitle();
            window.entry(1)->setText(QStringLiteral("B"));
            window.entry(2)->setText(QStringLiteral("1997"));
            // Runs the renaming for letter B and year 1997. The window stays open and empties its
            // first entry for the next letter, so only the Cancel below ends the trigger.
            window.runButton()->click();
            QVERIFY(window.isVisible());
            QCOMPARE(window.text(1), QString());
            window.cancelButton()->click();
        });
        started.port.clear();
        frame.menuAction(QStringLiteral("ArchiveIdentityNumbers"))->trigger();
        ui::setModalDriver({});
        QCOMPARE(caption, QStringLiteral("Archive Animal Identity Numbers for Re-Use"));
        QCOMPARE(started.port.lastMessage().text, std::string("1 Animal Identity Numbers were Changed!"));
        auto animal = ctx.access<dict::ADATA01A>();
        animal->clear();
        animal.rec().ANIMNUMB = 1;
        QCOMPARE(animal->fetch(dict::ADAMD::ANIMNUMBK), 0);
        // The year typed is added to the old number with a hyphen: B0303 and 1997 give B0303-1997,
        // which frees B0303 for use again.
        QCOMPARE(std::string(clip(animal.rec().IDENNUMB)), std::string("B0303-1997"));

        QAction* families = frame.menuAction(QStringLiteral("BrwEweFamilyInformation"));
        QVERIFY(families && families->isEnabled());
        families->trigger();
        const auto children = frame.children(QStringLiteral("BrwEweFamilyInformation"));
        QCOMPARE(children.size(), 1);
        QCOMPARE(children.first()->widget()->windowTitle(), QStringLiteral("Browse Ewe Family Information"));
        frame.resize(1366, 768);
        QVERIFY(test::screenshot(frame, "frame-ewefamily.png"));
    }

    // Flock > Semen Stock & Purchases: the stock browse opens on the sires
    // with stock, the suppliers' and the purchases' browses beside it.
    void theSemenStockWindowsOpenFromTheFlockMenu()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.resize(1366, 768);
        frame.show();
        // The first caption also shows that the stock browse opens with its filter set, on animals
        // with semen stock only.
        const std::pair<const char*, const char*> windows[] = {
            {"BrwSemenStock", "Browse Semen Stock Statistics - Only Animals with Semen Stock"},
            {"BrwSemenSuppliers", "Browse Semen Supplier Information"},
            {"BrwSemenPurchases", "Browse Semen Purchase Statistics"}};
        for (const auto& [procedure, caption] : windows) {
            QAction* action = frame.menuAction(QString::fromLatin1(procedure));
            QVERIFY2(action && action->isEnabled(), procedure);
            action->trigger();
            const auto children = frame.children(QString::fromLatin1(procedure));
            QCOMPARE(children.size(), 1);
            QCOMPARE(children.first()->widget()->windowTitle(), QString::fromLatin1(caption));
        }
        QVERIFY(test::screenshot(frame, "frame-semenstock.png"));
    }

    void childReopensWhereItWasClosed()
    {
        StartedRun started;
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("BrwSystemCodes"),
                                        [](ui::ProcedureHost&, const QString& mode) { return new Probe(mode); });
        Frame frame(*started.run, started.port);
        frame.resize(1000, 700);
        frame.show();
        QVERIFY(frame.startProcedure(QStringLiteral("BrwSystemCodes")));
        QMdiSubWindow* child = frame.children(QStringLiteral("BrwSystemCodes")).first();
        child->setGeometry(60, 40, 300, 200);
        // Read back and not taken from the numbers above, because an MDI child may adjust the size
        // it is given, for instance to its minimum.
        const QRect placed = child->geometry();
        child->close();
        // Lets the closed child leave the frame before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(frame.children(QStringLiteral("BrwSystemCodes")).isEmpty());

        QVERIFY(frame.startProcedure(QStringLiteral("BrwSystemCodes")));
        // The same frame opens the window again, so this proves that the place is remembered
        // within one frame, not from one start to the next.
        QCOMPARE(frame.children(QStringLiteral("BrwSystemCodes")).first()->geometry(), placed);
    }

    // What escapes a window's procedure, as it opens or in a handler, is in
    // the error log with its text and told; that procedure ends, and the
    // frame and its other windows go on.
    void aProcedureThatThrowsIsLoggedAndTheProgramGoesOn()
    {
        StartedRun started;
        // Messages from the start would upset the exact count and the indexes used further down.
        started.port.clear();
        ui::ProcedureRegistry& registry = ui::ProcedureRegistry::instance();
        // Three windows for three cases: one that behaves and must survive, one that throws in a
        // button's handler, and one that throws while it is being made.
        registry.addWindow(QStringLiteral("BrwSystemCodes"),
                           [](ui::ProcedureHost&, const QString& mode) { return new Probe(mode); });
        registry.addWindow(QStringLiteral("BrwBreedCodes"), [](ui::ProcedureHost&, const QString&) -> QWidget* {
            auto* window = new QWidget;
            auto* procedure = new ui::ProcedureWindow(*window, "BrwBreedCodes");
            auto* button = new QPushButton(QStringLiteral("Go"), window);
            button->setObjectName(QStringLiteral("go"));
            // Connected through the procedure and not with a plain QObject::connect, because an
            // exception must not escape from a slot into Qt's event loop.
            procedure->on(button, &QPushButton::clicked, [] { throw std::out_of_range("vector::at"); });
            return window;
        });
        registry.addWindow(QStringLiteral("BrwSpeciesCodes"), [](ui::ProcedureHost&, const QString&) -> QWidget* {
            throw std::runtime_error("no room for the list");
        });
        Frame frame(*started.run, started.port);
        frame.show();
        QVERIFY(frame.startProcedure(QStringLiteral("BrwSystemCodes")));
        QVERIFY(frame.startProcedure(QStringLiteral("BrwBreedCodes")));
        QMdiSubWindow* throwing = frame.children(QStringLiteral("BrwBreedCodes")).first();
        throwing->widget()->findChild<QPushButton*>(QStringLiteral("go"))->click();
        // The child goes by way of the event loop and not within the click, so its end is waited
        // for.
        QTRY_VERIFY(frame.children(QStringLiteral("BrwBreedCodes")).isEmpty());
        // The exception from the factory does not reach the caller; it shows as a false return,
        // the same as any window that did not open.
        QVERIFY(!frame.startProcedure(QStringLiteral("BrwSpeciesCodes")));
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.children(QStringLiteral("BrwSystemCodes")).size(), 1);

        // One text for each.
        const auto shown = started.port.messages();
        // One message for each exception, in the order they were thrown: the handler's first, then
        // the factory's.
        QCOMPARE(shown.size(), std::size_t{2});
        QCOMPARE(shown[0].caption, std::string("Fatal Data Access Error..."));
        // The part after "Table: " is blank, as no table was involved; the text of the exception
        // stands after "Error: ".
        QCOMPARE(shown[0].text, std::string("Table: \rError: vector::at\rMessage: The procedure met an unexpected error"));
        QCOMPARE(shown[1].text,
                 std::string("Table: \rError: no room for the list\rMessage: The procedure met an unexpected error"));
        auto log = frame.context().access<dict::GDERRLOG>();
        // Read by time, so the entries come in the order of the two exceptions.
        log->setOrder(dict::GDERR::LOGDATETIMEK);
        QStringList logged;
        // next returns 0 for each record found, and anything else ends the loop.
        while (log->next() == 0)
            logged << QString::fromStdString(std::string(clip(log.rec().MODULE)) + ": " +
                                             std::string(clip(log.rec().ERROR_)));
        // Each entry is filed under the procedure that threw, so the log tells the two windows
        // apart.
        QCOMPARE(logged, (QStringList{QStringLiteral("BrwBreedCodes: vector::at"),
                                      QStringLiteral("BrwSpeciesCodes: no room for the list")}));
    }

    void aWindowThatClosesItselfTakesItsChildFrameAlong()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        QAction* backup = frame.menuAction(QStringLiteral("CreateVLKSBackup"));
        QVERIFY(backup->isEnabled());
        QVERIFY(frame.toolbarAction(QStringLiteral("CreateVLKSBackup"))->isEnabled());
        backup->trigger();
        QCOMPARE(frame.children(QStringLiteral("CreateVLKSBackup")).size(), 1);
        // The cast gives access to the window's own Cancel button and proves that the real backup
        // window was opened.
        auto* window = dynamic_cast<CreateVLKSBackup*>(frame.children(QStringLiteral("CreateVLKSBackup")).first()->widget());
        QVERIFY(window);
        // Cancel closes the widget inside the MDI frame; an empty frame would stay behind if the
        // child did not follow it.
        window->cancelButton()->click();
        QTRY_VERIFY(frame.children(QStringLiteral("CreateVLKSBackup")).isEmpty());

        // Closing the child frame itself is just as clean.
        backup->trigger();
        frame.children(QStringLiteral("CreateVLKSBackup")).first()->close();
        QTRY_VERIFY(frame.children(QStringLiteral("CreateVLKSBackup")).isEmpty());
        // Handles what the closing left in the queue while the frame still exists, so that trouble
        // from a late deletion shows in this test and not in a later one.
        QCoreApplication::processEvents();
    }

    void browseOperatorsNeedsLevelThreeAndTheRight()
    {
        // Registered so that the item counts as built; what is left to disable it is then the
        // login alone and not a missing window.
        ui::ProcedureRegistry::instance().addAction(QStringLiteral("ds_operatorbrowse"), [](ui::ProcedureHost&) {});
        {
            StartedRun started("CLERK");
            Frame frame(*started.run, started.port);
            QAction* operators = frame.menuAction(QStringLiteral("ds_operatorbrowse"));
            QVERIFY(!operators->isEnabled());
            // Greyed, it says why, as the items not yet built do.
            QCOMPARE(operators->toolTip(), QString::fromStdString(kOperatorsNeedSupervisorTip));
        }
        {
            StartedRun started;
            Frame frame(*started.run, started.port);
            QAction* operators = frame.menuAction(QStringLiteral("ds_operatorbrowse"));
            // Same item and same registry as above, only the login differs: BOSS may browse the
            // operators.
            QVERIFY(operators->isEnabled());
            QVERIFY(operators->toolTip() != QString::fromStdString(kOperatorsNeedSupervisorTip));
        }
    }

    void aTwoLineStatusTextKeepsItsLineBreak()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        QAction* item = frame.menuAction(QStringLiteral("Imp_Data_From_The_TruTest_Stick_Reader"));
        QVERIFY(item);
        // The line break must come through from the menu table to the action unchanged; the two
        // literals are joined by the compiler into one string.
        QCOMPARE(item->statusTip(), QStringLiteral("Import Recorded Data from the Tru-Test Stick Reader -:- \n"
                                                   "PDR, Weights, BCS, Famacha and/or Dag Scores"));
        // The item opens the stick reader's window inside the frame.
        frame.resize(1366, 768);
        frame.show();
        QCoreApplication::processEvents();
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(frame.children(QStringLiteral("Imp_Data_From_The_TruTest_Stick_Reader")).size(), 1);
        QVERIFY(test::screenshot(frame, "frame-stickreader.png"));
    }

    void terminateClosesTheFrameWithinATick()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        // The frame watches this global, so setting it is all that is needed to end the program
        // from elsewhere. The wait below allows up to three seconds for the frame to notice.
        dict::GBL.TERMINATE = 1;
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isVisible(), 3000);
        // dict::GBL outlives this test; left at 1, it would close the frames of the tests that
        // follow.
        dict::GBL.TERMINATE = 0;
    }

    // File > Select Flock/Data Set, a data set added in the list and chosen:
    // the program goes over to it. The list and its data context are gone
    // before the data set it was opened on closes, and so is every window
    // opened before the switch: none goes on working on the data set left,
    // and a window opened after it works on the new one.
    void switchingToADataSetAddedInTheList()
    {
        StartedRun started;
        // Read before the switch, since afterwards the run stands on another database and would
        // answer for that one.
        const bool fromServer = started.run->database().onServer();
        Frame frame(*started.run, started.port);
        frame.show();
        QVERIFY(frame.startProcedure(QStringLiteral("BrwMasterAnimalRecords")));
        QVERIFY(frame.startProcedure(QStringLiteral("BrwFlockOperators")));
        // QPointers, so that the test can see whether the windows were really deleted by the
        // switch and not merely hidden.
        QPointer<QWidget> master = frame.children(QStringLiteral("BrwMasterAnimalRecords")).value(0)->widget();
        QPointer<QWidget> operators = frame.children(QStringLiteral("BrwFlockOperators")).value(0)->widget();
        QVERIFY(master && operators);

        const fs::path second = started.dir.path() / "prog" / "DATA002";
        QStringList seen;
        // One driver serves both dialogs. It is entered for the list first, and again from within
        // insertDataSet for the form, which is why seen holds "list" before "form".
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<EditDataSets*>(&dialog)) {
                seen << QStringLiteral("form");
                form->nameEdit()->setText(QStringLiteral("Second Flock"));
                form->folderEdit()->setText(QString::fromStdString(second.string()));
                form->okButton()->click();
            } else if (auto* list = dynamic_cast<SelectFlockDataset*>(&dialog)) {
                seen << QStringLiteral("list");
                list->insertDataSet();
                // After the insert the new row is the current one, so Select takes the second data
                // set without a row being picked first.
                QCOMPARE(list->model().text(list->browse().currentRow(), 0), QStringLiteral("Second Flock"));
                list->selectButton()->click();
            }
        });
        // Queued before the trigger, because the question comes up inside it.
        started.port.answer(Button::Yes);   // create DATA002
        frame.menuAction(QStringLiteral("SelectFlockDataset"))->trigger();
        ui::setModalDriver({});
        QCOMPARE(seen, (QStringList{"list", "form"}));
        QCOMPARE(started.run->dataFolder(), second);
        // The data set was really created in the new folder, not only listed.
        QVERIFY(fs::exists(second / "velkora-data.db"));
        QCOMPARE(frame.windowTitle(), QStringLiteral("VLK - V10.0r [Second Flock - ") +
                                          QString::fromStdString(second.string()) + QStringLiteral("]"));
        QVERIFY(!master && !operators);
        QVERIFY(frame.mdiArea()->subWindowList().isEmpty());

        QVERIFY(frame.startProcedure(QStringLiteral("BrwMasterAnimalRecords")));
        auto* again = dynamic_cast<ui::MaintenanceBrowse*>(
            frame.children(QStringLiteral("BrwMasterAnimalRecords")).value(0)->widget());
        QVERIFY(again);
        // Compares addresses: the window opened after the switch must use the very database that
        // the run now stands on.
        QCOMPARE(&again->context().db(), &started.run->context().db());
        frame.children(QStringLiteral("BrwMasterAnimalRecords")).value(0)->close();
        // Deletes the closed child now, so that it is gone before the switch back begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // And back: the list of the second data set is gone before it closes.
        // From a data set on a server the new one's list is its program
        // folder's own tables, where a station that never ran on a file
        // data set holds the new one alone: the first is not listed there.
        if (fromServer) return;
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* list = dynamic_cast<SelectFlockDataset*>(&dialog)) {
                list->browse().setCurrentRow(0);   // "Not Defined" sorts before "Second Flock"
                list->selectButton()->click();
            }
        });
        frame.menuAction(QStringLiteral("SelectFlockDataset"))->trigger();
        ui::setModalDriver({});
        QCOMPARE(started.run->dataFolder(), started.dir.path() / "prog" / "DATA001");
    }

    // A window that will not close when asked keeps the program on its data
    // set: the switch is given up, the windows closed before it stay closed.
    void aWindowThatStaysOpenKeepsTheDataSet()
    {
        StartedRun started;
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("BrwSystemCodes"),
                                                    [](ui::ProcedureHost&, const QString&) { return new test::AskingWindow; });
        // Built after the asking window was registered above. That window refuses to close as long
        // as its refuse flag is set.
        Frame frame(*started.run, started.port);
        frame.show();
        // Opened before the asking window, so it has already closed by the time the other refuses.
        // That order is what the check on operators further down rests on.
        QVERIFY(frame.startProcedure(QStringLiteral("BrwFlockOperators")));
        QVERIFY(frame.startProcedure(QStringLiteral("BrwSystemCodes")));
        QPointer<QWidget> operators = frame.children(QStringLiteral("BrwFlockOperators")).value(0)->widget();
        // Kept to show that the title did not change either, as it would with a new data set.
        const QString title = frame.windowTitle();

        const fs::path second = started.dir.path() / "prog" / "DATA002";
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<EditDataSets*>(&dialog)) {
                form->nameEdit()->setText(QStringLiteral("Second Flock"));
                form->folderEdit()->setText(QString::fromStdString(second.string()));
                form->okButton()->click();
            } else if (auto* list = dynamic_cast<SelectFlockDataset*>(&dialog)) {
                list->insertDataSet();
                list->selectButton()->click();
            }
        });
        started.port.answer(Button::Yes);   // create DATA002
        frame.menuAction(QStringLiteral("SelectFlockDataset"))->trigger();
        ui::setModalDriver({});
        // The new data set was added and chosen, yet the run stays on the first one because one
        // window would not close.
        QCOMPARE(started.run->dataFolder(), started.dir.path() / "prog" / "DATA001");
        QCOMPARE(frame.windowTitle(), title);
        QVERIFY(!operators);
        QCOMPARE(frame.children(QStringLiteral("BrwSystemCodes")).size(), 1);
        // Lets the window close without asking when the frame is taken down at the end of the
        // test.
        static_cast<test::AskingWindow*>(frame.children(QStringLiteral("BrwSystemCodes")).value(0)->widget())->refuse = false;
    }

    // The forms of the frame's windows highlight the field with the focus as
    // every window of the system does: light green, and the field left gets
    // its own look back.
    void theFormsHighlightTheFieldWithTheFocus()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        frame.show();
        // QApplication::focusWidget answers only for the active window, and a test run may have no
        // window manager to activate one.
        QApplication::setActiveWindow(&frame);
        const QColor highlighted(128, 255, 128);
        // Takes a null widget and answers false. Base is the colour that an entry paints behind
        // its text.
        const auto painted = [&](const QWidget* w) { return w && w->palette().color(QPalette::Base) == highlighted; };
        QStringList looked;
        ui::setModalDriver([&](QDialog& dialog) {
            // The driver is called for any dialog, and only the update forms are looked at here.
            if (!dynamic_cast<ui::UpdateForm*>(&dialog)) return;
            looked << dialog.windowTitle();
            QApplication::setActiveWindow(&dialog);
            // The field gets the focus, and with it the highlight, only once the form is active.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QWidget* first = QApplication::focusWidget();
            QVERIFY2(first && dialog.isAncestorOf(first), qPrintable(dialog.windowTitle()));
            QVERIFY2(painted(first), qPrintable(dialog.windowTitle()));
            QTest::keyClick(first, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            // Three things at once: Tab moved the focus, the new field is green, and the old one
            // is no longer.
            QVERIFY2(next != first && painted(next) && !painted(first), qPrintable(dialog.windowTitle()));
            // Closes the form without saving, so the click on the insert button returns and the
            // loop goes on.
            dialog.reject();
        });
        for (const char* procedure : {"BrwFlockOperators", "BrwSystemCodes", "BrwUserCodes", "BrwDispensaryItems"}) {
            QVERIFY(frame.startProcedure(QString::fromLatin1(procedure)));
            auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(
                frame.children(QString::fromLatin1(procedure)).value(0)->widget());
            QVERIFY(browse);
            browse->insertButton()->click();
        }
        ui::setModalDriver({});
        // The checks stand inside the driver, so a form that never opened would skip them
        // unnoticed; four procedures must give four titles.
        QCOMPARE(looked.size(), 4);
    }

    void dataSetListFollowsRightsAndLevels()
    {
        StartedRun started("LOW");
        const fs::path settings = started.dir.path() / "machine" / "TWB_VLK_001.INI";
        // The start recorded its data set; an empty list is what is tested first.
        QCOMPARE(started.run->context().access<dict::GDATA00A>()->removeAll(), 0);
        SelectFlockDataset empty(started.run->context(), started.run->access(),
                                 started.run->environment().programFolder, settings);
        QVERIFY(empty.allowed());
        // With no row there is nothing to choose or to edit, so both buttons stand disabled.
        QVERIFY(!empty.selectButton()->isEnabled());
        QVERIFY(!empty.editButton()->isEnabled());
        // isHidden and not isVisible: the dialog was never shown, so isVisible would be false for
        // all its buttons, while isHidden tells which one was hidden on purpose.
        QVERIFY(empty.deleteButton()->isHidden());

        // addDataSet returns the number of the new record, and 0 when it was not added. The folder
        // need not exist for the record to be added.
        QVERIFY(addDataSet(started.run->context(), started.run->access(), "Hill", "/x/HILL") != 0);
        QVERIFY(addDataSet(started.run->context(), started.run->access(), "Arid", "/x/ARID") != 0);
        // The same name with another folder is taken as a data set of its own, so names need not
        // be unique.
        QVERIFY(addDataSet(started.run->context(), started.run->access(), "Arid", "/x/ARID2") != 0);
        const fs::path zulu = started.dir.path() / "ZULU";
        fs::create_directories(zulu);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the list reads it. A Store of Server in it is what makes the folder a data set on
        // a server.
        std::ofstream(zulu / "VLK-DATA.INI") << "[Store]\nStore=Server\nHost=flockserver\nDatabase=velkora\n"
                                                 "Schema=flock_7\nUser=clerk\n";
        QVERIFY(addDataSet(started.run->context(), started.run->access(), "Zulu", zulu.string()) != 0);
        SelectFlockDataset list(started.run->context(), started.run->access(),
                                started.run->environment().programFolder, settings);
        list.show();
        // Sorted by name the four rows are Arid, Arid, Hill and Zulu, so row 2 is Hill and row 3
        // is Zulu.
        QCOMPARE(list.model().rowCount(), 4);
        QCOMPARE(list.model().text(0, 0), QStringLiteral("Arid"));
        QCOMPARE(list.model().text(2, 0), QStringLiteral("Hill"));
        // Each says where it is kept: in its folder's file, or on a server.
        QCOMPARE(list.model().index(2, 2).data().toString(), QStringLiteral("Data folder file"));
        // The file names no port, and the list shows 5432 for it; the database and the schema are
        // joined by a dot.
        QCOMPARE(list.model().index(3, 2).data().toString(), QStringLiteral("Server flockserver:5432, velkora.flock_7"));

        // Level 1: a double click and the Delete key do nothing; Select does.
        list.browse().setCurrentRow(2);
        // The signal is sent directly and does what a double click on row 2 would do.
        emit list.browse().rowDoubleClicked(2);
        QVERIFY(!list.choice());
        QTest::keyClick(list.browse().table(), Qt::Key_Delete);
        QCOMPARE(list.model().rowCount(), 4);
        list.selectButton()->click();
        QVERIFY(list.choice());
        // Row 2, made current above, is Hill, and the choice carries the folder recorded for it.
        QCOMPARE(list.choice()->folder, std::string("/x/HILL"));
        QCOMPARE(list.result(), int(QDialog::Accepted));
    }

    void dataSetFormAddsWithTheProposedFolderAndRenamesOnly()
    {
        StartedRun started;
        DataSetRecord fresh;
        fresh.folder = proposedDataSetFolder(started.run->environment().programFolder);
        // The proposal is the folder DATA under the program folder, next to the DATA001 of the
        // start.
        QCOMPARE(QString::fromStdString(fresh.folder),
                 QString::fromStdString((started.dir.path() / "prog" / "DATA").string()));
        EditDataSets add(started.run->context(), started.run->access(), Request::Insert, fresh);
        QCOMPARE(add.windowTitle(), QStringLiteral("Add a new Data Set Record"));
        add.nameEdit()->setText(QStringLiteral("North"));
        add.okButton()->click();
        QCOMPARE(add.result(), int(QDialog::Accepted));
        // The number is given when the record is added, and the form's record carries it
        // afterwards. The change form below needs it to find the row.
        QVERIFY(add.record().number != 0);

        EditDataSets change(started.run->context(), started.run->access(), Request::Change, add.record());
        QCOMPARE(change.windowTitle(), QStringLiteral("Edit the Data Set Record"));
        // Only the name can be changed later; the folder is fixed when the record is added.
        QVERIFY(change.folderEdit()->isReadOnly());
        change.nameEdit()->setText(QStringLiteral("North Hill"));
        change.okButton()->click();
        // Beside the data set the start recorded.
        const auto sets = listDataSets(started.run->context());
        QCOMPARE(sets.size(), std::size_t(2));
        // Found by its number, because the list also holds the data set of the start and the name
        // has just changed.
        const auto north = std::find_if(sets.begin(), sets.end(),
                                        [&](const DataSetRecord& r) { return r.number == add.record().number; });
        QVERIFY(north != sets.end());
        QCOMPARE(north->name, std::string("North Hill"));
        QCOMPARE(north->folder, fresh.folder);
    }

    // Another station renames the data set while the form is open: OK says
    // so and shows its name instead of writing over it; OK again saves.
    void dataSetFormKeepsAnotherStationsRename()
    {
        StartedRun started;
        DataContext& ctx = started.run->context();
        const std::uint16_t number = addDataSet(ctx, started.run->access(), "North", "/x/NORTH");
        QVERIFY(number != 0);
        // Opened before the other station renames the record, so the form holds the old name. This
        // order is what makes the conflict.
        EditDataSets change(ctx, started.run->access(), Request::Change, DataSetRecord{number, "North", "/x/NORTH"});

        std::string error;
        // A second connection to the same store plays the other station. openLike returns null and
        // fills error when it fails.
        auto station = started.run->openLike(ctx.db(), &error);
        QVERIFY2(station, error.c_str());
        // The other station gets its own port and error manager, so the messages counted on
        // started.port come from the form alone.
        ScriptedUserPort stationPort;
        ErrorManager stationErrors(stationPort);
        DataContext other(*station, stationErrors);
        DataSetRecord theirs{number, "North", "/x/NORTH"};
        QVERIFY(renameDataSet(other, started.run->access(), theirs, "North Hill"));

        const std::size_t shown = started.port.messages().size();
        change.nameEdit()->setText(QStringLiteral("Northern"));
        change.okButton()->click();
        // The first OK does not save: the stored name is now "North Hill" where the form had read
        // "North". The form stays open, drops "Northern" and shows the stored name.
        QVERIFY(change.result() != int(QDialog::Accepted));
        QCOMPARE(change.nameEdit()->text(), QStringLiteral("North Hill"));
        QCOMPARE(started.port.messages().size(), shown + 1);
        QCOMPARE(QString::fromStdString(started.port.lastMessage().caption), QStringLiteral("Record Changed"));

        // Typed again because the refused OK replaced it. The form now knows the other station's
        // name, so the next OK finds the record as it expects and saves.
        change.nameEdit()->setText(QStringLiteral("Northern"));
        change.okButton()->click();
        QCOMPARE(change.result(), int(QDialog::Accepted));
        QCOMPARE(change.record().name, std::string("Northern"));
        // Read through the other station's context, which shows that the name was stored and is
        // not just held in the form.
        const auto sets = listDataSets(other);
        QVERIFY(std::any_of(sets.begin(), sets.end(),
                            [&](const DataSetRecord& r) { return r.number == number && r.name == "Northern"; }));
    }

    // A list whose table cannot be read holds no row to choose: Select
    // follows it as Edit does, and a Select whose row cannot be read says
    // so through the error handler rather than doing nothing.
    void dataSetListThatCannotBeReadChoosesNothingAndSaysWhy()
    {
        StartedRun started;
        SelectFlockDataset list(started.run->context(), started.run->access(),
                                started.run->environment().programFolder, {});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.model().rowCount() > 0);
        QVERIFY(list.selectButton()->isEnabled());
        Database* other = &started.run->context().db();
        // Qualified with the schema of the program's tables, as the table need not lie in the
        // connection's default schema.
        const std::string table = sqlName(other->storeSchemaName(Location::Program)) + "." + sqlName("GDATA00A");
        const auto rename = [&](const std::string& from, const std::string& to) {
            // The new name is given without a schema, since RENAME TO takes a bare name and leaves
            // the table where it is.
            QCOMPARE(other->exec("ALTER TABLE " + from + " RENAME TO " + to), 0);
        };

        // Renaming the table makes the reads fail while its rows are kept, so the later part of
        // the test can bring them back.
        rename(table, sqlName("GDATA00A_AWAY"));
        list.browse().refresh();
        // A failed read is told apart from an empty table, though both leave no rows to choose.
        QVERIFY(list.model().readFailed());
        QCOMPARE(list.model().rowCount(), 0);
        QVERIFY(!list.selectButton()->isEnabled());
        QVERIFY(!list.editButton()->isEnabled());
        {
            // Opened while its table cannot be read, as after a server went away.
            SelectFlockDataset unread(started.run->context(), started.run->access(),
                                      started.run->environment().programFolder, {});
            unread.show();
            QVERIFY(QTest::qWaitForWindowExposed(&unread));
            QVERIFY(unread.model().readFailed());
            QVERIFY(!unread.selectButton()->isEnabled());
            QVERIFY(!unread.editButton()->isEnabled());
        }
        rename(sqlName(other->storeSchemaName(Location::Program)) + "." + sqlName("GDATA00A_AWAY"), sqlName("GDATA00A"));
        list.browse().refresh();
        QVERIFY(!list.model().readFailed());
        QVERIFY(list.selectButton()->isEnabled());

        // The list shows its row; the read of the row chosen fails.
        rename(table, sqlName("GDATA00A_AWAY"));
        // Taken just before the click, so that the index below points at the first message this
        // click caused.
        const std::size_t told = started.port.messages().size();
        QTest::mouseClick(list.selectButton(), Qt::LeftButton);
        QVERIFY(!list.choice());
        // Must come before the next line: it ends the test when nothing was added, and the index
        // would then lie past the end.
        QVERIFY(started.port.messages().size() > told);
        QCOMPARE(started.port.messages()[told].caption, std::string("Fatal Data Access Error..."));
        // After the error the list closes by itself, with no choice made.
        QVERIFY(list.isHidden());
        // Puts the table back, so that the run ends with its data set list in place.
        rename(sqlName(other->storeSchemaName(Location::Program)) + "." + sqlName("GDATA00A_AWAY"), sqlName("GDATA00A"));
    }

    void ctrlF8OpensTheRightsEditorOfTheWindowItIsPressedIn()
    {
        StartedRun started;
        Frame frame(*started.run, started.port);
        SelectFlockDataset list(started.run->context(), started.run->access(),
                                started.run->environment().programFolder, {});
        QStringList opened;
        ui::setModalDriver([&opened](QDialog& dialog) {
            if (auto* editor = dynamic_cast<RightsEditorDialog*>(&dialog)) {
                QStringList headers;
                // The column headers show which window's rights are being edited: three fixed
                // ones, then one for each right of that window.
                for (int c = 0; c < editor->table()->columnCount(); ++c)
                    headers << editor->table()->horizontalHeaderItem(c)->text();
                opened << headers.join(QLatin1Char(','));
            } else if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                opened << box->windowTitle();
            }
            // Rejects whatever was opened, so that the key press returns.
            dialog.reject();
        });
        const auto press = [](QWidget& window) {
            window.show();
            // The window must be active when the key arrives, or the shortcut would not belong to
            // it.
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_F8, Qt::ControlModifier);
        };
        press(frame);
        press(list);
        // The frame has the one right BrowseOpr, while the list has InsertBtn and EditBtn.
        QCOMPARE(opened, (QStringList{"Login,Name,Access,BrowseOpr", "Login,Name,Access,InsertBtn,EditBtn"}));
        QVERIFY(list.isVisible());   // the key does nothing else

        // Below the supervisor level the editor is refused before it opens,
        // once: one message, and no box of the editor's own.
        QCOMPARE(started.run->access().logIn("LOW", "password"), AccessResult::Ok);
        opened.clear();
        const std::size_t told = started.port.messages().size();
        press(list);
        // The driver notes editors and message boxes alike, so an empty list shows that neither
        // came up; the refusal goes through the port.
        QVERIFY(opened.isEmpty());
        QCOMPARE(started.port.messages().size(), told + 1);
        QCOMPARE(started.port.lastMessage().caption, kSetUpRefusedCaption);
        ui::setModalDriver({});
    }

    void dataSetRightsHideInsertAndEdit()
    {
        StartedRun setup;
        // One digit for each right, in the order of the editor's columns Access, InsertBtn and
        // EditBtn: "100" lets CLERK open the list but takes away both buttons.
        QCOMPARE(setup.run->access().setRights("SelectFlockDataset", "CLERK", "100"), AccessResult::Ok);
        QCOMPARE(setup.run->access().logIn("CLERK", "password"), AccessResult::Ok);
        SelectFlockDataset list(setup.run->context(), setup.run->access(), setup.run->environment().programFolder, {});
        QVERIFY(list.allowed());
        // Again isHidden, as this list is never shown.
        QVERIFY(list.insertButton()->isHidden());
        QVERIFY(list.editButton()->isHidden());

        // Back to BOSS, as the rights are set under that login both times; CLERK is logged in
        // again only to open the list.
        QCOMPARE(setup.run->access().logIn("BOSS", "password"), AccessResult::Ok);
        // The first digit is the access itself, so "0" refuses the whole window and the digits for
        // the buttons no longer matter.
        QCOMPARE(setup.run->access().setRights("SelectFlockDataset", "CLERK", "0"), AccessResult::Ok);
        QCOMPARE(setup.run->access().logIn("CLERK", "password"), AccessResult::Ok);
        SelectFlockDataset refused(setup.run->context(), setup.run->access(), setup.run->environment().programFolder,
                                   {});
        QVERIFY(!refused.allowed());
    }
};

VLK_QTEST_MAIN(FrameTest)
#include "frame_test.moc"
