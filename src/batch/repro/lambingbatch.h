// The lambing batch's rules without its window: one dam and her single lamb
// per row of the window's own WRKTAB09. The dam check refuses a ewe the batch
// cannot take (not live, barren, lactating, not pregnant, far from her
// expected date, no usable natural or AI service, no breed or flock/breed row
// for the lamb) and fills an accepted dam's row; the row validation lists
// what keeps a row from being posted; the log writers keep one error row
// (WRKTAB01) and one warning row (WRKTAB02) per dam beside the row's own
// reasons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view LambingBatchProcedure = "BatchUpdateLambings";

// What the window's first tab gives every row entered after it was set.
struct LambingDefaults {
    Date lambDate;
    std::uint16_t flock = 0;  // the lambs'
    std::uint32_t progenyProduction = 0;
    std::uint32_t progenyFeeding = 0;
    std::uint16_t progenyWhereIs = 0;
    std::uint32_t damProduction = 0;
    std::uint32_t damFeeding = 0;
    std::uint16_t damWhereIs = 0;
};

struct DamRefusal {
    std::string text;
    std::string caption;
};

// The dam checked and, when the batch takes her, her row filled from her,
// the service her lamb comes from and the defaults; the row's priority and
// the lamb's own codes are left to the window.
std::optional<DamRefusal> CheckLambingDam(DataContext& ctx, const dict::ADAMD::Record& dam,
                                          const LambingDefaults& defaults, dict::WRK9::Record& row,
                                          Date today = Date::today());

// The lamb's breed from its parents' breeds, or the refusal.
struct ProgenyBreed {
    std::string breed;
    std::optional<DamRefusal> refusal;
};
ProgenyBreed progenyBreed(DataContext& ctx, std::string_view damBreed, std::string_view sireBreed);

// The animal's identity and breed; both blank for 0 or an animal not on file.
std::string GetLambingSireIdentity(DataContext& ctx, std::uint32_t animal, std::string& breed);

// The priority a new row gets: one past the highest in the batch, 1 first.
std::uint16_t NextLambingPriority(DataContext& ctx);

// What keeps a row from being posted, in the order the rules run, read
// against the dam as she stood before the posting, her flock/breed row and
// the service sire.
std::vector<std::string> validateLambingRow(DataContext& ctx, const dict::WRK9::Record& row,
                                            const dict::ADAMD::Record& dam, const dict::HDHBT::Record& damParams,
                                            const dict::ADAMD::Record& sire);

// Whether a master record, or a lambing, holds the lamb's identity in its flock.
bool animalHoldsIdentity(DataContext& ctx, std::uint16_t flock, std::string_view identity);
bool lambingHoldsIdentity(DataContext& ctx, std::uint16_t flock, std::string_view identity);

// Inside the caller's scope: the message appended to the dam's row in the
// error (else warning) log and to the row's reasons, which the caller puts.
enum class LambingLog { Errors, Warnings };
void addLambingMessage(DataContext& ctx, dict::WRK9::Record& row, LambingLog log, std::string_view text);

// The lamb statuses that may stand for a gestation of `days` against the
// dam's flock/breed minimum and maximum, with the text that asks for one.
struct GestationClass {
    bool (*allows)(std::string_view status);
    std::string_view text;
};
GestationClass gestationClass(std::uint16_t days, std::uint16_t minimum, std::uint16_t maximum);

}  // namespace vlk::batch
