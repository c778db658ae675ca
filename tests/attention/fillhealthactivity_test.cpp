// The Medical categories' lists by health activity.
#include "attention/fillhealthactivity.h"

#include <gtest/gtest.h>

#include "attention/printdispatch.h"
#include "fillexaminationfixture.h"

namespace vlk::test {
namespace {

using attention::HealthFamily;

// Drives the health activity lists, in which the user picks activities per family and gets one
// list for each activity, one combined list, or one of all lactating animals. This host passes
// every preview on to the headless host and counts it, because several lists may print in one call
// while the work table keeps the last one's rows. The tests therefore check the count of previews
// for how many lists were printed and the table for what the last one held.
class CountingHost : public reports::HeadlessReportHost {
public:
    void preview(reports::PageDocument document, const std::string& procedure) override
    {
        HeadlessReportHost::preview(std::move(document), procedure);
        ++shown;
    }
    int shown = 0;
};

// Adds activities with their own code and description, which the base fixture's addActivity does
// not set, and entries tied to an activity by number. The tests number theirs from 6 up, since
// SetUp already uses 1 and 2.
class HealthActivityListTest : public ExaminationPrintTest {
protected:
    void activity(std::uint32_t number, const char* category, const char* code, const char* description)
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = codeNumber("AHAC", category);
        a.rec().ACTCODE = code;
        a.rec().ACTDESC = description;
        ASSERT_EQ(a->insert(), 0);
    }
    void entry(std::uint32_t animal, const char* code, std::uint32_t activity)
    {
        addEntry(animal, code, 0, [activity](dict::ADATT::Record& e) { e.AHNUMBER = activity; });
    }
    // Keeps the order of the rows, so a comparison checks the order as well as the animals.
    static std::vector<std::uint32_t> animals(const std::vector<dict::WRK1::Record>& rows)
    {
        std::vector<std::uint32_t> found;
        for (const auto& r : rows) found.push_back(r.ANIMNUMB);
        return found;
    }
    CountingHost counting_;
};

TEST_F(HealthActivityListTest, AFamilysQueueTakesItsRepeatedActivitiesTheFollowUpsEveryKinds)
{
    const auto add = [&](std::uint32_t n, const char* category, const char* code, const char* units) {
        activity(n, category, code, code);
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = n;
        // The record is fetched by its number first so that the update changes the activity just
        // inserted and keeps its other fields.
        ASSERT_EQ(a->fetch(dict::GUAHA::AHNUMBERK), 0);
        a.rec().REPUNITS = units;
        ASSERT_EQ(a->update(), 0);
    };
    add(7, "INO", "VAC2", "W");
    add(8, "INO", "VAC1", "M");
    add(9, "INO", "VAC3", "");    // no repeat unit
    add(10, "INO", "VAC4", "H");  // not a unit the lists take
    add(11, "FER", "SYN", "D");
    // Activity 8 comes before 7 because the queue follows the codes, VAC1 before VAC2, and not the
    // numbers. The blank and \"H\" units drop out.
    EXPECT_EQ(attention::FillActivityQueue(ctx(), HealthFamily::Inoculation), (std::vector<std::uint32_t>{8, 7}));
    const auto every = attention::FillActivityQueue(ctx(), HealthFamily::FollowUp);
    // The follow-up queue takes 7, 8 and 11 across two categories. The two activities from SetUp
    // have no repeat unit and stay out.
    EXPECT_EQ(every.size(), 3u);
    EXPECT_NE(std::find(every.begin(), every.end(), 11u), every.end());
}

TEST_F(HealthActivityListTest, EachChosenActivityInUsePrintsItsOwnListInCodeOrder)
{
    activity(7, "INO", "VAC2", "Pulpy kidney");
    activity(8, "INO", "VAC1", "Blue tongue");
    activity(9, "INO", "VAC3", "Anthrax");   // not chosen
    activity(6, "INO", "VAC0", "Rift valley");   // chosen, on no entry
    for (std::uint32_t n : {10u, 11u, 12u, 13u}) addEwe(n);
    entry(10, "INO", 7);
    entry(11, "INO", 8);
    entry(12, "INO", 7);
    entry(13, "INO", 9);
    print_.selected[14] = true;
    print_.activities[1] = {7, 8, 6};
    // Type 1 prints a separate list for each activity. Of the three chosen, VAC0 is on no entry
    // and prints nothing, so two previews are expected.
    print_.activityReportTypes[1] = 1;
    const auto result = attention::runPrintDispatch(ctx(), print_, counting_);
    EXPECT_EQ(result.ran, std::vector<int>{15});
    EXPECT_EQ(counting_.shown, 2);
    // The last list printed is the one of "VAC2".
    EXPECT_EQ(animals(workRows()), (std::vector<std::uint32_t>{10, 12}));
}

TEST_F(HealthActivityListTest, TheManagementListGivesAYoungAnimalsAgeInDays)
{
    activity(7, "INO", "VAC1", "Pulpy kidney");
    activity(8, "MNG", "TAG", "Ear tag");
    // The same column holds months on one list and days on the other. From 4 February 2023 to 10
    // March 2024 is 13 full months, or 365 + 35 = 400 days.
    addEwe(10, Date(), 1, Date::fromYmd(2023, 2, 4));   // 400 days old on 10 March 2024
    entry(10, "INO", 7);
    entry(10, "MNG", 8);
    print_.activities[1] = {7};
    print_.activities[2] = {8};
    attention::FillRun run{ctx(), print_, host_};
    ASSERT_EQ(attention::FillAttentionsByActivity(run, HealthFamily::Inoculation, codeNumber("ATTC", "INO"),
                                                  attention::LactationClass::All),
              1u);
    EXPECT_EQ(workRows()[0].AGEATLAMB, 13);
    ASSERT_EQ(attention::FillAttentionsByActivity(run, HealthFamily::Management, codeNumber("ATTC", "MNG"),
                                                  attention::LactationClass::All),
              1u);
    EXPECT_EQ(workRows()[0].AGEATLAMB, 400);
}

TEST_F(HealthActivityListTest, AnEndocrineFollowUpTakesTheEndocrineLayout)
{
    activity(7, "EDC", "PGF", "Prostaglandin");
    activity(8, "GEN", "DIP", "Dipping");
    addEwe(10);
    // The projected dry date feeds PRJWEANDATE and DAYSTOWEAN, which gives 10 days from 10 March.
    // These columns show that the endocrine layout was used.
    animal(10, [](dict::ADAMD::Record& r) { r.PROJDRYDATE = Date::fromYmd(2024, 3, 20); });
    entry(10, "FUA", 7);
    entry(10, "FUA", 8);
    print_.activities[4] = {7, 8};
    attention::FillRun run{ctx(), print_, counting_};
    // The result adds up the rows of both lists, one each, while the work table holds those of the
    // list printed last.
    EXPECT_EQ(attention::FillAttentionsFUA(run, codeNumber("ATTC", "FUA"), attention::LactationClass::All), 2u);
    EXPECT_EQ(counting_.shown, 2);
    // "PGF" prints last, in the endocrine layout.
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PRJWEANDATE, Date::fromYmd(2024, 3, 20));
    EXPECT_EQ(rows[0].DAYSTOWEAN, 10);
}

