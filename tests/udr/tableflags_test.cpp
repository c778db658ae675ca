/*
 * Checks which tables of the report catalogue are offered for a category code, once for printing
 * and once for testing in a selection. The set-up empties the two work tables and fills them anew,
 * the flag procedures then mark the rows a category may use, and offered() reads the marked rows
 * back. The marks live in the work table itself, so what one call leaves there is the starting
 * point of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/selection/worktables.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/procedurehalted.h"
#include "udr/tableflags.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

class TableFlags : public UdrTest {
protected:
    void SetUp() override
    {
        UdrTest::SetUp();
        common::EMPTYWORKTABLE06(ctx(), "Test");
        common::EMPTYWORKTABLE05(ctx(), "Test");
        // Has to follow the two calls that empty the tables. The catalogue rows are there from
        // here on, even before a category is flagged: the restricted usage test reads them
        // directly.
        PRIMETABLEFIELDW56(ctx());
    }
    // The offered tables in the design lists' order: label and level.
    std::vector<std::pair<std::string, std::string>> offered()
    {
        std::vector<std::pair<std::string, std::string>> out;
        auto t = ctx().access<WRKTAB05>();
        t->clear();
        t->setOrder(WRK5::TABLEVELDESCK);
        // The walk passes over unmarked rows too; TABSELECT alone decides what counts as offered.
        while (t->next() == 0)
            if (t.rec().TABSELECT == 1) out.emplace_back(clip(t.rec().TABNAME), t.rec().TABLEVEL.toString());
        return out;
    }
};

TEST_F(TableFlags, ACategoryMarksTheTablesItPrintsOrTestsInTheirOrder)
{
    PRIMEPRINTTABLEFLAGS(ctx(), "001");
    EXPECT_EQ(offered().size(), 7u);
    // Seven tables were marked a moment ago and four remain, so this call has to take old marks
    // away as well as set new ones.
    PRIMESELECTTABLEFLAGS(ctx(), "001");
    EXPECT_EQ(offered(), (std::vector<std::pair<std::string, std::string>>{
                             {"ADATA01A", "1.00"}, {"ADATA01B", "2.00"}, {"ADATACFF", "9.01"}, {"ADATARAT", "9.02"}}));
    // The code without its leading zeros offers as many tables as "001".
    PRIMESELECTTABLEFLAGS(ctx(), "1");
    EXPECT_EQ(offered().size(), 4u);

    PRIMEPRINTTABLEFLAGS(ctx(), "005");
    std::vector<std::string> labels;
    for (const auto& [label, level] : offered()) labels.push_back(label);
    EXPECT_EQ(labels, (std::vector<std::string>{"ADATA01A", "ADATA01B", "ADMAST01", "ADMAST02", "ADMAST03", "ADHIS01A",
                                                "ADHIS01B", "ADATACFF"}));
    PRIMEPRINTTABLEFLAGS(ctx(), "024");
    EXPECT_EQ(offered(), (std::vector<std::pair<std::string, std::string>>{{"GUSER02A", "1.00"}}));
}

TEST_F(TableFlags, TheDesignCatalogueLeavesOutTablesOfRestrictedUsage)
{
    auto t = ctx().access<WRKTAB05>();
    t->clear();
    t.rec().TABNAME = "GDATA02A";
    EXPECT_NE(t->fetch(WRK5::TABNAMEK), 0);
    t.rec().TABNAME = "ADMAST01";
    ASSERT_EQ(t->fetch(WRK5::TABNAMEK), 0);
    EXPECT_EQ(clip(t.rec().TABPREFIX), "ADAMDA");
    auto f = ctx().access<WRKTAB06>();
    f->clear();
    f.rec().TABNUMB = t.rec().TABNUMB;
    // Holds the first key part, TABNUMB, so the loop counts the fields of ADMAST01 alone.
    f->setRange(WRK6::TABNUMBDESCRIPTIONK, 1);
    int fields = 0;
    while (f->next() == 0) ++fields;
    EXPECT_GT(fields, 60);
}

TEST_F(TableFlags, ACategoryWithoutTablesIsToldAndEndsOnlyTheAction)
{
    PRIMEPRINTTABLEFLAGS(ctx(), "001");
    EXPECT_THROW(PRIMEPRINTTABLEFLAGS(ctx(), "030"), ProcedureHalted);
    EXPECT_EQ(loggedError(), "Function was called with an Unkown Report Category: 030");
    // The halted call has already taken away the marks of category 001.
    EXPECT_TRUE(offered().empty());
    EXPECT_THROW(PRIMESELECTTABLEFLAGS(ctx(), "???"), ProcedureHalted);
    EXPECT_EQ(loggedError(), "Function was called with an unkown Report Category: ???");
    // The next action works on as before.
    PRIMESELECTTABLEFLAGS(ctx(), "018");
    EXPECT_EQ(offered().size(), 4u);
}

}  // namespace
}  // namespace vlk::test
