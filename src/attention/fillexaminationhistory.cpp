/*
 * Looks up post-partum and ovary examinations with their treatments and turns them into text and
 * rows for the attention lists. An ailment's kind comes from its activity code, and that kind
 * decides which examination table is read. The examination is found by its number when an entry
 * points to it, and by the ailment's date when the lactation's history is walked. Both ways end in
 * the same ExaminationFindings, which putFindings and AddExaminationHistoryRows read by position.
 */
#include "attention/fillexaminationhistory.h"

#include <optional>

#include "attention/printrowdetails.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// Serves both examination tables, whose records share these field names. The order of the statuses
// is fixed: putFindings and the history text pick them by index, so a change here must be made
// there too.
template <typename R>
ExaminationFindings findingsOf(const R& r)
{
    ExaminationFindings f;
    f.found = true;
    f.recheck = r.RECHECK != 0;
    f.statuses = {r.UTERUSSTS, r.LOVARYSTS, r.ROVARYSTS, r.LOFOLSTS, r.ROFOLSTS, r.LOCLSTS, r.ROCLSTS};
    f.remarks = clipped(r.Remarks);
    return f;
}

// The examination the ailment itself records, found by its date.
ExaminationFindings examinationOfAilment(DataContext& ctx, ExaminationKind kind, const ADMED::Record& ailment)
{
    // The ailment and its examination match only when EXAMDATE equals AILDATE; otherwise the
    // result is an empty one without the found mark.
    if (kind == ExaminationKind::PostPartum) {
        auto e = ctx.access<ADMED01FZ>();
        e->clear();
        e.rec().AILNUMB = ailment.AILNUMB;
        e.rec().EXAMDATE = ailment.AILDATE;
        return e->fetch(ADPPE::AILNUMBEXAMDATEK) == 0 ? findingsOf(e.rec()) : ExaminationFindings{};
    }
    if (kind == ExaminationKind::Ovary) {
        auto e = ctx.access<ADMOVA99>();
        e->clear();
        e.rec().AILNUMB = ailment.AILNUMB;
        e.rec().EXAMDATE = ailment.AILDATE;
        return e->fetch(ADOVA::AILNUMBEXAMDATEK) == 0 ? findingsOf(e.rec()) : ExaminationFindings{};
    }
    return {};
}

// The lactation's post-partum and ovary examinations dated on or before
// `day`, newest first.
template <typename Visit>
void forEachExamination(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, Date day, Visit visit)
{
    auto ailments = ctx.access<ADMAHS99>();
    ailments->clear();
    ailments.rec().ANIMNUMB = animal;
    ailments.rec().LACTNUMB = lactation;
    // The range holds the first two key parts, animal and lactation, while the date part runs
    // downwards and gives newest first.
    ailments->setRange(ADMED::ANIMLACTNUMBAILDATEDK, 2);
    while (ailments->next() == 0) {
        const ADMED::Record ailment = ailments.rec();
        // Too recent ailments come first in this order, so the loop has to go on past them to
        // reach the older ones.
        if (ailment.AILDATE > day) continue;
        const ExaminationKind kind = examinationKind(ctx, ailment);
        if (kind != ExaminationKind::None) visit(ailment, kind);
    }
}

}  // namespace

// Goes from the ailment's AHNUMBER to the activity record and from its AHACODE to the system code.
// An activity not on file or a code other than "PPE" and "OVA" gives None, which
// forEachExamination leaves out.
ExaminationKind examinationKind(DataContext& ctx, const ADMED::Record& ailment)
{
    auto activity = ctx.access<GUSER02A>();
    activity->clear();
    activity.rec().AHNUMBER = ailment.AHNUMBER;
    if (activity->fetch(GUAHA::AHNUMBERK) != 0) return ExaminationKind::None;
    std::string description;
    const std::string code = clipped(GetSystemCodeText(ctx, activity.rec().AHACODE, description));
    if (code == "PPE") return ExaminationKind::PostPartum;
    if (code == "OVA") return ExaminationKind::Ovary;
    return ExaminationKind::None;
}

