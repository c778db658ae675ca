// The lamb results intake from the Comms menu: the file-type window, the
// result file chosen, the transmitted lamb accepted, the summary told, and
// the results window left open until closed, its Print Detail previewing
// the accepted results.
#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "exchange/ui/exchangewindows.h"
#include "exchange/ui/registryflock.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "support/screenshot.h"
#include "support/qtransactionguard.h"
#include "ui/filterwindow.h"

namespace vlk {

class LambResultsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("lambresults");
        exchange::registerExchangeProcedures(ui::ProcedureRegistry::instance());
        flock_->addLambing(77, "LAMB-1", "002", "E", "T");
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase() { flock_.reset(); }

    void theMenuIntakeAcceptsTheLambAndLeavesItsResultsOpen()
    {
        const std::filesystem::path csv = flock_->set->dir.path() / "ELRT.CSV";
        std::ofstream(csv, std::ios::binary) << "BATCHNO,REFERENCE,REGNUMB,PROGIDEN,M_SECTION\r\n"
                                                "AMER0012345D012,77,,LAMB-1,\r\n";
        test::QtDataSet& set = *flock_->set;
        set.port.clear();
        QStringList windows;
        int previews = 0;
        ui::setModalDriver([&](QDialog& d) {
            auto* w = dynamic_cast<ui::FilterWindow*>(&d);
            if (!w) {
                ++previews;
                return d.reject();
            }
            windows << w->windowTitle();
            if (windows.size() == 1) return w->runButton()->click();   // Next, on the CSV file
            // The import runs on the window's worker once it stands, its
            // summary told before the window waits for the user.
            QVERIFY(w->progressBar());
            QTRY_VERIFY(!w->busy() && !set.port.messages().empty());
            if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "lamb-results.png"));
            w->runButton()->click();                                    // Print Detail: the window stays
            QVERIFY(w->isVisible());
            w->cancelButton()->click();
        });
        set.port.answerFile(csv);
        set.port.answer(Button::No);   // leave the file where it is
        QVERIFY(!flock_->host->startProcedure(QStringLiteral("ImpVozeLambNotificationResults")));
        QCOMPARE(set.port.unusedAnswers(), std::size_t{0});
        QCOMPARE(windows, (QStringList{QStringLiteral("Select Lamb Notification Results File Type..."),
                                       QStringLiteral("Import Voze Lamb Notification Results...")}));
        QCOMPARE(previews, 1);
        QCOMPARE(flock_->lambState(77), std::string("A"));
        bool told = false;
        for (const auto& m : set.port.messages())
            if (m.text.find("Lambing Records Updated\t= 1") != std::string::npos) {
                told = true;
                QCOMPARE(m.caption, std::string("Warning"));   // told as the import's messages are
                QVERIFY(m.icon == Icon::Exclamation);
            }
        QVERIFY(told);
        QVERIFY(std::filesystem::exists(csv));
    }

    // Close as the import's worker starts stops it: the window closes, the
    // lambing stands as it was, nothing is told and no archive move offered.
    void closeStopsTheImportWithNothingKept()
    {
        flock_->addLambing(78, "LAMB-2", "002", "E", "T");
        const std::filesystem::path csv = flock_->set->dir.path() / "ELRT2.CSV";
        std::ofstream(csv, std::ios::binary) << "BATCHNO,REFERENCE,REGNUMB,PROGIDEN,M_SECTION\r\n"
                                                "AMER0012345D012,78,,LAMB-2,\r\n";
        test::QtDataSet& set = *flock_->set;
        set.port.clear();
        set.port.answerFile(csv);
        QPointer<ui::FilterWindow> results;
        test::CancelAsWorkStarts stop;
        stop.press = [&results] { results->cancelButton()->click(); };
        bool closed = false;
        ui::setModalDriver([&](QDialog& d) {
            auto* w = dynamic_cast<ui::FilterWindow*>(&d);
            if (!w) return d.reject();
            if (w->windowTitle() != QStringLiteral("Import Voze Lamb Notification Results..."))
                return w->runButton()->click();
            results = w;
            QTRY_VERIFY(!w->isVisible());
            closed = true;
        });
        QVERIFY(!flock_->host->startProcedure(QStringLiteral("ImpVozeLambNotificationResults")));
        QVERIFY(closed);
        QCOMPARE(flock_->lambState(78), std::string("T"));
        QVERIFY(set.port.messages().empty());
        QCOMPARE(set.port.unusedAnswers(), std::size_t{0});
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::LambResultsWindowTest)
#include "lambresults_test.moc"
