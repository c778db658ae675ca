// Flock > Production Groups: a group made through its form (the plan found
// by its name, the where-is-animal code by its number, the age unit locked
// until an age limit is typed and refused as "Not Applicable" with one), and
// the delete refused while a flock/breed row names the group.
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/HDATA06A.h"
#include "runtime/fixedstring.h"
#include "settings/grouplimits.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"

#include "groupwindows.h"

#include <QRadioButton>
#include <QtTest>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::GroupWindows;

// The texts the program shows, word for word.
const std::string kAgeUnitText = "The Age Unit cannot be \"Not Applicable\" when an age limit is defined";

// Each test runs on its own data set, built in init and dropped in cleanup, so both can read their
// new group back as number 1. The checks go through the form first and then through the stored
// row, since what the form shows (a plan's name, a code's text) is not what the row keeps (their
// numbers).
class ProductionGroupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GroupWindows> w_;
    // Usable only between init and cleanup, while w_ holds the windows.
    DataContext& ctx() { return w_->ctx(); }

private slots:
    void init()
    {
        w_ = std::make_unique<GroupWindows>("productiongroups");
        w_->addFlockOfDorpers();
        // Added before the plan below, whose BGRPNUMB names this group by its number 1.
        w_->addBreedingGroup(1, "BG2025", Date::fromYmd(2025, 3, 1), Date::fromYmd(2025, 4, 30));
        auto plan = ctx().access<GUSER20A>();
        plan->clear();
        plan.rec().PROJNUMB = 4;
        plan.rec().PROJCODE = "SPR25";
        plan.rec().PROJNAME = "Spring Lambing";
        plan.rec().PLANTYPE = 1;
        plan.rec().FUP_RAMS = 1;
        plan.rec().BGRPNUMB = 1;
        QCOMPARE(plan->insert(), 0);
        auto camp = ctx().access<GUSER01A>();
        camp->clear();
        // The number 9 differs from the code "005" on purpose of the checks: a form that stored
        // the typed 5 instead of the code's number would fail the comparison of PGWISA with 9.
        camp.rec().UCNUMBER = 9;
        camp.rec().CATEGORY = "WIA";
        camp.rec().USERCODE = "005";
        camp.rec().UCDESCRIP = "Camp 5";
        QCOMPARE(camp->insert(), 0);
    }
    void cleanup()
    {
        // Qt Test runs this after a failed test too, so a driver that was never used cannot reach
        // into the next test's windows.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // Comes last: the browse and the table accessors are locals of the test function and are
        // already destroyed when the data set goes.
        w_.reset();
    }

    void aGroupThroughItsFormAndTheGuardOfItsDelete()
    {
        auto browse = w_->open("BrwProductionGroups");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Production Group Records"));
        // The driver is set before the browse runs its Insert, because that call returns only once
        // the form has closed; the steps below run while it is open.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Production Group"));
            QRadioButton* none = form.optionButton(HDPGT::AGEUNIT, QStringLiteral("N"));
            // With no age limit the unit is "N" and cannot be changed.
            QVERIFY(none->isChecked());
            QVERIFY(!none->isEnabled());
            GroupWindows::type(form.editor(HDPGT::GROUPCODE), QStringLiteral("DRY"));
            GroupWindows::type(form.editor(HDPGT::GROUPDESC), QStringLiteral("Dry ewes"));
            QLineEdit* plan = form.editor(QStringLiteral("Project Plan Name .:"));
            // Typed in lower case, while the plan is stored as "Spring Lambing"; the PROJNUMB of 4
            // read back later shows that it was found all the same.
            GroupWindows::type(plan, QStringLiteral("spring lambing"));
            GroupWindows::leave(plan, form.editor(HDPGT::PROJDATE));
            QLineEdit* camp = form.editor(HDPGT::PGWISA);
            GroupWindows::type(camp, QStringLiteral("5"));
            // Leaving the field looks the code up: "5" becomes "005" and its description appears.
            GroupWindows::leave(camp, form.editor(HDPGT::MINAGE));
            QCOMPARE(camp->text(), QStringLiteral("005"));
            QCOMPARE(form.description(HDPGT::PGWISA)->text(), QStringLiteral("Camp 5"));
            GroupWindows::type(form.editor(HDPGT::MAXAGE), QStringLiteral("12"));
            // Checked while "N" is still chosen, which sets up the refusal: limit 12 with no unit.
            QVERIFY(none->isEnabled());
            QVERIFY(test::screenshot(form, "production-group-form.png"));
            form.okButton()->click();
            QCOMPARE(w_->lastText(), QString::fromStdString(kAgeUnitText));
            // The refused form stays open with its entries, so choosing months and pressing OK
            // again is enough to add the group.
            QCOMPARE(form.added(), 0);
            form.optionButton(HDPGT::AGEUNIT, QStringLiteral("M"))->click();
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The next group of the batch starts empty, its unit locked again.
            QVERIFY(form.editor(HDPGT::GROUPCODE)->text().isEmpty());
            QVERIFY(!form.optionButton(HDPGT::AGEUNIT, QStringLiteral("N"))->isEnabled());
            // After an add the form stays open for another group, so Cancel ends the batch; Insert
            // still answers Completed because one group was added.
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);
        auto group = ctx().access<HDATA06A>();
        group->clear();
        group.rec().GROUPNUMB = 1;
        QCOMPARE(group->fetch(HDPGT::GROUPNUMBK), 0);
        QCOMPARE(group.rec().PROJNUMB, std::uint32_t{4});
        QCOMPARE(group.rec().PGWISA, std::uint16_t{9});
        QCOMPARE(clip(group.rec().AGEUNIT), std::string_view("M"));

        // The default dry-ewe group of the flock's Dorpers keeps it.
        auto row = ctx().access<HDATA01B>();
        row->clear();
        row.rec().BRDNUMB = 1;
        // The row is fetched before its change so that the update writes back its other fields as
        // they were.
        QCOMPARE(row->fetch(HDHBT::BRDNUMBK), 0);
        row.rec().DPGNUMB = 1;
        QCOMPARE(row->update(), 0);
        // The refusal shows in three places: the answer Cancelled, the message, and the row still
        // listed.
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(w_->lastText(), QStringLiteral("The Production Group is Referenced in the Flock/Breed Parameters "
                                                "table...\rThe record cannot be deleted while this reference exist."));
        QCOMPARE(browse->model().rowCount(), 1);
        QVERIFY(test::screenshot(*browse, "production-groups.png"));
    }

    // An age of a thousand or more is shown with its separator once left: the
    // unit stays offered, as for any other age.
    void anAgeOfAThousandOrMoreUnlocksTheUnit()
    {
        auto browse = w_->open("BrwProductionGroups");
        QVERIFY(browse);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QRadioButton* none = form.optionButton(HDPGT::AGEUNIT, QStringLiteral("N"));
            GroupWindows::type(form.editor(HDPGT::GROUPCODE), QStringLiteral("OLDEWES"));
            GroupWindows::type(form.editor(HDPGT::MAXAGE), QStringLiteral("9999.9"));
            // Leaving the field reformats 9999.9 as "9,999.9", so the unit's lock is now judged
            // with a separator in the text.
            GroupWindows::leave(form.editor(HDPGT::MAXAGE), form.editor(HDPGT::MINLACTNO));
            QCOMPARE(form.editor(HDPGT::MAXAGE)->text(), QStringLiteral("9,999.9"));
            QVERIFY(none->isEnabled());
            form.optionButton(HDPGT::AGEUNIT, QStringLiteral("D"))->click();
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        auto group = ctx().access<HDATA06A>();
        group->clear();
        group.rec().GROUPNUMB = 1;
        QCOMPARE(group->fetch(HDPGT::GROUPNUMBK), 0);
        QCOMPARE(clip(group.rec().AGEUNIT), std::string_view("D"));
        // 99999 units with one decimal are 9999.9: the separator shown in the form does not alter
        // the stored age.
        QCOMPARE(group.rec().MAXAGE, Decimal::fromUnits(99999, 1));
    }
};

VLK_QTEST_MAIN(ProductionGroupsTest)
#include "productiongroups_test.moc"
