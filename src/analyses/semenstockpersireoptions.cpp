/*
 * Checks the period, lists the sires used in it in WRKTAB09, keeps their selection marks, and
 * compiles the marked sires into WRKTAB08 and WRKTAB02. The list has to be built before marks or
 * statistics, because the compile takes its sires from the rows whose SELECTED is 1. List and
 * compile share one walk over a sire's matings, so both judge an insemination by the same dates
 * and codes. Marks are written in scopes of their own, while the two compiles gather their rows
 * through CompileRows and commit at the end.
 */
#include "analyses/semenstockpersireoptions.h"

#include <functional>
#include <string>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/analyses/semenstockprints.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

// An empty start is accepted here and left to semenPrintRefusal. The future test comes first, so a
// start that is both in the future and after the end is cleared rather than set to the end. A
// start equal to today or to the end passes.
std::optional<SemenPeriodRefusal> semenStartLeft(Date start, Date end, Date today)
{
    if (start.isNull()) return std::nullopt;
    if (start > today) return SemenPeriodRefusal{"The Start Date Cannot be a Date in the Future", Date()};
    if (!end.isNull() && start > end) return SemenPeriodRefusal{"The Start Date Cannot be After the End Date", end};
    return std::nullopt;
}

// Mirrors semenStartLeft: the future test wins again, and an end on the start date is a valid
// period of one day.
std::optional<SemenPeriodRefusal> semenEndLeft(Date start, Date end, Date today)
{
    if (end.isNull()) return std::nullopt;
    if (end > today) return SemenPeriodRefusal{"The End Date Cannot be a Date in the Future", Date()};
    if (!start.isNull() && end < start) return SemenPeriodRefusal{"The End Date Cannot be Before the Start Date", start};
    return std::nullopt;
}

// The order of the tests decides the focus: an empty list or start sends it to the start date even
// when the end is empty too, and the selection is looked at only once the list and both dates are
// there.
std::optional<SemenPrintRefusal> semenPrintRefusal(Date start, Date end, std::uint32_t listed, std::uint16_t selected)
{
    using Focus = SemenPrintRefusal::Focus;
    if (listed == 0 || start.isNull()) return SemenPrintRefusal{NoInseminationsText, "Warning...", Focus::Start};
    if (end.isNull()) return SemenPrintRefusal{NoInseminationsText, "Warning...", Focus::End};
    if (selected == 0) return SemenPrintRefusal{NoSireSelectedText, "Warning...", Focus::List};
    return std::nullopt;
}

namespace {

// The impregnation codes that count as use of semen here; countInsemination later parts "007" from
// the other two.
bool semenService(std::string_view code)
{
    return code == "003" || code == "006" || code == "007";
}

// The sire's inseminations of the period, newest mating first along his key;
// each mating read is a step of the bar, where Cancel stops the walk.
template <class Each>
void inseminations(DataContext& ctx, CodeNames& codes, WorkerProgress& progress, std::uint32_t sire, Date start,
                   Date end, Each each)
{
    auto matings = ctx.access<ADREP02A>();
    matings->clear();
    matings.rec().SIRENUMB = sire;
    // The range holds the first key field, the sire, so the walk ends after his last mating.
    matings->setRange(ADOES::SIRENUMBK, 1);
    while (matings->next() == 0) {
        progress.step();
        const ADOES::Record& m = matings.rec();
        // Both ends of the period belong to it: a mating on the start or the end date counts.
        // Matings without a date or an impregnation code are passed over before their code is
        // looked up.
        if (m.MATDATE.isNull() || m.IMPREGNATION == 0 || m.MATDATE < start || m.MATDATE > end) continue;
        const std::string& code = codes.code(m.IMPREGNATION);
        // The callback steers the walk: false ends it at once, true goes on to the next
        // insemination.
        if (semenService(code) && !each(m, code)) return;
    }
}

// The identity, or blank. Number 0 means no animal is recorded and is no miss; a number that
// cannot be read is noted under the caller's text.
std::string identityOfStockPerSire(DataContext& ctx, std::uint32_t animal, Misses& misses, std::string_view what)
{
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMD::ANIMNUMBK) == 0) return std::string(clip(a.rec().IDENNUMB));
    misses.note(what);
    return {};
}

