/*
 * Draws line graphs in a chart view with a context menu, and sets them as tabs in a dialog.
 * lineGraphData() turns the runtime's UTF-8 points into Qt strings, and the LineGraph constructor
 * builds axes and series from them once; new data comes as a new LineGraph, which setGraph() puts
 * in place of the old. Zooming is counted in steps, and that count decides both where it stops and
 * which menu items are enabled. GraphWindow can also hold a number entry, whose prompt and picture
 * it keeps for reading the entry later.
 */
#include "ui/linegraph.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "ui/icons.h"
#include "ui/reportpainter.h"
#include "ui/windowlooks.h"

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

// One step in leaves 1 / 1.25 = 0.8 of the width and height in view.
constexpr double ZoomStep = 1.25;
// The narrowest view: eight steps in, a sixth of the whole graph.
constexpr int NarrowestZoom = 8;
// A category axis takes each text once: places left unlabelled, and labels
// that stand twice, get zero-width spaces of their own to tell them apart.
constexpr QChar Invisible(0x200B);

// Order and count stay those of the labels, because a point names its place by index. The labels
// "", "6", "", "6" become one invisible character, "6", two invisible characters, and "6" with one
// after it.
QStringList categoriesOf(const QStringList& labels)
{
    QStringList categories;
    for (const QString& label : labels) {
        QString category = label;
        while (category.isEmpty() || categories.contains(category)) category += Invisible;
        categories << category;
    }
    return categories;
}

}  // namespace

// Undoes categoriesOf() for one place: an unlabelled place gives an empty string again, and a
// repeated label its plain text.
QString graphLabel(const QString& category)
{
    QString label = category;
    label.remove(Invisible);
    return label;
}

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
    // Kept as the wanted size, since fitHeader() may give the title a smaller font and starts from
    // this one at each resize.
    headerPoints_ = defaults.headerPoints;
    chart->legend()->setAlignment(legendAlignment(defaults.legend));
    chart->legend()->setFont(sized(chart->legend()->font(), defaults.legendPoints));
    // An unshaded background is of one colour.
    if (!defaults.shadeBack) chart->setBackgroundBrush(QColor::fromRgb(defaults.backColour));
    chart->setPlotAreaBackgroundBrush(QColor::fromRgb(defaults.plotColour));
    chart->setPlotAreaBackgroundVisible(true);
    const QPen black(Qt::black, 1);
    if (defaults.blackLines) {
        chart->setPlotAreaBackgroundPen(black);
        chart->setBackgroundPen(black);
        chart->setBackgroundRoundness(0);
    }

    auto* x = new QBarCategoryAxis;
    x->append(categoriesOf(data.labels));
    x->setTitleText(data.xTitle);
    x->setTitleFont(sized(x->titleFont(), defaults.axisTitlePoints));
    x->setLabelsFont(sized(x->labelsFont(), defaults.axisLabelPoints));
    x->setGridLineVisible(defaults.gridLines);
    if (defaults.blackLines) x->setGridLinePen(black);
    // A label stands whole over the places beside it, which the graphs leave
    // unlabelled: cut to the width of its own place, an age of two digits on
    // an axis of thirty months shows as dots.
    x->setTruncateLabels(false);
    auto* y = new QValueAxis;
    y->setRange(data.minimum, data.maximum);
    // Both ends have a tick, hence the 1 added: 0 to 2 in steps of 0.5 gives 4 + 1 = 5. The
    // quotient is rounded because 0.3 / 0.1 comes out just under 3 in floating point, and a plain
    // cast would lose a tick. Without a positive step the axis keeps its own tick count.
    if (data.step > 0) y->setTickCount(static_cast<int>(std::lround((data.maximum - data.minimum) / data.step)) + 1);
    // Each tick is labelled with the decimals its step needs: a step of
    // 0.05 kg in one decimal labels two ticks alike.
    y->setLabelFormat(QStringLiteral("%.%1f").arg(graphScaleDecimals({data.minimum, data.maximum, data.step})));
    y->setTitleText(data.yTitle);
    y->setTitleFont(sized(y->titleFont(), defaults.axisTitlePoints));
    y->setLabelsFont(sized(y->labelsFont(), defaults.axisLabelPoints));
    y->setGridLineVisible(defaults.gridLines);
    if (defaults.blackLines) y->setGridLinePen(black);
    // The chart owns the axes from here, and must have them before a series can be attached to
    // them.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    for (const GraphSet& set : data.sets) {
        auto* line = new QLineSeries;
        line->setName(set.name);
        line->setPointsVisible(defaults.markPoints);
        // A category axis centres place n on x = n, so the index taken as x puts a point right
        // over its label.
        for (const auto& [index, value] : set.points) line->append(static_cast<double>(index), value);
        chart->addSeries(line);
        // The chart gives a set its colour as it takes it: the width goes on that pen.
        if (defaults.lineWidth > 0) {
            QPen pen = line->pen();
            pen.setWidth(defaults.lineWidth);
            line->setPen(pen);
        }
        // Attaching works once the series is in the chart, so it follows addSeries(). It ties the
        // line to the range set on y above.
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
    for (const GraphMenuItem item : defaults.items) {
        const auto [label, run] = menuItem(item, defaults.menu);
        QAction* action = menu_->addAction(text(label));
        // run is a pointer to a member function. The init capture copies it, as a structured
        // binding cannot be captured by its plain name before C++20.
        connect(action, &QAction::triggered, this, [this, run = run] { (this->*run)(); });
        if (item == GraphMenuItem::ZoomIn) zoomInAction_ = action;
        if (item == GraphMenuItem::ZoomOut) zoomOutAction_ = action;
    }
    showZoomLimits();
}

