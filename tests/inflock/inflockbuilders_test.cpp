// The three in-flock builders on one flock: who is listed, what the counts
// say, what a row holds, the flock/breed without parameters, and two lists
// of one kind built side by side.
#include "inflock/inflockbuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER03A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/generated/WRKTAB04.h"
#include "dictionary/generated/WRKTAB14.h"
#include "inflockfixture.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::inflock;

// The tests build lists from one flock, mostly each into a DataContext of its own, and read them
// back from that context's work table: WRKTAB03 for females, WRKTAB04 for males, WRKTAB14 for
// every animal.
class InFlockBuilders : public InFlockTest {
protected:
    // Identities of a context's rows of `Tag`, in identity order.
    template <class Tag>
    std::vector<std::string> identities(DataContext& in, KeyId byIdentity)
    {
        std::vector<std::string> out;
        auto t = in.access<Tag>();
        // The record is cleared and the order chosen before the first next(), which then walks the
        // table by identity until it returns nonzero. The expected lists in the tests rely on that
        // order.
        t->clear();
        t->setOrder(byIdentity);
        while (t->next() == 0) out.push_back(std::string(clip(t.rec().IDENNUMB)));
        return out;
    }
    std::vector<std::string> females(DataContext& in) { return identities<dict::WRKTAB03>(in, dict::WRK3::IDENNUMBK); }
    std::vector<std::string> males(DataContext& in) { return identities<dict::WRKTAB04>(in, dict::WRK4::IDENNUMBK); }
    std::vector<std::string> all(DataContext& in) { return identities<dict::WRKTAB14>(in, dict::WRKE::IDENNUMBK); }

    // A mixed flock: ewes in and out of the flock, a spayed ewe, rams, a
    // wether and an intersex animal.
    void mixedFlock()
    {
        // Of these ten animals the female list takes E01, E02, E03 and E05, and the male list R07
        // and W08. The list of all adds the spayed E04. E06, X09 and R10 appear on none.
        addEwe(1, "E01", daysAgo(900), daysAgo(30), [](auto& r) { r.LACTSTATUS = 1; });
        addEwe(2, "E02", daysAgo(900), daysAgo(200), [&](auto& r) {
            r.PREGSTATUS = 1;
            r.EXPCALFDATE = today.addDays(40);
        });
        addEwe(3, "E03", daysAgo(300));
        addEwe(4, "E04", daysAgo(900), Date(), {}, "003");   // spayed
        addSheep(5, 1, "DOP", "E05", "001", "000");          // in the flock by the other code
        addSheep(6, 1, "DOP", "E06", "001", "011");          // died
        addRam(7, "R07", daysAgo(800));
        addRam(8, "W08", daysAgo(800), "004");
        addSheep(9, 1, "DOP", "X09", "005");                 // neither
        addSheep(10, 1, "DOP", "R10", "002", "012");         // sold
    }
};

// A flock of more than 65,535 ewes is counted whole: the counts beside the
// list agree with its rows.
TEST_F(InFlockBuilders, TheCountsOfAFlockPast65535EwesAgreeWithTheList)
{
    // Two more than a 16-bit number can hold: a count kept in 16 bits would wrap round to 1.
    constexpr std::uint32_t kEwes = 65537;
    {
        // One scope puts all the inserts into a single commit, which must succeed before the list
        // is built.
        WriteScope scope(ctx());
        for (std::uint32_t n = 1; n <= kEwes; ++n) addSheep(n, 1, "DOP", "E" + std::to_string(n), "001", "000");
        // The one ram makes 65,538 rows, so the row count and the female count differ and cannot
        // be mixed up unnoticed.
        addSheep(kEwes + 1, 1, "DOP", "R1", "002", "000");
        ASSERT_EQ(scope.commit(), 0);
    }
    DataContext list(db(), errors_);
    const BuildResult a = BuildInFlockAnimalBrowse(list, {}, today);
    EXPECT_EQ(a.rows, kEwes + 1);
    EXPECT_EQ(a.counts.females, kEwes);
    EXPECT_EQ(a.counts.males, 1);
}

