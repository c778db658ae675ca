// PrtRecordUpdateStatistics without its window: the 28 kinds of animal
// record as one table (their table, key, audit stamp and the record they
// hang from), and the compile of the records of the ticked kinds whose
// stamp date lies in a period, for one animal (CompileUpdatesPerAnimal) or
// for all (CompileUpdatesPerCategory), a row of the window's WRKTAB01 each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
struct TableDecl;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kRecordUpdateStatistics = "PrtRecordUpdateStatistics";
inline constexpr std::string_view NoUpdatesText = "There is not any Update Transactions during the Period Specified.";
inline constexpr std::string_view NoAnimalText =
    "You must Supply the Identity of an Animal whose\rUpdate Statistics must be Gathered and Printed";

// What a record kind hangs from: the animal itself, or an ailment or a
// history transaction of the animal.
enum class KindParent : std::uint8_t { Animal, Ailment, History };
// The stage a reproduction record has reached; each counts under one kind.
enum class KindStage : std::uint8_t { Any, Heat, Mating, Diagnosis };

struct RecordKind {
    std::uint8_t number;        // 1 to 28
    std::string_view label;     // the rows' group heading
    std::string_view box;       // the window's check box
    const TableDecl* table;
    std::string_view key;       // read along it; the animal (or the parent's number) leads it
    std::string_view user, date, time;   // the audit stamp's fields
    KindParent parent = KindParent::Animal;
    KindStage stage = KindStage::Any;
};
std::span<const RecordKind> recordKinds();

struct RecordUpdateOptions {
    char gathering = 'A';   // A per animal, C per category
    std::array<Date, 2> period;
    std::array<bool, 28> kinds{};
    std::uint32_t animal = 0;
    char sort = 'I';        // I identity, D date
};

// The animal a print per animal gathers for: the one chosen through the
// identity's entry while that entry still shows an identity. The gathering
// option empties the entry and keeps the animal chosen before; with the entry
// empty that animal is no longer in sight, and the print asks for one (0)
// rather than report on it.
std::uint32_t animalToGather(const RecordUpdateOptions& options, std::string_view identityShown);

// Today minus 6 days to today: the last seven days.
std::array<Date, 2> defaultUpdatePeriod(Date today);

// Print's checks: a missing date only moves the focus (empty warning); an
// end before the start, then an end in the future, are told.
enum class UpdatePeriodFocus { Start, End };
struct UpdatePeriodRefusal {
    std::string warning;
    UpdatePeriodFocus focus;
};
std::optional<UpdatePeriodRefusal> updatePeriodRefusal(const std::array<Date, 2>& period, Date today);

// The row's sort key: the kind in two figures, then the identity, the stamp
// date and time (I) or the date, identity and time (D).
std::string updateSortKey(char sort, std::uint8_t kind, std::string_view identity, Date date, Time time);

// Empties the window's WRKTAB01 and fills it; the per-animal compile of no
// animal tells so (the outcome's warning) and writes nothing.
CompileOutcome CompileUpdatesPerCategory(DataContext& ctx, const RecordUpdateOptions& options,
                                         WorkerProgress& progress);
CompileOutcome CompileUpdatesPerAnimal(DataContext& ctx, const RecordUpdateOptions& options, WorkerProgress& progress);

}  // namespace vlk::analyses
