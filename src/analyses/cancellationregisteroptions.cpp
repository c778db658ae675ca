/*
 * Compiles the register of animals that left the flock: one pass over the animal table fills
 * WRKTAB01 with a row for each listed animal, while the reasons of deaths and culls are tallied in
 * a map in memory. The tally goes to WRKTAB02 once that pass is over, and one commit ends both.
 * The checks made ahead of a compile read the same options and the same ticks in WRKTAB09 that the
 * compile filters by. The report request is built from the options alone and reads no table.
 */
#include "analyses/cancellationregisteroptions.h"

#include <map>

#include "common/codes/codes.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

// Finds the animal's transaction by number and out date, then walks the buyers filed under its
// history number. The code is compared as the internal number, not as the three-letter text, so
// callers pass the animal's INHRDSTATUS as it stands.
bool CheckAnimalBuyer(DataContext& ctx, std::uint32_t animal, std::uint16_t code, Date out, std::uint32_t buyer)
{
    auto history = ctx.access<ADHIST99>();
    history->clear();
    history.rec().ANIMNUMB = animal;
    history.rec().TRNDATE = out;
    // The code is looked at only after a successful fetch; a transaction with another code counts
    // as no sale to the buyer, whoever its buyers are.
    if (history->fetch(ADHISZ::ANIMNUMBTRNDATEK) != 0 || history.rec().CANCODE != code) return false;
    auto buyers = ctx.access<ADHIS01C>();
    buyers->clear();
    buyers.rec().HISNUMB = history.rec().HISNUMB;
    buyers->setRange(ADBUY::HISNUMBK, 1);
    while (buyers->next() == 0)
        if (buyers.rec().BUYNUMB == buyer) return true;
    return false;
}

// Buyer number 0 means that no buyer was chosen, whatever code is still shown.
std::optional<std::string> unchosenBuyerRefusal(const CancellationRegisterOptions& o, std::string_view shown)
{
    return unchosenEntryRefusal(o.buyer, o.buyerNumber != 0, "Buyer Code", shown);
}

// Walks the ticked codes and gives up the question at the first sale code met. With nothing ticked
// the loop finds none, so the question is asked.
std::optional<std::string> buyerQuestion(DataContext& ctx, const CancellationRegisterOptions& o)
{
    if (!o.buyer) return std::nullopt;
    auto codes = ctx.access<WRKTAB09>();
    codes->clear();
    codes.rec().SELECTED = 1;
    codes->setRange(WRK9::SELECTEDK, 1);
    while (codes->next() == 0) {
        const std::string_view code = clip(codes.rec().CANCODE);
        if (code == "012" || code == "015") return std::nullopt;
    }
    return std::string(BuyerWithoutSaleQuestion);
}

