// The group mass analysis as a new user works it, opened as the Reports menu
// opens it on the system's flock 1234 and breed MER: a breed blanked stays
// blank, flock 0 takes every flock and a blank breed compiles its 24 months
// without the standards, none of them with a message; only a row left
// unticked is refused.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "analyses/ui/flock1234.h"
#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/HDATA01F.h"
#include "exchange/ui/registryflock.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/formfocus.h"
#include "support/qtransactionguard.h"
#include "support/windowtestset.h"
#include "ui/filterwindow.h"
#include "ui/linegraph.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;
using common::kBlockBreedCode;
using common::kBlockFlockNumber;
using common::kBlockGenderCode;

class GroupGrowthWindowTest : public QObject {
    Q_OBJECT

    // The window's own controls after the block's.
    static constexpr int kReporting = 8, kMinimum = 9;

    std::unique_ptr<test::RegistryFlock> flock_;
    test::QtDataSet& set() { return *flock_->set; }
    DataContext& ctx() { return flock_->ctx(); }

    // A Merino ewe of `flock` 200 days old, weighed at 30 days.
    void weighedEwe(std::uint32_t number, std::uint16_t flock, int tenths)
    {
        const Date born = Date::today().addDays(-200);
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = flock;
        a.rec().IDENNUMB = "EWE-" + std::to_string(number);
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "MER";
        a.rec().GENDER = flock_->code("GENC", "001");
        a.rec().INHRDSTATUS = flock_->code("CANC", "001");
        a.rec().BRTDATE = born;
        QCOMPARE(a->insert(), 0);
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = number;
        w.rec().MEASDATE = born.addDays(30);
        w.rec().WEIGHT = Decimal::fromUnits(tenths, 1);
        QCOMPARE(w->insert(), 0);
    }

