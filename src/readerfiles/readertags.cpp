#include "readerfiles/readertags.h"

#include <optional>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "readerfiles/blockcommits.h"
#include "readerfiles/headedcsv.h"
#include "readerfiles/importerrorlog.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kReaderTagsProc = kReaderTagsProcedure;
constexpr std::string_view kTables = "ADATA01A,WRKTAB01";
constexpr int kBlock = kReaderTagBlock;

// Inside the caller's scope, so that the file's rows stand with it or not at all.
void clearEveryTag(DataContext& ctx)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a->setOrder(ADAMD::ANIMNUMBK);
    while (a->next() == 0) {
        if (clip(a.rec().ELTNUMB).empty()) continue;
        a.rec().ELTNUMB = std::string();
        if (const int rc = a->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kReaderTagsProc, 2, 1, rc, "ADATA01A", common::readErrorText(ctx, rc),
                                       "Unable to Update Master Animal Record");
    }
}

bool openTagFile(HeadedCsvFile& f, const std::filesystem::path& file, ReaderTagImport& result)
{
    if (f.open(file) && f.findHeadings({{"VID", "EID"}, {}, false, 5, 80})) return true;
    result.fileError = f.error();
    return false;
}

// The row's refusal, or empty when it was taken (or needed nothing).
std::string takeTag(DataContext& ctx, const std::string& vid, const std::string& eid, ReaderTagCounts& counts,
                    std::string& identity)
{
    identity = vid;
    if (vid.empty()) {
        identity.clear();
        return "A VID Number was Not Supplied (" + eid + ")";
    }
    if (eid.empty()) return "A RFID Number was Not Supplied";
    if (!isAllDigits(eid)) return "The RFID Tag Number is not Numeric: " + eid;
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().IDENNUMB = vid;
    if (a->fetch(ADAMD::IDENNUMBK) != 0) {
        identity.clear();
        return "Cannot Locate an Animal with VID Number: " + vid + " (" + eid + ")";
    }
    if (clip(a.rec().ELTNUMB) == eid) return {};
    auto other = ctx.access<ZADATA01AZ>();
    other->clear();
    other.rec().ELTNUMB = eid;
    if (other->fetch(ADAMDZ::ELTNUMBK) == 0)
        return "Duplicate Electronic (RFID Tag) Number: " + eid + " (" + std::string(clip(other.rec().IDENNUMB)) + ")";
    a.rec().ELTNUMB = eid;
    if (const int rc = a->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kReaderTagsProc, 5, 1, rc, "ADATA01A", common::readErrorText(ctx, rc),
                                   "Unable to Update Master Animal Record");
    ++counts.updated;
    return {};
}

void takeRow(DataContext& ctx, HeadedCsvFile& f, ReaderTagImport& result)
{
    ++result.counts.read;
    std::string identity;
    const std::string refusal = takeTag(ctx, f.value("VID", 14), f.value("EID", 24), result.counts, identity);
    if (refusal.empty()) return;
    addImportError(ctx, {0, identity, refusal, {}}, kReaderTagsProc, 6, 7);
    ++result.counts.skipped;
}

// Every tag cleared and the file's tags written in one scope, so that a file
// that fails now (changed since it was read through) changes nothing.
void replaceEveryTag(DataContext& ctx, HeadedCsvFile& f, ReaderTagImport& result,
                     const std::function<void(int)>& progress)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kReaderTagsProc, 1, kTables);
    clearEveryTag(ctx);
    int row = 0;
    while (f.next()) {
        if (progress) progress(row = (row + 1) % kBlock);
        takeRow(ctx, f, result);
    }
    if (f.failed()) {
        result.fileError = unreadableFileText(f.error());
        result.counts = {};
        return;  // rolled back: every tag as it was
    }
    common::commitOrHalt(scope, ctx, kReaderTagsProc, 1, kTables);
}

}  // namespace

ReaderTagImport importReaderTags(DataContext& ctx, const std::filesystem::path& file, bool clearAll,
                                 const std::function<void(int)>& progress)
{
    ReaderTagImport result;
    HeadedCsvFile f;
    if (!openTagFile(f, file, result)) return result;
    result.headingsFound = true;
    // The whole file is read through first: one that cannot be read to its
    // end changes no tag, with either option.
    if (!f.readsThrough()) {
        result.fileError = unreadableFileText(f.error());
        return result;
    }
    const PageCacheHold caches = ctx.db().holdPageCaches(Database::ImportPageCacheKiB);
    // The blocks are savepoints of the run's one scope: a cancel leaves every
    // tag and the error log as they were.
    WriteScope whole(ctx);
    common::haltUnlessStarted(whole, ctx, kReaderTagsProc, 7, kTables);
    common::EMPTYWORKTABLE01(ctx, kReaderTagsProc);
    if (clearAll) {
        replaceEveryTag(ctx, f, result, progress);
    } else {
        BlockCommits blocks(ctx, Writes::DataSet, kReaderTagsProc, 3, 4, kTables, kBlock);
        while (f.next()) {
            const int block = blocks.nextRow();
            if (progress) progress(block);
            takeRow(ctx, f, result);
        }
        blocks.finish();
        if (f.failed()) result.fileError = unreadableFileText(f.error());
    }
    if (progress) progress(0);
    common::commitOrHalt(whole, ctx, kReaderTagsProc, 8, kTables);
    return result;
}

}  // namespace vlk::readerfiles
