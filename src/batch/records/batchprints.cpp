/*
 * Fills the work tables behind the batch print lists and their reports. WRKTAB02 holds the list
 * itself: compileAnimalFilter fills it from the filters and addPrintAnimal adds one typed animal,
 * both through FillAnimalBrowseRow so the rows look alike. At print time the ticked rows are
 * turned into WRKTAB09 rows for pedigrees or WRKTAB01 rows for ewe cards. Both fills empty their
 * target first, insert within one work-only write scope and commit at the end, so an exception on
 * the way leaves before the commit.
 */
#include "batch/records/batchprints.h"

#include "batch/frame/batchrows.h"
#include "common/animal/animalages.h"
#include "common/animal/parentinformation.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

// The row starts ticked, so a compiled or typed animal is printed unless the user unticks it. Two
// error steps are used, firstStep and the one after: the compile passes 12 and so uses 12 and 13,
// between its own 11 and 14, while a typed animal uses 3 and 4.
WRK2::Record FillAnimalBrowseRow(DataContext& ctx, const ADAMD::Record& a, Date today, std::string_view procedure,
                                 std::uint16_t firstStep)
{
    WRK2::Record w;
    w.INTNUMB = w.ANIMNUMB = a.ANIMNUMB;
    w.STRSORT = a.IDENNUMB;
    w.IDENNUMB = a.IDENNUMB;
    w.NAME = a.NAME;
    w.FLKNUMB = a.HRDNUMB;
    fillGroupColumns(ctx, a, w);
    w.BRTDATE = a.BRTDATE;
    // The age is cut to five characters, enough for "12:03"; a shorter text is kept whole.
    w.AGE = common::CALCANIMALSAGE(1, a.BRTDATE, today).substr(0, 5);
    w.PREGSTATUS = a.PREGSTATUS;
    w.LACTSTATUS = a.LACTSTATUS;
    w.LAMBDATE = a.LASTCALFDATE;
    w.LACTNUMB = a.LACTNUMB;
    if (a.LACTSTATUS != 0) w.DAYSLACTAT = daysSince(a.LASTCALFDATE, today);
    fillNewestMating(ctx, a, today, w);
    fillConditionScore(ctx, a.ANIMNUMB, w);
    fillUdderHalves(ctx, a, w, procedure, firstStep, static_cast<std::uint16_t>(firstStep + 1));
    w.SELECTED = 1;
    return w;
}

std::optional<std::uint32_t> compileAnimalFilter(DataContext& ctx, const VetFilter& f, Date today,
                                                 const std::function<void(int)>& progress)
{
    // Refusing here, before compileRows is called, leaves the list as it was.
    if (lactationRangeRefused(f)) return std::nullopt;
    return compileRows(
        ctx, AnimalFilterProcedure, {11, 14},
        [&](const ADAMD::Record& a) -> std::optional<WRK2::Record> {
            if (f.gender && common::CHECKANIMALSGENDER(f.genderNumber, a.GENDER) != 1) return std::nullopt;
            if (!passesBatchFilter(ctx, f, a)) return std::nullopt;
            return FillAnimalBrowseRow(ctx, a, today, AnimalFilterProcedure, 12);
        },
        progress);
}

namespace {

// The procedure name decides the kind of list; any name other than the ewe card one is treated as
// the pedigree list.
bool eweCards(std::string_view procedure) { return procedure == EweCardReportsProcedure; }

}  // namespace

// The animal is looked up by flock and identity together. An animal not on file gets its own
// refusal, a gender whose code cannot be read halts the procedure, and every code but "001" and
// "003" is refused as male.
std::optional<std::string> eweCardGenderRefusal(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().HRDNUMB = flock;
    a.rec().IDENNUMB = assignString(identity, 14);
    if (a->fetch(ADAMDZ::FLKIDENNUMBK) != 0) return std::string(NoSuchAnimalText);
    const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, a.rec().GENDER);
    if (!gender.found())
        common::haltOnFailedRead(ctx, gender, EweCardReportsProcedure, 1, "Unable to Read Animals Gender System Code Record");
    if (gender.code == "001" || gender.code == "003") return std::nullopt;
    return std::string(MaleEweCardText);
}

