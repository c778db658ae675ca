// The progeny browse (BrwProgenyRecords) without its window: the progeny of
// an animal by its pedigree (as genetic dam when female, else as sire), each
// with the other parent, breed, gender, in-flock state and service method,
// newest first; the four totals; the caption and the report heading; and the
// print and the export of the list through a user-defined report layout of
// the master-animal category.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::lambing {

inline constexpr std::string_view ProgenyBrowseProcedure = "BrwProgenyRecords";
// Print on a list without progeny.
inline constexpr std::string_view NoProgenyToPrintText = "There is not any qualifying records that can be printed";
inline constexpr std::string_view NoProgenyToExportText = "There is not any qualifying records that can be Exported";

struct ProgenyRow {
    Date birth;
    std::string identity;
    std::string parent;    // the other parent's identity
    std::string breed;
    std::string gender;    // "Female", "Male", "Spayed", "Ox", "Unknown"
    std::string inFlock;   // "Alive", "Test Stn", "Died", "Sold", "Culled", "Stolen", "Not Appl"
    std::string method;    // "Natural", "AI", "Embryo", "Multiple", "Lapa", "Unknown", blank
    std::string name;
    std::uint32_t animal = 0;
};

struct ProgenyList {
    std::vector<ProgenyRow> rows;
    std::uint32_t females = 0, males = 0, progeny = 0, alive = 0;   // a sire's progeny may pass 65,535
};

// "001" and "003" list progeny by genetic dam.
bool listsAsDam(DataContext& ctx, const dict::ADAMD::Record& animal);
ProgenyList BuildProgenyList(DataContext& ctx, std::uint32_t animal, bool asDam);

// The list's animals into work table 9 of `ctx` (emptied first), in the
// list's order: their numbers and identities.
void fillProgenyWorkTable(DataContext& ctx, const ProgenyList& list);

std::string progenyCaption(DataContext& ctx, const dict::ADAMD::Record& animal);
std::string progenyHeading(DataContext& ctx, const dict::ADAMD::Record& animal);

// The user-defined report layout chosen (SelectUserDefReport).
struct ReportChoice {
    std::uint32_t number = 0;
    std::string identity;
    std::uint16_t category = 0;
};

// The print: nothing for an empty list or a layout of another category
// (told) or without columns (told); the list filled into work table 9 and
// printed under the heading.
Response printProgeny(DataContext& ctx, reports::ReportHost& host, UserPort& port, const ProgenyList& list,
                      const std::optional<ReportChoice>& layout, std::string_view heading);

// The export's file: the layout's identity (path separators and ".." made
// harmless) with ".CSV", in `folder`.
std::filesystem::path progenyExportFile(const std::filesystem::path& folder, std::string_view identity);
// The export into the general export folder (the data folder when none is
// set; created on Yes, else nothing is written), the file replaced only on
// Yes and only by a whole new one; the records written (0 when nothing was).
std::uint64_t exportProgeny(DataContext& ctx, reports::ReportHost& host, UserPort& port, const ProgenyList& list,
                            const std::optional<ReportChoice>& layout, const std::filesystem::path& dataFolder);

}  // namespace vlk::lambing
