// The post-partum batch's statistics: the posted rows counted clean, for a
// recheck at the next visit or after days, the findings of the animals not
// clean per code; the print's result; and the menu's rows from the stored
// examinations of a period.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <tuple>

#include "reports/captionvalues.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/reportfixture.h"
#include "reports/analyses/ppebatchstatistics.h"
#include "runtime/workerprogress.h"
#include "support/runninghere.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kPpeBatchToday = Date::fromYmd(2026, 12, 19);
const Date kVisit = Date::fromYmd(2026, 12, 1);

class PPEBatchStatistics : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        userCode(11, "UT1", "Uterus infected");
        userCode(12, "OV2", "Ovary cystic");
        userCode(13, "OV1", "Ovary active");
        userCode(14, "CL9", "Corpus luteum");
        userCode(15, "CL1", "Corpus luteum regressing");
    }
    void userCode(std::uint16_t number, const char* code, const char* description)
    {
        auto u = ctx().access<dict::GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = number;
        u.rec().CATEGORY = "PPES";
        u.rec().USERCODE = code;
        u.rec().UCDESCRIP = description;
        ASSERT_EQ(u->insert(), 0);
    }
    // A posted row of an animal on file.
    dict::WRK2::Record& row(std::uint32_t animal, const char* result, std::uint8_t days = 0)
    {
        addAnimal(animal, "E" + std::to_string(animal), "001");
        rows_.emplace_back();
        dict::WRK2::Record& r = rows_.back();
        r.INTNUMB = animal;
        r.IDENNUMB = "E" + std::to_string(animal);
        r.PPRESULT = result;
        r.DAYSPPR = days;
        r.POSTED = 1;
        return r;
    }
    void store()
    {
        auto w = ctx().access<dict::WRKTAB02>();
        for (const dict::WRK2::Record& r : rows_) {
            w->clear();
            w.rec() = r;
            ASSERT_EQ(w->insert(), 0);
        }
        rows_.clear();
    }
    std::deque<dict::WRK2::Record> rows_;
};

TEST_F(PPEBatchStatistics, WithoutAPostedRowNothingIsPrinted)
{
    row(1, "C").POSTED = 0;
    store();
    EXPECT_EQ(PrtPPEBatchExaminationStatistics(ctx(), host_, kVisit, std::nullopt, kPpeBatchToday), 0);
    EXPECT_FALSE(host_.previewed());
    EXPECT_EQ(port_.lastMessage().text, "There is not any Animals whose PP results were Posted.\rFirst Post the PP "
                                        "Results before an Analysis can be Printed!");
}

