// The dated histories of a flock/breed row: periods compared as intervals
// (an open end running for ever, the end date included), a new period after
// the last one, and the close of the open period with the new row in one
// write scope.
#include "settings/datedhistories.h"

#include "dictionary/generated/HDATA01C.h"
#include "dictionary/generated/HDATA01D.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "settingsfixture.h"
#include "support/otherstation.h"
#include "support/savebetween.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kEndOverlapText = "The End Date overlap with another period";

using namespace vlk::dict;
using namespace vlk::settings;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }
const Date kOpen;

TEST(PeriodOverlap, ComparesPeriodsAsIntervals)
{
    const struct {
        const char* what;
        Period edited, other;
        Overlap overlap;
    } cases[] = {
        // Against a closed period of 2018 to 2019.
        {"before it", {d(2015, 1, 1), d(2017, 12, 31)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::None},
        {"after it", {d(2020, 1, 1), d(2020, 12, 31)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::None},
        {"open after it", {d(2020, 1, 1), kOpen}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::None},
        {"ends on its first day", {d(2015, 1, 1), d(2018, 1, 1)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::End},
        {"starts on its last day", {d(2019, 12, 31), d(2021, 1, 1)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::Start},
        {"starts inside", {d(2019, 1, 1), d(2021, 1, 1)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::Start},
        {"lies inside", {d(2018, 6, 1), d(2018, 7, 1)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::Start},
        {"ends inside", {d(2017, 1, 1), d(2018, 6, 1)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::End},
        {"around it", {d(2015, 1, 1), d(2025, 1, 1)}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::Whole},
        {"open before it", {d(2015, 1, 1), kOpen}, {d(2018, 1, 1), d(2019, 12, 31)}, Overlap::Start},
        // Against a period still open since 2020.
        {"ends before it", {d(2015, 1, 1), d(2019, 12, 31)}, {d(2020, 1, 1), kOpen}, Overlap::None},
        {"ends on its first day ", {d(2015, 1, 1), d(2020, 1, 1)}, {d(2020, 1, 1), kOpen}, Overlap::End},
        {"starts on its first day", {d(2020, 1, 1), d(2020, 5, 1)}, {d(2020, 1, 1), kOpen}, Overlap::End},
        {"starts after it", {d(2021, 1, 1), d(2021, 5, 1)}, {d(2020, 1, 1), kOpen}, Overlap::Start},
        {"both open", {d(2015, 1, 1), kOpen}, {d(2020, 1, 1), kOpen}, Overlap::Start},
        {"both open, later", {d(2021, 1, 1), kOpen}, {d(2020, 1, 1), kOpen}, Overlap::Start},
        // A one-day period.
        {"the same day", {d(2020, 1, 1), d(2020, 1, 1)}, {d(2020, 1, 1), d(2020, 1, 1)}, Overlap::Start},
        {"the next day", {d(2020, 1, 2), d(2020, 1, 2)}, {d(2020, 1, 1), d(2020, 1, 1)}, Overlap::None},
    };
    for (const auto& c : cases) EXPECT_EQ(overlapOf(c.edited, c.other), c.overlap) << c.what;
}

// The refusal's date and text, "" when it passes.
std::string refusal(History h, std::uint32_t self, Period edited, const std::vector<StoredPeriod>& rows)
{
    const auto refused = periodRefusal(h, self, edited, rows);
    if (!refused) return "";
    return std::string(refused->date == PeriodDate::Start ? "start: " : "end: ") + refused->message;
}

TEST(PeriodChecks, ANewPeriodStartsAfterTheLastOne)
{
    const auto h = History::DesignationMarks;
    EXPECT_EQ(refusal(h, 0, {d(1990, 1, 1), kOpen}, {}), "");   // the first may start any day
    EXPECT_EQ(refusal(h, 0, {d(2020, 3, 1), d(2020, 2, 28)}, {}), "end: The FDM End Date must be after the Start Date ?");
    EXPECT_EQ(refusal(h, 0, {d(2020, 3, 1), d(2020, 3, 1)}, {}), "");

    // The last mark open since 1 March 2020.
    const std::vector<StoredPeriod> open{{1, {d(2018, 1, 1), d(2020, 2, 29)}}, {2, {d(2020, 3, 1), kOpen}}};
    EXPECT_EQ(refusal(h, 0, {d(2020, 3, 1), kOpen}, open),
              "start: The FDM Start Date must be after the Start date of the last record");
    EXPECT_EQ(refusal(h, 0, {d(2020, 3, 2), kOpen}, open), "");

    // The last mark closed on 31 December 2020.
    const std::vector<StoredPeriod> closed{{2, {d(2020, 3, 1), d(2020, 12, 31)}}};
    EXPECT_EQ(refusal(History::PrefixesSuffixes, 0, {d(2020, 12, 31), kOpen}, closed),
              "start: The Prefix/Suffix Start Date must be after the End date of the last record");
    EXPECT_EQ(refusal(h, 0, {d(2021, 1, 1), kOpen}, closed), "");

    // Rows that overlap already do not let a new one in among them.
    const std::vector<StoredPeriod> tangled{{1, {d(2018, 1, 1), d(2025, 12, 31)}}, {2, {d(2019, 1, 1), d(2019, 6, 30)}}};
    EXPECT_EQ(refusal(h, 0, {d(2020, 1, 1), kOpen}, tangled), "start: The Start Date overlap with another period");
}

TEST(PeriodChecks, AChangedPeriodMayNotMeetAnotherOne)
{
    const auto h = History::DesignationMarks;
    const std::vector<StoredPeriod> rows{{1, {d(2018, 1, 1), d(2019, 12, 31)}},
                                         {2, {d(2020, 1, 1), d(2022, 12, 31)}},
                                         {3, {d(2023, 1, 1), kOpen}}};
    EXPECT_EQ(refusal(h, 1, {d(2018, 1, 1), d(2019, 12, 31)}, rows), "");   // itself is skipped
    EXPECT_EQ(refusal(h, 1, {d(2018, 1, 1), d(2021, 12, 31)}, rows), "start: The End Date overlap with another period");
    EXPECT_EQ(refusal(h, 2, {d(2015, 1, 1), d(2025, 12, 31)}, rows), "start: This Period overlap with another period");
    EXPECT_EQ(refusal(h, 2, {d(2019, 12, 31), d(2022, 12, 31)}, rows),
              "start: The Start Date overlap with another period");
    EXPECT_EQ(refusal(h, 2, {d(2020, 1, 1), d(2023, 1, 1)}, rows), "start: The End Date overlap with another period");
    EXPECT_EQ(refusal(h, 2, {d(2020, 1, 1), kOpen}, rows), "start: The Start Date overlap with another period");
    // Two open periods, and a closed one inside the open one.
    EXPECT_EQ(refusal(h, 1, {d(2024, 1, 1), kOpen}, rows), "start: The Start Date overlap with another period");
    EXPECT_EQ(refusal(h, 1, {d(2024, 1, 1), d(2024, 2, 1)}, rows), "start: The Start Date overlap with another period");
}

class DatedHistories : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
        addFlockBreed(11, 1, "MER");
    }
    int addMark(const std::string& mark, Date from, Date to = Date()) { return addMark(ctx(), mark, from, to); }
    int addMark(DataContext& station, const std::string& mark, Date from, Date to = Date())
    {
        auto m = station.access<HDATA01D>();
        m->clear();
        primeDesignationMark(m.rec(), 11);
        m.rec().HDM = mark;
        m.rec().ACTDATE = from;
        m.rec().ENDDATE = to;
        const FormMember member = designationMarkMember();
        return insertRecord(station, member, allowed(member));
    }
    int addPrefix(const std::string& indicator, const std::string& text, Date from, Date to = Date())
    {
        auto p = ctx().access<HDATA01C>();
        p->clear();
        primePrefixSuffix(p.rec(), 11);
        if (!indicator.empty()) p.rec().PSINDICATOR = indicator;
        p.rec().PRESUFFIX = text;
        p.rec().ACTDATE = from;
        p.rec().ENDDATE = to;
        const FormMember member = prefixSuffixMember();
        return insertRecord(ctx(), member, allowed(member));
    }
    std::vector<StoredPeriod> marks() { return periodsOf(ctx(), History::DesignationMarks, 11); }
};

TEST_F(DatedHistories, ANewMarkClosesTheOpenOneTheDayBefore)
{
    ASSERT_EQ(addMark("AB", d(2018, 1, 1)), 0);
    ASSERT_EQ(addMark("CD", d(2020, 3, 2)), 0);
    EXPECT_EQ(marks(), (std::vector<StoredPeriod>{{1, {d(2018, 1, 1), d(2020, 3, 1)}}, {2, {d(2020, 3, 2), kOpen}}}));

    // Refused on its start: nothing changes, and the warning names the date.
    EXPECT_NE(addMark("EF", d(2020, 3, 2)), 0);
    EXPECT_EQ(port_.lastMessage().text, "The FDM Start Date must be after the Start date of the last record");
    EXPECT_EQ(marks().size(), 2u);
    EXPECT_TRUE(marks().back().period.end.isNull());

    // A closed last one is left as it is.
    ASSERT_EQ(addMark("EF", d(2021, 1, 1), d(2021, 12, 31)), 0);
    ASSERT_EQ(addMark("GH", d(2022, 1, 1)), 0);
    EXPECT_EQ(marks()[2].period.end, d(2021, 12, 31));
}

// Two stations add a mark at once: the other station's lands between this
// one's OK and its write scope, where the period check meets it and refuses
// with its own text. The open period is closed once, by the mark stored.
TEST_F(DatedHistories, AMarkAnotherStationAddedJustBeforeTheScopeIsMetByItsCheck)
{
    ASSERT_EQ(addMark("AB", d(2018, 1, 1)), 0);
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    DataContext& other = station.ctx();
    {
        SaveBetween between(ctx(), [&] { ASSERT_EQ(addMark(other, "CD", d(2021, 6, 1)), 0); });
        EXPECT_EQ(addMark("EF", d(2021, 1, 1)), ErrorCode::Cancelled);
        EXPECT_TRUE(between.ran());
    }
    EXPECT_EQ(port_.lastMessage().text, "The FDM Start Date must be after the Start date of the last record");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_EQ(marks(), (std::vector<StoredPeriod>{{1, {d(2018, 1, 1), d(2021, 5, 31)}}, {2, {d(2021, 6, 1), kOpen}}}));
}

TEST_F(DatedHistories, ANewMarkThatIsNotStoredLeavesTheOpenOneOpen)
{
    ASSERT_EQ(addMark("AB", d(2018, 1, 1)), 0);
    // The mark the row has already: the unique key refuses the new row, and
    // the close of the open period goes back with it.
    EXPECT_NE(addMark("AB", d(2020, 1, 1)), 0);
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_EQ(marks(), (std::vector<StoredPeriod>{{1, {d(2018, 1, 1), kOpen}}}));
}

TEST_F(DatedHistories, PrefixesAndSuffixesShareOneHistory)
{
    ASSERT_EQ(addPrefix("", "Karoo", d(2018, 1, 1)), 0);
    ASSERT_EQ(addPrefix("S", "Stud", d(2019, 1, 1)), 0);
    const auto rows = periodsOf(ctx(), History::PrefixesSuffixes, 11);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].period.end, d(2018, 12, 31));

    // A suffix may not be in force beside the prefix: changing the prefix to
    // run into 2019 is refused.
    auto p = ctx().access<HDATA01C>();
    p.rec().INTNUMB = rows[0].number;
    ASSERT_EQ(p->fetch(HDHPS::INTNUMBK), 0);
    HDHPS::Record asRead = p.rec();
    p.rec().ENDDATE = d(2019, 6, 30);
    const FormMember member = prefixSuffixMember();
    std::optional<RecordRefusal> refused;
    EXPECT_NE(changeRecord(ctx(), member, allowed(member), &asRead, refused), 0);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field.index, HDHPS::ACTDATE.index);
    EXPECT_EQ(port_.lastMessage().text, kEndOverlapText);

    // Neither indicator nor text may be what the table does not allow.
    EXPECT_NE(addPrefix("X", "Other", d(2020, 1, 1)), 0);
    EXPECT_EQ(periodsOf(ctx(), History::PrefixesSuffixes, 11).size(), 2u);
}

}  // namespace
}  // namespace vlk::test