// The label is a view into texts and has to be used while those live; the constructor copies it
// into a QString at once.
std::pair<std::string_view, void (LineGraph::*)()> LineGraph::menuItem(GraphMenuItem item, const GraphMenuTexts& texts)
{
    switch (item) {
    case GraphMenuItem::ZoomOut: return {texts.zoomOut, &LineGraph::zoomOut};
    case GraphMenuItem::ZoomIn: return {texts.zoomIn, &LineGraph::zoomIn};
    case GraphMenuItem::Copy: return {texts.copy, &LineGraph::copy};
    case GraphMenuItem::Print: break;
    }
    return {texts.print, &LineGraph::print};
}

void LineGraph::zoomIn()
{
    // The limit is tested here as well as shown in the menu, so a direct call cannot pass it
    // either.
    if (zoomLevel_ >= NarrowestZoom) return;
    ++zoomLevel_;
    zoomBy(ZoomStep);
    showZoomLimits();
}

// Stepping out need not undo a step in, as the two may be taken about different points: the size
// comes back but the view is shifted. That is why level 0 resets the chart instead of scaling it.
void LineGraph::zoomOut()
{
    if (zoomLevel_ <= 0) return;
    // Back at the whole graph it stands exactly as it was drawn.
    if (--zoomLevel_ == 0) chart()->zoomReset();
    else zoomBy(1 / ZoomStep);
    showZoomLimits();
}

// Has to run after zoomLevel_ has changed. An action is null when the defaults leave its item out
// of the menu.
void LineGraph::showZoomLimits()
{
    if (zoomInAction_) zoomInAction_->setEnabled(zoomLevel_ < NarrowestZoom);
    if (zoomOutAction_) zoomOutAction_->setEnabled(zoomLevel_ > 0);
}

void LineGraph::zoomBy(double factor)
{
    const QRectF area = chart()->plotArea();
    const QPointF at = clicked_ && area.contains(*clicked_) ? *clicked_ : area.center();
    chart()->zoomIn(QRectF(at + (area.topLeft() - at) / factor, at + (area.bottomRight() - at) / factor));
}

void LineGraph::resizeEvent(QResizeEvent* event)
{
    // The base class fits the chart to the view first; fitHeader() then measures the new size.
    QChartView::resizeEvent(event);
    fitHeader();
}

void LineGraph::fitHeader()
{
    // The chart cuts a header wider than itself to dots: a long one is drawn
    // smaller instead, down to a size that still reads.
    constexpr int SmallestHeaderPoints = 6;
    QChart* c = chart();
    const QMarginsF margins = c->margins();
    const qreal room = c->size().width() - margins.left() - margins.right() - 2 * c->layout()->contentsRect().left() -
                       QFontMetricsF(c->titleFont()).averageCharWidth() * 2;
    QFont font = c->titleFont();
    font.setPointSize(headerPoints_);
    // Starting from the wanted size lets the header grow again when the window widens. At 6 points
    // the loop ends even if the title is still too wide.
    while (font.pointSize() > SmallestHeaderPoints && QFontMetricsF(font).horizontalAdvance(c->title()) > room)
        font.setPointSize(font.pointSize() - 1);
    // Setting a title font lays the chart out again, so an unchanged one is left alone.
    if (font != c->titleFont()) c->setTitleFont(font);
}

void LineGraph::copy()
{
    // grab() takes the widget as it stands, zoom included.
    QGuiApplication::clipboard()->setPixmap(grab());
}

