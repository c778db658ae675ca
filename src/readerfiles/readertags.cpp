#include "readerfiles/readertags.h"

#include <optional>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "readerfiles/blockcommits.h"
#include "readerfiles/headedcsv.h"
#include "readerfiles/importerrorlog.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProc = kReaderTagsProcedure;
constexpr std::string_view kTables = "ADATA01A,WRKTAB01";
constexpr int kBlock = 128;

void clearEveryTag(DataContext& ctx)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProc, 1, kTables);
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a->setOrder(ADAMD::ANIMNUMBK);
    while (a->next() == 0) {
        if (clip(a.rec().ELTNUMB).empty()) continue;
        a.rec().ELTNUMB = std::string();
        if (const int rc = a->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kProc, 2, 1, rc, "ADATA01A", common::readErrorText(ctx, rc),
                                       "Unable to Update Master Animal Record");
    }
    common::commitOrHalt(scope, ctx, kProc, 1, kTables);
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
        common::GLOBALERRORHANDLER(ctx, kProc, 5, 1, rc, "ADATA01A", common::readErrorText(ctx, rc),
                                   "Unable to Update Master Animal Record");
    ++counts.updated;
    return {};
}

}  // namespace

ReaderTagImport importReaderTags(DataContext& ctx, const std::filesystem::path& file, bool clearAll,
                                 const std::function<void(int)>& progress)
{
    ReaderTagImport result;
    HeadedCsvFile f;
    if (!f.open(file)) {
        result.fileError = f.error();
        return result;
    }
    if (!f.findHeadings({{"VID", "EID"}, {}, false, 5, 80})) {
        result.fileError = f.error();
        return result;
    }
    result.headingsFound = true;
    common::EMPTYWORKTABLE01(ctx, kProc);
    if (clearAll) clearEveryTag(ctx);
    BlockCommits blocks(ctx, Writes::DataSet, kProc, 3, 4, kTables, kBlock);
    while (f.next()) {
        const int block = blocks.nextRow();
        if (progress) progress(block);
        ++result.counts.read;
        std::string identity;
        const std::string refusal = takeTag(ctx, f.value("VID", 14), f.value("EID", 24), result.counts, identity);
        if (refusal.empty()) continue;
        addImportError(ctx, {0, identity, refusal, {}}, kProc, 6, 7);
        ++result.counts.skipped;
    }
    blocks.finish();
    if (f.failed()) result.fileError = f.error();
    if (progress) progress(0);
    return result;
}

}  // namespace vlk::readerfiles
