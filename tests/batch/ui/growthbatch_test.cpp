// The growth batch's window on the batch windows' fixture flock (six ewes,
// every second one lambed 40 days ago) with a weigher: opened as the Batch
// menu opens it, the options set on their tab, the animals typed into the
// list (or read by their tags, their masses from the scale, on
// pseudo-terminals) or gathered by the weigh list, and posted, as a new user
// records a weighing day.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QtTest>

#include <stdlib.h>

#include <memory>
#include <string>

#include "batch/growth/growthbatch.h"
#include "batch/growth/growthbatchentry.h"
#include "batch/ui/batchwindowset.h"
#include "batch/ui/growthoperatorrows.h"
#include "batch/ui/growthwindows.h"
#include "devices/scaleframes.h"
#include "devices/hftagreader.h"
#include "devices/serialdevices.h"
#include "devices/ui/hftagpty.h"
#include "devices/ui/hftagreader.h"
#include "devices/ui/lftagreader.h"
#include "devices/ui/scalereader.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "support/cancelonworker.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/pseudoterminal.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

namespace vlk {

using dict::WRK2::Record;

class GrowthBatchWindowTest : public QObject {
    Q_OBJECT

    static constexpr int kMeasDate = 1, kMassTick = 10, kFamachaTick = 13, kProductionTick = 17, kMassIdentity = 30,
                         kMassName = 40, kReadTags = 50, kReadScale = 51;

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

    // The window as the Batch menu opens it, yesterday's weighing with the
    // weigher chosen for the mass.
    static std::unique_ptr<ui::MaintenanceBrowse> openWeighing(test::BatchWindowSet& set)
    {
        batch::registerGrowthBatchProcedures(ui::ProcedureRegistry::instance());
        if (!test::addFlockOperator(set.ctx(), 4, "WGT", {"012"})) return nullptr;
        auto w = set.openShown("BatchUpdateGrowth");
        if (!w) return nullptr;
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        options->setDate(kMeasDate, Date::today().addDays(-1));
        options->entry(kMeasDate)->setFocus();
        options->tick(kMassTick)->setFocus();
        options->tick(kMassTick)->click();
        options->entry(kMassIdentity)->setText(QStringLiteral("WGT"));
        emit options->entry(kMassIdentity)->returnPressed();
        return w;
    }
    // The weighing window with two ewes typed into its list, their tags not read.
    static std::unique_ptr<ui::MaintenanceBrowse> openWithTwoEwes(test::BatchWindowSet& set)
    {
        auto w = openWeighing(set);
        if (!w) return nullptr;
        w->sheet()->setCurrentIndex(0);
        set.set->port.answer(Button::No);
        insertRow(*w, QStringLiteral("EWE-11"), QStringLiteral("50"));
        set.set->port.answer(Button::No);
        insertRow(*w, QStringLiteral("EWE-12"), QStringLiteral("61"));
        return w;
    }
    static std::int64_t weighings(test::BatchWindowSet& set)
    {
        return set.ctx().access<dict::ADGRW01A>()->recordCount();
    }
    static QRadioButton* option(QWidget& w, const char* text)
    {
        for (QRadioButton* b : w.findChildren<QRadioButton*>())
            if (b->text() == QString::fromLatin1(text)) return b;
        return nullptr;
    }

private slots:
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::BatchWindowSet::closeAll();
    }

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

