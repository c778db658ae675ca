// The breeding reports' windows, opened from their procedures as the Reports
// menu does: a new user filters the registered notifications by flock and
// breed, compiles and prints them and finds them marked; the option windows
// compile on their worker into their own rows and print into the preview,
// whose PDF reads back; the protected export log and the refusals of bad
// input.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

#include "analyses/ui/breedingreports.h"
#include "common/ui/filterblockcells.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "exchange/ui/registryflock.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/refusedread.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;

namespace {

// The preview saved as a PDF (or printed into one) and closed; the box of
// named buttons answered with its first; every other dialog rejected.
struct Driver {
    std::filesystem::path printTo;
    bool print = false;
    int previews = 0;
    QStringList boxes;

    void install()
    {
        ui::setModalDriver([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                ++previews;
                if (print) preview->print();
                preview->accept();
            } else if (auto* printing = dynamic_cast<QPrintDialog*>(&dialog)) {
                printing->printer()->setOutputFormat(QPrinter::PdfFormat);
                printing->printer()->setOutputFileName(QString::fromStdString(printTo.string()));
                printing->done(QDialog::Accepted);
            } else if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
                boxes << box->text();
                box->buttons().front()->click();
            } else {
                dialog.reject();
            }
        });
    }
};

}  // namespace

class BreedingReportsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    test::QtDataSet& set() { return *flock_->set; }
    DataContext& ctx() { return flock_->ctx(); }
    QWidget* open(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        return factory ? (*factory)(*flock_->host, {}) : nullptr;
    }
    std::unique_ptr<ui::MaintenanceBrowse> openRegister(const char* procedure)
    {
        return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>(open(procedure)));
    }
    std::unique_ptr<ui::FilterWindow> openOptions(const char* procedure)
    {
        auto w = std::unique_ptr<ui::FilterWindow>(dynamic_cast<ui::FilterWindow*>(open(procedure)));
        if (w) {
            w->resize(1366, 700);
            w->show();
            QApplication::setActiveWindow(w.get());
        }
        return w;
    }
    // The button of that text the window shows (the kit's own Print is hidden).
    static QPushButton* button(ui::MaintenanceBrowse& w, const char* text)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QLatin1String(text) && b->isVisible()) return b;
        return nullptr;
    }
    // Each preview saved as a PDF (where the port's answered file says) and
    // closed; every other dialog refused.
    static void savePreviewsAsPdf()
    {
        test::driveModal<ui::ReportPreview>([](ui::ReportPreview& preview) {
            preview.saveAsPdf();
            preview.accept();
        });
    }
    Date lambDate(std::uint32_t number)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        return l->fetch(ADREP::BNOTNUMBK) == 0 ? l.rec().BNOTDATE : Date();
    }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("breedingreports");
        analyses::registerBreedingReportProcedures(ui::ProcedureRegistry::instance());
        WriteScope scope(ctx());
        flock_->addLambing(77, "LAMB-1", "002", "P");
        flock_->addLambing(78, "LAMB-2", "002", "E");
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
    void cleanupTestCase() { flock_.reset(); }

    // A new user types the flock and breed, compiles, selects the lambs and
    // prints them one line each: the form reads back from its PDF, and the
    // lambings printed stand transmitted with today's date; a second Print
    // finds nothing selected to print again.
    void aNewUserPrintsTheRegisteredNotificationsAndFindsThemMarked()
    {
        auto w = openRegister("PrtNotificationTransactionsRegistered");
        QVERIFY(w);
        w->resize(1366, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Notification Transactions"));
        QCOMPARE(w->model().rowCount(), 2);   // compiled at once on the system's flock and breed
        QVERIFY(w->progressBar());            // on the window's worker, under its bar
        // Every flock number is taken: 12345 finds its flock's name.
        {
            WriteScope scope(ctx());
            auto f = ctx().access<dict::HDATA01A>();
            f->clear();
            f.rec().HRDNUMB = 12345;
            f.rec().HERDNAME = "Far Camp";
            QCOMPARE(f->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        QApplication::setActiveWindow(w.get());
        set().port.clear();
        test::typeInto(w->headerEntry(1), QStringLiteral("12345"));
        test::leaveFor(w->headerEntry(1), w->headerEntry(2));
        QVERIFY(set().port.messages().empty());
        QCOMPARE(w->headerDescription(1), QStringLiteral("Far Camp"));
        w->setHeaderText(1, QStringLiteral("1"));
        w->setHeaderText(2, QStringLiteral("MER"));
        button(*w, "Compile")->click();
        QCOMPARE(w->model().rowCount(), 2);
        QCOMPARE(test::RegistryFlock::counter(*w, 0), QStringLiteral("2"));
        QCOMPARE(test::RegistryFlock::counter(*w, 1), QStringLiteral("(1)"));   // the printed medium
        button(*w, "Select LNT")->click();
        QCOMPARE(test::RegistryFlock::counter(*w, 1), QStringLiteral("(2)"));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "notification-register.png"));

        // A preview closed without printing marks nothing and says why.
        Driver driver;
        driver.install();
        set().port.clear();
        set().port.answer(Button::Yes);
        button(*w, "Print")->click();
        QCOMPARE(driver.previews, 1);
        QCOMPARE(set().port.lastMessage().text,
                 std::string("The Preview Report was cancelled and\rnone of the Lamb Notifications are considered\rto "
                             "be printed and is therefore not Flagged as such"));
        QCOMPARE(flock_->lambState(77), std::string("U"));
        QCOMPARE(flock_->lambState(78), std::string("U"));
        QCOMPARE(test::RegistryFlock::counter(*w, 1), QStringLiteral("(2)"));

        driver = Driver{};
        driver.print = true;
        driver.printTo = set().dir.path() / "lamb-forms.pdf";
        driver.install();
        set().port.clear();
        set().port.answer(Button::Yes);   // print in the order of the lamb date
        button(*w, "Print")->click();
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(driver.previews, 1);
        QCOMPARE(driver.boxes.size(), 1);   // one line or one page per lamb
        QVERIFY(set().port.lastMessage().text.find("Lamb Notifications Printed = 2") != std::string::npos);
        QCOMPARE(flock_->lambState(77), std::string("T"));
        QCOMPARE(flock_->lambState(78), std::string("T"));
        QCOMPARE(lambDate(77), Date::today());
        const QString form = test::pdfPageText(driver.printTo, 1);
        QVERIFY2(form.contains(QStringLiteral("LAMB NOTIFICATION")) && form.count(QStringLiteral("20/02/2024")) == 2,
                 qPrintable(form));
        QCOMPARE(test::RegistryFlock::counter(*w, 1), QStringLiteral("(0)"));

        set().port.clear();
        button(*w, "Select All")->click();
        button(*w, "Print")->click();
        QCOMPARE(set().port.lastMessage().text, std::string("There is not any Selected Transactions to print"));
    }

    // The lambing register: the dam's flock ticked fills in the only flock, a
    // start date in the future is refused as it is left, the compile runs on
    // the worker into the window's rows and the register reads back from its
    // PDF; the window closes after the preview.
    void theLambingRegisterCompilesAndPrintsItsPeriod()
    {
        auto w = openOptions("PrtLambingRegister");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Lambing Register..."));
        w->tick(common::kBlockFlockTick)->click();
        QCOMPARE(w->text(common::kBlockFlockNumber), QStringLiteral("1"));
        QCOMPARE(w->text(common::kBlockFlockName), QStringLiteral("Seven Hills"));
        enum : int { StartDate = 6, EndDate = 7 };   // the window's own entries
        set().port.clear();
        w->entry(StartDate)->setFocus();
        w->entry(StartDate)->setText(QStringLiteral("01/01/2099"));
        w->entry(EndDate)->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(set().port.lastMessage().text, std::string("The Period Start Date cannot be a Date in the Future"));
        w->setDate(StartDate, Date::fromYmd(2024, 2, 1));
        w->setDate(EndDate, Date::fromYmd(2024, 2, 29));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "lambing-register-options.png"));

        Driver driver;
        driver.install();
        const auto pdf = set().dir.path() / "lambing-register.pdf";
        set().port.clear();
        set().port.answerFile(pdf);
        savePreviewsAsPdf();
        QVERIFY(w->runPressed());
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Lambing Register")) && text.contains(QStringLiteral("DAM-1")),
                 qPrintable(text));
        QVERIFY(!w->isVisible());
    }

    // The progeny's required registration status ticked and typed narrows the
    // register to the lambings of that status: a status none of the period's
    // lambings holds finds none, theirs finds them.
    void theLambingRegisterListsOnlyTheStatusAskedFor()
    {
        auto w = openOptions("PrtLambingRegister");
        QVERIFY(w);
        enum : int { StatusTick = 1, StatusCode = 2, StartDate = 6, EndDate = 7 };
        const auto pdf = set().dir.path() / "lambing-register-status.pdf";
        savePreviewsAsPdf();
        w->tick(StatusTick)->click();
        const auto compileFor = [&](const QString& code) {
            w->entry(StatusCode)->clear();
            test::typeInto(w->entry(StatusCode), code);
            test::leaveFor(w->entry(StatusCode), w->runButton());
            w->setDate(StartDate, Date::fromYmd(2024, 2, 1));
            w->setDate(EndDate, Date::fromYmd(2024, 2, 29));
            set().port.clear();
            set().port.answerFile(pdf);
            return w->runPressed();
        };
        QVERIFY(!compileFor(QStringLiteral("001")));
        QCOMPARE(set().port.lastMessage().text, std::string("There is not any Births that Qualify"));
        QVERIFY(compileFor(QStringLiteral("003")));
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Req. Reg. Sts.:- Recorded Lamb")) && text.contains(QStringLiteral("DAM-1")),
                 qPrintable(text));
    }

    // A register whose rows cannot be read says the read's failure and ends,
    // never that nothing qualifies. The compile reads on a connection of its
    // own, which only a server's refusal reaches (the data folder's is its
    // connection's alone).
    void aRegisterThatCannotReadItsRowsSaysSoRatherThanThatNoneQualify()
    {
        if (!ctx().db().onServer()) QSKIP("the compile's own connection is refused on a server");
        auto w = openOptions("PrtLambingRegister");
        QVERIFY(w);
        enum : int { StartDate = 6, EndDate = 7 };
        w->setDate(StartDate, Date::fromYmd(2024, 2, 1));
        w->setDate(EndDate, Date::fromYmd(2024, 2, 29));
        set().port.clear();
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        {
            test::RefusedRead refused(ctx(), ADREP01A::decl());
            QVERIFY(refused.made());
            // Pressed as the user presses it: the press is the user action.
            w->runButton()->click();
        }
        QTRY_VERIFY2(!w->isVisible(), "the action ended, and its window with it");
        bool nothing = false;
        bool told = false;
        for (const auto& m : set().port.messages()) {
            nothing = nothing || m.text == "There is not any Births that Qualify";
            told = told || (m.caption == "Fatal Data Access Error..." && m.text.starts_with("Table: ADREP01A\r")
                            && m.text.ends_with("\rMessage: Unable to Read Relevant Table(s)"));
        }
        QVERIFY(!nothing && told);
    }

    // The tabular pedigrees of the whole flock compile and read back from
    // their PDF; the window stays open for another list.
    void theTabularPedigreeReachesThePaper()
    {
        auto w = openOptions("PrtTabularPedigreeList");
        QVERIFY(w);
        const auto pdf = set().dir.path() / "tabular-pedigree.pdf";
        set().port.clear();
        set().port.answerFile(pdf);
        savePreviewsAsPdf();
        w->runPressed();
        QVERIFY(std::filesystem::exists(pdf));
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Tabular Pedigree List")) && text.contains(QStringLiteral("DAM-1")),
                 qPrintable(text));
        QVERIFY(w->isVisible());
    }

    // A sire row ticked whose identity names no animal on file or nothing at
    // all shows its lookup as Compile is pressed, and left unchosen there
    // (the typed identity still shown) refuses the compile, the focus back on
    // the identity, where the compile ran for the animals without a sire on
    // record; a sire found compiles.
    void aSireRowWithoutASireChosenRefusesTheCompile()
    {
        struct SireRow {
            const char* procedure;
            const char* entry;   // as a refusal would name it
        };
        enum : int { SireTick = 1, SireIdentity = 2 };   // the first of each window's own controls
        for (const SireRow& row : {SireRow{"PrtServiceRegister", "Service Sire Iden"},
                                   SireRow{"PrtTabularPedigreeList", "Sire Identity"}}) {
            auto w = openOptions(row.procedure);
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            Driver driver;   // the lookups left unchosen, no preview printed
            driver.install();
            w->tick(SireTick)->click();
            // Typed, and Compile pressed straight away: the press checks it.
            const auto compileFor = [&](const QString& identity) {
                QApplication::setActiveWindow(w.get());
                w->entry(SireIdentity)->setFocus();
                w->entry(SireIdentity)->selectAll();
                QTest::keyClick(w->entry(SireIdentity), Qt::Key_Delete);
                QTest::keyClicks(w->entry(SireIdentity), identity);
                set().port.clear();
                return w->runPressed();
            };
            for (const QString& typed : {QStringLiteral("NOSUCH"), QString()}) {
                const std::uint64_t shown = ui::modalsRun();
                QVERIFY(!compileFor(typed));
                QCOMPARE(ui::modalsRun(), shown + 1);   // its lookup, cancelled
                QVERIFY(set().port.messages().empty());
                QCOMPARE(driver.previews, 0);
                QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(SireIdentity)));
            }
            compileFor(QStringLiteral("SIRE-1"));
            QVERIFY2(set().port.messages().empty() || set().port.lastMessage().text.rfind("There is not any", 0) == 0
                         || driver.previews == 1,
                     set().port.messages().empty() ? "" : set().port.lastMessage().text.c_str());
            QVERIFY(set().port.messages().empty() || set().port.lastMessage().text.find(row.entry) == std::string::npos);
            w->close();
        }
    }

    // An age typed past what its field holds (more months than 65535, which
    // the entry's figures allow) is refused as it is left, saying what the
    // entry takes, the focus kept there, where the register ran on the age
    // wrapped to one nobody typed; the oldest the field holds passes.
    void anAgePastItsFieldIsRefusedNeverWrapped()
    {
        enum : int { AgeTick = 4, MinAge = 5, MaxAge = 6 };
        auto w = openOptions("PrtServiceRegister");
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->tick(AgeTick)->click();
        const auto typeAndLeave = [&](int id, const QString& typed) {
            w->focus(id);
            QTest::keyClicks(w->entry(id), typed);
            set().port.clear();
            QTest::keyClick(w->entry(id), Qt::Key_Tab);
            QCoreApplication::processEvents();
        };
        for (const int id : {MinAge, MaxAge}) {
            typeAndLeave(id, QStringLiteral("70000"));
            QVERIFY(!set().port.messages().empty());
            QCOMPARE(set().port.lastMessage().text, std::string("Minimum takes a whole number from 0 to 65535, not \"70000\"")
                                                        .replace(0, 7, id == MinAge ? "Minimum" : "Maximum"));
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(id)));
            typeAndLeave(id, QStringLiteral("65535"));
            for (const auto& m : set().port.messages()) QFAIL(m.text.c_str());
        }
        w->close();
    }

    // A code row ticked with a code the system codes do not hold shows its
    // lookup as Compile is pressed, and left unchosen there (the code still
    // shown) refuses the compile, the focus back on the code, where the
    // register listed every lambing without a code; so does a blank code.
    void aCodeRowWithAnUnknownOrBlankCodeRefusesTheCompile()
    {
        enum : int { StatusTick = 1, StatusCode = 2, StartDate = 6, EndDate = 7 };
        struct CodeRow {
            int tick, entry;
        };
        for (const CodeRow& row : {CodeRow{common::kBlockGenderTick, common::kBlockGenderCode},
                                   CodeRow{StatusTick, StatusCode}}) {
            auto w = openOptions("PrtLambingRegister");
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            Driver driver;   // the lookups left unchosen, no preview printed
            driver.install();
            w->setDate(StartDate, Date::fromYmd(2024, 2, 1));
            w->setDate(EndDate, Date::fromYmd(2024, 2, 29));
            w->tick(row.tick)->click();
            const auto compileFor = [&](const QString& code) {
                QApplication::setActiveWindow(w.get());
                w->entry(row.entry)->setFocus();
                w->entry(row.entry)->selectAll();
                QTest::keyClick(w->entry(row.entry), Qt::Key_Delete);
                QTest::keyClicks(w->entry(row.entry), code);
                set().port.clear();
                return w->runPressed();
            };
            // A blank code too, required once its row is ticked.
            for (const QString& code : {QStringLiteral("9"), QString()}) {
                const std::uint64_t shown = ui::modalsRun();
                QVERIFY(!compileFor(code));
                QCOMPARE(ui::modalsRun(), shown + 1);   // its lookup, cancelled
                QVERIFY(set().port.messages().empty());
                QCOMPARE(driver.previews, 0);
                QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(row.entry)));
            }
            w->close();
        }
    }

    // A period without lambings tells so and keeps the window with its values;
    // the cancellation register stays open after its preview.
    void anEmptyPeriodKeepsTheWindowOpen()
    {
        auto w = openOptions("PrtLambingRegister");
        QVERIFY(w);
        enum : int { StartDate = 6, EndDate = 7 };
        w->setDate(StartDate, Date::fromYmd(2023, 1, 1));
        w->setDate(EndDate, Date::fromYmd(2023, 1, 31));
        set().port.clear();
        QVERIFY(!w->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("There is not any Births that Qualify"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->date(StartDate), Date::fromYmd(2023, 1, 1));

        auto c = openOptions("PrtCancellationRegister");
        QVERIFY(c);
        set().port.clear();
        QVERIFY(!c->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("There is not any Mortalities that Qualify"));
        QVERIFY(c->isVisible());
    }

    // The inter-lambing statistics refuse a lowest lactation below 2; the
    // tabular pedigrees and the progeny weaned open as the menu opens them.
    void theStatisticsRefuseWhatCannotHaveAnIlp()
    {
        auto w = openOptions("PrtInterLambingStatistics");
        QVERIFY(w);
        w->tick(common::kBlockLactationTick)->click();
        w->setText(common::kBlockMinLactation, QStringLiteral("1"));
        set().port.clear();
        QVERIFY(!w->runPressed());
        QVERIFY(set().port.lastMessage().text.rfind("A Minimum Lactation Number Smaller then \"2\" is not Realistic", 0)
                == 0);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "inter-lambing-options.png"));

        for (const char* procedure : {"PrtNumber_of_ProgenyWeaned", "PrtTabularPedigreeList"}) {
            auto other = openOptions(procedure);
            QVERIFY(other);
            QVERIFY(other->runButton()->isVisible());
        }
    }

    // The export log opens on the system's flock and breed with the member
    // number; with nothing waiting for the registry it tells so and closes.
    void theExportLogTellsWhenNothingWaits()
    {
        auto w = openOptions("PrtNotificationExportLog");
        QVERIFY(w);
        QCOMPARE(w->text(1), QStringLiteral("1"));
        QCOMPARE(w->text(3), QStringLiteral("MER"));
        {
            WriteScope scope(ctx());
            auto rows = ctx().access<ADREP01A>();
            rows->clear();
            rows->setOrder(ADREP::BNOTNUMBK);
            while (rows->next() == 0) {
                rows.rec().BNOTFLAG = "A";
                QCOMPARE(rows->update(), 0);
            }
            QCOMPARE(scope.commit(), 0);
        }
        set().port.clear();
        QVERIFY(w->runPressed());
        QCOMPARE(set().port.lastMessage().text,
                 std::string("There is not any Outstanding Printed/Exported\rNotification Transactions for the Flock/Breed"));
        QVERIFY(!w->isVisible());
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::BreedingReportsWindowTest)
#include "breedingreports_test.moc"
