// Print Ewe Family Information without its window: a ewe family's animals
// (those whose family number is the chosen one, whatever flock they now
// stand in), live, historical or both by their in-flock status, collected
// into work table 9 and printed or exported through a layout of the master
// animal category (001).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"

namespace vlk {
class WorkerProgress;
}

namespace vlk::udr {

inline constexpr std::string_view EweFamilyProcedure = "PrtEweFamilyInformation";

// The status filter: "I" live animals (in-flock codes "000" and "001"), "H"
// historical animals (every other code), "B" both (the status not read).
enum class FamilyStatus : char { Live = 'I', Historical = 'H', Both = 'B' };

// What the window has chosen.
struct EweFamilyChoice {
    std::uint32_t family = 0;      // ADFAM:CFAMNUMB
    std::string familyName;        // ADFAM:FAMILY
    std::uint32_t layout = 0;      // GUSRH:REPNUMB
    std::string layoutIdentity;    // GUSRH:REPIDEN
    std::uint16_t category = 0;    // GUSRH:REPCATEG
    FamilyStatus status = FamilyStatus::Live;
};

// The window's opening: the system's current flock, 0 when it names none
// or that flock is gone. Without a system-parameter record the window does
// not open: the read's failure is told and nullopt returned.
std::optional<std::uint16_t> eweFamilyOpeningFlock(DataContext& ctx, std::string* flockName);

// The line the window shows while it collects: "Identify Related Animals
// for the Ewe Family: " and the family's name.
std::string collectingText(const EweFamilyChoice& choice);

// The family's animals into work table 9 (emptied first), in one write
// scope: their numbers and identities. The number collected. `progress`
// is told the collecting line and steps once an animal read.
std::uint64_t collectEweFamily(DataContext& ctx, const EweFamilyChoice& choice, WorkerProgress& progress);
std::uint64_t collectEweFamily(DataContext& ctx, std::uint32_t family, FamilyStatus status);

// How the print and the export have the family collected (the window runs
// it on a worker, showing its line and bar); nullopt when the user stopped
// it. Unset: collected in place.
using EweFamilyCollector = std::function<std::optional<std::uint64_t>(const EweFamilyChoice&)>;

// The system code of the layout's category ("001"), blank for none.
std::string layoutCategoryCode(DataContext& ctx, std::uint16_t category);

// The entry a refused print or export sends the user back to: the layout
// for one of another category, the family for one without animals.
enum class EweFamilyRefusal { None, Layout, Family };

// Print: a layout of another category, one without columns or a family
// without animals is told and prints nothing; else the animals are printed
// under "Related Information for the Ewe Family: " and the family's name.
Response printEweFamily(DataContext& ctx, reports::ReportHost& host, const EweFamilyChoice& choice,
                        const EweFamilyCollector& collect = {}, EweFamilyRefusal* refused = nullptr);

// Export: the same checks, the export folder (made when the user agrees),
// the file of the layout's identity (replaced only when the user agrees and
// only by a whole new one), the lines written and the count told. Nullopt
// when it stopped before writing.
std::optional<std::uint64_t> exportEweFamily(DataContext& ctx, reports::ReportHost& host,
                                             const EweFamilyChoice& choice, const std::filesystem::path& dataFolder,
                                             const EweFamilyCollector& collect = {},
                                             EweFamilyRefusal* refused = nullptr);

}  // namespace vlk::udr
