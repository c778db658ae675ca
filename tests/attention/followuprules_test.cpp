/*
 * Checks which follow-ups, mastitis cases and vet cases the compile step turns into attention
 * entries. The tests insert activities, health records, treatments and udder examinations straight
 * into the tables, set choices_, call compile() with the category codes and read the entries back.
 * A health record points to its activity through AHNUMBER, while treatments and udder examinations
 * point to their health record through AILNUMB, so these numbers must agree for a rule to find its
 * way from one to the other.
 */
#include <gtest/gtest.h>

#include "attention/attentionfixture.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/GUSER02A.h"

namespace vlk::test {
namespace {

class FollowUpRulesTest : public AttentionTest {
protected:
    void addActivity(std::uint32_t number, const char* category)
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = codeNumber("AHAC", category);
        a.rec().ACTCODE = "A" + std::to_string(number);
        ASSERT_EQ(a->insert(), 0);
    }
    // By default the record has type "N" and an empty date, so it asks for no follow-up of its
    // own. The lactation is fixed at 1.
    void addRecord(std::uint32_t record, std::uint32_t animal, std::uint32_t activity, Date on, const char* type = "N",
                   Date followUp = Date())
    {
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = record;
        m.rec().ANIMNUMB = animal;
        m.rec().LACTNUMB = 1;
        m.rec().AHNUMBER = activity;
        m.rec().AILDATE = on;
        m.rec().FUPTYPE = type;
        m.rec().FUPDATE = followUp;
        ASSERT_EQ(m->insert(), 0);
    }
};

TEST_F(FollowUpRulesTest, FollowUpsInTheWindowOfTheChosenActivitiesAreListedEach)
{
    addActivity(1, "GEN");
    addActivity(2, "GEN");
    addEwe(10);
    // Records 1 and 2 sit exactly on the last and first day of the window, so both ends count.
    // Record 3 has a date inside it but type "N", and record 5 falls one day late.
    addRecord(1, 10, 1, Date::fromYmd(2024, 2, 1), "E", choices_.end);
    addRecord(2, 10, 1, Date::fromYmd(2024, 2, 2), "R", choices_.start);
    addRecord(3, 10, 1, Date::fromYmd(2024, 2, 3), "N", choices_.start);
    addRecord(4, 10, 2, Date::fromYmd(2024, 2, 4), "E", choices_.start);   // not chosen
    addRecord(5, 10, 1, Date::fromYmd(2024, 2, 5), "E", choices_.end.addDays(1));
    choices_.followUpActivities = {1};
    compile({"FUA", "FUM"});
    const auto found = entries("FUA");
    // Both entries belong to ewe 10 and are not merged. The one due last comes first, so the order
    // is not that of the due dates.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].STRDUEDATE, choices_.end);
    EXPECT_EQ(found[1].STRDUEDATE, choices_.start);
    EXPECT_EQ(found[0].AHNUMBER, 1u);
    EXPECT_TRUE(entries("FUM").empty()) << "no dispensary item chosen";
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(FollowUpRulesTest, ATreatmentsFollowUpNamesItsItemActivityAndTime)
{
    addActivity(1, "GEN");
    addEwe(10);
    addEwe(11, Date::fromYmd(2023, 9, 1), 2);
    // Neither record carries a follow-up, so the dates can come only from the treatments below.
    // Ewe 11 is in flock 2 and drops out through choices_.flock.
    addRecord(1, 10, 1, Date::fromYmd(2024, 2, 1));
    addRecord(2, 11, 1, Date::fromYmd(2024, 2, 1));
    auto t = ctx().access<dict::ADMED01B>();
    for (std::uint32_t record : {1u, 2u}) {
        t->clear();
        t.rec().TRTNUMB = record;
        t.rec().AILNUMB = record;
        t.rec().DPENNUMB = 8;
        t.rec().FUPDATE = Date::fromYmd(2024, 3, 10);
        t.rec().FUPTIME = Time::fromHms(9, 30);
        ASSERT_EQ(t->insert(), 0);
    }
    choices_.followUpItems = {8};
    choices_.flock = 1;
    compile({"FUM"});
    const auto found = entries("FUM");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ANIMNUMB, 10u);
    EXPECT_EQ(found[0].DPENNUMB, 8u);
    // The treatment was stored without an activity; the number is reached through its health
    // record.
    EXPECT_EQ(found[0].AHNUMBER, 1u);
    EXPECT_EQ(found[0].STRDUETIME, Time::fromHms(9, 30));
}

TEST_F(FollowUpRulesTest, MastitisCountsWhileTheLatestUdderExaminationStillShowsIt)
{
    addActivity(1, "MAS");
    const auto udder = [&](std::uint32_t record, Date on, const char* right) {
        auto u = ctx().access<dict::ADMED01C>();
        u->clear();
        u.rec().AILNUMB = record;
        u.rec().MASTDATE = on;
        u.rec().RFQSTATUS = right;
        u.rec().LFQSTATUS = "H";
        ASSERT_EQ(u->insert(), 0);
    };
    for (std::uint32_t ewe : {10u, 11u}) {
        addEwe(ewe);
        animal(ewe, [](auto& r) { r.LACTSTATUS = 1; });
        addRecord(ewe, ewe, 1, Date::fromYmd(2024, 3, 5));
        udder(ewe, Date::fromYmd(2024, 3, 5), "M");
    }
    // Ewe 11 had the same "M" as ewe 10 on 5 March, but this later "H" replaces it and she is no
    // longer listed.
    udder(11, Date::fromYmd(2024, 3, 12), "H");
    addEwe(12);
    animal(12, [](auto& r) { r.VETSTATUS = 1; });
    compile({"MAS", "MED"});
    const auto found = entries("MAS");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].ANIMNUMB, 10u);
    EXPECT_EQ(found[0].STRDUEDATE, Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(found[0].ENDDUEDATE, Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(animalsOf("MED"), std::vector<std::uint32_t>{12});
}

}  // namespace
}  // namespace vlk::test
