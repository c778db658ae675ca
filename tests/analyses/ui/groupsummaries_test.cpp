// The group summary browses, opened as the Reports menu opens them: a new
// user compiles a summary (the compile window starts by itself and the
// groups are ticked in the selection window), browses it with its group
// rows, prints it into a PDF that reads back, keeps it when a second compile
// of the day is left without a group, and deletes it.
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA06B.h"
#include "dictionary/globals.h"
#include "exchange/ui/registryflock.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/qtransactionguard.h"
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

class GroupSummariesWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;
    test::QtDataSet& set() { return *flock_->set; }
    DataContext& ctx() { return flock_->ctx(); }
    std::unique_ptr<ui::MaintenanceBrowse> openBrowse(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        auto w = std::unique_ptr<ui::MaintenanceBrowse>(
            dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*flock_->host, {})));
        if (w) {
            w->resize(1366, 700);
            w->show();
        }
        return w;
    }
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
        ui::setModalDriver([tickAll, pdf](QDialog& dialog) {
            if (auto* ticks = dynamic_cast<ui::TickList*>(&dialog)) {
                if (tickAll) {
                    ticks->selectAll();
                    ticks->okButton()->click();
                } else {
                    ticks->reject();
                }
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                preview->saveAsPdf();
                preview->accept();
            } else if (auto* compile = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                compile->show();
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                if (compile->isVisible()) compile->reject();
            } else {
                dialog.reject();
            }
        });
        if (!pdf.empty()) set().port.answerFile(pdf);
    }

private slots:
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
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().PRODNUMB = 1;
        QCOMPARE(a->update(), 0);
        auto w = ctx().access<ADGRW01A>();
        for (auto [days, kg] : {std::pair{30, 400}, std::pair{10, 420}}) {
            w->clear();
            w.rec().ANIMNUMB = 10;
            w.rec().MEASDATE = Date::today().addDays(-days);
            w.rec().WEIGHT = Decimal::fromUnits(kg, 1);
            QCOMPARE(w->insert(), 0);
        }
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
    void cleanupTestCase() { flock_.reset(); }

    void aNewUserCompilesBrowsesPrintsAndDeletesASummary()
    {
        auto w = openBrowse("BrwProductionGroupSummary");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Browse Production Group Summary Statistics..."));
        QCOMPARE(w->model().rowCount(), 0);

        drive(true);
        set().port.clear();
        button(*w, "Compile")->click();
        QCOMPARE(w->model().rowCount(), 1);
        ui::ListPane& rows = w->following(0);
        QCOMPARE(rows.model().rowCount(), 1);
        QCOMPARE(rows.model().data(rows.model().index(0, 0)).toString(), QStringLiteral("P1"));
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
        button(*w, "Compile")->click();
        QCOMPARE(set().port.lastMessage().text,
                 std::string("You must Select at least one of the Groups to Print Something"));
        QCOMPARE(ctx().access<HDATA06B>()->recordCount(), 1);
        QCOMPARE(w->model().rowCount(), 1);

        drive(false);
        set().port.clear();
        set().port.answer(Button::Yes);
        w->browse().setCurrentRow(0);
        w->deleteButton()->click();
        QCOMPARE(set().port.unusedAnswers(), std::size_t{0});
        QCOMPARE(ctx().access<HDATA06B>()->recordCount(), 0);
        QCOMPARE(w->model().rowCount(), 0);
    }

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
        QVERIFY(weigh->runPressed());
        QVERIFY2(test::pdfPageText(pdf, 1).contains(QStringLiteral("DAM-1")), qPrintable(test::pdfPageText(pdf, 1)));

        auto hoof = openOptions("PrtHoofTrimmingStatistics");
        QVERIFY(hoof);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*hoof, "hoof-trimming-options.png"));
        set().port.clear();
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
        int lines = -1;
        ui::setModalDriver([&](QDialog& d) {
            if (auto* graph = dynamic_cast<ui::GraphWindow*>(&d)) {
                title = graph->windowTitle();
                lines = static_cast<int>(graph->graph(0)->chart()->series().size());
                if (test::screenshotsWanted()) test::screenshot(*graph, "group-mass-graph.png");
            }
            d.reject();
        });
        mass->runPressed();
        QVERIFY2(title.startsWith(QStringLiteral("Mass Group Curve for: Flock (")), qPrintable(title));
        QCOMPARE(lines, 3);

        constexpr int kReporting = 8;
        mass->setChoice(kReporting, 0);
        const auto pdf = set().dir.path() / "group-mass.pdf";
        drive(true, pdf);
        mass->runPressed();
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Group Growth Analysis - Mass")) && text.contains(QStringLiteral("24")),
                 qPrintable(text));

        mass->tick(common::kBlockGenderTick)->click();
        set().port.clear();
        QVERIFY(!mass->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("A Specific Flock, Breed and Gender is Compulsory"));

        auto height = openOptions("PrtGroupHeightAnalysis");
        QVERIFY(height);
        QCOMPARE(height->windowTitle(), QStringLiteral("Compile and Print a Group Growth Analysis Report on Height..."));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*height, "group-height-analysis.png"));
    }

    // The dispensary usage compiles DAM-1's treatment through its filter
    // window, counts it and prints it after the report's options.
    void theDispensaryUsageCompilesAndPrints()
    {
        {
            WriteScope scope(ctx());
            auto item = ctx().access<GUSER02B>();
            item->clear();
            item.rec().DPENNUMB = 1;
            item.rec().DPENCODE = "PEN";
            item.rec().DPENDESC = "Penicillin";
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
        QStringList opened;
        ui::setModalDriver([&](QDialog& d) {
            opened << d.windowTitle();
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&d)) {
                filter->show();
                if (test::screenshotsWanted()) test::screenshot(*filter, "dispensary-filter.png");
                filter->runPressed();
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&d)) {
                preview->saveAsPdf();
                preview->accept();
            } else {
                d.reject();
            }
        });
        set().port.answerFile(pdf);
        button(*w, "&Compile")->click();
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(w->model().data(w->model().index(0, 2)).toString(), QStringLiteral("PEN"));
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "dispensary-usage.png"));
        button(*w, "&Print ")->click();
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened[1], QStringLiteral("Report Options for Dispensary Usage"));
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Dispensary Usage")) && text.contains(QStringLiteral("PEN")),
                 qPrintable(text));
    }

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

VLK_QTEST_MAIN(vlk::GroupSummariesWindowTest)
#include "groupsummaries_test.moc"
