// The sire recommendation batch's window: opened from its procedure as the
// Batch menu does, its kind chosen, the flock's ewes compiled, a ewe's first
// sire typed into the list and posted; search and replace, and Post refused
// without a code.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/records/sirerec.h"
#include "batch/ui/recordbatchwindows.h"
#include "batch/ui/batchwindowtest.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/HDATA01A.h"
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
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"
#include "ui/roweditor.h"

namespace vlk {

using namespace vlk::dict;
using namespace vlk::batch;

class SireRecWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    // The batch as the menu opens it: its kind chosen first (Next as it stands).
    std::unique_ptr<ui::FilterWindow> open()
    {
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* w = dynamic_cast<ui::FilterWindow*>(&dialog)) w->runPressed();
        });
        auto w = test::openBatch(set_->host, "BatchUpdateSireRecommendations");
        ui::setModalDriver({});
        return w;
    }
    static void activate(ui::FilterWindow& w) { QVERIFY(test::activate(w)); }
    // `byKey`: its Compile pressed by its access key, Alt+O.
    void compile(ui::FilterWindow& w, bool byKey = false)
    {
        ui::setModalDriver([byKey](QDialog& dialog) {
            auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!filter) return;
            if (!byKey) {
                filter->runPressed();
                return;
            }
            QApplication::setActiveWindow(filter);
            QVERIFY(QTest::qWaitForWindowActive(filter));
            QTest::keyClick(filter->focusWidget() ? filter->focusWidget() : filter, Qt::Key_O, Qt::AltModifier);
            QTRY_VERIFY(!filter->isVisible());
        });
        w.button(SireRecCompile)->click();
        ui::setModalDriver({});
        activate(w);
    }
    // The batch opened and its two ewes compiled; null when either failed.
    std::unique_ptr<ui::FilterWindow> openCompiled()
    {
        auto w = open();
        if (!w) return nullptr;
        activate(*w);
        compile(*w);
        if (w->list(SireRecRows)->model().rowCount() != 2) return nullptr;
        return w;
    }
    std::uint32_t add(std::uint32_t n, const char* iden, const char* gender)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        auto& r = a.rec();
        r.ANIMNUMB = n;
        r.HRDNUMB = 1;
        r.IDENNUMB = iden;
        r.BRDCODE = "DOP";
        r.STRUCTIDNO = "F";
        r.GENDER = common::FindSystemCode(ctx(), "GENC", "000", gender).number;
        r.INHRDSTATUS = common::FindSystemCode(ctx(), "CANC", "000", "000").number;
        r.BRTDATE = Date::today().addDays(-900);
        [&] { QCOMPARE(a->insert(), 0); }();
        return n;
    }