TEST_F(InFlockBuilders, TheAllAnimalListIsTheFemaleAndMaleListsAndTheSpayedEwes)
{
    mixedFlock();
    // A context for each list, so that the three can be compared after all are built.
    DataContext femaleList(db(), errors_), maleList(db(), errors_), allList(db(), errors_);
    const BuildResult f = BuildInFlockFemaleBrowse(femaleList, {}, today);
    const BuildResult m = BuildInFlockMaleBrowse(maleList, {}, today);
    const BuildResult a = BuildInFlockAnimalBrowse(allList, {}, today);

    // The spayed ewe breeds no more: she stands on the list of every animal only.
    EXPECT_EQ(females(femaleList), (std::vector<std::string>{"E01", "E02", "E03", "E05"}));
    EXPECT_EQ(males(maleList), (std::vector<std::string>{"R07", "W08"}));
    EXPECT_EQ(all(allList), (std::vector<std::string>{"E01", "E02", "E03", "E04", "E05", "R07", "W08"}));

    EXPECT_EQ(f.rows, 4);
    // Traced through: 4 females, 5 with the spayed ewe, and 2 males make the 7 rows of the whole
    // list.
    EXPECT_EQ(f.counts.females, f.rows);
    EXPECT_EQ(a.counts.females, f.rows + 1);
    EXPECT_EQ(a.counts.males, m.rows);
    EXPECT_EQ(a.counts.females + a.counts.males, a.rows);
    EXPECT_EQ(f.counts.lactating, 1);
    EXPECT_EQ(f.counts.pregnant, 1);
    // The spayed ewe is neither lactating nor pregnant, so she raises the number of females but
    // not these two counts.
    EXPECT_EQ(a.counts.lactating, f.counts.lactating);
    EXPECT_EQ(a.counts.pregnant, f.counts.pregnant);
    EXPECT_EQ(allList.access<dict::WRKTAB14>()->recordCount(), a.rows);
}

TEST_F(InFlockBuilders, AFlockBreedWithoutParametersIsListedCountedAndWarnedOnce)
{
    // Flock 2 is added without parameters for the breed MER, which the two ewes below belong to.
    addFlock(2, "Kareeberg");
    addEwe(1, "E01", daysAgo(900), daysAgo(200));                           // overdue, flock 1
    addEwe(2, "M02", daysAgo(900), daysAgo(200), [](auto& r) { r.LACTSTATUS = 1; }, "001", 2, "MER");
    addEwe(3, "M03", daysAgo(900), daysAgo(200), {}, "001", 2, "MER");
    addRam(4, "R04", daysAgo(800));

    DataContext list(db(), errors_);
    const BuildResult f = BuildInFlockFemaleBrowse(list, {}, today);
    EXPECT_EQ(females(list), (std::vector<std::string>{"E01", "M02", "M03"}));
    EXPECT_EQ(f.rows, 3);
    EXPECT_EQ(f.counts.lactating, 1);
    // M02 and M03 share the flock and breed without parameters, yet there is one warning: it goes
    // by the pair, not by the animal.
    ASSERT_EQ(f.warnings.size(), 1u);
    // rfind() with position 0 can match at the start alone, so this tests the beginning of the
    // text and leaves the rest open.
    EXPECT_EQ(f.warnings[0].rfind("Unable to read Flock/Breed Parameter record for: 2/MER\r", 0), 0u) << f.warnings[0];
    // Only the checks of the animals without parameters are left out.
    EXPECT_EQ(problemRows(list), (std::vector<std::string>{"D:E01", "F:E01"}));

    DataContext allList(db(), errors_);
    const BuildResult a = BuildInFlockAnimalBrowse(allList, {}, today);
    EXPECT_EQ(a.counts.females, 3);
    EXPECT_EQ(a.counts.males, 1);
    ASSERT_EQ(a.warnings.size(), 1u);
    // The two builders word this differently: here "Read", "Parameter" and "Record" are
    // capitalised, so the texts cannot be shared between the checks.
    EXPECT_EQ(a.warnings[0].rfind("Unable to Read Flock/Breed Parameter Record for: 2/MER\r", 0), 0u);

    // Told only after the build's scope has ended.
    tellBuildWarnings(port_, f);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Warning);
    // A message waits for the user, so no transaction may be open while it is shown.
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

