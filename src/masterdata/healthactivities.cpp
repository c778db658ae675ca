/*
 * Keeps the criteria of an animal health activity consistent while its form is filled in, and
 * checks them before it is stored. The category decides first: only the attention-list categories
 * use repeats, ages and limits, and for others the criteria are set to neutral values and locked.
 * The "Left" functions change the record and its CriteriaLocks together, so a locked field holds
 * no leftover entry. checkActivity then applies the rules that span several fields, including
 * those tying the limits to the treatment group, and the last function sets up the form-kit member
 * with its reference searches.
 */
#include "masterdata/healthactivities.h"

#include <algorithm>
#include <array>

#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/HDATA01B.h"
#include "masterdata/dispensary.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// The value is passed through clip and must then equal an entry in full, with case and leading
// zeros counting: "020" is found, "20" is not.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& set, std::string_view value)
{
    const std::string_view v = clip(value);
    return std::find(set.begin(), set.end(), v) != set.end();
}

constexpr std::array<std::string_view, 4> kAttentionCategories{"FER", "INO", "MNG", "EDC"};
constexpr std::array<std::string_view, 4> kFemaleCategories{"MAS", "OVA", "UDD", "PPE"};
// The group lists overlap on purpose of the checks below: every dry-or-lactating code is also in
// the lactating list, and every open-or-pregnant code is also in the pregnant list. checkActivity
// tests the narrower list only inside the wider one, so a code added to a narrow list alone would
// have no effect there.
constexpr std::array<std::string_view, 9> kLactating{"020", "021", "022", "040", "041", "042", "050", "051", "052"};
constexpr std::array<std::string_view, 6> kDryOrLactating{"040", "041", "042", "050", "051", "052"};
constexpr std::array<std::string_view, 10> kPregnant{"010", "012", "020", "022", "030",
                                                      "032", "040", "042", "050", "052"};
constexpr std::array<std::string_view, 5> kOpenOrPregnant{"010", "020", "030", "040", "050"};

// Upper limits that stand for "not evaluated": 999 for ages and days, 99 for lactation numbers and
// 9.9 for the condition score. The tips below quote the same figures as text, so both must change
// together.
constexpr std::uint16_t kNotEvaluated = 999;
constexpr std::uint16_t kLactationsNotEvaluated = 99;
const Decimal kScoreNotEvaluated = Decimal::fromUnits(99, 1);

// Compares the first character only, and an empty field matches nothing. Blank units therefore
// need their own test wherever they count as None.
bool is(const std::string& field, char c)
{
    return !field.empty() && field[0] == c;
}

bool noneOrSingle(const std::string& repeatUnits)
{
    return is(repeatUnits, 'N') || is(repeatUnits, 'S') || clip(repeatUnits).empty();
}

// Single and the repeating units want a lifetime or lactation category.
void wantRepeatCategory(GUAHA::Record& r)
{
    // An L or R already chosen is kept; anything else, including the neutral N, becomes L.
    if (!is(r.REPCATEG, 'L') && !is(r.REPCATEG, 'R')) r.REPCATEG = "L";
}

// Leaves the locks on the ages and the repeat category as they were. Those two depend on the age
// unit and repeat units, and are released by ageUnitLeft and repeatUnitsLeft once a fitting unit
// is entered.
void openCriteria(GUAHA::Record& r, CriteriaLocks& locks)
{
    locks.repeatUnits = false;
    locks.ageUnit = false;
    locks.limits = false;
    if (noneOrSingle(r.REPUNITS)) {
        r.REPINTER = 0;
        r.NOREPEATS = 0;
        locks.repeatNumbers = true;
    } else {
        locks.repeatNumbers = false;
    }
}

std::string unitWord(std::string_view ageUnit)
{
    switch (ageUnit.empty() ? 'N' : ageUnit[0]) {
    case 'D': return "{Days}";
    case 'W': return "{Weeks}";
    case 'M': return "{Months}";
    default: return "{Unit}";
    }
}

}  // namespace

bool attentionListCategory(std::string_view category) { return among(kAttentionCategories, category); }
bool femaleCategory(std::string_view category) { return among(kFemaleCategories, category); }
bool lactatingGroup(std::string_view group) { return among(kLactating, group); }
bool dryOrLactatingGroup(std::string_view group) { return among(kDryOrLactating, group); }
bool pregnantGroup(std::string_view group) { return among(kPregnant, group); }
bool openOrPregnantGroup(std::string_view group) { return among(kOpenOrPregnant, group); }

