// The group summary browses, opened as the Reports menu opens them: a new
// user compiles a summary (the compile window starts by itself and the
// groups are ticked in the selection window), browses it with its group
// rows, prints it into a PDF that reads back, keeps it when a second compile
// of the day is left without a group, and deletes it.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "analyses/flockrollcall.h"
#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "common/codes/codes.h"
#include "devices/serialdevices.h"
#include "devices/ui/lftagreader.h"
#include "dictionary/generated/GDATA03B.h"
#include "support/pseudoterminal.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA06B.h"
#include "dictionary/globals.h"
#include "exchange/ui/registryflock.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "dictionary/generated/WRKTAB02.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/linegraph.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpreview.h"
#include "ui/ticklist.h"

namespace vlk {

using namespace vlk::dict;

// Runs the group summary, weighing, dispensary, health and roll call windows against one small
// flock, opening each through the procedure registry by name. A modal driver set before a click
// answers the dialogs that click opens, while `set().port` holds queued answers and records the
// messages shown. Qt Test runs the slots in the order they are declared, and they share the flock,
// so records one slot commits are still there for the next. The first test needs a data set with
// no summary in it, and the health test numbers its incident clear of the dispensary test's.
class GroupSummariesWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    // The data set all the tests share, with its user port and its scratch directory. Inside
    // driveWindows a parameter of the same name hides this method.
    test::QtDataSet& set() { return *flock_->set; }
    DataContext& ctx() { return flock_->ctx(); }
    // Null when no window is registered under the name, or when the one made is not a maintenance
    // browse, so callers check the pointer before they use it.
    std::unique_ptr<ui::MaintenanceBrowse> openBrowse(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        // The caller owns the window: it is destroyed as the test function returns, also when a
        // failed check returns early, and so before cleanup() runs.
        auto w = std::unique_ptr<ui::MaintenanceBrowse>(
            dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*flock_->host, {})));
        if (w) {
            w->resize(1366, 700);
            w->show();
        }
        return w;
    }
    // The text must match exactly, mnemonic ampersand and trailing blank included, as in "&Print
    // ". Hidden buttons are passed over, so a button on a tab that is not in front comes back
    // null, which the roll call test relies on.
    static QPushButton* button(QWidget& w, const char* text)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QLatin1String(text) && b->isVisible()) return b;
        return nullptr;
    }
    // The compile window left to run its own Compile (closed when it stays
    // open), the groups' tick list answered with all or none of its rows and
    // the preview saved as `pdf`.
    void drive(bool tickAll, const std::filesystem::path& pdf = {})
    {
        // The values are captured by copy because the driver stays installed after this call
        // returns and runs later, when a click opens a dialog. It serves until the next driver
        // replaces it or cleanup() takes it away.
        ui::setModalDriver([tickAll, pdf](QDialog& dialog) {
            if (auto* ticks = dynamic_cast<ui::TickList*>(&dialog)) {
                if (tickAll) {
                    ticks->selectAll();
                    ticks->okButton()->click();
                } else {
                    // Leaving the list stands for a user who picks no group. The compile then
                    // reports that one must be selected, and its window is closed by the branch
                    // below.
                    ticks->reject();
                }
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                preview->saveAsPdf();
                preview->accept();
            } else if (auto* compile = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                // The compile starts from the event loop, so the window is shown and events are
                // run for it. The tick list it opens on the way comes back into this same driver,
                // nested in these calls.
                compile->show();
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                // A compile that succeeded has closed its window by now. One that was refused
                // leaves it open, and without this reject the click that opened it would not
                // return.
                if (compile->isVisible()) compile->reject();
            } else {
                dialog.reject();
            }
        });
        // Queued ahead of the click, since saving the preview asks the port for the file name.
        // With no path given nothing is queued.
        if (!pdf.empty()) set().port.answerFile(pdf);
    }

    // A print kept beside the screenshots, when they are wanted.
    static void keepPdf(const std::filesystem::path& pdf)
    {
        // This check has to come before getenv, which gives null for an unset variable, and a path
        // cannot be built from null.
        if (!test::screenshotsWanted()) return;
        // Overwriting lets a second run into the same directory replace the earlier copy, where
        // copy_file would otherwise throw.
        std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / pdf.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The windows a browse's buttons open: its filter window shown, set by
    // `set` and run; a tick list answered with all its rows; the preview
    // saved as the PDF the port is answered; any other dialog `other` takes,
    // or it is left.
    void driveWindows(std::function<void(ui::FilterWindow&)> set,
                      std::function<bool(QDialog&)> other = [](QDialog&) { return false; })
    {
        // Both functions live on inside the driver until it is replaced, so whatever a caller's
        // lambda captures by reference must outlive the clicks that follow.
        ui::setModalDriver([set = std::move(set), other = std::move(other)](QDialog& d) {
            // Asked before the standard answers, so `other` can take a dialog over by returning
            // true, or merely watch it go by and return false, as the dispensary test does to note
            // titles.
            if (other(d)) return;
            if (auto* ticks = dynamic_cast<ui::TickList*>(&d)) {
                ticks->selectAll();
                ticks->okButton()->click();
            } else if (auto* filter = dynamic_cast<ui::FilterWindow*>(&d)) {
                // Shown before it is set, because entries take focus and typed keys only in a
                // visible window. It is run last, so the run sees the values just set.
                filter->show();
                set(*filter);
                filter->runPressed();
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&d)) {
                // The file name comes from the port, so a test that prints must queue answerFile
                // itself before the click; unlike drive(), this helper does not.
                preview->saveAsPdf();
                preview->accept();
            } else {
                d.reject();
            }
        });
    }

