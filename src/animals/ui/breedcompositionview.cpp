// ViewBreedComposition: the stored breed shares of one animal and of its
// fourteen ancestors side by side, a box each with the ancestor's identity
// and its shares in breed-code order.
#include "animals/breedcompositionview.h"

#include <QLineEdit>

#include <memory>

#include "animals/ui/animalrecordwindows.h"
#include "runtime/datacontext.h"
#include "runtime/picture.h"
#include "ui/panelwindow.h"
#include "ui/qtstring.h"
#include "ui/heldrowlist.h"

namespace vlk::animals {

namespace {

// The animal and its parents, then the grandparents, then the
// great-grandparents in two columns: each generation reads downwards.
ui::PanelBox boxOf(std::size_t position)
{
    // Fifteen positions map to a grid: 0 to 2 fill column 0, 3 to 6 column 1, 7 to 10 column 2 and
    // 11 to 14 column 3, each starting again at row 0.
    ui::PanelBox box;
    // Positions count from 0 but the captions from 1, hence the step up.
    box.title = ui::fromUtf8(compositionCaption(position + 1));
    box.line = true;
    box.rows = "[80L(2)|M~Name~@s50@]|M~Breed~[36R(2)|M~%~@n8.4@]|M~Comp.~12L(2)|M~Brd Code~@s3@";
    box.rowsShown = 3;
    if (position < 3) {
        box.column = 0;
        box.row = static_cast<int>(position);
    } else if (position < 7) {
        box.column = 1;
        box.row = static_cast<int>(position - 3);
    } else {
        box.column = position < 11 ? 2 : 3;
        // Both great-grandparent columns share this sum: position 12 gives (12 - 7) % 4 = 1, the
        // second row of column 3, just as position 8 gives the second row of column 2.
        box.row = static_cast<int>((position - 7) % 4);
    }
    return box;
}

}  // namespace

// Gives null, and builds no window, for animal 0, when the opening is refused or when the
// composition cannot be read, so the caller has to test the result.
QWidget* makeBreedCompositionView(DataContext& caller, std::uint32_t animal, const std::filesystem::path& settings,
                                  QWidget* parent)
{
    if (animal == 0) return nullptr;
    auto own = std::make_unique<DataContext>(caller.db(), caller.errors());
    std::optional<BreedCompositionView> view;
    if (!ui::ProcedureWindow::beforeOpening(
            BreedCompositionProcedure, [&] { view = ViewBreedComposition(*own, animal, own->errors().port()); }) ||
        !view)
        return nullptr;

    ui::PanelWindowDefinition def;
    def.procedure = std::string(BreedCompositionProcedure);
    def.caption = ui::fromUtf8(view->caption);
    def.tab = QStringLiteral("Composition");
    def.closeTip = QStringLiteral("Close the View Window");
    for (std::size_t p = 0; p < view->panels.size(); ++p) def.boxes.push_back(boxOf(p));
    auto* window = new ui::PanelWindow(std::move(def), settings, parent);
    // The window owns the context from here on and own is left empty; anything still needed from
    // it has to be read before this line.
    window->procedure().adoptContext(std::move(own));
    const Picture share = *Picture::parse("@n8.4");
    for (std::size_t p = 0; p < view->panels.size(); ++p) {
        const CompositionPanel& panel = view->panels[p];
        window->line(p)->setText(ui::fromUtf8(panel.identity));
        // The cells follow the column order of the box's format in boxOf, which is name,
        // percentage, code; changing one means changing the other.
        std::vector<ui::ListRow> rows;
        for (const CompositionLine& line : panel.lines)
            rows.push_back(ui::ListRow{{ui::fromUtf8(line.breedName),
                                        QString::fromStdString(share.format(line.percentage)).trimmed(),
                                        ui::fromUtf8(line.breedCode)}});
        window->rows(p)->setRows(std::move(rows));
    }
    return window;
}

}  // namespace vlk::animals
