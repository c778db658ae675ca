// The registered notification export's window: opened from its procedure as
// the Comms menu does, on the flock and breed of the system parameters and
// compiled at once, its rows marked, and exported into the registry's file
// with the rows and lambings marked transmitted.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <variant>
#include <fstream>
#include <memory>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "exchange/ui/exchangewindows.h"
#include "runtime/archive.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "exchange/ui/registryflock.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

class NotificationExportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    std::filesystem::path exportFolder_;
    test::QtDataSet& set() { return *flock_->set; }
    DataContext& ctx() { return flock_->ctx(); }
    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure) { return flock_->open(procedure); }
    std::string lambState(std::uint32_t number) { return flock_->lambState(number); }
    static QString counter(ui::MaintenanceBrowse& w, std::size_t n) { return test::RegistryFlock::counter(w, n); }
    static QPushButton* button(ui::MaintenanceBrowse& w, const QString& text)
    {
        return test::RegistryFlock::button(w, text);
    }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("notificationexport");
        exchange::registerExchangeProcedures(ui::ProcedureRegistry::instance());
        exportFolder_ = set().dir.path() / "studbook" / "out";
        WriteScope scope(ctx());
        auto paths = ctx().access<SDATA02A>();
        paths->setPhysicalOrder();
        QCOMPARE(paths->next(), 0);
        paths.rec().SOCDIREXP = exportFolder_.string();
        QCOMPARE(paths->update(), 0);
        flock_->addLambing(77, "LAMB-1", "002", "E");
        flock_->addLambing(78, "LAMB-ET", "004", "E");
        flock_->addLambing(79, "LAMB-P", "002", "P");
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        GBL.CURRENTLEVEL = 0;
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }
    void cleanupTestCase() { flock_.reset(); }

    // A new user opens the export on the system parameters' flock and breed,
    // finds its lambings compiled, adds the printed one with Select LNT and
    // exports: the file stands in the export folder, made on the way, and
    // the rows and lambings are marked transmitted.
    void aNewUserExportsTheFlocksLambings()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        GBL.CURRENTLEVEL = 1;
        auto w = open("ExpVozeLambNotificationTransactions");
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Export Lamb and/or Cancellation Notification Transactions..."));
        QCOMPARE(w->headerText(1), QStringLiteral("1"));
        QCOMPARE(w->headerDescription(1), QStringLiteral("Seven Hills"));
        QCOMPARE(w->headerText(2), QStringLiteral("MER"));
        QCOMPARE(w->model().rowCount(), 3);
        QCOMPARE(counter(*w, 0), QStringLiteral("3"));   // lambs
        QCOMPARE(counter(*w, 1), QStringLiteral("1"));   // selected: the electronic one
        QCOMPARE(counter(*w, 2), QStringLiteral("0"));

        // The embryo-transfer lamb is refused with its reason under the list.
        w->browse().setCurrentRow(test::RegistryFlock::rowOf(*w, "LAMB-ET"));
        QApplication::processEvents();
        QPlainTextEdit* reasons = w->memoBox(WRK2::Rejections);
        QVERIFY(reasons && reasons->toPlainText().contains(QStringLiteral("Embryo Transfer Lamb")));

        button(*w, QStringLiteral("Select LNT"))->click();
        QCOMPARE(counter(*w, 1), QStringLiteral("2"));

        QPushButton* exportButton = button(*w, QStringLiteral("Export"));
        QVERIFY(exportButton && exportButton->isEnabled());
        int previews = 0;
        ui::setModalDriver([&previews](QDialog& d) {
            ++previews;
            d.reject();
        });
        set().port.clear();
        set().port.answer(Button::Yes);   // make the export folder
        set().port.answer(Button::No);    // no hard copy
        set().port.answer(Button::Yes);   // print the log
        exportButton->click();
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(previews, 1);

        const Date today = Date::today();
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year(), today.month(), today.day());
        const std::filesystem::path file = exportFolder_ / ("ELNT0012345_" + std::string(date) + "_01MER012.TXT");
        QVERIFY2(std::filesystem::exists(file), file.string().c_str());
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QCOMPARE(text.size(), std::size_t{2 * 257});
        QCOMPARE(lambState(77), std::string("T"));
        QCOMPARE(lambState(79), std::string("T"));
        QCOMPARE(lambState(78), std::string("U"));
        QCOMPARE(counter(*w, 1), QStringLiteral("0"));
        QCOMPARE(counter(*w, 2), QStringLiteral("2"));
        QVERIFY(set().port.lastMessage().text.find("Lamb Notifications Exported = 2") != std::string::npos);

        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "notification-export.png"));
    }

    // Entries changed since the compile are refused until compiled again;
    // a hard copy of one line per lamb prints the lambs just exported.
    void aChangedBreedIsRefusedAndAHardCopyPrintsTheExportedLambs()
    {
        flock_->addLambing(80, "LAMB-2", "002", "E");
        auto w = open("ExpVozeLambNotificationTransactions");
        QVERIFY(w);
        w->show();
        QCOMPARE(w->model().rowCount(), 2);   // the new lamb and the refused embryo lamb
        int previews = 0;
        ui::setModalDriver([&previews](QDialog& d) {
            ++previews;
            d.reject();
        });
        w->setHeaderText(2, QStringLiteral("DOP"));
        set().port.clear();
        button(*w, QStringLiteral("Export"))->click();
        QVERIFY(set().port.lastMessage().text.find("Compile again before Exporting") != std::string::npos);
        QCOMPARE(lambState(80), std::string("U"));

        w->setHeaderText(2, QStringLiteral("MER"));
        set().port.clear();
        set().port.answer(Button::Yes);   // a hard copy
        set().port.answer(Button::Yes);   // one line per lamb
        set().port.answer(Button::No);    // no log
        button(*w, QStringLiteral("Export"))->click();
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(previews, 1);
        QCOMPARE(lambState(80), std::string("T"));
        QCOMPARE(counter(*w, 2), QStringLiteral("1"));
    }

    // Two open exports each compile and mark rows of their own.
    void twoOpenExportsKeepTheirOwnRows()
    {
        flock_->addLambing(81, "LAMB-4", "002", "E");
        auto first = open("ExpVozeLambNotificationTransactions");
        auto second = open("ExpVozeLambNotificationTransactions");
        QVERIFY(first && second);
        QCOMPARE(first->model().rowCount(), second->model().rowCount());
        QCOMPARE(counter(*first, 1), QStringLiteral("1"));
        button(*first, QStringLiteral("Deselect All"))->click();
        QCOMPARE(counter(*first, 1), QStringLiteral("0"));
        second->refreshSummaries();
        QCOMPARE(counter(*second, 1), QStringLiteral("1"));
    }

    // The registry answers the exported lambs with a zip; the user unpacks it
    // through the lamb results intake and finds them accepted.
    void theRegistrysResultZipAcceptsTheExportedLambs()
    {
        QCOMPARE(lambState(77), std::string("T"));
        const std::filesystem::path folder = set().dir.path() / "studbook" / "in";
        std::filesystem::create_directories(folder);
        {
            auto paths = ctx().access<SDATA02A>();
            paths->setPhysicalOrder();
            QCOMPARE(paths->next(), 0);
            paths.rec().SOCDIRIMP = folder.string();
            QCOMPARE(paths->update(), 0);
        }
        const std::filesystem::path csv = set().dir.path() / "ELRT.CSV";
        std::ofstream(csv, std::ios::binary) << "BATCHNO,REFERENCE,REGNUMB,PROGIDEN,M_SECTION\r\n"
                                                "AMER0012345D012,77,,LAMB-1,\r\n"
                                                "AMER0012345D012,79,,LAMB-P,\r\n";
        const std::filesystem::path zip = set().dir.path() / "ELRT.ZIP";
        QVERIFY(writeZipArchive(zip, {{"ELRT.CSV", csv}}).ok());
        QStringList windows;
        ui::setModalDriver([this, &windows](QDialog& d) {
            auto* w = dynamic_cast<ui::FilterWindow*>(&d);
            if (!w) return d.reject();
            windows << w->windowTitle();
            if (windows.size() > 1) {
                // The results window, once its import has run and told its summary: Close.
                QTRY_VERIFY(!w->busy() && !set().port.messages().empty());
                return w->cancelButton()->click();
            }
            w->setChoice(1, 0);                                          // unzip the supplied file first
            w->runButton()->click();
        });
        set().port.clear();
        set().port.answerFile(zip);
        set().port.answerFile(folder / "ELRT.CSV");
        set().port.answer(Button::No);   // leave the files where they are
        QVERIFY(!flock_->host->startProcedure(QStringLiteral("ImpVozeLambNotificationResults")));
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(windows.size(), 2);
        QCOMPARE(lambState(77), std::string("A"));
        QCOMPARE(lambState(79), std::string("A"));
        bool told = false;
        for (const auto& m : set().port.messages())
            told = told || m.text.find("Lambing Records Updated\t= 2") != std::string::npos;
        QVERIFY(told);
    }

    // The commercial twin opens from its own procedure.
    void theCommercialExportOpensWithItsCaption()
    {
        auto w = open("ExpGradeLambNotificationTransactions");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Export Commercial Animal Lamb and/or Cancellation Notification Transactions (Voze)..."));
        QCOMPARE(w->headerText(1), QStringLiteral("1"));
        QCOMPARE(w->model().rowCount(), 0);   // the flock's dams are registered, not commercial
    }

    // Compile runs on the window's worker under its bar: Close as it starts
    // stops it, the window closes with nothing asked or told, and the
    // lambings stand as they were.
    void closeStopsTheCompileAndTheWindowCloses()
    {
        for (const char* procedure : {"ExpVozeLambNotificationTransactions", "ExpGradeLambNotificationTransactions"}) {
            auto w = open(procedure);
            QVERIFY2(w, procedure);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            const std::string before = lambState(77);
            {
                test::CancelAsWorkStarts stop;
                stop.press = [&w] { w->closeButton()->click(); };
                button(*w, QStringLiteral("Compile"))->click();
            }
            QTRY_VERIFY2(!w->isVisible(), procedure);
            QVERIFY(!w->working());
            QCOMPARE(lambState(77), before);
        }
    }

    // Export writes on the window's worker once its questions were answered:
    // Close as it starts stops it, the window closes with nothing told, and
    // no lambing, counter or file is left of it.
    void closeStopsTheExportWithNothingExported()
    {
        flock_->addLambing(90, "LAMB-9", "002", "E");
        auto w = open("ExpVozeLambNotificationTransactions");
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(counter(*w, 1) != QStringLiteral("0"));
        std::filesystem::create_directories(exportFolder_);
        const auto files = [this] {
            return std::distance(std::filesystem::directory_iterator(exportFolder_), {});
        };
        const auto before = files();
        set().port.clear();
        set().port.answer(Button::No);   // no hard copy
        {
            test::CancelAsWorkStarts stop;
            stop.press = [&w] { w->closeButton()->click(); };
            button(*w, QStringLiteral("Export"))->click();
        }
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(lambState(90), std::string("U"));
        QCOMPARE(files(), before);
        // The hard-copy question was the last word: nothing told after.
        QVERIFY(set().port.lastMessage().text.find("Hard Copy") != std::string::npos);
    }

    // Both exports' flock entry takes every flock number whole, as typed;
    // the file keeps the registry's width and refuses what does not fit.
    void theFlockEntryTakesEveryFlockNumber()
    {
        for (const char* procedure : {"ExpVozeLambNotificationTransactions", "ExpGradeLambNotificationTransactions"}) {
            auto w = open(procedure);
            QVERIFY2(w, procedure);
            for (const char* flock : {"12", "123", "1234", "65535"}) {
                QLineEdit* entry = w->headerEntry(1);
                entry->clear();
                QTest::keyClicks(entry, QString::fromLatin1(flock));
                QCOMPARE(entry->text(), QString::fromLatin1(flock));
            }
        }
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::NotificationExportWindowTest)
#include "notificationexport_test.moc"
