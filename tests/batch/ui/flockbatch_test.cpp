// The flock-number batch window as the Batch menu opens it: the mob compiled,
// marked and moved to another flock with the move written into the remarks,
// and a move date left blank refused before anything is asked or written.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

#include <memory>
#include <string>

#include "batch/groups/flockbatch.h"
#include "batch/ui/groupbatchwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "batchwindowfixture.h"
#include "batch/ui/batchwindowtest.h"
#include "support/cancelonworker.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browsemodel.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

// Drives the flock-number batch window through Compile, Select All and Post by pressing its
// buttons, then reads the animal table to see what was really written. The cases share one data
// set, built once in initTestCase with three ewes in flock 1, and Qt runs them in the order they
// are declared. The print and cancel cases leave the ewes in flock 1, while the last one moves
// them to flock 2, so a case that needs them unmoved belongs above it. The filter and posting
// windows are modal: each driver is set before the button that opens its window is pressed.
class FlockBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    // Fetches the ewe anew by her number on each call and hands back a copy, so a check sees the
    // table as it stands after a posting, not what the list shows.
    ADAMD::Record animal(std::uint32_t n)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = n;
        // A failing QCOMPARE executes a bare return, which a function returning a record cannot
        // hold. Inside the lambda it leaves only the lambda: the test is marked failed, yet the
        // record is still returned.
        [&] { QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0); }();
        return a.rec();
    }

