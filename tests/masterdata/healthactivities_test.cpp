// The health activity form's rules without a window: which criteria are
// locked as the category, repeat units and age unit change, and the checks
// OK runs, each case a row of a table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/flockfixture.h"
#include "masterdata/healthactivities.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::masterdata;
using dict::GUAHA::Record;

// A record as an insert primes it, with a group that passes every check.
Record primed()
{
    Record r;
    primeActivity(r);
    r.TREATGROUP = 7;
    return r;
}

bool neutral(const Record& r)
{
    Record n;
    neutralCriteria(n);
    return r.REPUNITS == n.REPUNITS && r.REPCATEG == n.REPCATEG && r.AGEUNIT == n.AGEUNIT && r.REPINTER == 0 &&
           r.NOREPEATS == 0 && r.MINHEIFAGE == 0 && r.MAXHEIFAGE == 999 && r.MINLACTLEN == 0 &&
           r.MAXLACTLEN == 999 && r.MINCICDAYS == 0 && r.MAXCICDAYS == 999 && r.MINLACTNUMB == 0 &&
           r.MAXLACTNUMB == 99 && r.MINCONDSCORE.isZero() && r.MAXCONDSCORE == Decimal::fromUnits(99, 1) &&
           r.MINMONTHINC == 0 && r.MAXMONTHINC == 0 && r.MINMONTHEXC == 0 && r.MAXMONTHEXC == 0;
}

constexpr CriteriaLocks kAllLocked{true, true, true, true, true, true};

TEST(HealthActivityCriteria, AnInsertStartsNeutralWithTheRepeatsAndAgesLocked)
{
    Record r;
    r.MAXHEIFAGE = 5;
    r.REPUNITS = "W";
    const CriteriaLocks locks = primeActivity(r);
    EXPECT_TRUE(neutral(r));
    EXPECT_EQ(locks, (CriteriaLocks{false, true, false, true, true, false}));
    EXPECT_EQ(repeatIntervalText(r.REPUNITS), "Repeat Interval - Not Applicable");
    EXPECT_EQ(minimumAgeText(r.AGEUNIT), "Minimum age {Unit} at which an animal may get the treatment");
}

