// The batch print lists without their windows (PrtPedigreeReports,
// PrtEweCardReports): the general animal filter (FilterAnimalRecords) that
// fills the window's own WRKTAB02 with a ticked row per live animal of the
// filters, the same row for an animal typed into the list
// (FillAnimalBrowseRow), and what Print hands the reports: the ticked
// animals' rows of WRKTAB09 for the three-generation pedigrees, of WRKTAB01
// for the ewe cards with each udder half's status (SetUdderHalfStatus).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/records/vetbatchfilter.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view AnimalFilterProcedure = "FilterAnimalRecords";
inline constexpr std::string_view AnimalFilterCaption = "General Filtering of Animals...";
inline constexpr std::string_view PedigreeReportsProcedure = "PrtPedigreeReports";
inline constexpr std::string_view EweCardReportsProcedure = "PrtEweCardReports";
inline constexpr std::string_view NoSelectedRecordsText = "There is not any Selected Records to Print";
inline constexpr std::string_view NoCategoryText =
    "You must select at least one of the Ewe Card\rCategories that should be printed on the Report";
inline constexpr std::string_view NoPrintableAnimalsText = "There is not any Animals in the Work File that can be Printed";
inline constexpr std::string_view MaleEweCardText = "The Function cannot Print \"Ewe Cards\" for Male Animals";

// The list row of an animal, ticked: its groups with their dates, age
// ("Y:MM"), statuses, last lambing and days in milk, the newest mating of
// its lactation with the days in lamb of a pregnant one, the newest
// condition score and the udder halves (an "M" where the newest examination
// of the lactation's first mastitis found it). A missing health activity or
// category ends `procedure` at `firstStep` and the next.
dict::WRK2::Record FillAnimalBrowseRow(DataContext& ctx, const dict::ADAMD::Record& a, Date today,
                                       std::string_view procedure, std::uint16_t firstStep);

// FilterAnimalRecords' compile: the caller's WRKTAB02 emptied and filled with
// the live animals that pass the ticked filters; nullopt (nothing written)
// for a lactation range the wrong way round. The rows written otherwise.
std::optional<std::uint32_t> compileAnimalFilter(DataContext& ctx, const VetFilter& f, Date today,
                                                 const std::function<void(int)>& progress);

// An animal typed into the list of `procedure`: added as its filter row, or
// the refusal (not on file, listed already, no longer in the flock, and for
// the ewe cards a male).
std::optional<std::string> addPrintAnimal(DataContext& ctx, std::string_view procedure, std::uint16_t flock,
                                          std::string_view identity);
// The refusal of a male for the ewe cards, nullopt for a female ("001" or
// "003").
std::optional<std::string> eweCardGenderRefusal(DataContext& ctx, std::uint16_t flock, std::string_view identity);

// The ticked rows of the caller's WRKTAB02 as the pedigree print reads them
// (WRKTAB09, emptied first): the rows written. `progress` is told the list's
// rows read so far after each (0 at the end); what it throws (the user's
// cancel) ends the fill with no row written.
std::uint32_t fillPedigreeRows(DataContext& ctx, const std::function<void(int)>& progress = {});

// The udder halves of a ewe card: each half's status ("A" printed as "H"),
// an "M" where the lactation's newest mastitis examination found it, and
// the half's text with the count of its mastitis ailments ("M (2)").
struct UdderHalves {
    std::string right, left;
    std::string rightText, leftText;
};
UdderHalves SetUdderHalfStatus(DataContext& ctx, const dict::ADAMD::Record& a, std::uint16_t lactation);

// The ticked rows' animals as the ewe card reads them (WRKTAB01, emptied
// first); an animal deleted meanwhile is passed over. The rows written.
// `progress` is told the ticked rows read so far after each (0 at the end);
// what it throws (the user's cancel) ends the fill with no card written.
std::uint32_t fillEweCardRows(DataContext& ctx, Date today, const std::function<void(int)>& progress = {});

}  // namespace vlk::batch
