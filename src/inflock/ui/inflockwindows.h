// The in-flock lists' windows: the female, male and all-animal lists (one
// list window in three configurations), the potential-problem window the
// female and all-animal lists open on their day's problems, its print
// options, and their registration with the frame.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "inflock/inflocklists.h"

class QWidget;

namespace vlk {
class DataContext;
}
namespace vlk::ui {
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::inflock {

class InFlockList;

// BrwInFlockFemaleRecords, BrwInFlockMaleRecords and BrwInFlockAnimalRecords.
void registerInFlockProcedures(ui::ProcedureRegistry& registry);

// The list of `kind` as its procedure opens it from `host`: built on a
// context of its own, its day's problems offered, not yet shown; null when
// the rights refuse it or the build ended the procedure.
ui::MaintenanceBrowse* openInFlockList(ui::ProcedureHost& host, ListKind kind);
// The open list behind a list window (its filter, counters and build).
InFlockList* inFlockListOf(ui::MaintenanceBrowse& window);

// The master record form the Edit button runs on the highlighted animal
// (GBL.ANIMNUMB), a procedure the animals area's windows provide.
inline constexpr const char* kMasterRecordForm = "UpdMasterRecords";

// BrwPotentialProblemAnimals: the day's problem rows of the list whose
// context is `list`, shown modally until Close.
void BrwPotentialProblemAnimals(DataContext& list, const std::filesystem::path& settings, QWidget* parent);

// ReqPrintOptions: the lists to print (a box per list with animals) and the
// report type. 1 with `choices` and `type` written when the user pressed
// OK, else 0 with both untouched.
std::uint8_t ReqPrintOptions(const std::array<std::int64_t, 6>& counts, std::array<std::uint8_t, 6>& choices,
                             std::string& type, const std::filesystem::path& settings, QWidget* parent);

}  // namespace vlk::inflock
