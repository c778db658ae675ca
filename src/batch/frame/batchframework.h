// The batch frame: a window's work table of rows, one per animal or
// transaction, that are marked, checked and then posted in one pass.
//
// A row's state lives on its work row: SELECTED (marked for the pass), POSTED
// (0 pending, 1 posted, 2 refused by the last pass) and Rejections (why it was
// refused, empty once posted). The pass walks the rows in its member's order,
// skips what the member excludes, runs the member's checks and writes the
// member's records for each row that passes, all inside one write scope over
// the work table and every table the member writes: a failed write ends the
// procedure and takes back every row of that pass.
//
// The members of the family differ at nine points; BatchMember holds each
// member's choices as data, so a window reads them rather than repeating them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "runtime/formmember.h"
#include "runtime/rowchange.h"
#include "runtime/tablemanager.h"

namespace vlk {
class AccessControl;
class DataContext;
}

namespace vlk::batch {

inline constexpr std::uint8_t kPending = 0;
inline constexpr std::uint8_t kPosted = 1;
inline constexpr std::uint8_t kRefused = 2;

// The order a pass walks the rows in, and which rows it takes.
enum class PassWalk {
    Marked,            // the marked rows
    KindAndIdentity,   // the rows of one kind by identity, marked ones only
    RowKey,            // every row by its own key
    SortString,        // every row in the list's default order
};

enum class MemberOpening { None, FlockThenDefaultBreed, FlockAndBreed };
enum class MemberFilling { Compile, CompileThroughSelection, RowByRow };
enum class MemberMarking { None, FourCommands, SixCommands, AnswerColumn, SiresDiffer };
enum class MemberSkip {
    PostedAndRefused,   // posted rows and rows with reasons stay as they are
    PostedRows,         // refused rows are tried again
    Nothing,            // every row walked is taken and unmarked
    AnyState,           // a row is taken again only once reset to pending
};
enum class MemberProgress { WrapAt256, RangeOfMarkedRows, ProgressWindow };
enum class MemberClosing { NoQuestion, AsksToPost, AsksToPrint, PostsWhenComplete };
enum class MemberReport { None, ExportLog, SireRecommendations, HistoricalTransactions, GrowthAnalysis };

struct BatchMember {
    std::string_view procedure;                  // the error handler's and the settings' name
    std::vector<std::string_view> guardedButtons;
    bool asksRights = true;
    MemberOpening opening = MemberOpening::None;
    bool compilesAtOpening = false;
    MemberFilling filling = MemberFilling::Compile;
    MemberMarking marking = MemberMarking::None;
    PassWalk walk = PassWalk::Marked;
    MemberSkip skip = MemberSkip::PostedRows;
    bool gathersReasons = false;                 // every failing check's reason, one a line
    bool failedAnimalReadIsFatal = false;        // one deleted since the rows were compiled aside: refused
    MemberProgress progress = MemberProgress::WrapAt256;
    MemberClosing closing = MemberClosing::NoQuestion;
    MemberReport report = MemberReport::None;
};

const std::vector<BatchMember>& batchMembers();
// The member of that procedure name, or null.
const BatchMember* findBatchMember(std::string_view procedure);
// "Access" and the member's guarded buttons, as the rights set-up lists them.
std::string memberControlList(const BatchMember& member);
// Whether the button at `index` of the guarded buttons is allowed by the
// rights string (its first character opens the window).
bool rightsOpenWindow(std::string_view rights);
bool rightsAllowButton(std::string_view rights, std::size_t index);

// The rights of a batch window whose one guarded control is Post, as the
// window shows them (`refused`: the button hidden or disabled).
RightsList postRights(std::string_view procedure, RefusedControl refused = RefusedControl::Hide);
// A guarded operation's own check: the logged-in user holds `entry` of the
// window `procedure` whose only guarded controls are `entries` ("PostBtn";
// nobody logged in holds nothing). Refused: told on the context's port.
bool requireBatchRight(DataContext& ctx, AccessControl& access, std::string_view procedure,
                       std::string_view entry = "PostBtn",
                       const std::vector<std::string_view>& entries = {"PostBtn"});

// The progress bar's count: it steps once a row and starts again at 256, so a
// pass of any length shows movement without counting its rows first.
class WrappingProgress {
public:
    std::uint32_t step() { return count_ = (count_ + 1) % 256; }
    void reset() { count_ = 0; }
    std::uint32_t value() const { return count_; }

private:
    std::uint32_t count_ = 0;
};

// A member's pass. `check` returns the reasons the row cannot be posted
// (none: it passes); `write` writes the member's records for a row that
// passed and may change the row itself, which is then stored with it.
struct PostingPass {
    std::string procedure;
    std::string tables;                  // the labels of the tables written, for a lock not got
    PassWalk walk = PassWalk::Marked;
    std::string kind;                    // for KindAndIdentity
    MemberSkip skip = MemberSkip::PostedRows;
    bool gathersReasons = false;
    std::uint16_t firstStep = 1;         // the error handler's steps from here on
    std::function<std::vector<std::string>(DataContext&, dict::WRK2::Record&)> check;
    std::function<void(DataContext&, dict::WRK2::Record&)> write;
    // A row it names is passed over as it stands: neither checked, posted nor
    // refused, nor unmarked (unset: every row the skip rule leaves).
    std::function<bool(DataContext&, const dict::WRK2::Record&)> passOver;
    std::function<void(std::uint32_t)> progress;
    // Called once a row walked, inside the pass's write scope: what it throws
    // (the user's cancel of a pass on a worker) leaves nothing of the pass.
    std::function<void()> step;
    // The fields of the row that `check`, `write` and `passOver` read or
    // write, the pass's own marks, state and reasons aside: the walk reads
    // those alone. Empty: every field.
    std::vector<ReadField> reads;
    // Last step before the commit, for what must stand with the rows (a file
    // put in place): false rolls the whole pass back.
    std::function<bool(DataContext&)> beforeCommit;
};

struct PassOutcome {
    std::uint32_t walked = 0;
    std::uint32_t posted = 0;
    std::uint32_t refused = 0;
    bool rolledBack = false;   // beforeCommit said no: nothing of the pass stands
    bool notAllowed = false;   // the user's rights refused the pass: nothing was walked
};

PassOutcome runPostingPass(DataContext& ctx, const PostingPass& pass);

// A posting's pass as a window's worker runs it: on `worker`, `step` taken
// once a row inside its write scope, where what it throws (the user's
// cancel) leaves nothing of the pass.
using PassWork = std::function<PassOutcome(DataContext& worker, const std::function<void()>& step)>;
// A pass whose right and questions were settled before it: on `worker`,
// `step` taken once a row inside its write scope.
using StepWork = std::function<void(DataContext& worker, const std::function<void()>& step)>;
// How a posting that asks its own questions first has its pass run once
// they were answered: by its window, on the window's worker
// (runPassOnWorker), true when the pass ran whole. Unset: at once on the
// posting's context.
using PassRunner = std::function<bool(const StepWork& pass)>;
// `pass` run by `run`, or at once on `ctx` when `run` is unset; whether it ran whole.
bool runPass(DataContext& ctx, const PassRunner& run, const StepWork& pass);
// A member's posting: `pass` run once requireBatchRight allows `procedure`'s
// Post; refused, nothing is walked and the outcome says it was not allowed.
PassOutcome postIfAllowed(DataContext& ctx, AccessControl& access, std::string_view procedure,
                          const std::function<PassOutcome()>& pass);

// The marking commands, each in one write scope over the work table and one
// statement over its rows. A row refused with reasons, or already posted,
// is never marked again. The error handler's steps are the notification
// windows': Select All 3 and 4, Deselect All 6 and 7, the lamb rows' 9 and
// 10, the cancellations' ("CNT") 11 and 12.
// With `eachBlock` the rows are marked a block at a time (TableManager::
// changeRows), each told to it: what it throws takes back every mark.
enum class MarkCommand { SelectAll, DeselectAll, SelectKind };
std::uint32_t markRows(DataContext& ctx, std::string_view procedure, MarkCommand command, std::string_view kind = {},
                       const TableManager::BlockDone& eachBlock = {});

// Sets `changes` on the window's work rows that meet `where` in one
// statement inside the caller's scope (a block of rows at a time, each told
// to `eachBlock`, when it is set): the rows changed. A failure goes to the
// error handler at `step`, "Unable to Update Work Table record".
std::uint32_t changeWorkRows(DataContext& ctx, std::string_view procedure, std::uint16_t step,
                             const std::vector<ColumnChange>& changes, const RowsWhere& where,
                             const TableManager::BlockDone& eachBlock = {});
// The current row's mark: select only a pending row; false when nothing changed.
bool markRow(DataContext& ctx, std::string_view procedure, std::int64_t rowid, bool selected);
// The double click: a marked row is unmarked, an unmarked pending one marked.
bool toggleRow(DataContext& ctx, std::string_view procedure, std::int64_t rowid);

// Rows counted by kind (PRODGROUP) with the given mark or posting state.
struct RowCounts {
    std::uint32_t rows = 0;
    std::uint32_t selected = 0;
    std::uint32_t posted = 0;
};
RowCounts countRows(DataContext& ctx, std::string_view kind);

// Joins reasons one a line, as the row's text shows them.
std::string joinReasons(const std::vector<std::string>& reasons);

// Reads the animal a row was compiled for, by the `key` fields the caller
// set in `table`'s buffer. False (the buffer cleared) when another station
// deleted the animal since the rows were compiled: the posting refuses that
// row with `RecordDeletedText`, as it refuses a row on any other check, and
// posts the others. Any other failed read ends the procedure at `step` with
// `message`.
bool readRowAnimal(TableManager& table, KeyId key, std::string_view procedure, std::uint16_t step,
                   std::string_view message = "Unable to Read Animal record");

}  // namespace vlk::batch
