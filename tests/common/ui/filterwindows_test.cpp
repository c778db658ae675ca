/*
 * Drives the filter, criteria, tick-list and lookup windows through their own buttons, entries and
 * focus moves against a database created for the test, and checks what they show, store and tell.
 * A test that runs starts with a new DataSet, which also resets the library, the globals and the
 * modal driver, because windows and callers pass values through process-wide state such as GBL,
 * GQU and the selection lookups. Dialogs that open inside another call are answered by the modal
 * driver, which must therefore be set before the click that opens them. Messages collect in a
 * scripted port, where the tests read them back. Windows use the data set's context and port, so
 * they are declared after it and destroyed before it.
 */
#include "common/ui/attentionfilterdialog.h"
#include "common/ui/filterblockcells.h"
#include "common/ui/multianimalwindows.h"
#include "common/ui/selanimalfilters.h"
#include "common/ui/selanimals.h"
#include "common/ui/selectionhooks.h"

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA01A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "support/cancelonworker.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "ui/procedurewindow.h"
#include "ui/browseview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>

#include <optional>
#include <QtTest>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace vlk;
using namespace vlk::common;
using namespace vlk::dict;

namespace {

// A new data set (seeded codes and system parameters) with flock 1, its
// breed DOR, and the window-settings file in the same temporary folder.
struct DataSet {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // settings and the context go before the database, and the folder goes after everything that
    // keeps a file in it. The error manager is built on the port and so has to follow it.
    test::TempDir dir{"filterwindows"};
    std::unique_ptr<Database> db;
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<DataContext> ctx;
    std::unique_ptr<IniFile> settings;

    DataSet()
    {
        const DatabasePaths paths{dir.path() / "data" / "data.db", dir.path() / "program.db", dir.path() / "work.db",
                                  false};
        // The data file lies in a subfolder of its own, which has to be there before the database
        // is created in it.
        std::filesystem::create_directories(paths.data.parent_path());
        std::string error;
        db = openDataSet(paths, OpenMode::CreateData, &error);
        // qFatal ends the run. A check macro would only return from the constructor, and the test
        // would go on with a half-built data set.
        if (!db) qFatal("data set: %s", error.c_str());
        ctx = std::make_unique<DataContext>(*db, errors);
        settings = std::make_unique<IniFile>(dir.path() / "TWB_VLK_001.INI");
        // Library state outlives a test, so it is reset before VLK01_INIT is given this data set's
        // settings. The pointer passed is not owning: the DataSet keeps the file, and its
        // destructor resets the library while the file still exists.
        resetLibraryForTests();
        VLK01_INIT(nullptr, settings.get());
        resetGlobals();
        // An empty driver replaces one left by an earlier test, whose captures may refer to locals
        // that are gone.
        vlk::ui::setModalDriver({});

        auto f = ctx->access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = 1;
        f.rec().HERDNAME = "Home";
        if (f->insert() != 0) qFatal("flock");
        auto b = ctx->access<HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        // Ties the breed to flock 1. Flock and breed together form the key by which the tests look
        // DOR up.
        b.rec().HRDNUMB = 1;
        b.rec().BRDCODE = "DOR";
        if (b->insert() != 0) qFatal("flock breed");
    }
    ~DataSet()
    {
        // This body runs before any member is destroyed, so the driver, globals and library let go
        // of the data set while its database and settings are still there.
        vlk::ui::setModalDriver({});
        resetGlobals();
        resetLibraryForTests();
    }

    // Finds the number the system keeps for a code, such as code("GENC", "001") for the ewes'
    // gender. The key is made of the category, the breed "000" and the code, so all three are
    // filled before the fetch. A code that is not found gives 0 instead of failing the test.
    std::uint16_t code(const char* category, const char* code)
    {
        auto c = ctx->access<GDSCDE99>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        return c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }

    // Inserts an animal of flock 1 and breed DOR. The identity doubles as the name, so "EWE7" is
    // what a test expects in either field. The gender comes as a code ("001" ewe, "002" ram) and
    // is stored as that code's number. Animals added here differ only in number, identity, name
    // and gender, so a filter that splits them does so on one of those.
    void addAnimal(std::uint32_t number, const char* iden, const char* gender)
    {
        auto a = ctx->access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = iden;
        a.rec().NAME = iden;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOR";
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "001");
        a.rec().FERTSTATUS = 1;
        a.rec().ACTSTATUS = 1;
        a.rec().BRTDATE = Date::fromYmd(2020, 5, 10);
        QCOMPARE(a->insert(), 0);
    }

    // Counts the rows in the work table a tick-list gathers its animals in. The tests expect rows
    // while a compiled list is open and 0 once it has closed, whichever way it closed.
    std::int64_t workRows()
    {
        auto w = ctx->access<WRKTAB09>();
        return w->recordCount();
    }
};

// A scripted port that notes the thread each message was shown on.
struct ThreadNoting : ScriptedUserPort {
    // Returns a copy taken under the lock, so the caller can compare it while another thread could
    // still be adding to the list.
    std::vector<std::thread::id> shownOn() const
    {
        const std::lock_guard lock(mutex);
        return threads;
    }

protected:
    // Notes the calling thread before passing the message on, so a message shown straight from a
    // worker would leave an id other than the test's. The lock has a scope of its own and is
    // released before the base class runs, which keeps the mutex from being held while a message
    // is answered.
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override
    {
        {
            const std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
        }
        return ScriptedUserPort::showMessage(text, caption, icon, buttons, defaultButton);
    }

private:
    mutable std::mutex mutex;
    std::vector<std::thread::id> threads;
};

// The lookups a test wires in for itself, taken out again when it ends.
struct WiredLookups {
    // The copy is taken when the object is built, so it has to be declared before the test assigns
    // its own lookups. Being restored by the destructor, the old ones also come back when a failed
    // check leaves the test early.
    SelectionLookups saved = selectionLookups();
    ~WiredLookups() { selectionLookups() = saved; }
};

