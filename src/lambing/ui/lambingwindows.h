// The lambing area's windows: the lambing form and its Multiple Lambs list
// with the multiple-lamb form, the lamb-date dialog and the selection
// windows the forms' rules open, the lambing and progeny browses (members of
// the animal frame), the lambing view, and their registration with the frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "lambing/lambingcodes.h"
#include "lambing/lambingform.h"
#include "runtime/datacontext.h"
#include "ui/updateform.h"

class QWidget;

namespace vlk {
class AccessControl;
}
namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui
namespace vlk::common {
struct AnimalFrameDefinition;
}

namespace vlk::lambing {

void registerLambingProcedures(ui::ProcedureRegistry& registry);

// The selection windows of the forms' rules, on the kit's lookups, and the
// lamb-date dialog, over `parent`.
class LambingLookupWindows : public LambingWindows {
public:
    LambingLookupWindows(DataContext& ctx, QWidget* parent) : ctx_(ctx), parent_(parent) {}

    std::optional<Chosen> choose(Lookup which, const LookupFilter& filter) override;
    LambDateOption lambDateOption(std::string_view text) override;

private:
    DataContext& ctx_;
    QWidget* parent_;
};

// ReqLambDateOption: the caller's text and the three ways on; the choice
// however the dialog was closed.
LambDateOption ReqLambDateOption(std::string_view text, QWidget* parent = nullptr);

// UpdLambingStats: `request` on the lambings of `dam`; for a change, view or
// delete the stored lambing `rowid`. The response; `written` gets the
// lambing written.
Response UpdLambingStats(DataContext& ctx, Request request, std::uint32_t dam, std::int64_t rowid,
                         AccessControl* access, const std::filesystem::path& settings, QWidget* parent,
                         std::int64_t* written = nullptr);

// What the Multiple Lambs list is handed of the lambing form it stands on:
// the form's rules' state with the record as the fields hold it (written
// back after `work`), and the field a refusal sends the user to.
struct LambingFormAccess {
    std::function<void(ui::UpdateForm&, const std::function<void(DataContext&, LambingForm&)>& work)> with;
    // The focus on a field after the rules refused, told what it wants when
    // the rules showed nothing since the form's told() was the third argument.
    std::function<void(ui::UpdateForm&, LambField, std::uint64_t)> refuse;
    // The state as it stands, read only (nothing stored or shown again).
    std::function<const LambingForm&(ui::UpdateForm&)> form;
};
// The lambing form's Multiple Lambs list: its working rows, each kept
// through the multiple-lamb form (UpdMultiLambings).
ui::FormList multiLambList(LambingFormAccess access);

// The members of the animal frame.
common::AnimalFrameDefinition lambingBrowse(ui::ProcedureHost& host);
common::AnimalFrameDefinition progenyBrowse(ui::ProcedureHost& host);
// ViewLambingStatistics of GBL.ANIMNUMB, not yet shown; null when nothing opens.
QWidget* makeLambingView(DataContext& ctx, AccessControl* access, const std::filesystem::path& settings,
                         QWidget* parent);

}  // namespace vlk::lambing
