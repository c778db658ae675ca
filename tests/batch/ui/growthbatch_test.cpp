// The growth batch's window on the batch windows' fixture flock (six ewes,
// every second one lambed 40 days ago) with a weigher: opened as the Batch
// menu opens it, the options set on their tab, the animals typed into the
// list and posted, as a new user records a weighing day.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/growthbatch.h"
#include "batch/ui/batchwindowset.h"
#include "batch/ui/growthoperatorrows.h"
#include "batch/ui/growthwindows.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/maintenancebrowse.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

namespace vlk {

using dict::WRK2::Record;

class GrowthBatchWindowTest : public QObject {
    Q_OBJECT

    static constexpr int kMeasDate = 1, kMassTick = 10, kFamachaTick = 13, kMassIdentity = 30, kMassName = 40;

    static void typeIn(QLineEdit* cell, const QString& text)
    {
        cell->selectAll();
        cell->insert(text);
    }
    // One animal typed into a new row of the list: its identity, then its mass.
    static void insertRow(ui::MaintenanceBrowse& w, const QString& identity, const QString& mass)
    {
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            typeIn(row.cell(dict::WRK2::IDENNUMB), identity);
            QTest::keyClick(row.cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            typeIn(row.cell(dict::WRK2::WEIGHT), mass);
            QTest::keyClick(row.cell(dict::WRK2::WEIGHT), Qt::Key_Return);
        });
        w.insertButton()->click();
    }

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void aNewUserRecordsAWeighingDayFromTheBatchMenu()
    {
        test::BatchWindowSet set("growthbatchwindow");
        batch::registerGrowthBatchProcedures(ui::ProcedureRegistry::instance());
        QVERIFY(test::addFlockOperator(set.ctx(), 4, "WGT", {"012"}));
        auto w = set.open("BatchUpdateGrowth");
        QVERIFY(w);
        w->resize(1366, 740);
        QVERIFY(test::BatchWindowSet::show(*w));
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Batch Data Capture Growth & Parasite Related Details Randomly..."));

        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        QVERIFY(options);
        const Date day = Date::today().addDays(-1);
        options->setDate(kMeasDate, day);
        options->entry(kMeasDate)->setFocus();
        options->tick(kMassTick)->setFocus();
        options->tick(kMassTick)->click();
        QVERIFY(options->entry(kMassIdentity)->isEnabled());
        options->entry(kMassIdentity)->setFocus();
        options->entry(kMassIdentity)->setText(QStringLiteral("WGT"));
        emit options->entry(kMassIdentity)->returnPressed();
        QCOMPARE(options->entry(kMassName)->text(), QStringLiteral("Operator WGT"));
        QVERIFY(test::screenshot(*w, "growthbatch-options.png"));

        w->sheet()->setCurrentIndex(0);
        insertRow(*w, QStringLiteral("EWE-11"), QStringLiteral("52.5"));
        insertRow(*w, QStringLiteral("EWE-12"), QStringLiteral("61"));
        QCOMPARE(w->model().rowCount(), 2);
        QCOMPARE(w->summary(0, 0)->text().trimmed(), QStringLiteral("2"));
        QVERIFY(test::screenshot(*w, "growthbatch-list.png"));

        // A Famacha ticked but left at 0 refuses its rows; the masses wait.
        options = test::BatchWindowSet::page(*w);
        options->tick(kFamachaTick)->click();
        options->entry(kMassIdentity + 3)->setText(QStringLiteral("WGT"));
        emit options->entry(kMassIdentity + 3)->returnPressed();
        QCOMPARE(set.set->port.lastMessage().text,
                 std::string("This Operator does not have the Eye Anaemia (Famacha) Responsibility"));
        options->tick(kFamachaTick)->click();

        // Post with mass ticked prints the analysis of the masses it posted.
        QString printed;
        bool bothShown = false;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            printed = QString::fromStdString(preview.document().title);
            std::string text;
            for (const auto& page : preview.document().pages)
                for (const auto& item : page.items)
                    if (const auto* t = std::get_if<reports::TextItem>(&item)) text += t->text + "\n";
            bothShown = text.find("EWE-11") != std::string::npos && text.find("EWE-12") != std::string::npos;
            test::screenshot(preview, "growthbatch-analysis.png");
        });
        options->runButton()->click();
        QVERIFY(!printed.isEmpty());
        QVERIFY(bothShown);
        auto weighings = set.ctx().access<dict::ADGRW01A>();
        QCOMPARE(weighings->recordCount(), std::int64_t{2});
        weighings->clear();
        weighings.rec().ANIMNUMB = 1;
        weighings.rec().MEASDATE = day;
        QCOMPARE(weighings->fetch(dict::ADAWS::ANIMNUMBMEASDATEK), 0);
        QCOMPARE(weighings.rec().WEIGHT, Decimal::fromUnits(525, 1));
        QCOMPARE(int(weighings.rec().HOPRNUMB), 4);
        auto rows = set.ctx().access<dict::WRKTAB02>();
        rows->clear();
        rows->setOrder(dict::WRK2::INTNUMBK);
        while (rows->next() == 0) QCOMPARE(int(rows.rec().POSTED), 1);
        w->close();
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::GrowthBatchWindowTest)
#include "growthbatch_test.moc"
