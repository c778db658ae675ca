// The animal filter the batch prints' Compile opens, as the user works its
// gender row: a gender chosen and its code then emptied filters on no gender,
// as the empty entry shows, not on the gender chosen before; a code typed
// whose lookup is cancelled stays shown and Compile refuses it.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <optional>

#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "common/codes/codes.h"
#include "batchwindowfixture.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/windowtestset.h"
#include "ui/filterwindow.h"

namespace vlk {

class BatchFilterWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;

private slots:
    void initTestCase() { set_ = std::make_unique<test::WindowTestSet>("batchfilter"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    void anEmptiedGenderCodeFiltersOnNoGender()
    {
        DataContext& ctx = *set_->ctx;
        const std::uint16_t female = common::FindSystemCode(ctx, "GENC", "000", "001").number;
        QVERIFY(female != 0);
        std::optional<batch::VetFilter> compiled;
        batch::BatchFilterSpec spec;
        spec.procedure = "FilterAnimalRecords";
        spec.caption = "General Filtering of Animals...";
        spec.gender = true;
        spec.compile = [&](batch::VetFilter& f, const batch::BatchFilterSpec::OnWorker&) -> std::optional<int> {
            compiled = f;
            return std::nullopt;
        };
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& f) {
            QTRY_VERIFY(f.isActiveWindow());
            f.tick(batch::VetGenderTick)->click();
            test::typeAndLeave(f.entry(batch::VetGenderCode), QStringLiteral("1"));
            QCOMPARE(f.text(batch::VetGenderName), QStringLiteral("Female"));
            test::typeAndLeave(f.entry(batch::VetGenderCode), QString());
            QCOMPARE(f.text(batch::VetGenderName), QString());
            f.runPressed();
        });
        QVERIFY(batch::runBatchFilter(ctx, spec));
        QVERIFY(compiled);
        QVERIFY(compiled->gender);
        QCOMPARE(compiled->genderNumber, std::uint16_t{0});
    }

    void aGenderCodeLeftUnchosenRefusesTheCompile()
    {
        DataContext& ctx = *set_->ctx;
        bool compiled = false;
        batch::BatchFilterSpec spec;
        spec.procedure = "FilterAnimalRecords";
        spec.caption = "General Filtering of Animals...";
        spec.gender = true;
        spec.compile = [&](batch::VetFilter&, const batch::BatchFilterSpec::OnWorker&) -> std::optional<int> {
            compiled = true;
            return std::nullopt;
        };
        const std::size_t before = set_->port.messages().size();
        // The gender lookup the unknown code opens is left to the driver, which cancels it.
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& f) {
            QTRY_VERIFY(f.isActiveWindow());
            f.tick(batch::VetGenderTick)->click();
            test::typeAndLeave(f.entry(batch::VetGenderCode), QStringLiteral("1"));
            test::typeAndLeave(f.entry(batch::VetGenderCode), QStringLiteral("77"));
            QCOMPARE(f.text(batch::VetGenderCode), QStringLiteral("077"));
            QCOMPARE(f.text(batch::VetGenderName), QString());
            // The press checks the code again: its lookup, cancelled once
            // more, stops it with nothing more said.
            const std::uint64_t shown = ui::modalsRun();
            f.runPressed();
            QVERIFY(!compiled);
            QCOMPARE(ui::modalsRun(), shown + 1);
            QCOMPARE(set_->port.messages().size(), before);
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.entry(batch::VetGenderCode)));
            f.cancelButton()->click();
        });
        QVERIFY(!batch::runBatchFilter(ctx, spec));
        QVERIFY(!compiled);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::BatchFilterWindowTest)
#include "batchfilter_test.moc"
