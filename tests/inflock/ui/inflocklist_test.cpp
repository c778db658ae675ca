// The in-flock lists on a flock of thirty ewes and five rams: a new user
// opens the female list from its procedure, sorts it, finds a ewe by her tag
// and opens her frame from the menu; two female lists keep their own rows
// and filters; Edit shows the saved master record; an empty list offers no
// animal's windows; the day's problems open their window; the print options
// and the export through a layout.
#include "inflock/ui/inflockwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <fstream>
#include <memory>
#include <string>

#include "common/codes/codes.h"
#include "common/selection/animalfilter.h"
#include "common/ui/animalframe.h"
#include "common/ui/selanimalfilters.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/globals.h"
#include "inflock/inflocklist.h"
#include "inflock/ui/potentialproblemanimals.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/reportpreview.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

using namespace vlk;
using namespace vlk::dict;
using inflock::ListKind;

namespace {

// The texts the program shows, word for word.
const std::string kNotYetAvailableTip = "Not yet available in this version of Velkora.";

// Expected summaries derive from these: 30 / 3 gives the 10 lactating ewes, and 30 / 4, rounded
// down, the 7 in lamb (4, 8 and so on up to 28).
constexpr int kEwes = 30;
constexpr int kRams = 5;

// Zero padding makes text order equal number order up to 9999, which the sorting checks rely on.
// The 15 bytes hold BV-, the longest 32-bit int with its sign and the closing null.
std::string eweIdentity(int n)
{
    char text[15];
    std::snprintf(text, sizeof text, "BV-%04d", n);
    return text;
}

// Tags have one length and differ by animal; ewe 17 gets 982000150017. The rams, 31 to 35, follow
// on in the same series.
std::string tagOf(int n)
{
    return "9820001" + std::to_string(50000 + n);
}

// The frame a ewe's reproduction opens in, as that area registers it.
common::AnimalFrameDefinition standInFrame(ui::ProcedureHost&)
{
    // The procedure must be the name under which the frame is registered in initTestCase, since
    // windows are looked up by procedure name.
    common::AnimalFrameDefinition def;
    def.procedure = "BrwReproductionStats";
    def.caption = QStringLiteral("Reproduction Statistics");
    def.femaleOnly = true;
    return def;
}

}  // namespace

