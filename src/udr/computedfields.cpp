/*
 * Works out one value about one animal per call, from its master record and its service, birth,
 * health, stock and weighing records. computeField picks the function for an enum value and fills
 * the member of ComputedValue that suits its kind. Functions that take `walked` begin with master,
 * which fills the ZADATA01AZ buffer or halts; the three without it give 0 or blanks when a record
 * is missing. flockParameters and ownBirth leave the record they find in its alias's buffer, so
 * callers must read it there before that alias is used again.
 */
#include "udr/computedfields.h"

#include <array>
#include <cstdlib>

#include "common/animal/animalages.h"
#include "common/animal/ewestatus.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The animal's master record in its alias's buffer, copied from the walk's
// record of it where there is one; a miss ends the procedure.
const ADAMDZ::Record& master(DataContext& ctx, std::uint32_t animal, std::string_view procedure,
                             const ADAMD::Record* walked)
{
    // The reference handed back points into this alias's buffer, so it holds the animal only until
    // ZADATA01AZ is filled again.
    auto m = ctx.access<ZADATA01AZ>();
    // A null `walked`, or one that stands on a different animal, falls through to the read by key.
    if (walked && walked->ANIMNUMB == animal) {
        m->copyRecordFrom(walked);
        return m.rec();
    }
    m->clear();
    m.rec().ANIMNUMB = animal;
    common::fetchOrHalt(m.manager(), ADAMDZ::ANIMNUMBK, procedure, 1, "Unable to Read Master Animal Table");
    return m.rec();
}

// The animal's service records of lactation `lactation`, newest heat or
// mating first along `key`; `visit` answers false to stop.
template <class Visit>
void walkServices(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, KeyId key, Visit visit)
{
    auto s = ctx.access<ADOEST99>();
    s->clear();
    s.rec().ANIMNUMB = animal;
    s.rec().LACTNUMB = lactation;
    // The range covers the first two key fields, so animal and lactation must be set before it;
    // services of other lactations stay out.
    s->setRange(key, 2);
    while (s->next() == 0)
        if (!visit(s.rec())) return;
}

// The average of the animal's nonzero birth-record values as a dam
// (intervals or gestations), rounded to whole days, halves up.
template <class Value>
std::int32_t averageOfBirths(DataContext& ctx, std::uint32_t animal, Value value)
{
    auto b = ctx.access<ADCALF99>();
    b->clear();
    // Here the animal is the dam of the births; ownBirth searches the same table and alias by
    // PROGNUMB, where it is the lamb.
    b.rec().ANIMNUMB = animal;
    b->setRange(ADREPZ::ANIMNUMBCALFDATEK, 1);
    std::int64_t sum = 0;
    std::int64_t count = 0;
    while (b->next() == 0) {
        const std::int64_t v = value(b.rec());
        // A zero stands for no value and is kept out of the count as well as the sum. With 0, 365
        // and 370 the sum is 735 over 2, 367.5, which rounds to 368; counting the zero would give
        // 245.
        if (v == 0) continue;
        sum += v;
        ++count;
    }
    if (count == 0) return 0;
    return static_cast<std::int32_t>(Decimal::divide(Decimal::fromInt(sum), Decimal::fromInt(count), 0).units());
}

// The flock/breed parameters of the animal, read into their alias; false when missing.
bool flockParameters(DataContext& ctx, const ADAMDZ::Record& animal)
{
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = animal.HRDNUMB;
    p.rec().BRDCODE = animal.BRDCODE;
    return p->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0;
}

// The animal's own birth record (as a lamb), read into its alias; false when missing.
bool ownBirth(DataContext& ctx, std::uint32_t animal)
{
    auto b = ctx.access<ADCALF99>();
    b->clear();
    b.rec().PROGNUMB = animal;
    return b->fetch(ADREPZ::PROGNUMBK) == 0;
}

// Tells whether a record of the activity has status M in RFQSTATUS or LFQSTATUS. It stops at the
// first one, so an activity with three such records still counts as one incident.
bool mastitisIn(DataContext& ctx, std::uint32_t activity)
{
    auto e = ctx.access<ZADMED01C>();
    e->clear();
    e.rec().AILNUMB = activity;
    e->setRange(ADMASZ::AILNUMBMASTDATEDK, 1);
    while (e->next() == 0)
        if (clip(e.rec().RFQSTATUS) == "M" || clip(e.rec().LFQSTATUS) == "M") return true;
    return false;
}

}  // namespace

