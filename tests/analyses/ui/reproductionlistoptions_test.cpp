// The mating lists' windows as the Reports menu opens them: a new user
// filters the reproduction list by flock and breed, compiles and prints it
// and exports the day's file (the export folder made when asked); the
// service register prints into a PDF that reads back and stays open; the
// reproduction statistics refuse a period ending tomorrow and print their
// "not available" rows; the mating list refuses a lactation range the wrong
// way round.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analyses/ui/breedingreports.h"
#include "common/ui/filterblockcells.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/SDATA02A.h"
#include "exchange/ui/registryflock.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;

// Each slot drives a report window the way the menu would: the window is built by its registered
// procedure name, its entries are filled, its run button is pressed, and the result is read back
// from the message port, the PDF or the exported file. One flock of test data, made once before
// the first slot, lies under all of them, and rows a slot commits stay there for the slots after
// it. Dialogs are answered by a modal driver and questions by replies placed in the port, so both
// must be set before the run is pressed. The result of a run tells only part of the story: it is
// false for a refusal and also for the service register that prints and stays open, so the slots
// check the output and the window's visibility too.
class MatingListWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    // Both accessors dereference flock_, so they hold only between initTestCase, which makes it,
    // and cleanupTestCase, which releases it.
    test::QtDataSet& set() { return *flock_->set; }
    DataContext& ctx() { return flock_->ctx(); }
    std::unique_ptr<ui::FilterWindow> open(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        // An unregistered name, or a factory whose window is not a FilterWindow, ends in a null
        // pointer, so callers check the result with QVERIFY before using it.
        if (!factory) return nullptr;
        auto w = std::unique_ptr<ui::FilterWindow>(dynamic_cast<ui::FilterWindow*>((*factory)(*flock_->host, {})));
        if (w) {
            // The size is fixed before the window is shown, so the screenshots come out in the
            // same layout from run to run.
            w->resize(1366, 700);
            w->show();
            // This asks for activation without waiting for it. A slot that depends on focus has to
            // call qWaitForWindowActive itself.
            QApplication::setActiveWindow(w.get());
        }
        // The caller owns the window. Held in a local of the slot, it is destroyed when the slot
        // returns, also on a failed check, and so before the flock whose host it was built on.
        return w;
    }
    // The preview saved as the PDF the port names, then closed.
    static void savePreviews()
    {
        // The driver stays installed until cleanup or another setModalDriver replaces it. Dialogs
        // other than the preview are rejected, so an unexpected one is cancelled and the test goes
        // on to its checks.
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                // saveAsPdf takes its path from the port, so answerFile must have been called
                // before the run, after the clear() that empties the port.
                preview->saveAsPdf();
                preview->accept();
            } else {
                dialog.reject();
            }
        });
    }

