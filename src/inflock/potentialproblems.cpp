/*
 * Decides which overdue lists an in-flock female belongs on today and lays out the row for each
 * finding. potentialProblems tests weaning and lambing on the master record's own dates, then lets
 * breedingAge decide whether the two breeding checks run at all. Those checks work on the heats
 * and code lookups handed in; the one table read here is latestWeighing, which the checks reach
 * only through a callback. Nothing is added to WRKTAB09 here: fillProblemRow fills a record
 * buffer, and each Problem carries the step number for a failed add.
 */
#include "inflock/potentialproblems.h"

#include "dictionary/generated/ADGRW01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

// Where a failed add of a row ends the build, the female builder's numbers.
enum Step : std::uint16_t {
    // The caller's offset is added to these numbers, so with -1 a failed lambing add carries step
    // 9.
    AddLambing = 10,
    AddWeaning = 11,
    // The Heat steps and MatingCode belong to code lookups, not adds. Theaves and ewes share them,
    // so they never take the extra 1.
    HeatWithoutService = 12,
    AddNoHeat = 13,            // C 13, D 14; the other adds alike
    AddNoService = 15,
    HeatAfterEmptyDiagnosis = 17,
    AddEmptySynchronised = 18,
    AddEmptyOtherHeat = 20,
    AddEmptyNoLaterHeat = 22,
    HeatAfterPositiveDiagnosis = 24,
    AddPositiveSynchronised = 25,
    AddPositiveOtherHeat = 27,
    AddPositiveNoLaterHeat = 29,
    MatingCode = 31,
    AddFlushing = 32,
    HeatNotInLamb = 36,
    AddEweNotInLamb = 37,
    AddTheaveNotInLamb = 38,
};

// Embryo flushing and transfer programmes and a heat found by the vet: the
// female is served soon after, so she is overdue only after ten days.
bool synchronised(const std::string& heatCode)
{
    return heatCode == "007" || heatCode == "008" || heatCode == "009";
}

// Strictly more: a heat ten days old does not count yet, one eleven days old does.
bool moreThanTenDaysAgo(Date date, Date today)
{
    return today - date > 10;
}

// At least `months` female puberty months of 30.4375 days.
bool atLeastMonths(std::int64_t days, std::uint16_t months)
{
    // Both sides are scaled by 10000 to stay in whole numbers. Twelve months need 3652500, so 365
    // days (3650000) fall short and 366 pass.
    return days * 10000 >= static_cast<std::int64_t>(months) * 304375;
}

}  // namespace

std::optional<Weighing> latestWeighing(DataContext& ctx, std::uint32_t animal)
{
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    // Only the animal number bounds the range. The key runs from the newest date down, so the
    // first read gives the latest weighing, and a read that fails counts as no weighing.
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    if (w->next() != 0) return std::nullopt;
    return Weighing{w.rec().MEASDATE, w.rec().WEIGHT, w.rec().ADG};
}

BreedingKind breedingAge(const ADAMD::Record& animal, const HDHBT::Record& params, const LatestWeighing& weighing,
                         Date today)
{
    // Leaving here also keeps her off the not-in-lamb lists, because potentialProblems stops on
    // None.
    if (animal.PREGSTATUS != 0 || animal.FERTSTATUS == 0) return BreedingKind::None;
    if (!animal.LASTCALFDATE.isNull()) {
        // With DNOTBREDDAM at 60, a lambing 60 days ago is due and one 59 days ago is not. A
        // lambing dated today or later is never due, whatever the parameter.
        const bool due = animal.LASTCALFDATE < today && today - animal.LASTCALFDATE >= params.DNOTBREDDAM;
        return due ? BreedingKind::Ewe : BreedingKind::None;
    }
    // A female without a birth date counts as old enough.
    if (!(animal.BRTDATE < today)) return BreedingKind::None;
    const std::int64_t age = today - animal.BRTDATE;
    if (age >= params.DNOTBREDHEIF) return BreedingKind::Theave;
    if (!atLeastMonths(age, params.PUBERTYFEM)) return BreedingKind::None;
    // Between puberty and the not-bred age her weight decides. A missing weighing, or one dated
    // after today, does not qualify her.
    const std::optional<Weighing> w = weighing();
    if (w && w->mass >= params.MINBREDWGHT && w->date <= today) return BreedingKind::Theave;
    return BreedingKind::None;
}

