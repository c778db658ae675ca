/*
 * Holds what the batch windows share: a table describing how each one behaves, the building and
 * reading of their rights, the marking and counting of work rows, and the posting pass. A window
 * finds its entry by procedure name, and its rows in WRKTAB02 are marked, then taken by
 * runPostingPass, which calls the member's check and write functions for each row it accepts.
 * SELECTED and POSTED on the work row carry the state between these steps: only pending rows can
 * be selected, and the pass leaves each row it takes posted or refused. The pass runs in one write
 * scope, so its changes are committed or rolled back together.
 */
#include "batch/frame/batchframework.h"

#include <optional>
#include <utility>

#include "common/errorhandler.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablescan.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using dict::WRKTAB02;
namespace WRK2 = dict::WRK2;

// Built on the first call and not changed afterwards, so the pointers findBatchMember hands out
// stay valid while the program runs. Settings an entry does not name keep the defaults of
// BatchMember.
const std::vector<BatchMember>& batchMembers()
{
    static const std::vector<BatchMember> members = [] {
        std::vector<BatchMember> m;
        BatchMember exportWindow{.procedure = "ExpVozeLambNotificationTransactions",
                                 .guardedButtons = {"ExportBtn"},
                                 .opening = MemberOpening::FlockThenDefaultBreed,
                                 .compilesAtOpening = true,
                                 .marking = MemberMarking::SixCommands,
                                 .walk = PassWalk::KindAndIdentity,
                                 .skip = MemberSkip::PostedAndRefused,
                                 .report = MemberReport::ExportLog};
        m.push_back(exportWindow);
        // push_back stored a copy, so renaming the variable leaves the first entry as it was; the
        // two export windows differ in nothing but the procedure.
        exportWindow.procedure = "ExpGradeLambNotificationTransactions";
        m.push_back(exportWindow);
        m.push_back({.procedure = "BatchUpdateNotificationTransactions",
                     .guardedButtons = {"EditBtn", "PostBtn"},
                     .opening = MemberOpening::FlockAndBreed,
                     .compilesAtOpening = true,
                     .marking = MemberMarking::AnswerColumn,
                     .walk = PassWalk::RowKey,
                     .closing = MemberClosing::AsksToPost});
        m.push_back({.procedure = "BatchUpdateVeterinary",
                     .guardedButtons = {"PostBtn"},
                     .filling = MemberFilling::CompileThroughSelection,
                     .marking = MemberMarking::FourCommands,
                     .skip = MemberSkip::Nothing,
                     .failedAnimalReadIsFatal = true,
                     .progress = MemberProgress::RangeOfMarkedRows});
        m.push_back({.procedure = "BatchUpdateSireRecommendations",
                     .guardedButtons = {"PostBtn"},
                     .filling = MemberFilling::CompileThroughSelection,
                     .marking = MemberMarking::SiresDiffer,
                     .progress = MemberProgress::RangeOfMarkedRows,
                     .closing = MemberClosing::PostsWhenComplete,
                     .report = MemberReport::SireRecommendations});
        m.push_back({.procedure = "BatchUpdateHistorical",
                     .guardedButtons = {"PostBtn"},
                     .filling = MemberFilling::CompileThroughSelection,
                     .marking = MemberMarking::FourCommands,
                     .failedAnimalReadIsFatal = true,
                     .progress = MemberProgress::RangeOfMarkedRows,
                     .closing = MemberClosing::AsksToPrint,
                     .report = MemberReport::HistoricalTransactions});
        // No guarded buttons and no rights asked: the control list of this member is just
        // "Access".
        m.push_back({.procedure = "BatchUpdateGrowth",
                     .guardedButtons = {},
                     .asksRights = false,
                     .filling = MemberFilling::RowByRow,
                     .walk = PassWalk::SortString,
                     .skip = MemberSkip::AnyState,
                     .gathersReasons = true,
                     .progress = MemberProgress::ProgressWindow,
                     .closing = MemberClosing::AsksToPost,
                     .report = MemberReport::GrowthAnalysis});
        return m;
    }();
    return members;
}