std::optional<std::string> addPrintAnimal(DataContext& ctx, std::string_view procedure, std::uint16_t flock,
                                          std::string_view identity)
{
    // The gender is checked before the listing, so a male is refused for that reason first.
    // Pedigrees take either sex and skip the check.
    if (eweCards(procedure))
        if (auto refusal = eweCardGenderRefusal(ctx, flock, identity)) return refusal;
    const std::string listed = eweCards(procedure) ? "There is already a Ewe Card record for this Animal"
                                                   : "There is already a 3-Generation record for this Animal";
    return listTypedAnimal(
        ctx, flock, identity, listed,
        [&](const ADAMD::Record& a) { return FillAnimalBrowseRow(ctx, a, Date::today(), procedure, 3); }, procedure,
        2);
}

// Walks the whole list in INTNUMB order and copies the ticked rows. Progress counts rows read, the
// result counts rows written: with ten rows and four ticked, progress runs from 1 to 10 and 4 is
// returned.
std::uint32_t fillPedigreeRows(DataContext& ctx, const std::function<void(int)>& progress)
{
    common::EMPTYWORKTABLE09(ctx, PedigreeReportsProcedure);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, PedigreeReportsProcedure, 1, "WRKTAB09");
    auto rows = ctx.access<WRK02TAB>();
    auto print = ctx.access<WRKTAB09>();
    std::uint32_t made = 0;
    int read = 0;
    rows->clear();
    rows->setOrder(WRK2Z::INTNUMBK);
    while (rows->next() == 0) {
        if (progress) progress(++read);
        if (rows.rec().SELECTED != 1) continue;
        print->clear();
        print.rec().INTNUMB = rows.rec().INTNUMB;
        print.rec().STRSORT = rows.rec().IDENNUMB;
        print.rec().IDENNUMB = rows.rec().IDENNUMB;
        // The animal's name travels in the GROUPDESC column of the print table.
        print.rec().GROUPDESC = rows.rec().NAME;
        if (const int rc = print->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, PedigreeReportsProcedure, 2, 1, rc, "WRKTAB09", common::readErrorText(ctx, rc),
                                       "Unable to Add Work Table record");
        ++made;
    }
    common::commitOrHalt(scope, ctx, PedigreeReportsProcedure, 1, "WRKTAB09");
    if (progress) progress(0);
    return made;
}

// Starts from the animal's stored statuses and goes through all mastitis ailments of the given
// lactation. The status itself can change only at the first examination met, while the counts
// cover every ailment. A half can therefore read "H (1)": stored as "A", not found at that first
// examination, but "M" in an older one.
UdderHalves SetUdderHalfStatus(DataContext& ctx, const ADAMD::Record& a, std::uint16_t lactation)
{
    UdderHalves h;
    const auto healthy = [](std::string_view s) { return s == "A" ? std::string("H") : std::string(s); };
    h.right = healthy(clip(a.RFQSTATUS));
    h.left = healthy(clip(a.LFQSTATUS));
    std::uint32_t rightAilments = 0, leftAilments = 0;
    bool first = true;
    auto ail = ctx.access<ADMED01A>();
    ail->clear();
    ail.rec().ANIMNUMB = a.ANIMNUMB;
    ail.rec().LACTNUMB = lactation;
    ail->setRange(ADMED::ANIMLACTNUMBAILDATEDK, 2);
    while (ail->next() == 0) {
        auto act = ctx.access<GUSER02A>();
        act->clear();
        act.rec().AHNUMBER = ail.rec().AHNUMBER;
        common::fetchOrHalt(act.manager(), GUAHA::AHNUMBERK, EweCardReportsProcedure, 5,
                            "Unable to read Animal Health Activity record");
        if (systemCodeOrHalt(ctx, act.rec().AHACODE, EweCardReportsProcedure, 6,
                             "Unable to read Animal Health Activity Category record") != "MAS")
            continue;
        // These flags gather over the ailment's examinations, so an ailment adds at most 1 to each
        // half's count however many examinations found it.
        bool right = false, left = false;
        auto exam = ctx.access<ADMED01C>();
        exam->clear();
        exam.rec().AILNUMB = ail.rec().AILNUMB;
        exam->setRange(ADMAS::AILNUMBMASTDATEDK, 1);
        while (exam->next() == 0) {
            const bool r = clip(exam.rec().RFQSTATUS) == "M", l = clip(exam.rec().LFQSTATUS) == "M";
            // `first` is cleared even when neither half shows "M", so an older examination cannot
            // override the newest. An ailment without examinations leaves it set for the next one.
            if (first) {
                if (r) h.right = "M";
                if (l) h.left = "M";
                first = false;
            }
            right = right || r;
            left = left || l;
        }
        rightAilments += right;
        leftAilments += left;
    }
    // A half with no mastitis shows the bare status; two ailments with status "M" give "M (2)".
    const auto text = [](const std::string& status, std::uint32_t n) {
        return n == 0 ? status : status + " (" + std::to_string(n) + ")";
    };
    h.rightText = text(h.right, rightAilments);
    h.leftText = text(h.left, leftAilments);
    return h;
}

