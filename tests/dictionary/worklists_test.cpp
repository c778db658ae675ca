// The batch-update and analysis rows and the in-flock animal lists: their
// value checks, keys and browse orders on a real data set.
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/generated/WRKTAB04.h"
#include "dictionary/generated/WRKTAB14.h"
#include "bynametest.h"
#include "fieldchecks.h"
#include "runtime/recordio.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Gives, for the field `Animal's condition score` and the range `0 .. 5`, the full text `The value
// of Animal's condition score must be in range 0 .. 5.`; the range is passed as shown text, not
// worked out from the bounds.
std::string rangeRefusal(const std::string& field, const char* range)
{
    return "The value of " + field + " must be in range " + range + ".";
}

using WorkListTables = ByNameTest;

TEST_F(WorkListTables, AnalysisRowRangesAcceptTheirBoundsAndRefuseBeyondThem)
{
    const std::string recheck = "Days until Recheck after Post Partum Examination";
    const TableDecl& rows = WRKTAB02::decl();
    // Each entry tries one value and gives the refusal expected for it, with an empty text for a
    // value that must be accepted. Both bounds belong to the range: 99.0 passes, and 99.1, one
    // tenth further, is refused.
    expectFieldChecks(ctx(), port_, {
        {rows, "BRTMASS", Decimal::parse("0.0").value(), ""},
        {rows, "BRTMASS", Decimal::parse("99.0").value(), ""},
        {rows, "BRTMASS", Decimal::parse("99.1").value(), rangeRefusal("Progeny's mass at birth {Kg}", "0 .. 99")},
        {rows, "BRTMASS", Decimal::parse("-0.1").value(), rangeRefusal("Progeny's mass at birth {Kg}", "0 .. 99")},
        {rows, "CONDSCORE", Decimal::parse("5.0").value(), ""},
        {rows, "CONDSCORE", Decimal::parse("5.1").value(), rangeRefusal("Animal's condition score", "0 .. 5")},
        {rows, "PRVCONDSCORE", Decimal::parse("5.1").value(),
         rangeRefusal("Previous Animal's condition score", "0 .. 5")},
        // A variance is checked like a score: a drop is refused as well.
        {rows, "CONDSCOREVAR", Decimal::parse("-0.1").value(),
         rangeRefusal("Variance in BCS between last and previous BCS", "0 .. 5")},
        {rows, "FAMACHAVAR", n(0), ""},
        {rows, "FAMACHAVAR", n(5), ""},
        {rows, "FAMACHAVAR", n(-1), rangeRefusal("Variance in FAM between last and previous FAM", "0 .. 5")},
        {rows, "FAMACHAVAR", n(6), rangeRefusal("Variance in FAM between last and previous FAM", "0 .. 5")},
        {rows, "SOILINGVAR", n(6),
         rangeRefusal("Variance in DAG between last and previous DAG {Tail Soiling}", "0 .. 5")},
        {rows, "NOSEDISCVAR", n(6),
         rangeRefusal("Variance in Nose Discharge between last and previous Nose Discharge", "0 .. 5")},
        {rows, "JAWSWELVAR", n(-1),
         rangeRefusal("Variance in Jaw Swelling between last and previous Jaw Swelling", "0 .. 5")},
        {rows, "HEIGHTVAR", n(-40), ""},   // not checked
        // The four rechecks tell themselves apart only by trailing blanks.
        {rows, "PPRDAYS1", n(255), ""},
        {rows, "PPRDAYS1", n(256), rangeRefusal(recheck + " ", "0 .. 255")},
        {rows, "PPRDAYS2", n(256), rangeRefusal(recheck + "  ", "0 .. 255")},
        {rows, "PPRDAYS3", n(256), rangeRefusal(recheck + "   ", "0 .. 255")},
        {rows, "PPRDAYS4", n(255), ""},
        {rows, "PPRDAYS4", n(256), rangeRefusal(recheck + "    ", "0 .. 255")},
    }, "Range Error");
}

