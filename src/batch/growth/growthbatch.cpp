/*
 * Checks captured growth rows against their animals and posts the accepted ones to the
 * measurement, group history and master tables. setKind and takeOverOperator fill a GrowthCapture,
 * operatorRefusal vets an operator, and captureReadiness says what is still missing. postGrowth
 * walks the work table inside one write scope; for each pending row growthRowReasons decides and
 * writeRow writes, so a refused row changes nothing but its own state. One table of measurements
 * drives both the checks and the writes. The step numbers handed to the error handler tell which
 * operation failed.
 */
#include "batch/growth/growthbatch.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/frame/batchframework.h"
#include "common/animal/ewestatus.h"
#include "common/animal/grouphistory.h"
#include "common/animal/growth.h"
#include "common/animal/parentinformation.h"
#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "growth/evaluationrecord.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;
using growth::Evaluation;

namespace {

using Range = std::pair<std::uint8_t, std::uint8_t>;

// growthMeasurement and captureReadiness index this table by the numeric value of GrowthKind, so
// its rows must stay in the enum's order. A new measurement also needs its place in
// kTakeOverMissing, rowValue, operatorSources and the kFailures of writeRow. Without a range the
// check accepts whatever value was entered, and the last text is not used.
constexpr GrowthMeasurement kMeasurements[] = {
    {GrowthKind::Mass, "Mass .:", Evaluation::Mass, "012", "This Operator does not have the Mass Measurement Responsibility",
     "Unable to Read Mass Measurement System Code Record", "The Mass Measuring Date is on or before a Previous Date",
     std::nullopt, ""},
    {GrowthKind::Height, "Height .:", Evaluation::Height, "013",
     "This Operator does not have the Height Measurement Responsibility",
     "Unable to Read Height Measurement System Code Record",
     "The Height Measuring Date is on or before a Previous Date", std::nullopt, ""},
    {GrowthKind::ConditionScore, "BCS .:", Evaluation::ConditionScore, "014",
     "This Operator does not have the Condition Score Responsibility",
     "Unable to Read Condition Score System Code Record",
     "The Condition Score Measuring Date is on or before a Previous Date", std::nullopt, ""},
    {GrowthKind::Famacha, "Famacha .:", Evaluation::EyeAnaemia, "022",
     "This Operator does not have the Eye Anaemia (Famacha) Responsibility",
     "Unable to Read Eye Anaemia (Famacha) System Code Record",
     "The Eye Anaemia (Famacha) Score Measuring Date is on or before a Previous Date", Range{1, 5},
     "The Eye Anaemia (Famacha) Score Must be in the Range 1-5"},
    {GrowthKind::Dag, "DAG .:", Evaluation::TailSoiling, "024",
     "This Operator does not have the Tail Soiling (DAG) Observation Responsibility",
     "Unable to Read Tail Soiling (DAG) Observation System Code Record",
     "The Tail Soiling (DAG) Score Measuring Date is on or before a Previous Date", Range{0, 5},
     "The Tail Soiling (DAG) Score Must be in the Range 0-5"},
    {GrowthKind::NoseDischarge, "Nose Dis .:", Evaluation::NoseDischarge, "021",
     "This Operator does not have the Nose Discharge Observation Responsibility",
     "Unable to Read Nose Discharge Observation System Code Record",
     "The Nose Discharge Score Measuring Date is on or before a Previous Date", Range{1, 5},
     "The Nose Discharge Score Must be in the Range 1-5"},
    {GrowthKind::JawSoftSwelling, "Jaw SS .:", Evaluation::JawSwelling, "023",
     "This Operator does not have the Jaw Soft Swelling Observation Responsibility",
     "Unable to Read Jaw Soft Swelling Observation System Code Record",
     "The Jaw Soft Swelling Score Measuring Date is on or before a Previous Date", Range{1, 5},
     "The Jaw Soft Swelling Score Must be in the Range 1-5"},
};

// The order within these lists is a priority: takeOverOperator stops at the first source that has
// an operator filled in.
constexpr GrowthKind kFromHeightOrScore[] = {GrowthKind::Height, GrowthKind::ConditionScore};
constexpr GrowthKind kFromMassOrScore[] = {GrowthKind::Mass, GrowthKind::ConditionScore};
constexpr GrowthKind kFromMassOrHeight[] = {GrowthKind::Mass, GrowthKind::Height};
constexpr GrowthKind kFromMassFamachaOrScore[] = {GrowthKind::Mass, GrowthKind::Famacha, GrowthKind::ConditionScore};

constexpr std::size_t index(GrowthKind k) { return static_cast<std::size_t>(k); }

// The error handler's steps: accepting an operator 7 to 13, taking one over 15 to 21.
constexpr std::uint16_t kAcceptStep = 7;
// Both bases have index(kind) added, so Height is step 8 when accepted and step 16 when taken
// over. Step 14, between the two runs, belongs to nextGrowthRowNumber, and step 22 to the write
// scope of postGrowth, so neither run has room for an eighth measurement.
constexpr std::uint16_t kTakeOverStep = 15;

// Indexed by kind like kMeasurements, and in the same order. Some texts differ from the
// missingCode there, so replacing one with the other would change messages.
constexpr std::string_view kTakeOverMissing[] = {
    "Unable to Read Mass Measurement System Code Record",
    "Unable to Read Height Measurement System Code Record",
    "Unable to Read Condition Score Evaluation System Code Record",
    "Unable to Read Eye Anaemia (Famacha) Observation System Code Record",
    "Unable to Read Tail Soiling (DAG) Observation System Code Record",
    "Unable to Read Nose Discharge Observation System Code Record",
    "Unable the Jaw Soft Swelling Observation System Code Record",
};

void halt(DataContext& ctx, std::uint16_t step, int rc, std::string_view table, std::string_view message)
{
    // Picks up the last error text at the moment of the call, so it has to follow the failing
    // operation directly, before another table operation can replace that text.
    common::GLOBALERRORHANDLER(ctx, GrowthProcedure, step, 1, rc, table, ErrorManager::lastError().text, message);
}

void writeOrHalt(DataContext& ctx, int rc, std::string_view table, std::uint16_t step, std::string_view message)
{
    // Callers carry on without testing a result, so they rely on the error handler to leave the
    // procedure when rc is not 0.
    if (rc != 0) halt(ctx, step, rc, table, message);
}

std::string dmy(Date d) { return formatPicture(d, "@d06"); }

// The row's value of a measurement, as an exact number.
Decimal rowValue(const WRK2::Record& row, GrowthKind kind)
{
    // Whole-number columns become Decimals so that the range and zero tests work alike for each
    // measurement. Kinds that are not measurements, such as the groups, give 0, which reads as
    // nothing entered.
    switch (kind) {
    case GrowthKind::Mass: return row.WEIGHT;
    case GrowthKind::Height: return Decimal::fromInt(row.HEIGHT);
    case GrowthKind::ConditionScore: return row.CONDSCORE;
    case GrowthKind::Famacha: return Decimal::fromInt(row.FAMACHA);
    case GrowthKind::Dag: return Decimal::fromInt(row.DAGSCORE);
    case GrowthKind::NoseDischarge: return Decimal::fromInt(row.DISCSCORE);
    case GrowthKind::JawSoftSwelling: return Decimal::fromInt(row.JSSSCORE);
    default: return Decimal::fromInt(0);
    }
}

std::optional<HDHBT::Record> flockBreedParams(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto p = ctx.access<HDHBRB99>();
    // The record buffer may still hold an earlier lookup, hence the clear before the two key parts
    // are set. The result is a copy, so it stays valid when the buffer moves on. A failed fetch of
    // whatever kind comes back as nullopt, not only a missing record.
    p->clear();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = std::string(breed);
    if (p->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    return p.rec();
}

std::uint16_t recommendedLength(const HDHBT::Record& p, std::uint16_t lactation)
{
    // Only lactation number 1 takes the first length; other numbers, 0 included, take LACTLEN_MAT.
    return lactation == 1 ? p.LACTLEN_1ST : p.LACTLEN_MAT;
}

// Gives the reason a wean weight cannot be taken, or nullopt. An animal that has a lactation
// number is judged by the days since LASTCALFDATE, one without by its own age against the length
// recommended for its dam. The animal's own flock and breed parameters must exist in both cases,
// although in the second the limits come from the dam's.
std::optional<std::string> weanReason(DataContext& ctx, const ADAMD::Record& a, Date date)
{
    const auto own = flockBreedParams(ctx, a.HRDNUMB, clip(a.BRDCODE));
    if (!own) return std::string("Unable to Read Flock/Breed Parameters Record for this Animal.");
    if (a.LACTNUMB > 0) {
        if (a.LACTSTATUS == 0)
            return std::string("The Ewe is not Lactating, the \"Wean Weight (Ewe)\" Category cannot be used for the "
                               "Weigh Record.");
        const std::int32_t length = recommendedLength(*own, a.LACTNUMB);
        // Both ends of the window count. With a length of 100 and a MAXWEANVAR of 10, days 90 to
        // 110 after LASTCALFDATE pass; day 89 differs by 11 and is refused.
        if (std::abs(date - a.LASTCALFDATE.addDays(length)) <= own->MAXWEANVAR) return std::nullopt;
        return "The Lactation Length of the Ewe (" + std::to_string(date - a.LASTCALFDATE) + " Days) Is not within " +
               std::to_string(own->MAXWEANVAR) + " Days of the Recommended Lactation Length (" +
               std::to_string(length) + ") on the Measuring Day.";
    }
    std::uint32_t dam = 0;
    std::uint16_t flock = 0;
    std::uint16_t lactation = 0;
    std::string breed;
    const std::string identity =
        common::GetExtBiologicalDamInformation(ctx, a.ANIMNUMB, &dam, &flock, nullptr, nullptr, &breed, &lactation);
    // A dam number still 0 after the call means no dam was found, so this is tested before the
    // flock and breed are used as a key.
    if (dam == 0) return std::string("Unable to Obtain Information of the Biological Dam for this Animal.");
    const auto params = flockBreedParams(ctx, flock, breed);
    if (!params)
        return "Unable to Read Flock/Breed Parameters Record for the Biological Dam (" + std::string(clip(identity)) +
               ").";
    const std::int32_t length = recommendedLength(*params, lactation);
    // The lamb's age stands in for the dam's days in lactation, since both count from the birth.
    // With a length of 100 and a variation of 10, an age of 111 days is refused.
    const std::int32_t age = date - a.BRTDATE;
    if (std::abs(age - length) <= params->MAXWEANVAR) return std::nullopt;
    return "The Age of the Lamb (" + std::to_string(age) + " Days) Is not within " +
           std::to_string(params->MAXWEANVAR) + " Days of the Recommended Lactation Length (" +
           std::to_string(length) + ") on the Measuring Day.";
}

// Runs both tests, so one row can get two reasons. It only sets `refused` and does not reset it,
// so the caller must start it at false. A null lastChange means there is no earlier change to
// compare with. The day of the last change is allowed: a change on 10 May accepts 10 May and
// refuses 9 May.
void groupDateReasons(const ADAMD::Record& a, Date date, Date lastChange, std::string_view group,
                      std::vector<std::string>& reasons, bool& refused)
{
    if (date < a.BRTDATE) {
        reasons.push_back("The Birth Date (" + dmy(a.BRTDATE) + ") of the Animal is before the new " +
                          std::string(group) + " Date");
        refused = true;
    }
    if (!lastChange.isNull() && date < lastChange) {
        reasons.push_back("The Last " + std::string(group) + " Change Date (" + dmy(lastChange) +
                          ") of the Animal is before the new " + std::string(group) + " Date");
        refused = true;
    }
}

// Stores one measurement other than mass, which goes through addMass because it also carries
// gains. evaluationMember names the table and its columns, so the fields are set by their index in
// the declaration and one routine serves the height and each score. The buffer is cleared first so
// that nothing from the previous animal's record is carried into the insert.
void addRecord(DataContext& ctx, const GrowthCapture& c, const GrowthMeasurement& gm, const WRK2::Record& row,
               std::string_view login, std::uint16_t step, std::string_view failure)
{
    const growth::EvaluationMember& m = growth::evaluationMember(gm.evaluation);
    TableManager& t = ctx.manager(*m.table);
    t.clear();
    void* rec = t.record();
    const TableDecl& d = *m.table;
    setFieldValue(d, rec, m.animal.index, 0, std::int64_t{row.ANIMNUMB});
    setFieldValue(d, rec, m.date.index, 0, std::int64_t{c.measDate.count()});
    setFieldValue(d, rec, m.value.index, 0, rowValue(row, gm.kind));
    setFieldValue(d, rec, m.flockOperator.index, 0, std::int64_t{c.operators[index(gm.kind)].number});
    setFieldValue(d, rec, m.userName.index, 0, std::string(login));
    setFieldValue(d, rec, m.userDate.index, 0, std::int64_t{Date::today().count()});
    setFieldValue(d, rec, m.userTime.index, 0, std::int64_t{Time::now().count()});
    writeOrHalt(ctx, t.tryInsert(), d.label, step, failure);
}

// What a posting reads once for all its rows: the gender codes and the
// flock/breed parameters the gains since birth are worked out with.
class PostingReads {
public:
    explicit PostingReads(DataContext& ctx) : ctx_(ctx), codes(ctx) {}
    // Null when the flock has no parameters for the breed.
    const HDHBT::Record* params(std::uint16_t flock, const std::string& breed)
    {
        // A missing record is remembered too, as an empty optional, so a breed without parameters
        // is looked up once per posting and not once per row. Inserting into a std::map does not
        // move its elements, so the returned pointer stays valid for the life of this object.
        auto it = params_.find({flock, breed});
        if (it == params_.end()) it = params_.emplace(std::pair{flock, breed}, flockBreedParams(ctx_, flock, breed)).first;
        return it->second ? &*it->second : nullptr;
    }

private:
    DataContext& ctx_;
    std::map<std::pair<std::uint16_t, std::string>, std::optional<HDHBT::Record>> params_;

public:
    common::EventCodes codes;
};

// The newest weighing's date, as newestEvaluationDate gives it for mass.
std::optional<Date> newestWeighing(const common::AnimalWeighings& weighings)
{
    // An animal without weighings gives nullopt, which the date check takes as nothing to conflict
    // with.
    if (weighings.newestFirst().empty()) return std::nullopt;
    return weighings.newestFirst().front().date;
}

// The weighing of the row, its gains worked out from the animal's weighings
// as the pass read them for the row's check.
void addMass(DataContext& ctx, const GrowthCapture& c, const WRK2::Record& row, const ADAMD::Record& a,
             std::string_view login, PostingReads& reads, const common::AnimalWeighings& weighings)
{
    // The list was read before this weighing is inserted, so the new weight is compared with
    // earlier ones and not with itself.
    const std::int16_t adg = weighings.gainTo(row.WEIGHT, c.measDate);
    // Stays 0 for a weighing on the birth date, when no day has passed over which to spread a
    // gain.
    std::int16_t ada = 0;
    if (c.measDate > a.BRTDATE) {
        // Without the flock's parameters the gain's own read ends the procedure.
        const HDHBT::Record* params = reads.params(a.HRDNUMB, a.BRDCODE);
        ada = params ? common::CalcADAOf(ctx, a, reads.codes.code(a.GENDER), *params, weighings, row.WEIGHT,
                                         c.measDate)
                     : common::CalcADA(ctx, a.ANIMNUMB, a.LACTNUMB, a.GENDER, a.BRTDATE, row.WEIGHT, c.measDate);
    }
    auto w = ctx.access<ADGRW01A>();
    w->clear();
    ADAWS::Record& r = w.rec();
    r.ANIMNUMB = a.ANIMNUMB;
    r.MEASDATE = c.measDate;
    r.WEIGHT = row.WEIGHT;
    // The lactation number, not the gender, chooses between 4 and 3, and it counts for every weigh
    // type other than Reweigh.
    r.WGHTYPE = c.weighType == WeighType::Reweigh ? 0 : (a.LACTNUMB > 0 ? 4 : 3);
    r.ADG = adg;
    r.ADA = ada;
    r.HOPRNUMB = c.operators[index(GrowthKind::Mass)].number;
    r.USERNAME = std::string(login);
    r.USERDATE = Date::today();
    r.USERTIME = Time::now();
    writeOrHalt(ctx, w->tryInsert(), "ADGRW01A", 29, "Unable to Add Mass Record");
}

void stampMaster(ADAMD::Record& a, std::string_view login)
{
    a.USERNAME = std::string(login);
    a.USERDATE = Date::today();
    a.USERTIME = Time::now();
}

}  // namespace

std::span<const GrowthMeasurement> growthMeasurements() { return kMeasurements; }

// The kind must have a row in kMeasurements; the two group kinds and WhereIsAnimal have none and
// may not be passed.
const GrowthMeasurement& growthMeasurement(GrowthKind kind) { return kMeasurements[index(kind)]; }

// The spans refer to constants of this namespace, so a caller may keep them. No list names the
// kind itself, and kinds without an operator get an empty span.
std::span<const GrowthKind> operatorSources(GrowthKind kind)
{
    switch (kind) {
    case GrowthKind::Mass: return kFromHeightOrScore;
    case GrowthKind::Height: return kFromMassOrScore;
    case GrowthKind::ConditionScore: return kFromMassOrHeight;
    case GrowthKind::Famacha: return kFromMassOrScore;
    case GrowthKind::Dag:
    case GrowthKind::NoseDischarge:
    case GrowthKind::JawSoftSwelling: return kFromMassFamachaOrScore;
    default: return {};
    }
}

bool GrowthCapture::anyMeasurement() const
{
    // Looks at the measurements only: a capture that ticks nothing but a group or a place does not
    // count, and captureReadiness turns it back.
    for (std::size_t i = 0; i < kGrowthMeasurements; ++i)
        if (ticked[i]) return true;
    return false;
}

bool GrowthCapture::unposted(DataContext& ctx) const
{
    // postGrowth turns both flags after its commit, so this is true from the capture until a
    // posting has gone through. The work table is counted only when the flags leave the question
    // open.
    return captured && !posted && ctx.access<WRKTAB02>()->recordCount() > 0;
}

void setKind(GrowthCapture& capture, GrowthKind kind, bool ticked)
{
    capture.ticked[index(kind)] = ticked;
    // Ticking changes nothing else, while unticking also drops the operator, so that a later tick
    // does not start with an old one. The other kinds leave here because the operator entries
    // belong to the measurements.
    if (ticked || index(kind) >= kGrowthMeasurements) return;
    capture.operators[index(kind)] = {};
    // The scale and the weigh type belong to mass and fall back with it. A Wean left standing
    // would bring the weaning checks back the next time mass is ticked.
    if (kind == GrowthKind::Mass) {
        capture.readScale = false;
        capture.weighType = WeighType::Reweigh;
    }
}

// Returns a text only for an operator who lacks the responsibility. A missing system code is a
// different case: the step and missingCode are passed along for it, and for Height the step is 7 +
// 1 = 8.
std::optional<std::string> operatorRefusal(DataContext& ctx, GrowthKind kind, std::uint16_t flockOperator)
{
    const GrowthMeasurement& gm = growthMeasurement(kind);
    if (common::holdsResponsibility(ctx, flockOperator, gm.responsibility, GrowthProcedure,
                                    static_cast<std::uint16_t>(kAcceptStep + index(kind)), gm.missingCode))
        return std::nullopt;
    return std::string(gm.lacksResponsibility);
}

// Fills an empty operator entry from another measurement and tells whether it did. The first
// source with an identity decides alone. For Dag, with operators on both Mass and Famacha, a mass
// operator without "024" leaves the entry empty even if the Famacha operator holds it.
bool takeOverOperator(DataContext& ctx, GrowthCapture& capture, GrowthKind kind)
{
    GrowthOperator& op = capture.operators[index(kind)];
    // Tests the identity and not the number, so text already in the entry is kept even when no
    // operator has been chosen for it.
    if (!op.identity.empty()) return false;
    for (const GrowthKind source : operatorSources(kind)) {
        const GrowthOperator& from = capture.operators[index(source)];
        if (from.identity.empty()) continue;
        const GrowthMeasurement& gm = growthMeasurement(kind);
        if (!common::holdsResponsibility(ctx, from.number, gm.responsibility, GrowthProcedure,
                                         static_cast<std::uint16_t>(kTakeOverStep + index(kind)),
                                         kTakeOverMissing[index(kind)]))
            return false;
        op = from;
        return true;
    }
    return false;
}

// The tests run in a fixed order and the first failure is returned, so the caller has one field to
// send the user to. Today is still accepted as measuring date. An empty result means ready.
GrowthReadiness captureReadiness(const GrowthCapture& capture, bool needsOperators, Date today)
{
    if (capture.measDate.isNull()) return {GrowthField::MeasuringDate, 0, std::string(GrowthNoDateText)};
    if (capture.measDate > today)
        return {GrowthField::MeasuringDate, 0, "The Measuring Date cannot be a Date in the Future"};
    if (!capture.anyMeasurement()) return {GrowthField::MassTick, 0, std::string(GrowthNoKindText)};
    if (needsOperators)
        for (std::size_t i = 0; i < kGrowthMeasurements; ++i)
            if (capture.ticked[i] && capture.operators[i].number == 0) {
                std::string_view prompt = growthMeasurements()[i].prompt;
                // Cuts the tail off the prompt for use in a sentence: "Height .:" becomes
                // "Height". A prompt without the tail stays whole, because find then gives npos
                // and substr takes everything.
                prompt = prompt.substr(0, prompt.find(" .:"));
                return {GrowthField::Operator, i, "Please choose the Flock Operator of the " + std::string(prompt) +
                                                      " first"};
            }
    return {};
}

std::uint32_t nextGrowthRowNumber(DataContext& ctx)
{
    auto w = ctx.access<WRK02TAB>();
    w->clear();
    w->setOrder(WRK2Z::INTNUMBK);
    // Stepping back from the end of the number order gives the highest number in use, so a last
    // row of 41 leads to 42. An empty table answers NoRecord and numbering starts at 1; other
    // codes are real failures and halt.
    const int rc = w->previous();
    if (rc == 0) return w.rec().INTNUMB + 1;
    if (rc != ErrorCode::NoRecord) halt(ctx, 14, rc, "WRKTAB02", "Unable to Read Work Table Record");
    return 1;
}

// Collects the reasons against a row and writes nothing to the tables. `results` may be null; when
// given it is reset, then holds 2 for each refused kind and 0 for the rest. `weighings` may be
// null too, and the newest mass date is then read from its table. An empty return means that the
// row may be written.
std::vector<std::string> growthRowReasons(DataContext& ctx, const GrowthCapture& c, const WRK2::Record& row,
                                          const ADAMD::Record& a, std::array<std::uint8_t, kGrowthKinds>* results,
                                          const common::AnimalWeighings* weighings)
{
    std::array<std::uint8_t, kGrowthKinds> local{};
    std::array<std::uint8_t, kGrowthKinds>& result = results ? *results : local;
    result.fill(0);
    std::vector<std::string> reasons;
    const Date date = c.measDate;
    // Ends the check at once, since the later date tests build on a date not before the birth. The
    // refusal is marked in the first slot, whichever kinds are ticked.
    if (date < a.BRTDATE) {
        reasons.push_back("The Measuring Date is before the Animals Birth Date (" + dmy(a.BRTDATE) + ").");
        result[0] = 2;
        return reasons;
    }
    auto refuse = [&](GrowthKind k, std::string reason) {
        reasons.push_back(std::move(reason));
        result[index(k)] = 2;
    };
    for (const GrowthMeasurement& gm : kMeasurements) {
        if (!c.isTicked(gm.kind)) continue;
        const Decimal value = rowValue(row, gm.kind);
        // The range is tested before the zero. With a range of 1-5 a ticked score of 0 is refused,
        // while with 0-5 it passes, skips the date test and is not stored by writeRow. Height,
        // which has no range, treats 0 simply as nothing entered.
        if (gm.range && (value < Decimal::fromInt(gm.range->first) || value > Decimal::fromInt(gm.range->second))) {
            refuse(gm.kind, std::string(gm.rangeReason));
        } else if (!value.isZero()) {
            const auto newest = gm.kind == GrowthKind::Mass && weighings
                                    ? newestWeighing(*weighings)
                                    : growth::newestEvaluationDate(ctx, growth::evaluationMember(gm.evaluation),
                                                                   a.ANIMNUMB);
            // The same day is refused as well: with a newest record of 10 May, 10 May is turned
            // down and 11 May passes. This keeps an animal's records of one measurement in date
            // order, with no second one for a day.
            if (newest && *newest >= date) refuse(gm.kind, std::string(gm.dateReason) + " (" + dmy(*newest) + ").");
        }
        // Stands apart from the value test, so the reason can come on top of a date refusal for
        // the same weight.
        if (gm.kind == GrowthKind::Mass && c.weighType == WeighType::Wean)
            if (auto reason = weanReason(ctx, a, date)) refuse(GrowthKind::Mass, std::move(*reason));
    }
    // A row that keeps the animal's group needs no check. Number 0 takes the animal out of its
    // group, which is refused while LACTSTATUS is not 0. A new group must pass the date tests and
    // must exist; if its record cannot be read, the whole procedure halts instead of refusing the
    // one row.
    if (c.isTicked(GrowthKind::ProductionGroup) && row.PGNUMB != a.PRODNUMB) {
        bool refused = false;
        if (row.PGNUMB != 0) {
            groupDateReasons(a, date, common::GetLastPGChangeDate(ctx, a.ANIMNUMB), "Production Group", reasons,
                             refused);
            auto g = ctx.access<HDATA06A>();
            g->clear();
            g.rec().GROUPNUMB = row.PGNUMB;
            common::fetchOrHalt(g.manager(), HDPGT::GROUPNUMBK, GrowthProcedure, 26,
                                "Unable to Read Production Group (" + std::string(clip(row.PRODGROUP)) + ") Record");
        } else if (a.LACTSTATUS != 0) {
            reasons.push_back("A Lactating Production Group is Compulsory for a Lactating Animal");
            refused = true;
        }
        if (refused) result[index(GrowthKind::ProductionGroup)] = 2;
    }
    // Leaving a feeding group, number 0, is not checked at all: unlike the production group it has
    // no lactation rule.
    if (c.isTicked(GrowthKind::FeedingGroup) && row.FGNUMB != a.FEEDNUMB && row.FGNUMB != 0) {
        bool refused = false;
        groupDateReasons(a, date, common::GetLastFGChangeDate(ctx, a.ANIMNUMB), "Feeding Group", reasons, refused);
        if (refused) result[index(GrowthKind::FeedingGroup)] = 2;
    }
    if (c.isTicked(GrowthKind::WhereIsAnimal) && row.WISANUMB != a.WISA && row.WISANUMB != 0 && date < a.BRTDATE) {
        reasons.push_back("The Birth Date (" + dmy(a.BRTDATE) + ") of the Animal is before the new Where-is-Animal Date");
        result[index(GrowthKind::WhereIsAnimal)] = 2;
    }
    return reasons;
}

namespace {

// Writes what the checked row holds, for the animal `a` the checks read
// (stored at `rowid`); true when anything was written.
// `master` holds the animal as the checks read it (`a`, a copy), at `rowid`.
bool writeRow(DataContext& ctx, const GrowthCapture& c, const WRK2::Record& row, const ADAMD::Record& a,
              TableManager& master, std::int64_t rowid, std::string_view login, PostingReads& reads,
              const std::optional<common::AnimalWeighings>& weighings)
{
    bool wrote = false;
    // `rec` is the live buffer that the updates change, while `a` keeps the values from before the
    // first write. Decisions below compare with `a`, so the wean update cannot influence them.
    auto& rec = *static_cast<ADAMD::Record*>(master.record());
    // The master record to change: the one the checks read, still in the
    // buffer unless something moved it (then read again).
    const auto current = [&](std::uint16_t step) {
        // The position and the animal number must both match, and rowid 0 counts as no position.
        // When they do, the buffer is kept along with what an earlier update of this row put in
        // it; otherwise the animal is read again, so that the update cannot land on another
        // record.
        if (master.currentRowid() == rowid && rowid != 0 && rec.ANIMNUMB == a.ANIMNUMB) return;
        master.clear();
        rec.ANIMNUMB = a.ANIMNUMB;
        common::fetchOrHalt(master, ADAMD::ANIMNUMBK, GrowthProcedure, step, "Unable to Update Master Animal Record");
    };
    for (const GrowthMeasurement& gm : kMeasurements) {
        if (!c.isTicked(gm.kind) || rowValue(row, gm.kind).isZero()) continue;
        if (gm.kind == GrowthKind::Mass) {
            // postGrowth has already read the weighings for a nonzero weight dated on or after the
            // birth; the other branch reads them here when the optional is empty.
            if (weighings) addMass(ctx, c, row, a, login, reads, *weighings);
            else addMass(ctx, c, row, a, login, reads, common::AnimalWeighings(ctx, a.ANIMNUMB));
            // A wean weight of an animal with a lactation also ends that lactation in the master
            // record. For a lamb, LACTNUMB 0, only the weighing is stored.
            if (c.weighType == WeighType::Wean && a.LACTNUMB > 0) {
                current(28);
                rec.LACTSTATUS = 0;
                rec.PROJDRYDATE = Date();
                writeOrHalt(ctx, master.tryUpdate(), "ADATA01A", 28, "Unable to Update Master Animal Record");
            }
        } else {
            // Indexed by kind. The first text is empty because mass never reaches this branch.
            static constexpr std::string_view kFailures[] = {
                "", "Unable to Add Height Record", "Unable to Add Condition Score Record",
                "Unable to Add Eye Anaemia (Famacha) Score Record", "Unable to Add Tail Soiling (DAG) Score Record",
                "Unable to Add Nose Discharge Score Record", "Unable to Add Jaw Soft Swelling Score Record"};
            // The steps run from 30 for height to 35 for jaw soft swelling, between the 29 of
            // addMass and the 36 of the master update.
            addRecord(ctx, c, gm, row, login, static_cast<std::uint16_t>(29 + index(gm.kind)),
                      kFailures[index(gm.kind)]);
        }
        wrote = true;
    }
    const bool pg = c.isTicked(GrowthKind::ProductionGroup) && row.PGNUMB != a.PRODNUMB;
    const bool fg = c.isTicked(GrowthKind::FeedingGroup) && row.FGNUMB != a.FEEDNUMB;
    const bool wisa = c.isTicked(GrowthKind::WhereIsAnimal) && row.WISANUMB != a.WISA;
    if (!pg && !fg && !wisa) return wrote;
    current(36);
    ADAMD::Record& m = rec;
    // Each change carries its own date, which is the measuring date and not today. A number of 0
    // empties the date together with the assignment.
    if (pg) {
        m.PRODNUMB = row.PGNUMB;
        m.PGDATE = row.PGNUMB == 0 ? Date() : c.measDate;
    }
    if (fg) {
        m.FEEDNUMB = row.FGNUMB;
        m.FGDATE = row.FGNUMB == 0 ? Date() : c.measDate;
    }
    if (wisa) {
        m.WISA = row.WISANUMB;
        m.WISADATE = row.WISANUMB == 0 ? Date() : c.measDate;
    }
    stampMaster(m, login);
    // One update covers the three possible changes, so the step names the first one present: a
    // feeding group and a place changed together report 38.
    writeOrHalt(ctx, master.tryUpdate(), "ADATA01A", pg ? 36 : (fg ? 38 : 40), "Unable to Update Master Animal Record");
    // History is kept for joining a group only; leaving one shows in the master record alone. The
    // history follows the master update, so a failed update leaves no entry for a change that was
    // not made.
    if (pg && row.PGNUMB != 0) {
        auto h = ctx.access<ADATA01E>();
        h->clear();
        h.rec() = {a.ANIMNUMB, a.LACTNUMB, row.PGNUMB, c.measDate, Time::now()};
        writeOrHalt(ctx, h->tryInsert(), "ADATA01E", 37, "Unable to Add Production Group Change History Record");
    }
    if (fg && row.FGNUMB != 0) {
        auto h = ctx.access<ADATA01F>();
        h->clear();
        h.rec() = {a.ANIMNUMB, a.LACTNUMB, row.FGNUMB, c.measDate, Time::now()};
        writeOrHalt(ctx, h->tryInsert(), "ADATA01F", 39, "Unable to Add Feeding Group Change History Record");
    }
    return true;
}

// What a pass reads of each animal: what its checks and gains use, and the
// fields its writes change.
std::vector<ReadField> masterReads(const GrowthCapture& c)
{
    // postGrowth limits the master buffer to these fields. A check, gain or write that needs
    // another column must add it here, or it will work with a value that was not read for this
    // animal.
    std::vector<ReadField> reads{ADAMD::ANIMNUMB, ADAMD::BRTDATE, ADAMD::LACTNUMB, ADAMD::HRDNUMB, ADAMD::BRDCODE,
                                 ADAMD::GENDER};
    // weanReason needs the first two of these, and writeRow changes LACTSTATUS and PROJDRYDATE.
    if (c.isTicked(GrowthKind::Mass) && c.weighType == WeighType::Wean)
        reads.insert(reads.end(), {ADAMD::LACTSTATUS, ADAMD::LASTCALFDATE, ADAMD::PROJDRYDATE});
    const bool pg = c.isTicked(GrowthKind::ProductionGroup);
    if (pg) reads.insert(reads.end(), {ADAMD::PRODNUMB, ADAMD::PGDATE, ADAMD::LACTSTATUS});
    if (c.isTicked(GrowthKind::FeedingGroup)) reads.insert(reads.end(), {ADAMD::FEEDNUMB, ADAMD::FGDATE});
    if (c.isTicked(GrowthKind::WhereIsAnimal)) reads.insert(reads.end(), {ADAMD::WISA, ADAMD::WISADATE});
    // stampMaster runs only when a group or the place changes, so the user fields are needed only
    // for those ticks.
    if (pg || c.isTicked(GrowthKind::FeedingGroup) || c.isTicked(GrowthKind::WhereIsAnimal))
        reads.insert(reads.end(), {ADAMD::USERNAME, ADAMD::USERDATE, ADAMD::USERTIME});
    return reads;
}

}  // namespace

// Posts the pending rows as one unit: the measurements, the master changes and the state of each
// row are committed together at the end. It returns early with `missing` set when the date or the
// measurement ticks are not in order. Operators are not demanded here, as captureReadiness is
// asked with false.
GrowthPosting postGrowth(DataContext& ctx, GrowthCapture& capture, std::string_view login,
                         const std::function<void()>& step)
{
    GrowthPosting out;
    const GrowthReadiness ready = captureReadiness(capture, false);
    if (ready.field == GrowthField::MeasuringDate || ready.field == GrowthField::MassTick) {
        out.missing = ready.field;
        return out;
    }
    TableManager& rows = ctx.manager(WRKTAB02::decl());
    // With an empty work table `ran` stays false and the capture keeps its flags, so the caller
    // can tell this from a posting that found nothing to change.
    if (rows.recordCount() == 0) return out;
    out.ran = true;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, GrowthProcedure, 22, GrowthTables);
        // The rows in the list's order, in one walk of their own apart from
        // the table's shared buffer: each row is read once, and its change
        // compared with it as the walk read it.
        TableManager walk(ctx, WRKTAB02::decl());
        // A view of the walk's buffer, whose content is replaced at each next(), so nothing may
        // refer to it beyond the current row.
        auto& walked = *static_cast<WRK2::Record*>(walk.record());
        // The animal, its measurements and groups, and the row's state.
        walk.walkReads({WRK2::ANIMNUMB, WRK2::IDENNUMB, WRK2::WEIGHT, WRK2::HEIGHT, WRK2::CONDSCORE, WRK2::FAMACHA,
                        WRK2::DAGSCORE, WRK2::DISCSCORE, WRK2::JSSSCORE, WRK2::PGNUMB, WRK2::PRODGROUP, WRK2::FGNUMB,
                        WRK2::WISANUMB, WRK2::POSTED, WRK2::Rejections});
        walk.clear();
        walk.walkForUpdate(WRK2::STRSORTK, 0);
        PostingReads reads(ctx);
        // The animals in a buffer of the pass's own, read in what the checks
        // and writes of the ticked measurements use.
        TableManager master(ctx, ADATA01A::decl());
        master.readsOnly(masterReads(capture));
        ADAMD::Record animalRead;
        for (;;) {
            if (const int rc = walk.next(); rc != 0) {
                // NoRecord is the normal end of the walk; other codes halt before anything is
                // committed.
                if (rc != ErrorCode::NoRecord) halt(ctx, 25, rc, "WRKTAB02", "Unable to Update Work Table Record");
                break;
            }
            // What the step throws (the user's cancel) unwinds the scope.
            if (step) step();
            // A row without an animal has nothing to post and is removed from the work table,
            // counted as deleted and not as refused.
            if (walked.ANIMNUMB == 0) {
                writeOrHalt(ctx, walk.remove(), "WRKTAB02", 23, "Unable to Delete Work Table Record");
                ++out.deleted;
                continue;
            }
            // Rows posted or refused earlier are passed over, so running the posting again does
            // not write them twice. resetGrowthRow makes such a row pending again.
            if (walked.POSTED != kPending) continue;
            // Changed in the walk's own buffer, which nothing else moves.
            WRK2::Record& row = walked;
            master.clear();
            static_cast<ADAMD::Record*>(master.record())->ANIMNUMB = row.ANIMNUMB;
            // An animal that is no longer there refuses only its own row, and the walk goes on
            // with the next one.
            if (!readRowAnimal(master, ADAMD::ANIMNUMBK, GrowthProcedure, 24,
                               "Unable to Read Master Animal record for: " + std::string(clip(row.IDENNUMB)))) {
                row.POSTED = kRefused;
                row.Rejections = std::string(RecordDeletedText);
                ++out.refused;
                writeOrHalt(ctx, walk.tryUpdate(), "WRKTAB02", 27, "Unable to Update Work Table Record");
                continue;
            }
            // What the checks read, kept apart from the buffer the writes change.
            master.copyReadTo(&animalRead);
            const ADAMD::Record& animal = animalRead;
            // Noted before the checks and writes run, so that writeRow can tell whether the master
            // buffer still stands on this animal.
            const std::int64_t animalRowid = master.currentRowid();
            // The animal's weighings, read once for the row's check and its
            // gains.
            std::optional<common::AnimalWeighings> weighings;
            // Skipped where the list would go unused: a zero weight gets no gains, and a date
            // before the birth is refused before the weighings are looked at.
            if (capture.isTicked(GrowthKind::Mass) && !rowValue(row, GrowthKind::Mass).isZero()
                && capture.measDate >= animal.BRTDATE)
                weighings.emplace(ctx, animal.ANIMNUMB);
            const std::vector<std::string> reasons =
                growthRowReasons(ctx, capture, row, animal, nullptr, weighings ? &*weighings : nullptr);
            // Keeps the failures of the row update apart: 41 for a row that passed the checks, 27
            // for a refused one.
            std::uint16_t failStep = 41;
            if (!reasons.empty()) {
                row.POSTED = kRefused;
                // Only the first 1000 characters are kept, so a very long list loses its last
                // reasons.
                row.Rejections = joinReasons(reasons).substr(0, 1000);
                failStep = 27;
                ++out.refused;
            } else {
                row.Rejections.clear();
                // When nothing was written the row stays pending and counts as unchanged, so a
                // later posting looks at it again. Its old reasons have been cleared by then.
                if (writeRow(ctx, capture, row, animal, master, animalRowid, login, reads, weighings)) {
                    row.POSTED = kPosted;
                    ++out.posted;
                } else {
                    ++out.unchanged;
                }
            }
            writeOrHalt(ctx, walk.tryUpdate(), "WRKTAB02", failStep, "Unable to Update Work Table Record");
        }
        common::commitOrHalt(scope, ctx, GrowthProcedure, 22, GrowthTables);
    }
    // Set only after the commit, so a posting that was cancelled or failed leaves the capture as
    // unposted and can be run again.
    capture.posted = true;
    capture.captured = false;
    return out;
}

// Puts one row back to pending and clears its reasons, so that the next postGrowth takes it up
// again. It runs in a write scope of its own, and the rowid must exist: a failed fetch halts
// instead of being ignored.
void resetGrowthRow(DataContext& ctx, std::int64_t rowid)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, GrowthProcedure, 6, "WRKTAB02");
    auto w = ctx.access<WRKTAB02>();
    if (const int rc = w->fetchRowid(rowid); rc != 0) halt(ctx, 6, rc, "WRKTAB02", "Unable to Update Work Table Record");
    w.rec().POSTED = kPending;
    w.rec().Rejections.clear();
    writeOrHalt(ctx, w->tryUpdate(), "WRKTAB02", 6, "Unable to Update Work Table Record");
    common::commitOrHalt(scope, ctx, GrowthProcedure, 6, "WRKTAB02");
}

}  // namespace vlk::batch