private slots:
    void initTestCase()
    {
        // The flock comes first because ctx() and the windows' host are reached through it, and
        // the procedures must be registered before open() can find them.
        flock_ = std::make_unique<test::RegistryFlock>("matinglists");
        analyses::registerBreedingReportProcedures(ui::ProcedureRegistry::instance());
        WriteScope scope(ctx());
        auto ewe = ctx().access<ADATA01A>();
        // The record is cleared, given its key and fetched, so that update() changes the existing
        // row of animal 10 (DAM-1) and leaves its other fields as they were read.
        ewe->clear();
        ewe.rec().ANIMNUMB = 10;
        QCOMPARE(ewe->fetch(ADAMD::ANIMNUMBK), 0);
        ewe.rec().LACTNUMB = 2;
        ewe.rec().LACTSTATUS = 1;
        ewe.rec().FERTSTATUS = 1;
        // Dates are counted from today, so the ewe is 40 days past lambing whatever day the test
        // runs.
        ewe.rec().LASTCALFDATE = Date::today().addDays(-40);
        QCOMPARE(ewe->update(), 0);
        // A failed QCOMPARE returns from the slot at once, so the commit is reached only when the
        // fetch and the update both succeeded.
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        // Qt Test calls this after each slot, passed or failed, so a driver whose lambda a slot
        // installed does not answer the dialogs of the next one.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // topLevelWidgets() returns a list of its own, so closing windows inside the loop does not
        // disturb the iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
    void cleanupTestCase() { flock_.reset(); }

    void aNewUserPrintsAndExportsTheReproductionList()
    {
        auto w = open("PrtReproductionList");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Reproduction List..."));
        QVERIFY(w->secondRunButton() && w->secondRunButton()->isVisible());
        // click() is used rather than setting the state, so the tick's handlers run; the next
        // check relies on them having filled in flock 1.
        w->tick(common::kBlockFlockTick)->click();
        QCOMPARE(w->text(common::kBlockFlockNumber), QStringLiteral("1"));
        w->tick(common::kBlockBreedTick)->click();
        w->setText(common::kBlockBreedCode, QStringLiteral("MER"));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "reproduction-list-options.png"));

        const auto pdf = set().dir.path() / "reproduction-list.pdf";
        set().port.clear();
        set().port.answerFile(pdf);
        savePreviews();
        QVERIFY(w->runPressed());
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("DAM-1")), qPrintable(text));
        // This list closes after a successful print, which is why the export below opens a second
        // window.
        QVERIFY(!w->isVisible());

        // The export: the folder is not there yet, made when the user agrees.
        const auto folder = set().dir.path() / "exports";
        {
            // The inner block ends the write scope before the window opens and asks its question,
            // so no message comes up inside this transaction.
            WriteScope scope(ctx());
            auto paths = ctx().access<SDATA02A>();
            paths->setPhysicalOrder();
            // With physical order set, next() reads the first row of the table without needing a
            // key; update() then writes the folder into that row.
            QCOMPARE(paths->next(), 0);
            paths.rec().GENDIREXP = folder.string();
            QCOMPARE(paths->update(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        auto e = open("PrtReproductionList");
        QVERIFY(e);
        set().port.clear();
        set().port.answer(Button::Yes);
        // The Yes placed in the port answers the question about making the folder. Without that
        // reply the export would have no agreement to go on.
        QVERIFY(e->secondRunPressed());
        char day[16];
        const Date today = Date::today();
        // Year, month and day are padded with zeros, as in 2024-03-07: ten characters and the
        // terminator, which fit the 16 of the buffer.
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", today.year(), today.month(), today.day());
        const auto file = folder / ("Reproduction List - " + std::string(day) + ".CSV");
        QVERIFY(std::filesystem::exists(file));
        QCOMPARE(set().port.lastMessage().text,
                 "The Reproduction Information was Exported to the File:\r\r" + file.string());
        std::ifstream in(file);
        std::string heading, row;
        std::getline(in, heading);
        std::getline(in, row);
        // rfind with position 0 can match only at the start of the string, so this tests for a
        // prefix and leaves the later columns free to change.
        QVERIFY(heading.rfind("\"Flock No\",\"Animal Iden\"", 0) == 0);
        QVERIFY2(row.rfind("\"1\",\"DAM-1\"", 0) == 0, row.c_str());
    }

    void theServiceRegisterReachesThePaperAndStaysOpen()
    {
        auto w = open("PrtServiceRegister");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Service Register (Open or Pregnant)..."));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "service-register-options.png"));
        const auto pdf = set().dir.path() / "service-register.pdf";
        set().port.clear();
        set().port.answerFile(pdf);
        savePreviews();
        // False here does not mean a refusal: the register prints but keeps its window open. The
        // PDF's text below proves that it printed.
        QVERIFY(!w->runPressed());
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Service Register - Open Animals")) &&
                     text.contains(QStringLiteral("DAM-1")),
                 qPrintable(text));
        QVERIFY(w->isVisible());
    }

    // The reproduction statistics open on the system's flock; a period
    // ending tomorrow is refused; a heat and service of DAM-1 without an
    // operator or sire print in the "not available" rows, read back from the
    // PDF; the window closes after the preview.
    void theReproductionStatisticsReachThePaper()
    {
        {
            // The heat ten days back and the service nine days back both fall within the period of
            // the last 30 days entered below. The sire is left as clear() set it, which puts the
            // service in the row without one.
            WriteScope scope(ctx());
            auto heat = ctx().access<ADREP02A>();
            heat->clear();
            heat.rec().OESNUMB = 9001;
            heat.rec().ANIMNUMB = 10;
            heat.rec().LACTNUMB = 2;
            heat.rec().OESDATE = Date::today().addDays(-10);
            heat.rec().OESCODE = flock_->code("OESC", "001");
            heat.rec().MATDATE = Date::today().addDays(-9);
            heat.rec().IMPREGNATION = flock_->code("IMPC", "001");
            QCOMPARE(heat->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        auto w = open("PrtReproductionStatistics");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Reproduction Statistics for a Specified Period..."));
        // These are the entry numbers of this window alone; the lists' filter block uses the
        // common::kBlock constants instead.
        enum : int { Flock = 1, Breed = 3, Start = 5, End = 6 };
        QCOMPARE(w->text(Flock), QStringLiteral("1"));
        w->setDate(Start, Date::today().addDays(-30));
        // Only the end date is wrong at this point, so the refusal can come from nothing else;
        // setting it to today is enough to let the same window run.
        w->setDate(End, Date::today().addDays(1));
        set().port.clear();
        QVERIFY(!w->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("The End Date cannot be a Date in the Future"));
        w->setDate(End, Date::today());
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "reproduction-statistics-options.png"));
        const auto pdf = set().dir.path() / "reproduction-statistics.pdf";
        set().port.clear();
        set().port.answerFile(pdf);
        savePreviews();
        QVERIFY(w->runPressed());
        // std::getenv gives null for an unset variable and a path cannot be built from null, so
        // the copy stays behind this check.
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / pdf.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Flock Reproduction Statistics")) &&
                     text.contains(QStringLiteral("Flock Operator not Available")),
                 qPrintable(text));
        QVERIFY2(test::pdfPageText(pdf, 2).contains(QStringLiteral("Service Sire Not Available")),
                 qPrintable(test::pdfPageText(pdf, 2)));
        QVERIFY(!w->isVisible());
        // The closed window still exists, as w owns it, so its entries can be read. The test never
        // typed a breed, so the window filled this one in.
        QCOMPARE(w->text(Breed).isEmpty(), false);
    }

    // The flock entry takes every flock number, 1 to 65535 (0: all flocks),
    // shows the highest whole, without a separator, and reads it back as left; a
    // number beyond it is refused with the range, the focus kept.
    void theFlockEntryTakesEveryFlockNumber()
    {
        {
            WriteScope scope(ctx());
            auto flock = ctx().access<HDATA01A>();
            flock->clear();
            flock.rec().HRDNUMB = 65535;
            // The name is what the checks below look for beside the number, showing that the entry
            // found the flock and did not merely keep the digits.
            flock.rec().HERDNAME = "Top Camp";
            QCOMPARE(flock->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        auto w = open("PrtReproductionStatistics");
        QVERIFY(w);
        // Qt gives a widget keyboard focus only in the active window, so without this wait the
        // focus moves and the hasFocus() check below would be unreliable.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        enum : int { Flock = 1, FlockName = 2, Breed = 3 };
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });   // no lookup is wanted here
        w->entry(Breed)->setText(QStringLiteral("000"));
        // Enters the flock entry, replaces its text and moves on to the breed, since the entry is
        // checked as it is left. A null QString leaves the text untouched, which an empty one
        // would not. Events are processed after each move so that work queued by the focus change
        // is done before the next step: after "70000" the focus is back on the flock by the time
        // the lambda returns.
        const auto leave = [&](const QString& typed) {
            w->entry(Flock)->setFocus();
            QCoreApplication::processEvents();
            if (!typed.isNull()) w->entry(Flock)->setText(typed);
            w->entry(Breed)->setFocus();
            QCoreApplication::processEvents();
        };
        set().port.clear();
        leave(QStringLiteral("70000"));
        QCOMPARE(set().port.lastMessage().text,
                 std::string("Flock Number takes a whole number from 0 to 65535, not \"70000\""));
        QVERIFY(w->entry(Flock)->hasFocus());
        set().port.clear();
        leave(QStringLiteral("65535"));
        QVERIFY(set().port.messages().empty());
        QCOMPARE(w->text(Flock), QStringLiteral("65535"));
        QCOMPARE(w->text(FlockName), QStringLiteral("Top Camp"));
        leave(QString());   // passing through again keeps the flock
        QCOMPARE(w->text(Flock), QStringLiteral("65535"));
        QCOMPARE(w->text(FlockName), QStringLiteral("Top Camp"));
        QVERIFY(set().port.messages().empty());
        // A flock not on file, its lookup cancelled, stands as typed.
        leave(QStringLiteral("9999"));
        // The driver installed above rejects the lookup dialog, which plays the part of the user
        // cancelling it.
        QCOMPARE(w->text(Flock), QStringLiteral("9999"));

        // So does the flock of the lists' filter block.
        auto list = open("PrtReproductionList");
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        list->tick(common::kBlockFlockTick)->click();
        list->entry(common::kBlockFlockNumber)->setFocus();
        QCoreApplication::processEvents();
        list->entry(common::kBlockFlockNumber)->setText(QStringLiteral("65535"));
        // Moving the focus to the breed's tick is what leaves the flock entry and sets off its
        // check.
        list->tick(common::kBlockBreedTick)->setFocus();
        QCoreApplication::processEvents();
        // The port was last cleared before 65535 was typed in the first window, so this count also
        // covers leaving 9999 there.
        QCOMPARE(set().port.messages().size(), std::size_t{0});
        QCOMPARE(list->text(common::kBlockFlockNumber), QStringLiteral("65535"));
    }

    void theMatingListRefusesARangeTheWrongWayRound()
    {
        auto w = open("PrtReadyForMatingAnimals");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Mating List..."));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "ready-for-mating-options.png"));
        w->tick(common::kBlockLactationTick)->click();
        // A minimum of 3 with a maximum of 2 is refused before the list is compiled. With both at
        // 3 the range is accepted, and the run goes on to report that it found no animals; DAM-1,
        // put in lactation 2 by initTestCase, lies outside that range.
        w->setText(common::kBlockMinLactation, QStringLiteral("3"));
        w->setText(common::kBlockMaxLactation, QStringLiteral("2"));
        set().port.clear();
        QVERIFY(!w->runPressed());
        QCOMPARE(set().port.lastMessage().text,
                 std::string("The Maximum Lactation Number cannot be\rSmaller then the Minimum Lactation Number."));
        w->setText(common::kBlockMaxLactation, QStringLiteral("3"));
        set().port.clear();
        QVERIFY(!w->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("There is not any Animals that can be Mated"));
        QVERIFY(w->isVisible());

        // The semen usage per sire: Print before a period has listed any sire says so.
        {
            // This procedure gives a MaintenanceBrowse, for which open() would return null, so the
            // factory is called directly and the result cast to its own type.
            const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("PrtSemenStockStatisticsperSire"));
            QVERIFY(factory);
            std::unique_ptr<ui::MaintenanceBrowse> sires(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*flock_->host, {})));
            QVERIFY(sires);
            sires->resize(1366, 700);
            sires->show();
            if (test::screenshotsWanted()) QVERIFY(test::screenshot(*sires, "semen-per-sire.png"));
            // The button is found by its caption, with the ampersand that marks its shortcut key,
            // so changing the caption or the shortcut breaks this lookup.
            QPushButton* print = test::RegistryFlock::button(*sires, QStringLiteral("&Print"));
            QVERIFY(print);
            set().port.clear();
            print->click();
            QCOMPARE(set().port.lastMessage().text, std::string("There is not any Inseminations for the Supplied Period"));
            QVERIFY(sires->isVisible());
        }

        const std::pair<const char*, const char*> others[] = {
            {"PrtSireRecommendations", "sire-recommendations-options.png"},
            {"PrtSemenStockStatistics", "semen-stock-options.png"},
            {"PrtRecordUpdateStatistics", "record-update-options.png"}};
        // These windows are only opened, not run: the loop shows that each name is registered and
        // gives a FilterWindow with a visible run button. Each is destroyed before the next one
        // opens.
        for (const auto& [procedure, shot] : others) {
            auto other = open(procedure);
            QVERIFY(other);
            QVERIFY(other->runButton()->isVisible());
            if (test::screenshotsWanted()) QVERIFY(test::screenshot(*other, shot));
        }
    }
};

}  // namespace vlk

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included at the
// end, after the definition it refers to.
VLK_QTEST_MAIN(vlk::MatingListWindowsTest)
#include "reproductionlistoptions_test.moc"
