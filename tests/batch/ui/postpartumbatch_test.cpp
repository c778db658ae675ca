// The post-partum batch's window: opened as the Batch menu opens it, the
// ewes the attention list names for a post-partum examination gathered,
// found clean all at once, one of them for a recheck on her form with a
// treatment, and Post writing each examination; beside a PD results batch,
// each keeps its own rows.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/ui/batchwindowset.h"
#include "batch/ui/wholenumbercolumns.h"
#include "batch/ui/examinationwindows.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "reports/ui/pdfreadback.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/reportoptionswindow.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

namespace vlk {

using namespace vlk::dict;

class PostPartumBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BatchWindowSet> set_;
    using Set = test::BatchWindowSet;
    DataContext& ctx() { return set_->ctx(); }
    ScriptedUserPort& port() { return set_->set->port; }
    static QString shown(Date d) { return QString::fromStdString(Picture::parse("@d06")->format(d)); }

    static constexpr int kPPDate = 1, kActCode = 4, kActDesc = 5, kExaminer = 6, kTreatDate = 8, kTreatTime = 9,
                         kNextVet = 12;

    // The ewes that lambed (every second one) due for their post-partum
    // examination yesterday.
    void lambedEwesDue()
    {
        WriteScope scope(ctx());
        for (std::uint32_t n = 2; n <= Set::kEwes; n += 2) {
            auto e = ctx().access<ADATT01A>();
            e->clear();
            e.rec().ANIMNUMB = n;
            e.rec().SATTCODE = set_->code("ATTC", "PPE");
            e.rec().STRDUEDATE = Date::today().addDays(-1);
            QVERIFY(e->insert() == 0);
        }
        QVERIFY(set_->addOperator(5, "VET", "Doctor Vet", {"019", "007"}));
        QVERIFY(set_->addActivity(41, "PPE", "PP1", "Post partum check"));
        QVERIFY(set_->addItem(60, "OXY", "Oxytocin"));
        QVERIFY(set_->addFindingCodes());
        QVERIFY(scope.commit() == 0);
    }