// The number belongs to the table of its kind, PPENUMB or OVANUMB, so the kind must be known
// first. For None no table is read.
ExaminationFindings examinationByNumber(DataContext& ctx, ExaminationKind kind, std::uint32_t number)
{
    if (kind == ExaminationKind::PostPartum) {
        auto e = ctx.access<ADMED01FZ>();
        e->clear();
        e.rec().PPENUMB = number;
        return e->fetch(ADPPE::PPENUMBK) == 0 ? findingsOf(e.rec()) : ExaminationFindings{};
    }
    if (kind == ExaminationKind::Ovary) {
        auto e = ctx.access<ADMOVA99>();
        e->clear();
        e.rec().OVANUMB = number;
        return e->fetch(ADOVA::OVANUMBK) == 0 ? findingsOf(e.rec()) : ExaminationFindings{};
    }
    return {};
}

// Gives the heading with the ailment's date, then the items with their dosage on a new line,
// parted by semicolons. An ailment without treatment records gives an empty text, by which both
// callers know to leave the section out.
std::string treatmentText(DataContext& ctx, const ADMED::Record& ailment, std::string_view heading)
{
    // Parsed once and kept for later calls. A changed picture must be one that Picture::parse
    // accepts, since the result is used directly below.
    static const std::optional<Picture> dosage = Picture::parse("n8.1B");
    std::string text;
    auto t = ctx.access<ADMTRT99>();
    t->clear();
    t.rec().AILNUMB = ailment.AILNUMB;
    t->setRange(ADMTS::AILNUMBTREATDATETIMEK, 1);
    while (t->next() == 0) {
        const bool first = text.empty();
        if (first) text = std::string(heading) + pictured("d06B", ailment.AILDATE) + ":-";
        const std::string item = dispensaryItemText(ctx, t.rec().DPENNUMB);
        if (clipped(item).empty()) continue;
        text += first ? "\r\n" : " ;   ";
        text += clipped(item) + " (" + clipped(dosage->format(t.rec().DOSAGE)) + ")";
    }
    return text;
}

// In these entries AHNUMBER holds the ailment's AILNUMB and DPENNUMB the examination's number, as
// recheckIfDue stores them.
std::optional<EntryExamination> entryExamination(DataContext& ctx, const ADATT::Record& entry)
{
    if (entry.AHNUMBER == 0) return std::nullopt;
    auto m = ctx.access<ADMED01A>();
    m->clear();
    m.rec().AILNUMB = entry.AHNUMBER;
    if (m->fetch(ADMED::AILNUMBK) != 0) return std::nullopt;
    EntryExamination found;
    found.ailment = m.rec();
    found.kind = examinationKind(ctx, found.ailment);
    // The findings may be missing, or the kind None, and the result is still returned, because the
    // ailment alone is enough to look up treatments.
    found.findings = examinationByNumber(ctx, found.kind, entry.DPENNUMB);
    return found;
}

void putFindings(DataContext& ctx, const ExaminationFindings& findings, const std::array<std::string*, 7>& codes,
                 const std::array<std::string*, 7>& descriptions)
{
    for (std::size_t i = 0; i < findings.statuses.size(); ++i) {
        // A status of zero or one whose code is blank leaves its targets as they were; the others
        // keep their own position and do not move up.
        if (findings.statuses[i] == 0) continue;
        std::string description;
        const std::string code = GetUserCodeText(ctx, findings.statuses[i], &description);
        if (clipped(code).empty()) continue;
        *codes[i] = code;
        *descriptions[i] = description;
    }
}

void putTreatments(DataContext& ctx, const ADMED::Record& ailment, std::string& remarks)
{
    // Taken before remarks is overwritten below. Without treatments the function returns with
    // remarks unchanged.
    const std::string kept = clipped(remarks);
    const std::string treatments = treatmentText(ctx, ailment, "Treatments during Post Partum Examination on ");
    if (treatments.empty()) return;
    remarks = treatments;
    if (!kept.empty()) remarks += "\r\nRemarks: " + kept;
    // The cut falls on the end, so the remarks are shortened before the treatments: 1000
    // characters of treatments and 11 for the line break and label leave room for 13 of the
    // remarks.
    remarks = remarks.substr(0, 1024);
}