std::int32_t CFFDAYSLACTATING(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFDaysLactating", walked);
    // A lambing 10 days ago gives 10. A 0 can mean a lambing today, a LACTSTATUS of 0 or a missing
    // date.
    if (a.LACTSTATUS != 0 && !a.LASTCALFDATE.isNull()) return today - a.LASTCALFDATE;
    return 0;
}

std::int32_t CFFDAYSINLAMB(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFDaysInLamb", walked);
    std::int32_t days = 0;
    if (a.PREGSTATUS == 0) return 0;
    walkServices(ctx, animal, a.LACTNUMB, ADOESZ::ANIMLACTNUMBMATDATETIME2DK, [&](const ADOESZ::Record& s) {
        // Services come newest mating first. One with no MATDATE, no PDDATE or a PDRESULT of 0 is
        // passed over, so a recent mating without a result gives way to an older one that has it.
        if (s.MATDATE.isNull() || s.PDDATE.isNull() || s.PDRESULT == 0) return true;
        days = today - common::servedFrom(s);
        return false;
    });
    return days;
}

std::int32_t CFFDAYSINCEHEAT(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFDaySinceHeat", walked);
    std::int32_t days = 0;
    // The heat-date key puts the newest heat first, so the first record with an OESDATE settles
    // the count and ends the walk. Only the lactation in the master's LACTNUMB is searched; with
    // no heat in it the answer is 0.
    walkServices(ctx, animal, a.LACTNUMB, ADOESZ::ANIMLACTNUMBOESDATETIME2DK, [&](const ADOESZ::Record& s) {
        if (s.OESDATE.isNull()) return true;
        days = today - s.OESDATE;
        return false;
    });
    return days;
}

std::int32_t CFFDAYSINCEMATING(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFDaySinceMating", walked);
    std::int32_t days = 0;
    // This walk goes by the mating-date key, since the newest heat need not be the newest mating.
    // Records without a MATDATE are passed over.
    walkServices(ctx, animal, a.LACTNUMB, ADOESZ::ANIMLACTNUMBMATDATETIME2DK, [&](const ADOESZ::Record& s) {
        if (s.MATDATE.isNull()) return true;
        days = today - s.MATDATE;
        return false;
    });
    return days;
}

std::int32_t CFFAVGINTERLAMBING(DataContext& ctx, std::uint32_t animal, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFInterLambing", walked);
    if (a.LACTNUMB == 0) return 0;
    return averageOfBirths(ctx, animal, [](const ADREPZ::Record& b) { return b.DAMICP; });
}

std::int32_t CFFNUMBERMATINGS(DataContext& ctx, std::uint32_t animal, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFNumberMatings", walked);
    std::int32_t count = 0;
    // The visitor answers true each time, so the walk runs through the whole lactation rather than
    // stop at the newest mating.
    walkServices(ctx, animal, a.LACTNUMB, ADOESZ::ANIMLACTNUMBMATDATETIME2DK, [&](const ADOESZ::Record& s) {
        if (!s.MATDATE.isNull()) ++count;
        return true;
    });
    return count;
}

std::int32_t CFFAVGGESTATIONPERIOD(DataContext& ctx, std::uint32_t animal, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFAvgGestationPeriod", walked);
    if (a.LACTNUMB == 0) return 0;
    return averageOfBirths(ctx, animal, [](const ADREPZ::Record& b) { return b.GESTATION; });
}

Date CFFVWPENDDATE(DataContext& ctx, std::uint32_t animal, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFVWPEndDate", walked);
    // The date is tested first, and flockParameters must succeed before the next line reads MINVWP
    // from its buffer. If either is missing the date is empty; a lambing on day 100 with a MINVWP
    // of 50 gives day 150.
    if (a.LASTCALFDATE.isNull() || !flockParameters(ctx, a)) return Date();
    return a.LASTCALFDATE.addDays(ctx.access<HDHBRB99>().rec().MINVWP);
}

std::int32_t CFFDAYSTOWEAN(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFDaysToWean", walked);
    // The count falls below zero once PROJDRYDATE has passed: a date 3 days ago gives -3.
    if (a.PREGSTATUS != 0 && !a.PROJDRYDATE.isNull()) return a.PROJDRYDATE - today;
    return 0;
}