// Blank both for number 0 and for an operator that cannot be read; unlike the animals, the latter
// is not noted as a miss.
std::string operatorIdentity(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    auto op = ctx.access<GUSER06A>();
    op->clear();
    op.rec().HOPRNUMB = number;
    return op->fetch(GUHOP::HOPRNUMBK) == 0 ? std::string(clip(op.rec().HOPRIDEN)) : std::string();
}

constexpr std::string_view kListRows = "WRKTAB09";
constexpr std::string_view kUpdateMark = "Unable to Update Work File record";

// The mark of the row in `rows`'s buffer written back; a write that fails
// ends the window through the error handler at `step`.
void updateSelected(DataContext& ctx, TableManager& rows, std::uint8_t selected, std::uint16_t step,
                    std::string_view message)
{
    // The cast holds only for a manager of WRKTAB09 with the row already read into its buffer. A
    // row that carries the wanted mark already is not written again.
    auto& r = *static_cast<WRK9::Record*>(rows.record());
    if (r.INTNUMB == 0 || r.SELECTED == selected) return;
    r.SELECTED = selected;
    if (const int rc = rows.tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kSemenStockPerSire, step, 1, rc, kListRows, common::readErrorText(ctx, rc),
                                   message);
}

// One row's mark (Select One, Deselect One, the double click) in a scope of
// its own, halting at `step` when it is not stored.
void markRow(DataContext& ctx, std::int64_t rowid, std::uint16_t step, std::string_view message,
             const std::function<std::uint8_t(std::uint8_t)>& to)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kSemenStockPerSire, step, kListRows);
    auto rows = ctx.access<WRKTAB09>();
    // The new mark is worked out from the stored one, so the same path serves setting and turning
    // over. A row id that is no longer found changes nothing, and the scope is still committed.
    if (rows->fetchRowid(rowid) == 0) updateSelected(ctx, rows.manager(), to(rows.rec().SELECTED), step, message);
    common::commitOrHalt(scope, ctx, kSemenStockPerSire, step, kListRows, message);
}

}  // namespace

CompileOutcome BuildServiceSireSelection(DataContext& ctx, Date start, Date end, WorkerProgress& progress)
{
    CompileOutcome result;
    common::EMPTYWORKTABLE09(ctx, kSemenStockPerSire);
    progress.setText("Build Selection Table of Sires that were used during the Date Range...");
    CodeNames codes(ctx);
    CompileRows rows(ctx, kSemenStockPerSire, 7, "WRKTAB09", progress);
    auto headers = ctx.access<ADCSS01A>();
    auto row = ctx.access<WRKTAB09>();
    std::string missing;
    headers->clear();
    headers->setOrder(ADSSH::ANIMNUMBK);
    while (headers->next() == 0) {
        rows.read();
        const std::uint32_t sire = headers.rec().ANIMNUMB;
        auto animal = ctx.access<ZADATA01AA>();
        animal->clear();
        animal.rec().ANIMNUMB = sire;
        if (animal->fetch(ADAMD::ANIMNUMBK) != 0) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(sire);
            continue;
        }
        const ADAMD::Record a = animal.rec();
        bool used = false;
        // One insemination is enough to list the sire: the callback sets used and returns false,
        // which stops the walk at the first match.
        inseminations(ctx, codes, progress, sire, start, end, [&](const ADOES::Record&, const std::string&) { return !(used = true); });
        if (!used) continue;
        WRK9::Record& w = rows.next(row, 8);
        // Both numbers are the sire's: the compile later reads his stock header by INTNUMB and his
        // matings and purchases by SIRENUMB.
        w.INTNUMB = w.SIRENUMB = sire;
        w.SIREIDEN = a.IDENNUMB;
        w.SIRENAME = a.NAME;
        w.STRSORT = a.IDENNUMB;
        w.SELECTED = 1;
    }
    rows.commit();
    result.rows = rows.added();
    if (!missing.empty())
        result.warnings.push_back("Unable to Read Master Animal record (" + missing + ")\rThese Sires were left out.");
    return result;
}

