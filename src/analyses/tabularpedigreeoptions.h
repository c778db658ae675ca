// PrtTabularPedigreeList without its window: the live animals that pass the
// filters (a row of the window's WRKTAB02 each) with their present breeding
// state and the identities of their ancestors along the female line, over
// three generations (sorted on the animal, or grouped by sire or by dam) or
// eleven, for the tabular pedigree lists of reports/registers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::reports {
class ReportHost;
}

namespace vlk::analyses {

inline constexpr std::string_view kTabularPedigree = "PrtTabularPedigreeList";
inline constexpr std::string_view NotAMaleText = "The Selected Sire is not a Male Animal";

struct TabularPedigreeOptions {
    // Flock, breed, lactation number, gender and the four group selections.
    common::FilterBlock block;
    bool sire = false;               // the animals of one sire
    std::uint32_t sireNumber = 0;
    std::string sireIdentity;
    std::string sireName;
    bool daysLactating = false;      // lactating and lambed at most `days` days ago
    std::uint16_t days = 0;
    bool elevenGenerations = false;
    char sort = 'A';                 // 'A' animal, 'S' grouped by sire, 'D' grouped by dam (three generations)

    // The ten filter flags in the window's order, as the lists' headings name them.
    std::array<std::uint8_t, 10> flags() const;
};

// A gender that never lactates switches the lactation and days-lactating
// rows off; either of those ticked clears such a gender.
void followGender(TabularPedigreeOptions& o);
void tickDaysLactating(TabularPedigreeOptions& o, bool on);
// Eleven generations sort on the animal alone.
void chooseGenerations(TabularPedigreeOptions& o, bool eleven);

// Whether the animal passes the sire filter: its pedigree names the sire;
// an animal without a pedigree record passes.
bool CheckAnimalSire(DataContext& ctx, std::uint32_t animal, std::uint32_t sire);
// The sire chosen must be male: the refusal, else nullopt. A gender number
// the codes do not hold is refused alike.
std::optional<std::string> sireRefusal(DataContext& ctx, std::uint16_t gender);
// A ticked sire row must name a sire: with none chosen (the identity left
// empty, or its lookup left unchosen with the typed identity still shown) a
// compile would list the animals without a sire on record. The refusal that
// names the entry (`entryName`) by what it holds (`shown`), else nullopt.
std::optional<std::string> unchosenSireRefusal(bool ticked, std::uint32_t sireNumber, std::string_view entryName,
                                               std::string_view shown);

// Empties the window's WRKTAB02 and fills it.
std::uint32_t compileTabularPedigree(DataContext& ctx, const TabularPedigreeOptions& o, Date today,
                                     WorkerProgress& progress);

// The list the options ask for, over the rows compiled.
void printTabularPedigree(DataContext& ctx, reports::ReportHost& host, const TabularPedigreeOptions& o);

}  // namespace vlk::analyses