std::int32_t CFFDAYSTOLAMB(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFDaysToLamb", walked);
    if (a.PREGSTATUS != 0 && !a.EXPCALFDATE.isNull()) return a.EXPCALFDATE - today;
    return 0;
}

std::int32_t CFFDAYSTOSTEAMUP(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFDaysToSteamUp", walked);
    if (a.PREGSTATUS == 0 || a.EXPCALFDATE.isNull() || !flockParameters(ctx, a)) return 0;
    const auto& p = ctx.access<HDHBRB99>().rec();
    // An animal at lactation 1 or later takes STEAMUPDAM, one at lactation 0 STEAMUPHEIF. The
    // value is made signed before the minus, so the date moves back from the lambing.
    const Date steamUp = a.EXPCALFDATE.addDays(-static_cast<std::int32_t>(a.LACTNUMB >= 1 ? p.STEAMUPDAM : p.STEAMUPHEIF));
    // Unlike the countdowns to weaning and lambing, this one stops at 0. With 21 days of steam-up,
    // a lambing 30 days ahead gives 9; one 10 days ahead puts the start 11 days back and gives 0.
    return steamUp >= today ? steamUp - today : 0;
}

std::int32_t CFFESTINTERLAMBING(DataContext& ctx, std::uint32_t animal, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFInterLambingEst", walked);
    // Today plays no part in this interval: a last lambing on day 100 and an expected one on day
    // 465 give 365.
    if (a.LACTNUMB > 0 && a.PREGSTATUS != 0 && !a.LASTCALFDATE.isNull() && !a.EXPCALFDATE.isNull())
        return a.EXPCALFDATE - a.LASTCALFDATE;
    return 0;
}

std::int32_t CFFNOMASTITISINCIDENTS(DataContext& ctx, std::uint32_t animal, const ADAMD::Record* walked)
{
    constexpr std::string_view procedure = "CFFNoMastitisIncidents";
    // The record itself is not used here; the call halts on an animal that cannot be read and
    // leaves the master buffer filled.
    master(ctx, animal, procedure, walked);
    auto activity = ctx.access<ADMAHS99>();
    auto definition = ctx.access<GUAHAC99>();
    auto category = ctx.access<GDSCDE99>();
    activity->clear();
    activity.rec().ANIMNUMB = animal;
    // Only the animal is fixed in the range, so incidents of all its lactations are counted.
    activity->setRange(ADMEDZ::ANIMLACTNUMBAILDATEK, 1);
    std::int32_t incidents = 0;
    while (activity->next() == 0) {
        definition->clear();
        definition.rec().AHNUMBER = activity.rec().AHNUMBER;
        // An activity whose definition or category cannot be read ends the procedure, at step 2 or
        // 3, rather than be left out of the count.
        common::fetchOrHalt(definition.manager(), GUAHAZ::AHNUMBERK, procedure, 2,
                            "Unable to read Animal Health Activity record");
        category->clear();
        category.rec().SCNUMBER = definition.rec().AHACODE;
        common::fetchOrHalt(category.manager(), GDSCDZ::SCNUMBERK, procedure, 3,
                            "Unable to read Animal Health Activity Category record");
        // The category is tested first, so mastitis records are walked only for activities of code
        // MAS. Such an activity without a status M record does not count.
        if (clip(category.rec().SYSCODE) == "MAS" && mastitisIn(ctx, activity.rec().AILNUMB)) ++incidents;
    }
    return incidents;
}

Decimal CFFSEMENPRICE(DataContext& ctx, std::uint32_t animal)
{
    auto stock = ctx.access<ADCSS02AZ>();
    stock->clear();
    stock.rec().ANIMNUMB = animal;
    stock->setRange(ADSSAZ::ANIMNUMBK, 1);
    if (stock->next() != 0) return Decimal::fromUnits(0, 4);
    return stock.rec().CURSEMPRICE.rounded(4);
}

std::string CFFCONCEIVEDCODE(DataContext& ctx, std::uint32_t animal)
{
    // A missing birth record and a missing code give the same three blanks, so the caller cannot
    // tell them apart.
    if (!ownBirth(ctx, animal)) return "   ";
    auto code = ctx.access<GDSCDE99>();
    code->clear();
    code.rec().SCNUMBER = ctx.access<ADCALF99>().rec().IMPREGNATION;
    if (code->fetch(GDSCDZ::SCNUMBERK) != 0) return "   ";
    return padded(code.rec().SYSCODE, 3);
}