// Counts along the SELECTED key, stopping at 65535 so that the 16-bit count cannot wrap round to 0
// and look like an empty selection.
std::uint16_t CountSelectedSires(DataContext& ctx)
{
    auto rows = ctx.access<WRKTAB09>();
    rows->clear();
    rows.rec().SELECTED = 1;
    rows->setRange(WRK9::SELECTEDK, 1);
    std::uint16_t n = 0;
    while (rows->next() == 0 && n < 0xFFFF) ++n;
    return n;
}

void markAllSires(DataContext& ctx, bool selected)
{
    // Selecting uses step 2 to start and 3 to write, deselecting 5 and 6, so an error tells which
    // of the two it came from.
    const std::uint16_t write = selected ? 3 : 6;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kSemenStockPerSire, selected ? 2 : 5, kListRows);
    auto rows = ctx.access<WRKTAB09>();
    rows->clear();
    // SELECTED is itself a key field. Walking in physical order keeps the updates from moving rows
    // about in the order being walked.
    rows->setPhysicalOrder();
    while (rows->next() == 0) updateSelected(ctx, rows.manager(), selected ? 1 : 0, write, kUpdateMark);
    common::commitOrHalt(scope, ctx, kSemenStockPerSire, write, kListRows, kUpdateMark);
}

void markSire(DataContext& ctx, std::int64_t rowid, bool selected)
{
    markRow(ctx, rowid, selected ? 1 : 4, kUpdateMark, [selected](std::uint8_t) { return std::uint8_t(selected ? 1 : 0); });
}

void toggleSire(DataContext& ctx, std::int64_t rowid)
{
    // Any mark other than 0 turns to 0, and 0 turns to 1.
    markRow(ctx, rowid, 16, "Unable to Update Work Table record",
            [](std::uint8_t was) { return std::uint8_t(was ? 0 : 1); });
}

