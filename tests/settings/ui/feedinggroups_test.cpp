// Flock > Feeding Groups: a condition score out of its range is told as the
// field is left, and a group without age limits is saved with the unit "N".
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/HDATA07A.h"
#include "runtime/fixedstring.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"

#include "groupwindows.h"

#include <QtTest>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::GroupWindows;

// Drives the feeding-group browse and its insert form the way a user would, then reads the stored
// record back through the table. init() gives the test a fresh GroupWindows, and cleanup() drops
// it. The test sets a modal driver first and calls run() afterwards, because the form's steps are
// carried out while run() is under way.
class FeedingGroupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GroupWindows> w_;

private slots:
    void init() { w_ = std::make_unique<GroupWindows>("feedinggroups"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aGroupThroughItsForm()
    {
        auto browse = w_->open("BrwFeedingGroups");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Feeding Group Records"));
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Feeding Group"));
            QCOMPARE(form.tabs()->tabText(0), QStringLiteral("Tab 1"));
            GroupWindows::type(form.editor(HDFGT::GROUPCODE), QStringLiteral("LUC"));
            GroupWindows::type(form.editor(HDFGT::GROUPDESC), QStringLiteral("Lucerne camp"));
            QLineEdit* score = form.editor(HDFGT::MAXCONDSCORE);
            GroupWindows::type(score, QStringLiteral("6.0"));
            // 6.0 lies above the upper limit of 5, and the check runs on leaving the field, so
            // typing alone would not bring the message.
            GroupWindows::leave(score, form.editor(HDFGT::GROUPCODE));
            QCOMPARE(w_->lastText(), QStringLiteral("The value of Maximum Condition Score must be in range 0 .. 5."));
            // Polled, because the focus may come back only once pending events are handled.
            QTRY_VERIFY(score->hasFocus());
            GroupWindows::type(score, QStringLiteral("4.5"));
            QVERIFY(test::screenshot(form, "feeding-group-form.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // OK stores the record but leaves the form open for another, so Cancel ends it; run()
            // still answers Completed.
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);
        auto group = w_->ctx().access<HDATA07A>();
        group->clear();
        // The form was given no group number; the first group is expected under 1.
        group.rec().GROUPNUMB = 1;
        QCOMPARE(group->fetch(HDFGT::GROUPNUMBK), 0);
        QCOMPARE(clip(group.rec().AGEUNIT), std::string_view("N"));
        QCOMPARE(group.rec().MAXCONDSCORE, Decimal::parse("4.5")->rounded(1));
    }
};

VLK_QTEST_MAIN(FeedingGroupsTest)
#include "feedinggroups_test.moc"
