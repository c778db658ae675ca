// The kit's line graphs: what a window hands over is what the chart draws
// (titles, the x axis's labels in order, each set's points, the y scale),
// with the graph defaults every graph starts with and its pop-up menu; a
// graph window holds one graph per tab and closes with "  Cl&ose", may carry
// an entry above its graphs and draws a graph anew in place of another.
#include "ui/linegraph.h"

#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QtTest>

#include <algorithm>
#include <tuple>

using namespace vlk;
using namespace vlk::ui;

namespace {

LineGraphData masses()
{
    LineGraphData data;
    data.title = QStringLiteral("Mass Growth Curve for: Hillside - Dorper - Female");
    data.xTitle = QStringLiteral("Age (Weeks)");
    data.yTitle = QStringLiteral("Kilogram");
    data.labels = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("39")};
    data.sets = {{QStringLiteral("Maximum Mass"), {{0, 5.5}, {1, 8}, {2, 30}, {3, 55}}},
                 {QStringLiteral("Minimum Mass"), {{0, 3.5}, {2, 24}, {3, 45}}}};
    data.maximum = 60;
    data.step = 10;
    return data;
}

}  // namespace

class LineGraphTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void theChartDrawsWhatItIsHanded()
    {
        LineGraph graph(masses());
        QChart* chart = graph.chart();
        QCOMPARE(chart->title(), masses().title);
        QCOMPARE(chart->titleFont().pointSize(), 12);
        QCOMPARE(chart->legend()->alignment(), Qt::AlignBottom);
        QCOMPARE(chart->legend()->font().pointSize(), 8);

        const auto xs = chart->axes(Qt::Horizontal);
        QCOMPARE(xs.size(), 1);
        auto* x = qobject_cast<QBarCategoryAxis*>(xs.front());
        QVERIFY(x);
        QCOMPARE(x->categories(), masses().labels);
        QCOMPARE(x->titleText(), QStringLiteral("Age (Weeks)"));
        auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
        QVERIFY(y);
        QCOMPARE(y->titleText(), QStringLiteral("Kilogram"));
        QCOMPARE(y->min(), 0.0);
        QCOMPARE(y->max(), 60.0);
        QCOMPARE(y->tickCount(), 7);

        const auto series = chart->series();
        QCOMPARE(series.size(), 2);
        auto* maximum = qobject_cast<QLineSeries*>(series[0]);
        auto* minimum = qobject_cast<QLineSeries*>(series[1]);
        QCOMPARE(maximum->name(), QStringLiteral("Maximum Mass"));
        QCOMPARE(maximum->count(), 4);
        // A label without a value leaves only that point out.
        QCOMPARE(minimum->count(), 3);
        QCOMPARE(minimum->at(1), QPointF(2, 24));
        QVERIFY(maximum->pointsVisible());

        QStringList menu;
        for (QAction* a : graph.menu()->actions()) menu << a->text();
        QCOMPARE(menu, QStringList({QStringLiteral("Zoom Out"), QStringLiteral("Zoom In"), QStringLiteral("Print Graph")}));
    }

    // A graph worked out without Qt is handed over as it stands.
    void theDataOfAGraphWorkedOutWithoutQt()
    {
        LineGraphPoints points;
        points.title = "Lactation Mass Curve for: E-01 - Bella";
        points.xTitle = "Days Lactating";
        points.yTitle = "Kilogram";
        points.labels = {"0", "30"};
        points.lines = {{"Lactation Number: 2", {{0, 61.0}, {1, 58.5}}}};
        points.scale = {50, 70, 5};
        const LineGraphData data = lineGraphData(points);
        QCOMPARE(data.title, QStringLiteral("Lactation Mass Curve for: E-01 - Bella"));
        QCOMPARE(data.xTitle, QStringLiteral("Days Lactating"));
        QCOMPARE(data.labels, QStringList({QStringLiteral("0"), QStringLiteral("30")}));
        QCOMPARE(data.sets.size(), std::size_t{1});
        QCOMPARE(data.sets[0].name, QStringLiteral("Lactation Number: 2"));
        QCOMPARE(data.sets[0].points, points.lines[0].points);
        QCOMPARE(std::tuple(data.minimum, data.maximum, data.step), std::tuple(50.0, 70.0, 5.0));
    }

    // A window's own setting wins over a default.
    void aWindowsSettingWinsOverTheDefault()
    {
        GraphDefaults defaults;
        defaults.legend = LegendPlacement::Right;
        defaults.menu.print = "Print";
        LineGraph graph(masses(), defaults);
        QCOMPARE(graph.chart()->legend()->alignment(), Qt::AlignRight);
        QCOMPARE(graph.menu()->actions().back()->text(), QStringLiteral("Print"));
    }

    // Print asks through the print dialog first; cancelled, nothing prints.
    void printGoesThroughThePrintDialog()
    {
        LineGraph graph(masses());
        int asked = 0;
        test::driveModal<QPrintDialog>([&](QPrintDialog& dialog) {
            ++asked;
            dialog.reject();
        });
        graph.menu()->actions().back()->trigger();
        QCOMPARE(asked, 1);
    }

    void aWindowOfGraphsOnTabs()
    {
        LineGraphData heights = masses();
        heights.title = QStringLiteral("Height Growth Curve for: Hillside - Dorper - Female");
        GraphWindow window("ViewGrowthCurveGraphs", QStringLiteral("Growth Curves for: Hillside - Dorper - Female"),
                           {{QStringLiteral("Mass"), masses()}, {QStringLiteral("Height"), heights}});
        QCOMPARE(window.windowTitle(), QStringLiteral("Growth Curves for: Hillside - Dorper - Female"));
        QCOMPARE(window.tabs()->count(), 2);
        QCOMPARE(window.tabs()->tabText(1), QStringLiteral("Height"));
        QCOMPARE(window.graph(1)->chart()->title(), heights.title);
        QCOMPARE(window.closeButton()->text(), QStringLiteral("  Cl&ose"));
        QVERIFY(test::screenshot(window, "line-graph-window.png"));
        window.closeButton()->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    // The entry stands above the graphs with its prompt; a graph drawn anew
    // takes the old one's place and tab.
    void anEntryAndAGraphDrawnAnew()
    {
        GraphWindow window("ViewTestGraph", QStringLiteral("Test"),
                           {{QStringLiteral("Tab 1"), masses()}, {QStringLiteral("Tab 2"), masses()}});
        QLineEdit* entry = window.addEntry(QStringLiteral("Lactation Number .:"), QStringLiteral("The number"), 2);
        QCOMPARE(entry->maxLength(), 2);
        QCOMPARE(entry->toolTip(), QStringLiteral("The number"));
        const auto labels = window.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == entry; }));
        window.show();
        QVERIFY(entry->y() < window.tabs()->y());

        window.tabs()->setCurrentIndex(1);
        LineGraphData other = masses();
        other.title = QStringLiteral("Lactation Number: 2");
        window.setGraph(1, other);
        QCOMPARE(window.tabs()->count(), 2);
        QCOMPARE(window.tabs()->tabText(1), QStringLiteral("Tab 2"));
        QCOMPARE(window.tabs()->currentIndex(), 1);
        QCOMPARE(window.graph(1)->chart()->title(), other.title);
        QCOMPARE(window.graph(0)->chart()->title(), masses().title);
    }
};

VLK_QTEST_MAIN(LineGraphTest)
#include "linegraph_test.moc"