private slots:
    // Lays down what the tests build on: group 1 with code "P1", animal 10 put into it, and two
    // weighings of that animal. All of it is written in one scope and committed at the end.
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("groupsummaries");
        analyses::registerSummaryProcedures(ui::ProcedureRegistry::instance());
        WriteScope scope(ctx());
        auto g = ctx().access<HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = 1;
        g.rec().GROUPCODE = "P1";
        g.rec().GROUPDESC = "Maiden ewes";
        QCOMPARE(g->insert(), 0);
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 10;
        // Reading the animal by its key first fills the rest of the record, so the update changes
        // its group and keeps the other fields.
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().PRODNUMB = 1;
        QCOMPARE(a->update(), 0);
        auto w = ctx().access<ADGRW01A>();
        // Units with one decimal: 400 is 40.0 thirty days ago and 420 is 42.0 ten days ago. The
        // first test looks for the later weight, 42.0, in the printed summary.
        for (auto [days, kg] : {std::pair{30, 400}, std::pair{10, 420}}) {
            w->clear();
            w.rec().ANIMNUMB = 10;
            w.rec().MEASDATE = Date::today().addDays(-days);
            w.rec().WEIGHT = Decimal::fromUnits(kg, 1);
            QCOMPARE(w->insert(), 0);
        }
        QCOMPARE(scope.commit(), 0);
    }
    // Runs after each test, passed or failed, so that no driver or open window is carried into the
    // next.
    void cleanup()
    {
        // The driver goes first: it may hold references to locals of the test that has just
        // returned, and closing a window below could still open a dialog and call it.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
    // The windows were made on the flock's host, so the flock is released only here, after the
    // last test has destroyed its own.
    void cleanupTestCase() { flock_.reset(); }

    void aNewUserCompilesBrowsesPrintsAndDeletesASummary()
    {
        auto w = openBrowse("BrwProductionGroupSummary");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Browse Production Group Summary Statistics..."));
        // Holds only while no summary has been compiled in the shared data set, which is why this
        // test comes first.
        QCOMPARE(w->model().rowCount(), 0);

        drive(true);
        set().port.clear();
        button(*w, "Compile")->click();
        // One compile makes one summary row in the browse, and below it, in the list that follows
        // the browse, one row for the only group.
        QCOMPARE(w->model().rowCount(), 1);
        ui::ListPane& rows = w->following(0);
        QCOMPARE(rows.model().rowCount(), 1);
        QCOMPARE(rows.model().data(rows.model().index(0, 0)).toString(), QStringLiteral("P1"));
        // Counted in the table as well as in the model, to show that the summary was stored and
        // not just displayed.
        QCOMPARE(ctx().access<HDATA06B>()->recordCount(), 1);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "production-group-summary.png"));

        const auto pdf = set().dir.path() / "group-summary.pdf";
        drive(true, pdf);
        button(*w, "Print")->click();
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Production Group Summary")) && text.contains(QStringLiteral("P1")) &&
                     text.contains(QStringLiteral("42.0")),
                 qPrintable(text));
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "group-summary.pdf",
                                       std::filesystem::copy_options::overwrite_existing);

        // Yes to replacing today's summary, then no group: the old one stays.
        drive(false);
        set().port.clear();
        set().port.answer(Button::Yes);
        // Yes lets the replacement go ahead, and then the group list is left unanswered. The count
        // of 1 below shows that agreeing to replace does not by itself cost the user the summary
        // already stored.
        button(*w, "Compile")->click();
        QCOMPARE(set().port.lastMessage().text,
                 std::string("You must Select at least one of the Groups to Print Something"));
        QCOMPARE(ctx().access<HDATA06B>()->recordCount(), 1);
        QCOMPARE(w->model().rowCount(), 1);

        drive(false);
        set().port.clear();
        set().port.answer(Button::Yes);
        // Delete works on the current row, so the only summary is made current before the button
        // is pressed.
        w->browse().setCurrentRow(0);
        w->deleteButton()->click();
        // The queued Yes having been used proves that the deletion asked first; a silent delete
        // would leave it in the queue and fail here.
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(ctx().access<HDATA06B>()->recordCount(), 0);
        QCOMPARE(w->model().rowCount(), 0);
    }

    // The counterpart of openBrowse for windows that are themselves the option window. It opens
    // the window without running it; the tests call runPressed() directly, since no modal loop is
    // involved.
    std::unique_ptr<ui::FilterWindow> openOptions(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        auto w = std::unique_ptr<ui::FilterWindow>(dynamic_cast<ui::FilterWindow*>((*factory)(*flock_->host, {})));
        if (w) {
            w->resize(1366, 700);
            w->show();
        }
        return w;
    }

    // The option windows open as the menu opens them: the weigh list prints
    // the flock's animals, the hoof statistics find no trimming and stay
    // open, the group list finds no ewe of the ticked group in the flock.
    void theSummaryOptionWindowsCompileAndPrint()
    {
        auto weigh = openOptions("PrtGrowthWeighList");
        QVERIFY(weigh);
        QCOMPARE(weigh->windowTitle(), QStringLiteral("Compile & Print Growth List Report..."));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*weigh, "growth-weigh-list.png"));
        const auto pdf = set().dir.path() / "weigh-list.pdf";
        drive(true, pdf);
        // The true result goes with a finished run, and the PDF is read next to make sure that
        // DAM-1 was really printed.
        QVERIFY(weigh->runPressed());
        QVERIFY2(test::pdfPageText(pdf, 1).contains(QStringLiteral("DAM-1")), qPrintable(test::pdfPageText(pdf, 1)));

        auto hoof = openOptions("PrtHoofTrimmingStatistics");
        QVERIFY(hoof);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*hoof, "hoof-trimming-options.png"));
        set().port.clear();
        // Here the run returns false and the window stays open, so that the user can change the
        // options and try again.
        QVERIFY(!hoof->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("There is not any Animals that Qualify"));
        QVERIFY(hoof->isVisible());

        auto mass = openOptions("PrtGrowthAnalysisMass");
        QVERIFY(mass);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*mass, "growth-analysis-mass-options.png"));

        auto progeny = openOptions("PrtGrowthAnalysisProgeny");
        QVERIFY(progeny);
        QCOMPARE(progeny->windowTitle(),
                 QStringLiteral("Compile and Print a Growth Analysis Report for the Progeny..."));
        QVERIFY(progeny->tick(common::kBlockGenderTick)->isChecked());   // the parents are ewes
        QCOMPARE(progeny->text(common::kBlockGenderCode), QStringLiteral("001"));

        auto list = openOptions("PrtProductionGroupAnimalList");
        QVERIFY(list);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*list, "production-group-animals.png"));
        // The lists take the animals of in-flock status "000" only: DAM-1 ("001") is not listed.
        drive(true);
        set().port.clear();
        // This run returns true although it lists nothing, unlike the hoof statistics above, so
        // the message is what tells that no animal was found.
        QVERIFY(list->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("There is not any Female Production Group(s) Statistics"));
    }

    // The group analyses open with flock, breed and gender ticked: the mass
    // compile draws its graph under the filters' title, prints its 24 months
    // as a table, and refuses without a gender.
    void theGroupAnalysesDrawAndPrint()
    {
        auto mass = openOptions("PrtGroupMassAnalysis");
        QVERIFY(mass);
        QVERIFY(mass->tick(common::kBlockFlockTick)->isChecked());
        QVERIFY(mass->tick(common::kBlockGenderTick)->isChecked());
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*mass, "group-mass-analysis.png"));
        QString title;
        // Starts at -1 so that a graph that did not open can be told from one drawn with no lines.
        int lines = -1;
        // Captures by reference, which holds because `title` and `lines` outlive the run below and
        // drive() installs another driver before the next one.
        ui::setModalDriver([&](QDialog& d) {
            if (auto* graph = dynamic_cast<ui::GraphWindow*>(&d)) {
                title = graph->windowTitle();
                // Read while the dialog is still up, since the graph window need not exist any
                // more once the run has returned.
                lines = static_cast<int>(graph->graph(0)->chart()->series().size());
                if (test::screenshotsWanted()) test::screenshot(*graph, "group-mass-graph.png");
            }
            // The graph is rejected like any other dialog once it has been read, which lets
            // runPressed() return.
            d.reject();
        });
        mass->runPressed();
        QVERIFY2(title.startsWith(QStringLiteral("Mass Group Curve for: Flock (")), qPrintable(title));
        QCOMPARE(lines, 3);

        // Cell 8 of this window chooses the form of the result: choice 0 makes the next run print
        // the table instead of drawing the graph.
        constexpr int kReporting = 8;
        mass->setChoice(kReporting, 0);
        const auto pdf = set().dir.path() / "group-mass.pdf";
        drive(true, pdf);
        mass->runPressed();
        keepPdf(pdf);
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Group Growth Analysis - Mass")) && text.contains(QStringLiteral("24")),
                 qPrintable(text));

        // The gender was found ticked when the window opened, so one click takes it off, and the
        // run must then be refused.
        mass->tick(common::kBlockGenderTick)->click();
        set().port.clear();
        QVERIFY(!mass->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("A Specific Flock, Breed and Gender is Compulsory"));

        auto height = openOptions("PrtGroupHeightAnalysis");
        QVERIFY(height);
        QCOMPARE(height->windowTitle(), QStringLiteral("Compile and Print a Group Growth Analysis Report on Height..."));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*height, "group-height-analysis.png"));
    }

    // The growth, group growth and hoof windows' date ranges open shut; their
    // tick opens them and moves to the start; a future start date is refused
    // as it is left, under the range's name, and the focus stays on it; the
    // tick taken off blanks both dates.
    void theTickedDateRangesOpenAndCheckTheirDates()
    {
        // The three windows below number their date range alike: cell 1 is the tick, cell 2 the
        // start and cell 3 the end.
        constexpr int kTick = 1, kStart = 2, kEnd = 3;
        // Five days ahead keeps the date in the future even when midnight passes during the test.
        // It is turned into text because it is put into the entry as a user would type it.
        const QString future = QString::fromStdString(
            Picture::parse("@d06B")->format(std::int64_t{Date::today().addDays(5).count()}));
        // Each window is paired with the word its message uses, so "Trim" expects "The Start Trim
        // Date cannot be a Date in the Future".
        for (const auto& [procedure, kind] : {std::pair{"PrtGrowthAnalysisMass", "Weigh"},
                                              std::pair{"PrtGroupMassAnalysis", "Weigh"},
                                              std::pair{"PrtHoofTrimmingStatistics", "Trim"}}) {
            auto w = openOptions(procedure);
            QVERIFY2(w, procedure);
            // Focus changes are delivered only within an active window, and the date check hangs
            // on them, so the test waits for activation before it touches a field.
            QApplication::setActiveWindow(w.get());
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            QVERIFY(!w->ticked(kTick));
            QVERIFY(w->entry(kStart)->isReadOnly());
            QVERIFY(w->entry(kEnd)->isReadOnly());
            w->tick(kTick)->click();
            // Lets the work that follows the tick finish before the entries and the focus are
            // looked at.
            QCoreApplication::processEvents();
            QVERIFY(!w->entry(kStart)->isReadOnly());
            QVERIFY(!w->entry(kEnd)->isReadOnly());
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(kStart)));
            set().port.clear();
            w->entry(kStart)->setText(future);
            // Setting the text does not check the date; leaving the entry does. Focus goes to the
            // end date, the refusal is raised, and once events have run the focus is back on the
            // start.
            w->entry(kEnd)->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(set().port.lastMessage().text,
                     std::string("The Start ") + kind + " Date cannot be a Date in the Future");
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(kStart)));
            // The second click on the same tick shuts the range again, which must also clear the
            // refused date left in the start entry.
            w->tick(kTick)->click();
            QCoreApplication::processEvents();
            QVERIFY(w->text(kStart).isEmpty());
            QVERIFY(w->entry(kStart)->isReadOnly());
        }
    }

    // The dispensary usage compiles DAM-1's treatment through its filter
    // window, counts it and prints it after the report's options.
    void theDispensaryUsageCompilesAndPrints()
    {
        // The longest description an item takes, shown whole beside its code.
        static const char* kPenicillin = "Penicillin Procaine Benzathine Long Acting Suspension Three Hundreds";
        // Pins the length, so that shortening the text later cannot quietly weaken the width check
        // further down.
        QCOMPARE(std::strlen(kPenicillin), std::size_t{68});
        // Counts on from 4: the tick is cell 4, the item's code cell 5 and its description cell 6.
        enum : int { kItemTick = 4, kItem, kItemName };   // the window's own dispensary item cells
        {
            // The block ends the write scope before the browse opens, so the compile works on
            // committed records.
            WriteScope scope(ctx());
            auto item = ctx().access<GUSER02B>();
            item->clear();
            item.rec().DPENNUMB = 1;
            item.rec().DPENCODE = "PEN";
            item.rec().DPENDESC = kPenicillin;
            QCOMPARE(item->insert(), 0);
            auto ail = ctx().access<ADMED01A>();
            ail->clear();
            ail.rec().AILNUMB = 1;
            ail.rec().ANIMNUMB = 10;
            ail.rec().AILDATE = Date::today().addDays(-3);
            QCOMPARE(ail->insert(), 0);
            auto t = ctx().access<ADMED01B>();
            t->clear();
            t.rec().TRTNUMB = 1;
            // The treatment reaches the animal through its ailment: treatment 1 points to ailment
            // 1, which belongs to animal 10, and to item 1, which is "PEN". The dose of 55 units
            // with one decimal is 5.5.
            t.rec().AILNUMB = 1;
            t.rec().TREATDATE = Date::today().addDays(-3);
            t.rec().DPENNUMB = 1;
            t.rec().DOSAGE = Decimal::fromUnits(55, 1);
            QCOMPARE(t->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        auto w = openBrowse("PrtDispensaryUsage");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dispensary Usage / Treatment ..."));
        const auto pdf = set().dir.path() / "dispensary.pdf";
        // Collects window titles in the order they appear. While it is empty the filter in hand is
        // the compile window, so the ticking and typing below are done there and not in the later
        // report options.
        QStringList opened;
        driveWindows(
            [&](ui::FilterWindow& filter) {
                if (test::screenshotsWanted() && opened.isEmpty()) test::screenshot(filter, "dispensary-filter.png");
                // The animal's production group ticked: the tick list is answered with all its rows.
                if (opened.isEmpty()) filter.tick(common::kBlockProductionTick)->click();
                if (opened.isEmpty()) {
                    // Typing and the focus change need an active window. Moving the focus on to
                    // the tick is what makes the entry look up "PEN" and fill in the description.
                    QApplication::setActiveWindow(&filter);
                    filter.tick(kItemTick)->click();
                    filter.entry(kItem)->setFocus();
                    QTest::keyClicks(filter.entry(kItem), QStringLiteral("PEN"));
                    filter.tick(kItemTick)->setFocus();
                    QCoreApplication::processEvents();
                    const QLineEdit* name = filter.entry(kItemName);
                    // A failed check in here returns from the lambda only; the test function
                    // itself carries on to its later checks.
                    QCOMPARE(name->text(), QString::fromLatin1(kPenicillin));
                    QVERIFY2(name->fontMetrics().horizontalAdvance(name->text()) <= name->contentsRect().width(),
                             "the item's description is cut in its display");
                }
                opened << filter.windowTitle();
            },
            [&](QDialog& d) {
                // Filter windows are noted by the function above and tick lists are not counted,
                // so this adds just the remaining dialogs, here the print preview.
                if (!dynamic_cast<ui::FilterWindow*>(&d) && !dynamic_cast<ui::TickList*>(&d)) opened << d.windowTitle();
                return false;
            });
        set().port.answerFile(pdf);
        button(*w, "&Compile")->click();
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(w->model().data(w->model().index(0, 2)).toString(), QStringLiteral("PEN"));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "dispensary-usage.png"));
        button(*w, "&Print ")->click();
        // The three are the compile filter, the report options and the preview, so index 1 below
        // is the options window.
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened[1], QStringLiteral("Report Options for Dispensary Usage"));
        keepPdf(pdf);
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Dispensary Usage")) && text.contains(QStringLiteral("PEN")),
                 qPrintable(text));
        // The filter page names the group the treatments were compiled for.
        const QString filters = test::pdfPageText(pdf, test::pdfInfo(pdf, QStringLiteral("Pages")).toInt());
        // The filters are printed on the last page, so the page count is asked of the PDF instead
        // of assuming a number.
        QVERIFY2(filters.contains(QStringLiteral("Production Group .:")) && filters.contains(QStringLiteral("P1")) &&
                     filters.contains(QStringLiteral("Maiden ewes")),
                 qPrintable(filters));
    }

    // The health activity statistics: Compile's window takes a category and
    // its ticked activities, the browse heads the activity's column with its
    // code and shows DAM-1's incident, and Print lists it.
    void theHealthActivityStatisticsLabelTheirColumns()
    {
        {
            WriteScope scope(ctx());
            auto a = ctx().access<GUSER02A>();
            a->clear();
            a.rec().AHNUMBER = 7;
            a.rec().AHACODE = common::GetIntSystemCodeData(ctx(), "AHAC", "000", "FER");
            // Zero would mean that the category was not found, and the activity would then not
            // appear under the one picked in the filter.
            QVERIFY(a.rec().AHACODE != 0);
            a.rec().ACTCODE = "SYN";
            a.rec().ACTDESC = "Synchronise the heats";
            a.rec().REPUNITS = "D";
            QCOMPARE(a->insert(), 0);
            auto m = ctx().access<ADMED01A>();
            m->clear();
            // Number 50 keeps clear of ailment 1, which the dispensary test has already stored for
            // the same animal.
            m.rec().AILNUMB = 50;
            m.rec().ANIMNUMB = 10;
            m.rec().AHNUMBER = 7;
            // A fixed date, unlike the other tests' relative ones, so the cell can be compared
            // with the literal text "14/03/09 (1)".
            m.rec().AILDATE = Date::fromYmd(2009, 3, 14);
            QCOMPARE(m->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        auto w = openBrowse("BrwMedicalActivityStatistics");
        QVERIFY(w);
        // The activity columns start hidden, since nothing has been compiled to give them a
        // heading.
        QVERIFY(w->browse().table()->isColumnHidden(2));
        const auto pdf = set().dir.path() / "health-activities.pdf";
        // The button's text begins with a blank, which the comparison must include. It is clicked
        // and not just set, so that the window reacts as it does for a user.
        driveWindows([](ui::FilterWindow& filter) {
            for (QRadioButton* r : filter.findChildren<QRadioButton*>())
                if (r->text() == QStringLiteral(" Fertility")) r->click();
            if (test::screenshotsWanted()) test::screenshot(filter, "health-activities-filter.png");
        });
        set().port.answerFile(pdf);
        button(*w, "C&ompile")->click();
        QVERIFY(w->model().rowCount() >= 1);
        QVERIFY(!w->browse().table()->isColumnHidden(2));
        // One activity was compiled, so column 2 is shown under its code and the next activity
        // column stays hidden.
        QVERIFY(w->browse().table()->isColumnHidden(3));
        QCOMPARE(w->model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("SYN"));
        bool shown = false;
        // Looks through all the rows, as the test does not depend on where the animal is sorted.
        for (int r = 0; r < w->model().rowCount(); ++r)
            shown = shown || w->model().data(w->model().index(r, 2)).toString() == QStringLiteral("14/03/09 (1)");
        QVERIFY(shown);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "health-activities.png"));
        button(*w, "Print")->click();
        keepPdf(pdf);
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("SYN")) && text.contains(QStringLiteral("14/03/09 (1)")), qPrintable(text));
    }

    // The roll call: Compile gathers the flock's animals, a tag read from a
    // stick reader on a pseudo-terminal accounts for DAM-1 whatever its case,
    // a tag of no row says so, and the register prints the accounted ones.
    void theRollCallAccountsForATagReadFromTheReader()
    {
        {
            WriteScope scope(ctx());
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 10;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            // The stored number is the reader's two fields joined: "982" and "000012345678" give
            // "982000012345678".
            a.rec().ELTNUMB = "982000012345678";
            QCOMPARE(a->update(), 0);
            auto c = ctx().access<GDATA03B>();
            // The record is reached by reading the first one in physical order, with no key
            // needed. Port 1 set here pairs with the device variable ending in 1 below.
            c->setPhysicalOrder();
            QCOMPARE(c->next(), 0);
            c.rec().LTAGPORT = 1;
            QCOMPARE(c->update(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        // Must stay alive until the serial devices are closed at the end of the test, as the
        // program holds its other end open.
        test::PseudoTerminal reader;
        ::setenv("VELKORA_SERIAL_DEVICE_1", reader.device().c_str(), 1);
        GBL.TAGTYPE = "L";
        GBL.LFRDRTYPE = "T";
        auto w = openBrowse("BrwFlockRollCallRegister");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("View a Selected Group of Animals for a Flock Roll Call..."));
        // Captured by reference in the driver, so giving it another value later changes what the
        // next reading sends without a new driver.
        std::string line = "LA;982;000012345678\r\n";
        const auto pdf = set().dir.path() / "roll-call.pdf";
        driveWindows(
            [](ui::FilterWindow& filter) {
                // Both the compile and the print windows come through here, and the title tells
                // them apart; only the print window has its choice changed.
                if (filter.windowTitle().startsWith(QStringLiteral("Print"))) filter.setChoice(2, 1);
            },
            [&](QDialog& d) {
                auto* tag = dynamic_cast<devices::LowFrequencyTagWindow*>(&d);
                if (!tag) return false;
                reader.send(line);
                // The tag window closes itself once it has taken the tag. qWait runs the event
                // loop, so the sent bytes can arrive, and five seconds bound the wait if the
                // window stays open.
                QElapsedTimer waited;
                waited.start();
                while (tag->isVisible() && waited.elapsed() < 5000) QTest::qWait(20);
                return true;
            });
        button(*w, "Compile")->click();
        const int gathered = w->model().rowCount();
        QVERIFY(gathered >= 1);
        QVERIFY(!button(*w, "Read Electronic Number"));   // tags are read on the RFID tab
        w->browse().setTab(1);
        set().port.clear();
        button(*w, "Read Electronic Number")->click();
        QVERIFY(set().port.messages().empty());
        // The compiled list is kept in the browse's own context, so the count is taken there and
        // not in the flock's.
        DataContext& rows = w->context();
        QCOMPARE(analyses::countRollCall(rows).accounted, 1u);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "flock-roll-call.png"));

        line = "LA;982;000099999999\r\n";
        button(*w, "Read Electronic Number")->click();
        QCOMPARE(set().port.lastMessage().text,
                 std::string("An Animal with RFID Tag Number (982000099999999) is not in the Compiled Roll Call List"));
        // The unknown tag must leave the count where the first reading put it, at 1.
        QCOMPARE(analyses::countRollCall(rows).accounted, 1u);

        set().port.answerFile(pdf);
        button(*w, "Print")->click();
        keepPdf(pdf);
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Flock Roll Call Register")) && text.contains(QStringLiteral("DAM-1")),
                 qPrintable(text));
        QuietUserPort quiet;
        // Closed while the pseudo-terminal still exists. The variable and the tag type are then
        // put back, because both belong to the process and would reach the later tests.
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        GBL.TAGTYPE = " ";
    }

    // A second Compile shows its list from the top, where the user had gone
    // on past the first page of the last one.
    void theRollCallsNextCompileShowsItsListFromTheTop()
    {
        // Past a page of the list: copies of the flock's dam, taken out again.
        const auto copies = [&](bool add) {
            WriteScope scope(ctx());
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 10;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            // Kept as a copy, because inserting and fetching below reuse the same record buffer.
            const ADAMD::Record dam = a.rec();
            for (std::uint32_t n = 5000; n < 5150; ++n) {
                a.rec() = dam;
                a.rec().ANIMNUMB = n;
                if (add) {
                    a.rec().IDENNUMB = "RC-" + std::to_string(n);
                    // Blanked because the dam was given a tag by the earlier reading test, and the
                    // copies must not carry the same one.
                    a.rec().ELTNUMB = "";
                    QCOMPARE(a->insert(), 0);
                } else {
                    // Each animal is read by its key first, so that the removal acts on that
                    // record.
                    QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
                    QCOMPARE(a->remove(), 0);
                }
            }
            QCOMPARE(scope.commit(), 0);
        };
        copies(true);
        auto w = openBrowse("BrwFlockRollCallRegister");
        QVERIFY(w);
        driveWindows([](ui::FilterWindow&) {});
        button(*w, "Compile")->click();
        const auto identity = [&] {
            // The identity of the current row stands for the position in the list. std::get throws
            // if the column holds anything but a string.
            return std::get<std::string>(w->model().value(w->browse().currentRow(), WRK2::IDENNUMB));
        };
        const std::string top = identity();
        w->browse().setCurrentRow(w->model().toLast());
        // Makes sure that the browse really left the top; otherwise the comparison after the
        // second compile would prove nothing.
        QVERIFY(identity() != top);
        button(*w, "Compile")->click();
        QCOMPARE(identity(), top);
        // The browse is closed before its animals are deleted, and their removal leaves the next
        // tests the flock they expect.
        w->close();
        copies(false);
    }

    // The counts under the roll call that cannot be read end the browse with
    // the read's error: never fewer than the list shows, nor the program's end.
    void theRollCallsCountsThatCannotBeReadEndTheBrowse()
    {
        auto w = openBrowse("BrwFlockRollCallRegister");
        QVERIFY(w);
        driveWindows([](ui::FilterWindow&) {});
        button(*w, "Compile")->click();
        QVERIFY(w->model().rowCount() >= 1);
        // The filter is no longer needed, and without the driver none of the dialogs after this
        // point is run as a compile.
        ui::setModalDriver({});
        set().port.clear();
        {
            // Reads of the work table are refused in the browse's context for the length of this
            // block only, so the checks afterwards run with reading restored.
            test::RefusedRead refused(w->context(), WRKTAB02::decl());
            QVERIFY(refused.made());
            // Marking an animal makes the browse count its list again, and that count meets the
            // refused read.
            button(*w, "Select One")->click();
        }
        QVERIFY(!w->isVisible());
        bool told = false;
        // Searches all the messages, since the error need not be the last one, and wants the table
        // and the cause named in the same message.
        for (const auto& m : set().port.messages())
            told = told || (m.caption == "Fatal Data Access Error..."
                            && m.text.find("Table: WRKTAB02") != std::string::npos
                            && m.text.find("Message: Unable to Read Work Table record") != std::string::npos);
        QVERIFY2(told, set().port.lastMessage().text.c_str());
    }

    // The title and the empty selection are enough here: no Yes is queued, as no feeding summary
    // exists to be replaced.
    void theFeedingTwinOpensOnItsOwnTables()
    {
        auto w = openBrowse("BrwFeedingGroupSummary");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Browse Feeding Group Summary Statistics..."));
        drive(false);
        set().port.clear();
        button(*w, "Compile")->click();
        QCOMPARE(set().port.lastMessage().text,
                 std::string("You must Select at least one of the Groups to Print Something"));
    }
};

}  // namespace vlk

// Supplies the program's main for this class. The moc file is included after it because a class
// with Q_OBJECT declared in a source file needs its generated code in the same unit.
VLK_QTEST_MAIN(vlk::GroupSummariesWindowTest)
#include "groupsummaries_test.moc"