        // Insert before the day is set says what it needs and goes there.
        w->sheet()->setCurrentIndex(0);
        w->insertButton()->click();
        QCOMPARE(set.set->port.lastMessage().text, std::string("Please enter the Measuring Date first"));
        QCOMPARE(w->sheet()->currentIndex(), 1);
        QCOMPARE(w->model().rowCount(), 0);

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
        // "Flock Operator" heads the operator's columns: over "Identity" and
        // "Name", which stand over the identity entries and the names.
        {
            const auto labelled = [&](const QString& text) -> QRect {
                for (QLabel* l : options->findChildren<QLabel*>())
                    if (l->text() == text) return QRect(l->mapTo(options, QPoint(0, 0)), l->size());
                return {};
            };
            const auto placed = [&](QWidget* c) { return QRect(c->mapTo(options, QPoint(0, 0)), c->size()); };
            const QRect heading = labelled(QStringLiteral("Flock Operator"));
            const QRect identity = labelled(QStringLiteral("Identity"));
            const QRect name = labelled(QStringLiteral("Name"));
            const QRect entry = placed(options->entry(kMassIdentity));
            const QRect shown = placed(options->control(kMassName));
            QVERIFY(heading.isValid() && identity.isValid() && name.isValid());
            QVERIFY2(qAbs(heading.left() - entry.left()) <= 2, "the heading starts over the identity entries");
            QVERIFY2(heading.right() >= shown.left(), "the heading reaches over the names");
            QVERIFY(heading.bottom() <= identity.top() && identity.bottom() <= entry.top());
            QVERIFY(qAbs(identity.left() - entry.left()) <= 2 && qAbs(name.left() - shown.left()) <= 2);
        }

        // The RFID reading is ticked as the window opens: each new row asks
        // for the tag first, and No lets the identity be typed.
        QVERIFY(options->tick(kReadTags)->isChecked());
        w->sheet()->setCurrentIndex(0);
        set.set->port.answer(Button::No);
        insertRow(*w, QStringLiteral("EWE-11"), QStringLiteral("52.5"));
        QCOMPARE(set.set->port.lastMessage().text,
                 std::string("Is the Next Animal in Position and Ready to Read the RFID Tag?"));
        set.set->port.answer(Button::No);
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

    // The weigh list gathers the flock: no animal is typed in or read by its
    // tag, the identities stand as compiled, and the production group cell
    // takes a group by its code (an unknown code opens the selection, whose
    // Cancel keeps the cell); a lactating ewe left without a group is warned
    // of and refused at posting. Cancel in the weigh list keeps the rows.
    void thePreCompiledListWeighsTheFlockAndMovesItsGroups()
    {
        test::BatchWindowSet set("growthprecompiled");
        {
            auto g = set.ctx().access<dict::HDATA06A>();
            g->clear();
            g.rec().GROUPNUMB = 5;
            g.rec().GROUPCODE = "DRY";
            QCOMPARE(g->insert(), 0);
            g->clear();
            g.rec().GROUPNUMB = 6;
            g.rec().GROUPCODE = "LACT";
            QCOMPARE(g->insert(), 0);
            auto a = set.ctx().access<dict::ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 2;
            QCOMPARE(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
            a.rec().PRODNUMB = 6;
            QCOMPARE(a->update(), 0);
        }
        auto w = openWeighing(set);
        QVERIFY(w);
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        options->tick(kProductionTick)->click();

        bool compiled = false;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& filter) {
            QCOMPARE(filter.windowTitle(), QStringLiteral("Filter Growth List Records..."));
            test::screenshot(filter, "growthweighlist.png");
            compiled = true;
            filter.runButton()->click();
        });
        option(*options, " Pre-Compiled Animal List")->click();
        QVERIFY(compiled);
        QCOMPARE(w->model().rowCount(), test::BatchWindowSet::kEwes);
        QCOMPARE(test::BatchWindowSet::counter(*w, 0), QString::number(test::BatchWindowSet::kEwes));
        QVERIFY(!w->insertButton()->isEnabled());
        QVERIFY(!options->tick(kReadTags)->isEnabled());
        QVERIFY(!options->tick(kReadTags)->isChecked());
        QCOMPARE(w->sheet()->currentIndex(), 0);
        QVERIFY(test::screenshot(*w, "growthbatch-precompiled.png"));

