/*
 * Fills WRKTAB01 in one pass per ticked category and prints it as a single list. The table doubles
 * as the memory of who is already listed: each pass asks it before building a row, so the order of
 * the passes decides under which category an animal with several entries appears. For an entry let
 * through, the heat and parameters a diagnosis needs are read first, then the common row is
 * started, and one of several forms fills the service fields to suit the category. Refused entries
 * leave a warning in the run, and those are shown after the last scope has closed and before the
 * list is printed.
 */
#include "attention/fillvetlist.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "attention/fillexaminationhistory.h"
#include "attention/fillpregnancy.h"
#include "attention/printrowdetails.h"
#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reports/attention/vetattentions.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::attention {

using namespace dict;

namespace {

// The categories the list caters for, in the order that decides under which
// an animal is listed.
constexpr std::array<std::string_view, 10> kVetCodes = {"1PD", "2PD", "3PD", "PPE", "FTR",
                                                        "NIL", "BOD", "HOD", "IRC", "MED"};

std::uint16_t daysBetween(Date from, Date to)
{
    return common::dayDifference(from, to);
}

// An animal out of milk is told apart by its lactation number: with LACTSTATUS 0, LACTNUMB 2 gives
// "D" and LACTNUMB 0 gives "H". DAYSLACTAT is set for "L" alone, counted from the last lambing.
void lactationStatus(const ADAMD::Record& a, Date reference, WRK1::Record& row)
{
    if (a.LACTSTATUS != 0) {
        row.LACTSTATUS = "L";
        row.DAYSLACTAT = daysBetween(a.LASTCALFDATE, reference);
    } else {
        row.LACTSTATUS = a.LACTNUMB > 0 ? "D" : "H";
    }
}

// The last lambing's dystocia goes to the second code of the vet's row.
void dystocia(DataContext& ctx, const ADAMD::Record& a, WRK1::Record& row)
{
    // Without a lactation there is no lambing to look up, and the second code pair stays as it
    // was.
    if (a.LACTNUMB == 0) return;
    // lastLambingDystocia answers in the first code pair, which in this list holds the
    // impregnation code of the service. A scratch record takes the answer so that the row's own
    // SYSCODE01 and SCDESC01 are not overwritten.
    WRK1::Record lambing;
    lastLambingDystocia(ctx, a, lambing);
    row.SYSCODE02 = lambing.SYSCODE01;
    row.SCDESC02 = lambing.SCDESC01;
}

// Hands the matings back through `m` so that latestMating can go on to the sire and heat without a
// second read; for "HOD" the count and date are all that is wanted.
void countOnly(DataContext& ctx, const ADAMD::Record& a, WRK1::Record& row, LactationMatings& m)
{
    m = GetLactationMatings(ctx, a.ANIMNUMB, a.LACTNUMB);
    row.NOSERVICES = m.count;
    row.MATDATE = m.mating;
}

// The days run from the mating's heat to the entry's due date, not to today, and are shown in
// brackets. With no mating in the lactation the row keeps just what countOnly put there.
void latestMating(DataContext& ctx, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row)
{
    LactationMatings m;
    countOnly(ctx, a, row, m);
    if (m.count == 0) return;
    row.MATEHEATDATE = pictured("d05B", row.MATDATE.count());
    row.DAYSINLAMB = daysBetween(m.heat, e.STRDUEDATE);
    row.MATEHEATDAYS = "(" + pictured("n_4", row.DAYSINLAMB) + ")";
    row.BULLIDEN = GetAnimalIdentity(ctx, m.sire);
    row.SYSCODE01 = GetSystemCodeText(ctx, m.impregnation, row.SCDESC01);
}

// Builds on what serviceState leaves in the row, so that call has to come first. A service with a
// positive day count is shown plainly with its sire. Failing that, the last heat stands in, in
// brackets and without a sire, its days counted to the run's day instead of `reference`. With
// neither, the text fields stay untouched.
void statusForm(FillRun& r, const ADAMD::Record& a, Date reference, WRK1::Record& row)
{
    DataContext& ctx = r.ctx;
    const LactationMatings m = serviceState(ctx, a, reference, row);
    if (row.NOSERVICES > 0 && row.DAYSINLAMB > 0) {
        row.BULLIDEN = GetAnimalIdentity(ctx, m.sire);
        row.SYSCODE01 = GetSystemCodeText(ctx, m.impregnation, row.SCDESC01);
        row.MATEHEATDATE = pictured("d05B", row.OESDATE.count());
        row.MATEHEATDAYS = pictured("n_4", row.DAYSINLAMB);
    } else if (!row.OESDATE.isNull()) {
        row.MATDATE = row.OESDATE;
        row.DAYSINLAMB = daysBetween(row.OESDATE, r.today);
        row.MATEHEATDATE = "(" + pictured("d05B", row.OESDATE.count()) + ")";
        row.MATEHEATDAYS = "(" + pictured("n_4", row.DAYSINLAMB) + ")";
    }
}

// `h` is either the entry's own heat or the earlier mating that pdForm found. Matings are
// therefore counted in the lactation `h` belongs to, which need not be the animal's present one.
void serviceOf(DataContext& ctx, const ADOES::Record& h, Date reference, WRK1::Record& row)
{
    row.MATEHEATDATE = pictured("d05B", h.OESDATE.count());
    row.MATDATE = h.OESDATE;
    row.DAYSINLAMB = daysBetween(h.OESDATE, reference);
    row.MATEHEATDAYS = pictured("n_4", row.DAYSINLAMB);
    row.BULLIDEN = GetAnimalIdentity(ctx, h.SIRENUMB);
    row.SYSCODE01 = GetSystemCodeText(ctx, h.IMPREGNATION, row.SCDESC01);
    row.NOSERVICES = GetLactationMatings(ctx, h.ANIMNUMB, h.LACTNUMB).count;
}

void entryForm(DataContext& ctx, const ADOES::Record& h, Date reference, WRK1::Record& row)
{
    if (h.RECHECK != 0) {
        row.SYSCODE10 = "R";
        row.SCDESC10 = "Re-Chk";
    }
    serviceOf(ctx, h, reference, row);
}

// False, with a warning, when the heat's code or its earlier mating is missing.
bool pdForm(FillRun& r, const ADOES::Record& h, const ADAMD::Record& a, Date reference, WRK1::Record& row)
{
    DataContext& ctx = r.ctx;
    // A heat that carries its own mating date is the service itself, so neither its code nor an
    // earlier mating has to be looked up.
    if (!h.MATDATE.isNull()) {
        entryForm(ctx, h, reference, row);
        return true;
    }
    auto code = ctx.access<GDATA02A>();
    code->clear();
    code.rec().SCNUMBER = h.OESCODE;
    const int rc = code->fetch(GDSCD::SCNUMBERK);
    if (rc != 0) {
        r.warn("Unable to read Heat Observation code record for: " + clipped(a.IDENNUMB) + "\r" +
               clipped(common::readErrorText(ctx, rc)));
        return false;
    }
    // Returning true here keeps the row but leaves its service fields empty. Only code "003" goes
    // on to the earlier mating, and then only while PDDATE is empty or a recheck is asked for:
    // PDDATE set with RECHECK 0 stops here, PDDATE set with RECHECK 1 goes on.
    if (clipped(code.rec().SYSCODE) != "003" || (!h.PDDATE.isNull() && h.RECHECK == 0)) return true;
    const auto mating = associatedMating(ctx, h);
    if (!mating) {
        r.warn("Unable to find Associated Mating record for: " + clipped(a.IDENNUMB));
        return false;
    }
    // True while PDDATE is empty, whatever RECHECK says. Past the test above, a filled PDDATE can
    // only mean a recheck, so "R" needs no further check.
    const bool afterDiagnosis = h.PDDATE.isNull();
    row.SYSCODE10 = afterDiagnosis ? "P" : "R";
    row.SCDESC10 = afterDiagnosis ? "Pst-PD" : "Re-Chk";
    serviceOf(ctx, *mating, reference, row);
    return true;
}

void examination(DataContext& ctx, const ADATT::Record& e, WRK1::Record& row)
{
    const auto exam = entryExamination(ctx, e);
    if (!exam) return;
    if (exam->kind != ExaminationKind::None) {
        row.SYSCODE10 = exam->kind == ExaminationKind::PostPartum ? "PPE" : "PDE";
        if (exam->findings.found) {
            row.Remarks = exam->findings.remarks;
            // The two lists are matched by position, so a code field and its description must stay
            // at the same place in both; the numbers run 03, 09, 06, 08, 05, 07, 04 and are not in
            // sequence.
            putFindings(ctx, exam->findings,
                        {&row.SYSCODE03, &row.SYSCODE09, &row.SYSCODE06, &row.SYSCODE08, &row.SYSCODE05,
                         &row.SYSCODE07, &row.SYSCODE04},
                        {&row.SCDESC03, &row.SCDESC09, &row.SCDESC06, &row.SCDESC08, &row.SCDESC05, &row.SCDESC07,
                         &row.SCDESC04});
        }
    }
    // Has to follow the findings, whose remarks are assigned to the whole field and would replace
    // any text already put there. It runs for an entry of no examination kind too, so treatments
    // alone still show.
    putTreatments(ctx, exam->ailment, row.Remarks);
    if (exam->kind != ExaminationKind::None) {
        // The rechecks are counted for the animal, lactation and date of the ailment found, and
        // the count is joined to the kind set above, which must therefore be in SYSCODE10 already.
        const std::uint16_t rechecks = CountExaminationRechecks(ctx, exam->ailment.ANIMNUMB, exam->ailment.LACTNUMB,
                                                                exam->ailment.AILDATE);
        row.SCDESC10 = row.SYSCODE10 + "-" + pictured("n_4", rechecks);
    }
}

std::optional<ADOES::Record> heatOf(FillRun& r, const ADATT::Record& e, const ADAMD::Record& a)
{
    DataContext& ctx = r.ctx;
    auto h = ctx.access<ADREP02A>();
    h->clear();
    h.rec().OESNUMB = e.OESNUMB;
    const int rc = h->fetch(ADOES::OESNUMBK);
    if (rc != 0) {
        r.warn("Unable to read Attention List Associated Reproduction record for: " + clipped(a.IDENNUMB) + "\r" +
               clipped(common::readErrorText(ctx, rc)));
        return std::nullopt;
    }
    // Returned as a copy, so the caller can use the heat after this table access has ended.
    return h.rec();
}

// Serves purely as a gate for the diagnosis categories: the record must exist for the animal's
// flock and breed, but none of its values are used.
bool hasParameters(FillRun& r, const ADAMD::Record& a)
{
    auto p = r.ctx.access<HDATA01B>();
    p->clear();
    p.rec().HRDNUMB = a.HRDNUMB;
    p.rec().BRDCODE = a.BRDCODE;
    if (p->fetch(HDHBT::FLKNUMBBRDCODEK) == 0) return true;
    r.warn("Unable to read Flock/Breed Parameter record for: " + clipped(a.IDENNUMB));
    return false;
}

bool buildRow(FillRun& r, std::string_view code, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row)
{
    DataContext& ctx = r.ctx;
    const bool pd = code == "1PD" || code == "2PD" || code == "3PD";
    std::optional<ADOES::Record> heat;
    if (pd) {
        heat = heatOf(r, e, a);
        // The heat is tested first, so an entry lacking both records raises one warning, not two.
        if (!heat || !hasParameters(r, a)) return false;
    }
    // The second and third diagnosis sort by the heat, everything else by the due date. With a
    // heat on 1 March and a due date of 5 April, "1PD" sorts under 5 April and "2PD" under 1
    // March.
    const Date sortDate = pd && code != "1PD" ? heat->OESDATE : e.STRDUEDATE;
    BuildAttentionRow(ctx, r.counter, e, a, sortDate, false, row);
    const Date reference = code == "IRC" ? r.today : e.STRDUEDATE;
    lactationStatus(a, reference, row);
    if (code == "1PD") {
        entryForm(ctx, *heat, reference, row);
    } else if (pd) {
        // A refusal this late still leaves no trace in the list, since the row is added only after
        // buildRow has returned true.
        if (!pdForm(r, *heat, a, reference, row)) return false;
    } else if (code == "BOD") {
        latestMating(ctx, e, a, row);
    } else if (code == "HOD") {
        LactationMatings m;
        countOnly(ctx, a, row, m);
    } else {
        statusForm(r, a, reference, row);
    }
    dystocia(ctx, a, row);
    if (code == "PPE" || code == "FTR") examination(ctx, e, row);
    latestMeasures(ctx, a.ANIMNUMB, row);
    // The list counts its not-in-lamb rows under "NIC", the code of the
    // not-in-lamb warnings of the vet's visit list.
    row.ATTCATEG = code == "NIL" ? std::string("NIC") : std::string(code);
    return true;
}

// Looks in the work table itself, where the rows of earlier categories are already committed.
bool listed(DataContext& ctx, std::uint32_t animal)
{
    auto w = ctx.access<WRKTAB01>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    return w->fetch(WRK1::ANIMNUMBK) == 0;
}

}  // namespace

