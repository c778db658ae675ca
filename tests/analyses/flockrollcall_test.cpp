// The flock roll call: the expected animals' rows with their ages and status
// letters, the tag that accounts for its animal whatever its case, the marks
// by hand and their counts, and the register's rows by option and order.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "analyses/flockrollcall.h"
#include "breedingfixture.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/procedurehalted.h"
#include "runtime/workerprogress.h"
#include "support/refusedread.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

const Date kRollCallToday = Date::fromYmd(2023, 6, 30);

TEST(RollCallAges, MonthsUntilTwoYears)
{
    EXPECT_EQ(rollCallAge(kRollCallToday.addDays(-228), true, 0, kRollCallToday), "7.5m");
    EXPECT_EQ(rollCallAge(kRollCallToday.addDays(-731), false, 0, kRollCallToday), "24.0m");
    EXPECT_EQ(rollCallAge(kRollCallToday.addDays(-732), false, 0, kRollCallToday), "2:00");
}

class RollCallTest : public BreedingTest {};

TEST_F(RollCallTest, CompileAccountAndRegister)
{
    addProductionGroup(1, "P1");
    addAnimal(1, "EWE-1", "001", kRollCallToday.addDays(-228));
    addAnimal(2, "RAM-1", "002", kRollCallToday.addDays(-800));
    addAnimal(3, "EWE-2", "001", kRollCallToday.addDays(-900));
    changeAnimal(1, [](dict::ADAMD::Record& a) { a.ELTNUMB = "982000012345678"; });
    changeAnimal(3, [](dict::ADAMD::Record& a) {
        a.ELTNUMB = "ABC123";
        a.LACTNUMB = 1;
        a.LACTSTATUS = 1;
        a.LASTCALFDATE = Date::fromYmd(2023, 6, 1);
        a.PRODNUMB = 1;
    });
    addAnimal(4, "GONE-1", "001");
    changeAnimal(4, [&](dict::ADAMD::Record& a) {
        a.INHRDSTATUS = codeNumber("CANC", "011");
        a.ELTNUMB = "GONE";
    });

    common::FilterBlock block;
    ASSERT_EQ(compileFlockRollCall(ctx(), block, kRollCallToday, progress).rows, 3u);
    auto rows = rowsOf<dict::WRKTAB02>(dict::WRK2::STRSORTK);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::string(clip(rows[0].IDENNUMB)), "EWE-1");
    EXPECT_EQ(std::string(clip(rows[0].AGE)), "7.5m");
    EXPECT_EQ(std::string(clip(rows[0].LACTSTS)), "H");
    EXPECT_EQ(std::string(clip(rows[0].PREGSTS)), "O");
    EXPECT_EQ(std::string(clip(rows[1].LACTSTS)), "L");
    EXPECT_EQ(rows[1].DAYSLACTAT, 29);
    EXPECT_EQ(rows[1].DAYSBEFWEAN, 0);
    EXPECT_EQ(std::string(clip(rows[1].PRODGROUP)), "P1");
    EXPECT_EQ(std::string(clip(rows[2].LACTSTS)), "");   // a ram has no letters
    EXPECT_EQ(countRollCall(ctx()).notAccounted, 3u);

    EXPECT_TRUE(accountForTag(ctx(), "abc123  "));   // case and trailing blanks do not count
    EXPECT_TRUE(accountForTag(ctx(), "ABC123"));     // a second read leaves it accounted for
    EXPECT_FALSE(accountForTag(ctx(), "GONE"));      // left the flock before the compile
    EXPECT_FALSE(accountForTag(ctx(), ""));
    RollCallCounts c = countRollCall(ctx());
    EXPECT_EQ(c.accounted, 1u);
    EXPECT_EQ(c.notAccounted, 2u);

    EXPECT_EQ(writeRollCallRegister(ctx(), 2, 1), 1u);
    EXPECT_EQ(writeRollCallRegister(ctx(), 3, 3), 2u);
    auto reg = rowsOf<dict::WRKTAB01>(dict::WRK1::STRSORTK);
    EXPECT_EQ(std::string(clip(reg[0].STRSORT)), "-EWE-1");   // no group: first
    EXPECT_EQ(std::string(clip(reg[1].STRSORT)), "-RAM-1");

    // Select All on the window's worker, the user's cancel met once its
    // first rows are marked: every mark as it was.
    WorkerProgress cancelled;
    cancelled.cancel();
    EXPECT_THROW(markWholeRollCall(ctx(), true, &cancelled), WorkCancelled);
    EXPECT_EQ(countRollCall(ctx()).accounted, 1u);
    WorkerProgress bar;
    markWholeRollCall(ctx(), true, &bar);
    EXPECT_EQ(countRollCall(ctx()).accounted, 3u);
    EXPECT_EQ(writeRollCallRegister(ctx(), 3, 1), 0u);

    // A new compile starts every row again as not accounted for.
    compileFlockRollCall(ctx(), block, kRollCallToday, progress);
    EXPECT_EQ(countRollCall(ctx()).accounted, 0u);
}