namespace {

// The reasons of a cancellation, one description a line.
void appendReason(std::string& reasons, std::string_view description)
{
    // Nothing is put before the first description, so the text does not open with a blank line:
    // "A" and then "B" give "A\r\nB".
    if (reasons.empty())
        reasons = std::string(clip(trimmed(description)));
    else
        reasons = std::string(clip(trimmed(reasons))) + "\r\n" + std::string(clip(trimmed(description)));
}

// The reason rows of WRKTAB02, counted by their key as the reasons are met
// and written once the animals are compiled.
struct ReasonRow {
    // The cancellation code "011" or "013", or "911" for the user reasons that detail a death.
    std::string group;
    std::string code;
    std::string description;
    // Zero marks an entry the map has only just made, which is how countReason knows that its
    // texts are still to be set.
    std::uint16_t count = 0;
};
using ReasonRows = std::map<std::string, ReasonRow>;

void countReason(ReasonRows& reasons, const std::string& key, std::string_view group, std::string_view code,
                 std::string_view description)
{
    ReasonRow& row = reasons[key];
    // The texts are taken at the first count of a key; later calls with that key only raise the
    // count, so a key must stand for one description.
    if (row.count == 0) row = {std::string(group), std::string(code), std::string(description), 0};
    ++row.count;
}

// One ticked row among those with this number is enough; a number without rows counts as not
// selected.
bool codeSelected(DataContext& ctx, std::uint16_t number)
{
    auto codes = ctx.access<WRKTAB09>();
    codes->clear();
    codes.rec().INTNUMB = number;
    codes->setRange(WRK9::INTNUMBK, 1);
    while (codes->next() == 0)
        if (codes.rec().SELECTED != 0) return true;
    return false;
}

// The date of the animal's latest diagnosis of lactation 0 when it was positive.
Date positiveMaidenDiagnosis(DataContext& ctx, std::uint32_t animal)
{
    auto diagnoses = ctx.access<ADREP02A>();
    diagnoses->clear();
    diagnoses.rec().ANIMNUMB = animal;
    diagnoses.rec().LACTNUMB = 0;
    diagnoses->setRange(ADOES::ANIMLACTNUMBPDDATE1DK, 2);
    // Only the first row of the range is read. When that one is not positive the answer is a null
    // date, and no earlier positive is looked for.
    if (diagnoses->next() != 0) return {};
    const ADOES::Record& d = diagnoses.rec();
    return !d.PDDATE.isNull() && d.PDRESULT == 1 ? d.PDDATE : Date();
}

// Whether the animal that left is one the register lists.
bool listedExit(DataContext& ctx, const CancellationRegisterOptions& o, const ADAMD::Record& a,
                const std::string& cancellation)
{
    // Both ends of the period belong to it. The tests on the record itself come first, and those
    // that read other tables come last.
    if (a.OUTDATE < o.first || a.OUTDATE > o.last) return false;
    // These are the two codes the composition compile counts as live, so an out date within the
    // period does not list such an animal.
    if (cancellation == "000" || cancellation == "001") return false;
    if (!o.block.passesFlock(a.HRDNUMB) || !o.block.passesBreed(a.BRDCODE)) return false;
    // The buyer narrows the sale codes only: with a buyer chosen, a death "011" in the period is
    // still listed.
    if (o.buyer && (cancellation == "012" || cancellation == "015")
        && !CheckAnimalBuyer(ctx, a.ANIMNUMB, a.INHRDSTATUS, a.OUTDATE, o.buyerNumber))
        return false;
    return !o.selectedCodes || codeSelected(ctx, a.INHRDSTATUS);
}

void fillExitRow(CodeNames& codes, const ADAMD::Record& a, const CodeNames::Code& cancellation, WRK1::Record& w)
{
    // Sorts by out date first and by identity number within a day.
    w.STRSORT = sortDate(a.OUTDATE) + "-" + assignString(a.IDENNUMB, 14);
    w.DAMIDEN = a.IDENNUMB;
    w.REGNUMB = a.REGNUMB;
    w.FLKNUMB = a.HRDNUMB;
    w.ICARBRDCODE = a.BRDCODE;
    w.BRTDATE = a.BRTDATE;
    w.OUTDATE = a.OUTDATE;
    w.LACTNUMB = a.LACTNUMB;
    // The caller's `cancellation` also comes from this cache and is read after this lookup, so
    // references handed out by `of` must outlast later lookups.
    const CodeNames::Code& gender = codes.of(a.GENDER);
    w.SYSCODE01 = gender.code;
    w.SCDESC01 = gender.description;
    w.SYSCODE02 = cancellation.code;
    w.SCDESC02 = cancellation.description;
}

// The reasons of a death or cull, counted and written out as the row's
// remarks; a reason without its culling reason is kept as a warning for
// after the compile.
std::string exitReasons(DataContext& ctx, CodeNames& codes, const ADAMD::Record& a, const std::string& cancellation,
                        ReasonRows& counted, std::vector<std::string>& warnings)
{
    std::string text;
    // A cull is counted once, under its category. A death is counted by category and again by user
    // reason: category "AAA" with user code "BBB" raises "011-AAA" and "911-AAA-BBB", and the
    // remark shows the user description.
    const bool died = cancellation == "011";
    auto history = ctx.access<ADHIS01A>();
    auto culls = ctx.access<ADHIS01B>();
    history->clear();
    history.rec().ANIMNUMB = a.ANIMNUMB;
    history.rec().TRNDATE = a.OUTDATE;
    // Without a transaction on the out date the remarks stay empty, and no warning is given.
    if (history->fetch(ADHIS::ANIMNUMBTRNDATEK) != 0) return text;
    culls->clear();
    culls.rec().HISNUMB = history.rec().HISNUMB;
    culls->setRange(ADCUL::HISNUMBK, 1);
    while (culls->next() == 0) {
        const ADCUL::Record reason = culls.rec();
        if (reason.CULLREASON == 0) {
            warnings.push_back("The Animal: " + std::string(clip(a.IDENNUMB)) + " is without a Culling Reason");
            continue;
        }
        const CodeNames::Code& category = codes.of(reason.CULLREASON);
        if (!died) appendReason(text, category.description);
        countReason(counted, cancellation + "-" + category.code, cancellation, category.code, category.description);
        if (!died) continue;
        // A death of category "UNK" shows the category's own description and adds no "911" row.
        if (category.code == "UNK") {
            appendReason(text, category.description);
            continue;
        }
        std::string userDescription;
        const std::string user = assignString(common::userCodeOrBlank(ctx, reason.MORTREASON, &userDescription), 3);
        appendReason(text, userDescription);
        countReason(counted, "911-" + category.code + "-" + user, "911", category.code + "-" + user, userDescription);
    }
    return text;
}

void addReasonRows(DataContext& ctx, const ReasonRows& counted, CompileRows& rows)
{
    auto reasons = ctx.access<WRKTAB02>();
    // The map hands the rows over in key order, so "011-" rows come first, then "013-", then
    // "911-".
    for (const auto& [key, r] : counted) {
        reasons->clear();
        WRK2::Record& w = reasons.rec();
        w.IDENNUMB = key;
        w.STRSORT = key;
        w.GRPBREAK = r.group;
        w.PRODGROUP = r.code;
        w.PGDESC = r.description;
        w.NUMTOT = r.count;
        rows.add(reasons.manager(), 5);
    }
}

}  // namespace