// Minimums go to 0 and maximums to their "not evaluated" figure, so each pair passes the
// minimum-against-maximum tests of checkActivity. For months 0 on both sides means that no period
// is set.
void neutralCriteria(GUAHA::Record& r)
{
    r.REPUNITS = "N";
    r.REPCATEG = "N";
    r.AGEUNIT = "N";
    r.REPINTER = 0;
    r.NOREPEATS = 0;
    r.MINHEIFAGE = 0;
    r.MAXHEIFAGE = kNotEvaluated;
    r.MINLACTLEN = 0;
    r.MAXLACTLEN = kNotEvaluated;
    r.MINCICDAYS = 0;
    r.MAXCICDAYS = kNotEvaluated;
    r.MINLACTNUMB = 0;
    r.MAXLACTNUMB = kLactationsNotEvaluated;
    r.MINCONDSCORE = Decimal::fromUnits(0, 1);
    r.MAXCONDSCORE = kScoreNotEvaluated;
    r.MINMONTHINC = 0;
    r.MAXMONTHINC = 0;
    r.MINMONTHEXC = 0;
    r.MAXMONTHEXC = 0;
}

// The three locks match the N just stored in the repeat units, repeat category and age unit.
CriteriaLocks primeActivity(GUAHA::Record& r)
{
    neutralCriteria(r);
    CriteriaLocks locks;
    locks.repeatNumbers = true;
    locks.ages = true;
    locks.repeatCategory = true;
    return locks;
}

// Works out the locks for a stored activity without touching its record, unlike categoryLeft,
// which may reset it. Merely opening a form therefore alters nothing.
CriteriaLocks openedLocks(const GUAHA::Record& r, std::string_view category)
{
    CriteriaLocks locks;
    if (!attentionListCategory(category)) {
        locks = {true, true, true, true, true, true};
        return locks;
    }
    if (noneOrSingle(r.REPUNITS)) {
        locks.repeatNumbers = true;
        // With None or Single units the category is locked only if it holds N; a Single activity
        // stored with L or R can still have it changed.
        locks.repeatCategory = is(r.REPCATEG, 'N');
    }
    locks.ages = is(r.AGEUNIT, 'N') || clip(r.AGEUNIT).empty();
    return locks;
}

void categoryLeft(GUAHA::Record& r, std::string_view category, CriteriaLocks& locks)
{
    // A blank category says nothing about the criteria yet, so both record and locks stay as they
    // are.
    if (clip(category).empty()) return;
    if (attentionListCategory(category)) {
        openCriteria(r, locks);
        return;
    }
    // Leaving an attention-list category for another one discards the criteria entered; returning
    // to it starts from the neutral values.
    neutralCriteria(r);
    locks = {true, true, true, true, true, true};
}

// Example: units D with 3 repeats at interval 30 and category R. Changed to S, both numbers become
// 0 and are locked while R stays; changed to N, the category becomes N and is locked as well.
// Changed to W, everything entered is kept.
void repeatUnitsLeft(GUAHA::Record& r, CriteriaLocks& locks)
{
    if (noneOrSingle(r.REPUNITS)) {
        r.REPINTER = 0;
        r.NOREPEATS = 0;
        locks.repeatNumbers = true;
        if (is(r.REPUNITS, 'S')) {
            locks.repeatCategory = false;
            wantRepeatCategory(r);
        } else {
            r.REPCATEG = "N";
            locks.repeatCategory = true;
        }
        return;
    }
    locks.repeatNumbers = false;
    locks.repeatCategory = false;
    wantRepeatCategory(r);
}

void ageUnitLeft(GUAHA::Record& r, CriteriaLocks& locks)
{
    // Switching between days, weeks and months keeps the ages as typed, without converting them:
    // 90 stays 90.
    if (is(r.AGEUNIT, 'D') || is(r.AGEUNIT, 'W') || is(r.AGEUNIT, 'M')) {
        locks.ages = false;
        return;
    }
    // Without an age unit the limits have no meaning, so they return to 0 and 999, neither of
    // which is evaluated, before being locked.
    r.MINHEIFAGE = 0;
    r.MAXHEIFAGE = kNotEvaluated;
    locks.ages = true;
}

std::string repeatIntervalText(std::string_view repeatUnits)
{
    // Empty units are read as N, which also avoids taking the first character of an empty view; N
    // and unknown letters share the default text.
    switch (repeatUnits.empty() ? 'N' : repeatUnits[0]) {
    case 'S': return "Single Application";
    case 'D': return "Repeat Interval - Daily";
    case 'W': return "Repeat Interval - Weekly";
    case 'M': return "Repeat Interval - Monthly";
    case 'Y': return "Repeat Interval - Yearly";
    default: return "Repeat Interval - Not Applicable";
    }
}