// Drives the real list windows through the procedure registry on one data set that every test
// shares. Qt Test runs the slots in the order they are declared, with initTestCase first and
// cleanup after each, so a test that changes animals, filters or registered procedures puts back
// what a later one depends on. Dialogs block their caller, so the code that answers them is set up
// before the click or open that brings them up.
class InFlockListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    // Read once for the whole run, so the stored dates and the expected ones count from the same
    // day.
    const Date today = Date::today();

    // Animal records hold code numbers, so the readable value is turned into its number here.
    std::uint16_t code(const char* category, const char* value)
    {
        return common::FindSystemCode(ctx(), category, "000", value).number;
    }
    // Changes the first GDATA03A row in physical order. With PROBDATE at today a female list opens
    // without offering the day's problems; an earlier date brings the question back.
    void setProblemDate(Date date)
    {
        auto p = ctx().access<GDATA03A>();
        p->setPhysicalOrder();
        QCOMPARE(p->next(), 0);
        p.rec().PROBDATE = date;
        QCOMPARE(p->update(), 0);
    }
    // A null date means there was no row to read.
    Date problemDate()
    {
        auto p = ctx().access<GDATA03A>();
        p->setPhysicalOrder();
        return p->next() == 0 ? p.rec().PROBDATE : Date();
    }
    // Opens a list as the program does, by its procedure name, and hands the window to the caller.
    // Returns null if the procedure is not registered or its window is not a MaintenanceBrowse.
    std::unique_ptr<ui::MaintenanceBrowse> open(ListKind kind)
    {
        const QString name = QString::fromUtf8(inflock::listSetup(kind).procedure.data());
        const auto* factory = ui::ProcedureRegistry::instance().window(name);
        if (!factory) return nullptr;
        std::unique_ptr<ui::MaintenanceBrowse> list(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(set_->host, {})));
        // The list is built on the window's worker once the window has come up.
        for (int i = 0; list && i < 1000 && !inflock::inFlockListOf(*list)->built(); ++i) QTest::qWait(10);
        return list;
    }
    // Reads column 0 of the highlighted row; trimming drops the padding of the stored text.
    static QString shownIdentity(ui::MaintenanceBrowse& list)
    {
        return list.model().text(list.browse().currentRow(), 0).trimmed();
    }
    static QString summary(ui::MaintenanceBrowse& list, std::size_t n) { return list.summary(0, n)->text(); }
    // Null when the window has no button of that name, which the male list's test uses to show
    // that there is no export.
    static QPushButton* button(ui::MaintenanceBrowse& list, const char* name)
    {
        return list.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The menu a right click on the highlighted row opens, or null.
    static QMenu* rightClick(ui::MaintenanceBrowse& list)
    {
        QTableView* table = list.browse().table();
        // An empty list may have no current row, so the row is held at 0 or above. The click then
        // lands without a valid row under it, and no menu should open.
        const QPoint row = table->visualRect(list.model().index(std::max(0, list.browse().currentRow()), 0)).center();
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, row);
        // Menus opened before may still be children of the table, so the visible one is taken.
        for (QMenu* m : table->findChildren<QMenu*>())
            if (m->isVisible()) return m;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::WindowTestSet>("inflocklist");
        inflock::registerInFlockProcedures(ui::ProcedureRegistry::instance());
        // Registering this one frame is what enables the Reproduction entry, while Lambings has no
        // window behind it and stays disabled.
        common::registerAnimalFrame(ui::ProcedureRegistry::instance(), QStringLiteral("BrwReproductionStats"),
                                    standInFrame);
        QCOMPARE(test::addFlockBreedRow(ctx(), 1, 1, "DOP"), 0);
        // Done before any list is opened, so the day counts as handled and no question interrupts
        // the tests that are not about it.
        setProblemDate(today);
        const std::uint16_t ewe = code("GENC", "001");
        const std::uint16_t ram = code("GENC", "002");
        const std::uint16_t alive = code("CANC", "000");
        // All animals go in under one write scope and are committed once, after the loop.
        WriteScope scope(ctx());
        auto a = ctx().access<ADATA01A>();
        // Numbers 1 to 30 are ewes and 31 to 35 rams, so an animal's number also gives its sex.
        for (int n = 1; n <= kEwes + kRams; ++n) {
            const bool female = n <= kEwes;
            // Without the clear, the lactation and pregnancy fields of one animal would carry over
            // to the next.
            a->clear();
            auto& r = a.rec();
            r.ANIMNUMB = static_cast<std::uint32_t>(n);
            r.HRDNUMB = 1;
            r.IDENNUMB = female ? eweIdentity(n) : "RAM-" + std::to_string(n);
            r.NAME = (female ? "Ewe " : "Ram ") + std::to_string(n);
            r.BRDCODE = "DOP";
            r.STRUCTIDNO = "F";
            r.GENDER = female ? ewe : ram;
            r.INHRDSTATUS = alive;
            r.ELTNUMB = tagOf(n);
            // Age rises with the number: ewe 1 is 420 days old and the youngest, ewe 30 is 1000
            // days old.
            r.BRTDATE = today.addDays(-400 - 20 * n);
            if (female && n % 3 == 0) {
                // Lactating since a lambing 3n days ago.
                r.LACTSTATUS = 1;
                r.LACTNUMB = 1;
                // Ewe 3 lambed 9 days ago and ewe 30 lambed 90 days ago, so ewe 30 leads when
                // sorted by days in milk.
                r.LASTCALFDATE = today.addDays(-3 * n);
            }
            if (female && n % 4 == 0) {
                r.PREGSTATUS = 1;
                // The expected dates lie over 100 days ahead, so no ewe is overdue until a test
                // makes her so.
                r.EXPCALFDATE = today.addDays(100 + n);
            }
            QCOMPARE(a->insert(), 0);
        }
        QCOMPARE(scope.commit(), 0);
    }
    // Runs after each test, so a message shown inside a transaction is reported against the test
    // that caused it.
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    // Releases the shared data set once the last test is over.
    void cleanupTestCase() { set_.reset(); }

    // A new user opens the female list from its procedure, sorts it on
    // several tabs, finds a ewe by her tag and opens her frame from the menu.
    void aNewUserFindsAEweAndOpensHerFrame()
    {
        // This login has saved no filter, so the list opens on all thirty ewes. Level 1 is too low
        // for Edit, which the menu check further down relies on.
        GBL.CURRENTLOGIN = "NEWCOMER";
        GBL.CURRENTLEVEL = 1;
        auto list = open(ListKind::Female);
        QVERIFY(list);
        // The window has to be shown, because isVisible is false for a button in a window that is
        // not.
        list->show();
        QCOMPARE(list->windowTitle(), QStringLiteral("Browse In-Flock Female Animal Records"));
        QCOMPARE(list->browse().tabs()->count(), 17);
        QCOMPARE(list->model().columnCount(), 34);
        QCOMPARE(list->model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
        QCOMPARE(summary(*list, 0), QString::number(kEwes));
        QCOMPARE(summary(*list, 1), QString::number(kEwes / 3));
        QCOMPARE(summary(*list, 2), QString::number(kEwes / 4));
        QCOMPARE(button(*list, "filterButton")->text(), QStringLiteral("Set Filter"));
        QCOMPARE(shownIdentity(*list), QString::fromStdString(eweIdentity(1)));
        // The windows of an animal nobody registered yet are not offered.
        auto* toolbar = list->findChild<QToolBar*>();
        QVERIFY(toolbar->findChild<QAction*>(QStringLiteral("REPRODUCTIONBTN"))->isEnabled());
        QAction* lambings = toolbar->findChild<QAction*>(QStringLiteral("LAMBINGSBTN"));
        QVERIFY(!lambings->isEnabled());
        QCOMPARE(lambings->toolTip(), QString::fromStdString(kNotYetAvailableTip));
        QVERIFY(test::screenshot(*list, "inflockfemale.png"));

        // Days in milk, most first; the youngest first; a lactating ewe's icon.
        list->browse().setTab(6);
        QCOMPARE(list->browse().tabs()->tabText(6), QStringLiteral("Days Lact"));
        // Ewe 30 lambed longest ago, 90 days, so she has the most days in milk.
        QCOMPARE(shownIdentity(*list), QString::fromStdString(eweIdentity(30)));
        // Column 9 gives the lactation state twice, as an icon and as the text L, so both roles
        // are read.
        QVERIFY(!list->model().data(list->model().index(0, 9), Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(list->model().data(list->model().index(0, 9), Qt::DisplayRole).toString(), QStringLiteral("L"));
        QVERIFY(test::screenshot(*list, "inflockfemale-dayslact.png"));
        list->browse().setTab(11);
        // Ewe 1 was born 420 days ago and is the youngest on the list.
        QCOMPARE(shownIdentity(*list), QString::fromStdString(eweIdentity(1)));
        list->browse().setTab(0);
        // The search follows the current tab, hence the return to the first one. The lower-case
        // text shows that case does not matter.
        QVERIFY(list->browse().locate(QStringLiteral("bv-0012")));
        QCOMPARE(shownIdentity(*list), QString::fromStdString(eweIdentity(12)));

        // Her tag on the electronic number's tab, with the reader's button.
        list->browse().setTab(12);
        QCOMPARE(list->browse().locatorPrompt()->text(), QStringLiteral("Find by Electronic Number .:"));
        QVERIFY(button(*list, "readTagButton")->isVisible());
        QVERIFY(list->browse().locate(QString::fromStdString(tagOf(17))));
        QCOMPARE(shownIdentity(*list), QString::fromStdString(eweIdentity(17)));

        // Her frame from the menu; the update entry is a supervisor's.
        QMenu* menu = rightClick(*list);
        QVERIFY(menu);
        QAction* reproduction = menu->findChild<QAction*>(QStringLiteral("Reproduction"));
        QAction* edit = menu->findChild<QAction*>(QStringLiteral("Edit"));
        QVERIFY(reproduction && reproduction->isEnabled());
        // Edit is present but disabled at this level, while Insert is not in the menu at all.
        QVERIFY(edit && !edit->isEnabled());
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("Insert")));
        reproduction->trigger();
        QCoreApplication::processEvents();   // a menu's choice runs once its click has returned
        menu->close();
        common::AnimalFrame* frame = nullptr;
        // The program opens the frame itself and returns no pointer to it, so it is looked for
        // among the visible top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<common::AnimalFrame*>(w); f && f->isVisible()) frame = f;
        QVERIFY(frame);
        // The frame has to open on the ewe found by her tag, not on the first row.
        QCOMPARE(frame->shown().number, 17u);
        QCOMPARE(frame->identityEntry()->text(), QString::fromStdString(eweIdentity(17)));
        QVERIFY(test::screenshot(*frame, "inflockfemale-frame.png"));
        frame->close();
    }

    // The male and all-animal lists are the same window in their own shapes.
    void theMaleAndAllAnimalListsAreItsOtherShapes()
    {
        auto males = open(ListKind::Male);
        QVERIFY(males);
        QCOMPARE(males->windowTitle(), QStringLiteral("Browse In-Flock Male Animal Records"));
        QCOMPARE(males->browse().tabs()->count(), 10);
        QCOMPARE(males->model().columnCount(), 33);
        QCOMPARE(summary(*males, 0), QString::number(kRams));
        QVERIFY(!button(*males, "exportButton"));
        // This window is not shown, so isVisible would be false for any button. isHidden tells
        // whether this one was hidden on purpose.
        QVERIFY(males->printButton()->isHidden());
        QVERIFY(test::screenshot(*males, "inflockmale.png"));
        // The male list raises this count while it exists; dropping the window below brings it
        // back to 0.
        QCOMPARE(GBL.MALES, 1);

        auto all = open(ListKind::All);
        QVERIFY(all);
        // Shown, unlike the male list, because the print button is checked with isVisible.
        all->show();
        QCOMPARE(all->windowTitle(), QStringLiteral("In-Flock Animal Records"));
        QCOMPARE(all->browse().tabs()->count(), 20);
        QCOMPARE(all->model().columnCount(), 42);
        QCOMPARE(summary(*all, 0), QString::number(kEwes + kRams));
        QCOMPARE(summary(*all, 1), QString::number(kEwes));
        QCOMPARE(summary(*all, 2), QString::number(kRams));
        // The lists of animals print through a user-defined report layout.
        QVERIFY(all->printButton()->isVisible() && all->printButton()->isEnabled());
        QCOMPARE(all->printButton()->toolTip(), QStringLiteral("Print the Active Female Animal Information"));
        QVERIFY(test::screenshot(*all, "inflockall.png"));
        // Destroying the window has to lower the count, even with the all-animal list still open.
        males.reset();
        QCOMPARE(GBL.MALES, 0);
    }

    // Two female lists at once: a filter set in one narrows only that one,
    // and closing it leaves the other counted as open.
    void twoFemaleListsKeepTheirOwnRowsAndFilters()
    {
        // A login of its own keeps the filter saved here away from the other tests.
        GBL.CURRENTLOGIN = "SECOND";
        auto first = open(ListKind::Female);
        auto second = open(ListKind::Female);
        QVERIFY(first && second);
        QCOMPARE(inflock::builtLists(ListKind::Female), 2);
        // The driver is set before the button is clicked, because the click does not return until
        // the dialog has closed.
        test::driveModal<common::AnimalFilterDialog>([](common::AnimalFilterDialog& dialog) {
            // Ticks the filter line first, then its state. The pair leaves the lactating ewes: 10
            // rows, starting at ewe 3.
            dialog.checkBox(18)->click();
            dialog.statusBox(18)->click();
            dialog.filterPressed();
        });
        button(*second, "filterButton")->click();
        QCOMPARE(button(*second, "filterButton")->text(), QStringLiteral("Filtered"));
        QCOMPARE(summary(*second, 0), QString::number(kEwes / 3));
        QCOMPARE(shownIdentity(*second), QString::fromStdString(eweIdentity(3)));
        // The first list still holds every ewe, also after its own Refresh.
        QCOMPARE(button(*first, "filterButton")->text(), QStringLiteral("Set Filter"));
        QCOMPARE(summary(*first, 0), QString::number(kEwes));
        // Ewe 2 is not lactating, so finding her proves that the first list did not take over the
        // filter.
        QVERIFY(first->browse().locate(QString::fromStdString(eweIdentity(2))));
        QCOMPARE(shownIdentity(*first), QString::fromStdString(eweIdentity(2)));
        // A refresh builds the rows again and must use this window's own filter, not the one saved
        // meanwhile for the user.
        button(*first, "refreshButton")->click();
        QCOMPARE(summary(*first, 0), QString::number(kEwes));
        // Ewe 29 is not in the filtered list, so the search stops at the next identity, ewe 30,
        // and still reports success.
        QVERIFY(second->browse().locate(QString::fromStdString(eweIdentity(29))));
        QCOMPARE(shownIdentity(*second), QString::fromStdString(eweIdentity(30)));

        second.reset();
        // INFLOCK counts the open female lists, so closing one of two leaves 1.
        QCOMPARE(GBL.INFLOCK, 1);
        // The user's filter is kept: the next list opens on it.
        auto third = open(ListKind::Female);
        QCOMPARE(summary(*third, 0), QString::number(kEwes / 3));
        // Saves an empty filter so that this login is no longer narrowed. The third list is
        // already built and keeps its ten rows.
        common::saveFilter(ctx(), "SECOND", "I", common::AnimalFilter{}, "BrwInFlockFemaleRecords");
        third.reset();
        first.reset();
        QCOMPARE(GBL.INFLOCK, 0);
    }

    // Edit runs the master record form on the highlighted ewe and the list
    // shows what was saved; a list without rows offers no animal's windows.
    void editShowsTheSavedRecordAndAnEmptyListOffersNothing()
    {
        // A small action takes the place of the master record form. It finds its animal through
        // GBL.ANIMNUMB, which the list must set before it runs the form.
        ui::ProcedureRegistry::instance().addAction(QString::fromLatin1(inflock::kMasterRecordForm),
                                                    [](ui::ProcedureHost& host) {
                                                        auto a = host.context().access<ADATA01A>();
                                                        // The clear comes before the key field is set, as
                                                        // fetch looks the record up by what the buffer then
                                                        // holds.
                                                        a->clear();
                                                        a.rec().ANIMNUMB = GBL.ANIMNUMB;
                                                        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
                                                        a.rec().NAME = "Renamed";
                                                        QCOMPARE(a->update(), 0);
                                                    });
        // At level 3 Edit is enabled; at level 1 it was not.
        GBL.CURRENTLEVEL = 3;
        auto list = open(ListKind::Female);
        QVERIFY(list->browse().locate(QString::fromStdString(eweIdentity(5))));
        // The name is the last column, so its index follows the column count.
        const int name = list->model().columnCount() - 1;
        QCOMPARE(list->model().data(list->model().index(list->browse().currentRow(), name)).toString(),
                 QStringLiteral("Ewe 5"));
        QPushButton* edit = button(*list, "editButton");
        QVERIFY(edit->isEnabled());
        edit->click();
        QCOMPARE(GBL.ANIMNUMB, 5u);
        // The click ran the action to its end, so the list must already show the new name without
        // a refresh.
        QCOMPARE(list->model().data(list->model().index(list->browse().currentRow(), name)).toString(),
                 QStringLiteral("Renamed"));
        list.reset();

        // Nobody of flock 9: no row, so no window of an animal.
        common::AnimalFilter flockNine;
        // Slot 0 switches the flock condition on and gives flock 9. The animals were all stored in
        // flock 1, so no row is left.
        flockNine.SELFILCAT[0] = 1;
        flockNine.SYSFILNUM[0] = 9;
        GBL.CURRENTLOGIN = "NOBODY";
        // Saved before the list is opened, since a list picks up the user's filter when it is
        // built.
        common::saveFilter(ctx(), "NOBODY", "I", flockNine, "BrwInFlockFemaleRecords");
        auto empty = open(ListKind::Female);
        empty->show();
        QCOMPARE(summary(*empty, 0), QStringLiteral("0"));
        QVERIFY(!button(*empty, "editButton")->isEnabled());
        for (QAction* action : empty->findChild<QToolBar*>()->actions()) QVERIFY(!action->isEnabled());
        // With no row under the pointer there is no animal to act on, so no menu may open.
        QVERIFY(!rightClick(*empty));
        // The registry is shared by all tests, so an empty action replaces the one that renames
        // ewes.
        ui::ProcedureRegistry::instance().addAction(QString::fromLatin1(inflock::kMasterRecordForm), {});
    }

    // The first build of the day offers its problems: Yes opens their
    // window on the list's own rows and stamps the day.
    void theDaysProblemsOpenTheirWindow()
    {
        // With yesterday's date the next build counts as the first of the day and asks its
        // question.
        setProblemDate(today.addDays(-1));
        {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 8;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            // Ewe 8 is in lamb and not lactating, and moving her expected date makes her the one
            // overdue for lambing. The flock was stored with FERTSTATUS clear and no wean dates,
            // so the other lists stay empty.
            a.rec().EXPCALFDATE = today.addDays(-3);
            QCOMPARE(a->update(), 0);
        }
        {
            // The vet comes today.
            auto v = ctx().access<GUSER11A>();
            // A visit today should give the next-visit field its green colour, which is checked
            // below.
            v->clear();
            v.rec().SCHVETDATE = today;
            QCOMPARE(v->insert(), 0);
        }
        // The answer is queued first, because the question comes up while open is still waiting
        // for the list.
        set_->port.answer(Button::Yes);
        // Checks inside the driver prove nothing if the window does not open, so this flag is
        // tested afterwards.
        bool shown = false;
        test::driveModal<inflock::PotentialProblemWindow>([&](inflock::PotentialProblemWindow& window) {
            shown = true;
            // The question and the problems stand over the list as built.
            ui::MaintenanceBrowse* behind = nullptr;
            // open has not returned yet, so the list behind the window can be reached just by its
            // title.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = dynamic_cast<ui::MaintenanceBrowse*>(w);
                    b && b->windowTitle() == QStringLiteral("Browse In-Flock Female Animal Records"))
                    behind = b;
            QVERIFY(behind);
            QCOMPARE(summary(*behind, 0), QString::number(kEwes));
            QCOMPARE(shownIdentity(*behind), QString::fromStdString(eweIdentity(1)));
            QCOMPARE(window.windowTitle(), QStringLiteral("Browse Potential Problem Animals as of Today"));
            QCOMPARE(window.caption(0)->text(), QStringLiteral("Lambing Overdue (1)"));
            QCOMPARE(window.caption(1)->text(), QStringLiteral("Wean Overdue"));
            QCOMPARE(window.list(0).model().rowCount(), 1);
            // The single overdue row has to be ewe 8, the animal changed above.
            QCOMPARE(window.list(0).model().text(0, 0).trimmed(), QString::fromStdString(eweIdentity(8)));
            QCOMPARE(window.list(1).model().rowCount(), 0);
            QCOMPARE(window.nextVisit()->palette().color(QPalette::Base), QColor(0, 255, 0));
            QVERIFY(!window.nextVisit()->text().isEmpty());
            QVERIFY(window.printButton()->isEnabled());
            QCOMPARE(window.printButton()->toolTip(), QStringLiteral("Print Animals with a Potential Problem"));
            QVERIFY(test::screenshot(window, "potentialproblems.png"));
            // Closing the window ends its modal loop, which lets open finish.
            window.closeButton()->click();
        });
        auto list = open(ListKind::Female);
        QVERIFY(shown);
        QVERIFY(set_->port.lastMessage().text.starts_with("There is 1 Potential Problem Animals..."));
        // The day is stamped with today, so the next list does not ask again.
        QCOMPARE(problemDate(), today);
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 8;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        // Back to the date initTestCase gave her, 100 + 8 days ahead, so that later tests find no
        // overdue ewe.
        a.rec().EXPCALFDATE = today.addDays(108);
        QCOMPARE(a->update(), 0);
    }

    // The print options: a list without animals cannot be ticked; OK hands
    // back the ticks and the type, Cancel nothing.
    void thePrintOptionsHandBackTheChoice()
    {
        // Animals on lists 1 and 4 alone, so just those two options can be ticked.
        const std::array<std::int64_t, 6> counts{2, 0, 0, 1, 0, 0};
        std::array<std::uint8_t, 6> choices{9, 9, 9, 9, 9, 9};
        // An impossible type, so that Cancel can be seen to leave it as it was.
        std::string type = "X";
        test::driveModal<inflock::PrintOptionsDialog>([](inflock::PrintOptionsDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Request Print Options"));
            QVERIFY(dialog.option(1)->isEnabled() && !dialog.option(2)->isEnabled());
            QVERIFY(dialog.reportType('A')->isChecked());
            QVERIFY(test::screenshot(dialog, "printoptions.png"));
            // Reject stands for Cancel: the call below returns 0 and the type stays X.
            dialog.reject();
        });
        QCOMPARE(inflock::ReqPrintOptions(counts, choices, type, {}, nullptr), 0);
        QCOMPARE(type, std::string("X"));
        test::driveModal<inflock::PrintOptionsDialog>([](inflock::PrintOptionsDialog& dialog) {
            // Option 1 and option 4 become entries 0 and 3 of the choices; O replaces the type A
            // that was checked at the start.
            dialog.option(1)->click();
            dialog.option(4)->click();
            dialog.reportType('O')->click();
            dialog.okButton()->click();
        });
        QCOMPARE(inflock::ReqPrintOptions(counts, choices, type, {}, nullptr), 1);
        QCOMPARE(choices, (std::array<std::uint8_t, 6>{1, 0, 0, 1, 0, 0}));
        QCOMPARE(type, std::string("O"));
    }

    // Export: the layout chosen in the picker writes the list's rows into a
    // folder made on the user's word, the file named after the layout.
    void exportWritesTheRowsThroughTheChosenLayout()
    {
        {
            auto l = ctx().access<GUSER07A>();
            l->clear();
            // The layout's heading and its column are tied together by report number 4.
            l.rec().REPNUMB = 4;
            l.rec().REPIDEN = "EWES";
            l.rec().REPDESC = "All the ewes";
            l.rec().REPCATEG = code("UDRC", "001");
            QCOMPARE(l->insert(), 0);
            // The column refers to its field by number, so the field's row is first looked up by
            // its prefixed name.
            auto f = ctx().access<GDATA00D>();
            f->clear();
            f.rec().PREFIXFIELD = "WRK3:IDENNUMB";
            QCOMPARE(f->fetch(GDFLD::PREFIXFIELDK), 0);
            auto c = ctx().access<GUSER07B>();
            c->clear();
            c.rec().REPNUMB = 4;
            c.rec().SEQNUMB = 1;
            c.rec().FLDNUMB = f.rec().FLDNUMB;
            c.rec().HEADLINE2 = "Identity";
            c.rec().PRTWIDTH = 14;
            QCOMPARE(c->insert(), 0);
            auto p = ctx().access<SDATA02A>();
            p->setPhysicalOrder();
            QCOMPARE(p->next(), 0);
            // This folder does not exist yet, which is why the export asks before it writes and
            // needs the Yes queued below.
            p.rec().GENDIREXP = (set_->dir.path() / "export").string();
            QCOMPARE(p->update(), 0);
        }
        auto list = open(ListKind::Female);
        test::driveModal<ui::LookupWindow>([](ui::LookupWindow& picker) {
            // The highlighted layout is taken; the file name EWES.CSV checked below shows it was
            // the one stored above.
            QCOMPARE(picker.windowTitle(), QStringLiteral("Browse User Defined Reports"));
            picker.selectHighlighted();
        });
        set_->port.answer(Button::Yes);   // the folder made
        button(*list, "exportButton")->click();
        // The message gives the row count and the full path, which is built from the export folder
        // and the layout's REPIDEN.
        QCOMPARE(set_->port.lastMessage().text,
                 std::to_string(kEwes) + " Records was Exported to the File:\r" +
                     (set_->dir.path() / "export" / "EWES.CSV").string());
        std::ifstream file(set_->dir.path() / "export" / "EWES.CSV");
        std::string heading, first;
        // The first line is the heading, so the first ewe is on the second. Trimming drops a line
        // end that getline may leave.
        std::getline(file, heading);
        std::getline(file, first);
        QCOMPARE(QString::fromStdString(first).trimmed(), QStringLiteral("\"BV-0001\""));

        // Print: the same layout's rows in the preview under the list's heading.
        QString shown;
        // Printing brings up two dialogs in turn, the picker and then the preview, so one driver
        // handles both and tells them apart by type.
        ui::setModalDriver([&shown](QDialog& dialog) {
            if (auto* picker = dynamic_cast<ui::LookupWindow*>(&dialog)) picker->selectHighlighted();
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                // Collects the text items of the first page and passes over the other kinds. The
                // closing count of records has to stand on that page too.
                for (const auto& item : preview->document().pages.at(0).items)
                    if (const auto* t = std::get_if<reports::TextItem>(&item))
                        shown += QString::fromStdString(t->text) + QLatin1Char('\n');
                preview->reject();
            }
        });
        list->printButton()->click();
        // Takes the driver away again, so that it does not act on a dialog opened later.
        ui::setModalDriver({});
        QVERIFY(shown.contains(QStringLiteral("Active Female Animal Report")));
        QVERIFY(shown.contains(QStringLiteral("All the ewes")));
        QVERIFY(shown.contains(QStringLiteral("BV-0001")));
        QVERIFY(shown.contains(QStringLiteral("Records Printed = ") + QString::number(kEwes)));
    }
};

// The test class is defined in this source file, so the moc output has to be included here for its
// Q_OBJECT code to be compiled.
VLK_QTEST_MAIN(InFlockListTest)
#include "inflocklist_test.moc"
