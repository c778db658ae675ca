// The cancellation results intake from the Comms menu: the file-type window,
// the result file chosen in the import folder, the transmitted cancellation
// accepted, the summary told, the error log previewed, and the file moved
// into the archive folder.
#include <QApplication>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/SDATA02A.h"
#include "exchange/ui/exchangewindows.h"
#include "exchange/ui/registryflock.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "ui/filterwindow.h"

namespace vlk {

using namespace vlk::dict;

class CancellationResultsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("cancellationresults");
        exchange::registerExchangeProcedures(ui::ProcedureRegistry::instance());
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase() { flock_.reset(); }

    void theMenuIntakeAcceptsTheCancellationAndArchivesItsFile()
    {
        DataContext& ctx = flock_->ctx();
        const std::filesystem::path import = flock_->set->dir.path() / "SOC" / "IMPORT";
        const std::filesystem::path archive = import / "ARCHIVE";
        std::filesystem::create_directories(archive);
        {
            auto paths = ctx.access<SDATA02A>();
            paths->setPhysicalOrder();
            QCOMPARE(paths->next(), 0);
            paths.rec().SOCDIRIMP = import.string();
            paths.rec().SOCDIRARC = archive.string();
            QCOMPARE(paths->update(), 0);
            auto a = ctx.access<ADATA01A>();
            a.rec().ANIMNUMB = 10;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            a.rec().INHRDSTATUS = flock_->code("CANC", "013");
            a.rec().OUTDATE = Date::fromYmd(2024, 3, 1);
            QCOMPARE(a->update(), 0);
            auto h = ctx.access<ADHIS01A>();
            h->clear();
            h.rec().HISNUMB = 90;
            h.rec().ANIMNUMB = 10;
            h.rec().CANCODE = flock_->code("CANC", "013");
            h.rec().TRNDATE = Date::fromYmd(2024, 3, 1);
            h.rec().CNOTFLAG = "T";
            QCOMPARE(h->insert(), 0);
        }
        const std::filesystem::path csv = import / "ECNR0012345.CSV";
        std::ofstream(csv, std::ios::binary) << "PAR_CODE,COMP_NR,NEW_ID,CANCEL_DATE,PASS_CULL,REASON_1\r\n"
                                                "12345,1230,DAM-1,2024-03-01,,\r\n"
                                                "12345,999999,GONE,2024-03-01,,\r\n";
        int previews = 0;
        QStringList windows;
        ui::setModalDriver([&previews, &windows](QDialog& d) {
            if (auto* w = dynamic_cast<ui::FilterWindow*>(&d)) {
                windows << w->windowTitle();
                if (windows.size() == 1) return w->runButton()->click();   // Next, on the CSV file
                // The import runs on the window's worker under its bar; the
                // window closes once its summary and error log are told.
                QVERIFY(w->progressBar());
                QTRY_VERIFY(!w->isVisible());
                return;
            }
            ++previews;
            d.reject();
        });
        test::QtDataSet& set = *flock_->set;
        set.port.clear();
        set.port.answerFile(csv);
        set.port.answer(Button::Yes);   // move it to the archive folder
        QVERIFY(!flock_->host->startProcedure(QStringLiteral("ImpVozeCancellationResults")));
        QCOMPARE(set.port.unusedAnswers(), std::size_t{0});
        QCOMPARE(windows, (QStringList{QStringLiteral("Select Cancellation Notification Results File Type..."),
                                       QStringLiteral("Import Voze Cancellation Notification Results")}));
        auto h = ctx.access<ADHIS01A>();
        h.rec().HISNUMB = 90;
        QCOMPARE(h->fetch(ADHIS::HISNUMBK), 0);
        QCOMPARE(std::string(h.rec().CNOTFLAG), std::string("A"));
        QCOMPARE(previews, 1);   // the error log of the unknown animal
        // The summary is told as the import's messages are: a warning box.
        bool told = false;
        for (const auto& m : set.port.messages())
            if (m.text.find("Historical Records Updated\t= 1") != std::string::npos) {
                told = true;
                QCOMPARE(m.caption, std::string("Warning"));
                QVERIFY(m.icon == Icon::Exclamation);
            }
        QVERIFY(told);
        QVERIFY(std::filesystem::exists(archive / "ECNR0012345.CSV"));
        QVERIFY(!std::filesystem::exists(csv));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::CancellationResultsWindowTest)
#include "cancellationresults_test.moc"
