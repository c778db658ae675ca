/*
 * Takes a result file from its first look to applied rows in two passes, so that a damaged file is
 * found out before a table is touched. openResultFile shows the first record to the caller, reads
 * the rest and reopens the file; applyInBlocks then pulls the records again through
 * ResultFile::next and hands each to the caller's function inside nested write scopes. ImportLog
 * appends its entries to a scratch file as length-prefixed fields, and its byte and row counts
 * alone say how much of that file is valid. The remaining functions build the log row and the
 * texts.
 */
#include "exchange/resultimport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>

#include "batch/groups/spilledrows.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/csvfile.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/scratchfile.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::exchange {

using namespace dict;

bool ResultFile::open(const std::filesystem::path& file)
{
    path_ = file;
    blanksDue_ = 0;
    held_.reset();
    return reader_.open(file);
}

bool ResultFile::next(ResultRecord& record)
{
    // Reads ahead by one record, because the reader tells of blank lines only once it has passed
    // them. With two blank lines before a record, the calls return empty, empty, then the held
    // record. The read waits until both the blanks and the held record are used up, or a record
    // would be overwritten unseen.
    if (blankLines_ && blanksDue_ == 0 && !held_) {
        ResultRecord read;
        const bool more = reader_.next(read);
        blanksDue_ = reader_.blankLinesBefore();
        if (more) held_ = std::move(read);
    }
    if (blanksDue_ > 0) {
        --blanksDue_;
        record.assign(fields_, std::string());
        return true;
    }
    if (blankLines_) {
        if (!held_) return false;
        record = std::move(*held_);
        held_.reset();
    } else if (!reader_.next(record)) {
        return false;
    }
    // Short records are padded with empty fields and long ones cut, so a caller may index any
    // field below `fields_` without checking the size.
    record.resize(fields_);
    for (std::string& f : record)
        if (f.size() > width_) f.resize(width_);
    return true;
}

// Goes straight to the reader, not through next(), so blank lines are not steps of the progress.
// The file is opened again only if no read failed, which leaves the reader's error in place for
// error().
bool ResultFile::readThrough(WorkerProgress* progress)
{
    ResultRecord record;
    while (reader_.next(record))
        if (progress) progress->step();
    blanksDue_ = 0;
    held_.reset();
    return !reader_.failed() && reader_.open(path_);
}

bool openResultFile(ResultFile& file, const std::filesystem::path& path,
                    const std::function<bool(const ResultRecord& first)>& heading, WorkerProgress* progress)
{
    if (!file.open(path)) return false;
    ResultRecord first;
    // An empty file skips the heading check and is still accepted; only a failed read is refused
    // here.
    if (file.next(first)) {
        if (!heading(first)) return false;
    } else if (file.failed()) {
        return false;
    }
    return file.readThrough(progress);
}

std::string unreadableImportFile(const std::filesystem::path& path, std::string_view why)
{
    return "The Selected Import File:\r\r" + path.string() + "\r\rcannot be read: " + std::string(why)
           + "\r\rNothing was Imported.";
}

// Runs one outer scope around a chain of inner ones. The outer scope has to start before the work
// table is emptied, so that abandoning the run brings the old rows back too, and it commits only
// after the last inner scope is committed and destroyed.
void applyInBlocks(DataContext& ctx, std::string_view procedure, std::string_view tables, ResultFile& records,
                   const std::function<void(const ResultRecord&)>& apply, WorkerProgress* progress)
{
    // Declared first and so destroyed last: the hold outlives both scopes, even when an exception
    // unwinds them.
    const PageCacheHold caches = ctx.db().holdPageCaches(Database::ImportPageCacheKiB);
    // The blocks are savepoints of the run's one scope: a cancel leaves every
    // record, and the result log rows, as they were before the run.
    WriteScope whole(ctx);
    common::haltUnlessStarted(whole, ctx, procedure, 3, tables);
    common::EMPTYWORKTABLE02(ctx, procedure);
    if (progress) progress->cycleAt(100);
    auto scope = std::make_unique<WriteScope>(ctx);
    common::haltUnlessStarted(*scope, ctx, procedure, 3, tables);
    std::uint32_t read = 0;
    ResultRecord record;
    while (records.next(record)) {
        // The commit comes before the hundredth record read is applied. The first block therefore
        // applies 99 records; the hundredth opens the next block with the counter at 0, and that
        // block runs to record 199.
        if (++read == 100) {
            read = 0;
            common::commitOrHalt(*scope, ctx, procedure, 4, tables);
            // The new scope is constructed before the assignment destroys the old one, so the old
            // one must already be committed at this point.
            scope = std::make_unique<WriteScope>(ctx);
            common::haltUnlessStarted(*scope, ctx, procedure, 4, tables);
        }
        if (progress) progress->moveTo(static_cast<int>(read));
        apply(record);
    }
    common::commitOrHalt(*scope, ctx, procedure, 4, tables);
    scope.reset();
    if (progress) progress->reset();
    common::commitOrHalt(whole, ctx, procedure, 4, tables);
}

