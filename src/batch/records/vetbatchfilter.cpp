/*
 * Turns the user's filter choices into unmarked batch rows. The small functions keep a VetFilter
 * consistent while it is edited, or read what to propose for it. compileVeterinary then runs its
 * checks, resolves the attention choice to numbers, and takes each animal through passesFilters,
 * attentionDue and buildRow. The chosen activity and item are read from the shared queues in GQU,
 * which must be filled before the compile. Due dates met during the pass set the dates handed
 * back, and vetRow shares buildRow, so typed and compiled rows get the same columns.
 */
#include "batch/records/vetbatchfilter.h"

#include <algorithm>
#include <cmath>

#include "batch/frame/batchrows.h"
#include "batch/repro/matingbatchfilter.h"
#include "common/animal/animalages.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/selectionqueues.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

const std::array<MedicalCategory, 6>& medicalCategories()
{
    // 'A' and 'T' offer activities from the same health category, "FUP", and differ in their
    // attention code; 'T' alone also admits the unit "N". Being static, the list outlives the
    // call, so the pointers findMedicalCategory returns stay valid.
    static const std::array<MedicalCategory, 6> list = {{
        {'F', " Fertility", "FER", "FER", "|S|D|W|M|Y|"},
        {'I', " Inoculation ", "INO", "INO", "|S|D|W|M|Y|"},
        {'M', " Management", "MNG", "MNG", "|S|D|W|M|Y|"},
        {'S', " Endocrine", "EDC", "EDC", "|S|D|W|M|Y|"},
        {'A', " Follow-Up Medical Activity", "FUA", "FUP", "|S|D|W|M|Y|"},
        {'T', " Follow-Up Medical Treatment", "FUM", "FUP", "|N|S|D|W|M|Y|"},
    }};
    return list;
}

const MedicalCategory* findMedicalCategory(char option)
{
    for (const MedicalCategory& c : medicalCategories())
        if (c.option == option) return &c;
    return nullptr;
}

bool maleOrNoGender(std::string_view genderCode)
{
    const std::string_view code = clip(genderCode);
    return code == "000" || code == "002" || code == "004";
}

// Only a male code is cleared here; a female gender filter stays ticked beside lactation.
void tickLactation(VetFilter& f)
{
    f.lactation = true;
    if (f.gender && maleOrNoGender(f.genderCode)) {
        f.gender = false;
        f.genderNumber = 0;
        f.genderCode.clear();
    }
}

// The range goes back to zero with the tick, so old limits do not return when lactation is ticked
// again. The gender tick itself is left to the caller.
void takeGender(VetFilter& f, std::uint16_t number, std::string_view code)
{
    f.genderNumber = number;
    f.genderCode = std::string(clip(code));
    if (maleOrNoGender(code)) {
        f.lactation = false;
        f.minLactation = f.maxLactation = 0;
    }
}

void keepUnchosenGender(VetFilter& f, std::string_view typed)
{
    f.genderNumber = 0;
    f.genderCode = std::string(clip(typed));
}

// Refuses on a ticked gender whose number is still 0. compileVeterinary does not ask this itself,
// so the caller asks it first.
std::optional<std::string> unchosenGenderRefusal(const VetFilter& f)
{
    return unchosenEntryRefusal(f.gender, f.genderNumber != 0, "Gender Code", f.genderCode, true);
}

bool tickBreed(VetFilter& f)
{
    f.breed = f.flock;
    return f.breed;
}

namespace {

// Takes the first record in physical order; an empty table yields a default record instead of
// halting.
GDSPT::Record systemParameters(DataContext& ctx)
{
    auto p = ctx.access<GDATA03A>();
    p->setPhysicalOrder();
    return p->next() == 0 ? p.rec() : GDSPT::Record{};
}

}  // namespace

// Flock 0 stands for no flock and is never on file, whatever the table holds.
bool flockOnFile(DataContext& ctx, std::uint16_t flock)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    return flock != 0 && f->fetch(HDHBS::FLKNUMBK) == 0;
}

bool flockBreedOnFile(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto fb = ctx.access<HDHBRB99>();
    fb->clear();
    fb.rec().HRDNUMB = flock;
    fb.rec().BRDCODE = assignString(clip(breed), 3);
    return fb->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0;
}