// Every write of the browse that the data set refuses ends it through the
// error handler with its step and text: the marks stay as they were, and the
// register, whose rows are not all stored, is never printed.
TEST_F(RollCallTest, ARefusedWriteEndsTheBrowseAndNothingIsPrinted)
{
    addAnimal(1, "EWE-1", "001");
    addAnimal(2, "EWE-2", "001");
    changeAnimal(2, [](dict::ADAMD::Record& a) { a.ELTNUMB = "ABC123"; });
    ASSERT_EQ(compileFlockRollCall(ctx(), {}, kRollCallToday, progress).rows, 2u);
    std::vector<std::int64_t> row;   // EWE-1's, EWE-2's
    {
        auto t = ctx().access<dict::WRKTAB02>();
        t->clear();
        t->setOrder(dict::WRK2::STRSORTK);
        while (t->next() == 0) row.push_back(t->currentRowid());
        ASSERT_EQ(row.size(), 2u);
    }
    markRollCallRow(ctx(), row[0], true);   // EWE-1 accounted for, EWE-2 (the tag's) not

    struct Case {
        const char* what;
        std::function<void()> write;
        std::uint16_t step;
        const char* message;
    };
    const Case cases[] = {
        {"high-frequency tag", [&] { accountForTag(ctx(), "abc123", "H"); }, 1, "Unable to Update Work Table Record"},
        {"low-frequency tag", [&] { accountForTag(ctx(), "ABC123", "L"); }, 2, "Unable to Update Work Table Record"},
        {"Select All", [&] { markWholeRollCall(ctx(), true); }, 4, "Unable to Update Work Table record"},
        {"Select One", [&] { markRollCallRow(ctx(), row[1], true); }, 5, "Unable to Update Work Table record"},
        {"Deselect All", [&] { markWholeRollCall(ctx(), false); }, 7, "Unable to Update Work Table record"},
        {"Deselect One", [&] { markRollCallRow(ctx(), row[0], false); }, 8, "Unable to Update Work Table record"},
        {"double click", [&] { toggleRollCallRow(ctx(), row[0]); }, 11, "Unable to Update Work Table record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RollCallCounts before = countRollCall(ctx());
        const std::size_t logged = loggedErrors(ctx()).size();
        {
            RefusedWrite refused(ctx(), "UPDATE", dict::WRKTAB02::decl());
            ASSERT_TRUE(refused.made());
            EXPECT_THROW(c.write(), ProcedureHalted);
        }
        const auto log = loggedErrors(ctx());
        EXPECT_EQ(log.size(), logged + 1);
        if (log.size() > logged) {
            EXPECT_EQ(log.back(), (LoggedError{"BrwFlockRollCallRegister", c.step, "WRKTAB02", c.message}));
        }
        EXPECT_EQ(countRollCall(ctx()).accounted, before.accounted);
    }

    // The print's rows: refused, the register stays empty and the print is
    // never reached.
    RefusedWrite refused(ctx(), "INSERT", dict::WRKTAB01::decl());
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(writeRollCallRegister(ctx(), 1, 1), ProcedureHalted);
    EXPECT_EQ(loggedErrors(ctx()).back(),
              (LoggedError{"BrwFlockRollCallRegister", 10, "WRKTAB01", "Unable to Add Work Table record"}));
    EXPECT_TRUE(work1().empty());
    refused.lift();
    EXPECT_EQ(writeRollCallRegister(ctx(), 1, 1), 2u);
}

// The roll call that cannot be read is no roll call of nobody: the print's
// rows end with the read's error, none of them stored, and the register is
// never printed; the counts under the list end the browse alike, never
// counting fewer rows than it shows.
TEST_F(RollCallTest, ARollCallThatCannotBeReadIsNeitherPrintedNorCounted)
{
    addAnimal(1, "EWE-1", "001");
    addAnimal(2, "EWE-2", "001");
    ASSERT_EQ(compileFlockRollCall(ctx(), {}, kRollCallToday, progress).rows, 2u);
    ASSERT_EQ(writeRollCallRegister(ctx(), 1, 1), 2u);
    {
        RefusedRead refused(ctx(), dict::WRKTAB02::decl());
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(writeRollCallRegister(ctx(), 1, 1), ProcedureHalted);
        EXPECT_EQ(loggedErrors(ctx()).back(),
                  (LoggedError{"BrwFlockRollCallRegister", 10, "WRKTAB02", "Unable to Read Work Table record"}));
        EXPECT_THROW(countRollCall(ctx()), ProcedureHalted);
        EXPECT_EQ(loggedErrors(ctx()).back(),
                  (LoggedError{"BrwFlockRollCallRegister", 12, "WRKTAB02", "Unable to Read Work Table record"}));
    }
    EXPECT_TRUE(work1().empty());
    EXPECT_EQ(countRollCall(ctx()).rows, 2u);
}

// The pregnancy letters of ewes in lactation 1, and the parents shown.
TEST_F(RollCallTest, PregnancyLettersAndParents)
{
    const Date may = Date::fromYmd(2023, 5, 1), june = Date::fromYmd(2023, 6, 1);
    addAnimal(9, "SIRE-9", "002");
    for (std::uint32_t n = 1; n <= 7; ++n) {
        addAnimal(n, "EWE-" + std::to_string(n), "001", Date::fromYmd(2020, 1, 1));
        changeAnimal(n, [](dict::ADAMD::Record& a) { a.LACTNUMB = 1; });
    }
    addPedigree(1, 9, 0);
    addCycle(1, 1, may, Time(), "001");   // heats, no mating: C
    addCycle(2, 1, may, Time(), "001", [&](auto& r) {   // mated, negative, re-check wanted: R
        r.MATDATE = may;
        r.PDDATE = june;
        r.RECHECK = 1;
    });
    addCycle(3, 1, may, Time(), "001", [&](auto& r) { r.MATDATE = may; });   // mated, nothing since: M
    addCycle(4, 1, may, Time(), "001", [&](auto& r) { r.MATDATE = may; });   // mated, then a heat: O
    addCycle(4, 1, june, Time(), "002", [&](auto& r) { r.PDDATE = june; });   // not a heat alone (else C)
    changeAnimal(5, [](dict::ADAMD::Record& a) { a.PREGSTATUS = 1; });      // pregnant without a record: P
    // A heat, then a mating saved without its time, so without a heat of its own: M from the mating.
    addCycle(6, 1, may, Time(), "001");
    addCycle(6, 1, Date(), Time(), "001", [&](auto& r) { r.MATDATE = june; });
    changeAnimal(7, [](dict::ADAMD::Record& a) { a.PREGSTATUS = 1; });      // in lamb by such a mating: P
    addCycle(7, 1, Date(), Time(), "001", [&](auto& r) {
        r.MATDATE = may;
        r.PDDATE = june;
        r.PDRESULT = 1;
    });
    compileFlockRollCall(ctx(), {}, kRollCallToday, progress);
    const auto rows = rowsOf<dict::WRKTAB02>(dict::WRK2::STRSORTK);
    ASSERT_EQ(rows.size(), 8u);
    std::string letters;
    for (std::size_t i = 0; i < 7; ++i) letters += clip(rows[i].PREGSTS);
    EXPECT_EQ(letters, "CRMOPMP");
    EXPECT_EQ(rows[5].DAYSINLAMB, kRollCallToday - june);
    EXPECT_EQ(rows[6].DAYSINLAMB, kRollCallToday - may);
    EXPECT_EQ(rows[2].DAYSINLAMB, kRollCallToday - may);
    EXPECT_EQ(rows[4].DAYSINLAMB, 0);
    EXPECT_EQ(rows[4].MATINGS, 0);
    EXPECT_EQ(std::string(clip(rows[0].SIREIDENNUMB)), "SIRE-9");
    EXPECT_EQ(std::string(clip(rows[1].SIREIDENNUMB)), "");
}

}  // namespace
}  // namespace vlk::test