// The name must match exactly, including case; an unknown procedure gives null, which the caller
// has to test.
const BatchMember* findBatchMember(std::string_view procedure)
{
    for (const BatchMember& m : batchMembers())
        if (m.procedure == procedure) return &m;
    return nullptr;
}

// Access comes first and the buttons follow in table order, for example "Access|EditBtn|PostBtn".
// rightsAllowButton counts on this order when it turns a button's index into a position.
std::string memberControlList(const BatchMember& member)
{
    std::string list = "Access";
    for (std::string_view b : member.guardedButtons) (list += '|') += b;
    return list;
}

RightsList postRights(std::string_view procedure, RefusedControl refused)
{
    return RightsList{std::string(procedure), paddedControlList({"Access", "PostBtn"}), refused,
                      KitEntries{"", "", "", ""}};
}

// Asks for one entry out of a list that starts with Access, followed by the caller's entries; a
// refused control is hidden.
bool requireBatchRight(DataContext& ctx, AccessControl& access, std::string_view procedure, std::string_view entry,
                       const std::vector<std::string_view>& entries)
{
    std::vector<std::string_view> list{"Access"};
    list.insert(list.end(), entries.begin(), entries.end());
    const RightsList rights{std::string(procedure), paddedControlList(list), RefusedControl::Hide,
                            KitEntries{"", "", "", ""}};
    return requireEntry(access, ctx.errors().port(), rights, entry);
}

// On refusal the pass is not started, and the outcome carries only `notAllowed`, with its other
// fields at their defaults.
PassOutcome postIfAllowed(DataContext& ctx, AccessControl& access, std::string_view procedure,
                          const std::function<PassOutcome()>& pass)
{
    if (requireBatchRight(ctx, access, procedure)) return pass();
    PassOutcome refused;
    refused.notAllowed = true;
    return refused;
}

// Without a runner the work is done at once, in the caller's own context and with a step callback
// that does nothing, and counts as completed. With one, the answer is the runner's.
bool runPass(DataContext& ctx, const PassRunner& run, const StepWork& pass)
{
    if (run) return run(pass);
    pass(ctx, [] {});
    return true;
}

bool rightsOpenWindow(std::string_view rights) { return !rights.empty() && rights[0] == '1'; }

// Position 0 belongs to the window, so button 0 is at position 1. With "101" button 0 is refused,
// button 1 allowed, and button 2 lies past the end and is refused as well.
bool rightsAllowButton(std::string_view rights, std::size_t index)
{
    return index + 1 < rights.size() && rights[index + 1] == '1';
}

// The line break goes between reasons, not after the last, and an empty list gives an empty text.
std::string joinReasons(const std::vector<std::string>& reasons)
{
    std::string text;
    for (const std::string& r : reasons) {
        if (!text.empty()) text += "\r\n";
        text += r;
    }
    return text;
}

bool readRowAnimal(TableManager& table, KeyId key, std::string_view procedure, std::uint16_t step,
                   std::string_view message)
{
    const int rc = table.fetch(key);
    if (rc == 0) return true;
    // Cleared on every failure, so the caller does not go on with key values or leftovers of an
    // animal that was not read. A missing record is then an ordinary false; other errors go to the
    // error handling.
    table.clear();
    if (rc != ErrorCode::NoRecord) common::haltOnFailedRead(table, procedure, step, rc, message);
    return false;
}

