// What the embryo form and the transfer form share about the surrogate dam
// an embryo goes into: her checks as she is entered (a female in the flock
// whose latest heat of this lactation is a synchronisation heat for embryo
// transfer, without a mating yet, at most ten days before the transfer),
// her checks at OK against her flock and breed's limits (lambing, waiting
// period, puberty, bred age and mass, the donor herself), and the mating
// the transfer completes on that heat inside the save's write scope. Also
// the embryo's breed as the flushing proposes it and the fixed codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

// The fields a check sends the focus to.
enum class EmbryoFocus {
    None,
    QualityType,
    Grade,
    Status,
    Method,
    Breed,
    TransferDate,
    TransferTime,
    SurrogateDam,
    Operator,
    ClStatus,
    TransferStatus,
    SyncPeriod,
    Price,
    Full,  // the flushing holds its usable embryos: the form closes
};

// The numbers of the codes a transfer writes into the mating and the
// embryo: IMPC "004", UTSC "000", EMSC "002" and "001".
struct TransferCodes {
    std::uint16_t embryoTransfer = 0;
    std::uint16_t cleanUterus = 0;
    std::uint16_t transferred = 0;
    std::uint16_t frozen = 0;
};
TransferCodes readTransferCodes(DataContext& ctx);

// The sire a transfer's mating names: sire one when the flushing has
// neither a second nor a third.
std::uint32_t matingSire(const dict::ADFLH::Record& header);

// The breed a new embryo of the flushing is proposed: the donor's breed as
// its ICAR code, or "UNK" when a sire's breed differs from hers; with the
// donor's breed name.
struct BreedProposal {
    std::string code;
    std::string name;
};
BreedProposal proposedBreed(DataContext& ctx, const dict::ADFLH::Record& header);
// The name of a breed by its ICAR code; blank when there is none.
std::string icarBreedName(DataContext& ctx, std::string_view icar);

// Leaving the surrogate dam's field: nothing to check without a dam.
// `requireMoment` (the embryo form) first sends the focus to a missing
// transfer date or time without a word.
struct SurrogateCheck {
    EmbryoFocus focus = EmbryoFocus::None;  // None: accepted
    bool clearDam = false;                  // not a female or not active
    std::uint32_t heat = 0;                 // the heat record accepted
    std::uint8_t syncPeriod = 0;            // days from that heat to the transfer
};
SurrogateCheck checkSurrogateDam(DataContext& ctx, std::uint32_t dam, Date transfer, Time time, bool requireMoment,
                                 UserPort& port);

// The embryo's surrogate checked as above and the outcome kept: a dam
// refused as no female or not in the flock cleared, the heat accepted in
// `heat` (0 otherwise) and the synchronisation period set.
EmbryoFocus applySurrogateCheck(DataContext& ctx, dict::ADFLD::Record& embryo, std::uint32_t& heat,
                                bool requireMoment, UserPort& port);

// OK's checks of the surrogate dam: her flock and breed's limits on the
// transfer day and the donor asked about. EmbryoFocus::None passes.
EmbryoFocus surrogateOkChecks(DataContext& ctx, std::uint32_t dam, std::uint32_t donor, Date transfer,
                              UserPort& port);

// Inside the save's write scope: the heat record `heat` takes the mating of
// the embryo's transfer. nullopt when written; otherwise the refusal (the
// heat took a mating meanwhile, or is gone), and nothing is written.
std::optional<std::string> completeSurrogateHeat(DataContext& ctx, std::uint32_t heat, const dict::ADFLD::Record& embryo,
                                                 const dict::ADFLH::Record& header, const TransferCodes& codes,
                                                 std::string_view remarks, std::string_view procedure,
                                                 std::uint16_t step);

// The refusal of a heat record that has a mating already.
std::string matedHeatText(Date heat);

}  // namespace vlk::embryo

namespace vlk::embryo {

// The transfer's date and time as they are left: never in the future, the
// date not before the flushing and, for a fresh transfer, on it. A date or
// time of 0 is not checked.
EmbryoFocus checkTransferDate(Date transfer, Date flushing, bool fresh, UserPort& port, Date today = Date::today());
EmbryoFocus checkTransferTime(Date transfer, Time time, UserPort& port, Date today = Date::today(),
                              Time now = Time::now());
// The transfer operator must hold the embryo transfer/flushing responsibility.
EmbryoFocus checkTransferOperator(DataContext& ctx, std::uint16_t flockOperator, UserPort& port);
// The transfer operator proposed as the field is entered: the flock's
// default for the donor's flock and breed, 0 for none.
std::uint16_t proposedTransferOperator(DataContext& ctx, std::uint32_t donor);

}  // namespace vlk::embryo
