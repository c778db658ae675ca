// A new user's way to one animal among 100,000: found in the master animal
// browse by its identity and again by its electronic tag, its history
// browse opened from the list's menu with the animal's status panel, its
// pedigree from the Pedigree button and its breed composition from the
// list's menu, each showing the animal found.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <cstdio>

#include "animalwindowsfixture.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/globals.h"
#include "runtime/bulkinsert.h"
#include "runtime/writescope.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/panelwindow.h"
#include "ui/heldrowlist.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

// Fills one large data set once and then walks through it as a user would, with typed keys, a
// right click on the row and menu entries. The browse opens further windows itself and returns no
// pointer to them, so openWindow() picks them out of the application's visible top-level windows
// by type. For that reason a window is closed before another of its type is opened. Identity, tag,
// name and gender all derive from the animal's number, so expected texts can be worked out from
// it.
constexpr std::uint32_t kAnimals = 100'000;
// An odd number, hence a ewe by the rule used when the rows are filled. The literal texts
// "DP-042425" and "Ewe DP-042425" below depend on this value.
constexpr std::uint32_t kFound = 42'425;

// Pads the number to six digits, so 7 becomes "DP-000007" and the order of the texts is the order
// of the numbers. The result has nine characters and fits the buffer.
std::string identity(std::uint32_t n)
{
    char text[15];
    std::snprintf(text, sizeof text, "DP-%06u", n);
    return text;
}
// Adding 100000 keeps the last part at six digits for the whole range: 1 gives 100001 and 100,000
// gives 200000. Animal 42,425 has the tag 982000142425.
std::string tag(std::uint32_t n)
{
    return "982000" + std::to_string(100000 + n);
}

// Returns the first visible window of the type, or null. Hidden windows are passed over, so one
// that was closed earlier does not count.
template <class Window>
Window* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible()) return window;
    return nullptr;
}

}  // namespace

// The data set lasts from initTestCase to cleanupTestCase, because filling it for each test anew
// would be costly.
class FindingAnimalTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AnimalWindows> w_;

    // Reads the identity from the model's current row rather than from the screen. std::get throws
    // if the value is not a string.
    QString highlighted(ui::MaintenanceBrowse& browse)
    {
        return QString::fromStdString(
            std::get<std::string>(browse.model().value(browse.browse().currentRow(), ADAMD::IDENNUMB)));
    }
    void typeIntoLocator(ui::MaintenanceBrowse& browse, const QString& text)
    {
        // Asked for at each call, since the test changes the tab between two searches.
        QLineEdit* entry = browse.browse().locatorEntry();
        QVERIFY(entry && entry->isVisible());
        entry->setFocus();
        // Selecting the old text makes the typed keys replace it instead of adding to it.
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
    // The highlighted row's menu entry `name`, triggered.
    void choose(ui::MaintenanceBrowse& browse, const char* name)
    {
        QTableView* table = browse.browse().table();
        // visualRect gives viewport coordinates, so the mouse event below is sent to the viewport
        // and not to the table itself.
        const QPoint row = table->visualRect(browse.model().index(browse.browse().currentRow(), 0)).center();
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, row);
        QMenu* menu = nullptr;
        // The table may own several menus; the one now visible is the one the click opened.
        for (QMenu* m : table->findChildren<QMenu*>())
            if (m->isVisible()) menu = m;
        QVERIFY(menu);
        // The entry is found by its object name, not by the text the user reads.
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCoreApplication::processEvents();   // a menu's choice runs once its click has returned
        menu->close();
    }

