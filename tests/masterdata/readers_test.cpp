// The reader registry's and the visit dates' rules without windows: location
// codes, the serial number's range and the past-date rule of a new visit.
#include "masterdata/readers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/flockfixture.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GUSER11A.h"
#include "masterdata/scheduleddates.h"
#include "runtime/tablemanager.h"

namespace vlk::masterdata {
namespace {

// The texts the program shows, word for word.
const std::string kPastVisitDateWarning = "A Scheduled or Planned Veterinary Surgeon Visit Date cannot be a Date in the Past";

// An empty optional stands for a refused code, while an empty string is an accepted blank.
// Trailing blanks are dropped before the zero is put in front, so "3 " becomes "03", but a leading
// blank, a letter or a sign is refused.
TEST(ReaderRules, aLocationCodeIsDigitsKeptWithTwoPlaces)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"7", "07"}, {"12", "12"}, {"", ""}, {"3 ", "03"}, {"A1", std::nullopt}, {" 1", std::nullopt}, {"1-", std::nullopt},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(readerLocationCode(typed), kept) << '"' << typed << '"';
}

TEST(ReaderRules, aSerialNumberLiesAbove10To11AndBelow2To38)
{
    using F = ReaderNumberFault;
    // Both limits are themselves refused: 100000000000 is too small and 100000000001 passes,
    // 274877906943 passes and 274877906944 is too large. A blank number passes. Text with a letter
    // or a leading blank is told as not numeric, whatever its length.
    const std::pair<std::string, std::optional<F>> cases[] = {
        {"", std::nullopt},
        {"100000000000", F::TooSmall},
        {"100000000001", std::nullopt},
        {"274877906943", std::nullopt},
        {"274877906944", F::TooLarge},
        {"99999999999", F::TooSmall},   // eleven digits
        {"999999999999", F::TooLarge},
        {"1000000000001", F::TooLarge},  // thirteen digits
        {"12345678901A", F::NotNumeric},
        {" 12345678901", F::NotNumeric},
    };
    for (const auto& [typed, fault] : cases) EXPECT_EQ(readerNumberFault(typed), fault) << '"' << typed << '"';
    EXPECT_EQ(readerNumberWarning(F::TooSmall), "The Tag Reader Sequence Number must be > 100,000,000,000");
    EXPECT_EQ(readerNumberWarning(F::TooLarge), "The Tag Reader Sequence Number must be < 274,877,906,944");
    EXPECT_EQ(readerNumberWarning(F::NotNumeric), "The Tag Reader Sequence Number must be Numeric");
}

TEST(ScheduledDateRules, onlyANewVisitIsHeldToTodayOrLater)
{
    // Today is handed to the rule as a fixed date, so the result does not depend on the day the
    // test runs.
    const Date today = Date::fromYmd(2026, 12, 17);
    EXPECT_FALSE(scheduledDateRefusal(Request::Insert, today, today));
    EXPECT_FALSE(scheduledDateRefusal(Request::Insert, today.addDays(30), today));
    // A visit without a date is not held to the rule.
    EXPECT_FALSE(scheduledDateRefusal(Request::Insert, Date(), today));
    EXPECT_EQ(scheduledDateRefusal(Request::Insert, today.addDays(-1), today), kPastVisitDateWarning);
    // A change may keep a date long past, here by 100 days, so old visits can still be edited.
    EXPECT_FALSE(scheduledDateRefusal(Request::Change, today.addDays(-100), today));
}

// Needs the data set, unlike the plain rule tests above, because a delete works on stored records.
class ReaderDeleteTest : public test::FlockTest {};

// Reader locations (and numbers, the same member) and visit dates ask only the table manager's delete
// question, under its own caption; No keeps the record, Yes deletes it.
TEST_F(ReaderDeleteTest, theOnlyDeleteQuestionIsAskedUnderConfirmDelete)
{
    using namespace vlk::dict;
    auto location = ctx().access<GDATA09A>();
    location->clear();
    location.rec().READLOC = "07";
    location.rec().READDESC = "Milking parlour";
    ASSERT_EQ(location->insert(), 0);
    auto visit = ctx().access<GUSER11A>();
    visit->clear();
    visit.rec().SCHVETDATE = Date::fromYmd(2026, 12, 17);
    ASSERT_EQ(visit->insert(), 0);
    // Each member is paired with the rowid of the record just inserted in its own table, so one
    // loop can try both deletes.
    const std::pair<FormMember, std::int64_t> members[] = {
        {readerLocationMember(), location->currentRowid()},
        {scheduledDateMember(), visit->currentRowid()},
    };
    for (const auto& [member, rowid] : members) {
        SCOPED_TRACE(member.procedure);
        port_.clear();
        // No has to come first: the same record must still be there for the Yes that follows.
        port_.answer(Button::No);
        EXPECT_EQ(deleteRecord(ctx(), member, WindowRights(nullptr, {}), rowid), Response::Cancelled);
        port_.answer(Button::Yes);
        EXPECT_EQ(deleteRecord(ctx(), member, WindowRights(nullptr, {}), rowid), Response::Completed);
        // Two deletes and two messages mean one question for each delete, with no second question
        // or warning beside it.
        ASSERT_EQ(port_.messages().size(), 2u);
        for (const auto& asked : port_.messages()) {
            EXPECT_EQ(asked.caption, "Confirm Delete");
            EXPECT_EQ(asked.text, "Are you sure you want to delete the highlighted record?");
        }
    }
}

}  // namespace
}  // namespace vlk::masterdata
