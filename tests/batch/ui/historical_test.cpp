// The historical batch's window: opened from its procedure as the Batch menu
// does, the flock compiled through its filter, the animals sold to a feedlot
// posted with the reason's codes typed in, and the feedlot's file written.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

#include "batch/records/historical.h"
#include "batch/ui/batchwindowtest.h"
#include "batch/ui/recordbatchwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/database.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browsemodel.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"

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

private slots:
    void initTestCase()
    {
        set_ = test::recordBatchSet("historicalwindow");
        QVERIFY(set_);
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
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) filter->runPressed();
        });
        w->button(HistCompile)->click();
        ui::setModalDriver({});
        QVERIFY(test::activate(*w));
        QCOMPARE(w->list(HistRows)->model().rowCount(), 3);
        w->button(HistSelectAll)->click();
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
        w->close();
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::HistoricalWindowTest)
#include "historical_test.moc"
