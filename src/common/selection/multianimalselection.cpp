/*
 * Compiles the animals that meet a set of ticked criteria into work table 9, then turns the rows
 * marked there into the GQU.SELANIM queue. The tick and untick helpers edit a MultiAnimalCriteria
 * held by the caller; the compile walks the master table, asks Passing about each animal and lets
 * writeRow add those that pass. Chosen groups are not part of the criteria but stand in the GQU
 * queues, so the compile has to run before closeMultiAnimalCriteria clears them. Gathering the
 * marked rows empties the table, so another pick needs a new compile.
 */
#include "common/selection/multianimalselection.h"

#include <cmath>
#include <stdexcept>

#include "common/animal/animalages.h"
#include "common/animal/ewestatus.h"
#include "common/animal/parentinformation.h"
#include "common/calcsupport.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/selectionqueues.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCompile = "CmpMultiAnimalSelectionList";
constexpr std::string_view kTickList = "SelMultipleAnimalRecords";

// Compares whole three-digit codes, so "2" is not recognised here; acceptGenderCode pads what was
// typed before it asks.
bool withoutLactations(std::string_view genderCode)
{
    return genderCode == "000" || genderCode == "002" || genderCode == "004";
}

// The first (only) system-parameters record; the main program makes it.
GDSPT::Record systemParameters(DataContext& ctx)
{
    // Physical order needs no key value, so the first next() gives the record; any non-zero
    // result, an empty table included, goes to the halt.
    auto p = ctx.access<GDATA03A>();
    p->setPhysicalOrder();
    if (const int rc = p->next(); rc != 0)
        haltOnFailedRead(p.manager(), kCompile, 1, rc, "Unable to Read System Parameter Record");
    return p.rec();
}

// Flock 0 is answered without a read, and a number without a record gives the same empty name.
std::string flockName(DataContext& ctx, std::uint16_t flock)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    return flock != 0 && f->fetch(HDHBS::FLKNUMBK) == 0 ? std::string(clip(f.rec().HERDNAME)) : std::string();
}

bool flockExists(DataContext& ctx, std::uint16_t flock)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    return f->fetch(HDHBS::FLKNUMBK) == 0;
}

void setGender(DataContext& ctx, MultiAnimalCriteria& c, std::string_view code)
{
    c.GENCODE = std::string(code);
    c.GENNUMB = GetIntSystemCodeData(ctx, "GENC", "000", code, &c.GENDESC);
}

// One lookup for the three group tables: the member pointers name the number field to fill and the
// code field to return. `numberField` must be the field that `key` is built on, or the fetch looks
// for a cleared value. Number 0 or a missing group gives an empty code, not an error.
template <class Tag, class Rec>
std::string groupCode(DataContext& ctx, std::uint32_t number, KeyId key, std::uint32_t Rec::*numberField,
                      std::string Rec::*codeField)
{
    if (number == 0) return {};
    auto t = ctx.access<Tag>();
    t->clear();
    t.rec().*numberField = number;
    return t->fetch(key) == 0 ? std::string(clip(t.rec().*codeField)) : std::string();
}

// The code of a heat observation; a number without a system code ends the compile.
std::string heatCode(DataContext& ctx, std::uint16_t number, const ADAMD::Record& ewe)
{
    // A heat without a code gives an empty string, which equals neither "002" nor "003" in
    // reproductionStatus.
    if (number == 0) return {};
    const SystemCodeRead code = FindSystemCodeNumber(ctx, number);
    if (!code.found()) {
        haltOnFailedRead(ctx, code, kCompile, 8,
                         "Unable to Read Heat System Code record for: " + std::string(clip(ewe.IDENNUMB)));
        return {};
    }
    return code.code;
}

// The date is what tells a negative result from no diagnosis at all: PDRESULT 0 with a null PDDATE
// does not count.
bool negativeDiagnosis(const ADOES::Record& r) { return !r.PDDATE.isNull() && r.PDRESULT == 0; }

// Decides whether one animal goes into the list: the live status is asked of every animal, the
// other tests only while their criterion is ticked, and the first failure ends it. It holds
// references to the context and the criteria, so it must not outlive them. `female` is the
// system-code number of gender "001", looked up once by the caller rather than per animal.
struct Passing {
    DataContext& ctx;
    const MultiAnimalCriteria& c;
    std::uint16_t female;