    // The lambed ewes alone due for their examination on `due`.
    void onlyLambedEwesDueOn(Date due)
    {
        WriteScope scope(ctx());
        auto e = ctx().access<ADATT01A>();
        QVERIFY(e->removeAll() == 0);
        for (std::uint32_t n = 2; n <= Set::kEwes; n += 2) {
            e->clear();
            e.rec().ANIMNUMB = n;
            e.rec().SATTCODE = set_->code("ATTC", "PPE");
            e.rec().STRDUEDATE = due;
            QVERIFY(e->insert() == 0);
        }
        QVERIFY(scope.commit() == 0);
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::BatchWindowSet>("postpartumbatchwindow");
        batch::registerExaminationBatches(ui::ProcedureRegistry::instance());
        lambedEwesDue();
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // The results are typed in the list: a refused result keeps the user
    // there with the reason, a recheck opens the findings, a clean result
    // empties and closes them, a blank one takes the mark off; a double
    // click starts the edit too, and Escape leaves the row as it was; the
    // right-click offers the ewe's views.
    void theResultsAreTypedInTheList()
    {
        auto w = set_->openShown("BatchUpdatePostPartum");
        QVERIFY(w);
        QTRY_COMPARE(w->model().rowCount(), 3);
        w->sheet()->setCurrentIndex(0);
        std::function<void(ui::RowEditor&)> drive;
        int edits = 0;
        ui::setModalDriver([&](QDialog& d) {
            if (auto* row = dynamic_cast<ui::RowEditor*>(&d)) {
                ++edits;
                drive(*row);
            }
        });
        const auto leave = [](QLineEdit* cell, const char* text, Qt::Key key = Qt::Key_Tab) {
            cell->selectAll();
            cell->insert(QString::fromLatin1(text));
            QTest::keyClick(cell, key);
        };
        const auto stored = [&] {
            auto r = w->context().access<WRKTAB02>();
            r->clear();
            r->setOrder(WRK2::STRSORTK);
            r->next();
            return r.rec();
        };
        drive = [&](ui::RowEditor& row) {
            QLineEdit* result = row.cell(WRK2::PPRESULT);
            QLineEdit* exam = row.cell(WRK2::EXAMTYPE);
            QVERIFY(!exam->isEnabled());
            leave(result, "x");
            QVERIFY(QString::fromStdString(port().lastMessage().text)
                        .startsWith(QStringLiteral("Use one of the following PPE Result Codes:-")));
            QCOMPARE(row.focusWidget(), result);
            leave(result, "r");
            QCOMPARE(row.focusWidget(), exam);
            QCOMPARE(exam->text(), QStringLiteral("S"));
            leave(exam, "s");
            leave(row.cell(WRK2::UTERUSSTATUS), "1", Qt::Key_Return);
        };
        Set::press(*w, "Edit (In&line)", 0);
        WRK2::Record first = stored();
        QCOMPARE(QString::fromStdString(first.PPRESULT), QStringLiteral("R"));
        QCOMPARE(QString::fromStdString(first.EXAMTYPE), QStringLiteral("S"));
        QCOMPARE(QString::fromStdString(first.UTERUSSTATUS), QStringLiteral("001"));
        QCOMPARE(int{first.SELECTED}, 1);
        QCOMPARE(Set::counter(*w, 2), QStringLiteral("1"));

        drive = [&](ui::RowEditor& row) {
            QCOMPARE(row.cell(WRK2::UTERUSSTATUS)->text(), QStringLiteral("001"));
            leave(row.cell(WRK2::PPRESULT), "c");
            QVERIFY(!row.cell(WRK2::UTERUSSTATUS)->isEnabled());
            QCOMPARE(row.cell(WRK2::UTERUSSTATUS)->text(), QString());
            QTest::keyClick(row.cell(WRK2::EXAMTYPE), Qt::Key_Return);
        };
        Set::press(*w, "Edit (In&line)", 0);
        first = stored();
        QCOMPARE(QString::fromStdString(first.PPRESULT), QStringLiteral("C"));
        QCOMPARE(QString::fromStdString(first.UTERUSSTATUS), QString());
        QCOMPARE(first.UTERUSSTS, std::uint16_t{0});
        QCOMPARE(Set::counter(*w, 1), QStringLiteral("1"));
        QCOMPARE(Set::counter(*w, 2), QStringLiteral("0"));

        // A double click starts the edit; Escape leaves the row clean.
        drive = [&](ui::RowEditor& row) {
            leave(row.cell(WRK2::PPRESULT), "", Qt::Key_Escape);
        };
        QTableView* table = w->browse().table();
        w->browse().setCurrentRow(0);
        const QPoint at = table->visualRect(table->model()->index(0, 2)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(edits, 3);
        QCOMPARE(QString::fromStdString(stored().PPRESULT), QStringLiteral("C"));

        // From the keyboard: Alt+L edits the highlighted row.
        drive = [&](ui::RowEditor& row) { leave(row.cell(WRK2::PPRESULT), "", Qt::Key_Return); };
        w->browse().setCurrentRow(0);
        QVERIFY(Set::show(*w));
        QTest::keyClick(w->browse().table(), Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(edits, 4);
        first = stored();
        QCOMPARE(int{first.SELECTED}, 0);
        QCOMPARE(QString::fromStdString(first.EXAMTYPE), QString());
        QCOMPARE(Set::counter(*w, 1), QStringLiteral("0"));
        ui::setModalDriver({});

        // The right-click offers the ewe's views.
        QTest::mouseClick(table->viewport(), Qt::RightButton, {}, at);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("View Reproduction Statistics"));
        menu->close();
        port().answer(Button::No);
        w->closeButton()->click();
    }

    // A new user opens the batch, types the activity, vet and next visit,
    // gathers the ewes due, finds them all clean, sends one to a recheck on
    // her form with a treatment, and posts: every ewe has her examination,
    // the treated one her treatment, and the counters agree with the list.
    void aNewUserPostsTheExaminationsOfTheEwesDue()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = set_->openShown("BatchUpdatePostPartum");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update the Post Partum and/or Veterinary Examination Results..."));
        // The ewes due are listed as the window opens.
        QTRY_COMPARE(w->model().rowCount(), 3);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        QVERIFY(p);
        Set::type(*p, kActCode, QStringLiteral("pp1"), kExaminer);
        QCOMPARE(p->text(kActDesc), QStringLiteral("Post partum check"));
        Set::type(*p, kExaminer, QStringLiteral("vet"), kNextVet);
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kTreatTime);
        Set::type(*p, kTreatTime, QStringLiteral("09:00"), kActCode);
        Set::button(*w, QStringLiteral("Compile"))->click();
        QCOMPARE(w->sheet()->currentIndex(), 0);
        QCOMPARE(w->model().rowCount(), 3);
        QCOMPARE(p->text(kPPDate), shown(Date::today().addDays(-1)));
        // The examination and treatment dates are the gathered entries' due
        // date: the user reads them, Tab passes over them, none is typed.
        for (const int shownOnly : {kPPDate, kTreatDate}) {
            QLineEdit* field = p->entry(shownOnly);
            QVERIFY(field);
            QVERIFY(field->isReadOnly());
            QCOMPARE(field->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(p->text(kTreatDate), shown(Date::today().addDays(-1)));

        Set::press(*w, "Enter All Clean", 0);
        QCOMPARE(Set::counter(*w, 1), QStringLiteral("3"));
        // Her remarks typed last, past the findings a clean uterus closes.
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTest::keyClick(row.cell(WRK2::PPRESULT), Qt::Key_Tab);
            QTest::keyClick(row.cell(WRK2::EXAMTYPE), Qt::Key_Tab);
            QLineEdit* remarks = row.cell(ui::memoField(WRK2::Remarks));
            QCOMPARE(row.focusWidget(), remarks);
            remarks->insert(QStringLiteral("Uterus well involuted"));
            QVERIFY(test::screenshot(*w, "postpartumbatch-remarks.png"));
            QTest::keyClick(remarks, Qt::Key_Return);
        });
        Set::press(*w, "Edit (In&line)", 0);
        test::driveModal<ui::FilterWindow>([](ui::FilterWindow& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Capture Post Partum Examination Results"));
            for (QRadioButton* b : f.findChildren<QRadioButton*>())
                if (b->text() == QStringLiteral(" Recheck (Next Visit)")) b->click();
            f.tabs()->setCurrentIndex(1);
            for (QRadioButton* b : f.findChildren<QRadioButton*>())
                if (b->text().trimmed() == QStringLiteral("002 - UTS finding 002")) b->click();
            QVERIFY(test::screenshot(f, "postpartumbatch-examform.png"));
            f.runButton()->click();
        });
        Set::press(*w, "Edit (Form)", 1);
        QCOMPARE(Set::counter(*w, 1), QStringLiteral("2"));
        QCOMPARE(Set::counter(*w, 2), QStringLiteral("1"));
        test::driveModal<common::QueueTickList>([](common::QueueTickList& t) {
            t.selectAllButton()->click();
            t.okButton()->click();
        });
        w->following(0).insertButton()->click();
        QCOMPARE(w->following(0).model().rowCount(), 1);
        const QStringList narrow = test::narrowWholeNumberColumns(w->following(0).model());
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral(", "))));
        QVERIFY(test::screenshot(*w, "postpartumbatch-list.png"));
        Set::pageAnywhere(*w);
        QVERIFY(test::screenshot(*w, "postpartumbatch-particulars.png"));

        port().answer(Button::Yes);
        p->runButton()->click();
        auto rows = w->context().access<WRKTAB02>();
        rows->setPhysicalOrder();
        while (rows->next() == 0) QCOMPARE(int{rows.rec().POSTED}, 1);
        QCOMPARE(ctx().access<ADMED01F>()->recordCount(), std::int64_t{3});
        auto examined = ctx().access<ADMED01F>();
        examined->setPhysicalOrder();
        int remarked = 0;
        while (examined->next() == 0) remarked += examined.rec().Remarks == "Uterus well involuted";
        QCOMPARE(remarked, 1);
        // A posted ewe's remarks stay as posted.
        int edits = 0;
        ui::setModalDriver([&](QDialog& d) {
            if (auto* row = dynamic_cast<ui::RowEditor*>(&d)) {
                ++edits;
                row->reject();
            }
        });
        Set::press(*w, "Edit (In&line)", 0);
        ui::setModalDriver({});
        QCOMPARE(edits, 0);
        QCOMPARE(ctx().access<ADMED01B>()->recordCount(), std::int64_t{1});
    }

    // A post-partum batch and a PD results batch open together: each
    // gathers only its own rows.
    void twoOpenBatchesKeepTheirOwnRows()
    {
        auto pp = set_->open("BatchUpdatePostPartum");
        auto pd = set_->open("BatchUpdatePDResults");
        QVERIFY(pp && pd);
        QVERIFY(Set::show(*pp));
        Set::pageAnywhere(*pp);
        Set::button(*pp, QStringLiteral("Compile"))->click();
        pd->browse().refresh();
        QCOMPARE(pd->model().rowCount(), 0);
        QCOMPARE(Set::counter(*pd, 0), QStringLiteral("0"));
        QCOMPARE(Set::counter(*pp, 0), QString::number(pp->model().rowCount()));
    }

    // The posting runs on the window's worker once the question was
    // answered: Close pressed as the pass starts stops it with no activity
    // or examination recorded; the results are then offered as not posted.
    void closeWhileThePassPostsRecordsNothing()
    {
        onlyLambedEwesDueOn(Date::today().addDays(-2));
        auto w = set_->openShown("BatchUpdatePostPartum");
        QVERIFY(w);
        QTRY_COMPARE(w->model().rowCount(), 3);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        Set::type(*p, kActCode, QStringLiteral("pp1"), kExaminer);
        Set::type(*p, kExaminer, QStringLiteral("vet"), kNextVet);
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        Set::press(*w, "Enter All Clean", 0);
        const std::int64_t activities = ctx().access<ADMED01A>()->recordCount();
        const std::int64_t examinations = ctx().access<ADMED01F>()->recordCount();

        test::CancelAsWorkStarts cancel;
        cancel.press = [&w] { w->closeButton()->click(); };
        port().clear();
        port().answer(Button::Yes);  // satisfied with the results
        port().answer(Button::No);   // closing: the results not posted, and left so
        p->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(ctx().access<ADMED01A>()->recordCount(), activities);
        QCOMPARE(ctx().access<ADMED01F>()->recordCount(), examinations);
        QVERIFY(port().messages().size() >= 2);
        QVERIFY(port().messages().front().text.rfind("Are you Satisfied that you Record", 0) == 0);
        QVERIFY(port().messages().back().text.rfind("Post Partum Results were Captured but not Posted", 0) == 0);
    }

    // Print after Post shows the statistics of the ewes posted; the preview
    // closed without printing, leaving asks whether to print them.
    void printShowsTheStatisticsOfWhatWasPostedAndLeavingAsksAgain()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        const Date due = Date::today().addDays(-3);
        onlyLambedEwesDueOn(due);
        auto w = set_->openShown("BatchUpdatePostPartum");
        QVERIFY(w);
        QTRY_COMPARE(w->model().rowCount(), 3);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        // The activity the menu's statistics read the examinations of.
        QVERIFY(set_->addActivity(42, "PPE", "PPE", "Post partum examination"));
        Set::type(*p, kActCode, QStringLiteral("ppe"), kExaminer);
        Set::type(*p, kExaminer, QStringLiteral("vet"), kNextVet);
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        Set::press(*w, "Enter All Clean", 0);
        test::driveModal<ui::FilterWindow>([](ui::FilterWindow& f) {
            for (QRadioButton* b : f.findChildren<QRadioButton*>())
                if (b->text() == QStringLiteral(" Recheck (Next Visit)")) b->click();
            f.tabs()->setCurrentIndex(1);
            for (QRadioButton* b : f.findChildren<QRadioButton*>())
                if (b->text().trimmed() == QStringLiteral("002 - UTS finding 002")) b->click();
            f.runButton()->click();
        });
        Set::press(*w, "Edit (Form)", 1);
        port().answer(Button::Yes);
        p->runButton()->click();

        QString text;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            const auto pdf = test::writtenPdf(preview.document(), set_->set->dir.path(), "postpartumbatch-statistics.pdf");
            text = test::pdfPageText(pdf, 1);
            QVERIFY(test::screenshot(preview, "postpartumbatch-statistics.png"));
        });
        w->sheet()->setCurrentIndex(0);
        w->printButton()->click();
        VLK_VERIFY_SHOWS(text, QStringLiteral("Post Partum Examination Statistics"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Post Partum Statistics Applicable to the Examination on ") + shown(due));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Animals Examined :- +3"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Clean Animals :- +2"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Re-Check \\(Next Visit\\) :- +1"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Uterus Status Dissection"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("002 +UTS finding 002 +1"));

        port().answer(Button::No);
        w->closeButton()->click();
        QCOMPARE(port().lastMessage().text,
                 std::string("Post Partum Examination Results was Posted...\r\rTo print the Post Partum Statistics, "
                             "Answer \"Yes\"...\r        Otherwise it would be lost!"));
    }

    // The menu's statistics need the post-partum examination activity; with
    // it they ask for a period and count the examinations stored in it.
    void theMenusStatisticsPrintTheExaminationsOfAPeriod()
    {
        const ui::ProcedureRegistry::Action* run =
            ui::ProcedureRegistry::instance().action(QStringLiteral("PrintPPEBatchExaminationStatistics"));
        QVERIFY(run);
        const Date due = Date::today().addDays(-3);
        QString text;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* o = dynamic_cast<ui::ReportOptionsWindow*>(&dialog)) {
                QCOMPARE(o->windowTitle(), QStringLiteral("Print Post Partum Examination Statistics..."));
                o->setDate(0, due);
                o->setDate(1, due);
                QVERIFY(test::screenshot(*o, "ppebatchstatistics-period.png"));
                QVERIFY(o->runPressed());
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                const auto pdf = test::writtenPdf(preview->document(), set_->set->dir.path(), "ppebatchstatistics.pdf");
                text = test::pdfPageText(pdf, 1);
                preview->reject();
            }
        });
        (*run)(*set_->host);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Post Partum Statistics Applicable to Examinations from ") + shown(due) +
                                   QStringLiteral(" to ") + shown(due));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Animals Examined :- +3"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Clean Animals :- +2"));
    }

    // Print's count of the posted ewes runs on the window's worker: Close
    // pressed as it starts stops it with nothing previewed, and the window
    // closes with nothing more asked.
    void closeWhileTheStatisticsCountPrintsNothing()
    {
        // The ewes examined by the tests before are due again.
        {
            WriteScope scope(ctx());
            QVERIFY(ctx().access<ADMED01A>()->removeAll() == 0);
            QVERIFY(ctx().access<ADMED01F>()->removeAll() == 0);
            QVERIFY(scope.commit() == 0);
        }
        onlyLambedEwesDueOn(Date::today().addDays(-3));
        auto w = set_->openShown("BatchUpdatePostPartum");
        QVERIFY(w);
        QTRY_COMPARE(w->model().rowCount(), 3);
        ui::FilterWindow* p = Set::pageAnywhere(*w);
        Set::type(*p, kActCode, QStringLiteral("ppe"), kExaminer);
        Set::type(*p, kExaminer, QStringLiteral("vet"), kNextVet);
        Set::type(*p, kNextVet, shown(Date::today().addDays(30)), kActCode);
        Set::press(*w, "Enter All Clean", 0);
        port().answer(Button::Yes);
        p->runButton()->click();
        QTRY_VERIFY(!w->working());
        QCOMPARE(ctx().access<ADMED01A>()->recordCount(), 3);

        bool previewed = false;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview&) { previewed = true; });
        test::CancelAsWorkStarts cancel;
        cancel.press = [&w] { w->closeButton()->click(); };
        port().clear();
        w->sheet()->setCurrentIndex(0);
        w->printButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(!previewed);
        QVERIFY(port().messages().empty());
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::PostPartumBatchWindowTest)
#include "postpartumbatch_test.moc"