void LineGraph::print()
{
    QPrinter printer;
    startOnChosenPrinter(printer);
    // Set before the dialog opens, so the user starts from landscape and can still change it
    // there.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (runModal(dialog) != QDialog::Accepted) return;
    QPainter painter(&printer);
    // Without rectangles of its own, render() fits the visible part of the view to the page in
    // proportion, so a zoomed graph prints zoomed. The painter is destroyed before the printer,
    // which ends the job.
    render(&painter);
}

void LineGraph::contextMenuEvent(QContextMenuEvent* event)
{
    // Stored in chart coordinates, those of plotArea() in zoomBy(). It has to be set before the
    // menu shows, because popup() returns at once and the chosen action runs later.
    clicked_ = chart()->mapFromScene(mapToScene(event->pos()));
    menu_->popup(event->globalPos());
}

GraphWindow::GraphWindow(std::string procedure, const QString& caption,
                         const std::vector<std::pair<QString, LineGraphData>>& tabs, GraphDefaults defaults,
                         const std::filesystem::path& settingsFile, QWidget* parent)
    : ProcedureDialog(std::move(procedure), settingsFile, parent), defaults_(std::move(defaults))
{
    setWindowTitle(caption);
    tabs_ = new QTabWidget(this);
    // Uses defaults_, as the parameter was moved from above; setGraph() needs the same settings
    // later.
    for (const auto& [name, data] : tabs) tabs_->addTab(new LineGraph(data, defaults_, tabs_), name);
    close_ = new QPushButton(appIcon(AppIcon::Close), QStringLiteral("  Cl&ose"), this);
    // Otherwise Enter in the number entry would press this button and close the window.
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

// Null for a tab that does not exist. The pointer goes stale once setGraph() replaces that tab.
LineGraph* GraphWindow::graph(int tab) const
{
    return dynamic_cast<LineGraph*>(tabs_->widget(tab));
}

// Puts the prompt and its entry in a row above the tabs. entryNumber() reads the entry added last.
QLineEdit* GraphWindow::addEntry(const QString& prompt, const QString& tip, const std::string& picture)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(prompt, this);
    auto* entry = new QLineEdit(this);
    const std::optional<Picture> through = Picture::parse(picture);
    const int figures = through && through->width() > 0 ? through->width() : 5;
    limitTyping(*entry, figures, picture);
    showThrough(*entry, picture);
    entry->setToolTip(tip);
    // Room for two figures more than the picture takes, plus 12 pixels: 3 figures at 8 pixels each
    // give 5 * 8 + 12 = 52.
    entry->setMaximumWidth(entry->fontMetrics().horizontalAdvance(QString(figures + 2, QLatin1Char('0'))) + 12);
    label->setBuddy(entry);
    row->addWidget(label);
    row->addWidget(entry);
    row->addStretch(1);
    layout_->insertLayout(0, row);
    choiceEntry_ = entry;
    prompt_ = prompt;
    picture_ = picture;
    return entry;
}

// Empty both when the window has no entry and when the typed text is refused; the second case
// alone shows a message and puts the focus back in the entry.
std::optional<std::int64_t> GraphWindow::entryNumber(UserPort& port)
{
    if (!choiceEntry_) return std::nullopt;
    const std::string typed = choiceEntry_->text().trimmed().toStdString();
    const std::optional<Picture> through = Picture::parse(picture_);
    const std::optional<Decimal> number = through ? through->deformatNumber(typed) : std::nullopt;
    if (number) return number->truncated();
    port.message(entryRefusalText(fieldName(prompt_.toStdString()), through ? through->takes() : "a whole number", typed),
                 "Warning", Icon::Exclamation, Button::Ok);
    choiceEntry_->setFocus();
    return std::nullopt;
}

// Replaces the graph of a tab, keeping its name and place; a tab that does not exist is left at
// that. The new graph starts unzoomed.
void GraphWindow::setGraph(int tab, const LineGraphData& data)
{
    QWidget* old = tabs_->widget(tab);
    if (!old) return;
    const QString name = tabs_->tabText(tab);
    // Read before removeTab(), which makes another tab current when the current one goes.
    const bool current = tabs_->currentIndex() == tab;
    tabs_->removeTab(tab);
    tabs_->insertTab(tab, new LineGraph(data, defaults_, tabs_), name);
    if (current) tabs_->setCurrentIndex(tab);
    // removeTab() does not delete the page. Deleting it later lets a call that came from the old
    // graph itself finish first.
    old->deleteLater();
}

}  // namespace vlk::ui