// A system flock that is set but not on file proposes 0, without falling back to the only flock.
// With none set, a second successful read means the choice is open: flock 12 alone gives 12,
// flocks 12 and 15 give 0. The number is copied before that second read because the read reuses
// the record buffer.
std::uint16_t proposedFlock(DataContext& ctx)
{
    const std::uint16_t own = systemParameters(ctx).HRDNUMB;
    if (own != 0) return flockOnFile(ctx, own) ? own : 0;
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f->setOrder(HDHBS::FLKNUMBK);
    if (f->next() != 0) return 0;
    const std::uint16_t only = f.rec().HRDNUMB;
    return f->next() == 0 ? 0 : only;
}

std::string proposedBreed(DataContext& ctx)
{
    const std::string breed(clip(systemParameters(ctx).BRDCODE));
    if (breed.empty()) return {};
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = breed;
    return b->fetch(GDBRD::BRDCODEK) == 0 ? breed : std::string();
}

namespace {

// Looked up once per compile and passed to every row, which saves two code reads per animal.
struct Genders {
    std::uint16_t ewe = 0;    // "001"
    std::uint16_t other = 0;  // "003"
};

Genders femaleGenders(DataContext& ctx)
{
    return {common::GetIntSystemCodeData(ctx, "GENC", "000", "001"),
            common::GetIntSystemCodeData(ctx, "GENC", "000", "003")};
}

// Uses steps firstStep to firstStep + 2 for its halting reads: from 21, the udder halves get 21
// and 22 and the breed parameters 23, which fits between the 20 and 24 compileRows is given.
WRK2::Record buildRow(DataContext& ctx, const ADAMD::Record& a, Date today, bool typedIn, std::string_view procedure,
                      std::uint16_t firstStep, const Genders& genders)
{
    WRK2::Record w;
    w.INTNUMB = w.ANIMNUMB = a.ANIMNUMB;
    w.STRSORT = a.IDENNUMB;
    w.IDENNUMB = a.IDENNUMB;
    w.FLKNUMB = a.HRDNUMB;
    w.BRTDATE = a.BRTDATE;
    // Zero is ruled out first, so an animal without a gender cannot match a gender number that is
    // itself 0.
    const bool female = a.GENDER != 0 && (a.GENDER == genders.ewe || a.GENDER == genders.other);
    if (female) {
        fillEweStatus(a, today, w);
        fillNewestMating(ctx, a, today, w);
        fillUdderHalves(ctx, a, w, procedure, firstStep, static_cast<std::uint16_t>(firstStep + 1));
    } else {
        auto params = ctx.access<HDHBRB99>();
        params->clear();
        params.rec().HRDNUMB = a.HRDNUMB;
        params.rec().BRDCODE = a.BRDCODE;
        common::fetchOrHalt(params.manager(), HDHBBZ::FLKNUMBBRDCODEK, procedure, firstStep + 2,
                            "Unable to Read a Flock (" + std::to_string(a.HRDNUMB) + ") Breed (" +
                                std::string(clip(a.BRDCODE)) + ") System Parameter Record");
        // Converts months to days by the average month, 365.25 / 12: a value of 6 gives 182.625,
        // rounded to 183. An animal aged up to and including that many days shows its age in
        // months; a null birth date takes the other branch.
        const auto puberty = static_cast<std::int32_t>(std::lround(params.rec().PUBERTYMALE * 30.4375));
        const bool young = !a.BRTDATE.isNull() && today - a.BRTDATE <= puberty;
        w.AGE = young ? common::monthsAgeText(a.BRTDATE, today, 1) : common::CALCANIMALSAGE(1, a.BRTDATE, today);
    }
    // True for everything but "001", so a "003" animal gets the female columns above yet is passed
    // here like a male.
    fillGroupColumns(ctx, a, w, a.GENDER == 0 || a.GENDER != genders.ewe);
    fillLatestScores(ctx, a.ANIMNUMB, w);
    w.SELECTED = typedIn ? 1 : 0;
    return w;
}

// Gender is tested here because VetFilter adds it to the shared filter, which handles the rest.
bool passesFilters(DataContext& ctx, const VetFilter& f, const ADAMD::Record& a)
{
    if (f.gender && common::CHECKANIMALSGENDER(f.genderNumber, a.GENDER) != 1) return false;
    return passesBatchFilter(ctx, f, a);
}

// The attention entry the animal is admitted by: its due date, or nothing.
struct AttentionWanted {
    std::uint16_t code = 0;
    std::uint32_t activity = 0;
    std::uint32_t item = 0;
    bool withItem = false;
};

// Scans only this animal's entries, as the range is held on the first key part. The first match
// ends the scan. A null date inside the result still admits the animal; only nullopt leaves it
// out.
std::optional<Date> attentionDue(DataContext& ctx, const AttentionWanted& want, std::uint32_t animal)
{
    auto e = ctx.access<ADATT01A>();
    e->clear();
    e.rec().ANIMNUMB = animal;
    e->setRange(ADATT::ANIMNUMBK, 1);
    while (e->next() == 0) {
        const ADATT::Record& r = e.rec();
        if (r.SATTCODE == want.code && r.AHNUMBER == want.activity && (!want.withItem || r.DPENNUMB == want.item))
            return r.STRDUEDATE;
    }
    return std::nullopt;
}

}  // namespace