private slots:
    void initTestCase()
    {
        w_ = std::make_unique<test::AnimalWindows>("findinganimal");
        DataContext& ctx = w_->ctx();
        // All rows of the set are written under this one scope, and its commit is the last step.
        WriteScope scope(ctx);
        {
            // A block of records a statement: the same rows as one insert each.
            // The codes are read once, for a ewe and a ram.
            const ADAMD::Record ewe = w_->animal(0, "", "001");
            // Both templates have number 0 and an empty identity, so number, identity, name and
            // tag are filled in for each animal in the loop.
            const ADAMD::Record ram = w_->animal(0, "", "002");
            auto a = ctx.access<ADATA01A>();
            BulkInsert bulk(a.manager());
            for (std::uint32_t n = 1; n <= kAnimals; ++n) {
                a->clear();
                ADAMD::Record& r = a.rec();
                // Odd numbers are ewes and even ones rams. The parents below keep to this: sires
                // 100, 300 and 502, dams 201, 401 and 603.
                r = n % 2 ? ewe : ram;
                r.ANIMNUMB = n;
                r.IDENNUMB = identity(n);
                r.NAME = (n % 2 ? "Ewe " : "Ram ") + identity(n);
                r.ELTNUMB = tag(n);
                QCOMPARE(bulk.add(), 0);
            }
            // Finished before the count is compared and before other tables are written, so that
            // no record is still waiting in a block.
            QCOMPARE(bulk.finish(), 0);
            QCOMPARE(bulk.added(), std::int64_t{kAnimals});
        }
        // The ewe found: her parents and grandparents, her breed shares and her
        // dam's, and the purchase that brought her in.
        w_->parents(kFound, 100, 201);
        w_->parents(100, 300, 401);
        // The pedigree ends here: the four grandparents have no parents stored, which the empty
        // box checked below relies on.
        w_->parents(201, 502, 603);
        w_->share(kFound, "MER", 250'000);
        // Stored after the smaller share, yet expected as the first row of the composition. The
        // two shares add up to 100 per cent.
        w_->share(kFound, "DOP", 750'000);
        w_->share(201, "DOP", 1'000'000);
        auto h = ctx.access<ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = 1;
        h.rec().ANIMNUMB = kFound;
        h.rec().CANCODE = w_->code("CANC", "020");
        h.rec().TRNDATE = Date::fromYmd(2021, 3, 2);
        h.rec().CNOTTYPE = "N";
        h.rec().CNOTFLAG = "A";
        h.rec().Remarks = "Bought at the autumn sale";
        // The only history row in the set, so the frame's list must show exactly one.
        QCOMPARE(h->insert(), 0);
        QCOMPARE(scope.commit(), 0);
    }
    // A check that fails halfway leaves its windows open, so visible dialogs are closed here. The
    // data set stays, as it belongs to the whole run.
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) && w->isVisible()) w->close();
    }
    void cleanupTestCase() { w_.reset(); }

    void aNewUserFindsTheAnimalAndItsRecords()
    {
        // A user with no filter of his own and no supervisor's level.
        GBL.CURRENTLOGIN = "NEWUSER";
        GBL.CURRENTLEVEL = 1;
        // Started with 0, so no animal is handed over and the one found comes from the search
        // alone.
        auto browse = w_->start<ui::MaintenanceBrowse>("BrwMasterAnimalRecords", 0);
        QVERIFY(browse);
        browse->show();
        QVERIFY(QTest::qWaitForWindowExposed(browse.get()));

        // Typed in small letters although the identity is stored in capitals, so the search has to
        // ignore the case.
        typeIntoLocator(*browse, QStringLiteral("dp-042425"));
        QCOMPARE(highlighted(*browse), QString::fromStdString(identity(kFound)));
        // Somewhere else in the list, then by the tag typed into the
        // electronic number's locator.
        typeIntoLocator(*browse, QStringLiteral("DP-000007"));
        // The highlight must really have moved away, or the search by tag could pass by staying
        // where it was.
        QCOMPARE(highlighted(*browse), QStringLiteral("DP-000007"));
        browse->browse().setTab(11);
        typeIntoLocator(*browse, QString::fromStdString(tag(kFound)));
        QCOMPARE(highlighted(*browse), QString::fromStdString(identity(kFound)));
        QVERIFY(test::screenshot(*browse, "findinganimal-browse.png"));

        choose(*browse, "HistoricalInformation");
        auto* frame = openWindow<common::AnimalFrame>();
        QVERIFY(frame);
        // The number has to come from the highlighted row, since the browse was started without an
        // animal.
        QCOMPARE(frame->shown().number, kFound);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Update Historical Statistics for: DP-042425 - Ewe DP-042425"));
        QCOMPARE(frame->identityEntry()->text(), QStringLiteral("DP-042425"));
        QCOMPARE(frame->panelField(QStringLiteral("Status .:"))->text(), QStringLiteral("Alive"));
        // The panel joins the sire's identity and name with two spaces.
        QCOMPARE(frame->panelField(QStringLiteral("Sire Identity .:"))->text(),
                 QStringLiteral("DP-000100  Ram DP-000100"));
        QCOMPARE(frame->panelField(QStringLiteral("Pregnancy .:"))->text(), QStringLiteral("Open"));
        QCOMPARE(frame->list(0).model().rowCount(), 1);
        // The box belongs to list 0 and shows the remarks of its highlighted row.
        QCOMPARE(frame->memoBox(0, ADHIS::Remarks)->toPlainText(), QStringLiteral("Bought at the autumn sale"));
        QVERIFY(test::screenshot(*frame, "findinganimal-frame.png"));

        // Another animal handed over meanwhile does not change what the
        // pedigree shows: it is the frame's own.
        GBL.ANIMNUMB = 7;
        frame->pedigreeButton()->click();
        auto* pedigree = openWindow<ui::PanelWindow>();
        QVERIFY(pedigree);
        QCOMPARE(pedigree->windowTitle(), QStringLiteral("View Pedigree for: DP-042425 - Ewe DP-042425"));
        // The line break is part of the comparison, so the identity must end there and not run on
        // into other text.
        QVERIFY(pedigree->text(0)->toPlainText().startsWith(QStringLiteral(" Farm Identity: DP-042425\n")));
        QVERIFY(pedigree->text(1)->toPlainText().contains(QStringLiteral(" Farm Identity: DP-000100")));
        QVERIFY(pedigree->text(1)->toPlainText().contains(QStringLiteral(" Active Breeding Sire: ")));
        // The boxes run by generation: 0 is the animal, 1 its sire 100 and 6 the last grandparent,
        // the dam's dam 603. Box 7 would start the next generation.
        QVERIFY(pedigree->text(6)->toPlainText().contains(QStringLiteral(" Farm Identity: DP-000603")));
        QVERIFY(pedigree->text(7)->toPlainText().isEmpty());
        QVERIFY(test::screenshot(*pedigree, "findinganimal-pedigree.png"));
        // Closed before the breed composition is opened: that is a PanelWindow too, and
        // openWindow() could otherwise return this one.
        pedigree->close();

        choose(*browse, "ViewBreedComposition");
        auto* composition = openWindow<ui::PanelWindow>();
        QVERIFY(composition);
        QCOMPARE(composition->windowTitle(), QStringLiteral("View Breed Composition for: DP-042425 - Ewe DP-042425"));
        QCOMPARE(composition->line(0)->text(), QStringLiteral("DP-042425"));
        ui::HeldRowList* shares = composition->rows(0);
        QCOMPARE(shares->rowCount(), 2);
        QCOMPARE(shares->text(0, 2), QStringLiteral("DOP"));
        // Column 1 holds the share with four decimals and column 2 the breed, so 750'000 units
        // read "75.0000".
        QCOMPARE(shares->text(0, 1), QStringLiteral("75.0000"));
        QCOMPARE(shares->text(1, 2), QStringLiteral("MER"));
        // Entry 2 is the dam, 201, with her single share of 100 per cent. Entry 7 lies beyond the
        // stored ancestors and stays empty.
        QCOMPARE(composition->line(2)->text(), QStringLiteral("DP-000201"));
        QCOMPARE(composition->rows(2)->text(0, 1), QStringLiteral("100.0000"));
        QCOMPARE(composition->line(7)->text(), QString());
        QVERIFY(test::screenshot(*composition, "findinganimal-composition.png"));
        composition->close();
        frame->close();
        // GBL outlives the test, so the level and the login name are set back to zero and blanks.
        GBL.CURRENTLEVEL = 0;
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }
};

VLK_QTEST_MAIN(FindingAnimalTest)
#include "findinganimal_test.moc"
