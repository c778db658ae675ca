// The day counts of the attention lists: a ewe that lambed after the day a
// list counts to has lactated 0 days, never a count that wraps to 65527.
#include <gtest/gtest.h>

#include "attention/fillbarren.h"
#include "attention/fillexamination.h"
#include "attention/fillgeneral.h"
#include "attention/fillheat.h"
#include "attention/fillproduction.h"
#include "common/datetimeutils.h"
#include "printfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

using attention::LactationClass;

TEST(DayDifference, CountsForwardOnlyAndNeverWraps)
{
    const Date d = Date::fromYmd(2024, 3, 10);
    struct Case {
        Date from, to;
        std::uint16_t days;
    };
    const Case cases[] = {
        {d, d.addDays(9), 9},          {d, d, 0},           {d.addDays(9), d, 0},
        {Date(), d, 0},                {d, Date(), 0},      {d.addDays(-70000), d, 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(common::dayDifference(c.from, c.to), c.days) << c.from.count() << " " << c.to.count();
}

class DayCountTest : public PrintTest {
protected:
    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

// Each list's due date is 10 March 2024; the ewe lambed on the 15th.
TEST_F(DayCountTest, AEweThatLambedAfterTheListsDateHasLactatedNoDays)
{
    using Fill = std::uint32_t (*)(attention::FillRun&, std::uint16_t, LactationClass);
    const std::pair<const char*, Fill> lists[] = {
        {"BAR", &attention::FillAttentionsBAR}, {"COM", &attention::FillAttentionsCOM},
        {"MED", &attention::FillAttentionsMED}, {"FUM", &attention::FillAttentionsFUM},
        {"NIL", &attention::FillAttentionsNIL}, {"MTW", &attention::FillAttentionsMTW},
    };
    std::uint32_t ewe = 10;
    for (const auto& [code, fill] : lists) {
        SCOPED_TRACE(code);
        addEwe(++ewe, Date::fromYmd(2024, 3, 15));
        addEntry(ewe, code);
        attention::FillRun run{ctx(), print_, host_};
        fill(run, codeNumber("ATTC", code), LactationClass::All);
        int listed = 0;
        for (const dict::WRK1::Record& row : workRows()) {
            if (row.ANIMNUMB != ewe) continue;
            ++listed;
            EXPECT_EQ(row.DAYSLACTAT, 0);
        }
        EXPECT_GE(listed, 1);
    }
}

}  // namespace
}  // namespace vlk::test