TEST_F(WorkListTables, QuarterStatusesTakeOnlyTheFourLetters)
{
    const std::pair<const char*, const char*> quarters[] = {
        {"RFQSTATUS", "Right Front"},
        {"RHQSTATUS", "Right Hind"},
        {"LFQSTATUS", "Left Front"},
        {"LHQSTATUS", "Left Hind"},
    };
    std::vector<FieldCheck> checks;
    // Both lists carry the same four fields with the same messages, which makes 2 lists x 4
    // quarters x 6 values = 48 checks.
    for (const TableDecl* list : {&WRKTAB03::decl(), &WRKTAB14::decl()}) {
        for (const auto& [field, quarter] : quarters) {
            for (const char* ok : {"A", "D", "M", "N"}) checks.push_back({list, field, ok, ""});
            // An empty status is refused like a wrong letter, so N has to be given for a quarter
            // that does not apply.
            for (const char* bad : {"X", ""})
                checks.push_back({list, field, bad,
                                  std::string("The value of Animal's quarter status {") + quarter
                                      + "} must be in the list : 'Active','Dead','Mastitis','Not Applicable'."});
        }
    }
    expectFieldChecks(ctx(), port_, checks, "Value Error");
}

TEST_F(WorkListTables, EachListHoldsOneRowPerAnimal)
{
    for (const TableDecl* list : {&WRKTAB03::decl(), &WRKTAB04::decl(), &WRKTAB14::decl()}) {
        SCOPED_TRACE(list->label);
        // Returns the insert's result, 0 when the row was written.
        auto row = [&](std::int64_t animal, const char* iden) {
            return fill(*list, {{"ANIMNUMB", n(animal)}, {"IDENNUMB", iden}}).insert();
        };
        // The refusal further down means something only if animal 1 is really there, hence the
        // ASSERT.
        ASSERT_EQ(row(1, "ZA1"), 0);
        EXPECT_EQ(row(2, "ZA1"), 0);   // an identity may repeat; only the number is unique
        // Empties the recorded messages, so that `lastMessage` below can only come from the
        // refused insert.
        port_.clear();
        EXPECT_EQ(row(1, "ZA9"), ErrorCode::DuplicateKey);
        EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
        EXPECT_EQ(port_.lastMessage().text, "Adding this record creates a duplicate entry for the key: AnimNumb");
        // Animals 1 and 2 remain; the refused row has left nothing behind.
        EXPECT_EQ(countRows(*list), 2);
    }
}

TEST_F(WorkListTables, BatchRowsRepeatFreelyOnEveryKey)
{
    // Two rows alike in every field: no key of the batch rows is unique.
    TableManager& rows = ctx().manager(WRKTAB02::decl());
    rows.clear();
    ASSERT_EQ(rows.insert(), 0);
    // Clears again so the second row is written from the same blank record, whatever the first
    // insert left in the buffer.
    rows.clear();
    EXPECT_EQ(rows.insert(), 0);
    EXPECT_EQ(countRows(WRKTAB02::decl()), 2);
}

TEST_F(WorkListTables, DayCountOrdersListTheLargestFirst)
{
    // The days-before-lambing order runs descending although its key name
    // lacks the D of its twins; equal counts list by identity.
    auto list = ctx().access<WRKTAB03>();
    // Written as C, B, D, A and read back as A (40), B (40), D (12), C (-3). The order of writing
    // or an ascending walk would give CBDA or CDAB, and a negative count must sort as signed,
    // below 12.
    const std::pair<std::int16_t, const char*> rows[] = {{-3, "C"}, {40, "B"}, {12, "D"}, {40, "A"}};
    std::uint32_t animal = 0;
    for (const auto& [days, iden] : rows) {
        list->clear();
        // The list is unique on the animal number, so each row needs a new one.
        list.rec().ANIMNUMB = ++animal;
        list.rec().IDENNUMB = iden;
        list.rec().DBL = days;
        ASSERT_EQ(list->insert(), 0);
    }
    std::string order;
    // Choosing an order starts the walk at its first record; `next` returns something other than 0
    // after the last.
    list->setOrder(WRK3::DBLIDENNUMBK);
    while (list->next() == 0) order += list.rec().IDENNUMB;
    EXPECT_EQ(order, "ABDC");
}

}  // namespace
}  // namespace vlk::test
