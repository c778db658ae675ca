// A sire's semen stock as a mating uses it: what the forms show when the sire
// is chosen (his stock and, when he has only one, his flask and canister) and
// the debit of the straws used, made inside the mating's write scope as an
// increment of what is stored then, so that two users using straws of one
// sire at once both count, and never below nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/HDATA01B.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::reproduction {

inline constexpr std::string_view NoStockRecordText =
    "There is not a Semen Stock record for this Animal\rFirst add a Semen Stock Header and Detail record\rbefore "
    "adding mating records for the Sire...";
inline constexpr std::string_view NoStockText =
    "There is not Semen Stock for this Animal.\r  First load Semen Stock before adding\r     mating records for the "
    "Sire...";
inline constexpr std::string_view NotEnoughForSireText = "There is not enough Semen Stock for the Sire...";
inline constexpr std::string_view DetailDeletedText = "The Semen Stock - Detail record has been deleted by another user";
inline constexpr std::string_view HeaderDeletedText = "The Semen Stock - Header record has been deleted by another user";
inline constexpr std::string_view NotEnoughInCanisterText =
    "There is not Enough Semen Stock\rin the Selected Flask/Canister";
inline constexpr std::string_view UsedOverflowText =
    "The Semen Used figures of this Sire cannot hold these Straws:\rthey would be more than their fields take.";

// The impregnation codes that use straws.
bool usesSemen(std::string_view impregnation);

struct SireStock {
    Decimal stock = Decimal::fromUnits(0, 2);  // the header's straws
    int rows = 0;                              // detail rows, counted up to two
    std::uint32_t row = 0;                     // the only row's number
    std::string flask;
    std::string canister;
};
SireStock loadSireStock(DataContext& ctx, std::uint32_t sire);
// Why the sire cannot be used (the form is then cancelled); nullopt when he can.
std::optional<std::string_view> unusableStock(const SireStock& stock);

// A flask and canister row of the sire; nullopt when he has none there.
struct StockRow {
    std::uint32_t number = 0;
    Decimal stock = Decimal::fromUnits(0, 2);
};
std::optional<StockRow> stockRowAt(DataContext& ctx, std::uint32_t sire, std::string_view flask,
                                   std::string_view canister);

struct SemenUse {
    std::uint32_t sire = 0;
    std::uint32_t row = 0;  // the flask and canister row chosen; 0: nothing is debited
    Decimal straws = Decimal::fromUnits(0, 2);
    std::string impregnation;
};

// Inside the mating's write scope: the straws come off the chosen row and the
// sire's header and are added to what he used (and, for a flushing donor's
// insemination, "007", to what flushings used). A row or header holding fewer
// straws than used, or one another station deleted since it was chosen,
// refuses the debit with its message, for the caller to roll back and tell;
// the re-order warning goes to `notices`. A row or header that cannot be read
// or written ends the procedure.
std::optional<std::string> debitSemen(DataContext& ctx, const SemenUse& use, const dict::HDHBT::Record& params,
                                      std::string_view procedure, std::vector<std::string>& notices);

// An embryo transfer ("004") counted on the sire's header, when he has one;
// a transfer undone is taken off again (never below none).
void countEmbryoTransfer(DataContext& ctx, std::uint32_t sire, std::string_view procedure, bool undone = false);
// A positive diagnosis counted on the sire's header: inseminations ("003",
// "006", "008") and embryo transfers ("004"); other codes count nothing.
void countPositiveConception(DataContext& ctx, std::uint32_t sire, std::string_view impregnation,
                             std::string_view procedure, std::uint16_t step);

}  // namespace vlk::reproduction
