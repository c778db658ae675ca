// The historical batch's window: opened from its procedure as the Batch menu
// does, the flock compiled through its filter, the animals sold to a feedlot
// posted with the reason's codes typed in, and the feedlot's file written.
// Beside it the batch print lists on the same animal filter: the pedigrees
// of the ticked animals previewed, a ewe card read back from its PDF after
// a typed ram was refused, and a Cancel while either writes its rows.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

#include "batch/records/batchprints.h"
#include "batch/records/historical.h"
#include "batch/ui/batchregistry.h"
#include "batch/ui/batchwindowtest.h"
#include "batch/ui/recordbatchwindows.h"
#include "batch/walkprobes.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/database.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/cancelonworker.h"
#include "support/flockbreedrow.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/refusedread.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"
#include "ui/windowplacement.h"
#include "support/modaldriver.h"

namespace vlk {

using namespace vlk::dict;
using namespace vlk::batch;

class HistoricalWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    // The user types into the entry and goes on to `next`.
    static void type(ui::FilterWindow& w, int id, const QString& text, int next)
    {
        w.entry(id)->setFocus();
        QCoreApplication::processEvents();
        w.entry(id)->selectAll();
        QTest::keyClicks(w.entry(id), text);
        w.control(next)->setFocus();
        QCoreApplication::processEvents();
    }

    // The flock compiled through the filter as it stands, every row marked.
    static void compileAndSelectAll(ui::FilterWindow& w)
    {
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        w.button(HistCompile)->click();
        ui::setModalDriver({});
        QVERIFY(test::activate(w));
        QCOMPARE(w.list(HistRows)->model().rowCount(), 3);
        w.button(HistSelectAll)->click();
    }

    // The window opened, the flock compiled and every row marked, a date and
    // reason typed in: what Post asks for before it looks at the rows.
    void openReadyToPost(std::unique_ptr<ui::FilterWindow>& w)
    {
        w = test::openBatch(set_->host, "BatchUpdateHistorical");
        QVERIFY(w);
        QVERIFY(test::activate(*w));
        compileAndSelectAll(*w);
        if (QTest::currentTestFailed()) return;
        w->setDate(HistDate, Date::today());
        type(*w, HistDate, QString(), HistCancellation);
        type(*w, HistCancellation, QStringLiteral("14"), HistDate);
    }