Decimal CFFBIRTHMASS(DataContext& ctx, std::uint32_t animal)
{
    Decimal mass = Decimal::fromUnits(0, 4);
    if (ownBirth(ctx, animal)) mass = ctx.access<ADCALF99>().rec().BRTMASS.rounded(4);
    // A recorded mass of 0 is treated like no record. From here on `mass` is 0, and returning it
    // means that nothing was found.
    if (!mass.isZero()) return mass;
    // No mass at birth: the first weighing, when it was at most two weeks from the birth.
    auto weighing = ctx.access<ADWGHT99>();
    weighing->clear();
    weighing.rec().ANIMNUMB = animal;
    weighing->setRange(ADAWSZ::ANIMNUMBMEASDATEK, 1);
    if (weighing->next() != 0) return mass;
    // Read directly and not through master, because here a missing animal gives 0 instead of
    // ending the procedure.
    auto m = ctx.access<ZADATA01AZ>();
    m->clear();
    m.rec().ANIMNUMB = animal;
    if (m->fetch(ADAMDZ::ANIMNUMBK) != 0) return mass;
    // The gap is taken without its sign: a weighing 14 days from the birth is used, one 15 days
    // away is not.
    if (std::abs(weighing.rec().MEASDATE - m.rec().BRTDATE) <= 14) return weighing.rec().WEIGHT.rounded(4);
    return mass;
}

std::int32_t CFFANIMALSAGEDAYS(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFAnimalsAge", walked);
    return a.BRTDATE.isNull() ? 0 : today - a.BRTDATE;
}

std::int32_t CFFANIMALSAGEMONTHS(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFAnimalsAgeMonths", walked);
    if (a.BRTDATE.isNull()) return 0;
    // The age arrives as text. atoi needs a terminated string, hence the copy, and gives 0 for
    // text with no leading number.
    const std::string months(trimmed(common::CALCANIMALSAGE(0, a.BRTDATE, today, 0)));
    return months.empty() ? 0 : std::atoi(months.c_str());
}

std::string CFFANIMALSAGEYEARS(DataContext& ctx, std::uint32_t animal, Date today, const ADAMD::Record* walked)
{
    const auto& a = master(ctx, animal, "CFFAnimalsAgeYears", walked);
    if (a.BRTDATE.isNull()) return std::string(6, ' ');
    return padded(common::CALCANIMALSAGE(1, a.BRTDATE, today), 6);
}

namespace {

struct Named {
    std::string_view name;
    ComputedField field;
    ComputedKind kind;
};
// The rows must stand in the order of the enum, as computedFieldName and kindOf use its value as
// the index: SemenPrice is 13 and its row has index 13. A new field needs its row at the matching
// place, a larger array size, and a kind that agrees with the member computeField fills.
constexpr std::array<Named, 20> kNamed{{
    {"CFFDAYSLACTATING", ComputedField::DaysLactating, ComputedKind::Whole},
    {"CFFDAYSINLAMB", ComputedField::DaysInLamb, ComputedKind::Whole},
    {"CFFDAYSINCEHEAT", ComputedField::DaysSinceHeat, ComputedKind::Whole},
    {"CFFDAYSINCEMATING", ComputedField::DaysSinceMating, ComputedKind::Whole},
    {"CFFAVGINTERLAMBING", ComputedField::AverageInterLambing, ComputedKind::Whole},
    {"CFFNUMBERMATINGS", ComputedField::NumberOfMatings, ComputedKind::Whole},
    {"CFFAVGGESTATIONPERIOD", ComputedField::AverageGestation, ComputedKind::Whole},
    {"CFFVWPENDDATE", ComputedField::VoluntaryWaitingEnd, ComputedKind::Date},
    {"CFFDAYSTOWEAN", ComputedField::DaysToWean, ComputedKind::Whole},
    {"CFFDAYSTOLAMB", ComputedField::DaysToLamb, ComputedKind::Whole},
    {"CFFDAYSTOSTEAMUP", ComputedField::DaysToSteamUp, ComputedKind::Whole},
    {"CFFESTINTERLAMBING", ComputedField::EstimatedInterLambing, ComputedKind::Whole},
    {"CFFNOMASTITISINCIDENTS", ComputedField::MastitisIncidents, ComputedKind::Whole},
    {"CFFSEMENPRICE", ComputedField::SemenPrice, ComputedKind::Decimal},
    {"CFFCONCEIVEDCODE", ComputedField::ConceivedCode, ComputedKind::Text},
    {"CFFBIRTHMASS", ComputedField::BirthMass, ComputedKind::Decimal},
    {"CFFANIMALSAGEDAYS", ComputedField::AgeInDays, ComputedKind::Whole},
    {"CFFANIMALSAGEMONTHS", ComputedField::AgeInMonths, ComputedKind::Whole},
    {"CFFANIMALSAGEYEARS", ComputedField::AgeInYears, ComputedKind::Text},
    {"CFFDummy", ComputedField::Dummy, ComputedKind::None},
}};

}  // namespace

