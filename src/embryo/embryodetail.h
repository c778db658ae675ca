// UpdEmbryoFlushingDetail without its window: the embryos of one flushing.
// A new embryo is proposed the flushing's breed, carries the storage and
// codes of the one saved before it, and may go fresh into a surrogate dam
// on the flushing day (preserving method "F", status "002"); a stored
// embryo's codes, place and price change, a transferred one's only remarks.
// Each save is one write scope: the embryo numbered inside it, the header's
// transfer counts and, for a fresh transfer, the mating on the surrogate's
// heat; a delete undoes a transfer and deletes in one scope too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "embryo/flushingcounts.h"
#include "embryo/surrogatedam.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk {
class AccessControl;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

inline constexpr std::string_view DetailProcedure = "UpdEmbryoFlushingDetail";

struct EmbryoForm {
    Request request = Request::Insert;
    dict::ADFLH::Record header;
    dict::ADFLD::Record rec;
    dict::ADFLD::Record asRead;
    TransferCodes codes;
    BreedProposal proposal;         // for a new embryo
    bool breedLocked = false;       // the proposal is the donor's own breed
    bool locked = false;            // a change of a transferred embryo
    bool okChecked = false;         // OK passed its own checks
    std::uint32_t heat = 0;         // the surrogate's heat accepted
    FlushingCounts counts;
    std::optional<dict::ADFLD::Record> carried;  // the embryo saved last
    bool inserting() const { return request == Request::Insert; }
};

// How the fields stand for what the embryo holds now.
struct EmbryoLooks {
    bool gradeRequired = false;
    bool soldDate = false;       // the transfer date reads "Sold Date .:", required
    bool freshTransfer = false;  // method "F" with status "002": the transfer fields open and required
};
EmbryoLooks embryoLooks(DataContext& ctx, const EmbryoForm& form);

// A code as typed into a code field: blank is "000" and digits are three
// figures where `padded` (quality type, status, method), the grade as typed.
std::string embryoCodeAsTyped(std::string_view typed, bool padded);
// The quality types that need a grade, and those that take none.
bool gradeRequiredFor(std::string_view qualityType);
bool gradeless(std::string_view qualityType);

// The form opened on the flushing: a new embryo (refused with its message
// when the flushing holds its usable embryos already), or the stored one
// of `rowid`. nullopt: the form does not open.
std::optional<EmbryoForm> openEmbryoForm(DataContext& ctx, std::uint32_t flushing, Request request,
                                         std::int64_t rowid, UserPort& port);
// A new embryo after the first: the values carried from the one saved last.
void primeEmbryo(DataContext& ctx, EmbryoForm& form);

// Leaving a field, its value (or code number) in the record.
EmbryoFocus acceptStatus(DataContext& ctx, EmbryoForm& form, UserPort& port);
EmbryoFocus acceptMethod(DataContext& ctx, EmbryoForm& form, UserPort& port);
EmbryoFocus acceptBreed(DataContext& ctx, EmbryoForm& form, UserPort& port);
EmbryoFocus acceptDetailTransferDate(DataContext& ctx, EmbryoForm& form, UserPort& port, Date today = Date::today());
EmbryoFocus acceptSurrogate(DataContext& ctx, EmbryoForm& form, UserPort& port);
// The transfer date of a fresh transfer as the field is entered: the flushing day.
void enterTransferDate(DataContext& ctx, EmbryoForm& form);

// OK: the form's own checks (the questions asked), every field again and
// the required fields. EmbryoFocus::None passes.
EmbryoFocus embryoOkChecks(DataContext& ctx, EmbryoForm& form, UserPort& port, Date today = Date::today());

// The save in one write scope; the user must hold the browse's embryo
// Insert or Edit right. 0 when written: form.rec holds the stored embryo, a
// batch insert is primed for the next (`closes` true when the flushing holds
// its usable embryos now). Otherwise nothing is stored and the form holds
// what the user typed; but ChangedByOther (told) leaves it on the embryo as
// another user stored it meanwhile, so that a retried save never writes
// over their transfer.
int saveEmbryo(DataContext& ctx, EmbryoForm& form, AccessControl* access, UserPort& port, bool* closes = nullptr);

// The delete of the embryo of `rowid`: the right, the check and question of
// ChkFlushingRefInt, then the surrogate's mating cleared, the embryo deleted
// and the header recounted in one scope. True when deleted.
bool deleteEmbryo(DataContext& ctx, std::int64_t rowid, AccessControl* access, UserPort& port);

// As the form closes after an insert or delete: the flushing's embryos
// transferred on the flushing day against the header's fresh count.
std::optional<std::string> freshTransferMismatch(DataContext& ctx, std::uint32_t flushing);

}  // namespace vlk::embryo
