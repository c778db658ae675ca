// The tag batch window as the Batch menu opens it: the reader's tag file
// imported into the window's rows, a tag typed into a row's tag cell and
// refused while it holds a letter, the new tags posted to the animals, and
// tags posted offered for printing and the rows for removal before another
// import, and tags not posted offered for posting as the window closes.
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <variant>
#include <string>

#include "batch/groups/tagbatch.h"
#include "batch/ui/groupbatchwindows.h"
#include "batchwindowfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/cancelonworker.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "support/tempdir.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "reportengine/viewreport.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

namespace vlk {

using namespace vlk::dict;

class TagBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    std::string tagOf(std::uint32_t n)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = n;
        return a->fetch(ADAMD::ANIMNUMBK) == 0 ? std::string(clip(a.rec().ELTNUMB)) : "?";
    }

    // The import's own window reads the file as it opens and closes once it
    // is read: true, once closed, when `dialog` is that window.
    static bool letTheImportRun(QDialog& dialog)
    {
        auto* f = dynamic_cast<ui::FilterWindow*>(&dialog);
        if (!f || f->windowTitle() != QStringLiteral("Import Tag Numbers Recorded by the Agrident APR600 Equipment..."))
            return false;
        // Its results are what the callers check.
        static_cast<void>(QTest::qWaitFor([f] { return !f->isVisible(); }, 20000));
        return true;
    }

