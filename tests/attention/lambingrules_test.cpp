/*
 * Compiles the DTL and DTS lists for ewes in lamb and checks which animals are listed and with
 * which due date. Each test stores its ewes, sets choices_ and any parameters, and then calls
 * compile, which reads them; a choice changed afterwards needs another compile to count.
 */
#include <gtest/gtest.h>

#include "attention/attentionfixture.h"

namespace vlk::test {
namespace {

class LambingRulesTest : public AttentionTest {
protected:
    // The lactation is not stored: 0 gives the ewe no lambing date, which makes her a maiden, and
    // any other value gives her the same lambing date in 2023.
    void addPregnant(std::uint32_t ewe, Date expected, std::uint16_t lactation = 1)
    {
        addEwe(ewe, lactation == 0 ? Date() : Date::fromYmd(2023, 1, 1));
        animal(ewe, [&](auto& r) {
            r.PREGSTATUS = 1;
            r.EXPCALFDATE = expected;
        });
    }
};

TEST_F(LambingRulesTest, AWindowStartingLaterHasALowerBoundOneStartingTodayHasNone)
{
    addPregnant(10, Date::fromYmd(2024, 2, 20));   // already past
    addPregnant(11, Date::fromYmd(2024, 3, 1));
    addPregnant(12, Date::fromYmd(2024, 3, 31));
    addPregnant(13, Date::fromYmd(2024, 4, 1));
    addPregnant(14, Date());
    choices_.today = Date::fromYmd(2024, 2, 1);
    compile({"DTL"});
    EXPECT_EQ(animalsOf("DTL"), (std::vector<std::uint32_t>{11, 12}));
    // With today equal to the window start the lower bound falls away, so ewe 10, already past,
    // and ewe 14, with no expected date, both come in.
    choices_.today = choices_.start;
    compile({"DTL"});
    EXPECT_EQ(animalsOf("DTL"), (std::vector<std::uint32_t>{10, 11, 12, 14}));
    // An overdue ewe keeps her own expected date, which is not moved up to the window start.
    EXPECT_EQ(entries("DTL").front().STRDUEDATE, Date::fromYmd(2024, 2, 20));
}

TEST_F(LambingRulesTest, SteamUpDatesFollowTheEwesLactationAndSkipTheChosenGroups)
{
    params(1, [](auto& p) {
        p.STEAMUPDAM = 20;
        p.STEAMUPHEIF = 30;
    });
    choices_.today = Date::fromYmd(2024, 2, 1);
    addPregnant(10, Date::fromYmd(2024, 4, 5));      // steams up 16 March
    addPregnant(11, Date::fromYmd(2024, 4, 5), 0);   // a maiden: 6 March
    addPregnant(12, Date::fromYmd(2024, 4, 25));     // 5 April: outside
    addPregnant(13, Date::fromYmd(2024, 4, 5));
    animal(13, [](auto& r) { r.LACTSTATUS = 1; });   // still lactating
    addPregnant(14, Date::fromYmd(2024, 4, 5));
    animal(14, [](auto& r) { r.PRODNUMB = 7; });
    choices_.productionGroups = {7};
    compile({"DTS"});
    EXPECT_EQ(animalsOf("DTS"), (std::vector<std::uint32_t>{10, 11}));
    for (const auto& e : entries("DTS")) {
        EXPECT_EQ(e.STRDUEDATE, e.ANIMNUMB == 10 ? Date::fromYmd(2024, 3, 16) : Date::fromYmd(2024, 3, 6));
    }
}

}  // namespace
}  // namespace vlk::test