TEST_F(InFlockBuilders, OnceTheDayIsStampedNoCheckRunsAndNoParameterIsRead)
{
    addFlock(2, "Kareeberg");
    addEwe(1, "E01", daysAgo(900), daysAgo(200));
    addEwe(2, "M02", daysAgo(900), daysAgo(200), {}, "001", 2, "MER");
    // The stamp has to be there before the build, which looks at it to decide whether the checks
    // run.
    setProblemDate(today);
    DataContext list(db(), errors_);
    const BuildResult f = BuildInFlockFemaleBrowse(list, {}, today);
    EXPECT_FALSE(f.problemsChecked);
    EXPECT_EQ(f.problems, 0);
    // M02 has no parameters and would give a warning if they were read; the empty list shows that
    // they were not.
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_TRUE(problemRows(list).empty());
    EXPECT_EQ(f.rows, 2);
}

TEST_F(InFlockBuilders, TheFilterNarrowsTheListButNeverAddsAnAnimalOutOfTheFlock)
{
    mixedFlock();
    // Ewe 3 alone gets lactation 4, so the filter below has exactly one match.
    animal(3, [](auto& r) { r.LACTNUMB = 4; });
    common::AnimalFilter lactation;
    // The same index is used in both arrays: SELFILCAT switches the criterion on and SYSFILNUM
    // holds the value to match.
    lactation.SELFILCAT[21] = 1;   // lactation number
    lactation.SYSFILNUM[21] = 4;
    DataContext list(db(), errors_);
    BuildInFlockFemaleBrowse(list, lactation, today);
    EXPECT_EQ(females(list), (std::vector<std::string>{"E03"}));

    common::AnimalFilter dead;
    dead.SELFILCAT[2] = 1;   // in-flock status
    // E06 carries this very code, but she is out of the flock. A filter is applied on top of that
    // rule, so nothing is listed.
    dead.SYSFILNUM[2] = codeNumber("CANC", "011");
    // Built into the same context as before: the row of E03 must be gone as well.
    BuildInFlockFemaleBrowse(list, dead, today);
    EXPECT_TRUE(females(list).empty());
}

