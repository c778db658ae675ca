// The growth batch without its window: one measuring date, the kinds of data
// the batch captures (seven measurements and three group changes) with an
// operator per measurement, and the posting pass over the window's WRKTAB02
// rows. Every row carries every ticked kind at once; the pass checks all of
// a row before it writes any of it, gathers every reason of a refused row,
// and stores its growth records and master-record changes in one write scope.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "growth/evaluationmembers.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {
class AnimalWeighings;
}

namespace vlk::batch {

inline constexpr std::string_view GrowthProcedure = "BatchUpdateGrowth";
inline constexpr std::string_view GrowthTables =
    "WRKTAB02,ADATA01A,ADATA01E,ADATA01F,ADGRW01A,ADGRW02A,ADGRW03A,ADGRW08A,ADGRW09A,ADGRW10A,ADGRW11A";

// The tick boxes of the kinds, in their order on the window.
enum class GrowthKind : std::uint8_t {
    Mass,
    Height,
    ConditionScore,
    Famacha,
    Dag,
    NoseDischarge,
    JawSoftSwelling,
    ProductionGroup,
    FeedingGroup,
    WhereIsAnimal,
};
inline constexpr std::size_t kGrowthMeasurements = 7;
inline constexpr std::size_t kGrowthKinds = 10;

// A measurement kind: its prompt, the evaluation table it writes, the
// responsibility its operator holds and, for the scores, the range the pass
// accepts (a low of 0 takes 0 and writes nothing).
struct GrowthMeasurement {
    GrowthKind kind;
    std::string_view prompt;
    growth::Evaluation evaluation;
    std::string_view responsibility;
    std::string_view lacksResponsibility;
    std::string_view missingCode;
    std::string_view dateReason;       // before " (" date ")."
    std::optional<std::pair<std::uint8_t, std::uint8_t>> range;
    std::string_view rangeReason;
};
std::span<const GrowthMeasurement> growthMeasurements();
const GrowthMeasurement& growthMeasurement(GrowthKind kind);

// The kinds whose operator an empty operator of `kind` takes over, in turn.
std::span<const GrowthKind> operatorSources(GrowthKind kind);

struct GrowthOperator {
    std::uint16_t number = 0;
    std::string identity;
    std::string name;
};

enum class WeighType : std::uint8_t { Reweigh = 0, Wean = 3 };

// What the window's Data Capturing Options hold.
struct GrowthCapture {
    Date measDate;
    std::array<bool, kGrowthKinds> ticked{};
    std::array<GrowthOperator, kGrowthMeasurements> operators{};
    bool readTags = true;    // identify the animals by their RFID tags
    bool readScale = false;  // only while mass is ticked
    WeighType weighType = WeighType::Reweigh;
    // Insert and Edit set captured; a completed pass sets posted.
    bool captured = false;
    bool posted = false;

    bool isTicked(GrowthKind k) const { return ticked[static_cast<std::size_t>(k)]; }
    bool anyMeasurement() const;
    // Whether the window holds captured rows a pass has not posted yet.
    bool unposted(DataContext& ctx) const;
};

// Ticking or unticking a kind: unticked, its operator is cleared; mass
// unticked also unticks the scale and sets the weigh type back.
void setKind(GrowthCapture& capture, GrowthKind kind, bool ticked);

// The operator of a measurement kind: nullopt when it holds the kind's
// responsibility, else the warning that refuses it. A missing system code
// ends the procedure.
std::optional<std::string> operatorRefusal(DataContext& ctx, GrowthKind kind, std::uint16_t flockOperator);
// Fills an empty operator from another kind's, silently dropped again when
// it lacks this kind's responsibility. True when one was taken over.
bool takeOverOperator(DataContext& ctx, GrowthCapture& capture, GrowthKind kind);

inline constexpr std::string_view GrowthNoDateText = "Please enter the Measuring Date first";
inline constexpr std::string_view GrowthNoKindText = "Please tick the Information to Capture first";
inline constexpr std::string_view GrowthUnpostedQuestion =
    "Growth Data were Captured but not Posted...\r\r      To Post the Data answer \"Yes\"...\r       Otherwise it "
    "would be lost!";
// Asked as the window closes.
inline constexpr std::string_view GrowthClosingQuestion =
    "Growth Data were Captured but not Posted...\r\r      To Post the Date answer \"Yes\"...\r       Otherwise it "
    "would be lost!";

// What Insert, Edit and Post need first; the field the focus goes to and
// why.
enum class GrowthField { None, MeasuringDate, MassTick, Operator };
struct GrowthReadiness {
    GrowthField field = GrowthField::None;
    std::size_t operatorIndex = 0;
    std::string warning;   // shown before the focus moves
};
GrowthReadiness captureReadiness(const GrowthCapture& capture, bool needsOperators, Date today = Date::today());

// The next row's number: the highest of the table plus 1.
std::uint32_t nextGrowthRowNumber(DataContext& ctx);

// Every reason the pass refuses the row for (none: it is written), read
// against the animal's stored records; `results` receives 2 for each kind
// that refused. `weighings`, when given, are the animal's weighings as the
// caller read them, taken in place of a read of the newest.
std::vector<std::string> growthRowReasons(DataContext& ctx, const GrowthCapture& capture, const dict::WRK2::Record& row,
                                          const dict::ADAMD::Record& animal,
                                          std::array<std::uint8_t, kGrowthKinds>* results = nullptr,
                                          const common::AnimalWeighings* weighings = nullptr);

struct GrowthPosting {
    GrowthField missing = GrowthField::None;
    bool ran = false;
    std::uint32_t posted = 0;
    std::uint32_t refused = 0;
    std::uint32_t unchanged = 0;  // passed but had nothing to write
    std::uint32_t deleted = 0;    // rows without an animal
};

// The line the pass's bar carries.
inline constexpr std::string_view GrowthProgressText = "Post Captured Growth Data...";

// The posting pass. Rows without an animal are deleted, rows whose state is
// not pending are skipped; the rest are checked and written in STRSORT
// order, `step` taken once a row walked inside the pass's one write scope.
// What the step throws (the user's cancel of a pass on a worker) takes the
// whole pass back, and the batch stays unposted. Says nothing.
GrowthPosting postGrowth(DataContext& ctx, GrowthCapture& capture, std::string_view login,
                         const std::function<void()>& step = {});

// Edit's reset of a row: pending again and without reasons, so the next
// pass takes it even when posted or refused before.
void resetGrowthRow(DataContext& ctx, std::int64_t rowid);

}  // namespace vlk::batch
