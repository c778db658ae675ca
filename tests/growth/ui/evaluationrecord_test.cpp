// The evaluation forms, one definition for every member: the condition
// score form proposes the flock/breed's operator, refuses a date in the
// future, a score out of range (without a word) and an operator without the
// responsibility, each leaving the focus where it was, saves what passed and
// keeps the date of a change; a nose discharge score cannot be saved without
// an operator; a ram's mass form locks the ewes' weigh categories and keeps
// its mass when the scale's reading does not complete; a score another
// station records on the same day, before or during OK, refuses this one.
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "growth/ui/growthwindows.h"
#include "growth/ui/growthwindowset.h"
#include "runtime/decimal.h"
#include "runtime/scripteduserport.h"
#include "support/otherstation.h"
#include "support/otherstationsave.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"

using namespace vlk;
using namespace vlk::dict;
using test::GrowthWindows;
using ui::UpdateForm;

namespace {

constexpr std::uint16_t kScorer = 5;
constexpr std::uint16_t kHelper = 7;

QLineEdit* operatorEntry(UpdateForm& form)
{
    return form.editor(QStringLiteral("Operator Iden .:"));
}

}  // namespace

class EvaluationRecordTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GrowthWindows> w_;
    DataContext& ctx() { return w_->ctx(); }

    Response run(growth::Evaluation which, Request request, std::function<void(UpdateForm&)> drive,
                 std::int64_t rowid = 0)
    {
        test::driveModal<UpdateForm>([drive = std::move(drive)](UpdateForm& form) {
            form.activateWindow();
            drive(form);
        });
        return growth::runEvaluationForm(ctx(), w_->host.accessControl(), which, request, GrowthWindows::kLamb, rowid,
                                         {}, nullptr);
    }
    std::size_t messages() const { return w_->set.port.messages().size(); }