private slots:
    void initTestCase()
    {
        set_ = test::groupBatchSet("tagbatchwindow");
        QVERIFY(set_);
        WriteScope scope(ctx());
        QCOMPARE(test::addEwes(ctx(), 1, 3, "EWE-3",
                               [](int, ADAMD::Record& r) { r.BRTDATE = Date::today().addDays(-800); }),
                 0);
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    void theImportedAndTypedTagsArePosted()
    {
        auto w = test::openBatchBrowse(set_->host, "BatchUpdateRFIDTagNumbers");
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update the RFID Tag Numbers"));

        const auto file = set_->dir.path() / "tags.csv";
        test::writeFile(file, "1,,,98200 0101,EWE-31,,,\n2,,,98200010A,EWE-32,,,\n3,,,982000103,EWE-33,,,\n");
        set_->port.answerFile(file);
        // The refused line is printed in the import's error log.
        std::string printed;
        ui::setModalDriver([&printed](QDialog& dialog) {
            if (letTheImportRun(dialog)) return;
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog))
                for (const reports::Page& page : preview->document().pages)
                    for (const reports::PageItem& item : page.items)
                        if (const auto* text = std::get_if<reports::TextItem>(&item)) printed += text->text + '\n';
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog); preview && std::getenv("VLK_SCREENSHOTS"))
                ui::writePdf(preview->document(), std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "tagimportlog.pdf");
            dialog.reject();
        });
        set_->port.answer(Button::No);  // the file stays where it is
        test::buttonOf(*w, QStringLiteral("&Import"))->click();
        const auto told = set_->port.messages();
        QVERIFY(told.size() >= 2);
        QCOMPARE(told[told.size() - 2].text,
                 std::string("Import Records Received\t= 3\rImport Records Recorded\t= 2\rRejected Records\t\t= 1"));
        QCOMPARE(told.back().text, std::string("Can the Imported File be Moved to the Archive Folder"));
        QVERIFY2(printed.find("The RFID Tag Number for this Animal is not Numeric (98200010A)") != std::string::npos,
                 printed.c_str());
        QVERIFY(printed.find("Import File: ") != std::string::npos);
        ui::setModalDriver({});
        QCOMPARE(w->model().rowCount(), 2);
        QCOMPARE(w->summary(0, 1)->text().trimmed(), QStringLiteral("2"));
        QCOMPARE(w->browse().currentRow(), 0);

        // The second row's tag typed anew: a letter is refused, figures taken.
        w->browse().setCurrentRow(1);
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* tag = row.cell(WRK2::ELTNUMB);
            QVERIFY(tag);
            tag->selectAll();
            tag->insert(QStringLiteral("98200010X"));
            QTest::keyClick(tag, Qt::Key_Return);
            QCOMPARE(set_->port.lastMessage().text, std::string("The EID/RFID Tag Number is not Numeric"));
            QCOMPARE(set_->port.lastMessage().caption, std::string("Warning..."));
            QCOMPARE(set_->port.lastMessage().icon, Icon::Exclamation);
            tag->selectAll();
            tag->insert(QStringLiteral("982000199"));
            QTest::keyClick(tag, Qt::Key_Return);
        });
        w->editButton()->click();
        QVERIFY(test::screenshot(*w, "tagbatch.png"));

        set_->port.answer(Button::Yes);  // satisfied the new tags can be posted
        test::buttonOf(*w, QStringLiteral("&Post"))->click();
        QCOMPARE(w->summary(0, 2)->text().trimmed(), QStringLiteral("2"));
        QCOMPARE(tagOf(1), std::string("982000101"));
        QCOMPARE(tagOf(3), std::string("982000199"));
        QCOMPARE(tagOf(2), std::string());

        // Print, All Animals: each identity beside its tag as now stored.
        std::string listed;
        ui::setModalDriver([&listed](QDialog& dialog) {
            if (auto* f = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                f->runPressed();
                return;
            }
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog))
                for (const reports::Page& page : preview->document().pages)
                    for (const reports::PageItem& item : page.items)
                        if (const auto* text = std::get_if<reports::TextItem>(&item)) listed += text->text + '\n';
            dialog.reject();
        });
        test::buttonOf(*w, QStringLiteral("P&rint"))->click();
        QVERIFY2(listed.find("EWE-31") != std::string::npos && listed.find("982000101") != std::string::npos,
                 listed.c_str());
        QVERIFY(listed.find("982000199") != std::string::npos);
        QVERIFY(listed.find("EWE-32") == std::string::npos);  // not a row of the list

        // Imported again: the tags posted are offered for printing, then the
        // rows left for removal; kept, nothing is imported.
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        set_->port.answer(Button::No);  // the changes not printed
        set_->port.answer(Button::No);  // the rows kept
        const std::size_t before = set_->port.entries().size();
        test::buttonOf(*w, QStringLiteral("&Import"))->click();
        const auto kept = set_->port.entries();
        QCOMPARE(kept.size(), before + 2);
        QCOMPARE(kept[before].text, std::string(batch::TagPrintQuestion));
        QCOMPARE(kept[before].icon, Icon::Exclamation);
        QCOMPARE(kept[before + 1].text, std::string("There is Animal Records in the Browse List...\r\rCan these "
                                                    "Records be Removed to Import new Information?"));
        QCOMPARE(kept[before + 1].icon, Icon::Question);
        QCOMPARE(w->model().rowCount(), 2);
        QCOMPARE(w->summary(0, 2)->text().trimmed(), QStringLiteral("2"));

        // Removed, the file's rows come in selected, the list at its first
        // row again; closing offers to post them, as a warning.
        w->browse().setCurrentRow(1);
        ui::setModalDriver([](QDialog& dialog) {
            if (!letTheImportRun(dialog)) dialog.reject();
        });
        set_->port.answer(Button::Yes);
        set_->port.answerFile(file);
        set_->port.answer(Button::No);  // the file stays where it is
        test::buttonOf(*w, QStringLiteral("&Import"))->click();
        QCOMPARE(w->summary(0, 1)->text().trimmed(), QStringLiteral("2"));
        QCOMPARE(w->summary(0, 2)->text().trimmed(), QStringLiteral("0"));
        QCOMPARE(w->browse().currentRow(), 0);
        ui::setModalDriver({});
        set_->port.answer(Button::No);
        w->closeButton()->click();
        const auto closed = set_->port.messages();
        QVERIFY(closed.back().text.starts_with("There is Newly Recorded Tags that was not Posted"));
        QCOMPARE(closed.back().icon, Icon::Exclamation);
    }

    // The file is read on the worker of the import's own window, under its
    // bar: Close pressed there as the lines are read stops the import, the
    // window closes, no line is listed and nothing is told or printed.
    void closeWhileTheFileIsReadListsNothing()
    {
        auto w = test::openBatchBrowse(set_->host, "BatchUpdateRFIDTagNumbers");
        QVERIFY(w);
        w->show();
        const auto file = set_->dir.path() / "longtags.csv";
        std::string lines;
        for (int n = 0; n < 20000; ++n)
            lines += std::to_string(n) + ",,,98200" + std::to_string(400000 + n) + ",EWE-3" + std::to_string(1 + n % 3) +
                     ",,,\n";
        test::writeFile(file, lines);
        set_->port.answerFile(file);
        bool pressed = false;
        QString caption;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* f = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!f) return dialog.reject();
            caption = f->windowTitle();
            // The click comes from the window's own wait, as the user's
            // would, once the lines are being read.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, f, [&] {
                if (pressed || !f->working() || f->progressBar()->value() < 10) return;
                pressed = true;
                f->cancelButton()->click();
            });
            watch.start(1);
            QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), 60000);
        });
        const std::size_t told = set_->port.messages().size();
        test::buttonOf(*w, QStringLiteral("&Import"))->click();
        ui::setModalDriver({});
        QVERIFY(pressed);
        QCOMPARE(caption, QStringLiteral("Import Tag Numbers Recorded by the Agrident APR600 Equipment..."));
        QCOMPARE(set_->port.messages().size(), told);
        QCOMPARE(w->model().rowCount(), 0);
        QCOMPARE(w->summary(0, 0)->text().trimmed(), QStringLiteral("0"));
        QCOMPARE(ctx().access<WRKTAB02>()->recordCount(), 0);
        w->closeButton()->click();
    }

    // Print's "Tag Number Changes" before any tag is posted says so, where
    // it did nothing at all; no preview opens.
    void printOfNoTagChangesSaysSo()
    {
        auto w = test::openBatchBrowse(set_->host, "BatchUpdateRFIDTagNumbers");
        QVERIFY(w);
        w->show();
        bool previewed = false;
        ui::setModalDriver([&previewed](QDialog& dialog) {
            if (auto* f = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                f->setChoice(1, 1);
                f->runPressed();
                return;
            }
            previewed = previewed || dynamic_cast<ui::ReportPreview*>(&dialog) != nullptr;
            dialog.reject();
        });
        const std::size_t told = set_->port.messages().size();
        test::buttonOf(*w, QStringLiteral("P&rint"))->click();
        ui::setModalDriver({});
        QVERIFY(!previewed);
        QCOMPARE(set_->port.messages().size(), told + 1);
        QCOMPARE(set_->port.lastMessage().text, std::string(reports::kNoRecordsText));
        w->closeButton()->click();
    }

    // The posting runs on the browse's worker under its bar: Close pressed
    // there as it starts tags nobody, and the window closes.
    void closeWhileTheTagsArePostedTagsNobody()
    {
        auto w = test::openBatchBrowse(set_->host, "BatchUpdateRFIDTagNumbers");
        QVERIFY(w);
        w->show();
        const auto file = set_->dir.path() / "moretags.csv";
        test::writeFile(file, "1,,,982000301,EWE-31,,,\n2,,,982000302,EWE-32,,,\n3,,,982000303,EWE-33,,,\n");
        set_->port.answerFile(file);
        ui::setModalDriver([](QDialog& dialog) {
            if (!letTheImportRun(dialog)) dialog.reject();
        });
        set_->port.answer(Button::No);  // the file stays where it is
        test::buttonOf(*w, QStringLiteral("&Import"))->click();
        ui::setModalDriver({});
        QCOMPARE(w->model().rowCount(), 3);
        QCOMPARE(w->summary(0, 1)->text().trimmed(), QStringLiteral("3"));
        const std::string tags[] = {tagOf(1), tagOf(2), tagOf(3)};

        test::CancelAsWorkStarts cancel;
        cancel.press = [&w] { w->closeButton()->click(); };
        set_->port.answer(Button::Yes);  // satisfied the new tags can be posted
        set_->port.answer(Button::No);   // closing: the tags not posted, and left so
        test::buttonOf(*w, QStringLiteral("&Post"))->click();
        QTRY_VERIFY(!w->isVisible());
        for (std::uint32_t n = 1; n <= 3; ++n) QCOMPARE(tagOf(n), tags[n - 1]);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::TagBatchWindowTest)
#include "tagbatch_test.moc"