TEST_F(InFlockBuilders, RowsCarryPedigreeGroupsCodesScoresAndSemen)
{
    addRam(7, "R07", daysAgo(731));
    addEwe(8, "D08", daysAgo(2000), daysAgo(700));
    addEwe(1, "E01", Date::fromYmd(2021, 2, 1), daysAgo(150), [](auto& r) {
        r.LACTNUMB = 2;
        // 5, 31 and 32 are numbers of rows inserted further down; the list must show their code or
        // text instead.
        r.BRDGNUMB = 5;
        r.WISA = 31;
        r.BLACKMARK2 = 32;
        // The mastitis ailment below finds the left half "M", which must replace this "A" on the
        // list.
        r.LFQSTATUS = "A";
    });
    addPedigree(1, 7, 8);
    // Two scores: the later one, 35 of 10 days ago, is expected. The row shows it with one
    // decimal, 3.5.
    addConditionScore(1, daysAgo(90), 25);
    addConditionScore(1, daysAgo(10), 35);
    // Entered under lactation 2, the same as the ewe's, since ailments of another lactation do not
    // mark the halves.
    addAilment(1, 2, daysAgo(5), "MAS", "H", "M");
    auto g = ctx().access<dict::HDATA04A>();
    // Each record is cleared before it is filled, so that no field keeps a value from an earlier
    // use.
    g->clear();
    g.rec().GROUPNUMB = 5;
    g.rec().GROUPCODE = "BG-SPRING";
    ASSERT_EQ(g->insert(), 0);
    auto u = ctx().access<dict::GUSER01A>();
    for (auto [number, category, code, text] : {std::tuple{31, "WIA", "K12", "Camp 12"},
                                                  std::tuple{32, "CMT", "C01", "Kicks at milking"}}) {
        u->clear();
        u.rec().UCNUMBER = static_cast<std::uint16_t>(number);
        u.rec().CATEGORY = category;
        u.rec().USERCODE = code;
        u.rec().UCDESCRIP = text;
        ASSERT_EQ(u->insert(), 0);
    }
    auto agent = ctx().access<dict::GUSER03A>();
    agent->clear();
    agent.rec().AGTNUMB = 1;
    agent.rec().SEMAGENT = "AG1";
    ASSERT_EQ(agent->insert(), 0);
    auto stock = ctx().access<dict::ADCSS01A>();
    stock->clear();
    stock.rec().ANIMNUMB = 7;
    // 1250 units with two decimals are 12.50.
    stock.rec().SEMSTOCK = Decimal::fromUnits(1250, 2);
    ASSERT_EQ(stock->insert(), 0);
    auto purchase = ctx().access<dict::ADCSS03A>();
    for (int i = 1; i <= 3; ++i) {
        purchase->clear();
        purchase.rec().ANIMNUMB = 7;
        purchase.rec().AGTNUMB = 1;
        purchase.rec().PURCDATE = daysAgo(100 * i);
        // Three purchases of 10, 20 and 30 make the 60 expected on the ram's row; a builder that
        // took one purchase alone would show less.
        purchase.rec().QNTDELIVERED = static_cast<std::uint16_t>(10 * i);
        ASSERT_EQ(purchase->insert(), 0);
    }

    DataContext femaleList(db(), errors_), maleList(db(), errors_), allList(db(), errors_);
    BuildInFlockFemaleBrowse(femaleList, {}, today);
    BuildInFlockMaleBrowse(maleList, {}, today);
    BuildInFlockAnimalBrowse(allList, {}, today);

    auto w3 = femaleList.access<dict::WRKTAB03>();
    w3->clear();
    w3.rec().ANIMNUMB = 1;
    // fetch() looks up by the key field set just before, and 0 means that the row was found.
    ASSERT_EQ(w3->fetch(dict::WRK3::ANIMNUMBK), 0);
    // A reference into the accessor's own record, so w3 must not be moved to another row while f
    // is in use.
    const dict::WRK3::Record& f = w3.rec();
    EXPECT_EQ(f.SIREIDEN, "R07");
    EXPECT_EQ(f.DAMIDEN, "D08");
    EXPECT_EQ(f.BGCODE, "BG-SPRING");
    EXPECT_EQ(f.WIA, "K12");
    // The first mark was not set and stays empty; the second shows the description of its code,
    // not the code itself as WIA does.
    EXPECT_EQ(f.COMBLK01, "");
    EXPECT_EQ(f.COMBLK02, "Kicks at milking");
    EXPECT_EQ(f.CONDSCORE, Decimal::fromUnits(35, 1));
    EXPECT_EQ(f.DAMAGE, "3:04");
    // The list holds a letter here, where the flock's record has a number.
    EXPECT_EQ(f.LACTSTATUS, "D");
    EXPECT_EQ(f.LFQSTATUS, "M");

    auto w4 = maleList.access<dict::WRKTAB04>();
    w4->clear();
    w4.rec().ANIMNUMB = 7;
    ASSERT_EQ(w4->fetch(dict::WRK4::ANIMNUMBK), 0);
    EXPECT_EQ(w4.rec().SEMSTOCK, Decimal::fromUnits(1250, 2));
    EXPECT_EQ(w4.rec().QNTDELIVERED, 60u);
    EXPECT_EQ(w4.rec().SIREAGE, "24.0m");

    auto we = allList.access<dict::WRKTAB14>();
    we->clear();
    we.rec().ANIMNUMB = 7;
    ASSERT_EQ(we->fetch(dict::WRKE::ANIMNUMBK), 0);
    // The list of all shows the gender as its code, 002 for the ram and 001 for the ewe.
    EXPECT_EQ(we.rec().GENDER, "002");
    EXPECT_EQ(we.rec().QNTDELIVERED, 60u);
    EXPECT_EQ(we.rec().PREGSTATUS, "");
    // The accessor is used again for the ewe: the key is overwritten and the fetch brings in her
    // row.
    we.rec().ANIMNUMB = 1;
    ASSERT_EQ(we->fetch(dict::WRKE::ANIMNUMBK), 0);
    EXPECT_EQ(we.rec().GENDER, "001");
    EXPECT_EQ(we.rec().ANIMAGE, "3:04");
    EXPECT_EQ(we.rec().COMBLK02, "Kicks at milking");
    // A ewe has no semen stock, and her row shows 0.00 rather than the ram's 12.50.
    EXPECT_EQ(we.rec().SEMSTOCK, Decimal::fromUnits(0, 2));
}

