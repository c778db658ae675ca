// The fertility analysis browse opened as the Reports menu opens it: a new
// user compiles an analysis in the compile window (on the worker), finds
// its groups and sires in the lists, prints it into the preview and deletes
// it; the compile window refuses a period too short.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "analyses/ui/flockanalyses.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA11A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/globals.h"
#include "exchange/ui/registryflock.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/exportfolder.h"
#include "support/formfocus.h"
#include "support/ownerandclerk.h"
#include "support/tempdir.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;

// The tests drive the analysis browses by clicking their own buttons, while a modal driver set per
// test plays the user in whatever dialog a click opens. One flock, built once, serves them all,
// and they run in the order declared here. Record counts are checked as absolute numbers, so a
// test that compiles a fertility analysis has to delete it again before the next one counts.
class FertilityAnalysisWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    DataContext& ctx() { return flock_->ctx(); }

    // Stores one service of animal 10 by sire 11, with its pregnancy result dated 35 days after
    // the service. A service 200 days ago is thus diagnosed 165 days ago. It opens no write scope
    // of its own: the caller holds one and commits it. A failed check here leaves only this
    // helper, with the test already marked as failed.
    void serve(std::uint32_t number, Date date, bool pregnant)
    {
        auto h = ctx().access<ADREP02A>();
        h->clear();
        h.rec().OESNUMB = number;
        h.rec().ANIMNUMB = 10;
        h.rec().LACTNUMB = 1;
        h.rec().OESDATE = date;
        h.rec().MATDATE = date;
        h.rec().SIRENUMB = 11;
        h.rec().PDDATE = date.addDays(35);
        h.rec().PDRESULT = pregnant ? 1 : 0;
        QCOMPARE(h->insert(), 0);
    }
    // The button of that text the window shows (the kit's own Print is hidden).
    static QPushButton* button(ui::MaintenanceBrowse& w, const char* text)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QLatin1String(text) && b->isVisible()) return b;
        return nullptr;
    }
    // The menu a right click on the list's first row shows, or null.
    static QMenu* rightClick(ui::MaintenanceBrowse& w)
    {
        QTableView* table = w.browse().table();
        // Only the release of the right button is sent, at the centre of the first cell, so the
        // list needs at least one row. The search below starts once this call returns, which means
        // it finds a menu that is shown without blocking.
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, table->visualRect(w.model().index(0, 0)).center());
        for (QMenu* m : w.findChildren<QMenu*>())
            if (m->isVisible()) return m;
        return nullptr;
    }
    // The menu a supervisor's right click shows, after a clerk's showed none.
    QMenu* supervisorMenu(ui::MaintenanceBrowse& w)
    {
        // Null stands for each way this can fail: a login refused, a menu shown to the clerk, or
        // none shown to the supervisor. One check of the result therefore covers both users. The
        // supervisor is still logged in when this returns.
        AccessControl& access = flock_->set->owner();
        // The order of the two conditions matters: the click is made only once the clerk is logged
        // in, so it is the clerk's rights that are tried.
        if (access.logIn("CLERK", test::ClerkPassword) != AccessResult::Ok || rightClick(w)) return nullptr;
        if (access.logIn("BOSS", test::OwnerPassword) != AccessResult::Ok) return nullptr;
        return rightClick(w);
    }
    // Counts the whole table, whatever the flock or breed, through a fresh access on each call.
    std::size_t analyses()
    {
        auto h = ctx().access<HDATA02A>();
        return static_cast<std::size_t>(h->recordCount());
    }

