/*
 * Recounts each stock header's usage figures from the sire's matings and writes back those that
 * differ. After the user agrees, one write scope covers the whole walk: rowids are collected, then
 * each header is fetched, counted, compared and, if needed, updated. A single cache of
 * impregnation codes serves all sires of the run. Only reaching the commit keeps the updates, and
 * the closing message follows once the scope is gone.
 */
#include "batch/groups/semenusage.h"

#include <map>
#include <string>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kSemenUsageTables = "ADCSS01A";

// A result without a date, or a date without a result, does not count as a conception.
bool pregnant(const ADOES::Record& m)
{
    return !m.PDDATE.isNull() && m.PDRESULT != 0;
}

// Adds one mating to the totals by its code. A 007 with 2 straws raises both used and
// usedForFlushing by 2 but is no AI conception, even when pregnant. A pregnant 003 with 1 straw
// adds 1 to used and 1 to aiConceptions. A 004 counts as a transfer and leaves the straws alone;
// other codes change nothing.
void add(SemenUsage& u, std::string_view code, const ADOES::Record& m)
{
    const bool insemination = code == "003" || code == "006" || code == "007" || code == "008";
    if (insemination) u.used = u.used + m.NOSTRAWS;
    if (code == "007") u.usedForFlushing = u.usedForFlushing + m.NOSTRAWS;
    if (insemination && code != "007" && pregnant(m)) ++u.aiConceptions;
    if (code == "004") {
        ++u.transfers;
        if (pregnant(m)) ++u.transferConceptions;
    }
}

// The impregnation codes are few: each is read once a run.
class ImpregnationCodes {
public:
    explicit ImpregnationCodes(DataContext& ctx) : ctx_(ctx) {}
    // The reference stays valid for the object's lifetime, since a std::map does not move its
    // entries when others are inserted. A code with empty data is cached too.
    const std::string& operator()(std::uint16_t number)
    {
        auto it = codes_.find(number);
        if (it == codes_.end()) it = codes_.emplace(number, common::GetExtSystemCodeData(ctx_, number)).first;
        return it->second;
    }

private:
    DataContext& ctx_;
    std::map<std::uint16_t, std::string> codes_;
};

// The sire's matings read in one query, apart from the table's buffer; a read
// that fails ends the procedure rather than count part of them.
SemenUsage count(DataContext& ctx, std::uint32_t sire, ImpregnationCodes& codes)
{
    SemenUsage u;
    ADOES::Record m;
    auto matings = ctx.access<ADREP02A>();
    const int rc = matings->readAllOfEach(ADOES::SIRENUMBK.index, {std::int64_t{sire}}, &m, [&](std::size_t) {
        // Matings without a date or an impregnation code count for nothing, and leaving early
        // spares the code lookup.
        if (m.MATDATE.isNull() || m.IMPREGNATION == 0) return;
        add(u, codes(m.IMPREGNATION), m);
    });
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, SemenUsageProcedure, 3, 1, rc, ADREP02A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Read Reproduction Record");
    return u;
}

// Compares the same five fields that recalculate assigns; a figure added to one must be added to
// the other, or a stale header would pass as right.
bool agrees(const ADSSH::Record& h, const SemenUsage& u)
{
    return h.SEMUSED == u.used && h.SEMUSEDEF == u.usedForFlushing && h.EMBRYOTRP == u.transfers &&
           h.POSCONAI == u.aiConceptions && h.POSCONET == u.transferConceptions;
}

}  // namespace

SemenUsage countSemenUsage(DataContext& ctx, std::uint32_t sire)
{
    ImpregnationCodes codes(ctx);
    return count(ctx, sire, codes);
}

namespace {

RecalculationResult recalculate(DataContext& ctx, UserPort& port)
{
    // Starts as Cancelled, so leaving the loop early already reports the right outcome; Done is
    // set only after the commit.
    RecalculationResult result{RecalculationOutcome::Cancelled, 0};
    auto headers = ctx.access<ADCSS01A>();
    ProgressScope progress(port, SemenUsageCaption, headers->recordCount());
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, SemenUsageProcedure, 1, kSemenUsageTables);
    // Declared outside the loop so that the codes read for one sire serve the next.
    ImpregnationCodes codes(ctx);
    std::int64_t done = 0;
    // The headers' rowids first, each header read in its turn: a walk along
    // the key would read ahead again after every header written.
    const std::vector<std::int64_t> rowids = common::rowidsOrHalt(headers.manager(), ADSSH::ANIMNUMBK.index, {},
                                                                  SemenUsageProcedure, 2,
                                                                  "Unable to Read Semen Stock Header Record");
    for (const std::int64_t rowid : rowids) {
        // Returning here skips the commit, so headers already updated in this scope go back to
        // what they were.
        if (!progress.step(++done, "Re-Calculate Semen Usage Statistics")) return result;
        if (const int rc = headers->fetchRowid(rowid); rc != 0)
            common::GLOBALERRORHANDLER(ctx, SemenUsageProcedure, 2, 1, rc, ADCSS01A_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to Read Semen Stock Header Record");
        // A reference into the table's own buffer: the assignments below are what tryUpdate
        // writes. The count reads matings through another table's access, so this header stays in
        // place meanwhile.
        ADSSH::Record& h = headers.rec();
        const SemenUsage u = count(ctx, h.ANIMNUMB, codes);
        // A header left alone still counts as walked, but not as written.
        if (agrees(h, u)) continue;
        h.SEMUSED = u.used;
        h.SEMUSEDEF = u.usedForFlushing;
        h.EMBRYOTRP = u.transfers;
        h.POSCONAI = u.aiConceptions;
        h.POSCONET = u.transferConceptions;
        if (const int rc = headers->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, SemenUsageProcedure, 2, 1, rc, ADCSS01A_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to Update Semen Stock Header Record");
        ++result.written;
    }
    common::commitOrHalt(scope, ctx, SemenUsageProcedure, 1, kSemenUsageTables);
    result.outcome = RecalculationOutcome::Done;
    result.walked = done;
    return result;
}

}  // namespace

RecalculationResult ReCalculateSemenUsedStatistics(DataContext& ctx)
{
    UserPort& port = ctx.errors().port();
    if (!port.askYesNo(SemenUsageQuestion, "Warning/Question", false)) return {};
    // The write scope lives inside this call, so it has ended before the message waits for the
    // user.
    const RecalculationResult result = recalculate(ctx, port);
    tellRecalculation(port, result, semenUsageDoneText(result), SemenUsageCancelledText);
    return result;
}

void tellRecalculation(UserPort& port, const RecalculationResult& result, std::string_view doneText,
                       std::string_view cancelledText)
{
    if (result.outcome == RecalculationOutcome::Declined) return;
    port.notify(result.outcome == RecalculationOutcome::Done ? doneText : cancelledText,
                RecalculationClosingCaption, Icon::Information);
}

std::string semenUsageDoneText(const RecalculationResult& result)
{
    return std::to_string(result.walked) + " Sires with Semen Statistic Records were Re-Calculated:\r" +
           std::to_string(result.written) + " Semen Stock Header Records were Updated!";
}

}  // namespace vlk::batch