std::string minimumAgeText(std::string_view ageUnit)
{
    return "Minimum age " + unitWord(ageUnit) + " at which an animal may get the treatment";
}

std::string maximumAgeText(std::string_view ageUnit)
{
    return "Maximum age " + unitWord(ageUnit) + " at which an animal may get the treatment";
}

std::string minimumAgeTip(std::string_view ageUnit)
{
    return minimumAgeText(ageUnit) +
           "\r\nIf the Minimum Age is 0 (zero) then the Minimum Age of the animal is not evaluated.";
}

std::string maximumAgeTip(std::string_view ageUnit)
{
    return maximumAgeText(ageUnit) +
           "\r\nIf the Maximum Age is '999' then the Maximum Age of the animal is not evaluated.";
}

namespace {

struct Limit {
    FieldId field;
    const char* what;    // the first line
    const char* name;    // as the second line names the limit
    const char* none;    // the value that is not evaluated; null for a month
};

// limitTip finds a row by its field, so the order is free. The month rows must be named exactly
// "Minimum" or "Maximum", because limitTip compares that name to choose its wording.
const Limit kLimitTips[] = {
    {GUAHA::MINLACTLEN, "Minimum days lactating at which an animal may get the treatment", "Minimum Lactation Length",
     "0 (zero)"},
    {GUAHA::MAXLACTLEN, "Maximum days lactating at which an animal may get the treatment", "Maximum Lactation Length",
     "'999'"},
    {GUAHA::MINCICDAYS, "Minimum days in lamb at which an animal may get the treatment", "Minimum Days in Lamb",
     "0 (zero)"},
    {GUAHA::MAXCICDAYS, "Maximum days in lamb at which an animal may get the treatment", "Maximum Days in Lamb",
     "'999'"},
    {GUAHA::MINLACTNUMB, "Minimum lactation number at which an animal may get the treatment",
     "Minimum Lactation Number", "0 (zero)"},
    {GUAHA::MAXLACTNUMB, "Maximum lactation number at which an animal may get the treatment",
     "Maximum Lactation Number", "'99'"},
    {GUAHA::MINCONDSCORE, "Minimum condition score at which an animal may get the treatment",
     "Minimum Condition Score", "0 (zero)"},
    {GUAHA::MAXCONDSCORE, "Maximum condition score at which an animal may get the treatment",
     "Maximum Condition Score", "'9.9'"},
    {GUAHA::MINMONTHINC, "Earliest time {Month in Year} treatment may be given", "Minimum", nullptr},
    {GUAHA::MAXMONTHINC, "Latest time {Month in Year} treatment may be given", "Maximum", nullptr},
    {GUAHA::MINMONTHEXC, "Earliest time {Month in Year} treatment may NOT be given", "Minimum", nullptr},
    {GUAHA::MAXMONTHEXC, "Latest time {Month in Year} treatment may NOT be given", "Maximum", nullptr},
};

const FieldId kCheckedWhenLeft[] = {GUAHA::MAXLACTNUMB, GUAHA::MINCONDSCORE, GUAHA::MAXCONDSCORE, GUAHA::MINMONTHINC,
                                    GUAHA::MAXMONTHINC, GUAHA::MINMONTHEXC,  GUAHA::MAXMONTHEXC};

}  // namespace

std::string limitTip(FieldId field)
{
    for (const Limit& l : kLimitTips) {
        if (l.field.index != field.index) continue;
        const std::string name = l.name;
        // A null `none` marks a month row. For MAXMONTHINC the tip says that a Maximum Month
        // smaller than the Minimum Month runs over into the next year, which is why checkActivity
        // accepts such a pair.
        if (!l.none) {
            const bool minimum = name == "Minimum";
            return std::string(l.what) + "\r\nIf the " + name + " Month is " + (minimum ? "Bigger" : "Smaller") +
                   " than the " + (minimum ? "Maximum" : "Minimum") + " Month then the Period run's over to the next year.";
        }
        return std::string(l.what) + "\r\nIf the " + name + " is " + l.none + " then the " + name +
               " of the animal is not evaluated.";
    }
    // A field without a row gets an empty tip.
    return {};
}

bool checkedWhenLeft(FieldId field)
{
    return std::any_of(std::begin(kCheckedWhenLeft), std::end(kCheckedWhenLeft),
                       [&](FieldId f) { return f.index == field.index; });
}

// Zero from the table manager is a pass. Any other code comes back as false, so the caller learns
// that the field failed but not why.
bool activityFieldPasses(DataContext& ctx, FieldId field)
{
    // The table manager numbers its fields from 1.
    return ctx.manager(GUSER02A::decl()).validateField(field.index + 1, true) == 0;
}

