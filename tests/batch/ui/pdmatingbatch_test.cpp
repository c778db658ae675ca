// The PD results plus matings batch's window: opened as the Batch menu
// opens it, its particulars at their defaults, the mating worked out as the
// diagnosis is typed, and Post writing the diagnosis with the mating for the
// marked ewes; beside a mating batch, each keeps its own rows.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/frame/reprobatch.h"
#include "batch/repro/pdmatingbatch.h"
#include "batch/ui/batchwindowset.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;

class PDMatingBatchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BatchWindowSet> set_;
    using Set = test::BatchWindowSet;
    DataContext& ctx() { return set_->ctx(); }
    ScriptedUserPort& port() { return set_->set->port; }
    static QString shown(Date d) { return QString::fromStdString(Picture::parse("@d06")->format(d)); }

public:
    static constexpr int kPregnant = 1, kPDDate = 2, kDays = 3, kMatDate = 4, kHeatDate = 5, kMatTime = 6,
                         kHeatTime = 7, kImpCode = 8, kImpDesc = 9, kUtsCode = 12, kSire = 14;

private slots:
    void initTestCase() { set_ = std::make_unique<test::BatchWindowSet>("pdmatingbatchwindow"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // A new user opens the batch, finds the defaults, types the vet's
    // diagnosis and days in lamb, and posts the marked ewes: each posted one
    // is pregnant with her expected lambing, her heat and mating carrying the
    // diagnosis; the refused ones are in the error log.
    void aNewUserPostsTheDiagnosisWithItsMating()
    {
        GBL.CURRENTLOGIN = "NEWCOMER";
        auto w = set_->openShown("BatchUpdatePDMatings");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Batch Update PD Results Plus Mating Transactions"));
        ui::FilterWindow* p = Set::page(*w);
        QVERIFY(p);
        QVERIFY(p->tick(kPregnant)->isChecked());
        QCOMPARE(p->text(kImpCode), QStringLiteral("001"));
        QVERIFY(!p->text(kImpDesc).isEmpty());
        QCOMPARE(p->text(kUtsCode), QStringLiteral("999"));

        Set::type(*p, kPDDate, shown(Date::today().addDays(10)), kDays);
        QCOMPARE(port().lastMessage().text, std::string("The PD Date cannot be a date in the future"));
        QCOMPARE(port().lastMessage().icon, Icon::Information);
        const Date diagnosis = Date::today().addDays(-2);
        Set::type(*p, kPDDate, shown(diagnosis), kDays);
        // More days than the field holds are refused with its range, not
        // kept as what is left of them past 65535.
        Set::type(*p, kDays, QStringLiteral("70000"), kMatDate);
        QCOMPARE(port().lastMessage().text,
                 std::string("Days Ewe in Lamb takes a whole number from 0 to 65535, not \"70000\""));
        QVERIFY(p->text(kMatDate).isEmpty());
        Set::type(*p, kDays, QStringLiteral("30"), kMatDate);
        QCOMPARE(p->text(kMatDate), shown(diagnosis.addDays(-30)));
        QCOMPARE(p->text(kHeatDate), shown(diagnosis.addDays(-30)));
        QCOMPARE(p->text(kMatTime), QStringLiteral("06:00"));
        QVERIFY(test::screenshot(*w, "pdmatingbatch-particulars.png"));

        w->sheet()->setCurrentIndex(0);
        Set::compile(*w);
        Set::button(*w, QStringLiteral("Select All"))->click();
        Set::page(*w);
        test::driveModal<ui::ReportPreview>([](ui::ReportPreview&) {});
        port().answer(Button::Yes);
        p->runButton()->click();

        const int posted = Set::counter(*w, 2).toInt();
        QVERIFY(posted > 0);
        QCOMPARE(posted + static_cast<int>(w->context().access<WRKTAB01>()->recordCount()), Set::kEwes);
        QCOMPARE(batch::countSelected(w->context(), batch::PDMatingProcedure), 0u);
        auto rows = ctx().access<ADREP02A>();
        rows->setOrder(ADOES::OESNUMBK);
        int written = 0;
        while (rows->next() == 0) {
            ++written;
            QCOMPARE(rows.rec().PDDATE, diagnosis);
            QCOMPARE(rows.rec().PDRESULT, std::uint8_t{1});
            QCOMPARE(rows.rec().DAYSCIC, std::uint16_t{30});
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = rows.rec().ANIMNUMB;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            QCOMPARE(a.rec().PREGSTATUS, std::uint8_t{1});
            QVERIFY(!a.rec().EXPCALFDATE.isNull());
        }
        QCOMPARE(written, posted);
        // The particulars are back at their defaults.
        QVERIFY(p->text(kPDDate).trimmed().isEmpty());
        QCOMPARE(p->text(kImpCode), QStringLiteral("001"));
        QVERIFY(p->tick(kPregnant)->isChecked());
    }

    // The posting runs on the window's worker once the question was
    // answered: Close pressed as the pass starts stops it with no diagnosis
    // or mating recorded and no ewe made pregnant, and the window closes.
    void closeWhileThePassPostsRecordsNothing()
    {
        auto w = set_->openShown("BatchUpdatePDMatings");
        QVERIFY(w);
        ui::FilterWindow* p = Set::page(*w);
        QVERIFY(p);
        Set::type(*p, kPDDate, shown(Date::today().addDays(-2)), kDays);
        Set::type(*p, kDays, QStringLiteral("30"), kMatDate);
        w->sheet()->setCurrentIndex(0);
        Set::compile(*w);
        Set::button(*w, QStringLiteral("Select All"))->click();
        Set::page(*w);
        const std::int64_t cycles = ctx().access<ADREP02A>()->recordCount();
        const auto pregnant = [&] {
            int n = 0;
            auto a = ctx().access<ADATA01A>();
            a->setOrder(ADAMD::ANIMNUMBK);
            while (a->next() == 0) n += a.rec().PREGSTATUS;
            return n;
        };
        const int before = pregnant();

        test::CancelAsWorkStarts cancel;
        // A pass that ran would print its error log.
        test::driveModal<ui::ReportPreview>([](ui::ReportPreview&) {});
        cancel.press = [&w] { w->closeButton()->click(); };
        port().answer(Button::Yes);
        p->runButton()->click();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(ctx().access<ADREP02A>()->recordCount(), cycles);
        QCOMPARE(pregnant(), before);
    }

    // A mating batch and a PD batch open together: each compiles, marks and
    // posts only its own rows.
    void aMatingAndAPDBatchKeepTheirOwnRows()
    {
        auto matings = set_->open("BatchUpdateMatings");
        auto pd = set_->open("BatchUpdatePDMatings");
        QVERIFY(matings && pd);
        Set::compile(*matings);
        Set::button(*matings, QStringLiteral("Select All"))->click();
        pd->browse().refresh();
        pd->refreshSummaries();
        QCOMPARE(pd->model().rowCount(), 0);
        QCOMPARE(Set::counter(*pd, 1), QStringLiteral("0"));
        Set::compile(*pd);
        Set::button(*pd, QStringLiteral(" Deselect All"))->click();
        matings->refreshSummaries();
        QCOMPARE(Set::counter(*matings, 1), QString::number(Set::kEwes));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::PDMatingBatchWindowTest)
#include "pdmatingbatch_test.moc"
