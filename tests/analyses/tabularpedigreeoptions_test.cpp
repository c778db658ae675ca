/*
 * Builds a small flock with a five-deep dam line, compiles the tabular pedigree from it and checks
 * the rows read back from the work table. Each test changes the shared options or an animal, calls
 * the fixture's compile helper and looks at identities, sort keys or row counts. Options carry
 * over from one compile to the next within a test, so a filter is switched off before another is
 * tried alone. The print test compiles first, because printing is given only the options and no
 * rows.
 */
#include "analyses/tabularpedigreeoptions.h"

#include "analyses/breedingfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

// A dam line of five generations: EWE-1 out of DAM-2 out of DAM-3 out of
// DAM-4 out of DAM-5, each by her own sire; RAM-9 without a pedigree.
class TabularPedigreeOptionsTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        for (std::uint32_t n = 1; n <= 5; ++n) {
            addAnimal(n, n == 1 ? "EWE-1" : "DAM-" + std::to_string(n), "001");
            addAnimal(100 + n, "SIRE-" + std::to_string(n), "002");
            // Dam number 0 ends the line at DAM-5. The sires 101 to 105 and RAM-9 get no pedigree
            // at all.
            addPedigree(n, 100 + n, n < 5 ? n + 1 : 0);
        }
        addAnimal(9, "RAM-9", "002");
        changeAnimal(2, [&](ADAMD::Record& a) {
            a.LACTNUMB = 2;
            a.LACTSTATUS = 1;
            // Lambed 20 days before the fixed today, so DAM-2 is the one animal with days
            // lactating.
            a.LASTCALFDATE = today.addDays(-20);
        });
    }
    std::vector<WRK2::Record> compile()
    {
        compileTabularPedigree(ctx(), options, today, progress);
        return work2();
    }
    const Date today = Date::fromYmd(2024, 6, 30);
    TabularPedigreeOptions options;
};

TEST_F(TabularPedigreeOptionsTest, ThreeGenerationsFollowTheDamLineAndSortAsAsked)
{
    // With DAM-5 gone the identities sort DAM-2, DAM-3, DAM-4, EWE-1, which puts the ewe at index
    // 3; where DAM-5 is still listed she is at index 4.
    changeAnimal(5, [&](ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "011"); });
    std::vector<WRK2::Record> rows = compile();
    ASSERT_EQ(rows.size(), 10u);   // DAM-5, dead, is not listed
    const WRK2::Record& ewe = rows[3];
    EXPECT_EQ(clip(ewe.IDENNUMB), "EWE-1");
    EXPECT_EQ(clip(ewe.SIREIDENNUMB), "SIRE-1");
    EXPECT_EQ(clip(ewe.BDAMIDENNUMB), "DAM-2");
    EXPECT_EQ(clip(ewe.MATSIREIDENNUMB), "SIRE-2");
    EXPECT_EQ(clip(ewe.MDSIREIDENNUMB), "SIRE-3");
    EXPECT_TRUE(clip(ewe.GRPBREAK).empty());
    EXPECT_EQ(rows[0].DAYSLACTAT, 20);   // DAM-2

    options.sort = 'S';
    rows = compile();
    // The key is sire, dam and identity joined by "+". Both parents are blank here, and "+" sorts
    // before letters; the sires have such keys too, but "RAM-9" comes before "SIRE-1".
    EXPECT_EQ(clip(rows[0].STRSORT), "++RAM-9");       // no sire: first, in a group of its own
    EXPECT_TRUE(clip(rows[0].GRPBREAK).empty());
    const auto byEwe = std::find_if(rows.begin(), rows.end(), [](const WRK2::Record& r) { return clip(r.IDENNUMB) == "EWE-1"; });
    ASSERT_NE(byEwe, rows.end());
    EXPECT_EQ(clip(byEwe->STRSORT), "SIRE-1+DAM-2+EWE-1");
    EXPECT_EQ(clip(byEwe->GRPBREAK), "SIRE-1");
    options.sort = 'D';
    rows = compile();
    const auto byDam = std::find_if(rows.begin(), rows.end(), [](const WRK2::Record& r) { return clip(r.IDENNUMB) == "EWE-1"; });
    EXPECT_EQ(clip(byDam->STRSORT), "DAM-2+SIRE-1+EWE-1");
}