private slots:
    void initTestCase()
    {
        // The flock comes first because ctx() reaches through it, and it must be there before any
        // window is opened on its host.
        flock_ = std::make_unique<test::RegistryFlock>("fertilityanalysis");
        analyses::registerFlockAnalysisProcedures(ui::ProcedureRegistry::instance());
        // All dates are counted back from today, so that the services stay inside the period of
        // 365 days compiled later, whenever the tests run.
        const Date today = Date::today();
        WriteScope scope(ctx());
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 10;
        // The record is read before it is changed, so that the update writes back its other fields
        // as they were.
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().LACTNUMB = 1;
        // The dates fit together: with the last lambing 250 days ago, the services fall 50 and 71
        // days after it. The second, 179 days ago, lies 279 days before the lambing expected in
        // 100 days, and it is the one stored as pregnant.
        a.rec().LASTCALFDATE = today.addDays(-250);
        a.rec().PREGSTATUS = 1;
        a.rec().EXPCALFDATE = today.addDays(100);
        QCOMPARE(a->update(), 0);
        // The pedigree names the same sire, 11, as both services do.
        auto pedigree = ctx().access<ADATA01B>();
        pedigree->clear();
        pedigree.rec().ANIMNUMB = 10;
        pedigree.rec().SIRENUMB = 11;
        QCOMPARE(pedigree->insert(), 0);
        serve(1, today.addDays(-200), false);
        serve(2, today.addDays(-179), true);
        // The animal, its pedigree and both services are committed together.
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        // The driver goes first: the tests' lambdas hold references to local variables that are
        // gone once the test has returned, and closing a window below could still raise a dialog.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // A check that fails returns from its test at once, so windows may still be open here and
        // would otherwise disturb the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
    void cleanupTestCase() { flock_.reset(); }

    void aNewUserCompilesBrowsesPrintsAndDeletes()
    {
        // The browse must start empty here, as no test before this one has compiled anything.
        auto w = flock_->open("BrwFlockFertilityAnalysis");
        QVERIFY(w);
        w->resize(1366, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Browse Flock Fertility Analysis Records"));
        QCOMPARE(w->model().rowCount(), 0);

        int compiles = 0, previews = 0;
        QString shortPeriod;
        // The click on Compile returns only when its dialog has ended, so the counters and texts
        // captured here can be checked directly after it. A check that fails inside the lambda
        // leaves the lambda alone, not the test.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* f = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                ++compiles;
                QCOMPARE(f->windowTitle(), QStringLiteral("Compile the Flock Fertility Analysis"));
                QCOMPARE(f->text(1), QStringLiteral("1"));
                QCOMPARE(f->text(2), QStringLiteral("Seven Hills"));
                QCOMPARE(f->text(3), QStringLiteral("MER"));
                // The length is the difference between the dates, not a count of both end days:
                // from 89 days ago to today makes 89, one short of the lowest allowed.
                f->setText(5, QString::fromStdString(formatPicture(Date::today().addDays(-89), "@d06")));
                // Emptied just before the press, so that a message found afterwards can only come
                // from that press.
                flock_->set->port.clear();
                f->runButton()->click();   // 89 days: refused, the window stays
                // The text is taken only if there is one. Had the short period been accepted,
                // shortPeriod would stay empty and the comparison after the dialog would fail.
                if (!flock_->set->port.messages().empty())
                    shortPeriod = QString::fromStdString(flock_->set->port.lastMessage().text);
                // 365 days lies within the 90 to 366 allowed and reaches back past both services,
                // so the second press compiles in the same window.
                f->setText(5, QString::fromStdString(formatPicture(Date::today().addDays(-365), "@d06")));
                QVERIFY(test::screenshot(*f, "fertility-compile.png"));
                f->runButton()->click();
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                ++previews;
                preview->accept();
            } else if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
                box->buttons().front()->click();
            }
        });
        button(*w, "Compile")->click();
        QCOMPARE(compiles, 1);
        QCOMPARE(shortPeriod, QStringLiteral("The Analysis Period (89) Should be Between 90 and 366 days"));
        QCOMPARE(analyses(), std::size_t{1});
        QCOMPARE(w->model().rowCount(), 1);
        // All six lists that follow the highlighted analysis are counted, but only the rows of the
        // first two are checked.
        QCOMPARE(w->followingCount(), std::size_t{6});
        QCOMPARE(w->following(0).model().rowCount(), 2);   // Ewes, Total Flock
        QCOMPARE(w->following(1).model().rowCount(), 1);   // SIRE-1
        QVERIFY(test::screenshot(*w, "fertility-browse.png"));

        flock_->set->port.clear();
        button(*w, "Print")->click();
        QCOMPARE(previews, 1);
        button(*w, "Print Stipulations")->click();
        QCOMPARE(previews, 2);

        flock_->set->port.clear();
        // The confirmation takes its answer from the port, so the Yes has to be waiting before the
        // delete is run.
        flock_->set->port.answer(Button::Yes);
        QCOMPARE(w->run(Request::Delete), Response::Completed);
        // The next test relies on this empty table when it expects exactly one analysis.
        QCOMPARE(analyses(), std::size_t{0});
    }

    // A flock the flocks do not hold, its lookup cancelled, is no flock to
    // compile: Compile keeps the window open on the flock and stores
    // nothing, and once a flock of the data set is chosen it compiles.
    void aFlockLeftUnchosenIsNotCompiled()
    {
        auto w = flock_->open("BrwFlockFertilityAnalysis");
        QVERIFY(w);
        w->show();
        int lookups = 0;
        bool stayed = false, onTheFlock = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* f = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                f->setText(5, QString::fromStdString(formatPicture(Date::today().addDays(-365), "@d06")));
                // Flock 7 is not on file, so leaving the entry brings up the lookup, which the
                // last branch of this driver rejects.
                test::typeInto(f->entry(1), QStringLiteral("7"));
                test::leaveFor(f->entry(1), f->entry(5));   // its lookup cancelled: back on the flock
                f->runButton()->click();
                // Both results are kept before the second attempt, because the window ends once
                // that one compiles.
                stayed = f->isVisible();
                onTheFlock = f->focusWidget() == f->entry(1);
                f->activateWindow();   // back from the lookup
                test::typeInto(f->entry(1), QStringLiteral("1"));
                // The entry is left again before Compile is pressed, so that the flock typed is
                // checked first.
                test::leaveFor(f->entry(1), f->entry(5));
                f->runButton()->click();
            } else if (dynamic_cast<QMessageBox*>(&dialog) == nullptr) {
                // Any dialog that is neither the compile window nor a message box is taken for a
                // lookup and cancelled.
                ++lookups;
                dialog.reject();
            }
        });
        button(*w, "Compile")->click();
        ui::setModalDriver({});
        // No exact number is asked for, since leaving the entry and pressing Compile may each show
        // the lookup.
        QVERIFY(lookups >= 1);
        QVERIFY(stayed);
        QVERIFY(onTheFlock);
        // One analysis proves both halves: the refused press stored nothing, and the press with
        // flock 1 stored its own.
        QCOMPARE(analyses(), std::size_t{1});
        auto h = ctx().access<HDATA02A>();
        // Cleared and put in key order, the first read gives the lowest number, here the only
        // record. Its flock must be 1, not the 7 typed first.
        h->clear();
        h->setOrder(HDFER::FERTNUMBK);
        QCOMPARE(h->next(), 0);
        QCOMPARE(h.rec().HRDNUMB, std::uint16_t{1});
        flock_->set->port.answer(Button::Yes);
        QCOMPARE(w->run(Request::Delete), Response::Completed);
        w->close();
    }

    // The composition browse compiles today's snapshot in its progress window
    // and shows the sire's progeny; started with "AutoComp" it compiles,
    // clears its flag and closes by itself.
    void theCompositionCompilesAndTheAutoCompRunCloses()
    {
        auto w = flock_->open("BrwFlockCompositionSummary");
        QVERIFY(w);
        w->resize(1366, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Browse Flock Composition Summary Records"));
        button(*w, "Compile")->click();
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(w->following(0).model().rowCount(), 1);   // DAM-1 by SIRE-1
        ui::BrowseModel& sires = w->following(0).model();
        // Trimmed before comparing, so that padding in the column does not matter.
        QCOMPARE(sires.data(sires.index(0, 0)).toString().trimmed(), QStringLiteral("SIRE-1"));
        QVERIFY(test::screenshot(*w, "composition-browse.png"));

        // A supervisor's right click offers the buttons' work; a clerk's nothing.
        QMenu* menu = supervisorMenu(*w);
        QVERIFY(menu);
        // The count is checked before the action at index 1 is used.
        QCOMPARE(menu->actions().size(), 3);
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("&Compile the Flock Composition Summary"));
        // Gives the lowest composition number on file, or 0 when the table is empty. Each call
        // opens its own access and so reads the table afresh.
        const auto numberOnFile = [&] {
            auto h = ctx().access<HDATA03A>();
            h->clear();
            h->setOrder(HDSNP::COMPNUMBK);
            return h->next() == 0 ? h.rec().COMPNUMB : 0u;
        };
        const std::uint32_t before = numberOnFile();
        menu->actions()[1]->trigger();
        // The number rises while the list keeps one row: if the snapshot was number 1, it is now
        // number 2 and number 1 is gone. The row count alone would not show that anything had been
        // compiled again.
        QCOMPARE(numberOnFile(), before + 1);   // today's snapshot taken again
        QCOMPARE(w->model().rowCount(), 1);

        // Export writes the day's summary and sire statistics into the
        // general export folder.
        test::TempDir folder("compositionexport");
        // Set before Export is pressed, because the file name the export window proposes already
        // contains this folder.
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.path().string()));
        const QString day = QString::fromStdString(formatPicture(Date::today(), "@d10-"));
        // Kept outside the lambda, since the export window has ended by the time the file is
        // looked for.
        QString summaryName;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* f = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                QCOMPARE(f->windowTitle(), QStringLiteral("Export Flock Composition Summary Information..."));
                // A flock beyond 65535 is refused with the range, a flock of the data set taken.
                f->tick(2)->click();
                // Flock numbers are stored in 16 bits, where 70000 would wrap to 4464 (70000 less
                // 65536). The refusal must come instead, with the focus kept on the entry.
                test::typeInto(f->entry(4), QStringLiteral("70000"));
                test::leaveFor(f->entry(4), f->entry(8));
                QCOMPARE(flock_->set->port.lastMessage().text,
                         std::string("Flock Number takes a whole number from 0 to 65535, not \"70000\""));
                QVERIFY(f->entry(4)->hasFocus());
                test::typeInto(f->entry(4), QStringLiteral("1"));
                test::leaveFor(f->entry(4), f->entry(8));
                QCOMPARE(f->text(5), QStringLiteral("Seven Hills"));
                // The second click takes the tick off again, so the export runs without the flock
                // row that was opened only to try its entry.
                f->tick(2)->click();
                // A start after the end is refused and set to the end.
                const QString end = f->text(9);
                // Tomorrow is later than the end date, which stands at today. The end is read
                // beforehand, as the refused start must come back equal to it.
                test::typeInto(f->entry(8), QString::fromStdString(formatPicture(Date::today().addDays(1), "@d06")));
                test::leaveFor(f->entry(8), f->entry(9));
                QCOMPARE(QString::fromStdString(flock_->set->port.lastMessage().text),
                         QStringLiteral("The Start Date Cannot be After the End Date"));
                QCOMPARE(f->text(8), end);
                // Read after the start date has been corrected, because the name carries both
                // dates. They are equal here, so the same day is expected twice.
                summaryName = f->text(10);
                QVERIFY(test::screenshot(*f, "composition-export.png"));
                f->runButton()->click();
            }
        });
        flock_->set->port.clear();
        button(*w, "Export")->click();
        ui::setModalDriver({});
        QCOMPARE(summaryName, QString::fromStdString((folder.path() / "Flock Composition Summary - ").string()) + day +
                                  QStringLiteral(" - ") + day + QStringLiteral(".CSV"));
        QVERIFY(std::filesystem::exists(summaryName.toStdString()));
        QCOMPARE(QString::fromStdString(flock_->set->port.lastMessage().caption), QStringLiteral("Information"));
        w->close();

        // Only the composition's flag is raised, and the run has to lower it again itself.
        GBL.AUTOCOMPCOMP = 1;
        GBL.AUTOCOMPANAL = 0;
        GBL.AUTOCOMPDISP = 0;
        // Opened through the registry because the start argument has to be passed along.
        const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("BrwFlockCompositionSummary"));
        // The window closes by itself and may be deleted in doing so. The guarded pointer then
        // turns null instead of dangling.
        QPointer<QWidget> automatic = (*factory)(*flock_->host, QStringLiteral("AutoComp"));
        QVERIFY(automatic);
        // Waits with the event loop running, which the window needs to compile and close on its
        // own.
        QTRY_COMPARE(GBL.AUTOCOMPCOMP, std::uint8_t{0});
        QTRY_VERIFY(!automatic || !automatic->isVisible());
        // Deleting a null pointer does nothing, so this holds whether or not the window has
        // already gone.
        delete automatic.data();
        QCOMPARE(static_cast<int>(ctx().access<HDATA03A>()->recordCount()), 1);   // today's, replaced
    }
    // The flock/breed analysis browse compiles last month's analysis and
    // prints it; a supervisor's right click offers Delete, Compile and Print,
    // a clerk's does nothing. Started with a date on an empty table it
    // compiles a year of months, clears its flag and closes by itself.
    void theBreedAnalysisCompilesCatchesUpAndOffersTheSupervisorMenu()
    {
        auto w = flock_->open("BrwFlockBreedAnalysis");
        QVERIFY(w);
        w->resize(1366, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Browse Flock/Breed Analysis Records"));
        button(*w, "Compile")->click();
        QCOMPARE(w->model().rowCount(), 1);
        QVERIFY(test::screenshot(*w, "breed-analysis-browse.png"));
        int previews = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                ++previews;
                preview->accept();
            }
        });
        button(*w, "Print")->click();
        button(*w, "Print Definitions")->click();
        QCOMPARE(previews, 2);

        // Export writes the month into the consultant's folder.
        test::TempDir folder("breedexport");
        {
            // The access lives in a block of its own and is released before the export starts.
            auto paths = ctx().access<SDATA02A>();
            paths->clear();
            // The first record in physical order is the one changed. It is read before the update,
            // so only the consultant's folder differs.
            paths->setPhysicalOrder();
            QCOMPARE(paths->next(), 0);
            paths.rec().CONDIREXP = folder.path().string();
            QCOMPARE(paths->update(), 0);
        }
        // Replaces the driver above, which has no branch for the export window and would leave it
        // unanswered.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* f = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                QCOMPARE(f->windowTitle(), QStringLiteral("Export Flock/Breed Analysis Summary Information..."));
                QVERIFY(test::screenshot(*f, "breed-export.png"));
                f->runButton()->click();
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                preview->accept();
            }
        });
        flock_->set->port.clear();
        button(*w, "Export")->click();
        QCOMPARE(QString::fromStdString(flock_->set->port.lastMessage().caption), QStringLiteral("Information"));
        // Exactly one file is expected in the new folder. Its name is not checked.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);

        QMenu* menu = supervisorMenu(*w);
        QVERIFY(menu);
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text();
        // The order counts as well as the wording, since the delete below is triggered as the
        // first action of the menu.
        QCOMPARE(items, QStringList({QStringLiteral("&Delete the Highlighted Flock/Breed Analysis record"),
                                     QStringLiteral("&Compile the Flock/Breed Analysis Summary"),
                                     QStringLiteral("&Print the Highlighted Flock/Breed Analysis Summary")}));
        flock_->set->port.clear();
        flock_->set->port.answer(Button::Yes);
        menu->actions().front()->trigger();
        // The run started with a date needs this empty table to compile its whole year.
        QCOMPARE(w->model().rowCount(), 0);
        ui::setModalDriver({});
        // Only the start of the question is compared, as the text in the brackets depends on the
        // record.
        QVERIFY(flock_->set->port.lastMessage().text.starts_with("Are you sure you want to delete the Highlighted Record ("));
        w->close();

        GBL.AUTOCOMPANAL = 1;
        GBL.AUTOCOMPDISP = 0;
        const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("BrwFlockBreedAnalysis"));
        // The date is 31 March 2024, yet the last month compiled is February 2024: March itself is
        // not included.
        QPointer<QWidget> automatic = (*factory)(*flock_->host, QStringLiteral("20240331"));
        QVERIFY(automatic);
        QTRY_COMPARE(GBL.AUTOCOMPANAL, std::uint8_t{0});
        QTRY_VERIFY(!automatic || !automatic->isVisible());
        delete automatic.data();
        auto a = ctx().access<HDATA11A>();
        // Eleven months of 2023, February to December, and two of 2024 make 13.
        QCOMPARE(static_cast<int>(a->recordCount()), 13);   // February 2023 to February 2024
        a->clear();
        a->setOrder(HDHBA::ANANUMBK);
        QCOMPARE(a->next(), 0);
        // The lowest number belongs to the oldest month, so the months were compiled from the
        // oldest onwards.
        QCOMPARE(a.rec().LASTDATE, Date::fromYmd(2023, 2, 28));
    }
};

}  // namespace vlk

// The include below is needed because the class with Q_OBJECT is defined in this source and not in
// a header, so its generated code must be compiled along with it.
VLK_QTEST_MAIN(vlk::FertilityAnalysisWindowTest)
#include "fertilityanalysis_test.moc"