    bool operator()(const ADAMD::Record& a) const
    {
        if (CheckLiveStatus(ctx, a.INHRDSTATUS) != 1) return false;
        if (c.ticked(FilterFlock) && CHECKFLOCKNUMBER(c.FLKNUMB, a.HRDNUMB) != 1) return false;
        // With the criterion ticked but no breed entered, CHECKBREEDCODE accepts nothing and the
        // list stays empty; a ticked flock 0, by contrast, lets each flock through.
        if (c.ticked(FilterBreed) && CHECKBREEDCODE(c.BRDCODE, a.BRDCODE) != 1) return false;
        if (c.ticked(FilterGender) && CHECKANIMALSGENDER(c.GENNUMB, a.GENDER) != 1) return false;
        const bool isFemale = a.GENDER == female;
        // The range binds females only. With 1 to 3, a female in lactation 4 is dropped, while a
        // male with lactation 0 goes on to the next test.
        if (c.ticked(FilterLactation) && isFemale &&
            CHECKLACTATIONNUMBER(c.MINLACTNUMB, c.MAXLACTNUMB, a.LACTNUMB) != 1)
            return false;
        // One wanted value, FERT_ACT, is compared with a different field by gender: FERTSTATUS for
        // a female, ACTSTATUS for any other animal.
        if (c.ticked(FilterFertileActive) && (isFemale ? a.FERTSTATUS : a.ACTSTATUS) != c.FERT_ACT) return false;
        // An empty queue asks for the animals without such a group.
        if (c.ticked(FilterProductionGroups) &&
            !(GQU.PGRP.empty() ? a.PRODNUMB == 0 : CheckProductionGroup(a.PRODNUMB) == 1))
            return false;
        if (c.ticked(FilterFeedingGroups) &&
            !(GQU.FGRP.empty() ? a.FEEDNUMB == 0 : CheckFeedingGroup(a.FEEDNUMB) == 1))
            return false;
        if (c.ticked(FilterWhereIsAnimal) &&
            !(GQU.WISA.empty() ? a.WISA == 0 : CheckWhereIsAnimalGroup(a.WISA) == 1))
            return false;
        // Unlike the other groups, the number on the animal is not enough here: the check also
        // looks the animal up in the chosen subgroups, by gender, hence the extra arguments.
        if (c.ticked(FilterBreedingGroups) &&
            !(GQU.BGRP.empty() ? a.BRDGNUMB == 0 : CheckBreedingGroup(ctx, a.BRDGNUMB, a.ANIMNUMB, a.GENDER) == 1))
            return false;
        return true;
    }
};

