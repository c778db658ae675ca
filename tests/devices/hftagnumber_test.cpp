/*
 * Pins down the twelve characters Generate_HF_RFID_TagNo returns: a two-digit counter, five digits
 * of days since the Standard Tag Date, and the last five characters of the previous number. That
 * date is read from the stored GDATA03A record, so one test edits the record and expects the
 * result to follow. A refusal shows as an empty string.
 */
#include "devices/hftagnumber.h"

#include "dictionary/generated/GDATA03A.h"
#include "common/flockfixture.h"

namespace vlk::test {
namespace {

using devices::Generate_HF_RFID_TagNo;

class TagNumberTest : public FlockTest {
protected:
    // The seeded Standard Tag Date, 31/12/2009.
    const Date standard_ = Date::fromYmd(2009, 12, 31);
};

TEST_F(TagNumberTest, CounterStepsDaysCountAndTheLastFiveDigitsStay)
{
    struct Case {
        std::string previous;
        int days;
        std::string serial;
    };
    // Read each number as counter, days, tail: 25 00000 89012 with 100 days becomes 26 00100
    // 89012. The old days are dropped. Counters 26 and 99 both go to 11, and letters count as 0.
    const Case cases[] = {
        {"250000089012", 100, "260010089012"},
        {"260000089012", 100, "110010089012"},   // 26 wraps
        {"990000089012", 1, "110000189012"},
        {"000000012345", 0, "010000012345"},     // a fresh tag, on the Standard Tag Date itself
        {"100000012345", 99999, "119999912345"},
        {"5 0000012345", 7, "060000712345"},
        {"            ", 42, "0100042     "},    // blanks: counter 0, blank tail
        {"XY0000012345", 3, "010000312345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Generate_HF_RFID_TagNo(ctx(), standard_.addDays(c.days), c.previous), c.serial) << c.previous;
    }
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(TagNumberTest, DaysOutsideFiveDigitsAreRefusedWithoutEndingAnything)
{
    // -1 and 100000 sit just outside the accepted range of 0 to 99999.
    for (const int days : {-1, 100000, -40000}) {
        port_.clear();
        EXPECT_EQ(Generate_HF_RFID_TagNo(ctx(), standard_.addDays(days), "250000089012"), "") << days;
        EXPECT_EQ(port_.lastMessage().text, "The Number of Days (" + std::to_string(days)
                                                + ") since the Standard Tag Date > 99,999 - Adjust the Standard Tag Date");
    }
    // A missing birth date counts from day 0, long before the Standard Tag Date.
    EXPECT_EQ(Generate_HF_RFID_TagNo(ctx(), Date(), "250000089012"), "");
}

TEST_F(TagNumberTest, TheStandardTagDateIsTheStoredOne)
{
    auto p = ctx().access<dict::GDATA03A>();
    p->setPhysicalOrder();
    ASSERT_EQ(p->next(), 0);
    p.rec().RFIDTAGDATE = Date::fromYmd(2020, 1, 1);
    ASSERT_EQ(p->update(), 0);
    // Ten days after the new date gives 13 00010 89012; the seeded date would have given 03663 in
    // the middle.
    EXPECT_EQ(Generate_HF_RFID_TagNo(ctx(), Date::fromYmd(2020, 1, 11), "120000089012"), "130001089012");
}

}  // namespace
}  // namespace vlk::test