// Returns the first rule broken, with the field concerned and a text that is empty where a
// required entry is simply missing. The record is not read-only here: the repeat fields are
// brought into line with their units first, and that stays so even if a later rule refuses the
// activity.
std::optional<ActivityRefusal> checkActivity(GUAHA::Record& r, std::string_view category, std::string_view group)
{
    using R = std::optional<ActivityRefusal>;
    if (r.TREATGROUP == 0) return ActivityRefusal{GUAHA::TREATGROUP, {}};

    // None and blank units are not refused for leftover repeats; the values are cleared, as
    // repeatUnitsLeft does, in case that step was never run.
    if (is(r.REPUNITS, 'N') || clip(r.REPUNITS).empty()) {
        r.REPINTER = 0;
        r.NOREPEATS = 0;
        r.REPCATEG = "N";
    } else if (is(r.REPUNITS, 'S')) {
        // A single application has no number or interval, but still needs a repeat category other
        // than N.
        r.REPINTER = 0;
        r.NOREPEATS = 0;
        if (is(r.REPCATEG, 'N')) return ActivityRefusal{GUAHA::REPCATEG, {}};
    } else {
        // The number of repeats is tested before the interval, so with both at 0 the refusal names
        // NOREPEATS.
        if (r.NOREPEATS == 0) return ActivityRefusal{GUAHA::NOREPEATS, {}};
        if (r.REPINTER == 0) return ActivityRefusal{GUAHA::REPINTER, {}};
        if (is(r.REPCATEG, 'N')) return ActivityRefusal{GUAHA::REPCATEG, {}};
    }

    // Equal limits pass in this and the next four tests, so 30 to 30 is a valid range.
    if (r.MINHEIFAGE > r.MAXHEIFAGE) return ActivityRefusal{GUAHA::MINHEIFAGE, "The Minimum Age is > Maximum Age"};
    if (r.MINLACTLEN > r.MAXLACTLEN)
        return ActivityRefusal{GUAHA::MINLACTLEN, "The Minimum Lactation Length is > Maximum Lactation Length"};
    if (r.MINCICDAYS > r.MAXCICDAYS)
        return ActivityRefusal{GUAHA::MINCICDAYS, "The Minimum Ewe in Lamb Days is > Maximum Ewe in Lamb Days"};
    if (r.MINLACTNUMB > r.MAXLACTNUMB)
        return ActivityRefusal{GUAHA::MINLACTNUMB, "The Minimum Lactation Number is > Maximum Lactation Number"};
    if (r.MINCONDSCORE > r.MAXCONDSCORE)
        return ActivityRefusal{GUAHA::MINCONDSCORE, "The Minimum Condition Score is > Maximum Condition Score"};

    // The including months, then the excluding ones: each month at most 12,
    // and a minimum wants its maximum and the other way round.
    struct Months {
        std::uint8_t min, max;
        FieldId minField, maxField;
        const char* word;
    };
    // No test compares the minimum with the maximum month: 11 to 2 passes as November to February,
    // 13 to 2 is refused, and 0 with 0 means the period is not used.
    for (const Months& m : {Months{r.MINMONTHINC, r.MAXMONTHINC, GUAHA::MINMONTHINC, GUAHA::MAXMONTHINC, "Including"},
                            Months{r.MINMONTHEXC, r.MAXMONTHEXC, GUAHA::MINMONTHEXC, GUAHA::MAXMONTHEXC,
                                   "Excluding"}}) {
        const std::string w = m.word;
        if (m.min > 12) return ActivityRefusal{m.minField, "The Minimum Month (" + w + ") is > 12"};
        if (m.max > 12) return ActivityRefusal{m.maxField, "The Maximum Month (" + w + ") is > 12"};
        if (m.min != 0 && m.max == 0)
            return ActivityRefusal{m.maxField, "The Maximum (" + w + ") Month is Compulsory when the Minimum (" + w +
                                                   ") Month is specified"};
        if (m.max != 0 && m.min == 0)
            return ActivityRefusal{m.minField, "The Minimum (" + w + ") Month is Compulsory when the Maximum (" + w +
                                                   ") Month is specified"};
    }
    // Looking at the two minimums is enough, because the loop has already refused a period with
    // only one of its months set.
    if (r.MINMONTHINC != 0 && r.MINMONTHEXC != 0)
        return ActivityRefusal{GUAHA::MINMONTHINC, "Use Either the Include or Exclude options... Not Both"};

    // The group rules apply only where the criteria are in use; for other categories the limits
    // are kept neutral by categoryLeft.
    if (attentionListCategory(category)) {
        if (clip(group) == "000")
            return ActivityRefusal{GUAHA::TREATGROUP, "The Treatment Group Code '000' is not Allowed\rfor Attention "
                                                      "List Related Category Transactions"};
        if (lactatingGroup(group)) {
            if (r.MINLACTLEN == 0 && r.MAXLACTLEN == 0)
                return ActivityRefusal{GUAHA::MINLACTLEN, "A Minimum or Maximum Lactation Length is Compulsory\rwhen "
                                                          "the selected Treatment Group involves Lactating Ewes"};
            // Group 040 is in both lists, so a minimum of 10 days is refused for it, while 0 to
            // 100 passes. Group 020 is only in the lactating list and may have the minimum of 10.
            if (r.MINLACTLEN > 0 && dryOrLactatingGroup(group))
                return ActivityRefusal{GUAHA::MINLACTLEN,
                                       "The selected Treatment Group involves Dry or Lactating Ewes...\r\rA Minimum "
                                       "Lactation Length bigger then Zero would therefore\reliminate all the Dry Ewes "
                                       "that might qualify otherwise"};
        } else if (r.MINLACTLEN > 0 || r.MAXLACTLEN != kNotEvaluated) {
            // For a group outside the lactating list the length must be exactly the neutral 0 to
            // 999: group 010 with a maximum of 300 is refused, although its range is in order.
            return ActivityRefusal{GUAHA::MINLACTLEN, "A Minimum and Maximum Lactation Length are not Allowed when\rthe "
                                                      "selected Treatment Group does not involve Lactating Ewes"};
        }
        // The days in lamb follow the same pattern. Group 022 may have a minimum of 50, whereas
        // 020, which also covers open animals, may not; group 021 is in neither list and must keep
        // 0 to 999.
        if (pregnantGroup(group)) {
            if (r.MINCICDAYS == 0 && r.MAXCICDAYS == 0)
                return ActivityRefusal{GUAHA::MINCICDAYS, "A Minimum or Maximum Days in Lamb is Compulsory\rwhen the "
                                                          "selected Treatment Group involves Pregnant Ewes"};
            if (r.MINCICDAYS > 0 && openOrPregnantGroup(group))
                return ActivityRefusal{GUAHA::MINCICDAYS,
                                       "The selected Treatment Group involves Open or Pregnant Animals...\r\rA Minimum "
                                       "Days in Lamb bigger then Zero would therefore\reliminate all the Open Animlas "
                                       "that might qualify otherwise"};
        } else if (r.MINCICDAYS > 0 || r.MAXCICDAYS != kNotEvaluated) {
            return ActivityRefusal{GUAHA::MINCICDAYS, "A Minimum and Maximum Days in Lamb are not Allowed when\rthe "
                                                      "selected Treatment Group does not involve Pregnant Ewes"};
        }
    }
    // Stands outside the attention-list block because the female categories are a separate set,
    // none of which appears among the attention-list ones.
    if (femaleCategory(category) && clip(group) == "091")
        return ActivityRefusal{GUAHA::TREATGROUP,
                               "The Treatment Group Code '091' is not Allowed\rfor Female Related Category Transactions"};
    return R{};
}