// Adds one animal to work table 9, resolving its numbers to the codes the list shows. It opens no
// transaction of its own and relies on the WriteScope of the compile. Lookups that find nothing
// leave the field as clear() set it, so an animal without a weighing or a group still gets its
// row.
void writeRow(DataContext& ctx, const ADAMD::Record& a, std::uint16_t female, Date today)
{
    auto row = ctx.access<WRK09TAB>();
    row->clear();
    auto& r = row.rec();
    r.ANIMNUMB = a.ANIMNUMB;
    r.IDENNUMB = a.IDENNUMB;
    {
        const common::ParentIdentities parents = common::parentIdentities(ctx, a.ANIMNUMB);
        r.SIREIDENNUMB = parents.sire;
        r.BDAMIDENNUMB = parents.dam;
    }
    r.FLKNUMB = a.HRDNUMB;
    r.LACTNUMB = a.LACTNUMB;
    r.BRDCODE = a.BRDCODE;
    r.NUMBSIBL = a.NUMBSIBL;
    r.FERTSTATUS = a.FERTSTATUS;
    // reproductionStatus reads mating and heat records, which is skipped for an animal that is not
    // female; 0 is none of the values it returns.
    r.PREGSTATUS = a.GENDER == female ? reproductionStatus(ctx, a) : 0;
    r.AGE = multiAnimalAge(ctx, a, female, today);
    r.BGRP_CODE = groupCode<ZHDATA04A>(ctx, a.BRDGNUMB, HDBGTZ::GROUPNUMBK, &HDBGT::Record::GROUPNUMB,
                                       &HDBGT::Record::GROUPCODE);
    r.PGRP_CODE = groupCode<HDGRTP99>(ctx, a.PRODNUMB, HDPGTZ::GROUPNUMBK, &HDPGT::Record::GROUPNUMB,
                                      &HDPGT::Record::GROUPCODE);
    r.FGRP_CODE = groupCode<HDGRTF99>(ctx, a.FEEDNUMB, HDFGTZ::GROUPNUMBK, &HDFGT::Record::GROUPNUMB,
                                      &HDFGT::Record::GROUPCODE);
    if (a.WISA != 0) {
        auto u = ctx.access<GUSCDE99>();
        u->clear();
        u.rec().UCNUMBER = a.WISA;
        if (u->fetch(GUUCDZ::UCNUMBERK) == 0) r.WISA_CODE = clip(u.rec().USERCODE);
    }
    {
        auto w = ctx.access<ADWGHT99>();
        w->clear();
        w.rec().ANIMNUMB = a.ANIMNUMB;
        // The range holds the first key field, the animal, fixed; a single next() then takes the
        // record that stands first for it in this key's order. The condition score below is read
        // the same way.
        w->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
        if (w->next() == 0) {
            r.WEIGHT = w.rec().WEIGHT.rounded(1);
            r.ADG = w.rec().ADG;
            r.ADA = w.rec().ADA;
        }
        auto s = ctx.access<ADCDSC99>();
        s->clear();
        s.rec().ANIMNUMB = a.ANIMNUMB;
        s->setRange(ADACSZ::ANIMNUMBEVALDATEDK, 1);
        if (s->next() == 0) r.CONDSCORE = s.rec().CONDSCORE.rounded(1);
    }
    // Rows start unmarked; gatherSelMultipleAnimalRecords later picks up those whose SELECTED has
    // become 1.
    r.SELECTED = 0;
    if (const int rc = row->tryInsert(); rc != 0)
        GLOBALERRORHANDLER(ctx, kCompile, 5, 1, rc, "WRKTAB09", calcsupport::writeErrorText(),
                           "Unable to Add Work Table record");
}

}  // namespace

MultiAnimalCriteria openMultiAnimalCriteria(DataContext& ctx, std::string_view gender)
{
    // The record itself is not used here; the read makes a missing one halt at opening instead of
    // later, when a flock or breed is ticked.
    systemParameters(ctx);
    MultiAnimalCriteria c;
    const std::string_view g = clip(gender);
    // A blank gender leaves the criteria unticked and the gender free to choose.
    if (g.empty()) return c;
    c.FILTERS[FilterGender] = 1;
    c.FILTERS[FilterFertileActive] = 1;
    c.FERT_ACT = 1;
    c.genderFixed = true;
    if (g == "F") setGender(ctx, c, "001");
    if (g == "M") setGender(ctx, c, "002");
    return c;
}

std::string_view fertileActiveLabel(std::string_view genderCode)
{
    if (genderCode == "001") return "Fertile Female .:";
    if (genderCode == "002") return "Active Breeding Sire .:";
    return "Fertile or Active .:";
}

void tickFlock(DataContext& ctx, MultiAnimalCriteria& c)
{
    c.FILTERS[FilterFlock] = 1;
    // A flock already entered is kept, so ticking again does not overwrite it.
    if (c.FLKNUMB != 0) return;
    const std::uint16_t current = systemParameters(ctx).HRDNUMB;
    if (current != 0) {
        // A current flock number without a flock record leaves 0; the search for an only flock
        // belongs to the case where no current flock is set.
        if (flockExists(ctx, current)) c.FLKNUMB = current;
    } else {
        auto f = ctx.access<HDATA01A>();
        // With two or more flocks there is no obvious one to propose, so the number stays 0, which
        // the flock test takes as every flock.
        if (f->recordCount() == 1) {
            f->setOrder(HDHBS::FLKNUMBK);
            if (f->next() == 0) c.FLKNUMB = f.rec().HRDNUMB;
        }
    }
    c.FLKNAME = flockName(ctx, c.FLKNUMB);
}

bool tickBreed(DataContext& ctx, MultiAnimalCriteria& c)
{
    // Breed depends on flock, so the tick is written back to 0 here and the caller only needs to
    // show the refusal.
    if (!c.ticked(FilterFlock)) {
        c.FILTERS[FilterBreed] = 0;
        return false;
    }
    c.FILTERS[FilterBreed] = 1;
    if (!trimmed(c.BRDCODE).empty()) return true;
    const std::string breed(clip(systemParameters(ctx).BRDCODE));
    // True means that the tick stands, not that a breed was found: without a default, or with one
    // missing from the breed table, BRDCODE stays blank for the user to fill.
    if (breed.empty()) return true;
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = breed;
    if (b->fetch(GDBRD::BRDCODEK) == 0) {
        c.BRDCODE = breed;
        c.BRDNAME = clip(b.rec().BREEDNAME);
    }
    return true;
}