namespace {

// Groups "C" and "D": the kind decides the letter and the second of each
// pair of add steps.
std::optional<Problem> breedingOverdue(const ADAMD::Record& animal, const HDHBT::Record& params,
                                       const std::vector<Cycle>& heats, const CodeOf& code,
                                       const CodeOf& matingCode, BreedingKind kind, Date today, int offset)
{
    const bool ewe = kind == BreedingKind::Ewe;
    // The full DNOTBREDHEIF is counted even for a theave who qualified on weight, so her due date
    // then lies after today.
    const Date due = ewe ? Date(animal.LASTCALFDATE.count() + params.DNOTBREDDAM)
                         : Date(animal.BRTDATE.count() + params.DNOTBREDHEIF);
    // The extra 1 for a ewe picks the second step of a pair: AddNoHeat gives 13 for a theave and
    // 14 for a ewe, or 12 and 13 with offset -1.
    auto row = [&](std::uint16_t step) {
        return Problem{ewe ? 'D' : 'C', due, static_cast<std::uint16_t>(step + (ewe ? 1 : 0) + offset)};
    };
    auto at = [&](std::uint16_t step) { return static_cast<std::uint16_t>(step + offset); };

    if (heats.empty()) return row(AddNoHeat);
    const std::vector<const Cycle*> byService = serviceOrder(heats);
    const Cycle& newest = heats.front();
    if (byService.front()->mating.isNull()) {
        if (!synchronised(code(newest.heatCode, at(HeatWithoutService)))) return row(AddNoService);
        if (moreThanTenDaysAgo(newest.heat, today)) return row(AddNoService);
        return std::nullopt;
    }

    const Cycle& service = *byService.front();
    if (service.diagnosis.isNull()) {
        // Only a flushing donor's insemination is followed by a flush, not a
        // diagnosis; any other service still awaits its diagnosis.
        if (matingCode(service.impregnation, at(MatingCode)) == "007" && moreThanTenDaysAgo(service.mating, today))
            return row(AddFlushing);
        return std::nullopt;
    }
    // Strictly after the day she was served, so the heat she was served on does not pass for a
    // return.
    const bool laterHeat = newest.heat > servedOn(service);
    // breedingAge let her through only because the master record says she is not pregnant, so a
    // positive diagnosis alone does not clear her.
    if (service.pregnant != 0) {
        if (!laterHeat) return row(AddPositiveNoLaterHeat);
        const std::string& heatCode = code(newest.heatCode, at(HeatAfterPositiveDiagnosis));
        if (heatCode == "003") return std::nullopt;
        if (!synchronised(heatCode)) return row(AddPositiveOtherHeat);
        if (moreThanTenDaysAgo(newest.heat, today)) return row(AddPositiveSynchronised);
        return std::nullopt;
    }
    // An empty result still to be re-checked is not final, so she is not listed on it.
    if (service.recheck != 0) return std::nullopt;
    if (!laterHeat) return row(AddEmptyNoLaterHeat);
    const std::string& heatCode = code(newest.heatCode, at(HeatAfterEmptyDiagnosis));
    if (!synchronised(heatCode)) return row(AddEmptyOtherHeat);
    if (moreThanTenDaysAgo(newest.heat, today)) return row(AddEmptySynchronised);
    return std::nullopt;
}

// Groups "E" and "F".
std::optional<Problem> notInLamb(const ADAMD::Record& animal, const HDHBT::Record& params,
                                 const std::vector<Cycle>& heats, const CodeOf& code, Date today, int offset)
{
    Problem p;
    const Date lambed = animal.LASTCALFDATE;
    if (!lambed.isNull()) {
        if (!(lambed < today && today - lambed >= params.DDNOTINCALF)) return std::nullopt;
        // Lambed 160 days ago with DDNOTINCALF at 150, she has been due for ten days.
        p = {'F', Date(lambed.count() + params.DDNOTINCALF), static_cast<std::uint16_t>(AddEweNotInLamb + offset)};
    } else {
        const Date born = animal.BRTDATE;
        if (!(born < today && today - born >= params.DHNOTINCALF)) return std::nullopt;
        p = {'E', Date(born.count() + params.DHNOTINCALF), static_cast<std::uint16_t>(AddTheaveNotInLamb + offset)};
    }
    // A female without any heat keeps the problem found above.
    if (!heats.empty()) {
        const ServiceState s =
            serviceState(heats, serviceOrder(heats), code, static_cast<std::uint16_t>(HeatNotInLamb + offset));
        // Served and awaiting the diagnosis or its re-check.
        if (s.status == 'M' || s.status == 'R') return std::nullopt;
    }
    return p;
}

}  // namespace

