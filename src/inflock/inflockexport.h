// The print and the export of the female and all-animal lists through a
// user-defined report layout: the layout must be of the animal lists'
// category; the report engine builds a row per listed animal from every
// column of the layout (the list's own fields too) and prints them or
// writes them as a comma-separated file named after the layout in the
// export folder.
//
// The layout's identity becomes a file name only once its path separators
// and ".." are replaced, so no layout can name a file outside the folder;
// the file is written beside its target and put in place whole, so an
// existing export is replaced only by a complete one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/globals.h"
#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "inflock/inflocklists.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::inflock {

// The layout SelectUserDefReport chose (GUSRH).
struct ReportLayout {
    std::uint32_t number = 0;    // REPNUMB
    std::string identity;        // REPIDEN
    std::uint16_t category = 0;  // REPCATEG
};

// Only layouts of category UDRC "001" (the animal lists) print or export a
// list; any other is told, and false. `step` is where a failed read of that
// code ends the list (1 for print, 3 for export).
bool layoutServesList(DataContext& ctx, UserPort& port, const ListSetup& list, const ReportLayout& layout,
                      bool exporting, std::uint16_t step);

// SDDIR:GENDIREXP of the folder paths, or the data folder when it is blank.
std::filesystem::path exportFolder(DataContext& ctx, const std::filesystem::path& dataFolder);
// The folder, and the layout's identity with separators and ".." replaced
// and ".CSV".
std::filesystem::path exportFile(const std::filesystem::path& folder, std::string_view identity);

// Print after the layout was chosen: the checks, then the list printed
// through the report engine under the list's own heading.
Response printList(DataContext& ctx, reports::ReportHost& host, UserPort& port, ListKind kind,
                   const ReportLayout& layout);

// The Export button after the layout was chosen: the checks, the folder
// (created when the user agrees), the question before an existing file is
// replaced, the file (written through the report engine and put in place
// whole), and the count told. The rows exported, or nullopt when the export
// stopped.
std::optional<std::int64_t> exportList(DataContext& ctx, reports::ReportHost& host, UserPort& port, ListKind kind,
                                       const ReportLayout& layout, const std::filesystem::path& dataFolder);

}  // namespace vlk::inflock
