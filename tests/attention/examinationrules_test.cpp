/*
 * Builds ewes, examinations and matings at day offsets from choices_.start, compiles attention
 * lists and checks which ewes land on PPE and FTR. SetUp first stores the day settings and
 * activities 1 and 2, the numbers that examine later writes into its records. Each test then adds
 * its animals, calls compile and reads the entries back by list code.
 */
#include <gtest/gtest.h>

#include "attention/attentionfixture.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER02A.h"

namespace vlk::test {
namespace {

class ExaminationRulesTest : public AttentionTest {
protected:
    void SetUp() override
    {
        AttentionTest::SetUp();
        params(1, [&](auto& p) {
            p.PPDAYS = 21;
            p.PPLENGTH = 10;
            p.LASTVETDATE = choices_.start.addDays(-7);
        });
        addCategoryActivity(1, "PPE");
        addCategoryActivity(2, "OVA");
    }
    // The category is stored twice, as text and as its code number, so the two agree. A failed
    // insert ends only this helper, but as it runs within SetUp, googletest then skips the test
    // body.
    void addCategoryActivity(std::uint32_t number, const char* category)
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = codeNumber("AHAC", category);
        a.rec().ACTCODE = category;
        ASSERT_EQ(a->insert(), 0);
    }
    // A post-partum (activity 1) or ovary (2) examination of the ewe's lactation 1.
    void examine(std::uint32_t record, std::uint32_t ewe, std::uint32_t activity, Date when, bool recheck,
                 std::uint8_t days)
    {
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = record;
        m.rec().ANIMNUMB = ewe;
        m.rec().LACTNUMB = 1;
        m.rec().AHNUMBER = activity;
        m.rec().AILDATE = when;
        ASSERT_EQ(m->insert(), 0);
        // Activity 1 puts its details in ADMED01F, and other numbers go to ADMED01D. Both point
        // back to the header through AILNUMB, while the offsets give distinct detail keys: record
        // 4 becomes 1004 here, record 5 becomes 2005 below.
        if (activity == 1) {
            auto e = ctx().access<dict::ADMED01F>();
            e->clear();
            e.rec().PPENUMB = record + 1000;
            e.rec().AILNUMB = record;
            e.rec().EXAMDATE = when;
            e.rec().RECHECK = recheck ? 1 : 0;
            e.rec().PPRDAYS = days;
            ASSERT_EQ(e->insert(), 0);
        } else {
            auto e = ctx().access<dict::ADMED01D>();
            e->clear();
            e.rec().OVANUMB = record + 2000;
            e.rec().AILNUMB = record;
            e.rec().EXAMDATE = when;
            e.rec().RECHECK = recheck ? 1 : 0;
            e.rec().PPRDAYS = days;
            ASSERT_EQ(e->insert(), 0);
        }
    }
};

TEST_F(ExaminationRulesTest, AFirstPostPartumExaminationFallsDueAfterTheVetsVisit)
{
    const Date start = choices_.start;
    addEwe(10, start.addDays(-21));   // due, no links
    addEwe(11, start.addDays(-20));   // too soon
    addEwe(12, start.addDays(-21));
    examine(1, 12, 1, start.addDays(-3), false, 0);   // examined since lambing
    addEwe(13, start.addDays(-21));
    // Due 27 days after the start, and a recheck request does not count as the first examination,
    // so the ewe stays listed.
    examine(2, 13, 1, start.addDays(-3), true, 30);   // only a recheck, not yet due
    // Lambed the same day as ewe 10, so only the pregnancy status keeps her off the list.
    addEwe(14, start.addDays(-21));
    animal(14, [](auto& r) { r.PREGSTATUS = 1; });
    compile({"PPE"});
    EXPECT_EQ(animalsOf("PPE"), (std::vector<std::uint32_t>{10, 13}));
    for (const auto& e : entries("PPE")) {
        EXPECT_EQ(e.AHNUMBER, 0u);
        EXPECT_EQ(e.DPENNUMB, 0u);
    }
}

TEST_F(ExaminationRulesTest, ARecheckIsDueItsDaysAfterTheExaminationAndLinksToIt)
{
    const Date start = choices_.start;
    params(1, [&](auto& p) { p.LASTVETDATE = start; });   // the lambings lie before the cut-off
    addEwe(10, start.addDays(-49));
    examine(1, 10, 1, start.addDays(-14), true, 14);
    addEwe(11, start.addDays(-49));
    // Ten days ago plus 14 falls four days after the start, so neither list takes her.
    examine(2, 11, 1, start.addDays(-10), true, 14);
    addEwe(12, start.addDays(-50));   // fifty days: not looked at
    examine(3, 12, 1, start.addDays(-14), true, 14);
    // An ovary examination not yet due lets the older one decide.
    addEwe(13, start.addDays(-45));
    // With 0 days this recheck was due at once, 30 days before the start; the ovary one falls due
    // nine days after it.
    examine(4, 13, 1, start.addDays(-30), true, 0);
    examine(5, 13, 2, start.addDays(-5), true, 14);
    compile({"PPE", "FTR"});
    EXPECT_EQ(animalsOf("PPE"), (std::vector<std::uint32_t>{10, 13}));
    const auto found = entries("PPE");
    // The entry's AHNUMBER holds the examination's AILNUMB, not its activity: ewe 13 gives 4
    // although the activity is 1. DPENNUMB holds the detail key.
    EXPECT_EQ(found[0].AHNUMBER, 1u);
    EXPECT_EQ(found[0].DPENNUMB, 1001u);
    EXPECT_EQ(found[1].AHNUMBER, 4u);
    EXPECT_EQ(found[1].DPENNUMB, 1004u);
    EXPECT_EQ(animalsOf("FTR"), (std::vector<std::uint32_t>{10, 12, 13}));
}

TEST_F(ExaminationRulesTest, OnlyASiredMatingAfterTheExaminationHidesItsRecheck)
{
    const Date start = choices_.start;
    params(1, [&](auto& p) { p.LASTVETDATE = start; });
    addEwe(10, start.addDays(-60));
    examine(1, 10, 1, start.addDays(-20), true, 0);
    addHeat(100, 10, start.addDays(-10), [&](auto& r) {
        mate(r);
        // Cleared after mate(r), so the heat is a mating without a sire whatever mate stored
        // there. Ewe 11 differs only in keeping it.
        r.SIRENUMB = 0;
    });
    addEwe(11, start.addDays(-60));
    examine(2, 11, 1, start.addDays(-20), true, 0);
    addHeat(110, 11, start.addDays(-10), [&](auto& r) { mate(r); });
    compile({"FTR"});
    EXPECT_EQ(animalsOf("FTR"), std::vector<std::uint32_t>{10});
}

}  // namespace
}  // namespace vlk::test