// Also used by tickLactation and acceptGenderCode to drop the criterion that conflicts with the
// new one.
void untickCriterion(MultiAnimalCriteria& c, MultiAnimalFilter f)
{
    c.FILTERS[f] = 0;
    switch (f) {
    case FilterFlock: c.FLKNUMB = 0; c.FLKNAME.clear(); break;
    case FilterBreed: c.BRDCODE.clear(); c.BRDNAME.clear(); break;
    case FilterLactation: c.MINLACTNUMB = 0; c.MAXLACTNUMB = 0; break;
    case FilterGender: c.GENNUMB = 0; c.GENCODE.clear(); c.GENDESC.clear(); break;
    case FilterFertileActive: c.FERT_ACT = 0; break;
    // The group criteria lose just their tick here; their choices remain in the GQU queues until
    // the window closes.
    default: break;
    }
}

void tickLactation(MultiAnimalCriteria& c)
{
    c.FILTERS[FilterLactation] = 1;
    // The counterpart of the test in acceptGenderCode: whichever of the two criteria is set last
    // wins. An empty gender code is no conflict.
    if (withoutLactations(c.GENCODE)) untickCriterion(c, FilterGender);
}

// Normalises the typed code, looks it up and fills number and description on success.
bool acceptGenderCode(DataContext& ctx, MultiAnimalCriteria& c, std::string_view typed)
{
    std::string code(trimmed(typed));
    // Pads short numbers with zeros: "1" becomes "001" and "12" becomes "012". Empty text, text
    // with other characters and codes of three or more characters are looked up as they are.
    if (!code.empty() && code.size() < 3 && code.find_first_not_of("0123456789") == std::string::npos)
        code = std::string(3 - code.size(), '0') + code;
    // Stored before the lookup, so the padded code stays in the criteria when the fetch fails.
    c.GENCODE = code;
    // Set ahead of the fetch, so the category and breed code already stand in GBL when false sends
    // the caller to the lookup.
    GBL.CATEGORY = "GENC";
    GBL.BRDCODE = "000";
    auto s = ctx.access<GDSCDE99>();
    s->clear();
    s.rec().CATEGORY = "GENC";
    s.rec().BRDCODE = "000";
    s.rec().SYSCODE = code;
    if (s->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK) != 0) return false;
    c.GENNUMB = s.rec().SCNUMBER;
    c.GENDESC = clip(s.rec().SCDESCRIP);
    if (withoutLactations(code)) untickCriterion(c, FilterLactation);
    return true;
}

// A gender fixed at opening is exempt, as the user had no code to choose; otherwise GENNUMB other
// than 0 is the proof of a choice.
std::optional<std::string> unchosenGenderRefusal(const MultiAnimalCriteria& c)
{
    return unchosenEntryRefusal(c.ticked(FilterGender) && !c.genderFixed, c.GENNUMB != 0, "Gender Code", c.GENCODE,
                                true);
}

bool checkLactationRange(UserPort& port, const MultiAnimalCriteria& c, Icon icon)
{
    // Equal limits pass, so 2 to 2 asks for one lactation; 3 to 2 is refused. Without the tick the
    // values are not looked at.
    if (!c.ticked(FilterLactation) || c.MAXLACTNUMB >= c.MINLACTNUMB) return true;
    port.notify("The Maximum Lactation Number cannot be\rSmaller then the Minimum Lactation Number.", "Warning",
                icon);
    return false;
}

