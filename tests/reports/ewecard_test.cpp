// The full-detail ewe card on a fixture ewe: her header, her lambings, her
// heats with the PD result and days in lamb as the diagnosis stands, the
// lactations the reproduction option takes, her post-partum examinations
// with their treatments, and the header page alone when no section has
// anything to show.
#include <gtest/gtest.h>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "referencelistfixture.h"
#include "reports/ewecard.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Prints ewe cards through PrintAttentionsFDR from rows each test stores itself, then reads the
// previewed pages back as placed texts and lines. Work table 1 lists the animals to print, and the
// card's details come from the master, heat, lambing and examination tables under the same animal
// number. ewe() therefore has to come with any heat or ailment a test adds, and both before the
// print call. Columns are recognised by exact x positions, so a layout that moves a column empties
// the lists compared here.
const Date kToday = Date::fromYmd(2026, 12, 17);
// With all six sections asked for, what a card leaves out is left out for want of rows, not for
// want of a flag.
const EweCardSections kAll{1, 1, 1, 1, 1, 1};

class EweCard : public ReferenceListTest {
protected:
    // Writes her twice under one number and identity: the master row holds her details and the
    // work row puts her on the list to print. A work row alone gives no page, as the last test
    // shows.
    void ewe(std::uint32_t number, const std::string& iden, std::uint16_t lactation)
    {
        add<dict::ADATA01A>([&](auto& r) {
            r.ANIMNUMB = number;
            r.HRDNUMB = 1;
            r.IDENNUMB = iden;
            r.BRDCODE = "DOP";
            // Records keep a code as its number, so codeNumber looks up the number for category
            // GENC, code 001.
            r.GENDER = codeNumber("GENC", "001");
            r.LACTNUMB = lactation;
        });
        add<dict::WRKTAB01>([&](auto& r) {
            r.STRSORT = iden;
            r.ANIMNUMB = number;
            r.IDENNUMB = iden;
            r.LACTNUMB = lactation;
        });
    }
    // A heat of `animal`, mated the next day when `mated`, with a PD.
    void heat(std::uint32_t animal, std::uint16_t lactation, Date date, bool mated, Date pd = {}, bool positive = false,
              bool recheck = false)
    {
        add<dict::ADREP02A>([&](auto& r) {
            // Numbers run 1, 2, 3 across the animals of a test. gtest builds a new fixture for
            // each test, so they start at 1 again.
            r.OESNUMB = ++heats_;
            r.ANIMNUMB = animal;
            r.LACTNUMB = lactation;
            r.OESDATE = date;
            // Without a mating the date stays unset. With one, a heat of 2 October is mated on 3
            // October, a day apart so that counts from the two dates differ.
            if (mated) r.MATDATE = date.addDays(1);
            // An unset date here means no PD was done. With a date, the two flags below give the
            // three outcomes: positive prints "+", recheck "R", and neither of them "-".
            r.PDDATE = pd;
            r.PDRESULT = positive ? 1 : 0;
            r.RECHECK = recheck ? 1 : 0;
        });
    }
    // The page's texts in the PD result and days-in-lamb columns, per heat row.
    std::vector<std::string> pdColumns(const Page& page)
    {
        std::vector<std::string> out;
        // Result texts stand at x 173 and days in lamb at 183. The y limits keep header and footer
        // texts that share those positions out of the list.
        for (const TextItem* t : textsOf(page))
            if ((t->x == 173 || t->x == 183) && t->y > 50 && t->y < 270) out.push_back(t->text);
        return out;
    }
    std::uint32_t heats_ = 0;
};