TEST_F(TabularPedigreeOptionsTest, ElevenGenerationsListEachDamWithHerSireUntilTheLineStops)
{
    chooseGenerations(options, true);
    options.sort = 'S';
    // The second call shows that choosing eleven generations puts a sort by sire back to 'A'.
    chooseGenerations(options, true);
    EXPECT_EQ(options.sort, 'A');
    const std::vector<WRK2::Record> rows = compile();
    const WRK2::Record& ewe = rows[4];
    ASSERT_EQ(clip(ewe.IDENNUMB), "EWE-1");
    EXPECT_EQ(clip(ewe.SIREIDEN1), "SIRE-1");
    EXPECT_EQ(clip(ewe.BDAMIDEN1), "DAM-2");
    EXPECT_EQ(clip(ewe.SIREIDEN4), "SIRE-4");
    EXPECT_EQ(clip(ewe.BDAMIDEN4), "DAM-5");
    // Place n holds the parents of the nth animal in the line, so place 5 has DAM-5's sire but no
    // dam, and place 6 stays blank.
    EXPECT_EQ(clip(ewe.SIREIDEN5), "SIRE-5");
    EXPECT_TRUE(clip(ewe.BDAMIDEN5).empty());
    EXPECT_TRUE(clip(ewe.SIREIDEN6).empty());
}

// The sire filter passes an animal without a pedigree and drops one whose
// pedigree names another sire or none; a ewe is refused as the sire. The
// lactation filter keeps rams out; days lactating keep the recent lambers.
TEST_F(TabularPedigreeOptionsTest, TheWindowsOwnRowsFilterAsTheyShould)
{
    options.sire = true;
    options.sireNumber = 101;
    std::vector<std::string> listed;
    for (const WRK2::Record& r : compile()) listed.push_back(std::string(clip(r.IDENNUMB)));
    EXPECT_EQ(listed, (std::vector<std::string>{"EWE-1", "RAM-9", "SIRE-1", "SIRE-2", "SIRE-3", "SIRE-4", "SIRE-5"}));
    EXPECT_EQ(sireRefusal(ctx(), codeNumber("GENC", "001")), std::string(NotAMaleText));
    EXPECT_FALSE(sireRefusal(ctx(), codeNumber("GENC", "002")));
    options.sire = false;

    options.block.lactation = true;   // both 0: females of lactation 0
    // EWE-1, DAM-3, DAM-4 and DAM-5; DAM-2 is in lactation 2.
    EXPECT_EQ(compile().size(), 4u);
    options.block.lactation = false;
    tickDaysLactating(options, true);
    options.days = 20;
    // The limit is inclusive: DAM-2's 20 days pass at 20 and fail at 19.
    EXPECT_EQ(compile().size(), 1u);
    options.days = 19;
    EXPECT_TRUE(compile().empty());

    options.block.gender = true;
    options.block.genderCode = {"002", codeNumber("GENC", "002"), "Male"};
    followGender(options);
    // The male gender and days lactating exclude each other: following the gender clears the days,
    // and ticking the days below clears the gender.
    EXPECT_FALSE(options.daysLactating);
    // RAM-9 and the five sires.
    EXPECT_EQ(compile().size(), 6u);
    tickDaysLactating(options, true);
    EXPECT_FALSE(options.block.gender);
    EXPECT_EQ(options.flags(), (std::array<std::uint8_t, 10>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(TabularPedigreeOptionsTest, TheListAskedForPrintsTheRowsCompiled)
{
    compile();
    reports::HeadlessReportHost host;
    printTabularPedigree(ctx(), host, options);
    ASSERT_TRUE(host.previewed());
    bool titled = false;
    // Items of other kinds give a null pointer here and are passed over.
    for (const auto& item : host.previewed()->pages.front().items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) titled = titled || t->text == "Tabular Pedigree List";
    EXPECT_TRUE(titled);
}

}  // namespace
}  // namespace vlk::test
