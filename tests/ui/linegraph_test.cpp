// The kit's line graphs: what a window hands over is what the chart draws
// (titles, the x axis's labels in order, each set's points, the y scale),
// with the graph defaults every graph starts with as the window changed them
// and the window's items on its pop-up menu; a graph window holds one graph
// per tab and closes with "  Cl&ose", may carry an entry above its graphs and
// draws a graph anew in place of another.
#include "ui/linegraph.h"

#include "runtime/scripteduserport.h"
#include "support/modaldriver.h"
#include "ui/reportpainter.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <optional>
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
        QStringList labels;
        for (const QString& category : x->categories()) labels << graphLabel(category);
        QCOMPARE(labels, masses().labels);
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

    // Every tick of the y axis reads as its own value, whatever round step
    // the values chose: a lactation's masses of 65.5 and 65.8 kg take steps
    // of 0.05 kg, which one decimal labelled 65.5, 65.5, 65.6...
    void eachTickOfTheScaleIsLabelledApart()
    {
        const std::tuple<double, double, int, const char*> cases[] = {
            {65.5, 65.8, 9, "%.2f"}, {0, 60, 5, "%.0f"}, {2.6, 3.4, 5, "%.1f"}, {1.0, 1.9, 9, "%.1f"},
            {40.1, 41.0, 4, "%.2f"}, {0.001, 0.004, 3, "%.3f"},
        };
        for (const auto& [lowest, highest, divisions, format] : cases) {
            LineGraphPoints points;
            points.labels = {"0", "1"};
            points.lines = {{"Lactation Number: 1", {{0, lowest}, {1, highest}}}};
            points.scale = graphScale(lowest, highest, divisions);
            const LineGraph graph(lineGraphData(points));
            auto* y = qobject_cast<QValueAxis*>(graph.chart()->axes(Qt::Vertical).front());
            QVERIFY(y);
            QCOMPARE(y->labelFormat(), QString::fromLatin1(format));
            QStringList ticks;
            for (int tick = 0; tick < y->tickCount(); ++tick)
                ticks << QString::asprintf(format, points.scale.minimum + tick * points.scale.step);
            QCOMPARE(ticks.removeDuplicates(), 0);
        }
    }

    // A window's own setting wins over a default: the legend, the menu's
    // items and texts, the colours, black frames and grid, the lines' width.
    void aWindowsSettingWinsOverTheDefault()
    {
        const LineGraph plain(masses());
        QCOMPARE(plain.chart()->backgroundBrush().color(), QColor(Qt::white));

        GraphDefaults defaults;
        defaults.legend = LegendPlacement::Right;
        defaults.menu.print = "Print";
        defaults.items = {GraphMenuItem::ZoomOut, GraphMenuItem::ZoomIn, GraphMenuItem::Copy, GraphMenuItem::Print};
        defaults.backColour = 0xC0C0C0;
        defaults.blackLines = true;
        defaults.lineWidth = 2;
        LineGraph graph(masses(), defaults);
        QChart* chart = graph.chart();
        QCOMPARE(chart->legend()->alignment(), Qt::AlignRight);
        QStringList menu;
        for (QAction* a : graph.menu()->actions()) menu << a->text();
        QCOMPARE(menu, (QStringList{"Zoom Out", "Zoom In", "Copy", "Print"}));
        QCOMPARE(chart->backgroundBrush().color(), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(chart->plotAreaBackgroundBrush().color(), QColor(Qt::white));
        QCOMPARE(chart->plotAreaBackgroundPen().color(), QColor(Qt::black));
        QCOMPARE(chart->backgroundPen().color(), QColor(Qt::black));
        for (QAbstractAxis* axis : chart->axes()) QCOMPARE(axis->gridLinePen(), QPen(Qt::black, 1));
        // Wider, in the chart's own colours.
        for (int i = 0; i < 2; ++i) {
            const QPen pen = qobject_cast<QLineSeries*>(chart->series()[i])->pen();
            QCOMPARE(pen.width(), 2);
            QCOMPARE(pen.color(), qobject_cast<QLineSeries*>(plain.chart()->series()[i])->pen().color());
        }
        QVERIFY(qobject_cast<QLineSeries*>(chart->series()[0])->pen().color() !=
                qobject_cast<QLineSeries*>(chart->series()[1])->pen().color());
    }

    // Places the window leaves unlabelled, and labels that stand twice, keep
    // their places along the axis.
    void unlabelledPlacesAndLabelsTwice()
    {
        LineGraphData data = masses();
        data.labels = {QStringLiteral("0"), QString(), QStringLiteral("30"), QStringLiteral("30"), QString()};
        data.sets = {{QStringLiteral("Lactation Number: 1"), {{0, 50}, {2, 52}, {3, 51}, {4, 53}}}};
        LineGraph graph(data);
        auto* x = qobject_cast<QBarCategoryAxis*>(graph.chart()->axes(Qt::Horizontal).front());
        QCOMPARE(x->count(), 5);
        QStringList labels;
        for (const QString& category : x->categories()) labels << graphLabel(category);
        QCOMPARE(labels, data.labels);
        QCOMPARE(qobject_cast<QLineSeries*>(graph.chart()->series().front())->count(), 4);
    }

    // A label stands whole however many places the axis has: an animal's
    // ages to 28 months at a graph window's opening size, where the chart
    // would cut each two-digit age to dots.
    void aLabelIsDrawnWholeOnACrowdedAxis()
    {
        LineGraphData data = masses();
        data.labels = QStringList(31, QString());
        data.labels[0] = QStringLiteral("0");
        data.labels[3] = QStringLiteral("3");
        data.labels[28] = QStringLiteral("28");
        data.sets = {{QStringLiteral("Animal's Mass"), {{0, 4.5}, {3, 33}, {28, 90}}}};
        LineGraph graph(data);
        graph.resize(700, 400);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        QCoreApplication::processEvents();
        QStringList drawn;
        for (QGraphicsItem* item : graph.scene()->items())
            if (auto* label = dynamic_cast<QGraphicsTextItem*>(item); label && label->isVisible())
                drawn << label->toPlainText();
        QVERIFY2(drawn.contains(QStringLiteral("28")), qPrintable(drawn.join(QLatin1Char('|'))));
        for (const QString& text : drawn) QVERIFY2(!text.endsWith(QStringLiteral("...")), qPrintable(text));
    }

    // A header of a graph's whole 128 characters (a group graph's filters)
    // is drawn whole at a graph window's size, in a smaller size where the
    // graph's own would not hold it, and in its own size again when the
    // graph is wide enough.
    void aLongHeaderIsDrawnWhole()
    {
        LineGraphData data = masses();
        data.title = QStringLiteral("Mass Group Curve for: Flock (1); Breed (DOP); Lact (0-9); Gender (Female); "
                                    "Prd Grp (PGA,PGB,PGC); Feed Grp (FGA,FGB); W-Date; Age (1-24)")
                         .left(128);
        LineGraph graph(data);
        graph.resize(680, 380);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        QCoreApplication::processEvents();
        const auto drawnTitle = [&graph] {
            QStringList drawn;
            for (QGraphicsItem* item : graph.scene()->items())
                if (auto* label = dynamic_cast<QGraphicsTextItem*>(item); label && label->isVisible())
                    drawn << label->toPlainText();
            return drawn;
        };
        QVERIFY2(drawnTitle().contains(data.title), qPrintable(drawnTitle().join(QLatin1Char('|'))));
        const int narrowed = graph.chart()->titleFont().pointSize();
        QVERIFY(narrowed < GraphDefaults{}.headerPoints);
        graph.resize(3000, 380);
        QCoreApplication::processEvents();
        QCOMPARE(graph.chart()->titleFont().pointSize(), GraphDefaults{}.headerPoints);
        QVERIFY(drawnTitle().contains(data.title));
    }

    // Zoom In and Out take a quarter about the point of the right click,
    // which keeps its place; Copy puts the graph on the clipboard.
    void zoomAboutThePointClickedAndCopy()
    {
        GraphDefaults defaults;
        defaults.items = {GraphMenuItem::ZoomOut, GraphMenuItem::ZoomIn, GraphMenuItem::Copy, GraphMenuItem::Print};
        LineGraph graph(masses(), defaults);
        graph.resize(600, 400);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        auto* y = qobject_cast<QValueAxis*>(graph.chart()->axes(Qt::Vertical).front());
        const QRectF area = graph.chart()->plotArea();
        const QPointF at(area.left() + area.width() / 4, area.top() + area.height() / 4);
        const QPoint click = graph.mapFromScene(graph.chart()->mapToScene(at));
        QContextMenuEvent event(QContextMenuEvent::Mouse, click, graph.viewport()->mapToGlobal(click));
        QApplication::sendEvent(graph.viewport(), &event);
        graph.menu()->close();
        const double before = graph.chart()->mapToValue(at).y();
        graph.menu()->actions()[1]->trigger();   // Zoom In
        QVERIFY(qAbs(y->max() - y->min() - 60 / 1.25) < 0.01);
        QVERIFY(qAbs(graph.chart()->mapToValue(at).y() - before) < 0.01);
        graph.menu()->actions()[0]->trigger();   // Zoom Out
        QVERIFY(qAbs(y->max() - y->min() - 60) < 0.01);
        QVERIFY(qAbs(y->max() - 60) < 0.01);

        QGuiApplication::clipboard()->clear();
        graph.menu()->actions()[2]->trigger();   // Copy
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.size(), graph.grab().size());
    }

    // Zoom Out goes no wider than the whole graph, Zoom In no narrower than
    // its narrowest view; each item is disabled at its end and enabled again
    // by the other.
    void zoomStopsAtTheWholeGraphAndAtTheNarrowestView()
    {
        LineGraph graph(masses());
        graph.resize(600, 400);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        auto* y = qobject_cast<QValueAxis*>(graph.chart()->axes(Qt::Vertical).front());
        QAction* out = graph.menu()->actions()[0];
        QAction* in = graph.menu()->actions()[1];
        const auto span = [y] { return y->max() - y->min(); };
        QVERIFY(!out->isEnabled());
        QVERIFY(in->isEnabled());
        graph.zoomOut();
        QVERIFY(qAbs(span() - 60) < 0.01);
        int steps = 0;
        while (in->isEnabled() && steps < 50) {
            in->trigger();
            ++steps;
        }
        QVERIFY2(steps < 50, "Zoom In never reached its narrowest view");
        QVERIFY(out->isEnabled());
        const double narrowest = span();
        graph.zoomIn();
        QVERIFY(qAbs(span() - narrowest) < 0.01);
        while (out->isEnabled() && steps-- > 0) out->trigger();
        QVERIFY(!out->isEnabled());
        QVERIFY(in->isEnabled());
        QVERIFY(qAbs(span() - 60) < 0.01);
        QVERIFY(qAbs(y->max() - 60) < 0.01);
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

    // A graph prints where Print Setup chose, as the reports do.
    void printStartsOnThePrinterPrintSetupChose()
    {
        QPrinter setup;
        setup.setOutputFormat(QPrinter::PdfFormat);
        setup.setOutputFileName(QStringLiteral("/tmp/chosen-by-setup.pdf"));
        ui::setChosenPrinter(setup);
        LineGraph graph(masses());
        QString offered;
        test::driveModal<QPrintDialog>([&](QPrintDialog& dialog) {
            offered = dialog.printer()->outputFileName();
            dialog.reject();
        });
        graph.menu()->actions().back()->trigger();
        ui::forgetChosenPrinter();
        QCOMPARE(offered, QStringLiteral("/tmp/chosen-by-setup.pdf"));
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

    // The entry's number goes through its picture: one typed past its width
    // stays as typed and is refused with what the entry takes, the focus
    // back on it; what fits is taken, a leading zero with it.
    void theEntrysNumberIsRefusedPastItsPictureNeverCut()
    {
        GraphWindow window("ViewTestGraph", QStringLiteral("Test"), {{QStringLiteral("Tab 1"), masses()}});
        QLineEdit* entry = window.addEntry(QStringLiteral("Lactation Number .:"), QStringLiteral("The number"), "@n2");
        QPushButton other(QStringLiteral("Other"), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const struct {
            const char* typed;
            std::optional<std::int64_t> taken;
        } cases[] = {{"100", std::nullopt}, {"ab", std::nullopt}, {"07", 7}, {"99", 99}, {"", 0}};
        for (const auto& c : cases) {
            ScriptedUserPort port;
            other.setFocus();
            entry->clear();
            QTest::keyClicks(entry, QString::fromLatin1(c.typed));
            QCOMPARE(entry->text(), QString::fromLatin1(c.typed));
            QCOMPARE(window.entryNumber(port), c.taken);
            if (c.taken) {
                QVERIFY(port.messages().empty());
                continue;
            }
            QCOMPARE(port.lastMessage().text, "Lactation Number takes a whole number from 0 to 99, not \"" +
                                                  std::string(c.typed) + '"');
            QCOMPARE(port.lastMessage().icon, Icon::Exclamation);
            QVERIFY(entry->hasFocus());
        }
    }

    // The entry stands above the graphs with its prompt; a graph drawn anew
    // takes the old one's place and tab.
    void anEntryAndAGraphDrawnAnew()
    {
        GraphDefaults looks;
        looks.lineWidth = 2;
        GraphWindow window("ViewTestGraph", QStringLiteral("Test"),
                           {{QStringLiteral("Tab 1"), masses()}, {QStringLiteral("Tab 2"), masses()}}, looks);
        QLineEdit* entry = window.addEntry(QStringLiteral("Lactation Number .:"), QStringLiteral("The number"), "@n2");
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
        // Drawn anew with the window's own looks.
        QCOMPARE(qobject_cast<QLineSeries*>(window.graph(1)->chart()->series().front())->pen().width(), 2);
    }
};

VLK_QTEST_MAIN(LineGraphTest)
#include "linegraph_test.moc"