TEST_F(EweCard, TheNewestHeatShowsTheDiagnosisAsItStands)
{
    // The start date differs from kToday on purpose: 2 October to 1 December is 60 days, but to 17
    // December it would be 76, and from the mating on 3 October only 59. An expected 60 thus pins
    // both ends of the count.
    const Date start = Date::fromYmd(2026, 12, 1);
    ewe(1, "EW-1", 2);   // mated, no PD yet
    heat(1, 2, Date::fromYmd(2026, 10, 2), true);
    ewe(2, "EW-2", 2);   // diagnosed in lamb
    heat(2, 2, Date::fromYmd(2026, 10, 2), true, Date::fromYmd(2026, 11, 20), true);
    ewe(3, "EW-3", 2);   // to be rechecked
    heat(3, 2, Date::fromYmd(2026, 10, 2), true, Date::fromYmd(2026, 11, 20), false, true);
    ewe(4, "EW-4", 2);   // empty
    heat(4, 2, Date::fromYmd(2026, 10, 2), true, Date::fromYmd(2026, 11, 20));
    // Only the second flag is set, the one that brings the reproduction section.
    EXPECT_EQ(PrintAttentionsFDR(ctx(), host_, 1, start, start, "C", "C", "C", {0, 1, 0, 0, 0, 0}, kToday),
              Response::Completed);
    const PageDocument& doc = previewed();
    // Stops the test here if a page is missing, since the checks below index pages 0 to 3
    // directly.
    ASSERT_EQ(doc.pageCount(), 4u);
    // 60 days from the heat to the report's start date; the result column at 163 + 10.
    EXPECT_EQ(pdColumns(doc.pages[0]), (std::vector<std::string>{"(60)"}));
    // Days stand plain for a confirmed pregnancy and in brackets while it is open, either without
    // a PD or awaiting a recheck. An empty ewe shows no days.
    EXPECT_EQ(pdColumns(doc.pages[1]), (std::vector<std::string>{"+", "60"}));
    EXPECT_EQ(pdColumns(doc.pages[2]), (std::vector<std::string>{"R", "(60)"}));
    EXPECT_EQ(pdColumns(doc.pages[3]), (std::vector<std::string>{"-"}));
    EXPECT_NE(findText(doc.pages[0], "1st PD Examination Attention List"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Attention Window Period: 01/12/2026 to 01/12/2026"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Reproduction Statistics"), nullptr);
}

TEST_F(EweCard, TheReproductionOptionTakesTheCurrentLactationOrAll)
{
    // Her current lactation is 2. The heats below fall in lactations 2, 2, 1 and 0, so the two
    // options must give lists of different length.
    ewe(1, "EW-1", 2);
    heat(1, 2, Date::fromYmd(2026, 10, 2), true);
    heat(1, 2, Date::fromYmd(2026, 9, 10), false);
    heat(1, 1, Date::fromYmd(2025, 10, 2), true, Date::fromYmd(2025, 11, 20), true);
    heat(1, 0, Date::fromYmd(2024, 10, 2), true, Date::fromYmd(2024, 11, 20), false);
    // Heat dates print as dd/mm/yy, so a length of eight tells them from other texts that start at
    // x 18.
    auto heatDates = [](const Page& page) {
        std::vector<std::string> out;
        for (const TextItem* t : textsOf(page))
            if (t->x == 18 && t->y > 45 && t->y < 270 && t->text.size() == 8) out.push_back(t->text);
        return out;
    };
    // The third letter is the reproduction option: "C" keeps to the current lactation, and the
    // second call below differs only in its "A". List 11 prints no attention window, unlike list 1
    // in the test above.
    PrintAttentionsFDR(ctx(), host_, 11, kToday, kToday, "C", "C", "C", {0, 1, 0, 0, 0, 0}, kToday);
    EXPECT_EQ(heatDates(previewed().pages.at(0)), (std::vector<std::string>{"02/10/26", "10/09/26"}));
    EXPECT_EQ(findText(previewed().pages.at(0), "Ewe Card")->y, 11.0);
    // Searches inside each text, because the window line would carry its dates after these words.
    for (const TextItem* t : textsOf(previewed().pages.at(0)))
        EXPECT_EQ(t->text.find("Attention Window"), std::string::npos);

    // A host of its own keeps this second document apart from the one host_ holds.
    HeadlessReportHost all;
    PrintAttentionsFDR(ctx(), all, 11, kToday, kToday, "C", "C", "A", {0, 1, 0, 0, 0, 0}, kToday);
    const Page& page = all.previewed()->pages.at(0);
    EXPECT_EQ(heatDates(page), (std::vector<std::string>{"02/10/26", "10/09/26", "02/10/25", "02/10/24"}));
    // A line under the header, the heading's and under each of the three lactations.
    EXPECT_EQ(lineCount(page), 2u + 1u + 3u + 1u);
    // Earlier lactations show the result but no days in lamb.
    std::vector<std::string> results;
    for (const TextItem* t : textsOf(page))
        if (t->x == 173 && t->y > 50 && t->y < 270) results.push_back(t->text);
    // The two heats of lactation 2 have no PD and add nothing to this column, so "+" comes from
    // lactation 1 and "-" from lactation 0.
    EXPECT_EQ(results, (std::vector<std::string>{"+", "-"}));
}

