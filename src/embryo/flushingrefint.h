// ChkFlushingRefInt: whether the transfer of an embryo to its surrogate dam
// may be undone, and undoing it. The surrogate's mating of the embryo may
// carry later records (a later heat of the lactation, a lambing, a fertility
// or ovary examination on its dates); any of them refuses. Otherwise the user
// confirms, and the mating and diagnosis parts of her record are cleared with
// her pregnancy. "Remove" keeps the embryo, back in stock as frozen, and
// recounts its flushing, all in one write scope; "Delete" only checks and
// asks, and the embryo's delete clears the mating in its own scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADREP04B.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

inline constexpr std::string_view RefIntProcedure = "ChkFlushingRefInt";

enum class RefIntMode { Delete, Remove };

// The refusal of undoing the transfer of the embryo as stored; nullopt when
// it may be undone (an embryo never transferred always may).
std::optional<std::string> transferUndoRefusal(DataContext& ctx, const dict::ADFLD::Record& embryo);

// Whether transferUndoRefusal refuses; its refusal is told under
// "Referential Integrity Deletion Error...".
bool refusedUndo(DataContext& ctx, const dict::ADFLD::Record& embryo, UserPort& port);

inline constexpr std::string_view NothingToRemoveText = "The Embryo was not Transfered yet... Nothing to Remove !";
inline constexpr std::string_view EmbryoDeletedMeanwhileText = "The Embryo record has been deleted by another user";

// Inside the caller's write scope: the surrogate's mating of `embryo` loses
// its mating and diagnosis parts (the heat stays), and she is no longer
// pregnant. A surrogate or mating no longer on file is passed over.
void clearTransferMating(DataContext& ctx, const dict::ADFLD::Record& embryo, std::string_view procedure);

// 0 when the transfer was undone (in mode Delete: may be, the user having
// confirmed), 3 when refused or the user said No. The refusal is told under
// "Referential Integrity Deletion Error...".
std::uint8_t ChkFlushingRefInt(DataContext& ctx, std::uint32_t flushing, std::uint32_t embryo, RefIntMode mode,
                               UserPort& port);

}  // namespace vlk::embryo