    std::unique_ptr<ui::FilterWindow> openMass()
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("PrtGroupMassAnalysis"));
        if (!factory) return nullptr;
        std::unique_ptr<ui::FilterWindow> w(dynamic_cast<ui::FilterWindow*>((*factory)(*flock_->host, {})));
        if (w) {
            w->resize(1366, 700);
            w->show();
            QApplication::setActiveWindow(w.get());
        }
        return w;
    }
    // Blanks the entry and leaves it for `next`.
    static void blank(ui::FilterWindow& w, int entry, int next)
    {
        test::typeInto(w.entry(entry), QString());
        test::leaveFor(w.entry(entry), w.entry(next));
    }
    // The text of the table's first page, printed by Compile & Print with
    // the focus in `entry` (the minimum of measurements 1); "" when nothing printed.
    QString printedFrom(ui::FilterWindow& w, int entry)
    {
        w.setChoice(kReporting, 0);
        w.setNumber(kMinimum, 1);
        const auto pdf = set().dir.path() / "group-mass.pdf";
        std::filesystem::remove(pdf);
        set().port.answerFile(pdf);
        // Active again after the last preview, so that the entry's check runs.
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) return QStringLiteral("the window could not become active");
        w.entry(entry)->setFocus();
        w.runPressed();
        return std::filesystem::exists(pdf) ? test::pdfPageText(pdf, 1) : QString();
    }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("groupgrowthwindow");
        analyses::registerSummaryProcedures(ui::ProcedureRegistry::instance());
        QVERIFY(test::addFlock1234(ctx()));
        WriteScope scope(ctx());
        weighedEwe(30, test::kFlock1234, 100);
        weighedEwe(31, 1, 120);
        // Flock 1234's Merino standard for ewes of a month.
        auto s = ctx().access<HDATA01F>();
        s->clear();
        s.rec().BRDNUMB = test::kFlock1234Merino;
        s.rec().GENDER = flock_->code("GENC", "001");
        s.rec().AGE = 1;
        s.rec().MINMASS = Decimal::fromUnits(80, 1);
        s.rec().MAXMASS = Decimal::fromUnits(140, 1);
        QCOMPARE(s->insert(), 0);
        QCOMPARE(scope.commit(), 0);
    }
    // Previews saved as the PDF the port is answered, lookups cancelled,
    // graphs kept by their titles.
    void init()
    {
        graphs_.clear();
        lookups_ = 0;
        set().port.clear();
        ui::setModalDriver([this](QDialog& d) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&d)) {
                preview->saveAsPdf();
                preview->accept();
                return;
            }
            if (auto* graph = dynamic_cast<ui::GraphWindow*>(&d)) graphs_ << graph->windowTitle();
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&d))
                if (test::listedBreeds(*lookup) == QStringList({"DOP", "MER"})) ++lookups_;
            d.reject();
        });
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { flock_.reset(); }

    // The flock blanked, then the breed: Compile & Print fills the flock in
    // again, keeps the breed blank and draws its graph without a message.
    void aBreedBlankedStaysBlankAndIsDrawnWithoutAMessage()
    {
        auto w = openMass();
        QVERIFY(w);
        QCOMPARE(w->text(kBlockFlockNumber), QStringLiteral("1234"));
        QCOMPARE(w->text(kBlockBreedCode), QStringLiteral("MER"));
        blank(*w, kBlockFlockNumber, kBlockBreedCode);
        test::typeInto(w->entry(kBlockBreedCode), QString());
        w->runPressed();
        QCOMPARE(w->text(kBlockFlockNumber), QStringLiteral("1234"));
        QCOMPARE(w->text(kBlockBreedCode), QString());
        QVERIFY(set().port.messages().empty());
        QCOMPARE(graphs_, QStringList{QStringLiteral("Mass Group Curve for: Flock (1234); Breed (); Gender (Female)")});
    }

    // Flock 0 lets the Merinos of every flock pass, and the typed flock its own.
    void flockZeroTakesEveryFlock()
    {
        auto w = openMass();
        QVERIFY(w);
        test::typeInto(w->entry(kBlockFlockNumber), QString());
        const QString everyFlock = printedFrom(*w, kBlockFlockNumber);
        QVERIFY(set().port.messages().empty());
        // Month 1: the two ewes, 10.0 and 12.0 kg, beside flock 1234's standard.
        QVERIFY2(everyFlock.contains(QStringLiteral("11.0")) && everyFlock.contains(QStringLiteral("12.0")) &&
                     everyFlock.contains(QStringLiteral("14.0")),
                 qPrintable(everyFlock));
        test::typeInto(w->entry(kBlockFlockNumber), QStringLiteral("1234"));
        const QString own = printedFrom(*w, kBlockFlockNumber);
        QVERIFY2(own.contains(QStringLiteral("10.0")) && !own.contains(QStringLiteral("12.0")), qPrintable(own));
    }

    // The breed blanked with the flock kept: its lookup lists the flock's
    // breeds and is cancelled, the focus back on the breed. Compile & Print
    // then checks the breed again, its lookup cancelled each time, and
    // prints nothing.
    void aBlankBreedWhoseLookupWasCancelledPrintsNothing()
    {
        auto w = openMass();
        QVERIFY(w);
        blank(*w, kBlockBreedCode, kBlockGenderCode);
        QCOMPARE(lookups_, 1);
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(kBlockBreedCode)));
        const QString printed = printedFrom(*w, kBlockGenderCode);
        // Shown again as the focus leaves the breed and as the press checks it.
        QVERIFY(lookups_ > 1);
        QVERIFY(set().port.messages().empty());
        QVERIFY2(printed.isEmpty(), qPrintable(printed));
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(kBlockBreedCode)));
        QVERIFY(w->isVisible());
    }

    // The breed blanked and not left, Compile & Print clicked and pressed by
    // its key alike: the breed's lookup opens once, and cancelled, the press
    // stops on the breed and prints nothing.
    void aBlankBreedNotLeftStopsThePressClickedOrByItsKey()
    {
        for (const bool clicked : {true, false}) {
            auto w = openMass();
            QVERIFY(w);
            w->setChoice(kReporting, 0);
            w->setNumber(kMinimum, 1);
            const auto pdf = set().dir.path() / "group-mass.pdf";
            std::filesystem::remove(pdf);
            set().port.answerFile(pdf);
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            test::typeKeys(w->entry(kBlockBreedCode), QString());
            QTest::keyClick(w->entry(kBlockBreedCode), Qt::Key_Backspace);
            QCOMPARE(w->text(kBlockBreedCode), QString());
            lookups_ = 0;
            if (clicked) {
                // As the user clicks: a window or message shown as the button
                // is pressed takes the release, and there is no click.
                const std::uint64_t modals = ui::modalsRun(), told = set().port.told();
                QTest::mousePress(w->runButton(), Qt::LeftButton);
                if (ui::modalsRun() == modals && set().port.told() == told)
                    QTest::mouseRelease(w->runButton(), Qt::LeftButton);
                else
                    w->runButton()->setDown(false);
            } else {
                QTest::keyClick(w->entry(kBlockBreedCode), Qt::Key_O, Qt::AltModifier);
                QTRY_VERIFY(!w->runButton()->isDown());
            }
            QCoreApplication::processEvents();
            QCOMPARE(lookups_, 1);
            QVERIFY(set().port.messages().empty());
            QVERIFY2(!std::filesystem::exists(pdf), clicked ? "clicked" : "by its key");
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(kBlockBreedCode)));
            QVERIFY(w->isVisible());
        }
    }

    // A compulsory row left unticked is still refused.
    void anUntickedRowIsRefused()
    {
        auto w = openMass();
        QVERIFY(w);
        w->tick(common::kBlockGenderTick)->click();
        QVERIFY(!w->runPressed());
        QCOMPARE(set().port.lastMessage().text, std::string("A Specific Flock, Breed and Gender is Compulsory"));
        QVERIFY(graphs_.isEmpty());
    }

private:
    QStringList graphs_;
    int lookups_ = 0;
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::GroupGrowthWindowTest)
#include "groupgrowth_test.moc"