TEST_F(InFlockBuilders, TwoListsOfOneKindKeepTheirOwnRows)
{
    mixedFlock();
    DataContext first(db(), errors_), second(db(), errors_);
    common::AnimalFilter lactating;
    // Here the value to match stands in SELFILSTS, again at the index of its switch. E01 is the
    // one lactating ewe of the mixed flock.
    lactating.SELFILCAT[17] = 1;   // lactation status
    lactating.SELFILSTS[17] = 1;
    BuildInFlockFemaleBrowse(first, lactating, today);
    BuildInFlockFemaleBrowse(second, {}, today);
    EXPECT_EQ(females(first), (std::vector<std::string>{"E01"}));
    // The four females of the mixed flock, while the first list keeps its single row.
    EXPECT_EQ(females(second).size(), 4u);
    BuildInFlockFemaleBrowse(second, {}, today);   // a refresh of one leaves the other alone
    EXPECT_EQ(females(first), (std::vector<std::string>{"E01"}));
}

// A flock of more animals than one read lock is held for lists every ewe;
// built again, the list is the flock as it stands then, not the old rows
// and the new.
TEST_F(InFlockBuilders, AFlockReadUnderManyReadLocksListsEveryEweOnceEachBuild)
{
    constexpr std::uint32_t ewes = 600;
    {
        WriteScope flock(ctx());
        // Adding 1000 gives each identity four digits, so the order of the text is the order of
        // the numbers. With E1 to E600, E10 would stand before E2, and the first and last rows
        // checked below would differ.
        for (std::uint32_t n = 1; n <= ewes; ++n) addEwe(n, "E" + std::to_string(1000 + n), daysAgo(900), daysAgo(30));
        ASSERT_EQ(flock.commit(), 0);
    }
    // This list is built in the fixture's own context, the one that also wrote the flock.
    EXPECT_EQ(BuildInFlockFemaleBrowse(ctx(), {}, today).rows, ewes);
    const auto listed = females(ctx());
    ASSERT_EQ(listed.size(), ewes);
    EXPECT_EQ(listed.front(), "E1001");
    EXPECT_EQ(listed.back(), "E1600");
    addSheep(ewes + 1, 1, "DOP", "E1601", "001", "011");   // died: not listed
    // Ewe 300 was on the first list and now has the code for died. With the new E1601 left out
    // too, 600 ewes become 599.
    animal(300, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "011"); });
    EXPECT_EQ(BuildInFlockFemaleBrowse(ctx(), {}, today).rows, ewes - 1);
    // Counted from the table itself: rows left over from the first build would make it larger than
    // the reported number.
    EXPECT_EQ(females(ctx()).size(), ewes - 1);
}

}  // namespace
}  // namespace vlk::test