private slots:
    void init()
    {
        w_ = std::make_unique<GrowthWindows>("evaluationforms");
        w_->addOperator(kScorer, "BCS", "014");
        w_->addOperator(kHelper, "HLP", "");
        w_->params([](HDHBT::Record& p) { p.CONHOPRNUMB = kScorer; });
        GBL.CURRENTLOGIN = "CLERK";
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aConditionScoreRefusesWhatDoesNotPassAndSavesTheRest()
    {
        const Response added = run(growth::Evaluation::ConditionScore, Request::Insert, [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Condition Score Record for: L-02"));
            QCOMPARE(operatorEntry(form)->text(), QStringLiteral("BCS"));
            QCOMPARE(form.description(ui::heldField(0))->text(), QStringLiteral("Operator BCS"));
            QLineEdit* date = form.editor(ADACS::EVALDATE);
            QLineEdit* score = form.editor(ADACS::CONDSCORE);

            GrowthWindows::type(form, date, GrowthWindows::dateText(Date::today().addDays(1)));
            QCOMPARE(w_->lastText(), QStringLiteral("The Evaluation Date cannot be a date in the future"));
            QTRY_COMPARE(QApplication::focusWidget(), date);
            GrowthWindows::type(form, date, GrowthWindows::dateText(Date::today()));

            const std::size_t told = messages();
            GrowthWindows::type(form, score, QStringLiteral("5.1"));
            QTRY_COMPARE(QApplication::focusWidget(), score);
            QCOMPARE(messages(), told + 1);
            QCOMPARE(w_->lastText(), QStringLiteral("The value of Animal's condition score must be in range 0 .. 5."));
            GrowthWindows::type(form, score, QStringLiteral("3.5"));

            GrowthWindows::type(form, operatorEntry(form), QStringLiteral("HLP"));
            QCOMPARE(w_->lastText(), QStringLiteral("This Operator does not have the Condition Score Responsibility"));
            QTRY_COMPARE(QApplication::focusWidget(), operatorEntry(form));
            GrowthWindows::type(form, operatorEntry(form), QStringLiteral("BCS"));
            QVERIFY(test::screenshot(form, "conditionscore.png"));
            form.okButton()->click();
        });
        QCOMPARE(added, Response::Completed);
        auto s = ctx().access<ADGRW03A>();
        s->clear();
        s.rec().ANIMNUMB = GrowthWindows::kLamb;
        s.rec().EVALDATE = Date::today();
        QCOMPARE(s->fetch(ADACS::ANIMNUMBEVALDATEK), 0);
        QCOMPARE(s.rec().CONDSCORE, *Decimal::parse("3.5"));
        QCOMPARE(s.rec().HOPRNUMB, kScorer);
        QCOMPARE(s.rec().USERNAME, std::string("CLERK"));

        // A change keeps the date: it is part of the row's key.
        const Response changed = run(
            growth::Evaluation::ConditionScore, Request::Change,
            [&](UpdateForm& form) {
                QCOMPARE(form.windowTitle(), QStringLiteral("Edit Condition Score Record for: L-02"));
                QVERIFY(form.editor(ADACS::EVALDATE)->isReadOnly());
                GrowthWindows::type(form, form.editor(ADACS::CONDSCORE), QStringLiteral("4.0"));
                form.okButton()->click();
            },
            s->currentRowid());
        QCOMPARE(changed, Response::Completed);
        QCOMPARE(s->fetch(ADACS::ANIMNUMBEVALDATEK), 0);
        QCOMPARE(s.rec().CONDSCORE, *Decimal::parse("4.0"));
    }

    void aScoreOnADayAnotherStationRecordedIsRefused_data() { test::otherSaveLandings(); }
    // The other station records the lamb's condition score of today while
    // this station's form for today stands open, or between OK's checks and
    // their scope: this one is refused in the check's own words, after the
    // scope, and theirs stands.
    void aScoreOnADayAnotherStationRecordedIsRefused()
    {
        QFETCH(bool, between);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        const auto theirs = [&] {
            auto t = other.ctx().access<ADGRW03A>();
            t->clear();
            t.rec().ANIMNUMB = GrowthWindows::kLamb;
            t.rec().EVALDATE = Date::today();
            t.rec().CONDSCORE = *Decimal::parse("2.0");
            t.rec().HOPRNUMB = kScorer;
            QCOMPARE(t->insert(), 0);
        };
        const Response added = run(growth::Evaluation::ConditionScore, Request::Insert, [&](UpdateForm& form) {
            GrowthWindows::type(form, form.editor(ADACS::EVALDATE), GrowthWindows::dateText(Date::today()));
            GrowthWindows::type(form, form.editor(ADACS::CONDSCORE), QStringLiteral("3.5"));
            w_->set.port.clear();
            test::okWithOtherSave(ctx(), form, between, theirs);
            QCOMPARE(w_->lastText(), QStringLiteral("There is already a Condition Score record for this\rAnimal on or "
                                                    "after the date of this Evaluation..."));
            QCOMPARE(w_->set.port.lastMessage().openTransactions, 0);
            QCOMPARE(messages(), std::size_t{1});
            QVERIFY(form.response() != Response::Completed);
            form.cancelButton()->click();
        });
        QVERIFY(added != Response::Completed);
        auto s = ctx().access<ADGRW03A>();
        s->clear();
        s.rec().ANIMNUMB = GrowthWindows::kLamb;
        s.rec().EVALDATE = Date::today();
        QCOMPARE(s->fetch(ADACS::ANIMNUMBEVALDATEK), 0);
        QCOMPARE(s.rec().CONDSCORE, *Decimal::parse("2.0"));
    }

    // The nose discharge table holds no score without its operator: the
    // table's check says so and the form stays open on what was typed.
    void aNoseDischargeScoreWantsItsOperator()
    {
        w_->params([](HDHBT::Record& p) { p.CONHOPRNUMB = 0; });
        bool stayed = false;
        const Response response = run(growth::Evaluation::NoseDischarge, Request::Insert, [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Nose Discharge Score Record for: L-02"));
            GrowthWindows::type(form, form.editor(ADNDS::EVALDATE), GrowthWindows::dateText(Date::today()));
            GrowthWindows::type(form, form.editor(ADNDS::DISCSCORE), QStringLiteral("2"));
            form.okButton()->click();
            stayed = form.isVisible();
            QVERIFY(w_->lastText().contains(QStringLiteral("Flock operator internal identification number")));
            form.cancelButton()->click();
        });
        QVERIFY(stayed);
        QCOMPARE(response, Response::Cancelled);
        auto n = ctx().access<ADGRW10A>();
        n->clear();
        n.rec().ANIMNUMB = GrowthWindows::kLamb;
        n->setRange(ADNDS::ANIMNUMBEVALDATEK, 1);
        QVERIFY(n->next() != 0);
    }

    // A ram is weighed for neither lambing, weaning as a ewe nor mating; a
    // scale reading that does not complete leaves the mass as typed.
    void aRamsMassForm()
    {
        const Response response = run(growth::Evaluation::Mass, Request::Insert, [&](UpdateForm& form) {
            for (const char* locked : {"2", "4", "5"})
                QVERIFY(!form.optionButton(ADAWS::WGHTYPE, QString::fromLatin1(locked))->isEnabled());
            for (const char* open : {"0", "1", "3"})
                QVERIFY(form.optionButton(ADAWS::WGHTYPE, QString::fromLatin1(open))->isEnabled());
            QVERIFY(form.optionButton(ADAWS::WGHTYPE, QStringLiteral("0"))->isChecked());
            GrowthWindows::type(form, form.editor(ADAWS::WEIGHT), QStringLiteral("12.5"));
            form.fieldButton(ADAWS::WEIGHT)->click();
            QCOMPARE(form.editor(ADAWS::WEIGHT)->text().trimmed(), QStringLiteral("12.5"));
            form.cancelButton()->click();
        });
        QCOMPARE(response, Response::Cancelled);
    }

    // A stored mass is shown in the field's whole range, to 9999.9 kg.
    void aMassOfTheFieldsMostIsShownWhole()
    {
        auto masses = ctx().access<ADGRW01A>();
        masses->clear();
        masses.rec().ANIMNUMB = GrowthWindows::kLamb;
        masses.rec().MEASDATE = GrowthWindows::born();
        masses.rec().WEIGHT = Decimal::fromUnits(99999, 1);
        QCOMPARE(masses->insert(), 0);
        QString shown;
        run(growth::Evaluation::Mass, Request::Change, [&](UpdateForm& form) {
            shown = form.editor(ADAWS::WEIGHT)->text().trimmed();
            form.cancelButton()->click();
        }, masses->currentRowid());
        QCOMPARE(shown, QStringLiteral("9999.9"));
    }
};

VLK_QTEST_MAIN(EvaluationRecordTest)
#include "evaluationrecord_test.moc"
