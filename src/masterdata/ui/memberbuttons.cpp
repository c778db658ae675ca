// What the master data's members add to the kit's browse: buttons guarded by
// entries of their own names, and forms of their own.
#include <QHBoxLayout>
#include <QPushButton>

#include <utility>

#include "masterdata/ui/operatorwindows.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

void guardButtons(ui::BrowseMember& def, AccessControl* access, ButtonEntries entries)
{
    def.dress = [dress = std::move(def.dress), entries](ui::MaintenanceBrowse& browse) {
        if (dress) dress(browse);
        browse.protectControl(browse.insertButton(), entries.insert);
        browse.protectControl(browse.editButton(), entries.edit);
        browse.protectControl(browse.deleteButton(), entries.remove);
    };
    def.runForm = [run = std::move(def.runForm), form = def.form, access, entries](
                      DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                      QWidget* parent) {
        const std::string& entry = request == Request::Insert   ? entries.insert
                                   : request == Request::Change ? entries.edit
                                                                : entries.remove;
        // Read anew: what an administrator changed meanwhile counts.
        if (request != Request::View && !WindowRights(access, form.member.rights).allowed(entry))
            return Response::Cancelled;
        if (run) return run(ctx, request, rowid, written, parent);
        const auto* window = parent ? ui::ProcedureWindow::of(*parent) : nullptr;
        return ui::runUpdateForm(ctx, form, rowid, access, window ? window->settingsFile() : std::filesystem::path{},
                                 parent, written);
    };
}

QHBoxLayout* buttonRowOf(QWidget* button)
{
    for (auto* row : button->parentWidget()->findChildren<QHBoxLayout*>())
        if (row->indexOf(button) >= 0) return row;
    return nullptr;
}

void runOwnForm(ui::BrowseMember& def, AccessControl* access, FormMaker make)
{
    def.runForm = [make = std::move(make), form = def.form, access](DataContext& ctx, Request request,
                                                                    std::int64_t rowid, std::int64_t* written,
                                                                    QWidget* parent) {
        const auto* window = parent ? ui::ProcedureWindow::of(*parent) : nullptr;
        const std::filesystem::path settings = window ? window->settingsFile() : std::filesystem::path{};
        if (request == Request::Delete) {
            ctx.GLOBALREQUEST = Request::Delete;
            return ui::runUpdateForm(ctx, form, rowid, access, settings, parent, written);
        }
        auto form = make(ctx, request, rowid, settings, parent);
        form->runModal();
        form->procedure().passHaltOn();
        *written = form->writtenRowid();
        return form->response();
    };
}

}  // namespace vlk::masterdata
