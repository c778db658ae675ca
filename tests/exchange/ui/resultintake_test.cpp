// The result intakes' file-type windows and the intake run from them: the
// choice each window opens on, Next going on with the choice shown, Cancel
// leaving the intake, and a zip that cannot be unpacked importing nothing.
#include <QApplication>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "dictionary/generated/SDATA02A.h"
#include "exchange/ui/exchangewindows.h"
#include "runtime/archive.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/filterwindow.h"

namespace vlk {

using namespace vlk::dict;

// Runs the file-type window and a whole intake with a modal driver pressing the buttons, on one
// data set shared by the tests. The driver has to be installed before the call that opens the
// window, because that call comes back only once the window is closed. The intake gets a lambda as
// its importer, which merely records that it was reached.
class ResultIntakeWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

private slots:
    void initTestCase() { set_ = std::make_unique<test::QtDataSet>("resultintake"); }
    void cleanup()
    {
        // A driver left over from a failed test would otherwise answer the next test's window.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase() { set_.reset(); }

    void eachWindowOpensOnItsChoiceAndCancelLeaves()
    {
        struct Case {
            exchange::IntakeKind kind;
            const char* caption;
            int opensOn;   // 0 unzip, 1 the CSV file
        };
        for (const Case& c : {Case{exchange::IntakeKind::Cancellations, "Select Cancellation Notification Results File Type...", 1},
                              Case{exchange::IntakeKind::Lambs, "Select Lamb Notification Results File Type...", 1},
                              Case{exchange::IntakeKind::AnimalInformation, "Select Animal Information File Type...", 0}}) {
            QString caption;
            // No choice has the number -1, so a driver that never ran shows up as a mismatch
            // below. The comparisons stand outside the lambda because a failing QCOMPARE returns
            // only from the function it is in.
            int shown = -1;
            test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& w) {
                caption = w.windowTitle();
                shown = w.choice(1);
                w.runButton()->click();
            });
            const std::optional<bool> unzip = exchange::chooseResultFileType(c.kind, {}, nullptr);
            QCOMPARE(caption, QString::fromLatin1(c.caption));
            QCOMPARE(shown, c.opensOn);
            QVERIFY(unzip.has_value());
            // Choice 0 comes back as true and choice 1 as false: the lamb window opens on 1, so
            // pressing Next at once gives false.
            QCOMPARE(*unzip, c.opensOn == 0);

            test::driveModal<ui::FilterWindow>([](ui::FilterWindow& w) { w.cancelButton()->click(); });
            // Cancel gives an empty optional, which a caller must keep apart from false, the
            // answer for the CSV file.
            QVERIFY(!exchange::chooseResultFileType(c.kind, {}, nullptr).has_value());
        }
    }

    // A zip without a CSV entry is told and nothing reaches the importer.
    void aZipWithoutCsvImportsNothing()
    {
        const std::filesystem::path folder = set_->dir.path() / "SOC" / "IMPORT";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "readme.txt") << "hello";
        const std::filesystem::path zip = set_->dir.path() / "results.zip";
        QVERIFY(writeZipArchive(zip, {{"readme.txt", folder / "readme.txt"}}).ok());
        {
            auto paths = set_->ctx->access<SDATA02A>();
            paths->setPhysicalOrder();
            QCOMPARE(paths->next(), 0);
            // This folder is expected again at the end, as the one the file selection starts in.
            paths.rec().SOCDIRIMP = folder.string();
            QCOMPARE(paths->update(), 0);
        }
        test::driveModal<ui::FilterWindow>([](ui::FilterWindow& w) {
            // The lamb window opens on the CSV file, so the zip has to be chosen before Next.
            w.setChoice(1, 0);
            w.runButton()->click();
        });
        // Cleared first, so that the front entry checked below belongs to this intake.
        set_->port.clear();
        set_->port.answerFile(zip);
        bool imported = false;
        const std::uint32_t changed = exchange::runIntake(*set_->ctx, exchange::IntakeKind::Lambs, {}, nullptr,
                                                          [&imported](const std::filesystem::path&) {
                                                              imported = true;
                                                              return std::uint32_t{1};
                                                          });
        // The importer would have returned 1, so 0 shows, along with the flag, that its count
        // never came in.
        QCOMPARE(changed, std::uint32_t{0});
        QVERIFY(!imported);
        QVERIFY(set_->port.lastMessage().text.find("Unzip Operation was NOT Successful") != std::string::npos);
        QCOMPARE(set_->port.entries().front().startFolder, folder);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::ResultIntakeWindowTest)
#include "resultintake_test.moc"