namespace {

// The lambs of a positive diagnosis, each in its group of the sire's lamb
// counts (twins are two lambs); the mating's row shows its first lamb's
// gender and, when it was born alive, its identity.
void countLamb(DataContext& ctx, CodeNames& codes, Misses& misses, std::uint32_t mating, WRK8::Record& s,
               WRK2::Record& w)
{
    auto lambings = ctx.access<ADREP01A>();
    lambings->clear();
    lambings.rec().OESNUMB = mating;
    lambings->setRange(ADREP::OESNUMBK, 1);
    for (bool first = true; lambings->next() == 0; first = false) {
        const ADREP::Record l = lambings.rec();
        const std::string gender = codes.code(l.GENDER);
        if (first) w.SYSCODE02 = gender;
        const std::string status = codes.code(l.BRTSTATUS);
        const auto in = [&status](const char* low, const char* high) { return status >= low && status <= high; };
        // The status picks a group of counters and the gender one counter within it. For live
        // lambs u stays null, so a live lamb of gender "000" adds to the total alone.
        std::uint16_t *f = nullptr, *m = nullptr, *u = nullptr, *t = nullptr;
        // The codes are three digits wide, so comparing them as text follows their numeric order.
        // A lamb of status "023" and gender "002" adds one to PROGSTILLT and one to PROGSTILLM.
        if (in("001", "006")) f = &s.PROGALIVEF, m = &s.PROGALIVEM, t = &s.PROGALIVET;
        else if (in("011", "012")) f = &s.PROGABORTF, m = &s.PROGABORTM, u = &s.PROGABORTU, t = &s.PROGABORTT;
        else if (in("021", "026")) f = &s.PROGSTILLF, m = &s.PROGSTILLM, u = &s.PROGSTILLU, t = &s.PROGSTILLT;
        else if (in("031", "036")) f = &s.PROGDIEDF, m = &s.PROGDIEDM, u = &s.PROGDIEDU, t = &s.PROGDIEDT;
        // A status outside the four ranges, such as "013", counts nowhere, though a first lamb has
        // already given the row its gender.
        if (!t) continue;
        ++*t;
        if (gender == "001") ++*f;
        else if (gender == "002") ++*m;
        else if (gender == "000" && u) ++*u;
        if (t != &s.PROGALIVET) continue;
        // Worked out anew after each live lamb, so the share agrees with the counts whenever the
        // walk ends. It runs on over all the sire's matings, since s holds his totals.
        s.PROGAFPER = reports::femaleShare(s.PROGALIVEF, s.PROGALIVET);
        if (first) w.IDENNUMB = identityOfStockPerSire(ctx, l.PROGNUMB, misses, "Progeny's Master Animal record");
    }
}

// One insemination of the sire: its row, its straws and its diagnosis.
void countInsemination(DataContext& ctx, CodeNames& codes, Misses& misses, const ADOES::Record& m,
                       const std::string& code, WRK8::Record& s, WRK2::Record& w)
{
    (code == "007" ? s.SEMEFUSED : s.SEMAIUSED) = (code == "007" ? s.SEMEFUSED : s.SEMAIUSED) + m.NOSTRAWS;
    // A diagnosis result that is neither 0 nor 1 counts under no result and shows none.
    if (m.PDDATE.isNull()) {
        // Without a diagnosis date the mating counts as not diagnosed, whatever PDRESULT holds.
        ++s.CNTNOTPD;
    } else if (m.PDRESULT == 1) {
        w.PREGSTS = "P";
        ++s.CNTPOSPD;
    } else if (m.PDRESULT == 0) {
        // RECHECK matters only for result 0: with 1 the row shows "R" and adds to CNTREPD,
        // otherwise it shows "N" and adds to CNTNEGPD.
        w.PREGSTS = m.RECHECK == 1 ? "R" : "N";
        ++(m.RECHECK == 1 ? s.CNTREPD : s.CNTNEGPD);
    }
    // Taken from the sire's row, so primeSireRow must have filled s before the first insemination
    // is counted.
    const std::string sire(clip(s.SIREIDEN));
    const std::string ewe = identityOfStockPerSire(ctx, m.ANIMNUMB, misses, "Dam's Master Animal record");
    // Sorts by sire, then ewe, then mating date, which keeps a ewe's repeated inseminations by one
    // sire together.
    w.STRSORT = sire + "-" + ewe + "-" + sortDate(m.MATDATE);
    w.GRPBREAK = sire;
    w.SIREIDEN1 = sire;
    w.BDAMIDEN1 = ewe;
    w.MATDATE = m.MATDATE;
    w.NOSTRAWS = m.NOSTRAWS;
    w.HOPRIDEN = operatorIdentity(ctx, m.MATHOPRNUMB);
    w.SYSCODE01 = code;
    // Days in lamb and lambs belong to a dated positive diagnosis; any other row keeps those
    // columns as they were primed.
    if (m.PDRESULT != 1 || m.PDDATE.isNull()) return;
    w.DAYSINLAMB = m.DAYSCIC;
    countLamb(ctx, codes, misses, m.OESNUMB, s, w);
}

// Sums the deliveries dated within the period, both end dates included: for 1 to 31 March, 10
// bought on the 1st and 5 on the 31st give 15.00.
Decimal purchasedInPeriod(DataContext& ctx, std::uint32_t sire, Date start, Date end)
{
    Decimal total = Decimal::fromUnits(0, 2);
    auto purchases = ctx.access<ADCSS03A>();
    purchases->clear();
    purchases.rec().ANIMNUMB = sire;
    purchases->setRange(ADSPU::ANIMNUMBPURCDATEK, 1);
    while (purchases->next() == 0) {
        const ADSPU::Record& p = purchases.rec();
        if (!(p.PURCDATE < start) && !(p.PURCDATE > end)) total = total + Decimal::fromInt(p.QNTDELIVERED);
    }
    return total;
}

// The sire's row, its stock as it stands now.
void primeSireRow(DataContext& ctx, const WRK9::Record& listed, Misses& misses, WRK8::Record& s)
{
    auto sire = ctx.access<ZADATA01AA>();
    sire->clear();
    sire.rec().ANIMNUMB = listed.SIRENUMB;
    if (sire->fetch(ADAMD::ANIMNUMBK) == 0) {
        s.SIREIDEN = sire.rec().IDENNUMB;
        s.SIRENAME = sire.rec().NAME;
    } else {
        // The list still holds the identity and name stored when it was built, so the sire keeps
        // his row and his sort key even when his record cannot be read.
        misses.note("Sire Master Animal record");
        s.SIREIDEN = listed.SIREIDEN;
        s.SIRENAME = listed.SIRENAME;
    }
    s.STRSORT = std::string(clip(s.SIREIDEN));
    auto header = ctx.access<ADCSS01A>();
    header->clear();
    header.rec().ANIMNUMB = listed.INTNUMB;
    if (header->fetch(ADSSH::ANIMNUMBK) == 0)
        s.SEMSTOCK = header.rec().SEMSTOCK;
    else
        misses.note("Semen Stock Header record");
}

}  // namespace

