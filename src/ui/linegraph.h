// The kit's graphs on Qt Charts. A graph window hands over what to draw as
// data worked out without Qt (the titles, the x axis's labels, the sets with
// their points, the y axis's scale); the chart draws it with the graph
// defaults every graph starts with (runtime/graphdefaults.h) as the window
// changed them, offers the window's items on its pop-up menu (zooming by a
// quarter about the point clicked, a copy to the clipboard, printing) and
// prints through the modal driver.
#pragma once

#include <QChartView>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/graphdefaults.h"
#include "runtime/graphpoints.h"
#include "ui/procedurewindow.h"

namespace vlk {
class UserPort;
}

class QAction;
class QLineEdit;
class QMenu;
class QTabWidget;
class QPushButton;
class QVBoxLayout;

namespace vlk::ui {

// A line of a graph: its name in the legend, and its points as (index of
// the x axis's label, value); a label without a point leaves a gap. A label
// may be empty (its place unlabelled) or stand twice.
struct GraphSet {
    QString name;
    std::vector<std::pair<std::size_t, double>> points;
};

struct LineGraphData {
    QString title;
    QString xTitle;
    QString yTitle;
    QStringList labels;
    std::vector<GraphSet> sets;
    // The y axis from `minimum` to `maximum`, a tick every `step`.
    double minimum = 0;
    double maximum = 10;
    double step = 2;
};

// The data of a graph worked out without Qt.
LineGraphData lineGraphData(const LineGraphPoints& points);

// The x axis's label a category of the chart's axis shows (the axis takes
// each text once, so its categories carry invisible marks).
QString graphLabel(const QString& category);

class LineGraph : public QChartView {
public:
    LineGraph(const LineGraphData& data, const GraphDefaults& defaults = {}, QWidget* parent = nullptr);

    // The pop-up menu (a right click) with the window's items.
    QMenu* menu() const { return menu_; }
    // A quarter larger or smaller, about the point of the last right click
    // (the plot's centre before the first): that point keeps its place. Zoom
    // Out goes no wider than the whole graph and Zoom In no narrower than
    // eight steps in; the menu's item is disabled at its end.
    void zoomIn();
    void zoomOut();
    // The graph as a picture on the clipboard.
    void copy();
    // Prints the graph after the print dialog (through the modal driver).
    void print();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A header wider than the graph is drawn smaller rather than cut.
    void resizeEvent(QResizeEvent* event) override;

private:
    // An item's text and what it does.
    static std::pair<std::string_view, void (LineGraph::*)()> menuItem(GraphMenuItem item, const GraphMenuTexts& texts);
    void zoomBy(double factor);
    void showZoomLimits();
    void fitHeader();

    QMenu* menu_ = nullptr;
    QAction* zoomInAction_ = nullptr;
    QAction* zoomOutAction_ = nullptr;
    int zoomLevel_ = 0;   // steps in from the whole graph
    int headerPoints_ = 12;   // the header's own size, where it fits
    std::optional<QPointF> clicked_;
};

// A window of graphs, one on each tab, each drawn with the window's
// `defaults`, and "  Cl&ose" under them; its place is kept under the
// procedure's name.
class GraphWindow : public ProcedureDialog {
public:
    GraphWindow(std::string procedure, const QString& caption,
                const std::vector<std::pair<QString, LineGraphData>>& tabs, GraphDefaults defaults = {},
                const std::filesystem::path& settingsFile = {}, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    LineGraph* graph(int tab) const;
    QPushButton* closeButton() const { return close_; }

    // A prompt and its entry above the graphs, for the number that chooses
    // what they show (a lactation's), typed through `picture`; the entry is
    // the prompt's buddy.
    QLineEdit* addEntry(const QString& prompt, const QString& tip, const std::string& picture);
    // The number typed into that entry; nullopt when its picture cannot take
    // it, told on `port` with the prompt and what the entry takes, the focus
    // back on the entry.
    std::optional<std::int64_t> entryNumber(UserPort& port);
    // Draws `data` in place of the graph on tab `tab`.
    void setGraph(int tab, const LineGraphData& data);

private:
    GraphDefaults defaults_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* close_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QLineEdit* choiceEntry_ = nullptr;
    QString prompt_;
    std::string picture_;
};

}  // namespace vlk::ui