TEST_F(PPEBatchStatistics, CountsTheCleanTheRechecksAndTheFindingsOfTheAnimalsNotClean)
{
    dict::WRK2::Record& clean = row(1, "C");
    clean.UTERUSSTS = 11;   // counted nowhere: she is clean
    row(2, "1", 7).UTERUSSTS = 11;
    dict::WRK2::Record& two = row(3, "2", 14);
    two.LOVARYSTS = 12;
    two.ROVARYSTS = 13;
    two.LOCLSTS = 14;
    two.ROCLSTS = 15;
    row(4, "1", 7).LOVARYSTS = 12;
    row(5, "R");
    row(6, "R").POSTED = 2;   // refused: not in the statistics
    // On the list but gone from the file: examined, and told.
    dict::WRK2::Record& gone = rows_.emplace_back();
    gone.INTNUMB = 99;
    gone.IDENNUMB = "GONE";
    gone.PPRESULT = "R";
    gone.POSTED = 1;
    store();

    const PPEStatistics s = compilePPEStatistics(ctx());
    EXPECT_EQ(s.examined, 6u);
    EXPECT_EQ(s.clean, 1u);
    EXPECT_EQ(s.nextVisit, 1u);
    EXPECT_EQ(s.rechecks, (std::map<std::uint8_t, std::uint32_t>{{7, 2}, {14, 1}}));
    EXPECT_EQ(port_.lastMessage().text.rfind("Unable to Master Animal record for: GONE\r", 0), 0u);

    host_.userPrints(false);
    EXPECT_EQ(PrtPPEBatchExaminationStatistics(ctx(), host_, kVisit, std::nullopt, kPpeBatchToday), 1);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Post Partum Examination Statistics"), nullptr);
    EXPECT_NE(findText(page, "Post Partum Statistics Applicable to the Examination on 01/12/2026"), nullptr);
    EXPECT_EQ(valueAfter(page, "Animals Examined :-"), "6");
    EXPECT_EQ(valueAfter(page, "Clean Animals :-"), "1");
    EXPECT_EQ(valueAfter(page, "Re-Check (Next Visit) :-"), "1");
    EXPECT_EQ(valueAfter(page, "Re-Check (After 7 Days) :-"), "2");
    EXPECT_EQ(valueAfter(page, "Re-Check (After 14 Days) :-"), "1");
    EXPECT_LT(findText(page, "Re-Check (After 7 Days) :-")->y, findText(page, "Re-Check (After 14 Days) :-")->y);
    // The uterus once (the clean ewe's not counted); ovaries by code, the
    // left one twice and its right blank.
    EXPECT_EQ(valueAfter(page, "Uterus infected"), "1");
    EXPECT_EQ(valueAfter(page, "Ovary cystic"), "2");
    EXPECT_EQ(valueAfter(page, "Ovary active"), "1");
    EXPECT_LT(findText(page, "OV1")->y, findText(page, "OV2")->y);
    // A right ovary's count stands under its head, the left one's blank.
    const TextItem* right = findText(page, "Ovary active");
    for (const TextItem* t : textsOf(page)) {
        if (t != right && std::abs(t->y - right->y) < 0.01 && t->x > right->x) {
            EXPECT_GT(t->x, findText(page, "Right Ovary")->x - 5) << t->text;
        }
    }
    // Corpus luteum by its number, not its code.
    EXPECT_LT(findText(page, "CL9")->y, findText(page, "CL1")->y);
    EXPECT_EQ(findText(page, "Follicle Status Dissection"), nullptr);

    host_.userPrints(true);
    EXPECT_EQ(PrtPPEBatchExaminationStatistics(ctx(), host_, kVisit, kPpeBatchToday, kPpeBatchToday), 0);
    EXPECT_NE(findText(previewed().pages.at(0),
                       "Post Partum Statistics Applicable to Examinations from 01/12/2026 to 19/12/2026"),
              nullptr);
}

TEST_F(PPEBatchStatistics, WithoutFindingsTheReportEndsAfterTheCounts)
{
    row(1, "R");
    store();
    EXPECT_EQ(PrtPPEBatchExaminationStatistics(ctx(), host_, kVisit, std::nullopt, kPpeBatchToday), 1);
    EXPECT_EQ(previewed().pages.size(), 1u);
    EXPECT_EQ(findText(previewed().pages.at(0), "Uterus Status Dissection"), nullptr);
}

// The batch's rows are counted through the window's runner, its bar spanning
// them: a Cancel part way prints nothing and leaves the statistics unprinted.
TEST_F(PPEBatchStatistics, TheBatchsCountRunsThroughTheWindowsRunner)
{
    for (std::uint32_t n = 1; n <= 5; ++n) row(n, n % 2 ? "C" : "R");
    store();
    EXPECT_EQ(PrtPPEBatchExaminationStatistics(ctx(), host_, kVisit, std::nullopt, kPpeBatchToday,
                                               runningHereUntil(ctx(), 3)),
              1);
    EXPECT_FALSE(host_.previewed());
    int span = 0;
    host_.userPrints(true);
    EXPECT_EQ(PrtPPEBatchExaminationStatistics(ctx(), host_, kVisit, std::nullopt, kPpeBatchToday,
                                               runningHereUntil(ctx(), 0, &span)),
              0);
    EXPECT_EQ(span, 6);
    EXPECT_EQ(valueAfter(previewed().pages.at(0), "Animals Examined :-"), "5");
}

