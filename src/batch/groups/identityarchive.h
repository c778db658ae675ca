// Identity numbers of the form year letter plus sequence (B0303) freed for
// new lambs: a ewe that has left the flock takes "-" and her birth year
// after her number (B0303-1997), in her master record and in the lambing
// record that made her.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"

namespace vlk::batch {

inline constexpr std::string_view IdentityArchiveProcedure = "ArchiveIdentityNumbers";
inline constexpr std::string_view IdentityArchiveCaption = "Archive Animal Identity Numbers for Re-Use";
inline constexpr std::string_view IdentityArchiveChangedText = " Animal Identity Numbers were Changed!";
inline constexpr std::string_view IdentityArchiveCancelledText =
    "The Identity Number Archiving was Cancelled:\rNo Animal Identity Number was Changed!";
// The longest identity that still takes "-" and a four-figure year.
inline constexpr std::size_t ArchivableIdentityLength = 9;

// The year as the window takes it: fewer than four figures get leading
// zeros, so "97" is "0097" (and matches nobody born in 1997).
std::string archiveYear(std::string_view typed);

// The archived identity of `identity` for `letter` and `year` (four
// figures), or nothing when it does not qualify: another first letter, the
// year's suffix already there, too long, or a birth year not `year`.
std::optional<std::string> archivedIdentity(std::string_view identity, char letter, std::string_view year,
                                            int birthYear);

// The females out of the flock archived in one write scope, with progress
// and Cancel; the number changed, or nothing when cancelled. A new number
// already used by another animal leaves that animal as it is.
std::optional<std::int64_t> ArchiveIdentityNumbers(DataContext& ctx, char letter, std::string_view year);

// The message the window shows after a run.
std::string archiveChangedText(std::int64_t changed);

}  // namespace vlk::batch
