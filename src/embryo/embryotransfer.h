// UpdEmbryoTransferDetail without its window: a frozen embryo of a flushing
// goes into a surrogate dam. The form takes the transfer's date and time,
// the surrogate, the operator, the corpus luteum and transfer statuses and
// the remarks; its surrogate rules are the embryo form's. OK needs a
// surrogate whose heat was accepted, and writes in one scope: the embryo
// transferred, the header recounted, the mating on her heat and, from the
// stock browse, the row of its list (its surrogate, date and remarks).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "embryo/flushingcounts.h"
#include "embryo/surrogatedam.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk {
class UserPort;
}

namespace vlk::embryo {

inline constexpr std::string_view TransferProcedure = "UpdEmbryoTransferDetail";
inline constexpr std::string_view StockBrowseProcedure = "BrwEmbryoStock";

struct TransferForm {
    dict::ADFLH::Record header;
    dict::ADFLD::Record rec;
    dict::ADFLD::Record asRead;
    TransferCodes codes;
    std::uint32_t heat = 0;  // the surrogate's heat accepted
    FlushingCounts counts;
};

// Why an embryo cannot be transferred: it has a surrogate dam already, or
// is not frozen; nullopt when it can.
std::optional<std::string> transferRefusal(DataContext& ctx, const dict::ADFLD::Record& embryo);

// The form on the stored embryo `embryo`; nullopt, the refusal told, when it
// cannot be transferred.
std::optional<TransferForm> openTransferForm(DataContext& ctx, std::uint32_t embryo, UserPort& port);
// The form on the embryo as stored (`stored`), its flushing read.
TransferForm transferFormOn(DataContext& ctx, const dict::ADFLD::Record& stored);

EmbryoFocus acceptTransferSurrogate(DataContext& ctx, TransferForm& form, UserPort& port);
EmbryoFocus transferOkChecks(DataContext& ctx, TransferForm& form, UserPort& port, Date today = Date::today());

// OK's writes in one scope; `stockRow` updates the caller's WRKTAB10 row of
// the embryo (the stock browse's list). 0 when written. The embryo as stored
// is checked again inside the scope: one transferred meanwhile, or no longer
// frozen, is refused with transferRefusal's text; one another user changed
// meanwhile answers ChangedByOther (told) with the form on it as stored.
int saveTransfer(DataContext& ctx, TransferForm& form, UserPort& port, bool stockRow);

}  // namespace vlk::embryo
