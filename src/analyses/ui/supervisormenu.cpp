/*
 * Hooks a right-click menu into a browse definition by wrapping its dress step and setting its
 * popup step. The two steps share one guarded pointer, filled when the window is dressed and read
 * at each right click.
 */
#include "analyses/ui/supervisormenu.h"

#include <QMenu>
#include <QPointer>

#include <memory>

#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"

namespace vlk::analyses {

void offerSupervisorMenu(ui::BrowseMember& def, std::vector<SupervisorItem> items)
{
    def.levelTest = true;
    auto menu = std::make_shared<QPointer<QMenu>>();
    auto dress = std::move(def.dress);
    // The earlier dress step is captured and run first, so the browse keeps its own set-up.
    def.dress = [dress, menu, items = std::move(items)](ui::MaintenanceBrowse& browse) {
        if (dress) dress(browse);
        auto* m = new QMenu(&browse);
        for (const SupervisorItem& item : items) {
            QAction* action = m->addAction(item.text);
            QObject::connect(action, &QAction::triggered, &browse, [&browse, act = item.act] {
                browse.procedure().guard([&] { act(browse); });
            });
        }
        *menu = m;
    };
    // Qt empties the guarded pointer when the browse deletes its menu.
    def.popup = [menu](ui::ListPane& pane, const QPoint& at) {
        if (pane.listKeysPass() && *menu) (*menu)->popup(at);
    };
}

}  // namespace vlk::analyses
