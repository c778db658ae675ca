// What the master data's members add to the kit's browse: forms of their own.

#include <utility>

#include "masterdata/ui/operatorwindows.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

// Puts the form that make builds in place of the kit's form for inserts and changes. def.form is
// copied at this point, so it must be filled in before the call.
void runOwnForm(ui::BrowseMember& def, AccessControl* access, FormMaker make)
{
    def.runForm = [make = std::move(make), form = def.form, access](DataContext& ctx, Request request,
                                                                    std::int64_t rowid, std::int64_t* written,
                                                                    QWidget* parent) {
        const auto* window = parent ? ui::ProcedureWindow::of(*parent) : nullptr;
        const std::filesystem::path settings = window ? window->settingsFile() : std::filesystem::path{};
        // A delete needs no form of its own and goes through the kit's form with the copied
        // definition.
        if (request == Request::Delete) {
            ctx.GLOBALREQUEST = Request::Delete;
            return ui::runUpdateForm(ctx, form, rowid, access, settings, parent, written);
        }
        // From here on written is filled in whatever the response, so it must not be null.
        auto form = make(ctx, request, rowid, settings, parent);
        form->runModal();
        form->procedure().passHaltOn();
        *written = form->writtenRowid();
        return form->response();
    };
}

}  // namespace vlk::masterdata
