// Which animals a print takes, the window a list heads with and the start of
// its rows, on a real data set.
#include "attention/printfilter.h"

#include <gtest/gtest.h>

#include "attentionfixture.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"

namespace vlk::test {
namespace {

using attention::LactationClass;
using attention::PrintFilter;
using attention::PrintFilters;

// A record in memory that is never stored, for filter checks that need no data set. The flock is 1
// and the breed DOP throughout, so a case varies just the lactation and the group, where 0 means
// no group.
dict::ADAMD::Record sheep(std::uint16_t lactation, std::uint32_t group = 0)
{
    dict::ADAMD::Record a;
    a.HRDNUMB = 1;
    a.BRDCODE = "DOP";
    a.LACTNUMB = lactation;
    a.PRODNUMB = group;
    return a;
}

// None is unticked first so that f stands alone. Ticking does not clear other filters, which is
// how a test below gets two ticked at once.
PrintFilters only(PrintFilter f)
{
    PrintFilters filters;
    filters.tick(PrintFilter::None, false);
    filters.tick(f);
    return filters;
}

// Lactation 0 is a theave and lactation 3 a ewe; All lets both through.
TEST(PassesPrintFilter, TheClassAppliesEvenWithoutFilters)
{
    const PrintFilters none;
    EXPECT_FALSE(attention::PassesPrintFilter(none, sheep(3), LactationClass::Theaves));
    EXPECT_TRUE(attention::PassesPrintFilter(none, sheep(0), LactationClass::Theaves));
    EXPECT_FALSE(attention::PassesPrintFilter(none, sheep(0), LactationClass::Ewes));
    EXPECT_TRUE(attention::PassesPrintFilter(none, sheep(3), LactationClass::All));
    // A class that fails decides before any filter is looked at.
    PrintFilters flocks = only(PrintFilter::Flock);
    // Flock 1 is the sheep's own, so the filter would pass her and the refusal can come from the
    // class alone.
    flocks.flocks = {1};
    EXPECT_FALSE(attention::PassesPrintFilter(flocks, sheep(3), LactationClass::Theaves));
}

TEST(PassesPrintFilter, EachTickedFilter)
{
    struct Case {
        const char* what;
        PrintFilters filters;
        dict::ADAMD::Record animal;
        bool passes;
    };
    PrintFilters flock = only(PrintFilter::Flock);
    // Copied before either list is filled, so the two cases share the tick but not the flocks.
    PrintFilters otherFlock = flock;
    otherFlock.flocks = {2};
    // The sheep's flock stands second in an unsorted list, so a match on the first flock alone
    // would fail this case.
    flock.flocks = {2, 1};
    PrintFilters breed = only(PrintFilter::Breed);
    breed.breed = "MER";
    PrintFilters range = only(PrintFilter::Lactation);
    // Both bounds belong to the range: 2..2 takes lactation 2 and refuses 1 and 3.
    range.minLactation = range.maxLactation = 2;
    PrintFilters groups = only(PrintFilter::ProductionGroup);
    // Ticking groups without choosing one passes the animals that have no group. Flocks differ:
    // ticked with none chosen, that filter refuses the sheep.
    PrintFilters chosen = groups;
    chosen.productionGroups = {7};
    // All ticked filters must hold together. No animal is both a ewe and a theave, so this pair
    // passes neither.
    PrintFilters both = only(PrintFilter::OnlyEwes);
    both.tick(PrintFilter::OnlyTheaves);
    const Case cases[] = {
        {"flock chosen", flock, sheep(1), true},
        {"flock not chosen", otherFlock, sheep(1), false},
        {"flock ticked, none chosen", only(PrintFilter::Flock), sheep(1), false},
        {"another breed", breed, sheep(1), false},
        {"lactation 2 of 2..2", range, sheep(2), true},
        {"lactation 1 of 2..2", range, sheep(1), false},
        {"lactation 3 of 2..2", range, sheep(3), false},
        {"no group chosen, none held", groups, sheep(1), true},
        {"no group chosen, one held", groups, sheep(1, 7), false},
        {"group chosen", chosen, sheep(1, 7), true},
        {"group not chosen", chosen, sheep(1, 8), false},
        {"ewes and theaves, a ewe", both, sheep(1), false},
        {"ewes and theaves, a theave", both, sheep(0), false},
    };
    // Run with class All, so that a refusal can come from the filters alone.
    for (const auto& c : cases)
        EXPECT_EQ(attention::PassesPrintFilter(c.filters, c.animal, LactationClass::All), c.passes) << c.what;
}

class PrintRowTest : public AttentionTest {
protected:
    // Feeding and production groups live in separate tables, so a number has meaning only together
    // with its kind.
    void addGroup(std::uint32_t number, const std::string& code, bool feeding)
    {
        if (feeding) {
            auto g = ctx().access<dict::HDATA07A>();
            g->clear();
            g.rec().GROUPNUMB = number;
            g.rec().GROUPCODE = code;
            ASSERT_EQ(g->insert(), 0);
        } else {
            auto g = ctx().access<dict::HDATA06A>();
            g->clear();
            g.rec().GROUPNUMB = number;
            g.rec().GROUPCODE = code;
            ASSERT_EQ(g->insert(), 0);
        }
    }
    void addPedigree(std::uint32_t animal, std::uint32_t sire, std::uint32_t dam)
    {
        auto p = ctx().access<dict::ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        p.rec().SIRENUMB = sire;
        p.rec().GDAMNUMB = dam;
        ASSERT_EQ(p->insert(), 0);
    }
    // The entry exists in memory only, while the animal is read from the data set on each call, so
    // changes made through animal() beforehand show up in the row. The counter is passed by
    // reference and carries its number and sort option from row to row.
    dict::WRK1::Record row(attention::RowCounter& counter, std::uint32_t animal, bool feeding = false)
    {
        dict::ADATT::Record e;
        e.ANIMNUMB = animal;
        e.STRDATE = Date::fromYmd(2024, 3, 1);
        e.ENDDATE = Date::fromYmd(2024, 3, 31);
        e.STRDUEDATE = Date::fromYmd(2024, 3, 5);
        e.Remarks = "check the udder";
        dict::WRK1::Record r;
        attention::BuildAttentionRow(ctx(), counter, e, storedAnimal(ctx(), animal), e.STRDUEDATE, feeding, r);
        return r;
    }
};

TEST_F(PrintRowTest, SortTextByTheWindowsOption)
{
    addSheep(10, 1, "DOP", "AB123");
    addGroup(4, "G1", false);
    addGroup(5, "FG9", true);
    animal(10, [](dict::ADAMD::Record& a) {
        a.PRODNUMB = 4;
        a.FEEDNUMB = 5;
    });
    addSheep(11, 1, "DOP", "AB200");
    attention::RowCounter counter{'D'};
    const auto dated = row(counter, 10);
    // The date comes first as year, month and day, so text order is date order. AB123 has five
    // characters and is followed by nine blanks; the sort options below give it without them.
    EXPECT_EQ(dated.STRSORT, "20240305-AB123         ");   // the identity's whole 14 characters
    counter.sort = 'G';
    const auto grouped = row(counter, 10);
    EXPECT_EQ(grouped.STRSORT, "G1 AB123");
    EXPECT_EQ(grouped.PRODGROUP, "G1");
    // The feeding flag makes the row use FEEDNUMB 5 instead of PRODNUMB 4, hence FG9 in place of
    // G1.
    EXPECT_EQ(row(counter, 10, true).STRSORT, "FG9 AB123");
    // Outside every group the identity leads, with no blank before it.
    EXPECT_EQ(row(counter, 11).STRSORT, "AB200");
    counter.sort = 'I';
    EXPECT_EQ(row(counter, 10).STRSORT, "AB123");
    counter.sort = 'X';
    EXPECT_EQ(row(counter, 10).STRSORT, "");
    // Every row takes the next number, added or not.
    EXPECT_EQ(counter.rows, 6u);
    EXPECT_EQ(dated.INTNUMB, 1u);
    EXPECT_EQ(grouped.INTNUMB, 2u);
    EXPECT_EQ(dated.Remarks, "check the udder");
    EXPECT_EQ(dated.STRDUEDATE, Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(dated.ENDDATE, Date::fromYmd(2024, 3, 31));
}

TEST_F(PrintRowTest, ParentsAndStatusLetterLeftBlankWhereMissing)
{
    addSheep(10, 1, "DOP", "AB123");
    addSheep(11, 1, "DOP", "DAM-1");
    addSheep(12, 1, "DOP", "NO-PED");
    addSheep(13, 1, "DOP", "RAM-1", "002");
    addSheep(14, 1, "DOP", "NO-GENDER");
    // No animal 0 is stored, so the sire cannot be found, while dam 11 resolves to DAM-1. Sheep 12
    // covers the other case, with no pedigree row at all.
    addPedigree(10, 0, 11);
    animal(11, [](dict::ADAMD::Record& a) { a.FERTSTATUS = 1; });
    // A gender number that stands for one not on file, so no status letter can be chosen from it.
    animal(14, [](dict::ADAMD::Record& a) { a.GENDER = 9999; });
    attention::RowCounter counter;
    const auto ewe = row(counter, 10);
    EXPECT_EQ(ewe.SIREIDEN, "");
    EXPECT_EQ(ewe.DAMIDEN, "DAM-1");
    EXPECT_EQ(ewe.FERTSTATUS, "B");
    EXPECT_EQ(row(counter, 11).FERTSTATUS, "F");
    const auto unpedigreed = row(counter, 12);
    EXPECT_EQ(unpedigreed.SIREIDEN, "");
    EXPECT_EQ(unpedigreed.DAMIDEN, "");
    // The ram's status is not set here, just as for sheep 10, yet he gets S and she gets B: the
    // letter depends on gender as well as on status.
    EXPECT_EQ(row(counter, 13).FERTSTATUS, "S");
    EXPECT_EQ(row(counter, 14).FERTSTATUS, "");
}

TEST_F(PrintRowTest, WindowOfTheFirstEntryWhoseAnimalPasses)
{
    addEwe(10);                 // a ewe in lactation 1
    addEwe(11, Date());         // a maiden
    const std::uint16_t pd = codeNumber("ATTC", "1PD");
    auto e = ctx().access<dict::ADATT01A>();
    // The animal's number doubles as the day of the month in both dates, so a window tells which
    // entry it came from: 11 March to 11 April can only be animal 11's.
    for (std::uint32_t animal : {12u, 10u, 11u}) {   // 12 is gone
        e->clear();
        e.rec().ANIMNUMB = animal;
        e.rec().SATTCODE = pd;
        e.rec().STRDATE = Date::fromYmd(2024, 3, static_cast<int>(animal));
        e.rec().ENDDATE = Date::fromYmd(2024, 4, static_cast<int>(animal));
        ASSERT_EQ(e->insert(), 0);
    }
    const PrintFilters none;
    // Animal 12 has no record and animal 10 is a ewe, so the window is taken from the maiden's
    // entry.
    const auto theaves = attention::GetAttentionWindow(ctx(), none, pd, LactationClass::Theaves);
    EXPECT_EQ(theaves.start, Date::fromYmd(2024, 3, 11));
    EXPECT_EQ(theaves.end, Date::fromYmd(2024, 4, 11));
    EXPECT_EQ(attention::GetAttentionWindow(ctx(), none, pd, LactationClass::Ewes).start, Date::fromYmd(2024, 3, 10));
    PrintFilters otherFlock = only(PrintFilter::Flock);
    // Neither animal is in flock 2, so no entry passes and both dates stay null. The last check
    // reaches the same result through a code that has no entries.
    otherFlock.flocks = {2};
    const auto nobody = attention::GetAttentionWindow(ctx(), otherFlock, pd, LactationClass::All);
    EXPECT_TRUE(nobody.start.isNull());
    EXPECT_TRUE(nobody.end.isNull());
    EXPECT_TRUE(attention::GetAttentionWindow(ctx(), none, codeNumber("ATTC", "SEM"), LactationClass::All).start.isNull());
}

}  // namespace
}  // namespace vlk::test
