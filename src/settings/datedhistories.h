// The dated histories of a flock/breed row without their windows: its flock
// designation marks (HDATA01D) and its prefixes and suffixes (HDATA01C, one
// history for both). A row is in force from its active date to its inactive
// date, both included; an inactive date of 0 means still in force.
//
// No two periods of one history overlap. Periods are compared as intervals,
// an open end running for ever, and a conflict is told with the message of
// the date that falls inside the other period (or of the whole period around
// it). A new row starts after the last one; the last one, still open, is
// closed the day before, and that close and the new row are one write scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk::dict::HDHDM {
struct Record;
}
namespace vlk::dict::HDHPS {
struct Record;
}

namespace vlk::settings {

enum class History { DesignationMarks, PrefixesSuffixes };

inline constexpr std::string_view DesignationMarkProcedure = "UpdFlockDM";
inline constexpr std::string_view PrefixSuffixProcedure = "UpdFlockPrefixSuffix";

// Numbered over the whole table; guarded by the browse's FDM (or Pre...)
// entries; checked at OK by periodRefusal; an insert closes the open period.
FormMember designationMarkMember();
FormMember prefixSuffixMember();

// A new row needs a flock/breed row to hang on (0 opens no form).
bool mayInsertPeriod(std::uint32_t flockBreed);
void primeDesignationMark(dict::HDHDM::Record& row, std::uint32_t flockBreed);
// A new prefix or suffix starts as a prefix.
void primePrefixSuffix(dict::HDHPS::Record& row, std::uint32_t flockBreed);

struct Period {
    Date start;
    Date end;   // 0: open
    bool operator==(const Period&) const = default;
};

// Which part of an edited period lies in another's: its start, its end, or
// the whole other period inside it.
enum class Overlap { None, Start, End, Whole };
Overlap overlapOf(Period edited, Period other);

inline constexpr std::string_view StartOverlapText = "The Start Date overlap with another period";
inline constexpr std::string_view EndOverlapText = "The End Date overlap with another period";
inline constexpr std::string_view PeriodOverlapText = "This Period overlap with another period";

// A stored row of a history: its internal number and period.
struct StoredPeriod {
    std::uint32_t number = 0;
    Period period;
    bool operator==(const StoredPeriod&) const = default;
};
// The rows of one flock/breed row's history, by active date.
std::vector<StoredPeriod> periodsOf(DataContext& ctx, History history, std::uint32_t flockBreed);

// What a period is refused for, and the date the form goes back to.
enum class PeriodDate { Start, End };
struct PeriodRefusal {
    PeriodDate date;
    std::string message;
};

// The check at OK of row `self` (0: a new row) with period `edited`
// against the other rows of its history: the end before the start, a new
// row not after the last one, an overlap with any row as it will stand (the
// last one closed when the new row starts).
std::optional<PeriodRefusal> periodRefusal(History history, std::uint32_t self, Period edited,
                                           const std::vector<StoredPeriod>& rows);

}  // namespace vlk::settings
