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
class WorkerProgress;
}  // namespace vlk

namespace vlk::lambing {

inline constexpr std::string_view ProgenyBrowseProcedure = "BrwProgenyRecords";
// Print on a list without progeny.
inline constexpr std::string_view NoProgenyToPrintText = "There is not any qualifying records that can be printed";
inline constexpr std::string_view NoProgenyToExportText = "There is not any qualifying records that can be Exported";

// The list's four totals, counted from the rows it holds.
struct ProgenyTotals {
    std::uint32_t females = 0, males = 0, progeny = 0, alive = 0;   // a sire's progeny may pass 65,535
};

// "001" and "003" list progeny by genetic dam.
bool listsAsDam(DataContext& ctx, const dict::ADAMD::Record& animal);

// The progeny of `animal` (by genetic dam when `asDam`, else as sire) into
// work table 9 of `ctx`, emptied first: a row each with what the list shows
// (WRK9: BRTDATE, IDENNUMB, BDAMIDEN the other parent, BRDCODE, SCDESCRIP the
// gender, CANDESC the in-flock state, GROUPDESC the service method, PROGNAME,
// INTNUMB the progeny), newest first along STRSORTK and then by identity.
// The pedigree rows are walked along their key and the progeny written as
// they are read, in blocks of rows of a work-only scope each (a window
// reading the list meanwhile waits for one block at most), so that nothing
// but the work table grows with the progeny. `progress` takes a step for
// each pedigree row; a cancel throws WorkCancelled and leaves the list empty.
ProgenyTotals fillProgenyList(DataContext& ctx, std::uint32_t animal, bool asDam,
                              WorkerProgress* progress = nullptr);

// The key along which the list stands: birth date descending, then identity.
std::string progenySortKey(Date birth, std::string_view identity);

std::string progenyCaption(DataContext& ctx, const dict::ADAMD::Record& animal);
std::string progenyHeading(DataContext& ctx, const dict::ADAMD::Record& animal);

// The user-defined report layout chosen (SelectUserDefReport).
struct ReportChoice {
    std::uint32_t number = 0;
    std::string identity;
    std::uint16_t category = 0;
};

// The print of the list fillProgenyList left in work table 9 of `ctx`,
// which stays: nothing for an empty list or a layout of another category
// (told) or without columns (told); else printed under the heading.
Response printProgeny(DataContext& ctx, reports::ReportHost& host, UserPort& port, const ProgenyTotals& list,
                      const std::optional<ReportChoice>& layout, std::string_view heading);

// The export's file: the layout's identity (path separators and ".." made
// harmless) with ".CSV", in `folder`.
std::filesystem::path progenyExportFile(const std::filesystem::path& folder, std::string_view identity);
// The export of the list in work table 9 of `ctx`, which stays, into the
// general export folder (the data folder when none is
// set; created on Yes, else nothing is written), the file replaced only on
// Yes and only by a whole new one; the records written (0 when nothing was).
std::uint64_t exportProgeny(DataContext& ctx, reports::ReportHost& host, UserPort& port, const ProgenyTotals& list,
                            const std::optional<ReportChoice>& layout, const std::filesystem::path& dataFolder);

}  // namespace vlk::lambing
