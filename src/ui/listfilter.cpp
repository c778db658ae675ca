// A list's filter as its filter button shows and applies it: "Filtered" in
// red while a condition is on, the conditions or the compile of the list's
// work table in force once the filter window confirmed them.
#include "ui/filterwindow.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <memory>
#include <utility>

#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/icons.h"

namespace vlk::ui {

void showFilterState(QPushButton& button, bool on)
{
    button.setText(on ? QStringLiteral("Filtered") : QStringLiteral("Set Filter"));
    QFont font = button.font();
    font.setUnderline(on);
    button.setFont(font);
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, on ? QColor(Qt::red) : QPalette().color(QPalette::ButtonText));
    button.setPalette(palette);
}

void applyListFilter(const ListFilter& filter, BrowseView& list, QPushButton& button)
{
    if (filter.conditions) list.model().setConditions(filter.conditions());
    if (filter.compile) {
        filter.compile();
        list.model().setConditions(list.model().conditions());
    }
    showFilterState(button, filter.on && filter.on());
}

QPushButton* filterButton(ProcedureWindow& window, BrowseView& list, ListFilter filter)
{
    QWidget& owner = window.window();
    auto* button = new QPushButton(themeIcon(QStringLiteral("view-filter"), QStyle::SP_FileDialogDetailedView),
                                   QStringLiteral("Set Filter"), &owner);
    button->setAutoDefault(false);
    auto kept = std::make_shared<ListFilter>(std::move(filter));
    window.on(button, &QPushButton::clicked, [kept, &list, &owner, button] {
        if (kept->edit && kept->edit(&owner)) {
            applyListFilter(*kept, list, *button);
            list.setCurrentRow(0);
        }
        list.table()->setFocus();
    });
    applyListFilter(*kept, list, *button);
    return button;
}

}  // namespace vlk::ui
