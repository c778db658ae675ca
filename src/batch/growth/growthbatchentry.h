// The growth batch's random entry without its window: how a new row finds
// its animal, by a typed identity (with its flock when the identity is used
// in more than one) or by the RFID tag a reader returned, what the row then
// takes from the master record, and the row's insert with its number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/growth/growthbatch.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view GrowthTagQuestion = "Is the Next Animal in Position and Ready to Read the RFID Tag?";
inline constexpr std::string_view GrowthLostTagText =
    "Use the Live or Master Animal Browse Window\r   to Locate the Animal and \"Edit\" it's record\r  to Re-Tag the "
    "Animal with another RFID Tag";

// The reader the system parameters' tag type names: "H" high-frequency
// (UHF) tags, "L" low-frequency, anything else none.
enum class GrowthTagReader { None, HighFrequency, LowFrequency };
GrowthTagReader growthTagReader(std::string_view tagType);

// What a reader's answer means for the identity cell. A high-frequency
// reader's 3 (a faulty tag) asks for the re-tag search, whose own 1 is then
// taken as a read tag.
struct TagOutcome {
    std::string identity;     // the animal found, or empty
    std::string warning;      // shown under "Warning"
    std::string information;  // shown under "Information..."
    bool searchRetag = false;
};
TagOutcome tagOutcome(DataContext& ctx, GrowthTagReader reader, std::uint8_t answer, std::string_view tag);

// The animal a typed identity (and the row's flock, 0 when not typed)
// names for a new row.
struct RowAnimal {
    enum class Outcome { Found, NeedsFlock, Refused } outcome = Outcome::Refused;
    dict::ADAMD::Record animal;
    std::string warning;  // why it was refused
};
RowAnimal findRowAnimal(DataContext& ctx, std::string_view identity, std::uint16_t flock);

// The row's particulars from the master record: the animal, its lactation,
// its breeding group and the sub-group that lists it, and its current
// production group, feeding group and where-is-animal code (each only when
// it has one that is found). The row's number and values stay as they were.
void fillGrowthRow(DataContext& ctx, dict::WRK2::Record& row, const dict::ADAMD::Record& animal);

// What a new row shows of the animal its identity found, as it is being
// typed: her particulars as fillGrowthRow gives them, beside the values typed
// in the row so far; the row takes her number and its own as it is added.
void showGrowthAnimal(DataContext& ctx, dict::WRK2::Record& row, const dict::ADAMD::Record& animal);

inline constexpr std::string_view LactatingGroupWarning = "Lactating Animals must be in a Lactating Production Group";

// The number of the production group, feeding group or where-is-animal code
// (by `kind`) whose code a row's cell holds: 0 for a blank code, nullopt
// when none has it.
std::optional<std::uint32_t> growthGroupNumber(DataContext& ctx, GrowthKind kind, std::string_view code);

// Adds the completed new row, filled for its animal and holding what was
// typed, numbered after the highest, in one write scope; its rowid.
std::int64_t addGrowthRow(DataContext& ctx, dict::WRK2::Record row);

}  // namespace vlk::batch