// Types a value into a condition's entry and leaves it.
void enter(AnimalFilterDialog& d, int n, FilterControl control, const char* text)
{
    QLineEdit* e = control == FilterControl::Breed ? d.breedEntry(n) : d.valueEntry(n);
    e->setText(QString::fromLatin1(text));
    d.checkEntry(n, control);
}

// The filter window, whenever it opens, filters on the gender of code 1.
void filterOnTheFirstGender()
{
    vlk::ui::setModalDriver([](QDialog& dialog) {
        auto& d = dynamic_cast<AnimalFilterDialog&>(dialog);
        d.checkBox(5)->click();
        enter(d, 5, FilterControl::Code, "1");
        d.filterButton()->click();
        return d.result();
    });
}

// The criteria window, whenever it opens, compiles with what it shows.
void compileWithTheCriteriaAsTheyStand()
{
    vlk::ui::setModalDriver([](QDialog& dialog) {
        auto& d = dynamic_cast<MultiAnimalCriteriaDialog&>(dialog);
        d.compileButton()->click();
        return d.result();
    });
}

// Two ewes, compiled into the ewes' tick-list.
std::unique_ptr<MultiAnimalTickList> twoEwesCompiled(DataSet& ds)
{
    ds.addAnimal(1, "EWE1", "001");
    ds.addAnimal(2, "EWE2", "001");
    compileWithTheCriteriaAsTheyStand();
    auto w = std::make_unique<MultiAnimalTickList>(*ds.ctx, ds.port, "F");
    w->show();
    w->compileButton()->click();
    return w;
}

}  // namespace

// A filter window carrying the whole block and a code row of its own.
struct BlockWindow {
    // The cells are built on the block, so the block comes first. The window comes last and is
    // destroyed first, because its definition calls back into the cells.
    FilterBlock block;
    FilterBlockCells cells;
    CodeRowCells status;
    std::unique_ptr<vlk::ui::FilterWindow> w;

    // The window's own code row takes the control ids 1, 2 and 3 for its tick, its code and its
    // description; the test below addresses them by these numbers.
    explicit BlockWindow(DataSet& ds)
        : cells(*ds.ctx, block), status(*ds.ctx, "REQC", 1, 2, 3)
    {
        vlk::ui::FilterDefinition def;
        def.procedure = "TestBlock";
        def.caption = QStringLiteral("Filter Block");
        def.port = &ds.port;
        vlk::ui::FilterBox ticks;
        ticks.caption = QStringLiteral(" Filter Options ");
        ticks.lines = {cells.tick(BlockRow::Flock, QStringLiteral(" Flock Number")),
                       cells.tick(BlockRow::Breed, QStringLiteral(" Breed Code")),
                       cells.tick(BlockRow::Lactation, QStringLiteral(" Lactation Number")),
                       cells.tick(BlockRow::Gender, QStringLiteral(" Gender")),
                       status.tick(QStringLiteral(" Req. Reg. Sts.")),
                       cells.tick(BlockRow::ProductionGroups, QStringLiteral(" Production Group(s)"))};
        vlk::ui::FilterBox values;
        values.caption = QStringLiteral(" Filter Parameters ");
        values.column = 1;
        // Lactation has two value lines, one for each end of its range, so the cells hand them
        // over as a list. The production groups get no value line here, only their tick.
        const std::vector<vlk::ui::FilterLine> lactation = cells.lactationLines();
        values.lines = {cells.entries(BlockRow::Flock, QStringLiteral("Flock Number .:")),
                        cells.entries(BlockRow::Breed, QStringLiteral("Breed Code .:")),
                        lactation[0],
                        lactation[1],
                        cells.entries(BlockRow::Gender, QStringLiteral("Gender Code .:")),
                        status.entries(QStringLiteral("Reg. Status .:"))};
        def.boxes = {ticks, values};
        // The callback holds this object's address, so a BlockWindow must stay where it was built
        // and must not be copied or moved.
        def.display = [this](vlk::ui::FilterWindow& window) {
            cells.display(window);
            status.display(window);
        };
        w = std::make_unique<vlk::ui::FilterWindow>(def);
        w->open();
        w->show();
        // Widgets receive focus events only in an active window, and the rows do their work as the
        // focus moves.
        QApplication::setActiveWindow(w.get());
    }
    // Puts the focus in the entry, sets the text and moves the focus to the flock's tick, because
    // leaving the entry is what starts its check. The window is made active again each time, since
    // a lookup opened by an earlier check may have taken that away. Processing events lets queued
    // work finish before the test looks at the result.
    void leave(int id, const char* text)
    {
        QApplication::setActiveWindow(w.get());
        w->control(id)->setFocus();
        w->entry(id)->setText(QString::fromLatin1(text));
        w->tick(kBlockFlockTick)->setFocus();
        QCoreApplication::processEvents();
    }
};

class FilterWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, passed or failed, so the check covers them all
    // without a line in each.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // The block on a window: the breed's tick waits for the flock's, the
    // flock's fills in the only flock, a breed the flock does not keep opens
    // its lookup (cancelled: the code stays without its name), a male gender
    // typed as "2" clears the lactation range, a group's tick opens its
    // selection, and a code row of the window's own looks its code up alike.
    void theFilterBlockWorksItsRowsOnAWindow()
    {
        DataSet ds;
        BlockWindow t(ds);
        vlk::ui::FilterWindow& w = *t.w;
        QVERIFY(w.entry(kBlockFlockNumber)->isReadOnly());
        w.tick(kBlockBreedTick)->click();
        QVERIFY(!w.ticked(kBlockBreedTick));
        QVERIFY(w.tick(kBlockFlockTick)->hasFocus());

        w.tick(kBlockFlockTick)->click();
        QCOMPARE(w.text(kBlockFlockNumber), QStringLiteral("1"));
        QCOMPARE(w.text(kBlockFlockName), QStringLiteral("Home"));
        QVERIFY(!w.entry(kBlockFlockNumber)->isReadOnly());

        int lookups = 0;
        vlk::ui::setModalDriver([&lookups](QDialog& d) {
            ++lookups;
            d.reject();
        });
        w.tick(kBlockBreedTick)->click();
        // The entry puts the code in capitals before looking it up. Flock 1 keeps only DOR, so MER
        // opens the lookup, and the count goes from 0 to 1.
        t.leave(kBlockBreedCode, "mer");
        QCOMPARE(lookups, 1);
        QCOMPARE(w.text(kBlockBreedCode), QStringLiteral("MER"));
        QVERIFY(w.text(kBlockBreedName).isEmpty());
        // A code the flock does keep is accepted without a lookup, so the count stays at 1.
        t.leave(kBlockBreedCode, "DOR");
        QCOMPARE(lookups, 1);
        QCOMPARE(t.block.breedCode, std::string("DOR"));

        w.tick(kBlockLactationTick)->click();
        t.leave(kBlockMinLactation, "2");
        // With only the lower limit typed, the upper one has taken the same 2 by the time it holds
        // the focus, so the range reads 2 to 2.
        w.entry(kBlockMaxLactation)->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(w.text(kBlockMaxLactation), QStringLiteral("2"));
        w.tick(kBlockGenderTick)->click();
        t.leave(kBlockGenderCode, "2");
        QCOMPARE(w.text(kBlockGenderCode), QStringLiteral("002"));
        QVERIFY(!w.ticked(kBlockLactationTick));
        QVERIFY(w.entry(kBlockMinLactation)->isReadOnly());

        // The group selection goes through the same driver and is counted and rejected like a
        // lookup. The row's flag in the block is set all the same.
        w.tick(kBlockProductionTick)->click();
        QCOMPARE(lookups, 2);
        QVERIFY(t.block.groups.productionGroups);

        w.tick(1)->click();
        t.leave(2, "1");
        QCOMPARE(w.text(2), QStringLiteral("001"));
        QCOMPARE(t.status.choice.number, ds.code("REQC", "001"));
        QVERIFY(!w.text(3).isEmpty());
        // The driver refers to the local counter, so it is dropped before the window closes and
        // the counter goes out of scope.
        vlk::ui::setModalDriver({});
        w.reject();
    }
    void filterDialogWritesCodesAsTheSystemKeepsThem()
    {
        DataSet ds;
        AnimalFilter original;
        AnimalFilterDialog d(*ds.ctx, ds.port, original);
        d.show();
        QVERIFY(d.valueEntry(5)->isReadOnly());   // switched off: read-only and aqua
        QCOMPARE(d.valueEntry(5)->palette().color(QPalette::Base), QColor(0, 255, 255));

        d.checkBox(5)->click();
        QVERIFY(!d.valueEntry(5)->isReadOnly());
        enter(d, 5, FilterControl::Code, "1");
        QCOMPARE(d.valueEntry(5)->text(), QStringLiteral("001"));
        QVERIFY(!d.descriptionField(5)->text().isEmpty());
        // The filter keeps the number of the code, not its text: the typed "1" becomes "001" on
        // screen and that code's number in the filter.
        QCOMPARE(d.editor().filter().SYSFILNUM[4], std::uint32_t{ds.code("GENC", "001")});

        // A code that is not there opens the lookup; none answers (cancelled):
        // the number is cleared and Filter keeps the dialog open on it.
        d.checkBox(6)->click();
        enter(d, 6, FilterControl::Code, "77");
        QCOMPARE(d.valueEntry(6)->text(), QStringLiteral("077"));
        QCOMPARE(d.editor().filter().SYSFILNUM[5], 0u);
        d.filterPressed();
        // A QDialog's result is Rejected from the start, so the result alone cannot tell an open
        // dialog from a cancelled one. Being visible shows that Filter really kept it open.
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));

        // The code that was not found held Filter back only while its condition was ticked. Once
        // off, the condition is ignored and comes out as 0, beside the 1 of the gender's.
        d.checkBox(6)->click();   // untick
        d.filterPressed();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.chosenFilter().SELFILCAT[4], std::uint8_t{1});
        QCOMPARE(d.chosenFilter().SELFILCAT[5], std::uint8_t{0});
    }

    void anUnknownWhereIsAnimalCodeOpensTheCodesOfItsCategory()
    {
        DataSet ds;
        auto u = ds.ctx->access<GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = 4001;
        u.rec().CATEGORY = "WIA";
        u.rec().USERCODE = "KRL";
        u.rec().UCDESCRIP = "Kraal";
        QCOMPARE(u->insert(), 0);
        WiredLookups wired;
        std::string category;
        // A lookup hands its choice back by leaving the record fetched in the context and
        // returning true. This one first notes the category it was called with, which shows
        // whether the dialog set GBL.CATEGORY before the call.
        selectionLookups().SelUserCode = [&](DataContext& ctx, QWidget*) {
            category = GBL.CATEGORY;
            auto codes = ctx.access<GUSER01A>();
            codes.rec().UCNUMBER = 4001;
            return codes->fetch(GUUCD::UCNUMBERK) == 0;
        };
        GBL.CATEGORY = "SIRC";   // whatever the last caller left
        AnimalFilter original;
        AnimalFilterDialog d(*ds.ctx, ds.port, original);
        d.show();
        d.checkBox(4)->click();
        // No user code ZZ exists, so the check falls through to the lookup. Its record then
        // supplies the number 4001 and the description, while a category still at "SIRC" would
        // mean the dialog had passed on the stale value.
        enter(d, 4, FilterControl::Code, "ZZ");
        QCOMPARE(category, std::string("WIA"));
        QCOMPARE(d.editor().filter().SYSFILNUM[3], 4001u);
        QCOMPARE(d.descriptionField(4)->text(), QStringLiteral("Kraal"));
    }

    void theFilterWindowsAsTheUserSeesThem()
    {
        // Runs only when pictures are asked for. It checks that each picture could be taken, not
        // what it looks like.
        if (!std::getenv("VLK_SCREENSHOTS")) QSKIP("VLK_SCREENSHOTS not set");
        DataSet ds;
        ds.addAnimal(7, "EWE7", "001");
        {
            AnimalFilter original;
            AnimalFilterDialog d(*ds.ctx, ds.port, original);
            d.checkBox(1)->click();
            enter(d, 1, FilterControl::Value, "1");
            d.checkBox(5)->click();
            enter(d, 5, FilterControl::Code, "1");
            QVERIFY(test::screenshot(d, "animal-filter-general.png"));
            // The picture shows the tab in front, so the second tab is brought forward before
            // condition 17 is ticked.
            d.findChild<QTabWidget*>()->setCurrentIndex(1);
            d.checkBox(17)->click();
            QVERIFY(test::screenshot(d, "animal-filter-status.png"));
            d.reject();
        }
        {
            MultiAnimalCriteriaDialog d(*ds.ctx, ds.port, "F");
            d.tickClicked(FilterFlock, true);
            d.acceptFlock();
            d.tickClicked(FilterLactation, true);
            QVERIFY(test::screenshot(d, "multi-animal-criteria.png"));
            d.reject();
        }
        {
            std::array<std::uint8_t, 31> options{};
            std::uint32_t animal = 0;
            AttentionFilterDialog d(*ds.ctx, ds.port, options, animal);
            d.optionBox(31)->click();
            d.identityEntry()->setText(QStringLiteral("EWE7"));
            d.acceptIdentity();
            QVERIFY(test::screenshot(d, "attention-filter.png"));
            d.reject();
        }
        {
            // Animal 7 is a ewe like the two added here, so the picture lists three animals.
            auto list = twoEwesCompiled(ds);
            list->selectOneButton()->click();
            QVERIFY(test::screenshot(*list, "multi-animal-ticks.png"));
            list->reject();
        }
    }

    void theAnimalLookupPromptsForWhatEachTabFinds()
    {
        DataSet ds;
        // Set before the window is built, as in the other tests that open this lookup to choose an
        // animal.
        ds.ctx->GLOBALREQUEST = Request::Select;
        AnimalLookupWindow w(*ds.ctx, ds.port);
        w.show();
        const QString prompts[] = {"Find by Identity Number .:", "Find by Name .:", "Find by Category .:",
                                   "Find by Classification Rating .:"};
        for (int tab = 0; tab < 4; ++tab) {
            w.browse().tabs()->setCurrentIndex(tab);
            QCOMPARE(w.browse().locatorPrompt()->text(), prompts[tab]);
            QVERIFY(w.browse().locatorPrompt()->isVisible());
            // The prompt stands in a label beside the entry, and the entry's own placeholder has
            // to stay empty so that it is not given twice.
            QVERIFY(w.browse().locatorEntry()->placeholderText().isEmpty());
        }
        w.reject();
    }

    void theCriteriaEntriesOpenTheirLookupsOnF4()
    {
        DataSet ds;
        // A second flock makes the lookup's answer distinct: 2 can only come from the choice, not
        // from the flock the data set began with.
        auto flocks = ds.ctx->access<HDATA01A>();
        flocks->clear();
        flocks.rec().HRDNUMB = 2;
        flocks.rec().HERDNAME = "Away";
        QCOMPARE(flocks->insert(), 0);
        WiredLookups wired;
        selectionLookups().SelFlock = [](DataContext& ctx, QWidget*) {
            auto f = ctx.access<HDATA01A>();
            f.rec().HRDNUMB = 2;
            return f->fetch(HDHBS::FLKNUMBK) == 0;
        };
        std::uint16_t breedsOf = 0;
        selectionLookups().SelFlockBreed = [&](DataContext& ctx, QWidget*) {
            // Reads the flock from GBL at the moment of the call, which shows that the dialog
            // passed on the flock just chosen. The breed returned belongs to flock 1, the only one
            // with a breed record; the test needs just its code.
            breedsOf = GBL.FLKNUMB;
            auto b = ctx.access<HDATA01B>();
            b.rec().HRDNUMB = 1;
            b.rec().BRDCODE = "DOR";
            return b->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
        };
        std::string codesOf;
        selectionLookups().SelSystemCode = [&](DataContext& ctx, QWidget*) {
            // Joins both values the caller has to set, so that one comparison, "GENC/000", covers
            // the category and the breed.
            codesOf = GBL.CATEGORY + "/" + GBL.BRDCODE;
            auto c = ctx.access<GDATA02A>();
            c.rec().SCNUMBER = ds.code("GENC", "002");
            return c->fetch(GDSCD::SCNUMBERK) == 0;
        };
        MultiAnimalCriteriaDialog d(*ds.ctx, ds.port, "");
        d.show();
        d.tickClicked(FilterFlock, true);
        // Emptied first, so that the text read back afterwards must have come from the lookup.
        d.flockEntry()->clear();
        QTest::keyClick(d.flockEntry(), Qt::Key_F4);
        QCOMPARE(d.criteria().FLKNUMB, std::uint16_t{2});
        QCOMPARE(d.flockEntry()->text(), QStringLiteral("2"));

        d.tickClicked(FilterBreed, true);
        QTest::keyClick(d.breedEntry(), Qt::Key_F4);
        QCOMPARE(breedsOf, std::uint16_t{2});
        QCOMPARE(d.breedEntry()->text(), QStringLiteral("DOR"));

        d.tickClicked(FilterGender, true);
        QTest::keyClick(d.genderEntry(), Qt::Key_F4);
        QCOMPARE(codesOf, std::string("GENC/000"));
        QCOMPARE(d.genderEntry()->text(), QStringLiteral("002"));
        // The criteria hold the number of the code while the entry shows its text, so the two are
        // checked apart.
        QCOMPARE(d.criteria().GENNUMB, ds.code("GENC", "002"));
        // The label follows the gender once the entry is accepted, not on F4.
        QCOMPARE(d.fertileActiveLabel()->text(), QStringLiteral("Fertile or Active .:"));
        d.acceptGender();
        QCOMPARE(d.fertileActiveLabel()->text(), QStringLiteral("Active Breeding Sire .:"));
        d.reject();
    }

    // OK marks and reads back the ticked ewes on the list's worker under its
    // bar: Cancel pressed as it starts closes the list with nothing chosen
    // and nothing told; run whole, the ewes ticked are chosen.
    void okOnItsWorkerStopsAtCancel()
    {
        for (const bool stopped : {true, false}) {
            // Each pass has its own data set and list, so nothing the cancelled run leaves behind
            // can count for the whole run.
            DataSet ds;
            auto list = twoEwesCompiled(ds);
            MultiAnimalTickList& w = *list;
            w.selectAllButton()->click();
            // Forgets what the compile may have told, so the later check on messages covers OK
            // alone.
            ds.port.clear();
            // Optional, so that the hook on the starting work exists only in the pass that is to
            // be stopped. It must be in place before OK is clicked.
            std::optional<test::CancelAsWorkStarts> cancel;
            bool stilled = false;
            if (stopped)
                cancel.emplace().press = [&w, &stilled] {
                    // The buttons are looked at from inside the callback, because only then is the
                    // work under way: Compile and OK must be off and Cancel on. In the whole run
                    // the callback is never set, so the flag stays false, as the comparison with
                    // stopped expects.
                    stilled = !w.compileButton()->isEnabled() && !w.okButton()->isEnabled() &&
                              w.cancelButton()->isEnabled();
                    w.cancelButton()->click();
                };
            w.okButton()->click();
            QCOMPARE(stilled, stopped);
            // The window may close only after further events have been handled, so the check waits
            // for it. Outcome and selection are read after that.
            QTRY_VERIFY(!w.isVisible());
            QCOMPARE(w.outcome(), stopped ? Response::Cancelled : Response::Completed);
            QCOMPARE(GQU.SELANIM.size(), std::size_t{stopped ? 0u : 2u});
            QVERIFY(ds.port.messages().empty());
            // The work table is emptied whether the list was cancelled or completed.
            QCOMPARE(ds.workRows(), std::int64_t{0});
        }
    }

    void cancellingTheCriteriaKeepsTheTicks()
    {
        DataSet ds;
        auto list = twoEwesCompiled(ds);
        MultiAnimalTickList& w = *list;
        // Ticks the second ewe rather than the first, so the number 2 at the end shows that this
        // very tick survived both cancelled compiles.
        w.browse().setCurrentRow(1);
        w.selectOneButton()->click();
        vlk::ui::setModalDriver([](QDialog& dialog) {
            dynamic_cast<MultiAnimalCriteriaDialog&>(dialog).cancelButton()->click();
            return dialog.result();
        });
        w.compileButton()->click();
        QCOMPARE(w.model().rowCount(), 2);
        QCOMPARE(w.selectedCount(), 1);
        QCOMPARE(w.countLabel()->text(), QStringLiteral("1"));

        // So does a compile cancelled on its worker once it has emptied the
        // table for the rows it gathers (a third ewe among them).
        ds.addAnimal(3, "EWE3", "001");
        test::CancelAsWorkStarts cancel;
        bool closed = false;
        // The check macros return without a value, so a driver that uses them must return nothing.
        // A failed check would also leave only this function and not the test, which is why the
        // flag is set last and checked outside.
        vlk::ui::setModalDriver([&](QDialog& dialog) {
            auto& criteria = dynamic_cast<MultiAnimalCriteriaDialog&>(dialog);
            // The criteria window exists only once the driver is called, so the hook learns here
            // which window to cancel, just before the compile starts.
            cancel.window = &criteria;
            QVERIFY(!criteria.compilePressed());
            QTRY_VERIFY(!dialog.isVisible());
            closed = true;
        });
        w.compileButton()->click();
        QVERIFY(closed);
        // Table, model and tick are checked one by one, since the rows on screen could be right
        // while the table behind them was left empty.
        QCOMPARE(ds.workRows(), std::int64_t{2});
        QCOMPARE(w.model().rowCount(), 2);
        QCOMPARE(w.selectedCount(), 1);
        w.okButton()->click();
        QCOMPARE(w.outcome(), Response::Completed);
        QCOMPARE(GQU.SELANIM.size(), std::size_t{1});
        QCOMPARE(GQU.SELANIM[0].ANIMNUMB, std::uint32_t{2});
    }

    // What the compile on the worker tells or asks reaches the user on the
    // window's thread: the real compile's "nobody qualifies" (the window
    // stays), and a question another use's compile asks, whose answer
    // closes the window.
    void whatTheCompileAsksIsAnsweredOnTheWindowsThread()
    {
        DataSet ds;
        ThreadNoting port;
        {
            // The data set holds no animals yet, so the real compile finds nobody, tells so, and
            // returns false with the window still open.
            MultiAnimalCriteriaDialog d(*ds.ctx, port, "M");
            d.show();
            QVERIFY(!d.compilePressed());
            QVERIFY(d.isVisible());
            QCOMPARE(port.lastMessage().text, std::string("There is not any Animals that Qualify"));
            QCOMPARE(port.lastMessage().icon, Icon::Warning);
            d.reject();
        }
        // The answer is lined up before the question is asked, as the compile waits for it.
        port.answer(Button::Yes);
        // A use made for the test, offering the flock condition only. Its compile asks through the
        // port it is handed, not the one outside, and its return value becomes the result of
        // compilePressed: Yes gives true and closes the window.
        CriteriaUse asking{"AskingCompile",
                           QStringLiteral("Asking"),
                           {FilterFlock},
                           [](DataContext&, UserPort& asked, const MultiAnimalCriteria&,
                              const std::function<void(int)>&) { return asked.askYesNo("Compile?", "Question"); }};
        MultiAnimalCriteriaDialog d(*ds.ctx, port, asking);
        d.show();
        QVERIFY(d.compilePressed());
        QCOMPARE(port.lastMessage().text, std::string("Compile?"));
        // Two messages were shown in all, the warning and the question, and both must carry the id
        // of the thread the test runs on.
        QCOMPARE(port.shownOn(), std::vector<std::thread::id>(2, std::this_thread::get_id()));
    }

    // A flock or lactation number past 65535 stays as typed and is refused,
    // saying what the entry takes, where the flock's opened the flock lookup
    // and, cancelled, Filter took its low 16 bits for another flock.
    void aNumberPastWhatItsFieldHoldsIsRefusedAsTyped()
    {
        DataSet ds;
        int lookups = 0;
        // Counts and cancels every dialog that opens, so a count of 0 shows that the number was
        // refused before any lookup was tried.
        vlk::ui::setModalDriver([&lookups](QDialog& dialog) {
            ++lookups;
            dialog.reject();
            return dialog.result();
        });
        AnimalFilter original;
        AnimalFilterDialog d(*ds.ctx, ds.port, original);
        d.show();
        d.checkBox(1)->click();
        // Cut to 16 bits, 70000 would be 4464 (70000 - 65536), a flock number that looks quite
        // ordinary. The entry has to be refused before it is narrowed.
        enter(d, 1, FilterControl::Value, "70000");
        QCOMPARE(lookups, 0);
        QCOMPARE(ds.port.lastMessage().text, std::string("Flock Number takes a number from 0 to 65535, not \"70000\""));
        QCOMPARE(d.valueEntry(1)->text(), QStringLiteral("70000"));
        d.checkBox(1)->click();   // unticked, it is forgotten

        ds.port.clear();
        d.tabs()->setCurrentIndex(1);
        d.checkBox(22)->click();
        d.valueEntry(22)->clear();
        // Typed by key and not through enter(), so the entry's check is not called here and Filter
        // has to find the bad number itself. Cut to 16 bits, 65537 would pass as lactation 1.
        QTest::keyClicks(d.valueEntry(22), "65537");
        d.filterPressed();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!ds.port.messages().empty());
        QCOMPARE(ds.port.lastMessage().text,
                 std::string("Lactation Number takes a number from 0 to 65535, not \"65537\""));
        QCOMPARE(d.valueEntry(22)->text(), QStringLiteral("65537"));

        enter(d, 22, FilterControl::Value, "4");
        d.filterPressed();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.chosenFilter().SYSFILNUM[21], 4u);
        // Condition 1 was unticked with 70000 still refused; it neither holds Filter back nor
        // shows up in the result.
        QCOMPARE(d.chosenFilter().SELFILCAT[0], std::uint8_t{0});
        QCOMPARE(lookups, 0);
    }

    void inFlockFemaleListRefusesDeadStatuses()
    {
        DataSet ds;
        AnimalFilter original;
        // The name of the calling list decides which conditions are open: for this one, 5 and 21
        // are switched off, and the status takes alive codes only.
        AnimalFilterDialog d(*ds.ctx, ds.port, original, "BrwInFlockFemaleRecords");
        d.show();
        QVERIFY(!d.checkBox(5)->isEnabled());
        QVERIFY(!d.checkBox(21)->isEnabled());

        d.checkBox(3)->click();
        enter(d, 3, FilterControl::Code, "011");
        QCOMPARE(ds.port.messages().size(), std::size_t{1});
        QCOMPARE(ds.port.lastMessage().text, std::string("Only Alive Status Codes '000 and 001' are Applicable"));
        QCOMPARE(ds.port.lastMessage().caption, std::string("Warning"));
        QCOMPARE(d.valueEntry(3)->text(), QStringLiteral("011"));
        d.filterPressed();   // the refused status does not slip through
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Filter pressed from the entry the refusal sent the user back to
        // checks it once and says so once, not a second time for itself.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTRY_VERIFY(d.valueEntry(3)->hasFocus());
        // Cleared so that the count of 1 belongs to this press alone. Leaving the entry and
        // pressing Filter both lead to the check, and a doubled message would show as 2.
        ds.port.clear();
        d.filterPressed();
        QCOMPARE(ds.port.messages().size(), std::size_t{1});
        QCOMPARE(d.result(), int(QDialog::Rejected));

        ds.port.clear();
        enter(d, 3, FilterControl::Code, "1");
        QVERIFY(ds.port.messages().empty());
        QCOMPARE(d.valueEntry(3)->text(), QStringLiteral("001"));
        d.filterPressed();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void cancelLeavesTheCallersFilter()
    {
        DataSet ds;
        AnimalFilter filter;
        // The caller's filter starts with condition 1 set, so Erase has something to remove. Had
        // the window worked on the caller's own filter, the comparison after Cancel would show the
        // loss.
        filter.SELFILCAT[0] = 1;
        filter.SYSFILNUM[0] = 1;
        vlk::ui::setModalDriver([](QDialog& dialog) {
            auto& d = dynamic_cast<AnimalFilterDialog&>(dialog);
            d.eraseButton()->click();
            d.cancelButton()->click();
            return d.result();
        });
        const AnimalFilter before = filter;
        QCOMPARE(SelAnimalFilters(*ds.ctx, ds.port, filter), std::uint8_t{0});
        QVERIFY(filter == before);
    }

    void savedFilterComesBackAndLimitsTheList()
    {
        DataSet ds;
        ds.addAnimal(1, "EWE1", "001");
        ds.addAnimal(2, "EWE2", "001");
        ds.addAnimal(3, "RAM1", "002");
        // The type and the login are what a filter is saved under. The login is found again in
        // capitals: "tester" is loaded as "TESTER".
        GBL.FILTYPE = "F";
        GBL.CURRENTLOGIN = "tester";
        {
            ds.ctx->GLOBALREQUEST = Request::Select;
            AnimalLookupWindow w(*ds.ctx, ds.port);
            w.show();
            QCOMPARE(w.model().rowCount(), 3);
            QCOMPARE(w.setFilterButton()->text(), QStringLiteral("Set Filter"));
            filterOnTheFirstGender();
            w.setFilterButton()->click();
            QCOMPARE(w.model().rowCount(), 2);
            QCOMPARE(w.setFilterButton()->text(), QStringLiteral("Filtered"));
            w.browse().setTab(3);   // the filter holds on every tab
            QCOMPARE(w.model().rowCount(), 2);
            // The lookup itself is cancelled, yet the filter was confirmed in its own window and
            // so stays saved.
            w.cancelButton()->click();
            QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        }
        QVERIFY(loadSavedFilter(*ds.ctx, "TESTER", "F").has_value());

        // The dam's lookup opens filtered again, and the chosen ewe is in ZADATA01AZ.
        {
            ds.ctx->GLOBALREQUEST = Request::Select;
            AnimalLookupWindow w(*ds.ctx, ds.port);
            w.show();
            QCOMPARE(w.model().rowCount(), 2);
            QCOMPARE(w.setFilterButton()->text(), QStringLiteral("Filtered"));
            // Row 1 of the filtered list is the second ewe. Choosing a row other than the first
            // shows that the selection follows the current row.
            w.browse().setCurrentRow(1);
            w.selectButton()->click();
            QVERIFY(w.completed());
            QCOMPARE(ds.ctx->access<ZADATA01AZ>().rec().IDENNUMB, std::string("EWE2"));
        }
        // Not for a sire's.
        {
            GBL.FILTYPE = "M";
            ds.ctx->GLOBALREQUEST = Request::Select;
            AnimalLookupWindow w(*ds.ctx, ds.port);
            // The window is not shown here: the list and the button's text are already right once
            // it is built.
            QCOMPARE(w.model().rowCount(), 3);
            QCOMPARE(w.setFilterButton()->text(), QStringLiteral("Set Filter"));
        }
        // Held to the rams, the list keeps to them under any filter the user sets.
        {
            ds.ctx->GLOBALREQUEST = Request::Select;
            AnimalLookupWindow w(*ds.ctx, ds.port, nullptr, ds.code("GENC", "002"));
            w.show();
            QCOMPARE(w.model().rowCount(), 1);
            // The driver set at the start of the test still answers and filters on gender 001.
            // Together with the hold on 002 no animal fits, so the list goes from 1 row to 0.
            w.setFilterButton()->click();
            QCOMPARE(w.setFilterButton()->text(), QStringLiteral("Filtered"));
            QCOMPARE(w.model().rowCount(), 0);
            w.cancelButton()->click();
        }
    }

    // A list open while another user logs on again keeps what that user
    // confirms as that user's filter, and leaves the first user's alone.
    void aFilterConfirmedAfterLoggingOnAgainIsTheNewUsers()
    {
        DataSet ds;
        ds.addAnimal(1, "EWE1", "001");
        ds.addAnimal(2, "RAM1", "002");
        GBL.FILTYPE = "F";
        GBL.CURRENTLOGIN = "tester";
        ds.ctx->GLOBALREQUEST = Request::Select;
        AnimalLookupWindow w(*ds.ctx, ds.port);
        w.show();
        // The login changes while the window is open, so the name has to be read when the filter
        // is confirmed and not when the window was built.
        GBL.CURRENTLOGIN = "second";
        filterOnTheFirstGender();
        w.setFilterButton()->click();
        QCOMPARE(w.model().rowCount(), 1);
        w.cancelButton()->click();
        QVERIFY(loadSavedFilter(*ds.ctx, "SECOND", "F").has_value());
        QVERIFY(!loadSavedFilter(*ds.ctx, "TESTER", "F").has_value());
    }

    void okWithNothingTickedSelectsNoAnimal()
    {
        DataSet ds;
        ds.addAnimal(1, "EWE1", "001");
        ds.addAnimal(2, "EWE2", "001");
        ds.addAnimal(3, "RAM1", "002");
        compileWithTheCriteriaAsTheyStand();

        {
            // Leaves an animal from an earlier selection behind, to show that opening the list
            // empties the selection even before anything is compiled.
            GQU.SELANIM = {{99}};
            MultiAnimalTickList w(*ds.ctx, ds.port, "F");
            w.show();
            QVERIFY(GQU.SELANIM.empty());
            w.compileButton()->click();
            QCOMPARE(w.model().rowCount(), 2);   // the ewes only
            // OK with no tick warns and closes as cancelled, so callers need not handle a
            // completed list without animals.
            w.okButton()->click();
            QCOMPARE(w.outcome(), Response::Cancelled);
            QCOMPARE(ds.port.lastMessage().text, std::string("Not one Animal Record was Selected!"));
            QCOMPARE(ds.port.lastMessage().caption, std::string("Warning..."));
            QVERIFY(GQU.SELANIM.empty());
            QCOMPARE(ds.workRows(), std::int64_t{0});
        }
        {
            MultiAnimalTickList w(*ds.ctx, ds.port, "F");
            w.show();
            // The list before has emptied the work table on closing, so each list compiles its own
            // rows. The driver set above serves all three.
            w.compileButton()->click();
            w.browse().setCurrentRow(1);
            w.selectOneButton()->click();
            w.okButton()->click();
            QCOMPARE(w.outcome(), Response::Completed);
            QCOMPARE(GQU.SELANIM.size(), std::size_t{1});
            QCOMPARE(GQU.SELANIM[0].ANIMNUMB, std::uint32_t{2});
            QCOMPARE(ds.workRows(), std::int64_t{0});
        }
        {
            // Cancel after ticking hands over nothing.
            MultiAnimalTickList w(*ds.ctx, ds.port, "F");
            w.show();
            w.compileButton()->click();
            w.selectAllButton()->click();
            w.cancelButton()->click();
            QCOMPARE(w.outcome(), Response::Cancelled);
            QVERIFY(GQU.SELANIM.empty());
            QCOMPARE(ds.workRows(), std::int64_t{0});
        }
    }
    void aTickThatCannotBeStoredEndsTheSelectionAndSaysWhy()
    {
        DataSet ds;
        auto list = twoEwesCompiled(ds);
        MultiAnimalTickList& w = *list;
        w.selectAllButton()->click();
        // The rows go from under the ticks (the list emptied elsewhere).
        QCOMPARE(ds.ctx->access<WRKTAB09>()->removeAll(), 0);
        // The ticks are still on screen but their rows are gone, so storing them fails. The list
        // then ends as cancelled with nothing chosen, rather than handing over part of the
        // selection.
        w.okButton()->click();
        QCOMPARE(w.outcome(), Response::Cancelled);
        QVERIFY(GQU.SELANIM.empty());
        QCOMPARE(ds.port.lastMessage().caption, std::string("Fatal Data Access Error..."));
        QVERIFY(ds.port.lastMessage().text.find("WRKTAB09") != std::string::npos);
        // The message must come after the transaction has ended; otherwise it would stay open for
        // as long as the user takes to answer.
        QCOMPARE(ds.port.lastMessage().openTransactions, 0);
    }
    void attentionFilterNamesOneAnimal()
    {
        DataSet ds;
        ds.addAnimal(7, "EWE7", "001");
        // Option n is kept at index n - 1, so option 31 is the last element, options[30].
        std::array<std::uint8_t, 31> options{};
        // Starts at 5, which is neither "no animal" nor the 7 added above, so the test can tell a
        // refused Filter that left the caller's value alone from one that wrote to it.
        std::uint32_t animal = 5;
        AttentionFilterDialog d(*ds.ctx, ds.port, options, animal);
        d.show();
        QVERIFY(d.identityEntry()->isReadOnly());
        d.optionBox(31)->click();
        // Naming one animal rules out the other options checked here: with option 31 on, option 3
        // cannot be ticked.
        QVERIFY(!d.optionBox(3)->isEnabled());

        // Not in the table: the animal lookup opens; cancelled, no animal and Filter stays.
        vlk::ui::setModalDriver([](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        });
        d.identityEntry()->setText(QStringLiteral("NOBODY"));
        d.acceptIdentity();
        // Counted at this point because accepting the identity may already have told something.
        // Only the one message Filter adds is checked.
        const std::size_t told = ds.port.messages().size();
        QVERIFY(!d.filterPressed(options, animal));
        QCOMPARE(animal, 5u);
        // The refusal says what is missing.
        QCOMPARE(ds.port.messages().size(), told + 1);
        QCOMPARE(ds.port.lastMessage().text, std::string(kNoAnimalForOption31));
        QCOMPARE(ds.port.lastMessage().caption, std::string("Warning"));

        d.identityEntry()->setText(QStringLiteral("EWE7"));
        d.acceptIdentity();
        QCOMPARE(d.nameField()->text(), QStringLiteral("EWE7"));
        // The options and the animal reach the caller only when Filter succeeds: the number goes
        // from 5 to 7 here.
        QVERIFY(d.filterPressed(options, animal));
        QCOMPARE(animal, 7u);
        QCOMPARE(options[30], std::uint8_t{1});
    }

    // A long name or description reads from its start, in a display wide
    // enough for a name as the animal lookup lists it (30 characters) and a
    // description of a few words.
    void longNamesAndDescriptionsReadFromTheirStart()
    {
        DataSet ds;
        ds.addAnimal(7, "EWE7", "001");
        // At 49 characters this is well past the 30 the display has to show, so the text cannot
        // fit by chance and its start has to be kept in view.
        const std::string name = "Bergvlei Koningin van die Karoo Dorper Stoet 2022";
        {
            auto a = ds.ctx->access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 7;
            // The record is fetched before it is changed, so the update writes back the other
            // fields as they were and replaces only the name.
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            a.rec().NAME = name;
            QCOMPARE(a->update(), 0);
        }
        std::array<std::uint8_t, 31> options{};
        std::uint32_t animal = 0;
        AttentionFilterDialog attention(*ds.ctx, ds.port, options, animal);
        attention.show();
        attention.optionBox(31)->click();
        attention.identityEntry()->setText(QStringLiteral("EWE7"));
        attention.acceptIdentity();
        QLineEdit* shown = attention.nameField();
        QCOMPARE(shown->text().toStdString(), name);
        // Setting the text of a QLineEdit leaves the cursor at the end, which scrolls a long text
        // to its tail. Position 0 brings the start into view.
        QCOMPARE(shown->cursorPosition(), 0);
        QVERIFY(shown->width() >= shown->fontMetrics().horizontalAdvance(QString::fromStdString(name.substr(0, 30))));

        AnimalFilter none;
        AnimalFilterDialog filter(*ds.ctx, ds.port, none, "");
        filter.show();
        filter.checkBox(3)->click();
        // This status code is among the seeded ones, and its description of several words tests
        // the width of the field. The width means something only after show(), when the layout has
        // been worked out.
        enter(filter, 3, FilterControl::Code, "888");
        QLineEdit* description = filter.descriptionField(3);
        QCOMPARE(description->text(), QStringLiteral("Bought and moved on (trading animal)"));
        QCOMPARE(description->cursorPosition(), 0);
        QVERIFY(description->width() >= description->fontMetrics().horizontalAdvance(description->text()));
    }
};

// The test class carries Q_OBJECT in a source file, so the generated moc code has to be included
// after the class for its slots to be found.
VLK_QTEST_MAIN(FilterWindowsTest)
#include "filterwindows_test.moc"