std::uint16_t CountExaminationRechecks(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, Date day)
{
    std::uint16_t rechecks = 0;
    forEachExamination(ctx, animal, lactation, day, [&](const ADMED::Record& ailment, ExaminationKind kind) {
        // An ailment without an examination on its own date gives empty findings and adds nothing
        // to the count.
        if (examinationOfAilment(ctx, kind, ailment).recheck) ++rechecks;
    });
    return rechecks;
}

// Adds one WRKTAB01 row per examination up to and including latest, newest first, even when no
// text comes out for it. It inserts without opening a scope of its own.
void AddExaminationHistoryRows(FillRun& run, const ADATT::Record& entry, const ADAMD::Record& animal,
                               std::uint16_t lactation, Date latest, bool feedingGroup, Date sortDate)
{
    DataContext& ctx = run.ctx;
    forEachExamination(ctx, animal.ANIMNUMB, lactation, latest, [&](const ADMED::Record& ailment,
                                                                     ExaminationKind kind) {
        const bool ovary = kind == ExaminationKind::Ovary;
        const ExaminationFindings f = examinationOfAilment(ctx, kind, ailment);
        std::array<std::string, 7> codes;
        for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = clipped(GetUserCodeText(ctx, f.statuses[i]));
        std::string text;
        bool anyCode = false;
        for (const auto& c : codes) anyCode = anyCode || !c.empty();
        // The status line appears when there is a code or a remark; an examination with treatments
        // alone starts with the treatments. In the line itself the even indexes 6, 4 and 2 are the
        // right side and the odd ones 5, 3 and 1 the left.
        if (anyCode || !f.remarks.empty()) {
            text = std::string(ovary ? "PD Examination for: " : "PP Examination for: ") +
                   pictured("d06B", ailment.AILDATE) + " ;   Uterus Status: " + codes[0] +
                   " ;   Right Ovary Status: " + codes[6] + " - " + codes[4] + " - " + codes[2] +
                   " ;   Left Ovary Status: " + codes[5] + " - " + codes[3] + " - " + codes[1];
        }
        const std::string treatments =
            treatmentText(ctx, ailment,
                          ovary ? "Treatments during Pregnancy Determination Examination on "
                                : "Treatments during Post Partum Examination on ");
        // The line break is put in only when something stands before it, so the text never starts
        // with an empty line.
        const auto append = [&text](const std::string& part) { text += (text.empty() ? "" : "\r\n") + part; };
        if (!treatments.empty()) append(treatments);
        if (!f.remarks.empty()) append("Remarks: " + f.remarks);

        // The row takes its number and sort text as every row does.
        WRK1::Record start;
        BuildAttentionRow(ctx, run.counter, entry, animal, sortDate, feedingGroup, start);
        // A second, blank record takes just the number and sort text from start, so the other
        // details BuildAttentionRow puts there do not appear on the history row.
        WRK1::Record row;
        row.INTNUMB = start.INTNUMB;
        row.STRSORT = start.STRSORT;
        row.STRDATE = entry.STRDATE;
        row.ENDDATE = entry.ENDDATE;
        row.STRDUEDATE = entry.STRDUEDATE;
        row.STRDUETIME = entry.STRDUETIME;
        row.ENDDUEDATE = entry.ENDDUEDATE;
        row.ENDDUETIME = entry.ENDDUETIME;
        row.ANIMNUMB = animal.ANIMNUMB;
        row.IDENNUMB = animal.IDENNUMB;
        // This category is given to post-partum and ovary examinations alike; the two differ in
        // the wording of the text.
        row.ATTCATEG = "PPH";
        // Remarks were appended last, so they are the first to be lost when the text passes 1024
        // characters.
        row.Remarks = text.substr(0, 1024);
        auto work = ctx.access<WRKTAB01>();
        work->clear();
        work.rec() = row;
        const int rc = work->insert();
        common::GLOBALERRORHANDLER(ctx, kPrintProcedure, 227, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                   "Unable to Add Work Table record");
    });
}

}  // namespace vlk::attention
