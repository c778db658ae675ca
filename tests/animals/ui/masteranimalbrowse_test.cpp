// The master animal browse over a flock of 100,000 animals: found by
// identity and by electronic number, narrowed by the filter the user keeps,
// and the way out to the highlighted animal's records from its menu.
#include "animals/ui/animalwindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <string>

#include "common/selection/animalfilter.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/globals.h"
#include "runtime/bulkinsert.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

// The numbering carries the whole data set: odd animals are ewes and even ones rams, so 50,000 of
// each, and the tests work out from a number which animal they must land on.
constexpr int kAnimals = 100'000;

// Zero padding to six digits makes text order the same as number order, so DP-000002 comes
// directly after DP-000001. The nine characters and the terminator fit the buffer.
std::string identity(int n)
{
    char text[15];
    std::snprintf(text, sizeof text, "DP-%06d", n);
    return text;
}

}  // namespace

// The flock is stored once and shared by the tests, which read it through browses of their own.
// Kept filters and the fields of GBL outlive a test, so a test that sets a login, level, tag type
// or filter puts it back before it ends.
class MasterAnimalBrowseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }

    // Looks the code up under breed "000" and gives its SCNUMBER, the form in which animals and
    // filters hold it. A code that is not found gives 0, not a failed test.
    std::uint16_t code(const char* category, const char* value)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = value;
        return c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    // The window comes from the registry by name, so initTestCase must have registered the animal
    // procedures first. The caller owns the browse, which is not yet shown; a window of another
    // type gives null.
    std::unique_ptr<ui::MaintenanceBrowse> open()
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("BrwMasterAnimalRecords"));
        return std::unique_ptr<ui::MaintenanceBrowse>(
            dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host_, QString())));
    }
    // Reads the highlighted row from the model by field, so the answer does not depend on which
    // tab is in front.
    QString shownIdentity(ui::MaintenanceBrowse& browse)
    {
        const SqlValue v = browse.model().value(browse.browse().currentRow(), ADAMD::IDENNUMB);
        return QString::fromStdString(std::get<std::string>(v));
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::QtDataSet>("masteranimalbrowse");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        animals::registerAnimalProcedures(ui::ProcedureRegistry::instance());
        QCOMPARE(test::addFlockBreedRow(ctx(), 1, 1, "DOP"), 0);
        const std::uint16_t ewe = code("GENC", "001");
        const std::uint16_t ram = code("GENC", "002");
        // One write scope spans the whole load. A failed QCOMPARE returns from the function, so
        // commit() is reached only when every add, the finish and the count were right.
        WriteScope scope(ctx());
        auto a = ctx().access<ADATA01A>();
        // A block of records a statement: the same rows as one insert each.
        BulkInsert bulk(a.manager());
        for (int n = 1; n <= kAnimals; ++n) {
            // The same record buffer serves every animal, so it is cleared before the next one is
            // filled in.
            a->clear();
            auto& r = a.rec();
            r.ANIMNUMB = static_cast<std::uint32_t>(n);
            r.HRDNUMB = 1;
            r.IDENNUMB = identity(n);
            r.NAME = n % 2 ? "Ewe " + std::to_string(n) : "Ram " + std::to_string(n);
            r.BRDCODE = "DOP";
            r.STRUCTIDNO = "F";
            r.GENDER = n % 2 ? ewe : ram;
            // Adding 100000 keeps the last part at six digits for the whole flock: animal 42424
            // gets 982000142424, and animal 100000 gets 982000200000.
            r.ELTNUMB = "982000" + std::to_string(100000 + n);
            r.BRTDATE = Date::fromYmd(2020, 1, 1);
            QCOMPARE(bulk.add(), 0);
        }
        QCOMPARE(bulk.finish(), 0);
        QCOMPARE(bulk.added(), std::int64_t{kAnimals});
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        // Runs after each test, also one that stopped at a failed check, so a driver left set
        // cannot answer the next test's dialogs.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase()
    {
        // The host was built on the data set, so it goes first.
        host_.reset();
        set_.reset();
    }

    // Its fourteen tabs sort and find; the identity locator and the
    // electronic number's find the animal typed.
    void findsAnAnimalByIdentityAndByTag()
    {
        auto browse = open();
        QVERIFY(browse);
        browse->show();
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Master Animal Records"));
        QCOMPARE(browse->browse().tabs()->count(), 14);
        QCOMPARE(browse->model().columnCount(), 29);
        // Typed in lower case on purpose: the locator must find the identity stored in capitals.
        QVERIFY(browse->browse().locate(QStringLiteral("dp-073210")));
        QCOMPARE(shownIdentity(*browse), QStringLiteral("DP-073210"));

        // Tabs count from 0, so this is the twelfth. The number sought below ends in 142424, which
        // less 100000 is animal 42424.
        browse->browse().setTab(11);
        QCOMPARE(browse->browse().locatorPrompt()->text(), QStringLiteral("Find by Electronic Number .:"));
        QVERIFY(browse->browse().locate(QStringLiteral("982000142424")));
        QCOMPARE(shownIdentity(*browse), QStringLiteral("DP-042424"));
        QVERIFY(test::screenshot(*browse, "masteranimalbrowse.png"));

        // Without a reader the tag lookup does nothing; a reader that reads
        // nothing is told.
        QPushButton* read = nullptr;
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Read Electronic Number")) read = b;
        QVERIFY(read && read->isVisible());
        GBL.TAGTYPE = "N";
        read->click();
        QVERIFY(set_->port.messages().empty());
        GBL.TAGTYPE = "L";
        // The reader's window closed without a tag.
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        read->click();
        QCOMPARE(set_->port.lastMessage().text, std::string("Unable to Read a Low Frequency Tag Number?"));
        GBL.TAGTYPE = " ";
        browse->browse().setTab(0);
        QVERIFY(!read->isVisible());
    }

    // Its tab, the kept filter and the window's first showing read the
    // first page once, whether or not a filter is kept.
    void opensInOneReadOfItsFirstPage()
    {
        GBL.CURRENTLOGIN = "OWNER";
        for (const bool filtered : {false, true}) {
            common::AnimalFilter filter;
            if (filtered) {
                // The two arrays go together by index: slot 4 is switched on in the first and
                // given the ram's gender code in the second.
                filter.SELFILCAT[4] = 1;
                filter.SYSFILNUM[4] = code("GENC", "002");
            }
            // Saved in the unfiltered round too, so that an empty filter replaces whatever was
            // kept for this user and browse.
            common::saveFilter(ctx(), "OWNER", "G", filter, "BrwMasterAnimalRecords");
            auto browse = open();
            browse->resize(1366, 700);
            browse->show();
            // Waiting for the window and then running the pending events lets a second read set
            // off by the showing happen before the counts are taken.
            QVERIFY(QTest::qWaitForWindowExposed(browse.get()));
            QApplication::processEvents();
            QCOMPARE(browse->model().queriesRun(), std::int64_t{1});
            // A full page is expected in both rounds, since the 50,000 rams alone more than fill
            // it.
            QCOMPARE(browse->model().rowsRead(), std::int64_t{browse->model().pageSize()});
            if (!filtered) {
                // Scrolled sideways, the fixed columns stay at the left edge.
                QScrollBar* sideways = browse->browse().table()->horizontalScrollBar();
                sideways->setValue(sideways->maximum() / 2);
                QVERIFY(browse->browse().frozenTable());
                QVERIFY(test::screenshot(*browse, "masteranimalbrowse-sideways.png"));
            }
        }
        // The empty filter and blank login matter to the tests that follow: with rams alone
        // listed, the menu test could not find DP-000011, a ewe.
        common::saveFilter(ctx(), "OWNER", "G", common::AnimalFilter{}, "BrwMasterAnimalRecords");
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }

    // The filter the user keeps is in force as the browse opens.
    void theKeptFilterNarrowsTheList()
    {
        common::AnimalFilter filter;
        filter.SELFILCAT[4] = 1;
        filter.SYSFILNUM[4] = code("GENC", "002");
        GBL.CURRENTLOGIN = "OWNER";
        // The filter is saved under the current login before the browse is made, since it is to be
        // in force from the opening.
        common::saveFilter(ctx(), "OWNER", "G", filter, "BrwMasterAnimalRecords");
        auto browse = open();
        QPushButton* filtered = nullptr;
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Filtered")) filtered = b;
        QVERIFY(filtered);
        // DP-000001 is a ewe and filtered out, so the locator still succeeds but stops at the next
        // identity listed, the ram DP-000002.
        QVERIFY(browse->browse().locate(QStringLiteral("DP-000001")));
        QCOMPARE(shownIdentity(*browse), QStringLiteral("DP-000002"));
        common::saveFilter(ctx(), "OWNER", "G", common::AnimalFilter{}, "BrwMasterAnimalRecords");
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }

    // The menu opens the views of the highlighted animal; windows not yet
    // built are offered disabled, and the update entries only to a supervisor.
    void theMenuOpensTheAnimalsViews()
    {
        auto browse = open();
        browse->show();
        QVERIFY(browse->browse().locate(QStringLiteral("DP-000011")));
        GBL.CURRENTLEVEL = 2;
        QTableView* table = browse->browse().table();
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the table. The release alone brings up the menu.
        const QPoint row = table->visualRect(browse->model().index(browse->browse().currentRow(), 0)).center();
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, row);
        QMenu* menu = nullptr;
        // The table may hold several menus as children; the visible one is the one just opened.
        for (QMenu* m : table->findChildren<QMenu*>())
            if (m->isVisible()) menu = m;
        QVERIFY(menu);
        QAction* view = menu->findChild<QAction*>(QStringLiteral("ViewAnimalRecord"));
        QAction* reproduction = menu->findChild<QAction*>(QStringLiteral("Reproduction"));
        QAction* edit = menu->findChild<QAction*>(QStringLiteral("Edit"));
        QVERIFY(view && reproduction && edit);
        QVERIFY(view->isEnabled());
        QVERIFY(!reproduction->isEnabled());
        QCOMPARE(reproduction->toolTip(), QString::fromUtf8(ui::NotYetAvailableTip));
        QVERIFY(!edit->isEnabled());
        view->trigger();
        QCoreApplication::processEvents();   // a menu's choice runs once its click has returned
        // The choice hands the animal over in GBL.ANIMNUMB. Its number 11 is odd, hence "Ewe 11"
        // in the title checked below.
        QCOMPARE(GBL.ANIMNUMB, 11u);
        ui::UpdateForm* shown = nullptr;
        // The view is a window of its own, so it is looked for among the application's top-level
        // widgets and not under the browse.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<ui::UpdateForm*>(w); form && form->isVisible()) shown = form;
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QStringLiteral("View Detail for: DP-000011 - Ewe 11"));
        shown->close();
        menu->close();
        GBL.CURRENTLEVEL = 0;
    }
};

VLK_QTEST_MAIN(MasterAnimalBrowseTest)
#include "masteranimalbrowse_test.moc"
