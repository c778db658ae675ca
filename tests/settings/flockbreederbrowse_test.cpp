// The flock and breeder browse's rules without its window: its control list,
// and the sequence-number counters edited in place, whose year may not lie
// after this one (the flock sequence's 9999 aside).
#include "settings/flockbreederbrowse.h"

#include <algorithm>

#include "settingsfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kFutureSequenceYearText = "The Sequence Number Year cannot be a year in the future";

using namespace vlk::dict;
using namespace vlk::settings;

TEST(FlockBreederBrowse, TheControlListHasSixteenEntries)
{
    const RightsList list = flockBreederRights(BrdInsertEntry, BrdEditGeneralEntry, BrdDeleteEntry);
    EXPECT_EQ(list.window, "BrwFlockBreederInformation");
    // The sixteen names take 164 characters, and with 250 separators that makes 414. As the start
    // is compared in full below, these totals leave room for separators only after SeqDelete.
    EXPECT_EQ(list.controlList.size(), 414u);
    EXPECT_EQ(std::count(list.controlList.begin(), list.controlList.end(), '|'), 250);
    EXPECT_TRUE(list.controlList.starts_with(
        "Access|HrdInsert|HrdEdit|HrdDelete|BrdInsert|BrdEditGeneral|BrdDelete|PreInsert|PreEdit|PreDelete|"
        "FDM Insert Button|FDM Edit Button|FDM Delete Button|SeqInsert|SeqEditBt|SeqDelete||"));
    // Positions count from 0, so 15 is the sixteenth and last name.
    EXPECT_EQ(list.position(SeqDeleteEntry), 15u);
    EXPECT_EQ(list.entries.insert, "BrdInsert");
    EXPECT_EQ(list.refused, RefusedControl::Hide);
}

class SequenceCounters : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
    }
    // Inserts a counter for flock 1 through the form member, so the rules for the year and the
    // table run as they do on the form. Returns 0 when the row is stored.
    int add(std::uint16_t year, std::uint32_t last)
    {
        auto c = ctx().access<HDATA01E>();
        c->clear();
        c.rec() = {1, year, last};
        const FormMember member = sequenceCounterMember();
        return insertRecord(ctx(), member, allowed(member));
    }
};

TEST_F(SequenceCounters, AYearAfterThisOneIsRefused)
{
    // The rule takes today as an argument and can be tested on a fixed date. The insert further
    // down uses the real date, so its years are worked out from Date::today().
    const Date today = Date::fromYmd(2026, 6, 15);
    EXPECT_EQ(sequenceYearRefusal(2027, today), kFutureSequenceYearText);
    EXPECT_EQ(sequenceYearRefusal(2026, today), std::nullopt);
    EXPECT_EQ(sequenceYearRefusal(9999, today), std::nullopt);

    const auto thisYear = static_cast<std::uint16_t>(Date::today().year());
    EXPECT_NE(add(thisYear + 1, 3), 0);
    EXPECT_EQ(port_.lastMessage().text, kFutureSequenceYearText);
    EXPECT_EQ(add(thisYear, 3), 0);
    EXPECT_EQ(add(9999, 120), 0);
    // Two of three inserts count: the refused year left no row.
    EXPECT_EQ(rowsOf<HDATA01E>(), 2);
}

TEST_F(SequenceCounters, TheTablesRulesAndKeyApply)
{
    EXPECT_NE(add(1899, 1), 0);
    // One above the highest number accepted, 999999, which the next line stores.
    EXPECT_NE(add(2020, 1000000), 0);
    EXPECT_EQ(add(2020, 999999), 0);
    // Flock and year make the key, so a second counter for 2020 is refused although its last
    // number differs.
    EXPECT_NE(add(2020, 5), 0);
    EXPECT_EQ(rowsOf<HDATA01E>(), 1);
}

}  // namespace
}  // namespace vlk::test
