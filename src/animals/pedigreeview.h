// The pedigree view of one animal (ViewAnimalPedigree) without its window:
// fifteen boxes for the animal and its ancestors over three generations,
// each with a short status text of that animal from its master record
// (identity, name, birth, flock and breed, status codes and, by sex, its
// breeding or reproduction state). The view keeps the animal it was opened
// for, also when it prints.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/animal/ancestors.h"
#include "dictionary/generated/ADATA01A.h"
#include "reports/registers/pedigreereport.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::animals {

inline constexpr std::string_view PedigreeProcedure = "ViewAnimalPedigree";

// The prompts beside the boxes of positions 1 to 7; the great-grandparents
// have none.
std::string_view pedigreePrompt(std::size_t position);

// The breed an animal is shown with (ten characters at most): its breed
// code, or for a cross-breed code its largest share's ("DOP (75%)"), for a
// half-bred its sire's breed with " (50%)".
std::string pedigreeBreedText(DataContext& ctx, const dict::ADAMD::Record& animal);

// The status text of one animal, each line ending in a carriage return and
// a line feed; day counts run to `today`.
std::string pedigreeText(DataContext& ctx, const dict::ADAMD::Record& animal, Date today);

struct PedigreeView {
    std::uint32_t animal = 0;
    std::string identity, name;   // of the animal, for the printed heading
    std::string caption;
    common::Ancestors animals{};
    std::array<std::string, common::kPedigreePositions> texts;   // empty where none is on file
};

// The view of `animal`; nullopt silently for animal 0, and, told, when the
// animal cannot be read.
std::optional<PedigreeView> ViewAnimalPedigree(DataContext& ctx, std::uint32_t animal, Date today, UserPort& port);

// Print: the view's own animal handed to the printed pedigree through the
// work table WRKTAB09, emptied before and after. An animal that cannot be
// read, or a work row that cannot be added, ends the procedure.
Response printPedigree(DataContext& ctx, reports::ReportHost& host, const PedigreeView& view,
                       reports::LactationOption option, Date today = Date::today());

}  // namespace vlk::animals