    // A live animal of the flock added for one test, or taken out again.
    void oneAnimal(bool add, std::uint32_t number, const std::string& identity = {}, const char* gender = "001")
    {
        WriteScope scope(ctx());
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        if (!add) {
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            QCOMPARE(a->remove(), 0);
        } else {
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = identity;
            a.rec().BRDCODE = "DOP";
            a.rec().STRUCTIDNO = "F";
            a.rec().GENDER = common::FindSystemCode(ctx(), "GENC", "000", gender).number;
            a.rec().INHRDSTATUS = common::FindSystemCode(ctx(), "CANC", "000", "000").number;
            QCOMPARE(a->insert(), 0);
        }
        QCOMPARE(scope.commit(), 0);
    }

private slots:
    void initTestCase()
    {
        set_ = test::recordBatchSet("historicalwindow");
        QVERIFY(set_);
        batch::registerBatchPrintProcedures(ui::ProcedureRegistry::instance());
        WriteScope scope(ctx());
        auto a = ctx().access<ADATA01A>();
        for (std::uint32_t n = 1; n <= 3; ++n) {
            a->clear();
            a.rec().ANIMNUMB = n;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "LAMB-" + std::to_string(n);
            a.rec().BRDCODE = "DOP";
            a.rec().STRUCTIDNO = "F";
            a.rec().GENDER = common::FindSystemCode(ctx(), "GENC", "000", "001").number;
            a.rec().INHRDSTATUS = common::FindSystemCode(ctx(), "CANC", "000", "000").number;
            a.rec().BRTDATE = Date::today().addDays(-200);
            QCOMPARE(a->insert(), 0);
        }
        auto b = ctx().access<GUSER04A>();
        b->clear();
        b.rec().BUYNUMB = 7;
        b.rec().BUYERCODE = "FEED";
        b.rec().BUYERNAME = "Karoo Feedlot";
        QCOMPARE(b->insert(), 0);
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // The pedigrees: the filter compiles the flock ticked, Deselect All and
    // Select One leave one animal, whose pedigree is previewed; the list and
    // its ticks stay. The ewe cards: a typed ram is refused, Print without a
    // category says so, and the card of the ticked ewe reads back from its PDF.
    void theBatchPrintsPrintTheTickedAnimals()
    {
        // A ram of the flock, for this test alone.
        const auto ram = [&](bool add) { oneAnimal(add, 4, "RAM-4", "002"); };
        ram(true);
        auto p = test::openBatch(set_->host, "PrtPedigreeReports");
        QVERIFY(p);
        QVERIFY(test::activate(*p));
        QCOMPARE(p->windowTitle(), QStringLiteral("Batch Print 3-Generation Pedigree Reports"));
        enum : int { Rows = 1, SelectAll, SelectOne, DeselectAll, DeselectOne, Compile, Print, Clear, Records };
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        p->button(Compile)->click();
        QCOMPARE(p->list(Rows)->model().rowCount(), 4);
        QCOMPARE(p->text(Records), QStringLiteral("4"));
        QVERIFY(test::screenshot(*p, "pedigree-batch.png"));
        p->button(DeselectAll)->click();
        p->list(Rows)->browse().setCurrentRow(0);
        p->button(SelectOne)->click();
        std::string heading;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                for (const reports::PageItem& item : preview->document().pages.at(0).items)
                    if (const auto* text = std::get_if<reports::TextItem>(&item)) heading += text->text + '\n';
                QCOMPARE(preview->document().pages.size(), std::size_t{1});
                dialog.reject();
            } else {
                dialog.accept();   // the lactation option as offered
            }
        });
        p->button(Print)->click();
        QVERIFY2(heading.find("LAMB-1 -") != std::string::npos, heading.c_str());
        QCOMPARE(p->list(Rows)->model().rowCount(), 4);
        // The filter empties the list as it opens: cancelled, the list stays empty.
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        p->button(Compile)->click();
        QCOMPARE(p->list(Rows)->model().rowCount(), 0);
        QCOMPARE(p->text(Records), QStringLiteral("0"));
        p->close();

        auto e = test::openBatch(set_->host, "PrtEweCardReports");
        QVERIFY(e);
        QVERIFY(test::activate(*e));
        ui::ListPane* rows = e->list(Rows);
        // In the frame's room at 1366 by 768 the list keeps a useful number
        // of rows beside the six categories, every button in reach.
        ui::fitWindow(*e, QRect(0, 0, 1366, 600));
        QApplication::processEvents();
        {
            ui::BrowseView& view = rows->browse();
            const int shown = view.table()->viewport()->height() / view.rowHeight();
            QVERIFY2(shown >= 8, qPrintable(QStringLiteral("%1 rows in %2").arg(shown).arg(e->height())));
            QVERIFY(e->rect().contains(QRect(e->button(Print)->mapTo(e.get(), QPoint()), e->button(Print)->size())));
            QVERIFY(e->rect().contains(QRect(e->cancelButton()->mapTo(e.get(), QPoint()), e->cancelButton()->size())));
        }
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* identity = row.cell(WRK2::IDENNUMB);
            identity->insert(QStringLiteral("RAM-4"));
            QTest::keyClick(identity, Qt::Key_Return);
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::MaleEweCardText));
            identity->selectAll();
            identity->insert(QStringLiteral("LAMB-2"));
            QTest::keyClick(identity, Qt::Key_Return);
        });
        rows->insertButton()->click();
        QCOMPARE(rows->model().rowCount(), 1);
        e->button(Print)->click();
        QCOMPARE(set_->port.lastMessage().text, std::string(batch::NoCategoryText));
        e->control(20)->setFocus();
        e->tick(20)->click();   // Lambing Statistics
        e->tick(21)->click();   // Reproduction, its option Only Current Lactation
        QVERIFY(test::screenshot(*e, "ewecard-batch.png"));
        const std::filesystem::path pdf = set_->dir.path() / "ewecard.pdf";
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) ui::writePdf(preview->document(), pdf);
            dialog.reject();
        });
        e->button(Print)->click();
        ui::setModalDriver({});
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / pdf.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        const QString text = test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("LAMB-2")), qPrintable(text));
        QCOMPARE(rows->model().rowCount(), 1);
        e->close();
        ram(false);
    }

    // Cancel pressed while a filter compiles stops the compile where it
    // stands: the historical batch keeps the rows it had (as a Cancel before
    // the compile does), the ewe cards' filter leaves its list empty as it
    // opened it; either window then closes. The Cancel is pressed as the
    // compile's worker starts, before its first animal, so that it is taken
    // while the compile runs however fast the compile is.
    void cancelDuringTheCompileLeavesTheRowsAsBefore()
    {
        int cancelledWhileCompiling = 0;
        const auto compileCancelled = [&cancelledWhileCompiling](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                test::CancelAsWorkStarts cancel;
                cancel.press = [filter, &cancelledWhileCompiling] {
                    if (filter->working()) ++cancelledWhileCompiling;
                    filter->cancelButton()->click();
                };
                filter->runPressed();
            }
        };
        auto w = test::openBatch(set_->host, "BatchUpdateHistorical");
        QVERIFY(w);
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        w->button(HistCompile)->click();
        QCOMPARE(w->list(HistRows)->model().rowCount(), 3);
        // A fourth lamb, for this test alone, that a compile would add.
        const auto lamb = [&](bool add) { oneAnimal(add, 9, "LAMB-9"); };
        lamb(true);
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        w->button(HistCompile)->click();
        QCOMPARE(w->list(HistRows)->model().rowCount(), 3);
        bool stayedOpen = true;
        ui::setModalDriver([&](QDialog& dialog) {
            compileCancelled(dialog);
            QTRY_VERIFY(!dialog.isVisible());
            stayedOpen = false;
        });
        w->button(HistCompile)->click();
        QVERIFY(!stayedOpen);
        QCOMPARE(cancelledWhileCompiling, 1);
        QCOMPARE(w->list(HistRows)->model().rowCount(), 3);
        QCOMPARE(w->text(HistRecords), QStringLiteral("3"));
        w->close();

        enum : int { Rows = 1, Compile = 6, Records = 9 };
        auto e = test::openBatch(set_->host, "PrtEweCardReports");
        QVERIFY(e);
        ui::setModalDriver(compileCancelled);
        e->button(Compile)->click();
        QCOMPARE(cancelledWhileCompiling, 2);
        QCOMPARE(e->list(Rows)->model().rowCount(), 0);
        QCOMPARE(e->text(Records), QStringLiteral("0"));
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        e->button(Compile)->click();
        ui::setModalDriver({});
        QCOMPARE(e->list(Rows)->model().rowCount(), 4);
        e->close();
        lamb(false);
    }

    // A batch window's counters show a count as every count of the program
    // does, its thousands grouped, in room for it.
    void theCountersGroupTheirThousands_data()
    {
        QTest::addColumn<QByteArray>("procedure");
        QTest::addColumn<int>("counter");
        QTest::newRow("veterinary") << QByteArray("BatchUpdateVeterinary") << int(VetRecords);
        QTest::newRow("historical") << QByteArray("BatchUpdateHistorical") << int(HistRecords);
        QTest::newRow("sire recommendations") << QByteArray("BatchUpdateSireRecommendations") << int(SireRecRecords);
        QTest::newRow("ewe cards") << QByteArray("PrtEweCardReports") << 9;
    }
    void theCountersGroupTheirThousands()
    {
        QFETCH(QByteArray, procedure);
        QFETCH(int, counter);
        // The sire recommendations' type is chosen as the window opens.
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* w = dynamic_cast<ui::FilterWindow*>(&dialog)) w->runPressed();
        });
        auto e = test::openBatch(set_->host, procedure.constData());
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        QVERIFY(e);
        // The window's own work rows.
        DataContext& rowsOf = *e->procedure().context();
        const auto fill = [&](std::uint32_t rows) {
            WriteScope scope(rowsOf, Writes::WorkOnly);
            auto w = rowsOf.access<WRKTAB02>();
            QCOMPARE(w->removeAll(), 0);
            for (std::uint32_t n = 1; n <= rows; ++n) {
                w->clear();
                w.rec().INTNUMB = n;
                w.rec().IDENNUMB = "ROW-" + std::to_string(n);
                QCOMPARE(w->insert(), 0);
            }
            QCOMPARE(scope.commit(), 0);
        };
        fill(1234);
        e->redisplay();
        QCOMPARE(e->text(counter), QStringLiteral("1,234"));
        QLineEdit* shown = e->entry(counter);
        QVERIFY(shown->minimumWidth() > shown->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999")));
        fill(0);
        e->redisplay();
        QCOMPARE(e->text(counter), QStringLiteral("0"));
        e->close();
        ui::setModalDriver({});
    }

    // The counters under the list, shown again after every row typed in and
    // every mark, read the marked rows' lactation in one statement: they read
    // each marked row's record in turn, a stop of seconds at every mark in a
    // batch of 100,000.
    void theCountersReadTheMarkedRowsInOneStatement()
    {
        auto e = test::openBatch(set_->host, "BatchUpdateHistorical");
        QVERIFY(e);
        DataContext& rowsOf = *e->procedure().context();
        {
            WriteScope scope(rowsOf, Writes::WorkOnly);
            auto w = rowsOf.access<WRKTAB02>();
            for (std::uint32_t n = 1; n <= 300; ++n) {
                w->clear();
                w.rec().INTNUMB = w.rec().ANIMNUMB = n;
                w.rec().IDENNUMB = "ROW-" + std::to_string(n);
                w.rec().SELECTED = n % 3 == 0 ? 0 : 1;     // 200 marked
                w.rec().LACTSTATUS = n % 2 == 0 ? 1 : 0;   // 100 of them lactating
                QCOMPARE(w->insert(), 0);
            }
            QCOMPARE(scope.commit(), 0);
        }
        const test::TableReads reads(rowsOf, WRKTAB02::decl());
        e->redisplay();
        QCOMPARE(e->text(HistSelected), QStringLiteral("200"));
        QCOMPARE(e->text(HistLactating), QStringLiteral("100"));
        QCOMPARE(e->text(HistRecords), QStringLiteral("300"));
        if (reads.counting()) QVERIFY2(reads.count() <= 4, qPrintable(QString::number(reads.count())));
        e->close();
    }

    // Print with nothing posted says so, as a report over no rows does,
    // where it did nothing at all; no preview opens.
    void printWithNothingPostedSaysSo_data()
    {
        QTest::addColumn<QByteArray>("procedure");
        QTest::addColumn<int>("print");
        QTest::newRow("historical") << QByteArray("BatchUpdateHistorical") << int(HistPrint);
        QTest::newRow("sire recommendations") << QByteArray("BatchUpdateSireRecommendations") << int(SireRecPrint);
    }
    void printWithNothingPostedSaysSo()
    {
        QFETCH(QByteArray, procedure);
        QFETCH(int, print);
        // The sire recommendations' type is chosen as the window opens.
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* w = dynamic_cast<ui::FilterWindow*>(&dialog)) w->runPressed();
        });
        auto w = test::openBatch(set_->host, procedure.constData());
        ui::setModalDriver({});
        QVERIFY(w);
        QVERIFY(test::printSaysNoRecords(*w->button(print), *set_));
        w->close();
    }

    // Cancel pressed while Print writes the rows of its report (the ewe
    // cards', the pedigrees') stops them where they stand: the window leaves
    // and nothing is asked or printed (no option, no preview).
    void cancelWhilePrintWritesItsRowsLeavesUnprinted_data()
    {
        QTest::addColumn<QByteArray>("procedure");
        QTest::newRow("ewe cards") << QByteArray("PrtEweCardReports");
        QTest::newRow("pedigrees") << QByteArray("PrtPedigreeReports");
    }
    void cancelWhilePrintWritesItsRowsLeavesUnprinted()
    {
        QFETCH(QByteArray, procedure);
        // Enough ewes, for this test alone, that their rows take a while.
        constexpr std::uint32_t first = 100, last = 399;
        const auto flock = [&](bool add) {
            for (std::uint32_t n = first; n <= last; ++n) oneAnimal(add, n, "EWE-" + std::to_string(n));
        };
        flock(true);
        const std::shared_ptr<void> takenOut(nullptr, [&](void*) { flock(false); });
        enum : int { Compile = 6, Print = 7, Records = 9 };
        auto e = test::openBatch(set_->host, procedure.constData());
        QVERIFY(e);
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        e->button(Compile)->click();
        QCOMPARE(e->text(Records), QString::number(last - first + 1 + 3));
        if (procedure == "PrtEweCardReports") e->tick(20)->click();   // Lambing Statistics
        bool printed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            printed = true;
            dialog.reject();
        });
        bool duringTheRows = false;
        QTimer::singleShot(0, e.get(), [&] {
            duringTheRows = e->working() && !e->button(Print)->isEnabled();
            e->cancelButton()->click();
        });
        e->button(Print)->click();
        QVERIFY(duringTheRows);
        QTRY_VERIFY(!e->isVisible());
        QVERIFY(!printed);
        ui::setModalDriver({});
    }

    // The posting runs on a worker under the window's bar: Cancel pressed
    // there as it starts writes no history and leaves every animal in the
    // flock; the window closes, asking nothing about rows to print.
    void cancelWhileThePassPostsPostsNothing()
    {
        std::unique_ptr<ui::FilterWindow> w;
        openReadyToPost(w);
        if (QTest::currentTestFailed()) return;
        const std::int64_t histories = ctx().access<ADHIS01A>()->recordCount();
        const std::size_t told = set_->port.messages().size();

        test::CancelAsWorkStarts cancel;
        cancel.window = w.get();
        set_->port.answer(Button::Yes);   // satisfied
        w->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(ctx().access<ADHIS01A>()->recordCount(), histories);
        const std::uint16_t inFlock = common::FindSystemCode(ctx(), "CANC", "000", "000").number;
        auto a = ctx().access<ADATA01A>();
        for (std::uint32_t n = 1; n <= 3; ++n) {
            a->clear();
            a.rec().ANIMNUMB = n;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            QCOMPARE(a.rec().INHRDSTATUS, inFlock);
        }
        QCOMPARE(set_->port.messages().size(), told + 1);   // the question alone
    }

    // Marked rows that cannot be read are no list without marks: Post ends
    // with the read's failure and the window closes, nothing posted and the
    // user never told that no animal was selected.
    void postOverMarkedRowsThatCannotBeReadEndsWithTheFailure()
    {
        std::unique_ptr<ui::FilterWindow> w;
        openReadyToPost(w);
        if (QTest::currentTestFailed()) return;
        const std::int64_t histories = ctx().access<ADHIS01A>()->recordCount();
        const std::size_t told = set_->port.messages().size();
        {
            test::RefusedRead refused(*w->procedure().context(), WRKTAB02::decl());
            QVERIFY(refused.made());
            w->runButton()->click();
            QTRY_VERIFY(!w->isVisible());
        }
        QCOMPARE(ctx().access<ADHIS01A>()->recordCount(), histories);
        bool fatal = false;
        const auto messages = set_->port.messages();
        for (std::size_t i = told; i < messages.size(); ++i) {
            const auto& m = messages[i];
            QVERIFY2(m.text != "You did not select any Animals", "a failed read taken for no marked rows");
            fatal = fatal || (m.caption == "Fatal Data Access Error..." && m.text.starts_with("Table: WRKTAB02\r"));
        }
        QVERIFY(fatal);
    }

    // The print of the posted rows writes its report's rows on a worker under
    // the window's bar: Cancel pressed there as they start prints nothing,
    // and the window leaves without asking about the rows not printed.
    void cancelWhilePrintWritesThePostedRowsPrintsNothing()
    {
        auto w = test::openBatch(set_->host, "BatchUpdateHistorical");
        QVERIFY(w);
        DataContext& rowsOf = *w->procedure().context();
        {
            WriteScope scope(rowsOf, Writes::WorkOnly);
            auto r = rowsOf.access<WRKTAB02>();
            for (std::uint32_t n = 1; n <= 3; ++n) {
                r->clear();
                r.rec().INTNUMB = r.rec().ANIMNUMB = n;
                r.rec().IDENNUMB = "ROW-" + std::to_string(n);
                r.rec().POSTED = kPosted;
                r.rec().CANCODE = "014";
                QCOMPARE(r->insert(), 0);
            }
            QCOMPARE(scope.commit(), 0);
        }
        const std::size_t told = set_->port.messages().size();
        bool printed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            printed = true;
            dialog.reject();
        });
        {
            test::CancelAsWorkStarts cancel;
            cancel.window = w.get();
            w->button(HistPrint)->click();
            QTRY_VERIFY(!w->isVisible());
        }
        ui::setModalDriver({});
        QVERIFY(!printed);
        QCOMPARE(set_->port.messages().size(), told);
    }

    // A new user records the flock's lambs as sold to the feedlot and hands
    // it their file.
    void aNewUserRecordsASaleWithTheFeedlotFile()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = test::openBatch(set_->host, "BatchUpdateHistorical");
        QVERIFY(w);
        QVERIFY(test::activate(*w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update Historical Transactions"));
        QVERIFY(w->entry(HistTransfer)->isReadOnly());   // until a sale is chosen
        compileAndSelectAll(*w);
        QCOMPARE(w->text(HistSelected), QStringLiteral("3"));

        w->runButton()->click();   // no date nor reason yet
        QCOMPARE(set_->port.lastMessage().text, std::string(NoCancellationText));
        w->setDate(HistDate, Date::today());
        type(*w, HistDate, QString(), HistCancellation);
        type(*w, HistCancellation, QStringLiteral("15"), HistTransfer);
        QCOMPARE(w->text(HistCancellationName), QStringLiteral("Sold / Discarded"));
        QVERIFY(!w->entry(HistTransfer)->isReadOnly());
        QVERIFY(w->entry(HistCategory)->isReadOnly());
        type(*w, HistTransfer, QStringLiteral("2"), HistBuyer);
        QVERIFY(set_->port.lastMessage().text.starts_with("Only Tranfer Code"));
        type(*w, HistTransfer, QStringLiteral("1"), HistBuyer);
        type(*w, HistBuyer, QStringLiteral("FEED"), HistDate);
        QCOMPARE(w->text(HistBuyerName), QStringLiteral("Karoo Feedlot"));
        QVERIFY(test::screenshot(*w, "historicalbatch.png"));

        set_->port.answer(Button::Yes);   // satisfied
        set_->port.answer(Button::Yes);   // sold to a feedlot: the file
        set_->port.answer(Button::Yes);   // its folder made
        w->runButton()->click();
        QCOMPARE(ctx().access<ADHIS01A>()->recordCount(), 3);
        QCOMPARE(w->text(HistPosted), QStringLiteral("3"));
        QVERIFY(set_->port.lastMessage().text.starts_with("3 Record(s) were Exported to the File:\r\r"));
        const std::filesystem::path folder = ctx().db().paths().data.parent_path() / "GEN" / "EXPORT";
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("PB-FEED _ ")) ++files;
        QCOMPARE(files, 1);
        QVERIFY(w->text(HistCancellation).isEmpty());   // the capture cleared for the next batch
        // Closing asks in its own words about the posted rows not yet printed.
        set_->port.answer(Button::No);
        w->close();
        QCOMPARE(set_->port.lastMessage().text, std::string(PrintBeforeClosingText));
    }

    // In a window as tall as the screen, the flock compiled: the animal typed
    // into "Find By Identity Number .:" is found and shown, wherever it
    // stands in the list, and Select One ticks the row the user sees.
    void theAnimalTheLocatorFindsIsShownInTheList()
    {
        for (std::uint32_t n = 100; n < 140; ++n) oneAnimal(true, n, "LOCATE-" + std::to_string(n));
        auto w = test::openBatch(set_->host, "BatchUpdateHistorical");
        QVERIFY(w);
        w->resize(1366, 768);
        QVERIFY(test::activate(*w));
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        w->button(HistCompile)->click();
        ui::setModalDriver({});
        QVERIFY(test::activate(*w));
        ui::BrowseView& list = w->list(HistRows)->browse();
        const auto shown = [&] {
            const QModelIndex at = list.model().index(list.currentRow(), 2);
            return list.table()->viewport()->rect().contains(list.table()->visualRect(at).center());
        };
        for (const char* typed : {"LOCATE-130", "LOCATE-104", "LOCATE-139"}) {
            list.locatorEntry()->setFocus();
            QCoreApplication::processEvents();
            list.locatorEntry()->setText(QString::fromLatin1(typed));
            QTest::keyClick(list.locatorEntry(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(list.model().text(list.currentRow(), 2), QString::fromLatin1(typed));
            QVERIFY2(shown(), typed);
        }
        w->close();
        for (std::uint32_t n = 100; n < 140; ++n) oneAnimal(false, n);
    }

    // Tab out of an accepted cancellation reason goes on to the first field
    // the reason opens (the Compile button when it opens none), not past them.
    void tabFromTheReasonGoesToTheFieldsItOpens()
    {
        const struct {
            const char* code;
            int next;
        } cases[] = {{"11", HistCategory}, {"12", HistTransfer}, {"13", HistCulling}, {"14", HistCompile}};
        for (const auto& c : cases) {
            auto w = test::openBatch(set_->host, "BatchUpdateHistorical");
            QVERIFY(w);
            QVERIFY(test::activate(*w));
            QLineEdit* reason = w->entry(HistCancellation);
            reason->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClicks(reason, QString::fromLatin1(c.code));
            QTest::keyClick(reason, Qt::Key_Tab);
            QTRY_VERIFY2(QApplication::focusWidget() == w->control(c.next), c.code);
            w->close();
        }
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::HistoricalWindowTest)
#include "historical_test.moc"