std::optional<ComputedField> computedFieldNamed(std::string_view name)
{
    // The table holds its names without trailing blanks, so the blanks go first. CFFDummy is the
    // one name in mixed case: CFFDUMMY finds nothing.
    name = clip(name);
    for (const Named& n : kNamed)
        if (n.name == name) return n.field;
    return std::nullopt;
}

std::string_view computedFieldName(ComputedField field)
{
    return kNamed[static_cast<std::size_t>(field)].name;
}

ComputedKind kindOf(ComputedField field)
{
    return kNamed[static_cast<std::size_t>(field)].kind;
}

ComputedValue computeField(DataContext& ctx, ComputedField field, std::uint32_t animal, Date today,
                           const ADAMD::Record* walked)
{
    // Members that do not match the kind keep their defaults, so a reader must go by `kind`. A
    // whole 0 does not tell a missing date from a true count of 0.
    ComputedValue v;
    v.kind = kindOf(field);
    switch (field) {
    case ComputedField::DaysLactating: v.whole = CFFDAYSLACTATING(ctx, animal, today, walked); break;
    case ComputedField::DaysInLamb: v.whole = CFFDAYSINLAMB(ctx, animal, today, walked); break;
    case ComputedField::DaysSinceHeat: v.whole = CFFDAYSINCEHEAT(ctx, animal, today, walked); break;
    case ComputedField::DaysSinceMating: v.whole = CFFDAYSINCEMATING(ctx, animal, today, walked); break;
    case ComputedField::AverageInterLambing: v.whole = CFFAVGINTERLAMBING(ctx, animal, walked); break;
    case ComputedField::NumberOfMatings: v.whole = CFFNUMBERMATINGS(ctx, animal, walked); break;
    case ComputedField::AverageGestation: v.whole = CFFAVGGESTATIONPERIOD(ctx, animal, walked); break;
    case ComputedField::VoluntaryWaitingEnd: v.date = CFFVWPENDDATE(ctx, animal, walked); break;
    case ComputedField::DaysToWean: v.whole = CFFDAYSTOWEAN(ctx, animal, today, walked); break;
    case ComputedField::DaysToLamb: v.whole = CFFDAYSTOLAMB(ctx, animal, today, walked); break;
    case ComputedField::DaysToSteamUp: v.whole = CFFDAYSTOSTEAMUP(ctx, animal, today, walked); break;
    case ComputedField::EstimatedInterLambing: v.whole = CFFESTINTERLAMBING(ctx, animal, walked); break;
    case ComputedField::MastitisIncidents: v.whole = CFFNOMASTITISINCIDENTS(ctx, animal, walked); break;
    case ComputedField::SemenPrice: v.decimal = CFFSEMENPRICE(ctx, animal); break;
    case ComputedField::ConceivedCode: v.text = CFFCONCEIVEDCODE(ctx, animal); break;
    case ComputedField::BirthMass: v.decimal = CFFBIRTHMASS(ctx, animal); break;
    case ComputedField::AgeInDays: v.whole = CFFANIMALSAGEDAYS(ctx, animal, today, walked); break;
    case ComputedField::AgeInMonths: v.whole = CFFANIMALSAGEMONTHS(ctx, animal, today, walked); break;
    case ComputedField::AgeInYears: v.text = CFFANIMALSAGEYEARS(ctx, animal, today, walked); break;
    case ComputedField::Dummy: break;
    }
    return v;
}

}  // namespace vlk::udr