// Works out a female's status within her current lactation. 1: PREGSTATUS says so. 5: a heat
// without a mating, or a "002" heat after the newest mating. 3: mated with nothing against it. 4:
// negative diagnosis marked for recheck. 2: none of these. Example: served from day 10, heat "002"
// on day 28 with no diagnosis or mating: 3 becomes 2 at the heat test, then 5 in the last loop.
std::uint8_t reproductionStatus(DataContext& ctx, const ADAMD::Record& ewe)
{
    if (ewe.PREGSTATUS == 1) return 1;
    std::uint8_t status = 2;

    auto r = ctx.access<ADREP02A>();
    r->clear();
    r.rec().ANIMNUMB = ewe.ANIMNUMB;
    r.rec().LACTNUMB = ewe.LACTNUMB;
    // Two key fields, animal and lactation, are fixed, so earlier lactations do not count. The
    // loop relies on the key's order: the first record read is taken as the newest, and the first
    // with a mating date gives newestMating.
    r->setRange(ADOES::ANIMLACTNUMBMATDATETIME2DK, 2);
    int matings = 0;
    Date newestMating;
    ADOES::Record newest;
    bool first = true;
    while (r->next() == 0) {
        if (first) newest = r.rec();
        first = false;
        if (r.rec().MATDATE.isNull()) continue;
        if (matings++ == 0) newestMating = r.rec().MATDATE;
    }

    // Never mated in this lactation: one dated heat is enough for 5.
    if (matings == 0) {
        r->clear();
        r.rec().ANIMNUMB = ewe.ANIMNUMB;
        r.rec().LACTNUMB = ewe.LACTNUMB;
        r->setRange(ADOES::ANIMLACTNUMBOESDATETIME2DK, 2);
        while (r->next() == 0)
            if (!r.rec().OESDATE.isNull()) return 5;
        return 2;
    }

    status = 3;
    if (negativeDiagnosis(newest)) status = newest.RECHECK != 0 ? 4 : 2;
    if (status == 3 || status == 4) {
        // A separate alias, so this read has its own record and position beside `r`.
        auto heat = ctx.access<ADOEST99>();
        heat->clear();
        heat.rec().ANIMNUMB = ewe.ANIMNUMB;
        heat.rec().LACTNUMB = ewe.LACTNUMB;
        heat->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
        // A service saved without its time has no heat: it stands on its mating date.
        if (heat->next() == 0 && heat.rec().OESDATE > servedFrom(newest)) {
            if (heatCode(ctx, heat.rec().OESCODE, ewe) != "003")
                status = 2;
            else if (negativeDiagnosis(heat.rec()))
                status = heat.rec().RECHECK != 0 ? 4 : 2;
        }
    }
    // Reached after a negative diagnosis without recheck or a later heat. The search wants a bare
    // observation, without mating or diagnosis, dated after newestMating; failing that, 2 stands.
    if (status == 2) {
        r->clear();
        r.rec().ANIMNUMB = ewe.ANIMNUMB;
        r.rec().LACTNUMB = ewe.LACTNUMB;
        r->setRange(ADOES::ANIMLACTNUMBOESDATETIME2DK, 2);
        while (r->next() == 0) {
            const ADOES::Record& h = r.rec();
            if (h.PDDATE.isNull() && h.MATDATE.isNull() && h.OESDATE > newestMating &&
                heatCode(ctx, h.OESCODE, ewe) == "002")
                return 5;
        }
    }
    return status;
}

// Chooses between the two age notations. The order matters: a lactation or the female gender
// settles it before the flock/breed record is read, so a missing record can halt the list only for
// other animals without lactations.
std::string multiAnimalAge(DataContext& ctx, const ADAMD::Record& a, std::uint16_t femaleNumber, Date today,
                           std::string_view procedure, std::uint16_t step, std::size_t size, std::uint8_t decimals)
{
    // The "m" is added only to a non-empty age. At size 6, "10.5m" fits exactly, while "110.5m"
    // loses its "m".
    const auto months = [&] {
        const std::string m = CALCANIMALSAGE(0, a.BRTDATE, today, decimals);
        return m.empty() ? m : assignCString(m + "m", size);
    };
    if (a.LACTNUMB > 0) return assignCString(CALCANIMALSAGE(1, a.BRTDATE, today), size);
    if (a.GENDER == femaleNumber) return months();

    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = a.HRDNUMB;
    p.rec().BRDCODE = a.BRDCODE;
    fetchOrHalt(p.manager(), HDHBBZ::FLKNUMBBRDCODEK, procedure, step,
                "Unable to Read a Flock (" + std::to_string(a.HRDNUMB) + ") Breed (" + std::string(clip(a.BRDCODE))
                    + ") System Parameter Record");
    // Months to whole days at 365.25 / 12 days a month: 7 months give 213.0625, rounded to 213. At
    // 213 days the age is still shown in months, from 214 in years and months.
    const auto puberty = static_cast<std::int32_t>(std::lround(p.rec().PUBERTYMALE * 30.4375));
    if (!a.BRTDATE.isNull() && today - a.BRTDATE > puberty)
        return assignCString(CALCANIMALSAGE(1, a.BRTDATE, today), size);
    return months();
}

