// The stick reader's tag numbers imported as the Comms menu opens the window:
// the lifetime file chosen in the hand-held import folder, each tag written to
// its animal, the statistics told and the file moved to the archive.
#include <QPointer>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <fstream>
#include <memory>
#include <optional>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/globals.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "runtime/tablemanager.h"
#include "support/cancelonworker.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "readerfiles/ui/readerwindows.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

class TagNumberImportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    std::filesystem::path importFolder() const { return set_->dir.path() / "hhe-import"; }
    std::filesystem::path archiveFolder() const { return set_->dir.path() / "hhe-archive"; }

    std::string tagOf(std::uint32_t animal)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = animal;
        return a->fetch(ADAMD::ANIMNUMBK) == 0 ? a.rec().ELTNUMB : std::string("?");
    }

    ui::FilterWindow* open() { return test::openReaderWindow(set_->host, QStringLiteral("ImpElectronicNumbersTruTest")); }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::WindowTestSet>("tagimportwin");
        readerfiles::registerReaderFileProcedures(ui::ProcedureRegistry::instance());
        QVERIFY(test::useHandHeldFolders(*set_, importFolder(), archiveFolder()));
        for (std::uint32_t n = 1; n <= 3; ++n)
            QVERIFY(test::addTaggedAnimal(ctx(), n, "EWE-" + std::to_string(n), n == 3 ? "982000000000003" : ""));
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // A new user picks the lifetime file type, asks for every old tag to be
    // removed first and imports; the dialog starts in the import folder and
    // the program's own folder stays where it was.
    void aNewUserImportsTheLifetimeFile()
    {
        const auto file = importFolder() / "LIFETIME.CSV";
        std::ofstream(file, std::ios::binary) << "Lifetime export\r\nVID,EID\r\nEWE-1,982000000000001\r\n"
                                                 "EWE-2,982000000000002\r\n";
        // A row of another window's error log, in the frame's own work tables.
        auto log = ctx().access<WRKTAB01>();
        log->clear();
        log.rec().INTNUMB = 77;
        QCOMPARE(log->insert(), 0);
        const auto before = std::filesystem::current_path();
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        QVERIFY(test::screenshot(*w, "tagnumberimport.png"));
        auto update = w->control(2)->findChildren<QRadioButton*>();
        QCOMPARE(update.size(), 2);
        QVERIFY(!update[1]->isEnabled() || !w->control(2)->isEnabled());   // a session file may only update
        w->control(1)->findChildren<QRadioButton*>().value(1)->click();
        QVERIFY(w->control(2)->isEnabled());
        update[1]->click();
        set_->port.clear();
        set_->port.answerFile(file);
        w->runButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(!w || !w->isVisible());
        QCOMPARE(std::filesystem::current_path(), before);
        const auto entries = set_->port.entries();
        QVERIFY(!entries.empty());
        QCOMPARE(entries.front().startFolder, importFolder());
        bool told = false;
        for (const auto& e : set_->port.messages())
            told = told || e.text == "Animal Records Read\t- 2\rAnimal Records Updated\t- 2\rRecords Skipped (Errors)\t- 0";
        QVERIFY(told);
        QCOMPARE(tagOf(1), std::string("982000000000001"));
        QCOMPARE(tagOf(3), std::string(""));   // removed first
        QVERIFY(!std::filesystem::exists(file));
        log->clear();
        log.rec().INTNUMB = 77;
        QCOMPARE(log->fetch(WRK1::INTNUMBK), 0);   // the window emptied only its own
        QVERIFY(std::filesystem::exists(archiveFolder() / "LIFETIME.CSV"));
    }

    // A long file is read on the window's worker under its bar: Cancel as
    // the reading starts, or Escape once it is under way, stops it and the
    // window closes with every tag as it was, nothing told and the file left
    // in the import folder.
    void aCancelledImportKeepsEveryTag()
    {
        std::string text = "VID,EID\r\nEWE-1,982000000000011\r\n";
        for (int i = 0; i < 6000; ++i) text += "EWE-9," + std::to_string(982000000100000 + i) + "\r\n";
        const auto file = importFolder() / "LONG.CSV";
        std::ofstream(file, std::ios::binary) << text;
        const std::string tag1 = tagOf(1), tag3 = tagOf(3);
        for (const bool underWay : {false, true}) {
            QPointer<ui::FilterWindow> w = open();
            QVERIFY(w);
            QVERIFY(w->progressBar());
            set_->port.clear();
            set_->port.answerFile(file);
            test::StopTheWork stop(
                w, !underWay, [&] { w->cancelButton()->click(); },
                [&] { return w->working() && w->progressBar()->value() > 0 && !w->runButton()->isEnabled(); });
            w->runButton()->click();
            QTRY_VERIFY(!w || !w->isVisible());
            QCOMPARE(stop.moved, underWay);
            QCOMPARE(tagOf(1), tag1);
            QCOMPARE(tagOf(3), tag3);
            QVERIFY(std::filesystem::exists(file));
            QVERIFY(set_->port.messages().empty());
            test::endWindowTest();
        }
        std::filesystem::remove(file);
    }

    // Cancel leaves without importing; a cancelled file dialog closes the window.
    void cancelAndACancelledDialogLeave()
    {
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        w->cancelButton()->click();
        QVERIFY(!w || !w->isVisible());
        w = open();
        QVERIFY(w);
        set_->port.answerFile(std::nullopt);
        w->runButton()->click();
        QVERIFY(!w || !w->isVisible());
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::TagNumberImportWindowTest)
#include "tagnumberimport_test.moc"