std::uint32_t FillCombinedVetList(FillRun& run)
{
    DataContext& ctx = run.ctx;
    // Must precede the first pass: rows left from an earlier list would make `listed` turn their
    // animals away.
    common::EMPTYWORKTABLE01(ctx, kPrintProcedure);
    // Set once for the whole list, so the row numbers are not restarted for each category.
    run.counter = RowCounter{run.choices.sort};
    run.warnings.clear();

    struct Chosen {
        std::size_t order;
        std::uint16_t number;
        std::string code;
    };
    std::vector<Chosen> chosen;
    for (std::size_t i = 0; i < kPrintCategories; ++i) {
        if (!run.choices.selected[i]) continue;
        std::string description;
        const std::string code = clipped(GetSystemCodeText(ctx, run.choices.codes[i], description));
        const auto at = std::find(kVetCodes.begin(), kVetCodes.end(), code);
        if (at == kVetCodes.end()) {
            // A notice of what the list leaves out, not a fault: it carries the information icon.
            ctx.errors().port().notify("The Combined VET Visit function do NOT cater for Attention Category: " + code,
                                       "Warning", Icon::Information);
            continue;
        }
        chosen.push_back({static_cast<std::size_t>(at - kVetCodes.begin()), run.choices.codes[i], code});
    }
    // The window's order gives way to that of kVetCodes. With "NIL" (place 5) and "MED" (place 9)
    // both ticked, "NIL" is walked first, and an animal with entries in both appears there only.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Chosen& x, const Chosen& y) { return x.order < y.order; });

    // Starts far in the future so that the first row kept replaces it; the printed period then
    // spans the kept entries. Entries of 1 to 7 March and 5 to 12 March print as 1 to 12 March.
    Date first = Date::fromYmd(9999, 12, 31);
    Date last;
    std::uint32_t added = 0;
    for (const Chosen& c : chosen) {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, kPrintProcedure, 219, "WRKTAB01");
        const auto skip = [&ctx](const ADATT::Record& e) { return listed(ctx, e.ANIMNUMB); };
        const auto fill = [&](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
            // Leaving before the dates are compared keeps a refused entry from widening the
            // printed period.
            if (!buildRow(r, c.code, e, a, row)) return false;
            first = std::min(first, e.STRDATE);
            last = std::max(last, e.ENDDATE);
            return true;
        };
        added += walkEntries(run, c.number, LactationClass::All, 222, skip, fill);
        common::commitOrHalt(scope, ctx, kPrintProcedure, 222, "WRKTAB01");
    }
    // An entry the vet's list leaves out is told as a notice, as a category
    // it does not cater for is.
    showWarnings(run, Icon::Information);
    // Comes after the warnings, so a run in which every entry was refused still tells why nothing
    // is printed.
    if (added == 0) return 0;
    reports::PrintAttentionsVET(ctx, run.host, first, last, run.today);
    return added;
}

}  // namespace vlk::attention