bool CmpMultiAnimalSelectionList(DataContext& ctx, UserPort& port, const MultiAnimalCriteria& c,
                                 const std::function<void(int)>& progress)
{
    // Asked before the transaction, so a refused range leaves the work table as it was.
    if (!checkLactationRange(port, c)) return false;
    // The group queues are not sorted here: the checks find an entry
    // wherever it stands, and other readers keep the order they were given.
    std::int64_t written = 0;
    {
        // Only the run's work table is written, and the animals are read a
        // batch at a time outside the transaction, so other users post while
        // the list compiles.
        WriteScope tx(ctx.db(), Writes::WorkOnly);
        haltUnlessStarted(tx, ctx, kCompile, 4, "WRKTAB09");
        // The old rows go with the new ones: a compile that does not end
        // (cancelled, halted) leaves the rows the table held.
        EMPTYWORKTABLE09(ctx, kCompile);
        const std::uint16_t female = GetIntSystemCodeData(ctx, "GENC", "000", "001");
        const Date today = Date::today();
        const Passing passes{ctx, c, female};
        // The walk hands over animals in identity order, so rows are inserted in that order too.
        walkAnimalsByIdentity(ctx, progress, [&](const ADAMD::Record& a) {
            if (!passes(a)) return;
            writeRow(ctx, a, female, today);
            ++written;
        });
        commitOrHalt(tx, ctx, kCompile, 7, "WRKTAB09");
    }
    // Puts the bar back to its start once the rows are committed.
    if (progress) progress(0);
    // When nothing qualifies, the emptied table has already been committed: the previous rows are
    // gone although false is returned.
    if (written > 0) return true;
    port.notify("There is not any Animals that Qualify", "Warning", Icon::Warning);
    return false;
}

// Must come after the compile: Passing reads an empty queue as "animals without a group", so
// clearing early would turn a ticked group criterion around.
void closeMultiAnimalCriteria()
{
    GQU.BGRP.clear();
    GQU.PGRP.clear();
    GQU.FGRP.clear();
    GQU.WISA.clear();
}

std::string_view selMultipleAnimalCaption(std::string_view gender)
{
    const std::string_view g = clip(gender);
    if (g == "M") return "Select Multiple Male Animal Records...";
    if (g == "F") return "Select Multiple Female Animal Records...";
    return "Select Multiple Animal Records...";
}

void openSelMultipleAnimalRecords() { GQU.SELANIM.clear(); }

Response okSelMultipleAnimalRecords(DataContext& ctx, UserPort& port)
{
    gatherSelMultipleAnimalRecords(ctx);
    return answerSelMultipleAnimalRecords(port);
}

// Starts from an empty queue, so a repeated call does not add animals twice to an earlier answer.
void gatherSelMultipleAnimalRecords(DataContext& ctx, WorkerProgress* progress)
{
    GQU.SELANIM.clear();
    {
        // The inner block ends this access before the table is emptied below. The range on
        // SELECTED = 1 visits marked rows only, so `progress` steps once per chosen animal, not
        // per row listed.
        auto rows = ctx.access<WRK09TAB>();
        rows->clear();
        rows.rec().SELECTED = 1;
        rows->setRange(WRK9Z::SELECTEDK, 1);
        while (rows->next() == 0) {
            if (progress) progress->step();
            GQU.SELANIM.push_back({rows.rec().ANIMNUMB});
        }
    }
    // Happens with no row marked as well, so after a Cancelled answer there is no list left to
    // tick.
    EMPTYWORKTABLE09(ctx, kTickList);
}

// Reads nothing but the queue, so it is meaningful only after gatherSelMultipleAnimalRecords has
// finished.
Response answerSelMultipleAnimalRecords(UserPort& port)
{
    if (!GQU.SELANIM.empty()) return Response::Completed;
    port.notify("Not one Animal Record was Selected!", "Warning...", Icon::Warning);
    return Response::Cancelled;
}

void closeSelMultipleAnimalRecords(DataContext& ctx) { EMPTYWORKTABLE09(ctx, kTickList); }

}  // namespace vlk::common