// Takes the next number by stepping back from the largest possible key: a highest row of 41 gives
// 42, and an empty table gives 1. A failed read or insert goes to the error handler with a step
// number of its own.
void addResultLogRow(DataContext& ctx, std::string_view procedure, std::string_view kind, std::string_view description,
                     std::string_view identity, Date date)
{
    std::uint32_t last = 0;
    {
        auto highest = ctx.access<WRK02TAB>();
        highest->clear();
        highest.rec().INTNUMB = 0xFFFFFFFFu;
        highest->setPosition(WRK2Z::INTNUMBK);
        if (const int rc = highest->previous(); rc == 0)
            last = highest.rec().INTNUMB;
        else if (rc != ErrorCode::NoRecord)
            common::GLOBALERRORHANDLER(ctx, procedure, 12, 1, rc, "WRK02TAB", ErrorManager::lastError().text,
                                       "Unable to Read Work Table record");
    }
    auto w = ctx.access<WRKTAB02>();
    w->clear();
    w.rec().INTNUMB = last + 1;
    w.rec().PRODGROUP = std::string(kind);
    w.rec().PGDESC = std::string(description);
    w.rec().SYSCODE01 = "A";
    w.rec().IDENNUMB = std::string(identity);
    w.rec().LAMBDATE = date;
    // An invalid date keeps the eight zeros, so the sort text has the same shape either way. Kind
    // "LN", 5 March 2024 and identity "123" give "LN-20240305-123".
    char ymd[9] = "00000000";
    if (date.isValid()) std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", date.year(), date.month(), date.day());
    w.rec().STRSORT = std::string(kind) + "-" + ymd + "-" + std::string(clip(identity));
    if (const int rc = w->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 13, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
}

std::string importSummary(std::uint32_t received, std::string_view updated, std::uint32_t accepted,
                          std::size_t rejected)
{
    return "Import Records Received\t= " + std::to_string(received) + "\r" + std::string(updated) + "\t= "
           + std::to_string(accepted) + "\rRejected Records\t\t= " + std::to_string(rejected);
}

// The handler keeps a reference to `ctx` and a view of `procedure`, not copies; both must live as
// long as the log can still be added to, also after the log has been moved.
ImportLog::ImportLog(DataContext& ctx, std::string_view procedure)
    : folder_(scratchFolder(ctx.db())), failed_([&ctx, procedure](const std::string& why) {
          common::GLOBALERRORHANDLER(ctx, procedure, 11, 1, ErrorCode::AccessDenied, "Que:ErrLog", why,
                                     "Unable to Add Memory Queue record");
      })
{
}

namespace {

// Writes the length as eight bytes in the machine's own order, then the text, so a field may hold
// any byte, line breaks included. "AB" takes ten bytes.
void putField(std::string& out, const std::string& text)
{
    const std::uint64_t length = text.size();
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out += text;
}

// The log's file read from its start through a buffer of its own.
class LogReader {
public:
    // A read from the start expects to go through the whole log and takes a 64 KiB buffer; a read
    // from a later offset fetches a single row, for which 512 bytes are set aside.
    LogReader(ScratchFile& file, std::uint64_t end, std::uint64_t from = 0)
        : file_(file), end_(end), in_(from, end, from == 0 ? std::size_t{64} << 10 : std::size_t{512})
    {
    }
    bool field(std::string& text)
    {
        std::uint64_t length = 0;
        // A length greater than the log itself can only be damage; it is refused before resize()
        // would try to allocate it.
        if (!in_.take(file_, &length, sizeof length) || length > end_) return false;
        text.resize(static_cast<std::size_t>(length));
        return in_.take(file_, text.data(), text.size());
    }

private:
    ScratchFile& file_;
    std::uint64_t end_;
    ScratchReader in_;
};

}  // namespace

// Builds the whole row in memory and writes it at `bytes_`. The counts move on only after the
// write succeeds, so a row written in part lies beyond what the readers look at.
void ImportLog::push_back(const ImportLogEntry& entry)
{
    if (!file_) file_ = std::make_unique<ScratchFile>(folder_);
    std::string row;
    row.reserve(2 * sizeof(std::uint64_t) + entry.identity.size() + entry.message.size());
    putField(row, entry.identity);
    putField(row, entry.message);
    if (!file_->write(bytes_, row.data(), row.size())) {
        // What the file holds stays its whole rows; the log keeps no row
        // anywhere else.
        const std::string why = file_->why();
        // A log made without a context has no handler and goes directly to the throw.
        if (failed_) failed_(why);
        throw std::system_error(file_->error(), std::generic_category(), why);
    }
    bytes_ += row.size();
    ++rows_;
}

// Rows are handed over as they are read, so the caller may already have received some when this
// returns false.
bool ImportLog::forEach(const std::function<void(ImportLogEntry&&)>& row) const
{
    if (rows_ == 0) return true;
    LogReader reader(*file_, bytes_);
    for (std::uint64_t n = 0; n < rows_; ++n) {
        ImportLogEntry entry;
        if (!reader.field(entry.identity) || !reader.field(entry.message)) return false;
        row(std::move(entry));
    }
    return true;
}

namespace {

// Where a row of the log stands, under the start of its identity: what the
// sort moves about in place of the rows themselves.
struct LogKey {
    char identity[32];
    std::uint64_t at;
};
// Compares the bytes as unsigned values over the full 32. The zero padding puts a shorter identity
// before a longer one that starts with it: "AB" before "ABC".
struct ByIdentity {
    bool operator()(const LogKey& a, const LogKey& b) const
    {
        return std::memcmp(a.identity, b.identity, sizeof a.identity) < 0;
    }
};

}  // namespace

// Makes a first pass to collect a small key and the offset of each row, sorts the keys, then
// fetches each row by its offset.
bool ImportLog::forEachByIdentity(const std::function<bool(ImportLogEntry&&)>& row, std::string& why) const
{
    why.clear();
    if (rows_ == 0) return true;
    batch::SpilledRows<LogKey, ByIdentity> keys(folder_);
    {
        LogReader reader(*file_, bytes_);
        std::uint64_t at = 0;
        for (std::uint64_t n = 0; n < rows_; ++n) {
            ImportLogEntry entry;
            if (!reader.field(entry.identity) || !reader.field(entry.message)) {
                why = file_->why();
                return false;
            }
            LogKey key{};
            std::memcpy(key.identity, entry.identity.data(), std::min(entry.identity.size(), sizeof key.identity));
            key.at = at;
            keys.push(key);
            // Must match the layout push_back writes: two eight-byte lengths and both texts. An
            // identity of 5 bytes and a message of 20 put the next row 41 bytes on.
            at += 2 * sizeof(std::uint64_t) + entry.identity.size() + entry.message.size();
        }
    }
    batch::SpilledRows<LogKey, ByIdentity>::Sorted sorted(keys);
    std::uint64_t read = 0;
    for (LogKey key{}; sorted.next(key); ++read) {
        LogReader at(*file_, bytes_, key.at);
        ImportLogEntry entry;
        if (!at.field(entry.identity) || !at.field(entry.message)) {
            why = file_->why();
            return false;
        }
        // A stop asked for by the caller counts as success and skips the row count check below,
        // which would otherwise take the unread rows for a failure.
        if (!row(std::move(entry))) return true;
    }
    if (sorted.failed() || read != rows_) {
        why = sorted.failed() ? sorted.why() : file_->why();
        return false;
    }
    return true;
}

std::vector<ImportLogEntry> ImportLog::rows() const
{
    std::vector<ImportLogEntry> all;
    forEach([&](ImportLogEntry&& entry) { all.push_back(std::move(entry)); });
    return all;
}

std::string leftClipped(std::string_view text)
{
    return std::string(clip(trimmed(text)));
}

bool numericText(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Works on the text, so a number of any length passes without overflow: "0042" gives "42", and
// "000" or an empty text gives "0".
std::string wholeNumber(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

}  // namespace vlk::exchange