namespace {

// The marked rows of the pass's kind, by identity.
std::vector<std::int64_t> rowsOfKind(DataContext& ctx, const PostingPass& pass)
{
    // Only the first part of the key, the kind, is given, so the rows of the kind come back
    // whatever their identity. Their marks are tested later, in `skipped`.
    TableManager& m = ctx.manager(WRKTAB02::decl());
    const std::optional<std::vector<std::int64_t>> rows = m.rowidsWhere(WRK2::PRODGROUPIDENNUMBK.index, {pass.kind});
    // A failed read of the rowids sets no last error: the code is the read's own.
    if (!rows)
        common::GLOBALERRORHANDLER(ctx, pass.procedure, pass.firstStep, 1, ErrorCode::DataError, "WRKTAB02",
                                   ErrorManager::lastError().text, "Unable to Read Work Table record");
    return rows ? *rows : std::vector<std::int64_t>{};
}

bool skipped(const PostingPass& pass, const WRK2::Record& r)
{
    // The kind's key says nothing about the mark, so it is tested here. The walk over marked rows
    // needs no test, and the walks by row number and sort text take unmarked rows too.
    if (pass.walk == PassWalk::KindAndIdentity && r.SELECTED == 0) return true;
    switch (pass.skip) {
    // Rejection text alone is enough to keep a row out, whatever its POSTED value.
    case MemberSkip::PostedAndRefused: return r.POSTED == kPosted || !clip(r.Rejections).empty();
    case MemberSkip::PostedRows: return r.POSTED == kPosted;
    case MemberSkip::Nothing: return false;
    // Only pending rows get through; posted and refused ones are both passed over.
    case MemberSkip::AnyState: return r.POSTED != kPending;
    }
    return false;
}

void fetchRow(DataContext& ctx, std::string_view procedure, std::uint16_t step, TableManager& m, std::int64_t rowid)
{
    if (const int rc = m.fetchRowid(rowid); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Read Work Table record");
}

void updateRow(DataContext& ctx, std::string_view procedure, std::uint16_t step, TableManager& m)
{
    if (const int rc = m.tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Update Work Table record");
}

}  // namespace

// Step numbers count up from `firstStep`: the scope, then +1 for reading a row, +2 for updating it
// and +3 for the commit. With firstStep 4 these are 4, 5, 6 and 7, so a member must keep four
// numbers free.
PassOutcome runPostingPass(DataContext& ctx, const PostingPass& pass)
{
    PassOutcome outcome;
    WrappingProgress progress;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, pass.procedure, pass.firstStep, pass.tables);
    // Whether the pass takes the row it walked.
    const auto takes = [&](const WRK2::Record& walked) {
        // Counted before the tests, so `walked` and the progress include rows that are then passed
        // over.
        ++outcome.walked;
        if (pass.step) pass.step();
        if (pass.progress) pass.progress(progress.step());
        // The row's state is tested first, so `passOver` sees only rows the pass could still take.
        // A row passed over is neither changed nor counted as refused.
        if (skipped(pass, walked)) return false;
        return !(pass.passOver && pass.passOver(ctx, walked));
    };
    // A row taken: its checks and writes, and its state.
    const auto post = [&](WRK2::Record& r) {
        // Where the state does not keep a row out, a posted row could be taken again; the mark is
        // therefore removed here, whether the row ends posted or refused.
        if (pass.skip == MemberSkip::Nothing) r.SELECTED = 0;
        std::vector<std::string> reasons = pass.check ? pass.check(ctx, r) : std::vector<std::string>{};
        if (!reasons.empty()) {
            // The list is not empty at this point, so this only shortens it. Of two reasons, a
            // member that does not gather them stores the first; one that does stores both, joined
            // by a line break.
            if (!pass.gathersReasons) reasons.resize(1);
            r.POSTED = kRefused;
            r.Rejections = joinReasons(reasons);
            ++outcome.refused;
        } else {
            // Reached only when the check found no reason, so a refused row causes no writes by
            // the member.
            if (pass.write) pass.write(ctx, r);
            r.POSTED = kPosted;
            // Text from an earlier refusal must not stay on a row that is now posted.
            r.Rejections.clear();
            ++outcome.posted;
        }
    };
    if (pass.walk != PassWalk::KindAndIdentity) {
        // The rows in one walk of their own, apart from the table's shared
        // buffer the member may move: each row is read once, changed in the
        // walk's own buffer, and its change compared with it as the walk
        // read it. No member changes a row's number or sort text; a row
        // unmarked by the pass leaves the marks' range behind the walk.
        TableManager walk(ctx, WRKTAB02::decl());
        // Refers to the walk's own buffer: next() refills it, `post` changes it in place, and
        // updateRow stores it from there.
        auto& walked = *static_cast<WRK2::Record*>(walk.record());
        if (!pass.reads.empty()) {
            std::vector<ReadField> reads = pass.reads;
            // The member lists only the fields it needs itself. These three are added because
            // `skipped` and `post` read or change them for each row.
            reads.insert(reads.end(), {WRK2::SELECTED, WRK2::POSTED, WRK2::Rejections});
            walk.walkReads(reads);
        }
        walk.clear();
        if (pass.walk == PassWalk::Marked) {
            // The mark is the first part of this key, so setting it and fixing one part limits the
            // walk to marked rows.
            walked.SELECTED = 1;
            walk.walkForUpdate(WRK2::SELECTEDK, 1);
        } else {
            // No key part is fixed, so the whole table is walked, in row number or sort text
            // order.
            walk.walkForUpdate(pass.walk == PassWalk::RowKey ? WRK2::INTNUMBK : WRK2::STRSORTK, 0);
        }
        for (;;) {
            if (const int rc = walk.next(); rc != 0) {
                // NoRecord is the normal end of the walk; only other codes are reported.
                if (rc != ErrorCode::NoRecord)
                    common::GLOBALERRORHANDLER(ctx, pass.procedure, pass.firstStep + 1, 1, rc, "WRKTAB02",
                                               ErrorManager::lastError().text, "Unable to Read Work Table record");
                break;
            }
            if (!takes(walked)) continue;
            post(walked);
            updateRow(ctx, pass.procedure, pass.firstStep + 2, walk);
        }
    } else {
        auto row = ctx.access<WRKTAB02>();
        WRK2::Record r;
        // The export's rows of one kind, taken before any changes.
        for (const std::int64_t rowid : rowsOfKind(ctx, pass)) {
            fetchRow(ctx, pass.procedure, pass.firstStep + 1, row.manager(), rowid);
            if (!takes(row.rec())) continue;
            // The member's checks and writes may read other rows of the work
            // table through the shared buffer, so they work on a copy that is
            // put back over this row afterwards.
            r = row.rec();
            post(r);
            // Read again only where the member moved the buffer to another row.
            if (row->currentRowid() != rowid) fetchRow(ctx, pass.procedure, pass.firstStep + 1, row.manager(), rowid);
            row.rec() = std::move(r);
            updateRow(ctx, pass.procedure, pass.firstStep + 2, row.manager());
        }
    }
    // Runs after the last row, still inside the scope, so a refusal undoes the whole pass. The
    // counts in `outcome` keep what was done before the rollback, so the caller must look at
    // `rolledBack` before it reports them.
    if (pass.beforeCommit && !pass.beforeCommit(ctx)) {
        scope.rollback();
        outcome.rolledBack = true;
    } else {
        common::commitOrHalt(scope, ctx, pass.procedure, pass.firstStep + 3, pass.tables);
    }
    // Resets the indicator after a commit and after a rollback alike.
    if (pass.progress) pass.progress(0);
    return outcome;
}

std::uint32_t changeWorkRows(DataContext& ctx, std::string_view procedure, std::uint16_t step,
                             const std::vector<ColumnChange>& changes, const RowsWhere& where,
                             const TableManager::BlockDone& eachBlock)
{
    TableManager& rows = ctx.manager(WRKTAB02::decl());
    const std::int64_t changed = eachBlock ? rows.changeRows(changes, where, eachBlock) : rows.changeRows(changes, where);
    if (changed < 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, ErrorManager::lastError().code, "WRKTAB02",
                                   ErrorManager::lastError().text, "Unable to Update Work Table record");
    // A negative result means failure and must not be cast: -1 would turn into 4294967295 changed
    // rows. Zero simply means that no row matched.
    return changed < 0 ? 0 : static_cast<std::uint32_t>(changed);
}

std::uint32_t markRows(DataContext& ctx, std::string_view procedure, MarkCommand command, std::string_view kind,
                       const TableManager::BlockDone& eachBlock)
{
    // The kind "CNT" affects only the step numbers reported, not which rows are marked.
    const bool cancellations = command == MarkCommand::SelectKind && kind == "CNT";
    // The scope and its commit report this step and the change the next one: 3 and 4 for selecting
    // all, 6 and 7 for deselecting, 9 and 10 for a kind, 11 and 12 for "CNT".
    const std::uint16_t scopeStep = command == MarkCommand::SelectAll     ? 3
                                    : command == MarkCommand::DeselectAll ? 6
                                    : cancellations                       ? 11
                                                                          : 9;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, scopeStep, "WRKTAB02");
    // Only pending rows are selected; the kind's rows as their key holds them.
    std::vector<CursorCondition> where;
    // Deselecting adds no condition, so it clears the mark on posted and refused rows as well.
    if (command != MarkCommand::DeselectAll) where.emplace_back(WRK2::POSTED, Compare::Equal, std::int64_t{kPending});
    if (command == MarkCommand::SelectKind)
        where.emplace_back(WRK2::PRODGROUP, Compare::Equal, std::string(clip(assignString(kind, 8))));
    const std::uint32_t changed =
        changeWorkRows(ctx, procedure, static_cast<std::uint16_t>(scopeStep + 1),
                       {ColumnChange(WRK2::SELECTED, std::int64_t{command == MarkCommand::DeselectAll ? 0 : 1})},
                       RowsWhere{{where}}, eachBlock);
    common::commitOrHalt(scope, ctx, procedure, scopeStep, "WRKTAB02");
    return changed;
}

