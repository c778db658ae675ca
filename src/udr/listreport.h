// The print and the export of a given list of animals through a layout of
// the master animal category (001): the nominated animals, the in-flock
// lists, a ewe family and an animal's progeny. The caller has put the
// animals into the list's work table and loaded the layout's columns; the
// rows are built as the master animal report builds them, one per listed
// animal and without criteria, and printed under the list's own first
// heading line and the layout's description, or exported one line each in
// the list's order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/folderutils.h"
#include "dictionary/globals.h"
#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "udr/buildreport.h"
#include "udr/definitions.h"


namespace vlk::udr {

struct ListReport {
    std::string_view procedure;   // "BldPrtNominatedAnimals"
    std::string_view message;     // shown while it builds
    std::string_view heading;     // the first heading line, or its start
    AnimalList list;
    // The characters of the first heading line that print (the progeny
    // list's 255, the others' 80).
    std::size_t headingWidth = 80;
};

// The lists' print and export members.
extern const ListReport NominatedAnimalsPrint;     // BldPrtNominatedAnimals, WRKTAB02
extern const ListReport NominatedAnimalsExport;    // ExpPrtNominatedAnimals
extern const ListReport InFlockFemalesPrint;       // BldPrtInFlockFemaleAnimals, WRKTAB03
extern const ListReport InFlockFemalesExport;      // BldExpInFlockFemaleAnimals
extern const ListReport InFlockAnimalsPrint;       // BldPrtInFlockAnimals, WRKTAB14
extern const ListReport InFlockAnimalsExport;      // BldExpInFlockAnimals
extern const ListReport EweFamilyPrint;            // BldPrtEweFamilyInformation, WRKTAB09
extern const ListReport EweFamilyExport;           // BldExpEweFamilyInformation
extern const ListReport ProgenyPrint;              // BldPrtProgenyInformation, WRKTAB09
extern const ListReport ProgenyExport;             // BldExpProgenyInformation

// The print of the list under `heading1` (the member's heading when empty),
// cut to the member's heading width, and the layout's description; once printed the layout's identity is named.
// A layout of 0 prints nothing; one that cannot be read is told.
Response printAnimalList(DataContext& ctx, reports::ReportHost& host, const ListReport& member, std::uint32_t layout,
                         std::vector<ReportColumn> columns, std::string heading1 = {}, Date today = Date::today());

// The export of the list into `file`, replaced only once the new file is
// whole: the lines written (the heading not counted), "There is not any
// qualifying records that can be Exported" told for none (the file then
// holds the heading alone); nullopt when cancelled or the file cannot be
// written (told).
std::optional<std::uint64_t> exportAnimalList(DataContext& ctx, reports::ReportHost& host, const ListReport& member,
                                              std::vector<ReportColumn> columns, const std::filesystem::path& file,
                                              Date today = Date::today());

// The columns of layout `layout` (its header read first); none, told, when
// the header cannot be read or the layout has no column.
std::vector<ReportColumn> layoutColumns(DataContext& ctx, std::uint32_t layout);

// Export of a list from its window: the export folder (`procedure` names a
// failed read of the folder paths), made when the user agrees, the file of
// the layout's identity (replaced only when the user agrees, and only by a
// whole new one), the export, and the count told. Nullopt when it stopped.
std::optional<std::uint64_t> exportListToFolder(DataContext& ctx, reports::ReportHost& host, const ListReport& member,
                                                std::vector<ReportColumn> columns, std::string_view identity,
                                                const std::filesystem::path& dataFolder, std::string_view procedure,
                                                const common::ExportIcons& icons = {});

}  // namespace vlk::udr