TEST_F(HealthActivityListTest, ACombinedListRowStandsForAllTheAnimalsChosenEntries)
{
    activity(7, "INO", "VAC2", "Pulpy kidney");
    activity(8, "INO", "VAC1", "Blue tongue");
    activity(9, "INO", "VAC3", "Anthrax");
    for (std::uint32_t n : {10u, 11u}) {
        addEwe(n);
        // The combined list takes animals with this status. Both ewes get it, so ewe 11 is left
        // out for her unchosen activity alone.
        animal(n, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "000"); });
    }
    entry(10, "INO", 7);
    addEntry(10, "INO", 0, [](dict::ADATT::Record& e) {
        e.AHNUMBER = 8;
        e.STRDATE = Date::fromYmd(2024, 2, 1);
        e.STRDUEDATE = Date::fromYmd(2024, 3, 5);
    });
    entry(11, "INO", 9);
    print_.selected[14] = true;
    print_.activities[1] = {7, 8};
    const auto result = attention::runPrintDispatch(ctx(), print_, counting_);   // no report type: combined
    EXPECT_EQ(result.ran, std::vector<int>{15});
    EXPECT_EQ(counting_.shown, 1);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ANIMNUMB, 10u);
    // The activities are named in the order 7, 8 and not by code, unlike the separate lists, which
    // print VAC1 first.
    EXPECT_EQ(rows[0].RWFIELD01, "Selected for: VAC2; VAC1");
    EXPECT_EQ(rows[0].STRDUEDATE, Date::fromYmd(2024, 3, 5));   // the earlier due entry's

    // The start begins at the latest date so that an entry can lower it. The second entry's 1
    // February would lower it further if it were counted.
    Date first = Date::fromYmd(9999, 12, 31), last;
    const auto listed = attention::listedActivities(ctx(), codeNumber("ATTC", "INO"), {7, 8});
    attention::GetSelectedActivities(ctx(), 10, listed, first, last);
    // Only the first entry met widens the period.
    EXPECT_EQ(first, Date::fromYmd(2024, 3, 1));
}

TEST_F(HealthActivityListTest, TheLactatingEndocrineListTakesEveryLactatingAnimal)
{
    activity(7, "EDC", "PGF", "Prostaglandin");
    for (std::uint32_t n : {12u, 13u}) {
        addEwe(n);
        // Ewes 12 and 13 are lactating but get no in-herd status, while ewe 10 gets the status and
        // is not set as lactating. That way types 3 and 2 give lists with no animal in common.
        animal(n, [](dict::ADAMD::Record& r) { r.LACTSTATUS = 1; });
    }
    addEwe(10);
    animal(10, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "000"); });
    entry(10, "EDC", 7);
    entry(13, "EDC", 7);
    print_.selected[16] = true;
    print_.activities[3] = {7};
    print_.activityReportTypes[3] = 3;
    attention::runPrintDispatch(ctx(), print_, counting_);
    auto rows = workRows();
    ASSERT_EQ(animals(rows), (std::vector<std::uint32_t>{12, 13}));
    // Ewe 12 has no entry and is listed all the same, with nothing in the selection text. Ewe 10
    // has an entry but is missing, so on this list the entry does not decide who appears.
    EXPECT_EQ(rows[0].RWFIELD01, "");
    EXPECT_EQ(rows[1].RWFIELD01, "Selected for: PGF");
    print_.activityReportTypes[3] = 2;
    attention::runPrintDispatch(ctx(), print_, counting_);
    // Type 2 goes by the entries again. Ewe 13 has one for the same activity but lacks the status
    // given to ewe 10.
    EXPECT_EQ(animals(workRows()), (std::vector<std::uint32_t>{10}));
}

}  // namespace
}  // namespace vlk::test
