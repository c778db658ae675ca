// The weighing's operator pick on a new data set with three operators: one
// who weighs and scores, one who only weighs and one without either
// responsibility, typed in as the user types them.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <string>

#include "batch/ui/growthoperatorrows.h"
#include "batch/ui/growthwindows.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/filterwindow.h"

namespace vlk {

// Runs the operator pick with a scripted user and checks the result, the operator numbers and the
// identities it hands back. Each case builds a data set of its own and fills it through fixture,
// so the cases share no state and may stand in any order. run sets the driver first and then makes
// the call, which opens the modal window the driver types into. What the window shows is checked
// inside the driver, and what the call returns is checked after it.
class GetFlockOperatorsWindowTest : public QObject {
    Q_OBJECT

    struct Picked {
        // Every field starts at a value that no case expects: the operators are numbered 1 to 3
        // and none is called "x". A 0 or an empty identity afterwards was therefore written by the
        // call and not merely left there.
        std::uint8_t result = 9;
        std::uint16_t mass = 9, bcs = 9;
        std::string massIden = "x", bcsIden = "x";
    };

    // Code "012" lets an operator weigh and "014" lets him score, so BOTH may do either, WGH may
    // only weigh and NONE may do neither. A failed check here returns from this helper alone, and
    // the calling case goes on.
    static void fixture(test::QtDataSet& set)
    {
        QVERIFY(test::addFlockOperator(*set.ctx, 1, "BOTH", {"012", "014"}));
        QVERIFY(test::addFlockOperator(*set.ctx, 2, "WGH", {"012"}));
        QVERIFY(test::addFlockOperator(*set.ctx, 3, "NONE", {}));
    }
    // Finds an entry by its object name. It gives null for an unknown name, which the callers do
    // not test for.
    static QLineEdit* entry(ui::FilterWindow& w, const char* name)
    {
        return w.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Typed and left with Enter, as the user leaves an entry.
    static void type(ui::FilterWindow& w, const char* name, const char* text)
    {
        // setText does not emit textEdited, and no key is pressed: the signal emitted below is
        // what sets off the entry's check. Checks may follow straight after this call.
        entry(w, name)->setFocus();
        entry(w, name)->setText(QString::fromLatin1(text));
        emit entry(w, name)->returnPressed();
    }
    static void comeTo(ui::FilterWindow& w, const char* name)
    {
        // Qt delivers a focus-in event only in the active window. Without this wait the entry
        // could miss it, and the takeover of the mass operator would not be set off.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        entry(w, name)->setFocus();
        QApplication::processEvents();
    }
    static Picked run(test::QtDataSet& set, const std::function<void(ui::FilterWindow&)>& drive, bool viewOnly = false)
    {
        Picked p;
        // Must come before the call below, which does not return until its window has closed.
        test::driveModal<ui::FilterWindow>(drive);
        p.result = batch::GetFlockOperators(*set.ctx, set.port, p.mass, p.bcs, p.massIden, p.bcsIden, nullptr,
                                            viewOnly);
        return p;
    }

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void okWithBothOperatorsHandsThemBack()
    {
        test::QtDataSet set{"getflockops"};
        fixture(set);
        const Picked p = run(set, [](ui::FilterWindow& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Get the Mass & Condition Score Flock Operator Identities"));
            type(w, "identity1", "BOTH");
            // Coming to the empty condition-score entry takes the mass operator over.
            comeTo(w, "identity2");
            QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("identity2"))->text(), QStringLiteral("BOTH"));
            QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("name2"))->text(), QStringLiteral("Operator BOTH"));
            QVERIFY(test::screenshot(w, "getflockoperators.png"));
            w.runPressed();
        });
        QCOMPARE(int(p.result), 1);
        // Both numbers are 1, the number fixture gave to BOTH, although he was typed only in the
        // first entry.
        QCOMPARE(int(p.mass), 1);
        QCOMPARE(int(p.bcs), 1);
        QCOMPARE(p.massIden, std::string("BOTH"));
        QCOMPARE(p.bcsIden, std::string("BOTH"));
        QVERIFY(set.port.messages().empty());
    }

    void onlyTheMassOperatorGivesNothing()
    {
        test::QtDataSet set{"getflockops"};
        fixture(set);
        const Picked p = run(set, [](ui::FilterWindow& w) {
            type(w, "identity1", "WGH");
            // He cannot score: the entry stays empty, without a word.
            comeTo(w, "identity2");
            QVERIFY(w.findChild<QLineEdit*>(QStringLiteral("identity2"))->text().isEmpty());
            w.runPressed();
        });
        // The pick is all or nothing: WGH is operator 2 and may weigh, yet without a scorer even
        // the mass number comes back as 0.
        QCOMPARE(int(p.result), 0);
        QCOMPARE(int(p.mass), 0);
        QCOMPARE(int(p.bcs), 0);
        QVERIFY(p.massIden.empty() && p.bcsIden.empty());
        QVERIFY(set.port.messages().empty());
    }

    void anOperatorWithoutTheResponsibilityIsRefusedAndCleared()
    {
        test::QtDataSet set{"getflockops"};
        fixture(set);
        // Captures the set by reference, because the refusal has to be read from the port while
        // the window is still open.
        const Picked p = run(set, [&](ui::FilterWindow& w) {
            type(w, "identity1", "NONE");
            QCOMPARE(set.port.lastMessage().text,
                     std::string("This Operator does not have the Mass Measurement Responsibility"));
            QVERIFY(w.findChild<QLineEdit*>(QStringLiteral("identity1"))->text().isEmpty());
            QCOMPARE(w.focusWidget(), entry(w, "identity1"));
            w.cancelButton()->click();
        });
        QCOMPARE(int(p.result), 0);
    }

    void anIdentityLeftUnchosenInItsLookupRefusesOk()
    {
        test::QtDataSet set{"getflockops"};
        fixture(set);
        // Filled inside the driver and checked after the call, so a drive broken off early by a
        // failed check also fails here.
        bool refused = false;
        // The lookup the unknown identity opens is left to the driver, which cancels it.
        const Picked p = run(set, [&](ui::FilterWindow& w) {
            // A valid mass operator goes in first, so that the condition-score identity is the
            // only thing OK can object to.
            type(w, "identity1", "BOTH");
            type(w, "identity2", "NOBODY");
            // The cancelled lookup leaves the unknown identity standing in the entry, and that is
            // what OK then refuses.
            QCOMPARE(entry(w, "identity2")->text(), QStringLiteral("NOBODY"));
            w.runPressed();
            QCOMPARE(set.port.lastMessage().text, std::string("The value typed is not valid for: BCS Flock Operator Iden"));
            QCOMPARE(set.port.lastMessage().icon, Icon::Exclamation);
            QCOMPARE(w.focusWidget(), entry(w, "identity2"));
            refused = w.isVisible();
            w.cancelButton()->click();
        });
        QVERIFY(refused);
        QCOMPARE(int(p.result), 0);
    }

    void anUnknownIdentityWithoutALookupEmptiesTheNameAndKeepsTheFocus()
    {
        test::QtDataSet set{"getflockops"};
        fixture(set);
        // The last argument opens the pick view-only, in which an unknown identity brings up no
        // lookup. What was picked is dropped, as the checks are all made in the driver.
        run(
            set,
            [](ui::FilterWindow& w) {
                // The known identity goes in first to fill the name. Otherwise an empty name after
                // NOBODY would prove nothing.
                type(w, "identity1", "BOTH");
                type(w, "identity1", "NOBODY");
                QVERIFY(w.findChild<QLineEdit*>(QStringLiteral("name1"))->text().isEmpty());
                QCOMPARE(w.focusWidget(), entry(w, "identity1"));
                w.runPressed();
            },
            true);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::GetFlockOperatorsWindowTest)
#include "getflockoperators_test.moc"
