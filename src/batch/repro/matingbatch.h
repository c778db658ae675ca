// The mating batch without its window: the particulars entered once for the
// batch, the checks before posting, the checks of each selected ewe (her
// latest heat within 12 and 18 hours, the species, the waiting period,
// puberty and mass) and the posting of every selected row of WRKTAB02 in one
// write scope, the sire's straws debited ewe by ewe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/frame/batchframework.h"
#include "batch/frame/reprobatch.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class AccessControl;
class DataContext;
class TableManager;
class UserPort;
struct RightsList;
}

namespace vlk::batch {

inline constexpr std::string_view MatingProcedure = "BatchUpdateMatings";
inline constexpr std::string_view MatingTables = "WRKTAB02,ADATA01A,ADREP02A,ADCSS01A,ADCSS01B";

// The window's control list, "Access|PostBtn".
const RightsList& matingBatchRights();

struct MatingParticulars {
    Date matingDate;
    Time matingTime;
    Date heatDate;
    Time heatTime;
    std::uint16_t heatCode = 0;  // OESC code number; 0 gives the generated heat "999"
    std::uint16_t impregnation = 0;
    std::string impregnationCode;  // "001", "003", "006", "008"
    std::uint16_t uterus = 0;
    std::uint16_t recommendation = 0;
    std::uint32_t sire = 0;
    std::string sireIdentity;
    std::string sireName;
    std::string sireBreed;
    std::uint16_t heatObserver = 0;
    std::uint16_t matingOperator = 0;
    Decimal straws = Decimal::fromUnits(0, 2);  // per ewe
    std::string flask;
    std::string canister;
    std::uint32_t stockRow = 0;
    Decimal canisterStock = Decimal::fromUnits(0, 2);
    Decimal totalStock = Decimal::fromUnits(0, 2);
    std::string batchNumber;
    std::string remarks;
};

// The heat proposed for a mating: twelve hours before it.
reproduction::Moment proposeHeat(Date mating, Time time);

// The particulars as each is accepted. A refusal names its text; an empty
// text keeps the focus in the field without a message.
std::optional<std::string> acceptMatingDate(MatingParticulars& p, Date today);
// A mating time accepted proposes the heat twelve hours before it.
std::optional<std::string> acceptMatingTime(MatingParticulars& p, Date today, Time now);

// How the semen fields stand after the impregnation code: open to typing,
// and required.
struct SemenFieldLooks {
    bool strawsOpen = false;      // straws, flask and canister
    bool strawsRequired = false;  // straws and canister
    bool batchOpen = false;
    bool batchRequired = false;
    bool operatorRequired = false;
};
// The code the particulars hold ("001", "003", "006", "008"; blank for
// none): the looks it gives, or the refusal of any other code. Natural
// service clears the semen fields.
std::optional<std::string> acceptImpregnation(MatingParticulars& p, SemenFieldLooks& looks);

// The sire named: a male past puberty on the mating date, asked about when
// inactive or sterile, whose stock an insemination takes. A non-male or one
// without stock is cleared with the message told; a sire refused otherwise
// stays for the user to change.
enum class SireOutcome { Accepted, Cleared, Refused };
// `stock` false: a batch that debits no straws takes the sire without them.
SireOutcome acceptSire(DataContext& ctx, MatingParticulars& p, std::uint32_t sire, UserPort& port, bool stock = true);

// The canister typed: without a sire, straws or flask the focus goes to the
// field missing; a canister of the sire's flask takes its row and stock;
// one not on file leaves the choice to the flask and canister lookup.
enum class CanisterOutcome { Taken, NotOnFile, NeedsSire, NeedsStraws, NeedsFlask };
CanisterOutcome acceptCanister(DataContext& ctx, MatingParticulars& p);

// The sire of an insemination with straws ("003", "006", "007"): his stock
// and, when he has one flask and canister, that one. A sire without stock is
// refused with the reason and cleared from the particulars.
std::optional<std::string> takeSireStock(DataContext& ctx, MatingParticulars& p);

// The checks before anything is posted, with the field the focus goes to.
enum class MatingField { None, Sire, Flask };
struct BatchRefusal {
    std::string text;
    MatingField focus = MatingField::None;
};
std::optional<BatchRefusal> checkBeforePosting(DataContext& ctx, const MatingParticulars& p, std::uint32_t selected);

// One ewe's checks; the reason of the first that fails, or the heat the
// mating completes (0: a new record) and the days since her previous heat.
struct RowVerdict {
    std::optional<std::string> rejection;
    std::uint32_t completes = 0;
    std::uint16_t interval = 0;
};
// `lactation`, when given, is a buffer of the reproduction table of the
// caller's own that the ewe's newest heat is walked through.
RowVerdict checkMatingRow(DataContext& ctx, const MatingParticulars& p, const dict::ADAMD::Record& ewe,
                          const dict::HDHBT::Record& params, std::string_view procedure = MatingProcedure,
                          std::uint16_t heatCodeStep = 29, TableManager* lactation = nullptr);

// Every selected row posted or rejected in one write scope, the error log
// emptied first; the particulars except the dates and times are cleared
// afterwards. What the stock debits warn of is handed back in `notices`.
struct PostingResult {
    std::uint32_t posted = 0;
    std::uint32_t rejected = 0;
};
PostingResult postMatings(DataContext& ctx, MatingParticulars& p, std::string_view login,
                          std::vector<std::string>& notices);

// What the postings of the mating family differ in: the procedure and its
// error steps, a check before the mating checks, what the heat/mating row,
// the ewe and her batch row get beside the mating, and whether the straws
// are debited.
struct CyclePosting {
    std::string_view procedure;
    struct Steps {
        std::uint16_t generated, transaction, ewe, params, rejected, readHeat, updateHeat, highest, addHeat,
            updateEwe, posted, heatCode;
    } steps;
    std::function<std::optional<std::string>(DataContext&, const dict::ADAMD::Record&)> firstCheck;
    // Empty: the remarks are the mating's.
    std::function<void(DataContext&, dict::ADOES::Record&)> cycle;
    std::function<void(dict::ADAMD::Record&, const dict::HDHBT::Record&)> ewe;
    std::function<void(dict::WRK2::Record&, const MatingParticulars&)> row;
    bool debitsSemen = true;
};
// Every selected row posted or rejected in one write scope, the error log
// emptied inside it first. `step` is taken once a row inside the scope:
// what it throws (the user's cancel of a pass on a worker) leaves nothing
// of the pass, the error log as it was.
PostingResult postCycles(DataContext& ctx, const MatingParticulars& p, std::string_view login,
                         std::vector<std::string>& notices, const CyclePosting& how,
                         const std::function<void()>& step = {});

// Post as the user presses it: the logged-in user's right to post, the
// selected rows counted, the checks before posting and the question, all
// on the caller's thread, then the pass through `run` (on the window's
// worker; unset, at once). Each refusal is told; `focus` names the field it
// concerns. After a pass that ran whole the stock warnings are told and
// `errorLog` says whether rows were rejected into the error log; a pass
// cancelled posted nothing.
struct BatchPost {
    bool posted = false;
    MatingField focus = MatingField::None;
    PostingResult result;
    bool errorLog = false;
};
BatchPost postMatingBatch(DataContext& ctx, AccessControl& access, MatingParticulars& p, std::string_view login,
                          const PassRunner& run = {});
// The same for any batch of the family: its rights, its question and its
// pass, run on the context it is given with the step it is given.
using CyclePass = std::function<PostingResult(DataContext& ctx, std::vector<std::string>& notices,
                                              const std::function<void()>& step)>;
BatchPost postAsAsked(DataContext& ctx, AccessControl& access, const RightsList& rights, const MatingParticulars& p,
                      std::string_view question, const CyclePass& pass, const PassRunner& run = {});

// An animal typed into the list. Its identity first: an identity two
// animals share leaves the flock for the user to type (0); one not on file
// is refused, and the one animal of an identity is checked at once as
// typedEweRefusal checks her.
struct TypedIdentity {
    std::optional<std::string> refusal;
    std::uint16_t flock = 0;
};
TypedIdentity acceptTypedIdentity(DataContext& ctx, std::string_view identity);
// The animal of that flock and identity as the identity or flock cell is
// left: the reason she is refused (not on file, already in the list, not
// live, not a ewe), or none.
std::optional<std::string> typedEweRefusal(DataContext& ctx, std::uint16_t flock, std::string_view identity);
// Then, the row completed, a live ewe not yet in the list becomes a
// selected row; otherwise the reason she is refused.
// The PD batch fills her row as the filter's compile does (`compiled`).
std::optional<std::string> addTypedAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                          bool compiled = false, std::string_view procedure = MatingProcedure);

// The particulars a posting leaves for the next batch: the dates and times.
void clearParticulars(MatingParticulars& p);

}  // namespace vlk::batch