// True only when the row was written. A row that cannot be read, one already in the wanted state,
// and a row to be selected that is no longer pending all give false; a mark can be taken off in
// any state.
bool markRow(DataContext& ctx, std::string_view procedure, std::int64_t rowid, bool selected)
{
    auto row = ctx.access<WRKTAB02>();
    if (row->fetchRowid(rowid) != 0) return false;
    WRK2::Record& r = row.rec();
    if (selected && r.POSTED != kPending) return false;
    if (r.SELECTED == (selected ? 1 : 0)) return false;
    r.SELECTED = selected ? 1 : 0;
    updateRow(ctx, procedure, 3, row.manager());
    return true;
}

bool toggleRow(DataContext& ctx, std::string_view procedure, std::int64_t rowid)
{
    auto row = ctx.access<WRKTAB02>();
    if (row->fetchRowid(rowid) != 0) return false;
    // The new mark is worked out from the row just read, and markRow then reads the row again.
    // Toggling an unmarked row that is posted or refused therefore changes nothing and returns
    // false.
    return markRow(ctx, procedure, rowid, row.rec().SELECTED == 0);
}

RowCounts countRows(DataContext& ctx, std::string_view kind)
{
    // The kind's rows along its key, their mark and state alone: the counts
    // under a list of 100,000 rows come in one pass, holding none of them.
    RowCounts counts;
    // The order matters below: integer(0) is the mark and integer(1) the state.
    const FieldId fields[] = {WRK2::SELECTED, WRK2::POSTED};
    const SqlValue equal[] = {std::string(kind)};
    KeyOrderScan rows(ctx, WRKTAB02::decl(), WRK2::PRODGROUPIDENNUMBK, fields, equal);
    while (rows.next()) {
        ++counts.rows;
        // The counts overlap: a row both marked and posted raises each of them, so they need not
        // add up to `rows`.
        if (rows.integer(0) != 0) ++counts.selected;
        if (rows.integer(1) == kPosted) ++counts.posted;
    }
    // Counts of the rows read before a read failed would disagree with the list.
    if (rows.failed())
        common::GLOBALERRORHANDLER(ctx, "countRows", 1, 1, ErrorCode::DataError, "WRKTAB02",
                                   ErrorManager::lastError().text, "Unable to Read Work Table record");
    return counts;
}

}  // namespace vlk::batch