CompileOutcome compileCancellationRegister(DataContext& ctx, const CancellationRegisterOptions& o,
                                           WorkerProgress& progress)
{
    CompileOutcome result;
    // Both work tables are emptied before the first row is added, so that no rows of an earlier
    // compile are left among the new ones.
    common::EMPTYWORKTABLE01(ctx, kCancellationRegister);
    common::EMPTYWORKTABLE02(ctx, kCancellationRegister);
    CodeNames codes(ctx, &result.misses);
    CompileRows rows(ctx, kCancellationRegister, 3, "WRKTAB01,WRKTAB02", progress);
    auto animals = ctx.access<ADATA01A>();
    auto row = ctx.access<WRKTAB01>();
    ReasonRows counted;
    std::uint32_t animalRows = 0;
    animals->clear();
    animals->setOrder(ADAMD::ANIMNUMBK);
    while (animals->next() == 0) {
        // Called ahead of the filter, so animals that are not listed are reported as read too.
        rows.read();
        const ADAMD::Record& a = animals.rec();
        const CodeNames::Code& cancellation = codes.of(a.INHRDSTATUS);
        if (!listedExit(ctx, o, a, cancellation.code)) continue;
        row->clear();
        WRK1::Record& w = row.rec();
        // Raised only for listed animals, so the numbers run from 1 without gaps and the last one
        // is the row count of the outcome.
        w.INTNUMB = ++animalRows;
        fillExitRow(codes, a, cancellation, w);
        // Other exits keep the remarks and diagnosis date that the clear left in the row.
        if (cancellation.code == "011" || cancellation.code == "013") {
            const std::string text = exitReasons(ctx, codes, a, cancellation.code, counted, result.warnings);
            if (a.LACTNUMB == 0) w.PDDATE = positiveMaidenDiagnosis(ctx, a.ANIMNUMB);
            // Trimmed first and then cut at 1024 characters, so surrounding blanks do not use up
            // the room.
            w.Remarks = std::string(clip(trimmed(text))).substr(0, 1024);
        }
        rows.add(row.manager(), 4);
    }
    // Must follow the loop, when the counts are final, and come before the commit.
    addReasonRows(ctx, counted, rows);
    rows.commit();
    result.rows = animalRows;
    return result;
}

reports::CancellationRegisterRequest cancellationRegisterRequest(const CancellationRegisterOptions& o)
{
    reports::CancellationRegisterRequest r;
    r.sections = o.sections;
    // A number left over from an unticked row is not passed on: 0 stands for no flock filter, as
    // the empty text does for the breed. Buyer and code choices are not passed either, as they
    // have already decided which rows exist.
    r.flock = o.block.flock ? o.block.flockNumber : 0;
    r.breed = o.block.breed ? o.block.breedCode : std::string();
    r.first = o.first;
    r.last = o.last;
    return r;
}

}  // namespace vlk::analyses