class PPEMenuRows : public PPEBatchStatistics {
protected:
    void SetUp() override
    {
        PPEBatchStatistics::SetUp();
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = 5;
        a.rec().AHACODE = codeNumber("AHAC", "PPE");
        a.rec().ACTCODE = "PPE";
        ASSERT_EQ(a->insert(), 0);
    }
    void examined(std::uint32_t ail, std::uint32_t animal, Date on, std::uint32_t activity,
                  std::initializer_list<std::tuple<Date, std::uint8_t, std::uint16_t>> exams)
    {
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = ail;
        m.rec().ANIMNUMB = animal;
        m.rec().AILDATE = on;
        m.rec().AHNUMBER = activity;
        ASSERT_EQ(m->insert(), 0);
        auto e = ctx().access<dict::ADMED01F>();
        for (const auto& [date, recheck, uterus] : exams) {
            e->clear();
            e.rec().PPENUMB = ail * 10 + static_cast<std::uint32_t>(date.count() % 10);
            e.rec().AILNUMB = ail;
            e.rec().EXAMDATE = date;
            e.rec().RECHECK = recheck;
            e.rec().PPRDAYS = recheck ? 7 : 0;
            e.rec().UTERUSSTS = uterus;
            ASSERT_EQ(e->insert(), 0);
        }
    }
    std::vector<dict::WRK2::Record> workRows()
    {
        std::vector<dict::WRK2::Record> out;
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w->setOrder(dict::WRK2::INTNUMBK);
        while (w->next() == 0) out.push_back(w.rec());
        return out;
    }
};

TEST_F(PPEMenuRows, AnAnimalEntersOnceWithHerEarliestActivityAndItsLatestExamination)
{
    ASSERT_EQ(postPartumActivity(ctx()), 5u);
    addAnimal(1, "E1", "001");
    addAnimal(2, "E2", "001");
    {
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = 2;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().LASTCALFDATE = Date::fromYmd(2026, 11, 20);
        ASSERT_EQ(a->update(), 0);
    }
    const Date d1 = Date::fromYmd(2026, 11, 10), d2 = Date::fromYmd(2026, 11, 25);
    examined(1, 1, d1, 5, {{d1, 1, 11}, {d1.addDays(3), 0, 0}});
    examined(2, 1, d2, 5, {{d2, 1, 11}});
    examined(3, 2, d1, 5, {{d1, 1, 11}});    // before her last lambing
    examined(4, 2, d2, 9, {{d2, 1, 11}});    // another activity
    examined(5, 2, d2.addDays(1), 5, {{d2.addDays(1), 1, 11}});

    EXPECT_EQ(buildPPEResultRows(ctx(), 5, Date::fromYmd(2026, 11, 1), kPpeBatchToday), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].PPDATE, d1);
    EXPECT_EQ(clip(rows[0].PPRESULT), "C");   // her latest examination was clean
    EXPECT_EQ(rows[0].UTERUSSTS, 0);
    EXPECT_EQ(rows[1].PPDATE, d2.addDays(1));
    EXPECT_EQ(clip(rows[1].PPRESULT), "R");
    EXPECT_EQ(rows[1].DAYSPPR, 7);
    EXPECT_EQ(rows[1].POSTED, 1);
    // Without an end date nothing qualifies.
    EXPECT_EQ(buildPPEResultRows(ctx(), 5, Date::fromYmd(2026, 11, 1), Date()), 0u);

    host_.pressPrint([](ReportOptions& o) {
        o.dates[0].value = Date::fromYmd(2026, 11, 1);
        o.dates[1].value = Date();
    });
    host_.pressPrint([](ReportOptions& o) {
        // The period without examinations emptied both dates for another.
        EXPECT_TRUE(o.dates[0].value.isNull() && o.dates[1].value.isNull());
        o.dates[0].value = Date::fromYmd(2026, 11, 1);
        o.dates[1].value = Date::fromYmd(2026, 11, 30);
    });
    EXPECT_EQ(PrintPPEBatchExaminationStatistics(ctx(), host_, kPpeBatchToday), Response::Completed);
    ASSERT_EQ(host_.refusals().size(), 1u);
    EXPECT_EQ(host_.refusals()[0].text, "There is not any Post Partum Examination Results for the Supplied Date(s)");
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Post Partum Statistics Applicable to Examinations from 01/11/2026 to 30/11/2026"),
              nullptr);
    EXPECT_EQ(valueAfter(page, "Animals Examined :-"), "2");
    EXPECT_EQ(valueAfter(page, "Clean Animals :-"), "1");
    EXPECT_TRUE(workRows().empty());
}

