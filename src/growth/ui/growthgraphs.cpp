// The growth and lactation graphs of one animal (ViewMassGrowthGraph,
// ViewHeightGrowthGraph, ViewLactationMassGraph, ViewLactationBCSGraph) on
// the kit's line graph window: the points are the area's
// (growth/growthgraphs.h), worked out in a context of the window's own on the
// animal it was handed. A lactation graph draws another lactation as its
// number is left.
#include "growth/growthgraphs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <memory>

#include "growth/ui/growthwindows.h"
#include "runtime/errormanager.h"
#include "ui/linegraph.h"
#include "ui/qtstring.h"

namespace vlk::growth {

namespace {

std::string_view growthProcedure(GrowthGraphKind kind)
{
    return kind == GrowthGraphKind::Mass ? MassGrowthGraphProcedure : HeightGrowthGraphProcedure;
}

std::string_view lactationProcedure(LactationGraphKind kind)
{
    return kind == LactationGraphKind::Mass ? LactationMassGraphProcedure : LactationBcsGraphProcedure;
}

constexpr const char* kTab = "Tab 1";
constexpr const char* kCloseTip = "Close the Lactation Graph Window";

// The four windows' graphs: light grey round a white plot, black frames and
// grid, lines two pixels wide; only the growth graphs offer a copy.
GraphDefaults graphLooks(bool growth)
{
    GraphDefaults looks;
    looks.backColour = 0xC0C0C0;
    looks.plotColour = 0xFFFFFF;
    looks.blackLines = true;
    looks.lineWidth = 2;
    looks.items = {GraphMenuItem::ZoomOut, GraphMenuItem::ZoomIn, GraphMenuItem::Print};
    if (growth) looks.items.insert(looks.items.begin() + 2, GraphMenuItem::Copy);
    return looks;
}

// The window of a lactation graph: the lactation's number above the graph.
class LactationGraphWindow : public ui::GraphWindow {
public:
    LactationGraphWindow(LactationGraph graph, const std::filesystem::path& settings, QWidget* parent)
        : ui::GraphWindow(std::string(lactationProcedure(graph.kind)), ui::fromUtf8(graph.graph.title),
                          {{QString::fromLatin1(kTab), ui::lineGraphData(graph.graph)}}, graphLooks(false), settings,
                          parent),
          graph_(std::move(graph))
    {
        closeButton()->setToolTip(QString::fromLatin1(kCloseTip));
        entry_ = addEntry(QStringLiteral("Lactation Number .:"), QStringLiteral("Animal's number of lactations"), "@n2");
        entry_->setText(QString::number(graph_.period.lactation));
        // Every leave chooses the lactation, typed into or not.
        procedure().on(entry_, &QLineEdit::editingFinished, [this] { choose(); });
    }

    QLineEdit* entry() const { return entry_; }

private:
    void choose()
    {
        // A refusal's message takes the focus from the entry: that leave is no choice.
        if (choosing_) return;
        choosing_ = true;
        DataContext& ctx = *procedure().context();
        const std::optional<std::int64_t> number = entryNumber(ctx.errors().port());
        const auto lactation = static_cast<std::uint16_t>(number.value_or(0));
        if (number && chooseLactation(ctx, graph_, lactation, ctx.errors().port())) {
            setGraph(0, ui::lineGraphData(graph_.graph));
            setWindowTitle(ui::fromUtf8(graph_.graph.title));
        } else {
            entry_->setFocus();
        }
        choosing_ = false;
    }

    LactationGraph graph_;
    QLineEdit* entry_ = nullptr;
    bool choosing_ = false;
};

}  // namespace

ui::GraphWindow* makeGrowthGraph(DataContext& caller, GrowthGraphKind kind, std::uint32_t animal,
                                 const std::filesystem::path& settings, QWidget* parent)
{
    auto own = std::make_unique<DataContext>(caller.db(), caller.errors());
    std::optional<LineGraphPoints> points;
    if (!ui::ProcedureWindow::beforeOpening(
            growthProcedure(kind), [&] { points = ViewGrowthGraph(*own, kind, animal, own->errors().port()); }) ||
        !points)
        return nullptr;
    auto* window = new ui::GraphWindow(std::string(growthProcedure(kind)), ui::fromUtf8(points->title),
                                       {{QString::fromLatin1(kTab), ui::lineGraphData(*points)}}, graphLooks(true),
                                       settings, parent);
    window->closeButton()->setToolTip(QString::fromLatin1(kCloseTip));
    window->procedure().adoptContext(std::move(own));
    return window;
}

ui::GraphWindow* makeLactationGraph(DataContext& caller, LactationGraphKind kind, std::uint32_t animal,
                                    const std::filesystem::path& settings, QWidget* parent)
{
    auto own = std::make_unique<DataContext>(caller.db(), caller.errors());
    std::optional<LactationGraph> graph;
    if (!ui::ProcedureWindow::beforeOpening(
            lactationProcedure(kind), [&] { graph = ViewLactationGraph(*own, kind, animal, own->errors().port()); }) ||
        !graph)
        return nullptr;
    auto* window = new LactationGraphWindow(std::move(*graph), settings, parent);
    window->procedure().adoptContext(std::move(own));
    return window;
}

}  // namespace vlk::growth
