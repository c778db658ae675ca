// Utilities > Re-Calculate Breed Composition Percentages as the menu starts
// it: the procedure registered, the compositions rebuilt behind the progress
// window, no window left open.
#include <QtTest>

#include <memory>

#include "batch/groups/breedcomposition.h"
#include "batch/ui/groupbatchwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/procedureregistry.h"

namespace vlk {

using namespace vlk::dict;

// Runs the recalculation twice over a sire, a dam and their lamb, and checks stored rows, progress
// entry and closing message. The data set, host and process-wide procedure registry are made once
// for the whole class, so the animals added by the test stay for its second run. The procedure is
// fetched from the registry by name and called through its factory, and its effects are read back
// from the tables and from what the data set's port recorded.
class BreedCompositionMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }

    // Writes the animal's master row and then its parentage row under the same number. A parent of
    // 0 stands for none, as animals 1 and 2 are added. A failed QCOMPARE returns from this helper,
    // not from the calling test.
    void animal(std::uint32_t number, const char* breed, std::uint32_t sire, std::uint32_t dam, int year)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "B" + std::to_string(number);
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = breed;
        a.rec().BRTDATE = Date::fromYmd(year, 1, 1);
        QCOMPARE(a->insert(), 0);
        auto p = ctx().access<ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = number;
        p.rec().SIRENUMB = sire;
        p.rec().GDAMNUMB = dam;
        QCOMPARE(p->insert(), 0);
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::QtDataSet>("compositionmenu");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        ui::ProcedureRegistry::instance().clear();
        batch::registerGroupBatchProcedures(ui::ProcedureRegistry::instance());
    }
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void cleanupTestCase()
    {
        // The host was built on the data set, so it is released before it.
        ui::ProcedureRegistry::instance().clear();
        host_.reset();
        set_.reset();
    }

    void theMenuItemRebuildsEveryComposition()
    {
        animal(1, "DOR", 0, 0, 2018);
        animal(2, "MER", 0, 0, 2018);
        animal(3, "DOR", 1, 2, 2020);
        const auto* start = ui::ProcedureRegistry::instance().window(QStringLiteral("ReCalculateBreedComposition"));
        QVERIFY(start);
        // The factory gives back no window: the work is finished when the call returns, so the
        // rows can be read straight after.
        QCOMPARE((*start)(*host_, {}), nullptr);
        auto rows = ctx().access<ADBCMP99>();
        rows->clear();
        // Only the first key field is primed and ranged on, so the range holds animal 3's rows.
        // DOR sorts before MER, so the first row is the sire's half: 50.0000.
        rows.rec().ANIMNUMB = 3;
        rows->setRange(ADBCPZ::ANIMNUMBBRDCODEK, 1);
        QCOMPARE(rows->next(), 0);
        QCOMPARE(QString::fromStdString(std::string(clip(rows.rec().BRDCODE))), QStringLiteral("DOR"));
        QCOMPARE(QString::fromStdString(rows.rec().PERCENTAGE.toString()), QStringLiteral("50.0000"));
        bool progressShown = false;
        for (const auto& e : set_->port.entries())
            progressShown |= e.kind == ScriptedUserPort::Kind::ProgressStart &&
                             e.caption == "Re-Calculate Breed Composition Percentages...";
        QVERIFY(progressShown);
        // Four records: one for each purebred parent, two for the lamb (DOR and MER). The second
        // run still counts 4 but changes none.
        QCOMPARE(set_->port.lastMessage().text,
                 std::string("The Breed Composition Percentages of 3 Animals were Re-Calculated:\r3 Animals' "
                             "Compositions were Changed (4 Breed Composition Records in all)!"));
        // Run again, every composition stands as it was made.
        QCOMPARE((*start)(*host_, {}), nullptr);
        QCOMPARE(set_->port.lastMessage().text,
                 std::string("The Breed Composition Percentages of 3 Animals were Re-Calculated:\r0 Animals' "
                             "Compositions were Changed (4 Breed Composition Records in all)!"));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::BreedCompositionMenuTest)
#include "breedcomposition_test.moc"