WRK2::Record vetRow(DataContext& ctx, const ADAMD::Record& a, Date today, bool typedIn, std::string_view procedure,
                    std::uint16_t firstStep)
{
    return buildRow(ctx, a, today, typedIn, procedure, firstStep, femaleGenders(ctx));
}

VetCompile compileVeterinary(DataContext& ctx, const VetFilter& f, Date today, const std::function<void(int)>& progress)
{
    VetCompile out;
    // Every refusal comes before compileRows, so a refused compile leaves the rows of an earlier
    // one in place.
    if (lactationRangeRefused(f)) {
        out.refusal = std::string(LactationRangeText);
        out.focus = VetFilterField::MinLactation;
        return out;
    }
    AttentionWanted want;
    if (f.attention) {
        const MedicalCategory* category = findMedicalCategory(f.category);
        const auto refuse = [&out](std::string_view text) {
            out.refusal = std::string(text);
            out.focus = VetFilterField::MedicalCategory;
            return out;
        };
        if (!category) return refuse(NoMedicalCategoryText);
        // The size check has to precede front() below, which is undefined on an empty queue. The
        // item queue is checked only for 'T'; for other categories the item stays 0.
        if (GQU.AHACT.size() != 1) return refuse(OneActivityText);
        want.withItem = category->option == 'T';
        if (want.withItem && GQU.DPITEM.size() != 1) return refuse(OneItemText);
        want.activity = GQU.AHACT.front().AHNUMBER;
        if (want.withItem) want.item = GQU.DPITEM.front().DPENNUMB;
        const common::SystemCodeRead code = common::FindSystemCode(ctx, "ATTC", "000", category->attention);
        if (!code.found())
            common::haltOnFailedRead(ctx, code, VetFilterProcedure, 14, "Unable to Read Attention Category Record");
        want.code = code.number;
        // The batch proposes the activity under its own health category.
        auto activity = ctx.access<GUAHAC99>();
        activity->clear();
        activity.rec().AHNUMBER = want.activity;
        common::fetchOrHalt(activity.manager(), GUAHAZ::AHNUMBERK, VetFilterProcedure, 15,
                            "Unable to Read Health Activity Record");
        out.choice.category = activity.rec().AHACODE;
        out.choice.activity = want.activity;
        out.choice.item = want.item;
    }
    const Genders genders = femaleGenders(ctx);
    std::optional<Date> earliest;
    out.rows = compileRows(
        ctx, VetFilterProcedure, {20, 24},
        [&](const ADAMD::Record& a) -> std::optional<WRK2::Record> {
            // The filters run before the attention lookup, so an animal they reject never
            // influences the earliest due date.
            if (!passesFilters(ctx, f, a)) return std::nullopt;
            if (f.attention) {
                const std::optional<Date> due = attentionDue(ctx, want, a.ANIMNUMB);
                if (!due) return std::nullopt;
                // An entry without a due date admits its animal but does not count towards the
                // earliest.
                if (!due->isNull() && (!earliest || *due < *earliest)) earliest = *due;
            }
            return buildRow(ctx, a, today, false, VetFilterProcedure, 21, genders);
        },
        progress);
    // Only a past due date moves the dates back: entries due three days ago and in two days give
    // three days ago, while one due in two days alone gives today.
    out.choice.activityDate = out.choice.treatmentDate = earliest && *earliest < today ? *earliest : today;
    return out;
}

}  // namespace vlk::batch