// Rows are made and counted as their records are walked, a block of reads
// at a time: across several blocks each animal enters once and each row
// counts once, a missing animal among them told in the middle of a block.
TEST_F(PPEMenuRows, APeriodOfManyBlocksMakesAndCountsEachAnimalOnce)
{
    constexpr std::uint32_t kEwes = 700;
    const Date first = Date::fromYmd(2026, 11, 1);
    for (std::uint32_t n = 1; n <= kEwes; ++n) {
        addAnimal(n, "E" + std::to_string(n), "001");
        // Two visits each, the second one a recheck she already entered with.
        examined(2 * n - 1, n, first.addDays(static_cast<int>(n % 20)), 5, {{first, n % 3 == 0 ? 1 : 0, 11}});
        examined(2 * n, n, first.addDays(25), 5, {{first.addDays(25), 1, 11}});
    }
    EXPECT_EQ(buildPPEResultRows(ctx(), 5, first, kPpeBatchToday), kEwes);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), kEwes);
    for (std::uint32_t n = 1; n <= kEwes; ++n) EXPECT_EQ(rows[n - 1].PPDATE, first.addDays(static_cast<int>(n % 20)));

    {
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = 300;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        ASSERT_EQ(a->remove(), 0);
    }
    const PPEStatistics s = compilePPEStatistics(ctx());
    EXPECT_EQ(s.examined, kEwes);
    EXPECT_EQ(s.nextVisit, 0u);
    EXPECT_EQ(s.rechecks, (std::map<std::uint8_t, std::uint32_t>{{7, kEwes / 3 - 1}}));   // ewe 300 was one of them
    EXPECT_EQ(s.clean, kEwes - kEwes / 3);   // ewe 300 was one of them
    EXPECT_EQ(port_.lastMessage().text.rfind("Unable to Master Animal record for: E300\r", 0), 0u);
}

// The menu's print counts the period's rows on the options window's worker,
// under its bar, after it made them: Cancel part way through the count
// closes the window with nothing previewed and the work table emptied.
TEST_F(PPEMenuRows, CancelWhileTheRowsAreCountedPrintsNothing)
{
    constexpr std::uint32_t kEwes = 300;
    const Date first = Date::fromYmd(2026, 11, 1);
    for (std::uint32_t n = 1; n <= kEwes; ++n) {
        addAnimal(n, "E" + std::to_string(n), "001");
        examined(n, n, first, 5, {{first, n % 2 == 0 ? 1 : 0, 11}});
    }
    // The steps the making of the rows takes alone.
    WorkerProgress made;
    made.cycleAt(1'000'000'000);
    ASSERT_EQ(buildPPEResultRows(ctx(), 5, first, kPpeBatchToday, &made), kEwes);
    ASSERT_GT(made.value(), 0);

    host_.pressPrint([&](ReportOptions& o) {
        o.dates[0].value = first;
        o.dates[1].value = kPpeBatchToday;
    });
    host_.cancelWorkAfter(made.value() + static_cast<int>(kEwes / 2));
    EXPECT_EQ(PrintPPEBatchExaminationStatistics(ctx(), host_, kPpeBatchToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
    EXPECT_TRUE(workRows().empty());
}

TEST_F(PPEMenuRows, WithoutTheActivityTheWindowDoesNotOpen)
{
    auto a = ctx().access<dict::GUSER02A>();
    a.rec().AHNUMBER = 5;
    ASSERT_EQ(a->fetch(dict::GUAHA::AHNUMBERK), 0);
    ASSERT_EQ(a->remove(), 0);
    EXPECT_EQ(PrintPPEBatchExaminationStatistics(ctx(), host_, kPpeBatchToday), Response::Cancelled);
    EXPECT_FALSE(host_.optionsShown());
    EXPECT_EQ(port_.lastMessage().caption, "Warning...");
}

}  // namespace
}  // namespace vlk::test