private slots:
    void initTestCase()
    {
        set_ = test::recordBatchSet("sirerecwindow");
        QVERIFY(set_);
        WriteScope scope(ctx());
        add(1, "EWE-1", "001");
        add(2, "EWE-2", "001");
        add(10, "RAM-10", "002");
        add(11, "RAM-11", "002");
        add(12, "RAM-12", "002");
        auto pedigree = ctx().access<ADATA01B>();   // RAM-12 sired EWE-1
        pedigree->clear();
        pedigree.rec().ANIMNUMB = 1;
        pedigree.rec().SIRENUMB = 12;
        QCOMPARE(pedigree->insert(), 0);
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // A new user recommends RAM-10 as the first sire of EWE-1 and posts.
    void aNewUserRecommendsASire()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = open();
        QVERIFY(w);
        activate(*w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update the Sire Recommendations..."));
        const auto options = w->control(SireRecType)->findChildren<QRadioButton*>();
        QVERIFY(options[1]->isChecked() && options[1]->isEnabled() && !options[0]->isEnabled());
        QCOMPARE(w->text(SireRecCode), QStringLiteral("001"));
        QCOMPARE(w->date(SireRecDate), Date::today());
        compile(*w);
        ui::ListPane* rows = w->list(SireRecRows);
        QCOMPARE(rows->model().rowCount(), 2);
        QCOMPARE(w->text(SireRecRecords), QStringLiteral("2"));

        rows->browse().setCurrentRow(0);   // EWE-1
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* first = row.cell(WRK2::SIREIDEN1);
            QLineEdit* second = row.cell(WRK2::SIREIDEN2);
            first->setFocus();
            first->selectAll();
            first->insert(QStringLiteral("ram-10"));
            second->setFocus();
            QCoreApplication::processEvents();
            second->insert(QStringLiteral("RAM-10"));
            QTest::keyClick(second, Qt::Key_Return);
            QCOMPARE(set_->port.lastMessage().text, std::string("RAM-10 Already used as 1st Recommended Sire"));
            second->selectAll();
            second->del();
            QTest::keyClick(second, Qt::Key_Return);
        });
        rows->editButton()->click();
        activate(*w);
        QCOMPARE(w->text(SireRecSelected), QStringLiteral("1"));
        QVERIFY(test::screenshot(*w, "sirerecbatch.png"));

        set_->port.answer(Button::Yes);
        w->runButton()->click();
        auto saved = ctx().access<ADREP03A>();
        QCOMPARE(saved->recordCount(), 1);
        saved->clear();
        saved->setOrder(ADRES::RECOTYPEANIMNUMBRECODATEK);
        QCOMPARE(saved->next(), 0);
        QCOMPARE(saved.rec().ANIMNUMB, 1u);
        QCOMPARE(saved.rec().SIRENUMB1, 10u);
        QCOMPARE(std::string(clip(saved.rec().RECOTYPE)), std::string("N"));
        QCOMPARE(w->text(SireRecPosted), QStringLiteral("1"));

        // Search and replace: RAM-10 becomes RAM-11 in every first choice.
        ui::setModalDriver([](QDialog& dialog) {
            auto* replace = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!replace) return;
            QApplication::setActiveWindow(replace);
            QVERIFY(QTest::qWaitForWindowActive(replace));
            replace->setText(ReplaceSearch, QStringLiteral("RAM-10"));
            replace->entry(ReplaceSearch)->setFocus();
            replace->entry(ReplaceBy)->setFocus();
            QCoreApplication::processEvents();
            replace->setText(ReplaceBy, QStringLiteral("RAM-11"));
            replace->entry(ReplaceSearch)->setFocus();
            QCoreApplication::processEvents();
            QVERIFY(test::screenshot(*replace, "sirerec-replace.png"));
            replace->runPressed();
            replace->reject();
        });
        w->button(SireRecReplace)->click();
        QCOMPARE(w->text(SireRecSelected), QStringLiteral("1"));
        auto row = w->procedure().context()->access<WRKTAB02>();
        row->clear();
        row.rec().INTNUMB = 1;
        QCOMPARE(row->fetch(WRK2::INTNUMBK), 0);
        QCOMPARE(row.rec().SIRENUMB1, 11u);
        QCOMPARE(row.rec().POSTED, std::uint8_t{0});
        w->close();
    }

    // The open row's second sire typed over; its cell.
    static QLineEdit* typeSecondSire(ui::RowEditor& row, const char* identity)
    {
        [&] { QTRY_VERIFY(row.isActiveWindow()); }();
        QLineEdit* second = row.cell(WRK2::SIREIDEN2);
        second->setFocus();
        QCoreApplication::processEvents();
        second->selectAll();
        second->insert(QString::fromLatin1(identity));
        return second;
    }
    std::size_t inbreedingQuestions() const
    {
        std::size_t n = 0;
        for (const auto& m : set_->port.messages()) n += m.text.starts_with("Potential In-Breeding Problem with: RAM-12");
        return n;
    }

    // EWE-1's own sire typed as her second choice is asked about as his cell
    // is left, and not again by Enter, which writes the row, nor by Post,
    // which posts him.
    void aRelativeIsAskedAboutOnceAndPosted()
    {
        auto w = open();
        QVERIFY(w);
        activate(*w);
        compile(*w, true);
        ui::ListPane* rows = w->list(SireRecRows);
        QCOMPARE(rows->model().rowCount(), 2);
        set_->port.clear();
        rows->browse().setCurrentRow(0);   // EWE-1
        bool written = false;
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QLineEdit* second = typeSecondSire(row, "RAM-12");
            set_->port.answer(Button::Yes);
            QTest::keyClick(second, Qt::Key_Tab);
            QCOMPARE(inbreedingQuestions(), std::size_t{1});
            QTest::keyClick(row.focusWidget(), Qt::Key_Return);
            written = row.response() == Response::Completed;
        });
        rows->editButton()->click();
        activate(*w);
        QVERIFY(written);
        QCOMPARE(inbreedingQuestions(), std::size_t{1});
        QCOMPARE(w->text(SireRecSelected), QStringLiteral("1"));

        set_->port.answer(Button::Yes);   // satisfied with the recommendations
        w->runButton()->click();
        QCOMPARE(inbreedingQuestions(), std::size_t{1});
        auto saved = ctx().access<ADREP03A>();
        saved->clear();
        saved.rec().RECOTYPE = "N";
        saved.rec().ANIMNUMB = 1;
        saved.rec().RECODATE = Date::today();
        QCOMPARE(saved->fetch(ADRES::RECOTYPEANIMNUMBRECODATEK), 0);
        QVERIFY(saved.rec().SIRENUMB1 == 12 || saved.rec().SIRENUMB2 == 12);
        QCOMPARE(w->text(SireRecPosted), QStringLiteral("1"));
        QCOMPARE(set_->port.unusedAnswers(), std::size_t{0});
        w->close();
    }

    // The posting runs on a worker under the window's bar: Cancel pressed
    // there as it starts stores no recommendation, and the window closes.
    void cancelWhileThePassPostsStoresNothing()
    {
        auto w = openCompiled();
        QVERIFY(w);
        ui::ListPane* rows = w->list(SireRecRows);
        for (const int at : {0, 1}) {
            rows->browse().setCurrentRow(at);
            test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
                QTest::keyClick(typeSecondSire(row, "RAM-11"), Qt::Key_Return);
            });
            rows->editButton()->click();
            activate(*w);
        }
        QCOMPARE(w->text(SireRecSelected), QStringLiteral("2"));
        const std::int64_t saved = ctx().access<ADREP03A>()->recordCount();

        test::CancelAsWorkStarts cancel;
        cancel.window = w.get();
        set_->port.answer(Button::Yes);   // satisfied with the recommendations
        set_->port.answer(Button::No);    // closing: not posted, and left so
        w->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(ctx().access<ADREP03A>()->recordCount(), saved);
    }

    // Post needs a recommendation code; Close with changed rows and no code
    // tells that nothing was posted.
    // The kind is chosen from the keyboard alone: the window opens on its
    // chosen option, and Enter there goes on as Next does.
    void theKindIsChosenAndTakenByEnter()
    {
        bool closedByEnter = false;
        ui::setModalDriver([&closedByEnter](QDialog& dialog) {
            auto* w = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!w) return;
            QVERIFY(test::activate(*w));
            QTRY_VERIFY(qobject_cast<QRadioButton*>(w->focusWidget()));
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
            closedByEnter = !w->isVisible();
        });
        auto w = test::openBatch(set_->host, "BatchUpdateSireRecommendations");
        ui::setModalDriver({});
        QVERIFY(w);
        QVERIFY(closedByEnter);
    }

    void postNeedsACode()
    {
        auto w = open();
        QVERIFY(w);
        activate(*w);
        compile(*w);
        w->entry(SireRecCode)->setFocus();
        QCoreApplication::processEvents();
        w->setText(SireRecCode, QStringLiteral("777"));
        ui::setModalDriver([](QDialog&) {});   // the code lookup cancelled
        w->entry(SireRecDate)->setFocus();
        QCoreApplication::processEvents();
        ui::setModalDriver({});
        w->runButton()->click();
        QCOMPARE(set_->port.lastMessage().text, std::string(NoSireRecCodeText));
        w->close();
    }

    // A ewe typed in whose identity one flock alone holds: her flock cell is
    // closed, so Tab out of the identity goes on to her first sire.
    void aTypedEwePassesHerFlockCell()
    {
        auto w = open();
        QVERIFY(w);
        activate(*w);
        ui::ListPane* rows = w->list(SireRecRows);
        bool driven = false;
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            driven = true;
            QLineEdit* identity = row.cell(WRK2::IDENNUMB);
            identity->setFocus();
            identity->selectAll();
            identity->insert(QStringLiteral("ewe-2"));
            QTest::keyClick(identity, Qt::Key_Tab);
            QCOMPARE(row.cell(WRK2::FLKNUMB)->text().trimmed(), QStringLiteral("1"));
            QVERIFY(!row.cell(WRK2::FLKNUMB)->isEnabled());
            QTRY_COMPARE(row.focusWidget(), row.cell(WRK2::SIREIDEN1));
            QTest::keyClick(row.focusWidget(), Qt::Key_Escape);
        });
        rows->insertButton()->click();
        QVERIFY(driven);
        w->close();
    }

    // A listed ewe's row opened for a change, by Edit or by Enter on the
    // list, starts on her first sire: her identity takes no typing and is
    // not checked, and what is typed goes to the sire.
    void aListedEweKeepsHerIdentity()
    {
        auto w = openCompiled();
        QVERIFY(w);
        ui::ListPane* rows = w->list(SireRecRows);
        for (const bool byEnter : {false, true}) {
            const std::string how = byEnter ? "Enter" : "Edit";
            rows->browse().setCurrentRow(0);   // EWE-1
            bool driven = false;
            test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
                QTRY_VERIFY(row.isActiveWindow());
                driven = true;
                QLineEdit* identity = row.cell(WRK2::IDENNUMB);
                QVERIFY2(!identity->isEnabled(), how.c_str());
                QCOMPARE(identity->text().trimmed(), QStringLiteral("EWE-1"));
                QTRY_COMPARE(row.focusWidget(), row.cell(WRK2::SIREIDEN1));
                QTest::keyClicks(row.focusWidget(), QStringLiteral("Z"));
                QCOMPARE(identity->text().trimmed(), QStringLiteral("EWE-1"));
                QCOMPARE(row.cell(WRK2::SIREIDEN1)->text().trimmed(), QStringLiteral("Z"));
                QTest::keyClick(row.focusWidget(), Qt::Key_Escape);
            });
            if (byEnter) {
                rows->browse().table()->setFocus();
                QTest::keyClick(rows->browse().table(), Qt::Key_Return);
            } else {
                rows->editButton()->click();
            }
            QVERIFY2(driven, how.c_str());
            activate(*w);
        }
        // A new row still takes the identity first.
        bool driven = false;
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            driven = true;
            QVERIFY(row.cell(WRK2::IDENNUMB)->isEnabled());
            QTRY_COMPARE(row.focusWidget(), row.cell(WRK2::IDENNUMB));
            QTest::keyClick(row.focusWidget(), Qt::Key_Escape);
        });
        rows->insertButton()->click();
        QVERIFY(driven);
        auto kept = w->procedure().context()->access<WRKTAB02>();
        kept->clear();
        kept.rec().INTNUMB = 1;
        QCOMPARE(kept->fetch(WRK2::INTNUMBK), 0);
        QCOMPARE(std::string(clip(kept.rec().IDENNUMB)), std::string("EWE-1"));
        w->close();
    }

    // A new user types a sire into a ewe's row and clicks Post with the row
    // still open: a sire the flock does not hold is told and the row stays
    // open, nothing posted; put right, the row is written and the click goes
    // on to the posting. The clicks come through the window, as the user's do.
    void postClickedWithTheRowOpenLeavesItFirst()
    {
        auto w = openCompiled();
        QVERIFY(w);
        ui::ListPane* rows = w->list(SireRecRows);
        set_->port.clear();
        const std::int64_t stored = ctx().access<ADREP03A>()->recordCount();
        QAbstractButton* post = w->runButton();
        const auto clickPost = [&] {
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, post->mapTo(w.get(), post->rect().center()));
        };
        rows->browse().setCurrentRow(1);   // EWE-2
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QLineEdit* second = typeSecondSire(row, "RAM-99");
            clickPost();
            QTRY_COMPARE(set_->port.lastMessage().text, std::string("Unable to read Master Animal record for this Animal"));
            QVERIFY(row.isVisible());
            QCOMPARE(row.focusWidget(), second);
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            second->selectAll();
            second->insert(QStringLiteral("RAM-11"));
            set_->port.answer(Button::Yes);   // satisfied with the recommendations
            clickPost();
            QTRY_VERIFY(!row.isVisible());
        });
        rows->editButton()->click();
        QTRY_COMPARE(w->text(SireRecPosted), QStringLiteral("1"));
        QCOMPARE(set_->port.unusedAnswers(), std::size_t{0});
        QCOMPARE(ctx().access<ADREP03A>()->recordCount(), stored + 1);
        w->close();
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::SireRecWindowTest)
#include "sirerec_test.moc"