        int lookups = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (dynamic_cast<ui::LookupWindow*>(&dialog)) {
                ++lookups;
                return dialog.reject();
            }
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return dialog.reject();
            QTRY_VERIFY(row->isActiveWindow());
            QVERIFY(!row->cell(dict::WRK2::IDENNUMB)->isEnabled());
            QVERIFY(!row->cell(dict::WRK2::FLKNUMB)->isEnabled());
            QVERIFY(!row->cell(dict::WRK2::HEIGHT)->isEnabled());
            QVERIFY(!row->cell(dict::WRK2::FEEDGROUP)->isEnabled());
            QLineEdit* group = row->cell(dict::WRK2::PRODGROUP);
            if (w->browse().currentRow() == 0) {
                typeIn(row->cell(dict::WRK2::WEIGHT), QStringLiteral("50"));
                QTest::keyClick(row->cell(dict::WRK2::WEIGHT), Qt::Key_Tab);
                QCOMPARE(row->focusWidget(), group);
                // F4 opens the groups; its Cancel leaves the cell as it was.
                QTest::keyClick(group, Qt::Key_F4);
                QCOMPARE(lookups, 1);
                QCOMPARE(group->text().trimmed(), QString());
                QCOMPARE(row->focusWidget(), group);
                typeIn(group, QStringLiteral("NOPE"));
                QTest::keyClick(group, Qt::Key_Tab);
                QCOMPARE(lookups, 2);
                QCOMPARE(row->focusWidget(), group);
                typeIn(group, QStringLiteral("dry"));
                test::screenshot(*row, "growthbatch-rowedit.png");
                QTest::keyClick(group, Qt::Key_Return);
                return;
            }
            group->setFocus();
            typeIn(group, QString());
            QTest::keyClick(group, Qt::Key_Tab);
            QCOMPARE(set.set->port.lastMessage().text,
                     std::string("Lactating Animals must be in a Lactating Production Group"));
            QTest::keyClick(row->focusWidget(), Qt::Key_Return);
        });
        w->browse().setCurrentRow(0);
        w->editButton()->click();
        w->browse().setCurrentRow(1);
        w->editButton()->click();
        QCOMPARE(lookups, 2);

        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        options->runButton()->click();
        QCOMPARE(weighings(set), std::int64_t{1});
        auto a = set.ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        QCOMPARE(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        QCOMPARE(a.rec().PRODNUMB, std::uint32_t{5});
        QCOMPARE(w->model().data(w->model().index(0, 12)).toString().trimmed(), QStringLiteral("DRY"));
        auto rows = w->context().access<dict::WRKTAB02>();
        rows->clear();
        rows.rec().INTNUMB = 2;
        QCOMPARE(rows->fetch(dict::WRK2::INTNUMBK), 0);
        QCOMPARE(int(rows.rec().POSTED), 2);
        QCOMPARE(rows.rec().Rejections, std::string("A Lactating Production Group is Compulsory for a Lactating Animal"));

        // Chosen again, the weigh list's Cancel leaves the rows standing.
        option(*options, " Random Entry of Growth Information")->click();
        QVERIFY(w->insertButton()->isEnabled());
        test::driveModal<ui::FilterWindow>([](ui::FilterWindow& filter) { filter.cancelButton()->click(); });
        option(*options, " Pre-Compiled Animal List")->click();
        QCOMPARE(w->model().rowCount(), test::BatchWindowSet::kEwes);

        // Closing empties the window's own rows.
        w->close();
        QCOMPARE(w->context().access<dict::WRKTAB02>()->recordCount(), std::int64_t{0});
    }

    // The stick reader names the next animal by its tag and the scale puts
    // its mass in the row; closing with the row unposted offers to post it.
    void theTagReaderAndTheScaleFillTheRow()
    {
        test::BatchWindowSet set("growthdevices");
        test::PseudoTerminal stick;
        test::PseudoTerminal scale;
        ::setenv("VELKORA_SERIAL_DEVICE_3", stick.device().c_str(), 1);
        ::setenv("VELKORA_SERIAL_DEVICE_1", scale.device().c_str(), 1);
        dict::GBL.TAGTYPE = "L";
        dict::GBL.LFRDRTYPE = "T";
        dict::GBL.LFTPORT = 2;   // the third port; the scale on the first
        dict::GBL.SCLPORT = 0;
        {
            auto c = set.ctx().access<dict::GDATA03B>();
            c->setPhysicalOrder();
            QCOMPARE(c->next(), 0);
            c.rec().LTAGPORT = 3;
            c.rec().SCLPORT = 1;
            c.rec().SCLTYPE = "L";
            c.rec().SCLREADS = 12;
            c.rec().MINMASS = test::kg("10.0");
            QCOMPARE(c->update(), 0);
            auto a = set.ctx().access<dict::ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 3;
            QCOMPARE(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
            a.rec().ELTNUMB = "982000012345678";
            QCOMPARE(a->update(), 0);
        }
        auto w = openWeighing(set);
        QVERIFY(w);
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        options->tick(kReadScale)->click();
        QVERIFY(options->tick(kReadScale)->isChecked());
        w->sheet()->setCurrentIndex(0);

        bool read = false, weighed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (dynamic_cast<devices::LowFrequencyTagWindow*>(&dialog)) {
                read = true;
                stick.send("LA;982;000012345678\r\n");
                QTRY_VERIFY(!dialog.isVisible());
                return;
            }
            if (dynamic_cast<devices::ScaleMassWindow*>(&dialog)) {
                weighed = true;
                for (int k = 0; k <= 12 && dialog.isVisible(); ++k) {
                    scale.send(test::loadtech("48.0"));
                    QTRY_COMPARE(scale.waitingAtPort(), std::size_t{0});
                    QTest::qWait(120);
                }
                QTRY_VERIFY(!dialog.isVisible());
                return;
            }
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return dialog.reject();
            QTRY_COMPARE(row->cell(dict::WRK2::IDENNUMB)->text().trimmed(), QStringLiteral("EWE-13"));
            QTest::keyClick(row->cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            // Found by itself, the animal's flock cell is passed over.
            QCOMPARE(row->focusWidget(), row->cell(dict::WRK2::WEIGHT));
            QTRY_COMPARE(row->cell(dict::WRK2::WEIGHT)->text().trimmed(), QStringLiteral("48.0"));
            QTest::keyClick(row->cell(dict::WRK2::WEIGHT), Qt::Key_Return);
        });
        set.set->port.answer(Button::Yes);
        w->insertButton()->click();
        QVERIFY(read);
        QVERIFY(weighed);
        QCOMPARE(w->model().rowCount(), 1);
        QCOMPARE(weighings(set), std::int64_t{0});

        // A row that has its mass is not weighed again as it is edited.
        int scaleWindows = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (dynamic_cast<devices::ScaleMassWindow*>(&dialog)) ++scaleWindows;
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return dialog.reject();
            QTest::keyClick(row->cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            QCOMPARE(row->focusWidget(), row->cell(dict::WRK2::WEIGHT));
            QTest::qWait(50);
            QTest::keyClick(row->cell(dict::WRK2::WEIGHT), Qt::Key_Return);
        });
        w->browse().setCurrentRow(0);
        w->editButton()->click();
        QCOMPARE(scaleWindows, 0);
        QCOMPARE(w->model().rowCount(), 1);

        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        set.set->port.answer(Button::Yes);
        w->close();
        QCOMPARE(set.set->port.lastMessage().text, std::string(batch::GrowthClosingQuestion));
        QCOMPARE(weighings(set), std::int64_t{1});
        QCOMPARE(w->context().access<dict::WRKTAB02>()->recordCount(), std::int64_t{0});
        QuietUserPort quiet;
        devices::closeSerialDevices(quiet);
        ::unsetenv("VELKORA_SERIAL_DEVICE_3");
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        dict::GBL.TAGTYPE = "N";
        dict::GBL.LFTPORT = 0;
    }

    // Rows captured and not posted are offered for posting before the weigh
    // list replaces them and as the window closes; Yes there posts them, No
    // leaves them unposted, and nothing of them stays once the window closed.
    void unpostedRowsAreOfferedForPostingBeforeTheyGo()
    {
        test::BatchWindowSet set("growthunposted");
        auto w = openWeighing(set);
        QVERIFY(w);
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        w->sheet()->setCurrentIndex(0);
        // An identity on no animal and a mass that is no number are refused
        // with their reasons, the row staying as typed until Escape.
        set.set->port.answer(Button::No);
        std::vector<std::string> told;
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            typeIn(row.cell(dict::WRK2::IDENNUMB), QStringLiteral("NOBODY"));
            QTest::keyClick(row.cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            told.push_back(set.set->port.lastMessage().text);
            QCOMPARE(row.focusWidget(), row.cell(dict::WRK2::IDENNUMB));
            typeIn(row.cell(dict::WRK2::IDENNUMB), QStringLiteral("EWE-11"));
            QTest::keyClick(row.cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            typeIn(row.cell(dict::WRK2::WEIGHT), QStringLiteral("heavy"));
            QTest::keyClick(row.cell(dict::WRK2::WEIGHT), Qt::Key_Return);
            told.push_back(set.set->port.lastMessage().text);
            QCOMPARE(row.cell(dict::WRK2::WEIGHT)->text(), QStringLiteral("heavy"));
            QTest::keyClick(row.cell(dict::WRK2::WEIGHT), Qt::Key_Escape);
        });
        w->insertButton()->click();
        QCOMPARE(told.size(), std::size_t{2});
        QCOMPARE(told[0], std::string("Unable to Read Master Animal record for this Animal"));
        QVERIFY2(told[1].find("Mass") != std::string::npos, told[1].c_str());
        QCOMPARE(w->model().rowCount(), 0);

        set.set->port.answer(Button::No);
        insertRow(*w, QStringLiteral("EWE-11"), QStringLiteral("50"));
        QCOMPARE(w->model().rowCount(), 1);

        set.set->port.answer(Button::Yes);
        test::driveModal<ui::FilterWindow>([](ui::FilterWindow& filter) { filter.cancelButton()->click(); });
        option(*options, " Pre-Compiled Animal List")->click();
        QCOMPARE(set.set->port.lastMessage().text, std::string(batch::GrowthUnpostedQuestion));
        QCOMPARE(weighings(set), std::int64_t{1});
        QCOMPARE(w->model().rowCount(), 1);

        // Edited again, the row is captured anew; No on closing posts nothing.
        option(*options, " Random Entry of Growth Information")->click();
        test::driveModal<ui::RowEditor>([](ui::RowEditor& row) {
            typeIn(row.cell(dict::WRK2::WEIGHT), QStringLiteral("51"));
            QTest::keyClick(row.cell(dict::WRK2::WEIGHT), Qt::Key_Return);
        });
        w->browse().setCurrentRow(0);
        w->editButton()->click();
        set.set->port.answer(Button::No);
        w->close();
        QCOMPARE(set.set->port.lastMessage().text, std::string(batch::GrowthClosingQuestion));
        QCOMPARE(weighings(set), std::int64_t{1});
        QCOMPARE(w->context().access<dict::WRKTAB02>()->recordCount(), std::int64_t{0});
    }

    // Post runs its pass on the window's worker under the window's bar:
    // Close pressed there as it starts stores no weighing and marks no row,
    // and the window closes, asking first about the rows not posted.
    void closeWhileThePassPostsStoresNothing()
    {
        test::BatchWindowSet set("growthpassclosed");
        auto w = openWithTwoEwes(set);
        QVERIFY(w);
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        QCOMPARE(w->model().rowCount(), 2);

        test::CancelAsWorkStarts cancel;
        std::int64_t pending = -1;
        cancel.press = [&] {
            pending = 0;
            auto rows = w->context().access<dict::WRKTAB02>();
            rows->clear();
            rows->setOrder(dict::WRK2::INTNUMBK);
            while (rows->next() == 0) pending += rows.rec().POSTED == 0 ? 1 : 0;
            w->closeButton()->click();
        };
        set.set->port.answer(Button::No);   // closing: the rows not posted, and lost
        options->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(pending, std::int64_t{2});
        QCOMPARE(weighings(set), std::int64_t{0});
        QCOMPARE(set.set->port.lastMessage().text, std::string(batch::GrowthClosingQuestion));
        // The pass's progress is the window's bar, not a window of its own.
        for (const ScriptedUserPort::Entry& e : set.set->port.entries())
            QVERIFY(e.text != batch::GrowthProgressText);
    }

    // Post's print completes the rows with their mass history on the
    // window's worker under its bar, as the pass before it: Close pressed
    // as that fill starts leaves the posted weighings standing and opens no
    // preview, and the window closes.
    void closeWhilePostsPrintFillsItsRowsPrintsNothing()
    {
        test::BatchWindowSet set("growthprintclosed");
        auto w = openWithTwoEwes(set);
        QVERIFY(w);
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);

        bool previewed = false;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            previewed = true;
            preview.close();
        });
        // The first worker posts; the second, the print's fill, is closed as it starts.
        int workers = 0;
        test::CancelAsWorkStarts cancel;
        cancel.press = [&] {
            if (++workers == 2) w->closeButton()->click();
        };
        options->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(workers, 2);
        QVERIFY(!previewed);
        QCOMPARE(weighings(set), std::int64_t{2});
    }

    // Ticking a score sends the focus to its blank operator, which takes the
    // weigher over when he holds the score's responsibility; a weigher
    // without it leaves the field blank for the user to fill.
    void aTickedScoreTakesTheWeigherOverAsItsFocusArrives()
    {
        test::BatchWindowSet set("growthtakeover");
        QVERIFY(test::addFlockOperator(set.ctx(), 5, "SCR", {"012", "022"}));
        auto w = openWeighing(set);
        QVERIFY(w);
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        options->tick(kFamachaTick)->click();
        QCOMPARE(options->entry(kMassIdentity + 3)->text(), QString());
        QCOMPARE(options->focusWidget(), options->entry(kMassIdentity + 3));
        options->tick(kFamachaTick)->click();

        options->entry(kMassIdentity)->setFocus();
        options->entry(kMassIdentity)->setText(QStringLiteral("SCR"));
        emit options->entry(kMassIdentity)->returnPressed();
        options->tick(kFamachaTick)->setFocus();
        options->tick(kFamachaTick)->click();
        QCOMPARE(options->entry(kMassIdentity + 3)->text(), QStringLiteral("SCR"));
        QCOMPARE(options->entry(kMassName + 3)->text(), QStringLiteral("Operator SCR"));
        QCOMPARE(options->focusWidget(), options->entry(kMassIdentity + 3));
        w->close();
    }

    // An operator's lookup left unchosen takes no operator: F4 cancelled
    // keeps the weigher that stood, and a typed identity of nobody, its
    // lookup cancelled, leaves the entry showing none, as the run writes none.
    void anOperatorLookupLeftUnchosenShowsWhatIsTaken()
    {
        test::BatchWindowSet set("growthunchosen");
        auto w = openWeighing(set);
        QVERIFY(w);
        ui::FilterWindow* options = test::BatchWindowSet::page(*w);
        QCOMPARE(options->entry(kMassName)->text(), QStringLiteral("Operator WGT"));
        int lookups = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (dynamic_cast<ui::LookupWindow*>(&dialog)) ++lookups;
            dialog.reject();
        });
        options->entry(kMassIdentity)->setFocus();
        QTest::keyClick(options->entry(kMassIdentity), Qt::Key_F4);
        QCOMPARE(lookups, 1);
        QCOMPARE(options->entry(kMassIdentity)->text(), QStringLiteral("WGT"));
        QCOMPARE(options->entry(kMassName)->text(), QStringLiteral("Operator WGT"));
        options->entry(kMassIdentity)->setText(QStringLiteral("NOBODY"));
        emit options->entry(kMassIdentity)->returnPressed();
        QCOMPARE(lookups, 2);
        QCOMPARE(options->entry(kMassIdentity)->text(), QString());
        QCOMPARE(options->entry(kMassName)->text(), QString());
        ui::setModalDriver({});
        w->close();
    }

    // A tag reader that cannot be opened says so and the identity is typed;
    // an identity used in two flocks waits for its flock in the second cell;
    // the same animal twice in one batch is refused at the second row.
    void anIdentityOfTwoFlocksAsksForTheFlockAndAnAnimalComesOnce()
    {
        test::BatchWindowSet set("growthtwoflocks");
        QCOMPARE(test::addFlockBreedRow(set.ctx(), 2, 2, "DOP"), 0);
        QVERIFY(set.addSheep(20, "EWE-11", "001", [](dict::ADAMD::Record& r) { r.HRDNUMB = 2; }));
        auto w = openWeighing(set);
        QVERIFY(w);
        w->sheet()->setCurrentIndex(0);
        dict::GBL.TAGTYPE = "H";
        ::setenv("VELKORA_SERIAL_DEVICE_1", "/nonexistent/serial-device", 1);
        set.set->port.answer(Button::Yes);
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QTRY_VERIFY(set.set->port.lastMessage().text == "Unable to Open the Tag Reader Port");
            QCOMPARE(row.cell(dict::WRK2::IDENNUMB)->text().trimmed(), QString());
            typeIn(row.cell(dict::WRK2::IDENNUMB), QStringLiteral("EWE-11"));
            QTest::keyClick(row.cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            QLineEdit* flock = row.cell(dict::WRK2::FLKNUMB);
            QCOMPARE(row.focusWidget(), flock);
            QCOMPARE(flock->text().trimmed(), QStringLiteral("0"));
            QTest::keyClick(flock, Qt::Key_Tab);
            QCOMPARE(row.focusWidget(), flock);
            typeIn(flock, QStringLiteral("2"));
            QTest::keyClick(flock, Qt::Key_Tab);
            QCOMPARE(row.focusWidget(), row.cell(dict::WRK2::WEIGHT));
            typeIn(row.cell(dict::WRK2::WEIGHT), QStringLiteral("44"));
            QTest::keyClick(row.cell(dict::WRK2::WEIGHT), Qt::Key_Return);
        });
        w->insertButton()->click();
        dict::GBL.TAGTYPE = "N";
        ::unsetenv("VELKORA_SERIAL_DEVICE_1");
        QCOMPARE(w->model().rowCount(), 1);
        auto rows = w->context().access<dict::WRKTAB02>();
        rows->clear();
        rows->setOrder(dict::WRK2::INTNUMBK);
        QCOMPARE(rows->next(), 0);
        QCOMPARE(rows.rec().ANIMNUMB, std::uint32_t{20});

        // Flock 2's EWE-11 again.
        set.set->port.answer(Button::No);
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            typeIn(row.cell(dict::WRK2::IDENNUMB), QStringLiteral("EWE-11"));
            QTest::keyClick(row.cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            typeIn(row.cell(dict::WRK2::FLKNUMB), QStringLiteral("2"));
            QTest::keyClick(row.cell(dict::WRK2::FLKNUMB), Qt::Key_Tab);
            QCOMPARE(set.set->port.lastMessage().text, std::string("There is already a Growth record for this Animal"));
            QCOMPARE(row.focusWidget(), row.cell(dict::WRK2::FLKNUMB));
            QTest::keyClick(row.cell(dict::WRK2::FLKNUMB), Qt::Key_Escape);
        });
        w->insertButton()->click();
        QCOMPARE(w->model().rowCount(), 1);
        set.set->port.answer(Button::No);
        w->close();
    }

    // Once a new row's identity names her, the row shows her lactation and
    // the count takes her in before the row is added; Escape takes it back.
    void aNewRowShowsItsAnimalAndCountsAsSheIsFound()
    {
        test::BatchWindowSet set("growthrowshown");
        auto w = openWeighing(set);
        QVERIFY(w);
        w->sheet()->setCurrentIndex(0);
        set.set->port.answer(Button::No);
        QStringList before, after;
        QString counted;
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            for (const QLabel* l : row.rowShown()) before << l->text();
            typeIn(row.cell(dict::WRK2::IDENNUMB), QStringLiteral("EWE-12"));
            QTest::keyClick(row.cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            for (const QLabel* l : row.rowShown()) after << l->text();
            counted = test::BatchWindowSet::counter(*w, 0);
            QTest::keyClick(row.cell(dict::WRK2::WEIGHT), Qt::Key_Escape);
        });
        w->insertButton()->click();
        QVERIFY2(!before.contains(QStringLiteral("1")), qPrintable(before.join('|')));
        QVERIFY2(after.contains(QStringLiteral("1")), qPrintable(after.join('|')));
        QCOMPARE(counted, QStringLiteral("1"));
        QCOMPARE(w->model().rowCount(), 0);
        QCOMPARE(test::BatchWindowSet::counter(*w, 0), QStringLiteral("0"));
    }

    // The high-frequency reader's "Lost Tag" tells how the animal is
    // re-tagged; its identity is then typed.
    void aLostTagTellsHowToReTagTheAnimal()
    {
        test::BatchWindowSet set("growthlosttag");
        test::PtyTagReader reader;
        dict::GBL.TAGTYPE = "H";
        dict::GBL.TAGREADERNO = "RDR000123";
        {
            auto c = set.ctx().access<dict::GDATA03B>();
            c->setPhysicalOrder();
            QCOMPARE(c->next(), 0);
            c.rec().HTAGPORT = 1;
            c.rec().HTAGBAUD = 9600;
            c.rec().HTAGPARITY = 0;
            c.rec().HTAGDATA = 8;
            c.rec().HTAGSTOP = 1;
            QCOMPARE(c->update(), 0);
        }
        reader.line.script("SGTIN1?\r", "NO TAG IN THE FIELD\r\n");
        auto w = openWeighing(set);
        QVERIFY(w);
        w->sheet()->setCurrentIndex(0);
        set.set->port.answer(Button::Yes);
        set.set->port.answer(devices::NoTagButton::LostTag);
        bool told = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (dynamic_cast<devices::HfTagReadWindow*>(&dialog)) {
                QVERIFY(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000));
                return;
            }
            auto* row = dynamic_cast<ui::RowEditor*>(&dialog);
            if (!row) return dialog.reject();
            told = QTest::qWaitFor(
                [&] {
                    const auto shown = set.set->port.messages();
                    return !shown.empty() && shown.back().text == batch::GrowthLostTagText;
                },
                10000);
            QVERIFY(told);
            QCOMPARE(set.set->port.lastMessage().caption, std::string("Information..."));
            QCOMPARE(row->cell(dict::WRK2::IDENNUMB)->text().trimmed(), QString());
            typeIn(row->cell(dict::WRK2::IDENNUMB), QStringLiteral("EWE-12"));
            QTest::keyClick(row->cell(dict::WRK2::IDENNUMB), Qt::Key_Tab);
            typeIn(row->cell(dict::WRK2::WEIGHT), QStringLiteral("58"));
            QTest::keyClick(row->cell(dict::WRK2::WEIGHT), Qt::Key_Return);
        });
        w->insertButton()->click();
        QVERIFY(told);
        QCOMPARE(w->model().rowCount(), 1);
        dict::GBL.TAGTYPE = "N";
        dict::GBL.TAGREADERNO.clear();
        set.set->port.answer(Button::No);
        w->close();
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::GrowthBatchWindowTest)
#include "growthbatch_test.moc"
