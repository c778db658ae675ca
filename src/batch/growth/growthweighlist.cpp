/*
 * Compiles the list of live animals to weigh into the growth work table and keeps the filter that
 * selects them consistent. tickWeighFilter and setWeighGender apply the rules between filters as
 * single ones change, while weighListFilter converts a whole VetFilter at once. compileWeighList
 * empties the table, walks the animals by identity, tests each with passes and writes a numbered
 * row with its break group and sort string.
 */
#include "batch/growth/growthweighlist.h"

#include "batch/growth/growthbatchentry.h"
#include "batch/records/vetbatchfilter.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/multianimalselection.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/selectionqueues.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::size_t at(WeighFilter f) { return static_cast<std::size_t>(f); }

// An empty gender is not among these, so a filter without a gender can be combined with lactation.
bool notFemale(std::string_view gender) { return gender == "000" || gender == "002" || gender == "004"; }

// The live test applies whatever is ticked; after it, every ticked filter must hold and an
// unticked one is skipped. `female` and `gender` are the system code numbers that GENDER is
// compared with, looked up once by the caller instead of for each animal.
bool passes(DataContext& ctx, const WeighListFilter& f, const ADAMD::Record& a, std::uint16_t female,
            std::uint16_t gender)
{
    if (common::CheckLiveStatus(ctx, a.INHRDSTATUS) != 1) return false;
    if (f.on(WeighFilter::Flock) && common::CHECKFLOCKNUMBER(f.flock, a.HRDNUMB) != 1) return false;
    if (f.on(WeighFilter::Breed) && common::CHECKBREEDCODE(f.breed, a.BRDCODE) != 1) return false;
    // A lactation range also restricts the list to females, so a male with lactation number 0 is
    // not listed by a range that starts at 0.
    if (f.on(WeighFilter::Lactation) &&
        (a.GENDER != female || common::CHECKLACTATIONNUMBER(f.minLactation, f.maxLactation, a.LACTNUMB) != 1))
        return false;
    if (f.on(WeighFilter::Gender) && common::CHECKANIMALSGENDER(gender, a.GENDER) != 1) return false;
    return common::passesGroupCriteria(ctx,
                                       {f.on(WeighFilter::BreedingGroups), f.on(WeighFilter::ProductionGroups),
                                        f.on(WeighFilter::FeedingGroups), f.on(WeighFilter::WhereIsAnimal)},
                                       a);
}

// The group the rows break on: the production group's code when that
// filter is ticked, else the feeding group's, else the where-is-animal
// code's; blank when none of them is.
std::optional<std::string> breakCode(const WeighListFilter& f, const WRK2::Record& w)
{
    // A ticked filter whose code is blank returns an empty string, unlike the nullopt for no
    // ticked filter. compileWeighList puts both under NoGroupBreak, but only the first gets the
    // group as a prefix to its sort string.
    if (f.on(WeighFilter::ProductionGroups)) return std::string(clip(w.PRODGROUP));
    if (f.on(WeighFilter::FeedingGroups)) return std::string(clip(w.FEEDGROUP));
    if (f.on(WeighFilter::WhereIsAnimal)) return std::string(clip(w.WISACODE));
    return std::nullopt;
}

}  // namespace

// Returns false, with nothing changed, only when breed is ticked while flock is not.
bool tickWeighFilter(WeighListFilter& f, WeighFilter which, bool on)
{
    if (on && which == WeighFilter::Breed && !f.on(WeighFilter::Flock)) return false;
    f.flags[at(which)] = on ? 1 : 0;
    if (on) {
        // Lactation selects females, so a gender that notFemale names is dropped together with its
        // tick; "001" or an empty gender stays.
        if (which == WeighFilter::Lactation && notFemale(f.gender)) {
            f.flags[at(WeighFilter::Gender)] = 0;
            f.gender.clear();
        }
        return true;
    }
    // Unticking also clears the filter's value, so a later tick does not bring an old one back.
    // The group filters have no value to clear here.
    switch (which) {
    case WeighFilter::Flock: f.flock = 0; break;
    case WeighFilter::Breed: f.breed.clear(); break;
    case WeighFilter::Lactation: f.minLactation = f.maxLactation = 0; break;
    case WeighFilter::Gender: f.gender.clear(); break;
    default: break;
    }
    return true;
}

