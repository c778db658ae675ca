// The animals area's windows: the master record form of one animal and its
// read-only view, and their registration with the frame.
#pragma once

#include <cstdint>
#include <filesystem>

#include "runtime/datacontext.h"
#include "ui/updateform.h"

class QWidget;

namespace vlk {
class AccessControl;
}
namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
struct BrowseMember;
}

namespace vlk::animals {

void registerAnimalProcedures(ui::ProcedureRegistry& registry);

// The master record form as a definition of the kit: its fields over the
// record and the form's own values, its rules, and its write. Its view shows
// the record as stored, without the names of its codes and parents, unless
// `viewLooksUpNames` (the detail view) asks for them.
ui::FormDefinition masterRecordForm(const ui::RightsSetUp& setUpRights = {}, bool viewLooksUpNames = false);

// UpdMasterRecords: the request in GLOBALREQUEST (cleared here), for a
// change, delete or view the animal's record in the ADATA01A buffer of
// `ctx`; the response in GLOBALRESPONSE. A batch of inserts stays open until
// Cancel. GBL.FLKNUMB is the flock a new animal starts in.
// `written`, when given, gets the record last written.
Response UpdMasterRecords(DataContext& ctx, AccessControl* access, const std::filesystem::path& settings,
                          QWidget* parent, const ui::RightsSetUp& setUpRights = {}, std::int64_t* written = nullptr);

// ViewMasterRecords: the whole record of `animal` read-only, with its
// flock, breed, codes, groups and parents; nothing opens for 0, and an
// animal no longer on file is told.
void ViewMasterRecords(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                       QWidget* parent);
ui::FormDefinition masterRecordView();
// The view as a window of its own (reading into buffers of its own), not yet
// shown; null when nothing opens.
ui::UpdateForm* makeMasterRecordView(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                                     QWidget* parent);

// The master animal browse, made for the host it is started from.
ui::BrowseMember BrwMasterAnimalRecords(ui::ProcedureHost& host);

}  // namespace vlk::animals
