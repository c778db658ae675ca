// The lactation graphs: a ewe's mass graph opens on her current lactation
// and draws another as its number is left, refusing a number she has not
// reached with her count and keeping the graph drawn; a ram has no
// lactation graph, and nothing opens for no animal. The four graphs' own
// looks and menus.
#include <QAction>
#include <QBarCategoryAxis>
#include <QChart>
#include <QLineEdit>
#include <QMenu>
#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

#include <memory>

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "growth/ui/growthwindows.h"
#include "growth/ui/growthwindowset.h"
#include "support/formfocus.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/linegraph.h"

using namespace vlk;
using namespace vlk::dict;
using test::GrowthWindows;

class GrowthGraphsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GrowthWindows> w_;
    DataContext& ctx() { return w_->ctx(); }

    void addLambing(std::uint32_t number, Date date, std::uint16_t lactation)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().ANIMNUMB = GrowthWindows::kEwe;
        l.rec().CALFDATE = date;
        l.rec().LACTNUMB = lactation;
        l.rec().STRUCTIDNO = "F";
        QCOMPARE(l->insert(), 0);
    }
    void weigh(Date date, double mass)
    {
        auto m = ctx().access<ADGRW01A>();
        m->clear();
        m.rec().ANIMNUMB = GrowthWindows::kEwe;
        m.rec().MEASDATE = date;
        m.rec().WEIGHT = Decimal::fromDouble(mass, 1);
        QCOMPARE(m->insert(), 0);
    }
    static QList<QPointF> drawn(ui::GraphWindow& window)
    {
        return qobject_cast<QLineSeries*>(window.graph(0)->chart()->series().front())->points();
    }

private slots:
    void init()
    {
        w_ = std::make_unique<GrowthWindows>("lactationgraphs");
        const Date first = Date::today().addDays(-500);
        const Date second = Date::today().addDays(-100);
        addLambing(1, first, 1);
        addLambing(2, second, 2);
        w_->animal(GrowthWindows::kEwe, [&](ADAMD::Record& r) {
            r.LACTNUMB = 2;
            r.LASTCALFDATE = second;
        });
        weigh(first.addDays(10), 62.0);
        weigh(first.addDays(60), 58.5);
        weigh(second, 64.0);
        weigh(second.addDays(30), 60.5);
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aLactationIsChosenByItsNumber()
    {
        std::unique_ptr<ui::GraphWindow> window(
            growth::makeLactationGraph(ctx(), growth::LactationGraphKind::Mass, GrowthWindows::kEwe, {}));
        QVERIFY(window);
        window->show();
        window->activateWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Lactation Mass Curve for: E-01"));
        auto* number = window->findChild<QLineEdit*>();
        QVERIFY(number);
        QCOMPARE(number->text(), QStringLiteral("2"));
        QCOMPARE(drawn(*window), QList<QPointF>({{0, 64.0}, {1, 60.5}}));
        // The axis holds the ewe's masses, not a cow's.
        auto* y = window->graph(0)->chart()->axes(Qt::Vertical).front();
        QVERIFY(qobject_cast<QValueAxis*>(y)->max() < 100);

        test::typeInto(number, QStringLiteral("3"));
        test::leaveFor(number, window->closeButton());
        QCOMPARE(w_->lastText(), QStringLiteral("The Animal has only 2 Lactations"));
        QCOMPARE(drawn(*window), QList<QPointF>({{0, 64.0}, {1, 60.5}}));
        // Typed past its two figures: told, never cut to lactation 10.
        test::typeInto(number, QStringLiteral("100"));
        test::leaveFor(number, window->closeButton());
        QCOMPARE(w_->lastText(), QStringLiteral("Lactation Number takes a whole number from 0 to 99, not \"100\""));
        QCOMPARE(number->text(), QStringLiteral("100"));
        QCOMPARE(drawn(*window), QList<QPointF>({{0, 64.0}, {1, 60.5}}));

        test::typeInto(number, QStringLiteral("1"));
        test::leaveFor(number, window->closeButton());
        // Up to the next lambing, that day's weighing included.
        QCOMPARE(drawn(*window), QList<QPointF>({{0, 62.0}, {1, 58.5}, {2, 64.0}}));
        QCOMPARE(qobject_cast<QLineSeries*>(window->graph(0)->chart()->series().front())->name(),
                 QStringLiteral("Lactation Number: 1"));
        QVERIFY(test::screenshot(*window, "lactationgraph.png"));
    }

    // Light grey round a white plot, black frames and grid, lines two pixels
    // wide; the growth graph's menu offers its copy and labels every second
    // month of its list, the lactation graph's every measurement.
    void theGraphsLooksAndMenus()
    {
        std::unique_ptr<ui::GraphWindow> growth(
            growth::makeGrowthGraph(ctx(), growth::GrowthGraphKind::Mass, GrowthWindows::kLamb, {}));
        std::unique_ptr<ui::GraphWindow> lactation(
            growth::makeLactationGraph(ctx(), growth::LactationGraphKind::Mass, GrowthWindows::kEwe, {}));
        QVERIFY(growth && lactation);
        const auto items = [](ui::GraphWindow& window) {
            QStringList texts;
            for (QAction* a : window.graph(0)->menu()->actions()) texts << a->text();
            return texts;
        };
        QCOMPARE(items(*growth), (QStringList{"Zoom Out", "Zoom In", "Copy", "Print Graph"}));
        QCOMPARE(items(*lactation), (QStringList{"Zoom Out", "Zoom In", "Print Graph"}));
        for (ui::GraphWindow* window : {growth.get(), lactation.get()}) {
            QChart* chart = window->graph(0)->chart();
            QCOMPARE(chart->backgroundBrush().color(), QColor(0xC0, 0xC0, 0xC0));
            QCOMPARE(chart->plotAreaBackgroundBrush().color(), QColor(Qt::white));
            QCOMPARE(chart->plotAreaBackgroundPen().color(), QColor(Qt::black));
            QCOMPARE(qobject_cast<QLineSeries*>(chart->series().front())->pen().width(), 2);
        }
        const auto labels = [](ui::GraphWindow& window) {
            QStringList shown;
            auto* x = qobject_cast<QBarCategoryAxis*>(window.graph(0)->chart()->axes(Qt::Horizontal).front());
            for (const QString& category : x->categories()) shown << ui::graphLabel(category);
            return shown;
        };
        // The lamb's list: the months his standards' weeks come to, every
        // second one labelled; the axis ends at the even month past the last.
        QCOMPARE(labels(*growth), (QStringList{"0", "", "2", "", "4", "", "", "", "8", "", ""}));
        QCOMPARE(labels(*lactation), (QStringList{"0", "30"}));
        QVERIFY(test::screenshot(*growth, "growthgraph-looks.png"));
    }

    void aRamHasNoLactationGraph()
    {
        QVERIFY(!growth::makeLactationGraph(ctx(), growth::LactationGraphKind::ConditionScore, GrowthWindows::kLamb, {}));
        QCOMPARE(w_->lastText(), QStringLiteral("This Graph is Only Available for Animals that has Lambed"));
        const std::size_t told = w_->set.port.messages().size();
        QVERIFY(!growth::makeGrowthGraph(ctx(), growth::GrowthGraphKind::Height, 0, {}));
        QCOMPARE(w_->set.port.messages().size(), told);
    }
};

VLK_QTEST_MAIN(GrowthGraphsTest)
#include "growthgraphs_test.moc"