TEST_F(EweCard, FlagsWithoutSectionsOrAnEmptyHistoryGiveTheHeaderPageAlone)
{
    ewe(1, "EW-1", 1);
    add<dict::GUSER01A>([](auto& r) {
        r.UCNUMBER = 40;
        r.CATEGORY = "BLK";
        r.USERCODE = "KCK";
        r.UCDESCRIP = "Kicks at milking";
    });
    {
        // The fetch by animal number loads the stored row first, so the update changes the one
        // field and keeps the rest. 40 is the UCNUMBER added above, which leads the card to "Kicks
        // at milking".
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().BLACKMARK2 = 40;
        ASSERT_EQ(a->update(), 0);
    }
    heat(1, 1, Date::fromYmd(2026, 10, 2), true);
    ewe(2, "EW-2", 0);
    // The first set asks only for sections this ewe has no rows for. The second adds the
    // reproduction section, for which she has one heat.
    for (const EweCardSections& flags : {EweCardSections{0, 0, 1, 1, 1, 0}, kAll}) {
        HeadlessReportHost host;
        PrintAttentionsFDR(ctx(), host, 11, kToday, kToday, "A", "A", "A", flags, kToday);
        const PageDocument& doc = *host.previewed();
        ASSERT_EQ(doc.pageCount(), 2u);
        EXPECT_NE(findText(doc.pages[0], "Kicks at milking"), nullptr);
        EXPECT_NE(findText(doc.pages[0], "Comment-2:"), nullptr);
        // Her heat may show only when its section is asked for, so the heading's presence must
        // equal the flag set in use.
        EXPECT_EQ(findText(doc.pages[0], "Reproduction Statistics") != nullptr, flags == kAll);
        // The second ewe has no history at all: her page is the header alone.
        EXPECT_EQ(findText(doc.pages[1], "Reproduction Statistics"), nullptr);
        EXPECT_EQ(findText(doc.pages[1], "Lambing Statistics"), nullptr);
        EXPECT_EQ(lineCount(doc.pages[1]), 3u);   // the header's two and the footer's
    }
}

