// The nominated-animal lists without their window (BrwPrtNominatedAnimals,
// UpdNominatedAnimalData): the scratch list of the run's work table 2, an
// animal added to it by its identity (and its flock where the identity is
// not one animal's), the saved lists (GUSER14A) numbered highest + 1 with
// their animals (GUSER14B) written in the header's write scope, a saved
// list brought back into the scratch list, and the scratch list printed or
// exported through a layout of the master animal category.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::udr {

inline constexpr std::string_view NominatedProcedure = "BrwPrtNominatedAnimals";
inline constexpr std::string_view NominatedFormProcedure = "UpdNominatedAnimalData";
inline constexpr std::string_view NoSuchAnimalText = "Unable to read Master Animal record for this Animal";
inline constexpr std::string_view AlreadyListedText = "There is already a record for this Animal";
inline constexpr std::string_view RefreshQuestion = "Must the Nominated Animal Table be Refreshed";
inline constexpr std::string_view PopulateQuestion =
    "Can the Nominated Work Table be Cleared before it is\rPopulated with the Saved Nominated Animal records?";

// The animals whose identity is `identity`: how many, and the flock of the
// first (the one when there is one).
struct IdentityAnimals {
    std::size_t count = 0;
    std::uint16_t flock = 0;
};
IdentityAnimals animalsOfIdentity(DataContext& ctx, std::string_view identity);

// The rows of the scratch list.
std::uint64_t scratchCount(DataContext& ctx);

// The scratch list's rows: Insert checks the animal of the row's flock and
// identity (none, or one already listed, is refused with its text) and fills
// its numbers and name.
FormMember scratchMember();

// A saved list's header: numbered highest + 1 (the first is 1) as it is
// inserted, the scratch list's animals saved with it in the same write
// scope; a change asks RefreshQuestion (when the scratch list has rows)
// before its scope opens, and Yes replaces the saved animals by the scratch
// list's. A delete takes the list's animals with it.
FormMember nominatedListMember();

// The scratch list emptied and filled with the saved list's animals; an
// animal gone from the master table is passed over. The rows added.
std::uint64_t populateScratch(DataContext& ctx, std::uint32_t list);

// The chosen layout (SelectUserDefReport).
struct NominatedLayout {
    std::uint32_t number = 0;
    std::string identity;
    std::uint16_t category = 0;
};

// Print and Export of the scratch list: a layout of another category than
// the master animal's is told (`Only Category "001 - ` + its description +
// the window's text); one without columns is told; an export asks for the
// folder and before an old file is replaced, writes the file whole and tells
// the count.
Response printNominated(DataContext& ctx, reports::ReportHost& host, const NominatedLayout& layout);
std::optional<std::uint64_t> exportNominated(DataContext& ctx, reports::ReportHost& host,
                                             const NominatedLayout& layout, const std::filesystem::path& dataFolder);

}  // namespace vlk::udr