// Each selected sire is primed, his inseminations are counted and written one by one, then his
// purchases are added. Misses from all these lookups collect in the outcome instead of stopping
// the compile.
CompileOutcome CompileSemenUsageStatistics(DataContext& ctx, Date start, Date end, WorkerProgress& progress)
{
    CompileOutcome result;
    common::EMPTYWORKTABLE02(ctx, kSemenStockPerSire);
    common::EMPTYWORKTABLE08(ctx, kSemenStockPerSire);
    progress.setText("Prime Work Table with Selected Sires Semen Statistics...");
    CodeNames codes(ctx, &result.misses);
    CompileRows rows(ctx, kSemenStockPerSire, 9, "WRKTAB02,WRKTAB08", progress);
    auto sires = ctx.access<WRK09TAB>();
    auto sireRow = ctx.access<WRKTAB08>();
    auto matingRow = ctx.access<WRKTAB02>();
    std::uint32_t sireRows = 0;
    sires->clear();
    sires.rec().SELECTED = 1;
    sires->setRange(WRK9::SELECTEDK, 1);
    while (sires->next() == 0) {
        rows.read();
        const WRK9::Record listed = sires.rec();
        // A fresh record for each sire, so that no counts carry over from the sire before.
        WRK8::Record s{};
        primeSireRow(ctx, listed, result.misses, s);
        inseminations(ctx, codes, progress, listed.SIRENUMB, start, end, [&](const ADOES::Record& m, const std::string& code) {
            WRK2::Record& w = rows.next(matingRow, 14);
            countInsemination(ctx, codes, result.misses, m, code, s, w);
            return true;
        });
        s.SEMPURC = purchasedInPeriod(ctx, listed.SIRENUMB, start, end);
        // Written after his inseminations, because the totals in s are complete only then. A
        // selected sire without inseminations still gets his row.
        rows.next(sireRow, 15) = s;
        ++sireRows;
    }
    rows.commit();
    // Insemination rows are not part of this count: two sires with thirty inseminations give 2.
    result.rows = sireRows;
    return result;
}

}  // namespace vlk::analyses
