#include "ui/linegraph.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

#include "ui/icons.h"

namespace vlk::ui {

namespace {

QFont sized(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

Qt::Alignment legendAlignment(LegendPlacement placement)
{
    switch (placement) {
    case LegendPlacement::Top: return Qt::AlignTop;
    case LegendPlacement::Left: return Qt::AlignLeft;
    case LegendPlacement::Right: return Qt::AlignRight;
    case LegendPlacement::Bottom: break;
    }
    return Qt::AlignBottom;
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

LineGraphData lineGraphData(const LineGraphPoints& points)
{
    LineGraphData data;
    data.title = text(points.title);
    data.xTitle = text(points.xTitle);
    data.yTitle = text(points.yTitle);
    for (const std::string& label : points.labels) data.labels.push_back(text(label));
    for (const GraphLine& line : points.lines) data.sets.push_back({text(line.name), line.points});
    data.minimum = points.scale.minimum;
    data.maximum = points.scale.maximum;
    data.step = points.scale.step;
    return data;
}

LineGraph::LineGraph(const LineGraphData& data, const GraphDefaults& defaults, QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->setTitle(data.title);
    chart->setTitleFont(sized(chart->titleFont(), defaults.headerPoints));
    chart->legend()->setAlignment(legendAlignment(defaults.legend));
    chart->legend()->setFont(sized(chart->legend()->font(), defaults.legendPoints));
    // An unshaded background is plain white.
    if (!defaults.shadeBack) chart->setBackgroundBrush(Qt::white);

    auto* x = new QBarCategoryAxis;
    x->append(data.labels);
    x->setTitleText(data.xTitle);
    x->setTitleFont(sized(x->titleFont(), defaults.axisTitlePoints));
    x->setLabelsFont(sized(x->labelsFont(), defaults.axisLabelPoints));
    x->setGridLineVisible(defaults.gridLines);
    auto* y = new QValueAxis;
    y->setRange(data.minimum, data.maximum);
    if (data.step > 0) y->setTickCount(static_cast<int>(std::lround((data.maximum - data.minimum) / data.step)) + 1);
    // Whole steps are labelled as whole numbers.
    y->setLabelFormat(data.step == std::floor(data.step) ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    y->setTitleText(data.yTitle);
    y->setTitleFont(sized(y->titleFont(), defaults.axisTitlePoints));
    y->setLabelsFont(sized(y->labelsFont(), defaults.axisLabelPoints));
    y->setGridLineVisible(defaults.gridLines);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    for (const GraphSet& set : data.sets) {
        auto* line = new QLineSeries;
        line->setName(set.name);
        line->setPointsVisible(defaults.markPoints);
        for (const auto& [index, value] : set.points) line->append(static_cast<double>(index), value);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    // The view starts with an empty chart of its own, which it gives up to
    // the caller when another takes its place.
    QChart* const empty = QChartView::chart();
    setChart(chart);
    delete empty;
    setRenderHint(QPainter::Antialiasing);

    menu_ = new QMenu(this);
    connect(menu_->addAction(text(defaults.menu.zoomOut)), &QAction::triggered, this, [this] { zoomOut(); });
    connect(menu_->addAction(text(defaults.menu.zoomIn)), &QAction::triggered, this, [this] { zoomIn(); });
    connect(menu_->addAction(text(defaults.menu.print)), &QAction::triggered, this, [this] { print(); });
}

void LineGraph::zoomIn()
{
    chart()->zoomIn();
}

void LineGraph::zoomOut()
{
    chart()->zoomOut();
}

void LineGraph::print()
{
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (runModal(dialog) != QDialog::Accepted) return;
    QPainter painter(&printer);
    render(&painter);
}

void LineGraph::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
}

GraphWindow::GraphWindow(std::string procedure, const QString& caption,
                         const std::vector<std::pair<QString, LineGraphData>>& tabs,
                         const std::filesystem::path& settingsFile, QWidget* parent)
    : ProcedureDialog(std::move(procedure), settingsFile, parent)
{
    setWindowTitle(caption);
    tabs_ = new QTabWidget(this);
    for (const auto& [name, data] : tabs) tabs_->addTab(new LineGraph(data, {}, tabs_), name);
    close_ = new QPushButton(appIcon(AppIcon::Close), QStringLiteral("  Cl&ose"), this);
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(tabs_, 1);
    layout_->addLayout(buttons);
    resize(720, 480);
    finishOpening();
}

LineGraph* GraphWindow::graph(int tab) const
{
    return dynamic_cast<LineGraph*>(tabs_->widget(tab));
}

QLineEdit* GraphWindow::addEntry(const QString& prompt, const QString& tip, int maxLength)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(prompt, this);
    auto* entry = new QLineEdit(this);
    entry->setMaxLength(maxLength);
    entry->setToolTip(tip);
    entry->setMaximumWidth(entry->fontMetrics().horizontalAdvance(QString(maxLength + 2, QLatin1Char('0'))) + 12);
    label->setBuddy(entry);
    row->addWidget(label);
    row->addWidget(entry);
    row->addStretch(1);
    layout_->insertLayout(0, row);
    return entry;
}

void GraphWindow::setGraph(int tab, const LineGraphData& data)
{
    QWidget* old = tabs_->widget(tab);
    if (!old) return;
    const QString name = tabs_->tabText(tab);
    const bool current = tabs_->currentIndex() == tab;
    tabs_->removeTab(tab);
    tabs_->insertTab(tab, new LineGraph(data, {}, tabs_), name);
    if (current) tabs_->setCurrentIndex(tab);
    old->deleteLater();
}

}  // namespace vlk::ui
