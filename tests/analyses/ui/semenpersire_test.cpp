// The semen usage per sire as the Reports menu opens it, over a sire whose
// straws served thousands of ewes: the period's list of sires is built and
// the statistics compiled on the window's worker under its bar, so Close
// pressed while the compile is part way stops it with nothing printed and
// the window closed.
#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>
#include <variant>

#include "analyses/ui/breedingreports.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "exchange/ui/registryflock.h"
#include "reportengine/pagedocument.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/qtransactionguard.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpreview.h"

namespace vlk {

using namespace vlk::dict;

class SemenPerSireWindowTest : public QObject {
    Q_OBJECT

    static constexpr std::uint32_t kInseminations = 20000;
    std::unique_ptr<test::RegistryFlock> flock_;
    DataContext& ctx() { return flock_->ctx(); }
    static QString shown(Date d) { return QString::fromStdString(Picture::parse("@d06B")->format(d)).trimmed(); }
    // The window as the menu opens it, shown and active.
    std::unique_ptr<ui::MaintenanceBrowse> opened()
    {
        auto w = flock_->open("PrtSemenStockStatisticsperSire");
        if (!w) return w;
        w->resize(1366, 700);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // The period typed into its two entries, each left with Tab.
    static void typePeriod(ui::MaintenanceBrowse& w, Date start, Date end)
    {
        w.headerEntry(1)->setFocus();
        QTest::keyClicks(w.headerEntry(1), shown(start));
        QTest::keyClick(w.headerEntry(1), Qt::Key_Tab);
        QTest::keyClicks(w.headerEntry(2), shown(end));
        QTest::keyClick(w.headerEntry(2), Qt::Key_Tab);
    }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("semenpersire");
        analyses::registerBreedingReportProcedures(ui::ProcedureRegistry::instance());
        // Sire 11's straws in stock, and a year of his inseminations of dam 10.
        WriteScope scope(ctx());
        auto stock = ctx().access<ADCSS01A>();
        stock->clear();
        stock.rec().ANIMNUMB = 11;
        stock.rec().SEMSTOCK = Decimal::fromUnits(100000, 2);
        QCOMPARE(stock->insert(), 0);
        const std::uint16_t ai = flock_->code("IMPC", "003");
        auto heat = ctx().access<ADREP02A>();
        for (std::uint32_t n = 1; n <= kInseminations; ++n) {
            heat->clear();
            heat.rec().OESNUMB = n;
            heat.rec().ANIMNUMB = 10;
            heat.rec().LACTNUMB = 1;
            heat.rec().OESDATE = heat.rec().MATDATE = Date::fromYmd(2024, 1, 1).addDays(static_cast<int>(n % 360));
            // Each on a time of its own: one ewe's heats are keyed by their date and time.
            const int k = static_cast<int>(n / 360);
            heat.rec().OESTIME = heat.rec().MATTIME = Time::fromHms(k % 24, k / 24);
            heat.rec().IMPREGNATION = ai;
            heat.rec().SIRENUMB = 11;
            heat.rec().NOSTRAWS = Decimal::fromUnits(100, 2);
            QCOMPARE(heat->insert(), 0);
        }
        // Two inseminations of 2023, a period of few rows for the prints.
        for (std::uint32_t n = kInseminations + 1; n <= kInseminations + 2; ++n) {
            heat->clear();
            heat.rec().OESNUMB = n;
            heat.rec().ANIMNUMB = 10;
            heat.rec().LACTNUMB = 1;
            heat.rec().OESDATE = heat.rec().MATDATE = Date::fromYmd(2023, 3, static_cast<int>(n - kInseminations));
            heat.rec().IMPREGNATION = ai;
            heat.rec().SIRENUMB = 11;
            heat.rec().NOSTRAWS = Decimal::fromUnits(100, 2);
            QCOMPARE(heat->insert(), 0);
        }
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase() { flock_.reset(); }

    // The report's type is an option group after the period, Summary chosen
    // as the window opens and Tab coming to it from the end date; Print
    // prints the type it shows: the summary, the detail, or both.
    void printPrintsTheTypeTheOptionGroupShows()
    {
        const struct {
            int choice;   // -1: as the window opens
            bool summary, detail;
        } cases[] = {{-1, true, false}, {1, false, true}, {2, true, true}, {0, true, false}};
        for (const auto& c : cases) {
            auto w = opened();
            QVERIFY(w);
            auto* group = qobject_cast<QGroupBox*>(w->headerOptions(3));
            QVERIFY(group);
            QCOMPARE(group->title(), QStringLiteral(" Report Type "));
            const QList<QRadioButton*> types = group->findChildren<QRadioButton*>();
            QCOMPARE(types.size(), 3);
            QCOMPARE(types[0]->text(), QStringLiteral(" Summary"));
            QCOMPARE(types[1]->text(), QStringLiteral(" Detail"));
            QCOMPARE(types[2]->text(), QStringLiteral(" Both"));
            QVERIFY(types[0]->isChecked());

            typePeriod(*w, Date::fromYmd(2023, 1, 1), Date::fromYmd(2023, 12, 31));
            QTRY_COMPARE(test::RegistryFlock::counter(*w, 0), QStringLiteral("1"));
            QVERIFY(types[0]->hasFocus());
            if (c.choice >= 0) QTest::mouseClick(types[c.choice], Qt::LeftButton);

            QString printed;
            int previews = 0;
            ui::setModalDriver([&](QDialog& dialog) {
                if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                    ++previews;
                    for (const auto& page : preview->document().pages)
                        for (const auto& item : page.items)
                            if (const auto* t = std::get_if<reports::TextItem>(&item))
                                printed += QString::fromStdString(t->text) + QLatin1Char('\n');
                }
                dialog.reject();
            });
            test::RegistryFlock::button(*w, QStringLiteral("&Print"))->click();
            QTRY_VERIFY(!w->isVisible());
            ui::setModalDriver({});
            QCOMPARE(previews, 1);
            QCOMPARE(printed.contains(QStringLiteral("Semen Usage Statistics")), c.summary);
            QCOMPARE(printed.contains(QStringLiteral("Mat. Date")), c.detail);
            QVERIFY(printed.contains(QStringLiteral("SIRE-1")));
        }
    }