// Each row: the record and locks before, what the user does, the locks after
// and what the record then holds.
TEST(HealthActivityCriteria, StatesFollowTheCategoryRepeatUnitsAndAgeUnit)
{
    struct Case {
        const char* name;
        std::function<void(Record&)> before;
        CriteriaLocks locks;
        std::function<void(Record&, CriteriaLocks&)> action;
        CriteriaLocks expected;
        std::function<bool(const Record&)> holds;
    };
    const CriteriaLocks fresh{false, true, false, true, true, false};
    const Case cases[] = {
        {"a female category resets and locks every criterion",
         [](Record& r) {
             r.REPUNITS = "W";
             r.NOREPEATS = 3;
             r.MINLACTLEN = 10;
             r.MINMONTHINC = 4;
             r.MAXMONTHINC = 6;
         },
         fresh, [](Record& r, CriteriaLocks& l) { categoryLeft(r, "MAS", l); }, kAllLocked, neutral},
        {"an attention-list category with no repeats opens all but the repeat numbers", [](Record&) {}, fresh,
         [](Record& r, CriteriaLocks& l) { categoryLeft(r, "FER", l); },
         CriteriaLocks{false, true, false, true, true, false}, [](const Record& r) { return r.NOREPEATS == 0; }},
        {"an attention-list category with weekly repeats opens the repeat numbers",
         [](Record& r) {
             r.REPUNITS = "W";
             r.NOREPEATS = 2;
         },
         kAllLocked, [](Record& r, CriteriaLocks& l) { categoryLeft(r, "INO", l); },
         CriteriaLocks{false, true, false, false, true, false}, [](const Record& r) { return r.NOREPEATS == 2; }},
        {"a blank category changes nothing", [](Record& r) { r.MINLACTLEN = 12; }, fresh,
         [](Record& r, CriteriaLocks& l) { categoryLeft(r, "   ", l); }, fresh,
         [](const Record& r) { return r.MINLACTLEN == 12; }},
        {"weekly makes a category of none lifetime based", [](Record& r) { r.REPUNITS = "W"; }, fresh,
         [](Record& r, CriteriaLocks& l) { repeatUnitsLeft(r, l); },
         CriteriaLocks{false, false, false, false, true, false}, [](const Record& r) { return r.REPCATEG == "L"; }},
        {"daily keeps a lactation category",
         [](Record& r) {
             r.REPUNITS = "D";
             r.REPCATEG = "R";
         },
         fresh, [](Record& r, CriteriaLocks& l) { repeatUnitsLeft(r, l); },
         CriteriaLocks{false, false, false, false, true, false}, [](const Record& r) { return r.REPCATEG == "R"; }},
        {"single zeroes and locks the numbers but wants a category",
         [](Record& r) {
             r.REPUNITS = "S";
             r.REPINTER = 4;
             r.NOREPEATS = 2;
         },
         CriteriaLocks{false, false, false, false, true, false},
         [](Record& r, CriteriaLocks& l) { repeatUnitsLeft(r, l); },
         CriteriaLocks{false, false, false, true, true, false},
         [](const Record& r) { return r.REPINTER == 0 && r.NOREPEATS == 0 && r.REPCATEG == "L"; }},
        {"none zeroes the numbers and locks a category of none",
         [](Record& r) {
             r.REPCATEG = "R";
             r.NOREPEATS = 2;
         },
         CriteriaLocks{false, false, false, false, true, false},
         [](Record& r, CriteriaLocks& l) { repeatUnitsLeft(r, l); }, fresh,
         [](const Record& r) { return r.NOREPEATS == 0 && r.REPCATEG == "N"; }},
        {"an age unit of weeks opens the ages with their values",
         [](Record& r) {
             r.AGEUNIT = "W";
             r.MINHEIFAGE = 3;
         },
         fresh, [](Record& r, CriteriaLocks& l) { ageUnitLeft(r, l); },
         CriteriaLocks{false, true, false, true, false, false}, [](const Record& r) { return r.MINHEIFAGE == 3; }},
        {"no age unit resets the ages and locks them",
         [](Record& r) {
             r.MINHEIFAGE = 3;
             r.MAXHEIFAGE = 40;
         },
         CriteriaLocks{false, true, false, true, false, false},
         [](Record& r, CriteriaLocks& l) { ageUnitLeft(r, l); }, fresh,
         [](const Record& r) { return r.MINHEIFAGE == 0 && r.MAXHEIFAGE == 999; }},
        {"opened for a change, an inoculation with single repeats and no category",
         [](Record& r) {
             r.REPUNITS = "S";
             r.AGEUNIT = "M";
         },
         {}, [](Record& r, CriteriaLocks& l) { l = openedLocks(r, "INO"); },
         CriteriaLocks{false, true, false, true, false, false}, [](const Record&) { return true; }},
        {"opened for a change, another category locks everything", [](Record& r) { r.REPUNITS = "W"; }, {},
         [](Record& r, CriteriaLocks& l) { l = openedLocks(r, "OVA"); }, kAllLocked,
         [](const Record& r) { return r.REPUNITS == "W"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record r = primed();
        c.before(r);
        CriteriaLocks locks = c.locks;
        c.action(r, locks);
        EXPECT_EQ(locks, c.expected);
        EXPECT_TRUE(c.holds(r));
    }
}

TEST(HealthActivityCriteria, TextsNameTheUnits)
{
    EXPECT_EQ(repeatIntervalText("S"), "Single Application");
    EXPECT_EQ(repeatIntervalText("Y"), "Repeat Interval - Yearly");
    EXPECT_EQ(maximumAgeText("M"), "Maximum age {Months} at which an animal may get the treatment");
    EXPECT_EQ(minimumAgeTip("D"), "Minimum age {Days} at which an animal may get the treatment\r\nIf the Minimum "
                                  "Age is 0 (zero) then the Minimum Age of the animal is not evaluated.");
    EXPECT_EQ(maximumAgeTip("W").substr(0, 12), "Maximum age ");
}

// Each of the twelve limits says what it limits and what its neutral value
// means; a month what a minimum above its maximum means.
TEST(HealthActivityCriteria, TheTwelveLimitsHaveTheirTips)
{
    using namespace dict;
    const std::pair<FieldId, const char*> tips[] = {
        {GUAHA::MINLACTLEN, "\r\nIf the Minimum Lactation Length is 0 (zero) then the Minimum Lactation Length of the "
                            "animal is not evaluated."},
        {GUAHA::MAXCICDAYS, "\r\nIf the Maximum Days in Lamb is '999' then the Maximum Days in Lamb of the animal is "
                            "not evaluated."},
        {GUAHA::MAXLACTNUMB, "\r\nIf the Maximum Lactation Number is '99' then the Maximum Lactation Number of the "
                             "animal is not evaluated."},
        {GUAHA::MAXCONDSCORE, "\r\nIf the Maximum Condition Score is '9.9' then the Maximum Condition Score of the "
                              "animal is not evaluated."},
        {GUAHA::MINMONTHINC, "\r\nIf the Minimum Month is Bigger than the Maximum Month then the Period run's over to "
                             "the next year."},
        {GUAHA::MAXMONTHEXC, "\r\nIf the Maximum Month is Smaller than the Minimum Month then the Period run's over "
                             "to the next year."},
    };
    for (const auto& [field, ending] : tips) {
        const std::string tip = limitTip(field);
        const std::string end(ending);
        ASSERT_GT(tip.size(), end.size()) << field.index;
        EXPECT_EQ(tip.substr(tip.size() - end.size()), end);
    }
    const FieldId limits[] = {GUAHA::MINLACTLEN,  GUAHA::MAXLACTLEN,   GUAHA::MINCICDAYS,   GUAHA::MAXCICDAYS,
                              GUAHA::MINLACTNUMB, GUAHA::MAXLACTNUMB,  GUAHA::MINCONDSCORE, GUAHA::MAXCONDSCORE,
                              GUAHA::MINMONTHINC, GUAHA::MAXMONTHINC,  GUAHA::MINMONTHEXC,  GUAHA::MAXMONTHEXC};
    for (FieldId f : limits) EXPECT_NE(limitTip(f).find("\r\nIf the "), std::string::npos) << f.index;
    EXPECT_EQ(limitTip(GUAHA::MINHEIFAGE), "");
}

TEST(HealthActivityOk, RulesInTheirOrder)
{
    using dict::GUAHA::Record;
    namespace F = dict::GUAHA;
    struct Case {
        const char* category;
        const char* group;
        std::function<void(Record&)> edit;
        std::optional<FieldId> field;   // nullopt: accepted
        std::string message;
    };
    const std::string lactNotAllowed =
        "A Minimum and Maximum Lactation Length are not Allowed when\rthe selected Treatment Group does not "
        "involve Lactating Ewes";
    const Case cases[] = {
        {"MAS", "001", [](Record& r) { r.TREATGROUP = 0; }, F::TREATGROUP, ""},
        {"FER", "091", [](Record& r) { r.REPUNITS = "W"; }, F::NOREPEATS, ""},
        {"FER", "091",
         [](Record& r) {
             r.REPUNITS = "W";
             r.NOREPEATS = 2;
         },
         F::REPINTER, ""},
        {"FER", "091",
         [](Record& r) {
             r.REPUNITS = "W";
             r.NOREPEATS = 2;
             r.REPINTER = 1;
         },
         F::REPCATEG, ""},
        {"FER", "091", [](Record& r) { r.REPUNITS = "S"; }, F::REPCATEG, ""},
        {"MAS", "001",
         [](Record& r) {
             r.MINHEIFAGE = 20;
             r.MAXHEIFAGE = 10;
         },
         F::MINHEIFAGE, "The Minimum Age is > Maximum Age"},
        {"MAS", "001", [](Record& r) { r.MINLACTLEN = 1000; }, F::MINLACTLEN,
         "The Minimum Lactation Length is > Maximum Lactation Length"},
        {"MAS", "001", [](Record& r) { r.MAXCICDAYS = 0, r.MINCICDAYS = 5; }, F::MINCICDAYS,
         "The Minimum Ewe in Lamb Days is > Maximum Ewe in Lamb Days"},
        {"MAS", "001", [](Record& r) { r.MINLACTNUMB = 100; }, F::MINLACTNUMB,
         "The Minimum Lactation Number is > Maximum Lactation Number"},
        {"MAS", "001", [](Record& r) { r.MAXCONDSCORE = Decimal::fromUnits(20, 1), r.MINCONDSCORE = Decimal::fromInt(3); },
         F::MINCONDSCORE, "The Minimum Condition Score is > Maximum Condition Score"},
        {"MAS", "001", [](Record& r) { r.MINMONTHINC = 13, r.MAXMONTHINC = 1; }, F::MINMONTHINC,
         "The Minimum Month (Including) is > 12"},
        {"MAS", "001", [](Record& r) { r.MINMONTHINC = 1, r.MAXMONTHINC = 13; }, F::MAXMONTHINC,
         "The Maximum Month (Including) is > 12"},
        {"MAS", "001", [](Record& r) { r.MINMONTHINC = 4; }, F::MAXMONTHINC,
         "The Maximum (Including) Month is Compulsory when the Minimum (Including) Month is specified"},
        {"MAS", "001", [](Record& r) { r.MAXMONTHINC = 4; }, F::MINMONTHINC,
         "The Minimum (Including) Month is Compulsory when the Maximum (Including) Month is specified"},
        {"MAS", "001", [](Record& r) { r.MINMONTHEXC = 13, r.MAXMONTHEXC = 2; }, F::MINMONTHEXC,
         "The Minimum Month (Excluding) is > 12"},
        {"MAS", "001", [](Record& r) { r.MAXMONTHEXC = 2; }, F::MINMONTHEXC,
         "The Minimum (Excluding) Month is Compulsory when the Maximum (Excluding) Month is specified"},
        {"MAS", "001", [](Record& r) { r.MINMONTHINC = 11, r.MAXMONTHINC = 2; }, std::nullopt, ""},
        {"MAS", "001", [](Record& r) { r.MINMONTHINC = 3, r.MAXMONTHINC = 3, r.MINMONTHEXC = 5, r.MAXMONTHEXC = 5; },
         F::MINMONTHINC, "Use Either the Include or Exclude options... Not Both"},
        {"FER", "000", [](Record&) {}, F::TREATGROUP,
         "The Treatment Group Code '000' is not Allowed\rfor Attention List Related Category Transactions"},
        {"FER", "091", [](Record&) {}, std::nullopt, ""},
        {"PPE", "091", [](Record&) {}, F::TREATGROUP,
         "The Treatment Group Code '091' is not Allowed\rfor Female Related Category Transactions"},
        {"INO", "010", [](Record& r) { r.MINCICDAYS = 30; }, F::MINCICDAYS,
         "The selected Treatment Group involves Open or Pregnant Animals...\r\rA Minimum Days in Lamb bigger then "
         "Zero would therefore\reliminate all the Open Animlas that might qualify otherwise"},
        {"INO", "010", [](Record& r) { r.MAXCICDAYS = 120; }, std::nullopt, ""},
        {"INO", "010", [](Record& r) { r.MAXCICDAYS = 0; }, F::MINCICDAYS,
         "A Minimum or Maximum Days in Lamb is Compulsory\rwhen the selected Treatment Group involves Pregnant Ewes"},
        {"MNG", "030", [](Record& r) { r.MINLACTLEN = 10; }, F::MINLACTLEN, lactNotAllowed},
        {"MNG", "030", [](Record& r) { r.MAXLACTLEN = 500; }, F::MINLACTLEN, lactNotAllowed},
        {"EDC", "021", [](Record& r) { r.MAXLACTLEN = 0; }, F::MINLACTLEN,
         "A Minimum or Maximum Lactation Length is Compulsory\rwhen the selected Treatment Group involves Lactating "
         "Ewes"},
        {"EDC", "041", [](Record& r) { r.MINLACTLEN = 10; }, F::MINLACTLEN,
         "The selected Treatment Group involves Dry or Lactating Ewes...\r\rA Minimum Lactation Length bigger then "
         "Zero would therefore\reliminate all the Dry Ewes that might qualify otherwise"},
        {"EDC", "021", [](Record& r) { r.MINLACTLEN = 10, r.MAXLACTLEN = 200; }, std::nullopt, ""},
        {"MNG", "091", [](Record& r) { r.MAXCICDAYS = 200; }, F::MINCICDAYS,
         "A Minimum and Maximum Days in Lamb are not Allowed when\rthe selected Treatment Group does not involve "
         "Pregnant Ewes"},
    };
    for (const Case& c : cases) {
        Record r = primed();
        c.edit(r);
        const auto refusal = checkActivity(r, c.category, c.group);
        SCOPED_TRACE(std::string(c.category) + " " + c.group + " " + c.message);
        ASSERT_EQ(refusal.has_value(), c.field.has_value());
        if (!refusal) continue;
        EXPECT_EQ(refusal->field.index, c.field->index);
        EXPECT_EQ(refusal->message, c.message);
    }
}

TEST(HealthActivityOk, NoRepeatsClearTheNumbersAndSingleKeepsItsCategory)
{
    Record none = primed();
    none.REPINTER = 4;
    none.REPCATEG = "L";
    EXPECT_FALSE(checkActivity(none, "MAS", "001"));
    EXPECT_EQ(none.REPINTER, 0);
    EXPECT_EQ(none.REPCATEG, "N");

    Record single = primed();
    single.REPUNITS = "S";
    single.REPCATEG = "R";
    single.NOREPEATS = 3;
    EXPECT_FALSE(checkActivity(single, "MAS", "001"));
    EXPECT_EQ(single.NOREPEATS, 0);
    EXPECT_EQ(single.REPCATEG, "R");
}

// Leaving the maximum lactation number, a condition score or a month runs the
// table's own check on the value the form's record holds.
class HealthActivityFields : public FlockTest {};

TEST_F(HealthActivityFields, LeavingALimitRunsTheTablesCheck)
{
    using namespace dict;
    struct Case {
        FieldId field;
        std::function<void(Record&)> set;
        bool passes;
    };
    const Case cases[] = {
        {GUAHA::MAXMONTHINC, [](Record& r) { r.MAXMONTHINC = 13; }, false},
        {GUAHA::MINMONTHEXC, [](Record& r) { r.MINMONTHEXC = 12; }, true},
        {GUAHA::MAXLACTNUMB, [](Record& r) { r.MAXLACTNUMB = 100; }, false},
        {GUAHA::MINCONDSCORE, [](Record& r) { r.MINCONDSCORE = Decimal::fromUnits(51, 1); }, false},
        {GUAHA::MAXCONDSCORE, [](Record& r) { r.MAXCONDSCORE = Decimal::fromUnits(99, 1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.index);
        EXPECT_TRUE(checkedWhenLeft(c.field));
        auto form = ctx().access<GUSER02A>();
        primeActivity(form.rec());
        c.set(form.rec());
        port_.clear();
        EXPECT_EQ(activityFieldPasses(ctx(), c.field), c.passes);
        EXPECT_EQ(port_.messages().size(), c.passes ? 0u : 1u);
    }
    EXPECT_FALSE(checkedWhenLeft(GUAHA::MINLACTLEN));
}

}  // namespace
}  // namespace vlk::test