private slots:
    void initTestCase()
    {
        set_ = test::groupBatchSet("flockbatchwindow");
        QVERIFY(set_);
        QCOMPARE(test::addFlockBreedRow(ctx(), 2, 2, "DOP"), 0);
        WriteScope scope(ctx());
        auto f = ctx().access<HDATA01A>();
        // Flock 1 is where the ewes stand and 2 is where they go. 65535 is the highest number a
        // std::uint16_t holds, there to be typed in the posting window with its name, "Far flock".
        for (std::uint16_t n : {1, 2, 65535}) {
            f->clear();
            f.rec().HRDNUMB = n;
            f.rec().HERDNAME = n == 1 ? "Home flock" : n == 2 ? "Hill flock" : "Far flock";
            QCOMPARE(f->insert(), 0);
        }
        // Ewes 1 to 3, born 800 days back and so well before the move date of three days ago that
        // is posted below.
        QCOMPARE(test::addEwes(ctx(), 1, 3, "EWE-2",
                               [](int, ADAMD::Record& r) { r.BRTDATE = Date::today().addDays(-800); }),
                 0);
        QCOMPARE(scope.commit(), 0);
    }
    // Qt calls this after each case, a failed one included.
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // Print before anything is moved says so, as the other batches' Print
    // does, where it did nothing at all; no preview opens.
    void printWithNothingPostedSaysSo()
    {
        auto w = test::openBatchBrowse(set_->host, "BatchUpdateFlockNumbers");
        QVERIFY(w);
        w->show();
        QVERIFY(test::printSaysNoRecords(*test::buttonOf(*w, QStringLiteral("P&rint")), *set_));
        w->closeButton()->click();
    }

    // The move runs on a worker under the posting window's bar: Cancel
    // pressed there as it starts moves nobody, and the window goes back to
    // the list with every ewe still marked.
    void cancelWhileTheMobIsMovedMovesNobody()
    {
        auto w = test::openBatchBrowse(set_->host, "BatchUpdateFlockNumbers");
        QVERIFY(w);
        w->show();
        test::CancelAsWorkStarts cancel;
        // A failed check inside the driver returns from the driver alone. This flag is set on its
        // last line, so the check after Post proves that the whole drive was run.
        bool left = false;
        // One driver answers both windows and tells them apart by title: Compile opens the filter,
        // which is run as it stands, and Post opens the posting window.
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& f) {
            QTRY_VERIFY(f.isActiveWindow());
            if (f.windowTitle() == QStringLiteral("Filter Flock Number Records...")) {
                f.runPressed();
                return;
            }
            QVERIFY(f.progressBar());
            // Only the flock is typed here; the move date and the box for saving the previous
            // flock stay untouched, unlike in the next case.
            test::typeAndLeave(test::entryOf(f, QStringLiteral("New Flock No .:")), QStringLiteral("2"));
            // Set only now, when the filter's own run is over, so that the cancel is aimed at the
            // posting.
            cancel.window = &f;
            f.runPressed();
            QTRY_VERIFY(!f.isVisible());
            left = true;
        });
        test::buttonOf(*w, QStringLiteral("&Compile"))->click();
        QCOMPARE(w->model().rowCount(), 3);
        test::buttonOf(*w, QStringLiteral("Select All"))->click();
        // Scripted before the press, because the question comes up while the click on Post is
        // still being handled.
        set_->port.answer(Button::Yes);
        test::buttonOf(*w, QStringLiteral("&Post"))->click();
        QVERIFY(left);
        for (std::uint32_t n = 1; n <= 3; ++n) QCOMPARE(animal(n).HRDNUMB, 1);
        // Counter 1 holds the ewes marked and counter 2 those posted: 3 and 0 after the cancel,
        // against 3 posted in the next case.
        QCOMPARE(w->summary(0, 1)->text().trimmed(), QStringLiteral("3"));
        QCOMPARE(w->summary(0, 2)->text().trimmed(), QStringLiteral("0"));
    }

    void theMobMovesToAnotherFlockWithTheMoveInItsRemarks()
    {
        auto w = test::openBatchBrowse(set_->host, "BatchUpdateFlockNumbers");
        QVERIFY(w);
        w->resize(1366, 740);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update the Flock Numbers"));
        const Date moved = Date::today().addDays(-3);
        // The same string is typed as the move date and expected in the remarks, so both ends of
        // the test use one date format.
        const QString date = QString::fromStdString(
            std::string(clip(Picture::parse("@d06")->format(static_cast<std::int64_t>(moved.count())))));
        int postings = 0;
        // Copied as soon as the refusal is given, since the port's last message is replaced by
        // whatever is told or asked later.
        std::string refusal;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& f) {
            QTRY_VERIFY(f.isActiveWindow());
            if (f.windowTitle() == QStringLiteral("Filter Flock Number Records...")) {
                f.runPressed();
                return;
            }
            QCOMPARE(f.windowTitle(), QStringLiteral("Post the new Flock Number"));
            ++postings;
            // Every flock number can be typed, 65535 too.
            QLineEdit* flock = test::entryOf(f, QStringLiteral("New Flock No .:"));
            test::typeAndLeave(flock, QStringLiteral("65535"));
            // Moving the focus on makes the flock entry finish its work: all five digits must
            // still stand there, and the flock's name must have been looked up.
            test::entryOf(f, QStringLiteral("Move Date .:"))->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(flock->text(), QStringLiteral("65535"));
            QCOMPARE(f.text(2), QStringLiteral("Far flock"));
            test::typeAndLeave(flock, QStringLiteral("2"));
            // Found by its whole text, the leading blank included. A click toggles the box, so
            // this counts on it being unticked when the window opens.
            for (QCheckBox* box : f.findChildren<QCheckBox*>())
                if (box->text() == QStringLiteral(" Save Previous Flock Number")) box->click();
            // A blank move date is refused before the question.
            QVERIFY(!f.runPressed());
            // The refused run leaves the window open, so the same driver goes on to type the date
            // and run it again.
            refusal = set_->port.lastMessage().text;
            test::typeAndLeave(test::entryOf(f, QStringLiteral("Move Date .:")), date);
            QVERIFY(test::screenshot(f, "flockbatchpost.png"));
            QVERIFY(f.runPressed());
        });
        test::buttonOf(*w, QStringLiteral("&Compile"))->click();
        QCOMPARE(w->model().rowCount(), 3);
        test::buttonOf(*w, QStringLiteral("Select All"))->click();
        set_->port.answer(Button::Yes);
        test::buttonOf(*w, QStringLiteral("&Post"))->click();
        // The refusal and the second run happened in one window. A count of 0 would mean that the
        // driver never came to the posting window.
        QCOMPARE(postings, 1);
        QCOMPARE(refusal, std::string("A value is required for: Move Date"));
        QCOMPARE(w->summary(0, 2)->text().trimmed(), QStringLiteral("3"));
        for (std::uint32_t n = 1; n <= 3; ++n) {
            const ADAMD::Record a = animal(n);
            QCOMPARE(a.HRDNUMB, 2);
            // The whole remark is compared, so each ewe must carry exactly one move, from 1 to 2,
            // with the date as typed.
            QCOMPARE(std::string(clip(a.Remarks)), "Animal was moved from Flock: 1 to 2 on " + date.toStdString());
        }
        QVERIFY(test::screenshot(*w, "flockbatch.png"));

        // Compiled anew, the moves posted are offered for printing first, as a warning.
        set_->port.answer(Button::No);
        test::buttonOf(*w, QStringLiteral("&Compile"))->click();
        const auto asked = set_->port.messages();
        // Looks through all the messages rather than the last one, so another message told after
        // the question does no harm.
        const auto print = std::find_if(asked.begin(), asked.end(), [](const ScriptedUserPort::Entry& m) {
            return m.text == batch::FlockPrintQuestion;
        });
        QVERIFY(print != asked.end());
        QCOMPARE(print->icon, Icon::Exclamation);
        QCOMPARE(print->defaultButton, unsigned(Button::Yes));
    }
};

}  // namespace vlk

// Stands outside the namespace because it defines main. The moc include below it is needed because
// the Q_OBJECT class is declared in a source file, not in a header.
VLK_QTEST_MAIN(vlk::FlockBatchWindowTest)
#include "flockbatch_test.moc"