    void closeWhileTheCompileIsPartWayPrintsNothing()
    {
        auto w = opened();
        QVERIFY(w);

        // The period typed and left: the sire is listed (on the worker), selected.
        typePeriod(*w, Date::fromYmd(2024, 1, 1), Date::fromYmd(2024, 12, 31));
        QTRY_COMPARE(test::RegistryFlock::counter(*w, 0), QStringLiteral("1"));
        QCOMPARE(test::RegistryFlock::counter(*w, 1), QStringLiteral("1"));
        QVERIFY(w->isVisible());

        bool previewed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            previewed = dynamic_cast<ui::ReportPreview*>(&dialog) != nullptr;
            dialog.reject();
        });
        // Close pressed once the bar has moved, the window still answering.
        int barAtClose = 0;
        bool othersStill = false;
        QTimer look;
        look.setInterval(1);
        connect(&look, &QTimer::timeout, w.get(), [&] {
            if (barAtClose > 0 || !w->working() || !w->progressBar() || w->progressBar()->value() == 0) return;
            barAtClose = w->progressBar()->value();
            othersStill = !test::RegistryFlock::button(*w, QStringLiteral("&Print"))->isEnabled() &&
                          w->closeButton()->isEnabled();
            w->closeButton()->click();
        });
        look.start();
        test::RegistryFlock::button(*w, QStringLiteral("&Print"))->click();
        look.stop();
        QVERIFY(barAtClose > 0);
        QVERIFY(othersStill);
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(!previewed);
        // The compile's rows went back with it: fewer than one per insemination.
        QVERIFY(ctx().access<WRKTAB02>()->recordCount() < kInseminations);
        ui::setModalDriver({});
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::SemenPerSireWindowTest)
#include "semenpersire_test.moc"