void setWeighGender(WeighListFilter& f, std::string_view code)
{
    std::string c(clip(code));
    // Short numeric codes are padded to three digits so that they match the literals notFemale
    // compares: "2" becomes "002" and "01" becomes "001". An empty code, or one with a character
    // that is not a digit, stays as typed.
    if (!c.empty() && c.size() < 3 && c.find_first_not_of("0123456789") == std::string::npos)
        c.insert(0, 3 - c.size(), '0');
    f.gender = c;
    // The counterpart of the rule in tickWeighFilter, so that whichever of gender and lactation is
    // set last wins. Entering "2" removes the lactation tick and sets both its limits to 0.
    if (notFemale(f.gender)) tickWeighFilter(f, WeighFilter::Lactation, false);
}

WeighListFilter weighListFilter(const VetFilter& f)
{
    WeighListFilter w;
    // The order here must match the values of WeighFilter, since those are the indexes into
    // `flags`.
    const bool on[] = {f.flock,          f.breed,           f.lactation,     f.gender,
                       f.breedingGroups, f.productionGroups, f.feedingGroups, f.whereIsAnimal};
    for (std::size_t i = 0; i < w.flags.size(); ++i) w.flags[i] = on[i] ? 1 : 0;
    // A value is taken over only with its tick, so what was left in an unticked field does not
    // reach the list.
    if (f.flock) w.flock = f.flockNumber;
    if (f.breed) w.breed = std::string(clip(f.breedCode));
    if (f.lactation) {
        w.minLactation = f.minLactation;
        w.maxLactation = f.maxLactation;
    }
    if (f.gender) w.gender = std::string(clip(f.genderCode));
    return w;
}

// Equal limits pass: 3 to 3 selects a single lactation, while 3 to 2 is refused. Without the tick
// the limits do not matter.
bool weighLactationRefused(const WeighListFilter& f)
{
    return f.on(WeighFilter::Lactation) && f.maxLactation < f.minLactation;
}

std::uint32_t compileWeighList(DataContext& ctx, const WeighListFilter& f, const std::function<void(int)>& progress,
                               Date today)
{
    std::uint32_t written = 0;
    {
        // Only the caller's work table is written; the animals are read
        // apart, so others keep posting while the list compiles. The old
        // rows go with the new ones: a compile that does not end leaves
        // the batch's rows as they were.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, WeighListProcedure, 10, "WRKTAB02");
        common::EMPTYWORKTABLE02(ctx, WeighListProcedure);
        const std::uint16_t female = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
        // The 0 only fills the parameter while the gender filter is off; passes does not look at
        // it then.
        const std::uint16_t gender =
            f.on(WeighFilter::Gender) ? common::GetIntSystemCodeData(ctx, "GENC", "000", f.gender) : 0;
        auto row = ctx.access<WRKTAB02>();
        common::walkAnimalsByIdentity(ctx, progress, [&](const ADAMD::Record& a) {
            if (!passes(ctx, f, a, female, gender)) return;
            WRK2::Record w;
            // Comes before breakCode, which reads the group codes this fills in. The record is new
            // for each animal, so nothing carries over from the one before.
            fillGrowthRow(ctx, w, a);
            // The list's natural order is the order the animals were read in,
            // however many there are.
            w.INTNUMB = ++written;
            w.BRTDATE = a.BRTDATE;
            // The dates are compared before the subtraction, so a missing or future birth date
            // gives 0 and not a wrapped unsigned number.
            w.AGEDAYS = a.BRTDATE.isNull() || today < a.BRTDATE ? 0 : static_cast<std::uint16_t>(today - a.BRTDATE);
            w.AGE = common::multiAnimalAge(ctx, a, female, today, WeighListProcedure, 11, 6);
            const std::string identity(clip(a.IDENNUMB));
            if (const auto code = breakCode(f, w)) {
                // The break code leads the sort string, so rows sort by group and then by
                // identity: identity 0123 in group P1 gets "P1-0123". An animal without a code in
                // the chosen group takes NoGroupBreak in its place.
                w.GRPBREAK = code->empty() ? std::string(NoGroupBreak) : *code;
                w.STRSORT = w.GRPBREAK + "-" + identity;
            } else {
                w.GRPBREAK = std::string(NoGroupBreak);
                w.STRSORT = identity;
            }
            row->clear();
            row.rec() = w;
            if (const int rc = row->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, WeighListProcedure, 12, 1, rc, "WRKTAB02",
                                           common::readErrorText(ctx, rc), "Unable to Add Work Table record");
        });
        common::commitOrHalt(scope, ctx, WeighListProcedure, 10, "WRKTAB02");
    }
    // Reached only once the rows are committed and the scope has closed; a compile that halts does
    // not get here.
    if (progress) progress(0);
    return written;
}

}  // namespace vlk::batch
