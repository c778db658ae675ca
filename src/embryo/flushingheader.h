// UpdEmbryoFlushingHeader without its window: one flushing of a donor ewe.
// The form finds her sires itself: the newest mating of her lactation under
// the synchronisation programme for embryo flushing ("007") and those within
// 48 hours before it give up to three sires, the insemination date and the
// heat record. Each field's check as it is left, the checks of the counts at
// OK, and the save and delete, each one write scope, the flushing numbered
// inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADREP04A.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

inline constexpr std::string_view FlushingBrowseProcedure = "BrwEmbryoFlushing";
inline constexpr std::string_view HeaderProcedure = "UpdEmbryoFlushingHeader";

// The browse's control list: its header and embryo buttons.
RightsList flushingBrowseRights();
// The header form's own: the four counts other parts of the system keep.
RightsList headerFormRights();

enum class HeaderFocus { None, FlushDate, Dam, FlushOperator, Usable, Fresh };

// The synchronisation matings of a dam's lactation, newest first.
struct SyncMatings {
    int sires = 0;
    std::uint32_t sire[3] = {0, 0, 0};
    Date inseminated;             // the heat of the earliest mating that gave a sire
    Date heat;                    // the heat of the newest
    std::uint32_t heatRecord = 0; // the newest mating's row
    std::uint16_t matingOperator = 0;
};
SyncMatings findSyncMatings(DataContext& ctx, std::uint32_t dam, std::uint16_t lactation);

struct HeaderForm {
    Request request = Request::Insert;
    dict::ADFLH::Record rec;
    dict::ADFLH::Record asRead;
    bool okPassed = false;  // OK passed its count checks
    bool inserting() const { return request == Request::Insert; }
};

// A new header, or the stored one of `rowid` for a change or view.
HeaderForm openHeaderForm(DataContext& ctx, Request request, std::int64_t rowid);

// The embryo age of a flushing: the days from the insemination, 0 without one.
std::uint8_t embryoAge(Date flushing, Date inseminated);

// Leaving the flushing date, the dam (her number in the record, the lookup
// done) and the flushing operator: a refusal is told and names the field.
HeaderFocus acceptFlushDate(DataContext& ctx, HeaderForm& form, UserPort& port, Date today = Date::today());
HeaderFocus acceptDam(DataContext& ctx, HeaderForm& form, UserPort& port, Date today = Date::today());
HeaderFocus acceptFlushOperator(DataContext& ctx, HeaderForm& form, UserPort& port);
// The flushing operator proposed as the field is entered on an insert: the
// flock's default for the dam's flock and breed, 0 for none.
std::uint16_t proposedFlushOperator(DataContext& ctx, const HeaderForm& form);
// Usable + degenerated + unfertilised, into NOEMBRYOS.
void totalEmbryos(dict::ADFLH::Record& rec);

// OK: the counts, then every field's check again.
HeaderFocus headerOkChecks(DataContext& ctx, HeaderForm& form, UserPort& port);

// The save in one write scope; the logged-in user must hold the browse's
// Insert or Edit right, and the header form's entry of each count kept
// elsewhere (transferred, conceived, males, females) that differs from the
// record as read (a new header's: from 0). 0 when written (form.rec then
// holds the number and the stamp), otherwise the failure's code with
// nothing stored; ChangedByOther (told) leaves the form on the header as
// another user stored it meanwhile.
int saveHeader(DataContext& ctx, HeaderForm& form, AccessControl* access, UserPort& port);
// The delete of the header of `rowid`: the right, the question, the delete,
// refused while embryos of the flushing exist. True when deleted.
bool deleteHeader(DataContext& ctx, std::int64_t rowid, AccessControl* access, UserPort& port);

}  // namespace vlk::embryo