TEST_F(EweCard, LambingsAndPostPartumExaminationsWithTheirTreatments)
{
    ewe(1, "EW-1", 1);
    // The lambing below names animal 9, whose master row supplies the identity "LAMB-9". ewe()
    // lists the lamb for printing as well, so the checks below look at the first page for the
    // ewe's card.
    ewe(9, "LAMB-9", 0);
    add<dict::ADREP01A>([&](auto& r) {
        r.BNOTNUMB = 1;
        r.ANIMNUMB = 1;
        r.LACTNUMB = 1;
        r.CALFDATE = Date::fromYmd(2026, 8, 1);
        r.PROGBORN = 1;
        r.PROGNUMB = 9;
        r.GENDER = codeNumber("GENC", "001");
        r.Remarks = "Easy lambing";
    });
    add<dict::GUSER01A>([](auto& r) {
        r.UCNUMBER = 50;
        r.CATEGORY = "UTS";
        r.USERCODE = "CLN";
        r.UCDESCRIP = "Clean";
    });
    // Activity 1 belongs to category PPE and activity 2 to FER. An ailment reaches its category
    // through AHNUMBER, which is how the third ailment below falls outside the section.
    add<dict::GUSER02A>([&](auto& r) {
        r.AHNUMBER = 1;
        r.AHACODE = codeNumber("AHAC", "PPE");
        r.ACTCODE = "PPE1";
    });
    add<dict::GUSER02A>([&](auto& r) {
        r.AHNUMBER = 2;
        r.AHACODE = codeNumber("AHAC", "FER");
        r.ACTCODE = "FER1";
    });
    add<dict::GUSER02B>([](auto& r) {
        r.DPENNUMB = 7;
        r.DPENCODE = "OXY";
        r.DPENDESC = "Oxytetracycline";
    });
    // Listed: statuses and a treatment. Not listed: an empty examination, and
    // an ailment of another category.
    const std::pair<std::uint32_t, std::uint32_t> ailments[] = {{1, 1}, {2, 1}, {3, 2}};
    for (const auto& [number, activity] : ailments)
        add<dict::ADMED01A>([&](auto& r) {
            r.AILNUMB = number;
            r.ANIMNUMB = 1;
            r.LACTNUMB = 1;
            // Ailments 1, 2 and 3 fall on 11, 12 and 13 August.
            r.AILDATE = Date::fromYmd(2026, 8, 10 + static_cast<unsigned>(number));
            r.AHNUMBER = activity;
        });
    add<dict::ADMED01F>([](auto& r) {
        r.PPENUMB = 1;
        r.AILNUMB = 1;
        r.EXAMDATE = Date::fromYmd(2026, 8, 11);
        // 50 is the UTS code added above, and the card prints its short code "CLN".
        r.UTERUSSTS = 50;
        r.Remarks = "Check again";
    });
    // This examination has no status, no remark and no treatment, so nothing of it is listed.
    add<dict::ADMED01F>([](auto& r) {
        r.PPENUMB = 2;
        r.AILNUMB = 2;
        r.EXAMDATE = Date::fromYmd(2026, 8, 12);
    });
    // AILNUMB ties the treatment to the first examination's ailment, and DPENNUMB 7 to the item's
    // description. 25 units at one decimal make the dosage 2.5.
    add<dict::ADMED01B>([](auto& r) {
        r.TRTNUMB = 1;
        r.AILNUMB = 1;
        r.TREATDATE = Date::fromYmd(2026, 8, 11);
        r.DPENNUMB = 7;
        r.DOSAGE = Decimal::fromUnits(25, 1);
    });
    PrintAttentionsFDR(ctx(), host_, 5, kToday, kToday, "A", "A", "A", kAll, kToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Lambing Statistics"), nullptr);
    EXPECT_NE(findText(page, "LAMB-9"), nullptr);
    EXPECT_NE(findText(page, "Easy lambing"), nullptr);
    EXPECT_NE(findText(page, "Post Partum or Pregnancy Determination (Speculum) Examination Statistics"), nullptr);
    EXPECT_NE(findText(page, "CLN"), nullptr);
    EXPECT_NE(findText(page, "Treatments during Post Partum Examination on 11/08/2026:-"), nullptr);
    EXPECT_NE(findText(page, "Oxytetracycline (2.5)"), nullptr);
    EXPECT_NE(findText(page, "Remarks: Check again"), nullptr);
    EXPECT_EQ(countText(previewed(), "PPE"), 1);   // one examination listed
    EXPECT_NE(findText(page, "10"), nullptr);      // ten days after her lambing
}

TEST_F(EweCard, AListedAnimalNoLongerOnFileIsToldAndGetsNoPage)
{
    ewe(1, "EW-1", 0);
    // Only the work row exists for animal 77. Its sort value "EW-0" is lower than "EW-1", so a run
    // in that order meets the missing animal first and must still go on to print the other.
    add<dict::WRKTAB01>([](auto& r) {
        r.STRSORT = "EW-0";
        r.ANIMNUMB = 77;
        r.IDENNUMB = "GONE-77";
    });
    PrintAttentionsFDR(ctx(), host_, 11, kToday, kToday, "C", "C", "C", kAll, kToday);
    EXPECT_EQ(previewed().pageCount(), 1u);
    // With no master row to read, the identity in the message can only come from the work row.
    EXPECT_EQ(port_.lastMessage().text, "Unable to Read Master Animal Record for: GONE-77");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
}

}  // namespace
}  // namespace vlk::test
