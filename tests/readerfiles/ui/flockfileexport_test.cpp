// The flock file for the stick reader exported as the Comms menu opens the
// window: the filters as a new installation proposes them, the reader named,
// Export writing the load file into the hand-held export folder.
#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <fstream>
#include <memory>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/globals.h"
#include "readerfiles/readerflockfile.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/modaldriver.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "readerfiles/ui/readerwindows.h"
#include "ui/filterwindow.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

class FlockFileExportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    std::filesystem::path exportFolder() const { return set_->dir.path() / "hhe-export"; }

    ui::FilterWindow* open() { return test::openReaderWindow(set_->host, QStringLiteral("ExpFlockInformationToTruTestStickReader")); }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::WindowTestSet>("flockexportwin");
        readerfiles::registerReaderFileProcedures(ui::ProcedureRegistry::instance());
        std::filesystem::create_directories(exportFolder());
        QVERIFY(test::setFolderPaths(ctx(), [&](SDDIR::Record& r) { r.HHEDIREXP = exportFolder().string(); }));
        auto dictionary = ctx().access<GDATA07A>();
        dictionary->clear();
        dictionary.rec().DICTNUMB = 901;
        dictionary.rec().DICTCODE = "TRU_TEST";
        dictionary.rec().DICTVER = "XRS2";
        QCOMPARE(dictionary->insert(), 0);
        auto reader = ctx().access<GDATA06A>();
        reader->clear();
        reader.rec().SENDNUMB = 901;
        reader.rec().SENDGROUP = "HAND_HELD_EQ";
        reader.rec().SENDNAME = "STICK READER";
        reader.rec().SENDVER = "2.1";
        reader.rec().DICTNUMB = 901;
        QCOMPARE(reader->insert(), 0);
        QVERIFY(test::addTaggedAnimal(ctx(), 1, "EWE-1", "1234"));
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // A new user names the reader and exports; a breed asked for without a
    // flock is refused by its box.
    void aNewUserExportsTheFlockFile()
    {
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        QCOMPARE(w->text(12), QStringLiteral("Include all Animals regardless of Flock Number"));
        w->tick(2)->click();   // the breed box
        QVERIFY(!w->tick(2)->isChecked());
        QVERIFY(test::screenshot(*w, "flockfileexport.png"));
        QApplication::setActiveWindow(w);
        w->entry(21)->setFocus();
        QTest::keyClicks(w->entry(21), QStringLiteral("stick reader"));
        set_->port.clear();
        w->runButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(!w || !w->isVisible());
        const auto file = exportFolder() / std::string(readerfiles::kReaderFlockFileName);
        std::ifstream in(file, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        QCOMPARE(text.substr(0, std::string(readerfiles::kReaderFlockHeading).size()),
                 std::string(readerfiles::kReaderFlockHeading));
        QVERIFY(text.find("\r\nEWE-1,000000000001234,DOP,") != std::string::npos);
        bool told = false;
        for (const auto& m : set_->port.messages()) told = told || m.caption == "Export Statistics...";
        QVERIFY(told);
    }

    // The flock entry takes a flock on file: a number past 65535 is refused
    // with the range, one of no flock opens the flocks to choose from, and
    // neither is taken under the name shown before.
    void theFlockEntryTakesAFlockOnFile()
    {
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tick(1)->click();
        QLineEdit* flock = w->entry(11);
        QVERIFY(flock->isEnabled());
        const QString shown = flock->text();
        const QString name = w->text(12);
        flock->setFocus();
        flock->setText(QStringLiteral("70000"));
        set_->port.clear();
        w->entry(21)->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(!set_->port.messages().empty());
        QVERIFY(set_->port.lastMessage().text.find("65535") != std::string::npos);
        QCOMPARE(w->text(12), name);

        QString offered;
        test::driveModal<ui::LookupWindow>([&offered](ui::LookupWindow& picker) { offered = picker.windowTitle(); });
        flock->setFocus();
        flock->setText(QStringLiteral("4464"));
        set_->port.clear();
        w->entry(21)->setFocus();
        QCoreApplication::processEvents();
        ui::setModalDriver({});
        QVERIFY(!offered.isEmpty());
        QCOMPARE(flock->text(), shown);
        QCOMPARE(w->text(12), name);
        w->cancelButton()->click();
        QVERIFY(!w || !w->isVisible());
    }

    // A gender code or a reader that is not on file opens its lookup; left
    // without a choice, the entry shows nothing, as nothing is what Export
    // then takes, not the text typed.
    void aLookupLeftUnchosenLeavesItsEntryEmpty()
    {
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        struct Case {
            int entry, next;
            const char* typed;
            int tick;   // the box ticked first, 0 for none
        };
        for (const Case& c : {Case{21, 11, "NO SUCH READER", 0}, Case{15, 21, "999", 3}}) {
            QApplication::setActiveWindow(w);   // back from the lookup before
            if (c.tick) w->tick(c.tick)->click();
            int offered = 0;
            test::driveModal<ui::LookupWindow>([&offered](ui::LookupWindow&) { ++offered; });
            QLineEdit* entry = w->entry(c.entry);
            entry->setFocus();
            entry->setText(QString::fromLatin1(c.typed));
            w->entry(c.next)->setFocus();
            QCoreApplication::processEvents();
            ui::setModalDriver({});
            QVERIFY2(offered == 1, (std::string(c.typed) + ": " + std::to_string(offered)).c_str());
            QCOMPARE(entry->text(), QString());
        }
        QCOMPARE(w->text(16), QString());
        QCOMPARE(w->text(22), QString());
        w->cancelButton()->click();
        QVERIFY(!w || !w->isVisible());
    }

    // Without a reader named, Export says so and the window stays open.
    void exportWithoutTheReaderIsRefused()
    {
        QPointer<ui::FilterWindow> w = open();
        QVERIFY(w);
        set_->port.clear();
        w->runButton()->click();
        QVERIFY(w->isVisible());
        const auto messages = set_->port.messages();
        QVERIFY(!messages.empty());
        QCOMPARE(messages.front().text,
                 std::string("You must Identify the Stick Reader Equipment\rthat are to recieve the TORVAN Data being Exported"));
        w->cancelButton()->click();
        QVERIFY(!w || !w->isVisible());
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::FlockFileExportWindowTest)
#include "flockfileexport_test.moc"
