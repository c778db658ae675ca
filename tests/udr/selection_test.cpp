/*
 * Tries selection criteria at two levels. The Selections tests hand single criteria, built in
 * memory by criterion(), to passes() and definitionFault(). The SelectionRun tests mostly store
 * criteria for a selection, load them with LoadUserDefSelections and then walk the animals, asking
 * the Selection about each one. The Validate calls are given no animal: it reaches them through
 * the context the walk shares with the Selection. Criteria are stored before the load, as the
 * Selection works from the list the load returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "runtime/procedurehalted.h"
#include "udr/definitions.h"
#include "udr/selection.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

// A criterion on a field of the given type, as the loader makes it.
Criterion criterion(char type, std::uint8_t op, const std::string& text = {}, std::int64_t units = 0,
                    std::uint8_t logical = 0)
{
    GURSD::Record stored;
    stored.CONDOPER = op;
    stored.STRVALUE = text;
    // Units are ten-thousandths, so 100000 stands for 10 and -25000 for -2.5.
    stored.NUMVALUE = Decimal::fromUnits(units, 4);
    stored.LOGVALUE = logical;
    // Every criterion gets this one date, so a date case is judged against day 80000: with
    // operator 5, at most, the value 80001 fails.
    stored.DATVALUE = Date(80000);
    GDFLD::Record field;
    field.FLDTYPE = std::string(1, type);
    field.PREFIXFIELD = "ADAMD:NAME";
    GDTAB::Record table;
    table.TABPREFIX = "ADAMD";
    return makeCriterion(stored, field, table, 1);
}

class Selections : public UdrTest {};

TEST_F(Selections, ValuesCompareAsTheirTypesSay)
{
    // The value comes as whatever kind a field may give, not always the criterion's own: a number
    // criterion is also tried with an integer and with the text "-2.5".
    struct Case {
        Criterion c;
        FieldValue value;
        bool passes;
    };
    // For text, letter case and leading spaces count but trailing spaces do not. For numbers,
    // operator 2 is a strict less than: 9.9999 passes against 10, and 10 itself does not. Operator
    // 4 is not equal, 6 at least, and 7 looks for the text anywhere in the value, unbroken.
    const std::vector<Case> cases = {
        {criterion('S', 1, "ABC"), std::string("abc"), false},
        {criterion('S', 1, "ABC"), std::string(" ABC"), false},
        {criterion('S', 1, "ABC"), std::string("ABC   "), true},
        {criterion('S', 4, "ABC"), std::string("ABD"), true},
        {criterion('S', 7, "AB"), std::string("XABY"), true},
        {criterion('S', 7, "AB"), std::string("A B"), false},
        {criterion('N', 2, {}, 100000), Decimal::fromUnits(99999, 4), true},
        {criterion('N', 2, {}, 100000), Decimal::fromUnits(100000, 4), false},
        {criterion('N', 6, {}, 100000), std::int64_t{10}, true},
        {criterion('N', 1, {}, -25000), std::string("-2.5"), true},
        {criterion('L', 4, {}, 0, 1), std::int64_t{0}, true},
        {criterion('L', 4, {}, 0, 1), std::int64_t{1}, false},
        {criterion('D', 2), std::int64_t{0}, true},   // no date comes before every date
        {criterion('D', 5), std::int64_t{80001}, false},
        {criterion('S', 9, "X"), std::string("Y"), true},   // an operator beyond 7 tests nothing
    };
    // The cases bear no names, so a failure is found by its index in the list.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(passes(ctx(), cases[i].c, cases[i].value), cases[i].passes) << "case " << i;
}

// An unfit pair of type and operator is found in two ways with one text: definitionFault() returns
// it without ending anything, while passes() throws ProcedureHalted, logs it and shows a fatal
// message.
TEST_F(Selections, AnOperatorTheTypeDoesNotAdmitEndsTheRunWithItsText)
{
    struct Case {
        char type;
        std::uint8_t op;
        std::string text;
    };
    for (const Case& c : {Case{'L', 3, "Greater than not applicable to Logical Fields"},
                          Case{'D', 7, "Substring Comparison not applicable to Date Fields"},
                          Case{'S', 5, "Less than or equal to not applicable to String Fields"},
                          Case{'T', 7, "Substring Comparison not applicable to Time Fields"}}) {
        const Criterion fault = criterion(c.type, c.op);
        ASSERT_TRUE(definitionFault(fault));
        EXPECT_EQ(definitionFault(fault)->error, c.text);
        // The log and the last message are read straight after the throw, so that each turn of the
        // loop sees its own text and not that of the turn before.
        EXPECT_THROW(passes(ctx(), fault, FieldValue{std::int64_t{1}}), ProcedureHalted);
        EXPECT_EQ(loggedError(), c.text);
        EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...");
    }
    // The program goes on: the data set is still there to read and write.
    addAnimal(5, "AFTER");
    EXPECT_EQ(passes(ctx(), criterion('S', 1, "X"), std::string("X")), true);
}

// Animals 1 and 2 share the name ABC, and 1 and 3 the gender 001, so only animal 1 meets both.
// Animal 3 is named in small letters, which sets it apart from the other two by case alone.
class SelectionRun : public UdrTest {
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so that is called by name before any row is
        // added.
        UdrTest::SetUp();
        addAnimal(1, "A1", "001");
        addAnimal(2, "A2", "002");
        addAnimal(3, "A3", "001");
        setName(1, "ABC");
        setName(2, "ABC");
        setName(3, "abc");
        selection_ = addSelection(1, "SEL");
    }
    void setName(std::uint32_t animal, const std::string& name)
    {
        // The row is fetched by its number before the name is changed, so that the update writes
        // back the other fields as they were stored.
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = animal;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().NAME = name;
        ASSERT_EQ(a->update(), 0);
    }
    // The animals that pass the selection's ADAMD criteria.
    std::vector<std::uint32_t> passing(Selection& selection)
    {
        // The order by number makes the list ascending, as the tests expect it. Criteria of ADRAT
        // are asked as well as those of ADAMD; a prefix that no criterion names lets the animal
        // through, so a test that uses one of them is not disturbed by the other.
        std::vector<std::uint32_t> out;
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a->setOrder(ADAMD::ANIMNUMBK);
        while (a->next() == 0)
            if (selection.ValidateCurrentRecord("ADAMD") && selection.ValidateRelaTableRecord("ADRAT"))
                out.push_back(a.rec().ANIMNUMB);
        return out;
    }
    GURSH::Record selection_;
};

TEST_F(SelectionRun, CriteriaOfAPrefixAreJoinedByAndAndAStopRowDoesNotStop)
{
    // Both rows carry the stop value 3. If the first one stopped the test, the name alone would
    // decide and animals 1 and 2 would pass; the gender at position 4 is still asked, which leaves
    // animal 1.
    addCriterion(1, 1, field("ADATA01A", "NAME"), 1, {.text = "ABC"}, 3);
    addCriterion(1, 4, field("ADATA01A", "GENDER.CODE"), 1, {.text = "001"}, 3);
    Selection selection(ctx(), LoadUserDefSelections(ctx(), selection_));
    EXPECT_EQ(selection.criteria().size(), 2u);
    EXPECT_EQ(passing(selection), (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(selection.names("ADAMD"));
    EXPECT_FALSE(selection.names("ADAMDA"));   // a prefix is compared whole
    // No criterion names ADPED, so there is nothing to fail.
    EXPECT_TRUE(selection.ValidateCurrentRecord("ADPED"));
}

TEST_F(SelectionRun, AMissingRelatedRecordFailsItsCriterion)
{
    // Animal 3's gender is a number no system code has.
    auto a = ctx().access<ADATA01A>();
    // The criterion is "not equal to 002". An empty code would satisfy it, so animal 3 would pass
    // if a missing gender record were read as blank; it has to fail instead. Animal 2 fails by its
    // own code, and animal 1 is left.
    a->clear();
    a.rec().ANIMNUMB = 3;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().GENDER = 65000;
    ASSERT_EQ(a->update(), 0);
    addCriterion(1, 1, field("ADATA01A", "GENDER.CODE"), 4, {.text = "002"});
    Selection selection(ctx(), LoadUserDefSelections(ctx(), selection_));
    EXPECT_EQ(passing(selection), (std::vector<std::uint32_t>{1}));
}

TEST_F(SelectionRun, ARelatedStatisticNeedsTheRecordItAsksFor)
{
    // Animal 1 gets one weighing of 40.1, animal 2 gets 40.2 and a month later 50.0. The criterion
    // asks for at least 40, which 40.1 would meet, so animal 1 is left out only because it has no
    // earlier weighing, not because of its weight.
    auto w = ctx().access<ADGRW01A>();
    for (std::uint32_t animal : {1u, 2u}) {
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = Date::fromYmd(2024, 1, 1);
        w.rec().WEIGHT = Decimal::fromUnits(400 + animal, 1);
        ASSERT_EQ(w->insert(), 0);
    }
    w->clear();
    w.rec().ANIMNUMB = 2;
    w.rec().MEASDATE = Date::fromYmd(2024, 2, 1);
    w.rec().WEIGHT = Decimal::fromUnits(500, 1);
    ASSERT_EQ(w->insert(), 0);
    // The weighing before the newest: only animal 2 has one, of 40.2 Kg.
    addCriterion(1, 1, field("ADATARAT", "MASS1"), 6, {.units = 400000});
    Selection selection(ctx(), LoadUserDefSelections(ctx(), selection_));
    EXPECT_EQ(passing(selection), (std::vector<std::uint32_t>{2}));
}

TEST_F(SelectionRun, AComputedCriterionComparesTheFunctionsValue)
{
    auto a = ctx().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = 2;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().PREGSTATUS = 1;
    // Counted back from today, so the expected date is past on whatever day the test runs.
    a.rec().EXPCALFDATE = Date::today().addDays(-3);
    ASSERT_EQ(a->update(), 0);
    addCriterion(1, 1, field("ADATACFF", "CFFDAYSTOLAMB"), 2);   // past the expected lambing
    addCriterion(1, 2, field("ADATACFF", "CFFDAYSTOWEAN"), 1);   // offered, and a whole number
    Selection selection(ctx(), LoadUserDefSelections(ctx(), selection_));
    // passing() does not ask the computed criteria, so this test makes its own walk with
    // ValidateCalcFieldRecord().
    std::vector<std::uint32_t> out;
    a->clear();
    a->setOrder(ADAMD::ANIMNUMBK);
    while (a->next() == 0)
        if (selection.ValidateCalcFieldRecord()) out.push_back(a.rec().ANIMNUMB);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{2}));
}

TEST_F(SelectionRun, TheLactationNumberIsAskedForAsWritten)
{
    // The criterion is made from blank records and handed to the Selection directly, with nothing
    // stored, because only the name of its field matters here.
    GURSD::Record stored;
    GDFLD::Record f;
    GDTAB::Record t;
    t.TABPREFIX = "ADOES";
    f.PREFIXFIELD = "ADOES:LACTNUMB";
    std::vector<Criterion> criteria{makeCriterion(stored, f, t, 1)};
    EXPECT_TRUE(Selection(ctx(), criteria).ValidateLactationNumber());
    // Only the case of the letters changes, and that is enough to turn the answer: the name is
    // compared exactly.
    criteria[0].row.PREFIXFIELD = "ADOES:LactNumb";
    EXPECT_FALSE(Selection(ctx(), criteria).ValidateLactationNumber());
}

}  // namespace
}  // namespace vlk::test