// Nothing here ties checkActivity to the member, since it needs the category and group codes as
// arguments beside the record.
FormMember healthActivityMember()
{
    FormMember m = common::numberedMember(GUSER02A::decl(), "UpdAnimalHealthActivities", GUAHAC99::decl(), GUAHAZ::AHNUMBERK, GUAHA::AHNUMBER,
                                          "Unable to read Animal Health Activity Table");
    const std::string flockBreed = "The Animal Health Activity is Referenced in the Flock/Breed Parameters table";
    // All four searches look for the activity's own number. The flock/breed table is searched
    // twice because it can name an activity under two different keys; either match gives the same
    // message.
    m.references = {
        {&ADATT01A::decl(), ADATT::AHNUMBERK, GUAHA::AHNUMBER,
         "The Animal Health Activity is Referenced in the Animal Attention List table"},
        {&ADMED01A::decl(), ADMED::AHNUMBERK, GUAHA::AHNUMBER,
         "The Animal Health Activity is Referenced in the Animal Health table"},
        {&HDATA01B::decl(), HDHBT::PDEAHACTK, GUAHA::AHNUMBER, flockBreed},
        {&HDATA01B::decl(), HDHBT::PPEAHACTK, GUAHA::AHNUMBER, flockBreed},
    };
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = std::string(ActivitySeveralDataSetsQuestion);
    return m;
}

}  // namespace vlk::masterdata
