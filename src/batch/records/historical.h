// The historical transaction batch without its window: a batch of animals
// that left the flock on one date for one reason (died, sold, culled, stolen,
// sold or discarded). The capture fields' rules open the codes each reason
// uses; the pass writes each marked animal's history transaction with its
// reasons or buyer, takes the animal out of the flock on its master record
// and leaves the transaction as a notification for the breed society.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view HistoricalProcedure = "BatchUpdateHistorical";
inline constexpr std::string_view HistoricalCaption = "Batch Update Historical Transactions";
inline constexpr std::string_view HistoricalTables = "WRKTAB02,ADATA01A,ADHIS01A,ADHIS01B,ADHIS01C,ADREP01A";
inline constexpr std::string_view NoCancellationText =
    "Please enter the Cancellation Date and one of the Cancellation Reasons before Posting";
// Posted rows not yet printed: asked before a Compile throws them away, and before the window closes.
inline constexpr std::string_view PrintBeforeCompileText =
    "Historical Transactions was Posted...\r\rTo print the Transactions Answer \"Yes\"...\r   Otherwise it would be lost!";
inline constexpr std::string_view PrintBeforeClosingText =
    "Historical Transactions was Posted...\r\rTo print the changes answer \"Yes\"...\r   Otherwise it would be lost!";
inline constexpr std::string_view FeedlotQuestionText =
    "Was the Animals Sold to a Feedlot and can an\rExport File be Generated for use by the Feedlot?";

// A code of the capture fields: its internal number (0: none), code and description.
struct CaptureCode {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
};

struct HistoricalCapture {
    Date date;
    CaptureCode cancellation;   // "CANC"
    CaptureCode mortalityCategory;   // "MOCC"
    CaptureCode mortalityReason;     // a user code of the category's code
    CaptureCode transfer;            // "TRFC"
    CaptureCode culling;             // "CULC"
    CaptureCode buyer;               // GUSER04A
};

// The fields the cancellation code opens (the others closed and cleared).
struct CaptureFields {
    bool mortality = false;   // category and reason
    bool transfer = false;    // transfer code and buyer
    bool culling = false;
};
CaptureFields fieldsOf(const HistoricalCapture& c);

std::optional<std::string> acceptCancellationDate(const HistoricalCapture& c, Date today);
// A code typed and left: nullopt when it is taken (or blank), true in
// `lookup` when its lookup is to open; otherwise the refusal told.
struct CodeAccepted {
    std::optional<std::string> refusal;
    bool lookup = false;
};
CodeAccepted acceptCancellationCode(DataContext& ctx, HistoricalCapture& c, std::string_view typed);
CodeAccepted acceptMortalityCategory(DataContext& ctx, HistoricalCapture& c, std::string_view typed);
// The reason is asked for unless the category is "UNK".
bool mortalityReasonRequired(const HistoricalCapture& c);
CodeAccepted acceptMortalityReason(DataContext& ctx, HistoricalCapture& c, std::string_view typed);
CodeAccepted acceptTransferCode(DataContext& ctx, HistoricalCapture& c, std::string_view typed);
CodeAccepted acceptCullingReason(DataContext& ctx, HistoricalCapture& c, std::string_view typed);
CodeAccepted acceptBuyer(DataContext& ctx, HistoricalCapture& c, std::string_view typed);
// A code picked in a lookup, by its internal number.
void takeSystemCode(DataContext& ctx, CaptureCode& into, std::uint16_t number);

// Post's guard: a date and one of the five cancellation codes are needed,
// and every field the code opens and asks for; the refusal names the field
// that takes the focus.
enum class CaptureField { Date, Cancellation, MortalityCategory, MortalityReason, Transfer, Culling, Buyer };
struct PostRefusal {
    std::string text;
    CaptureField field = CaptureField::Date;
};
std::optional<PostRefusal> historicalPostRefusal(const HistoricalCapture& c);
// The pass over the marked rows; `progress` gets the rows done and the rows
// marked, and 0 of them at the end.
PassOutcome postHistorical(DataContext& ctx, AccessControl& access, const HistoricalCapture& c, std::string_view login,
                           const std::function<void(std::uint32_t, std::uint32_t)>& progress = {});
// The same pass, its right asked by the caller beforehand; `step` as the
// group batches' pass takes it (postGroupPass).
PassOutcome postHistoricalPass(DataContext& ctx, const HistoricalCapture& c, std::string_view login,
                               const std::function<void()>& step = {});

// The rows marked for the pass and how many of those are lactating, as the
// window counts them under its list: one read of the marked rows' lactation
// status, whatever their number (the record buffer left as it was).
struct MarkedRows {
    std::uint32_t selected = 0;
    std::uint32_t lactating = 0;
};
MarkedRows countMarkedRows(DataContext& ctx);

// The rows of the report of the posted rows in WRKTAB01, in one walk of the
// posted rows; the rows made. `progress` gets each row read, and 0 at the
// end; what it throws (the user's cancel on a worker) leaves no report row.
std::uint32_t fillHistoricalReport(DataContext& ctx, const std::function<void(int)>& progress = {});

// An animal typed into the list (its identity taken by acceptBatchIdentity)
// added as a marked row, or the refusal.
std::optional<std::string> addHistoricalAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity);

}  // namespace vlk::batch