namespace {

// Borrows fillGroupColumns for a single code: a blank animal record carries only the wanted
// number, so no other group is looked up. Number 0 gives an empty text without a read.
std::string groupCode(DataContext& ctx, std::uint32_t number, bool production)
{
    if (number == 0) return {};
    WRK2::Record w;
    ADAMD::Record a;
    (production ? a.PRODNUMB : a.FEEDNUMB) = number;
    fillGroupColumns(ctx, a, w);
    return std::string(clip(production ? w.PRODGROUP : w.FEEDGROUP));
}

void fillEweCard(DataContext& ctx, const ADAMD::Record& a, Date today, WRK1::Record& r)
{
    r.INTNUMB = r.ANIMNUMB = a.ANIMNUMB;
    r.IDENNUMB = a.IDENNUMB;
    r.STRSORT = a.IDENNUMB;
    r.LACTNUMB = a.LACTNUMB;
    r.LAMBDATE = a.LASTCALFDATE;
    r.BRTDATE = a.BRTDATE;
    if (a.LACTSTATUS != 0) r.DAYSLACTAT = daysSince(a.LASTCALFDATE, today);
    const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, a.GENDER);
    // A set fertility status prints "F" whatever the gender. Otherwise codes "001" and "003" give
    // "B", other codes "S", and a gender that cannot be found leaves the column blank instead of
    // halting.
    if (a.FERTSTATUS != 0)
        r.FERTSTATUS = "F";
    else if (gender.found())
        r.FERTSTATUS = gender.code == "001" || gender.code == "003" ? "B" : "S";
    const common::ParentIdentities parents = common::parentIdentities(ctx, a.ANIMNUMB);
    r.SIREIDEN = parents.sire;
    r.DAMIDEN = parents.dam;
    r.PRODGROUP = groupCode(ctx, a.PRODNUMB, true);
    r.FEEDGROUP = groupCode(ctx, a.FEEDNUMB, false);
    WRK2::Record w;
    // The location code is fetched the same way as in groupCode, through a blank record that holds
    // only WISA.
    ADAMD::Record where;
    where.WISA = a.WISA;
    fillGroupColumns(ctx, where, w);
    r.SYSCODE03 = std::string(clip(w.WISACODE));
    const UdderHalves halves = SetUdderHalfStatus(ctx, a, a.LACTNUMB);
    r.RFQSTATUS = halves.right;
    r.LFQSTATUS = halves.left;
    r.RWFIELD01 = halves.rightText;
    r.RWFIELD03 = halves.leftText;
}

}  // namespace

// Unlike the pedigree fill, this one reads only ticked rows and loads each animal afresh, so the
// card shows its current data and not what the list row held when it was compiled.
std::uint32_t fillEweCardRows(DataContext& ctx, Date today, const std::function<void(int)>& progress)
{
    common::EMPTYWORKTABLE01(ctx, EweCardReportsProcedure);
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, EweCardReportsProcedure, 1, "WRKTAB01");
    auto rows = ctx.access<WRK02TAB>();
    auto card = ctx.access<WRKTAB01>();
    std::uint32_t made = 0;
    int read = 0;
    // The selected rows along their key, a page at a time: a list of a whole
    // flock is never held.
    rows->clear();
    rows.rec().SELECTED = 1;
    rows->setRange(WRK2Z::SELECTEDK, 1);
    // The loop also tests SELECTED itself, so it ends at the first row that is not ticked.
    while (rows->next() == 0 && rows.rec().SELECTED == 1) {
        if (progress) progress(++read);
        auto a = ctx.access<ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = rows.rec().ANIMNUMB;
        // A skipped animal has already been counted in progress but not in the result: five ticked
        // rows with one animal gone report 1 to 5 and return 4.
        if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) continue;
        card->clear();
        fillEweCard(ctx, a.rec(), today, card.rec());
        if (const int rc = card->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, EweCardReportsProcedure, 2, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                       "Unable to Add Work Table record");
        ++made;
    }
    common::commitOrHalt(scope, ctx, EweCardReportsProcedure, 1, "WRKTAB01");
    if (progress) progress(0);
    return made;
}

}  // namespace vlk::batch