std::vector<Problem> potentialProblems(const ADAMD::Record& animal, const HDHBT::Record& params,
                                       const std::vector<Cycle>& heats, const CodeOf& code,
                                       const CodeOf& matingCode, const LatestWeighing& weighing, Date today,
                                       int offset)
{
    std::vector<Problem> problems;
    if (animal.LACTSTATUS != 0 && !animal.PROJDRYDATE.isNull() && today >= animal.PROJDRYDATE)
        problems.push_back({'B', animal.PROJDRYDATE, static_cast<std::uint16_t>(AddWeaning + offset)});
    if (animal.PREGSTATUS != 0 && !animal.EXPCALFDATE.isNull() && today >= animal.EXPCALFDATE)
        problems.push_back({'A', animal.EXPCALFDATE, static_cast<std::uint16_t>(AddLambing + offset)});

    // One weighing read at most, and only for a theave short of the not-bred age.
    std::optional<std::optional<Weighing>> weighed;
    // The outer optional says whether the weighing was asked for, the inner one whether there was
    // any, so a female never weighed is not looked up again.
    const LatestWeighing once = [&] {
        if (!weighed) weighed = weighing();
        return *weighed;
    };
    const BreedingKind kind = breedingAge(animal, params, once, today);
    if (kind == BreedingKind::None) return problems;
    if (auto p = breedingOverdue(animal, params, heats, code, matingCode, kind, today, offset)) problems.push_back(*p);
    if (auto p = notInLamb(animal, params, heats, code, today, offset)) problems.push_back(*p);
    return problems;
}

std::string problemText(char group)
{
    switch (group) {
    case 'A': return "Expected Lamb Date: ";
    case 'B': return "Projected Wean Date: ";
    case 'C': return "Theave Breeding Overdue as at: ";
    case 'D': return "Ewe Breeding Overdue as at: ";
    case 'E': return "Theave Not in Lamb as at: ";
    case 'F': return "Ewe Not in Lamb as at: ";
    default: return {};
    }
}

void fillProblemRow(WRK9::Record& row, const ADAMD::Record& animal, const Problem& problem)
{
    // Clearing first keeps a reused buffer from carrying fields over from the row before.
    row = WRK9::Record{};
    const std::string letter(1, problem.group);
    // The two dates the master record holds are blank when missing; the
    // computed ones always print.
    const bool stored = problem.group == 'A' || problem.group == 'B';
    row.INTNUMB = animal.ANIMNUMB;
    // The letter leads, so the text groups by list before identity: animal 123 in group A gives
    // "A-123".
    row.STRSORT = letter + "-" + std::string(trimmed(animal.IDENNUMB));
    row.IDENNUMB = animal.IDENNUMB;
    row.GROUPCODE = letter;
    row.GRPBREAK = letter;
    row.GROUPDESC = assignString(problemText(problem.group) + formatPicture(problem.due, stored ? "@d06B" : "@d06"),
                                 68);
    row.DUEDATE = problem.due;
}

}  // namespace vlk::inflock
