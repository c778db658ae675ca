// The flock and breeder browse without its window: the rights of its control
// list, and the flock's sequence-number counters (HDATA01E), which the browse
// edits in place. A counter row has a year of 1900 to 9999 (9999 holds the
// flock sequence number) and a number of at most 999999 by its table's rules;
// a calendar year after this one is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk::settings {

inline constexpr std::string_view FlockBreederBrowseProcedure = "BrwFlockBreederInformation";

// The entries of the browse's control list, in its order after "Access".
inline constexpr std::string_view HrdInsertEntry = "HrdInsert";
inline constexpr std::string_view HrdEditEntry = "HrdEdit";
inline constexpr std::string_view HrdDeleteEntry = "HrdDelete";
inline constexpr std::string_view BrdInsertEntry = "BrdInsert";
inline constexpr std::string_view BrdEditGeneralEntry = "BrdEditGeneral";
inline constexpr std::string_view BrdDeleteEntry = "BrdDelete";
inline constexpr std::string_view PreInsertEntry = "PreInsert";
inline constexpr std::string_view PreEditEntry = "PreEdit";
inline constexpr std::string_view PreDeleteEntry = "PreDelete";
inline constexpr std::string_view FdmInsertEntry = "FDM Insert Button";
inline constexpr std::string_view FdmEditEntry = "FDM Edit Button";
inline constexpr std::string_view FdmDeleteEntry = "FDM Delete Button";
inline constexpr std::string_view SeqInsertEntry = "SeqInsert";
inline constexpr std::string_view SeqEditEntry = "SeqEditBt";
inline constexpr std::string_view SeqDeleteEntry = "SeqDelete";

// The browse's list: a refused button is hidden. `insert`, `edit` and
// `remove` name the entries that guard one list's operations.
RightsList flockBreederRights(std::string_view insert = {}, std::string_view edit = {},
                              std::string_view remove = {});

inline constexpr std::uint16_t FlockSequenceYear = 9999;
inline constexpr std::string_view FutureSequenceYearText = "The Sequence Number Year cannot be a year in the future";

// The warning for a counter year after the year of `today`, other than 9999.
std::optional<std::string> sequenceYearRefusal(std::uint16_t year, Date today = Date::today());

// The counters of the highlighted flock (the list's range gives the flock);
// the year is checked again at OK.
FormMember sequenceCounterMember();

}  // namespace vlk::settings
