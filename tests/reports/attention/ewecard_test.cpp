// The full-detail ewe card on a fixture ewe: her header, her lambings, her
// heats with the PD result and days in lamb as the diagnosis stands, the
// lactations the reproduction option takes, her post-partum examinations
// with their treatments, and the header page alone when no section has
// anything to show.
#include <gtest/gtest.h>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reports/documentdigest.h"
#include "reports/referencelistfixture.h"
#include "reportengine/reportvalues.h"
#include "reports/attention/ewecard.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kEweCardToday = Date::fromYmd(2026, 12, 17);
const EweCardSections kAll{1, 1, 1, 1, 1, 1};

class EweCard : public ReferenceListTest {
protected:
    void ewe(std::uint32_t number, const std::string& iden, std::uint16_t lactation)
    {
        add<dict::ADATA01A>([&](auto& r) {
            r.ANIMNUMB = number;
            r.HRDNUMB = 1;
            r.IDENNUMB = iden;
            r.BRDCODE = "DOP";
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
    // A user code (a comment's black mark, an examination status).
    void userCode(std::uint16_t number, const char* category, const char* code, const char* description)
    {
        add<dict::GUSER01A>([&](auto& r) {
            r.UCNUMBER = number;
            r.CATEGORY = category;
            r.USERCODE = code;
            r.UCDESCRIP = description;
        });
    }
    void blackMark(std::uint32_t animal, std::uint16_t second, std::uint16_t first = 0)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = animal;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().BLACKMARK1 = first;
        a.rec().BLACKMARK2 = second;
        ASSERT_EQ(a->update(), 0);
    }
    // A health activity of the category, and the dispensary's item 7.
    void activity(std::uint32_t number, const char* category)
    {
        add<dict::GUSER02A>([&](auto& r) {
            r.AHNUMBER = number;
            r.AHACODE = codeNumber("AHAC", category);
            r.ACTCODE = std::string(category) + "1";
        });
    }
    void oxytetracycline()
    {
        add<dict::GUSER02B>([](auto& r) {
            r.DPENNUMB = 7;
            r.DPENCODE = "OXY";
            r.DPENDESC = "Oxytetracycline";
        });
    }
    // A heat of `animal`, mated the next day when `mated`, with a PD.
    void heat(std::uint32_t animal, std::uint16_t lactation, Date date, bool mated, Date pd = {}, bool positive = false,
              bool recheck = false)
    {
        add<dict::ADREP02A>([&](auto& r) {
            r.OESNUMB = ++heats_;
            r.ANIMNUMB = animal;
            r.LACTNUMB = lactation;
            r.OESDATE = date;
            if (mated) r.MATDATE = date.addDays(1);
            r.PDDATE = pd;
            r.PDRESULT = positive ? 1 : 0;
            r.RECHECK = recheck ? 1 : 0;
        });
    }
    // Ewe 1's lambing of one lamb on 1 August 2026 in `lactation`, with what `more` adds.
    template <class More>
    void lambing(std::uint16_t lactation, More more)
    {
        add<dict::ADREP01A>([&](auto& r) {
            r.BNOTNUMB = 1;
            r.ANIMNUMB = 1;
            r.LACTNUMB = lactation;
            r.CALFDATE = Date::fromYmd(2026, 8, 1);
            r.PROGBORN = 1;
            more(r);
        });
    }
    // The page's texts in the PD result and days-in-lamb columns, per heat row.
    std::vector<std::string> pdColumns(const Page& page)
    {
        std::vector<std::string> out;
        for (const TextItem* t : textsOf(page))
            if ((t->x == 173 || t->x == 183) && t->y > 50 && t->y < 270) out.push_back(t->text);
        return out;
    }
    std::uint32_t heats_ = 0;
};

TEST_F(EweCard, TheNewestHeatShowsTheDiagnosisAsItStands)
{
    const Date start = Date::fromYmd(2026, 12, 1);
    ewe(1, "EW-1", 2);   // mated, no PD yet
    heat(1, 2, Date::fromYmd(2026, 10, 2), true);
    ewe(2, "EW-2", 2);   // diagnosed in lamb
    heat(2, 2, Date::fromYmd(2026, 10, 2), true, Date::fromYmd(2026, 11, 20), true);
    ewe(3, "EW-3", 2);   // to be rechecked
    heat(3, 2, Date::fromYmd(2026, 10, 2), true, Date::fromYmd(2026, 11, 20), false, true);
    ewe(4, "EW-4", 2);   // empty
    heat(4, 2, Date::fromYmd(2026, 10, 2), true, Date::fromYmd(2026, 11, 20));
    EXPECT_EQ(PrintAttentionsFDR(ctx(), host_, 1, start, start, "C", "C", "C", {0, 1, 0, 0, 0, 0}, kEweCardToday),
              Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 4u);
    // 60 days from the heat to the report's start date; the result column at 163 + 10.
    EXPECT_EQ(pdColumns(doc.pages[0]), (std::vector<std::string>{"(60)"}));
    EXPECT_EQ(pdColumns(doc.pages[1]), (std::vector<std::string>{"+", "60"}));
    EXPECT_EQ(pdColumns(doc.pages[2]), (std::vector<std::string>{"R", "(60)"}));
    EXPECT_EQ(pdColumns(doc.pages[3]), (std::vector<std::string>{"-"}));
    EXPECT_NE(findText(doc.pages[0], "1st PD Examination Attention List"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Attention Window Period: 01/12/2026 to 01/12/2026"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Reproduction Statistics"), nullptr);
}

// A service never diagnosed, or diagnosed in lamb, long ago counts its
// thousand days and more whole, in parentheses or not, never "###".
TEST_F(EweCard, DaysInLambOfAThousandAndMorePrintWhole)
{
    const Date start = Date::fromYmd(2026, 12, 1);
    ewe(1, "EW-1", 2);
    heat(1, 2, start.addDays(-1200), true);
    ewe(2, "EW-2", 2);
    heat(2, 2, start.addDays(-1000), true, start.addDays(-950), true);
    ewe(3, "EW-3", 2);
    heat(3, 2, start.addDays(-12345), true, start.addDays(-12300), false, true);
    PrintAttentionsFDR(ctx(), host_, 11, start, start, "C", "C", "C", {0, 1, 0, 0, 0, 0}, kEweCardToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);
    EXPECT_EQ(pdColumns(doc.pages[0]), (std::vector<std::string>{"(1200)"}));
    EXPECT_EQ(pdColumns(doc.pages[1]), (std::vector<std::string>{"+", "1000"}));
    EXPECT_EQ(pdColumns(doc.pages[2]), (std::vector<std::string>{"R", "(12345)"}));
    EXPECT_EQ(countText(doc, "###"), 0);
}

TEST_F(EweCard, TheReproductionOptionTakesTheCurrentLactationOrAll)
{
    ewe(1, "EW-1", 2);
    heat(1, 2, Date::fromYmd(2026, 10, 2), true);
    heat(1, 2, Date::fromYmd(2026, 9, 10), false);
    heat(1, 1, Date::fromYmd(2025, 10, 2), true, Date::fromYmd(2025, 11, 20), true);
    heat(1, 0, Date::fromYmd(2024, 10, 2), true, Date::fromYmd(2024, 11, 20), false);
    auto heatDates = [](const Page& page) {
        std::vector<std::string> out;
        for (const TextItem* t : textsOf(page))
            if (t->x == 18 && t->y > 45 && t->y < 270 && t->text.size() == 8) out.push_back(t->text);
        return out;
    };
    PrintAttentionsFDR(ctx(), host_, 11, kEweCardToday, kEweCardToday, "C", "C", "C", {0, 1, 0, 0, 0, 0}, kEweCardToday);
    EXPECT_EQ(heatDates(previewed().pages.at(0)), (std::vector<std::string>{"02/10/26", "10/09/26"}));
    EXPECT_EQ(findText(previewed().pages.at(0), "Ewe Card")->y, 11.0);
    for (const TextItem* t : textsOf(previewed().pages.at(0)))
        EXPECT_EQ(t->text.find("Attention Window"), std::string::npos);

    HeadlessReportHost all;
    PrintAttentionsFDR(ctx(), all, 11, kEweCardToday, kEweCardToday, "C", "C", "A", {0, 1, 0, 0, 0, 0}, kEweCardToday);
    ASSERT_TRUE(all.previewed());
    const Page& page = all.previewed()->pages.at(0);
    EXPECT_EQ(heatDates(page), (std::vector<std::string>{"02/10/26", "10/09/26", "02/10/25", "02/10/24"}));
    // A line under the header, the heading's and under each of the three lactations.
    EXPECT_EQ(lineCount(page), 2u + 1u + 3u + 1u);
    // Earlier lactations show the result but no days in lamb.
    std::vector<std::string> results;
    for (const TextItem* t : textsOf(page))
        if (t->x == 173 && t->y > 50 && t->y < 270) results.push_back(t->text);
    EXPECT_EQ(results, (std::vector<std::string>{"+", "-"}));
}

TEST_F(EweCard, FlagsWithoutSectionsOrAnEmptyHistoryGiveTheHeaderPageAlone)
{
    ewe(1, "EW-1", 1);
    userCode(40, "BLK", "KCK", "Kicks at milking");
    blackMark(1, 40);
    heat(1, 1, Date::fromYmd(2026, 10, 2), true);
    ewe(2, "EW-2", 0);
    // Her comments: the first ewe's again, and one of her own.
    userCode(41, "BLK", "LMP", "Limps");
    blackMark(2, 41, 40);
    for (const EweCardSections& flags : {EweCardSections{0, 0, 1, 1, 1, 0}, kAll}) {
        HeadlessReportHost host;
        PrintAttentionsFDR(ctx(), host, 11, kEweCardToday, kEweCardToday, "A", "A", "A", flags, kEweCardToday);
        const PageDocument& doc = *host.previewed();
        ASSERT_EQ(doc.pageCount(), 2u);
        EXPECT_NE(findText(doc.pages[0], "Kicks at milking"), nullptr);
        EXPECT_NE(findText(doc.pages[0], "Comment-2:"), nullptr);
        EXPECT_EQ(findText(doc.pages[0], "Limps"), nullptr);
        EXPECT_NE(findText(doc.pages[1], "Kicks at milking"), nullptr);
        EXPECT_NE(findText(doc.pages[1], "Limps"), nullptr);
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
    ewe(9, "LAMB-9", 0);
    lambing(1, [&](auto& r) {
        r.PROGNUMB = 9;
        r.GENDER = codeNumber("GENC", "001");
        r.Remarks = "Easy lambing";
    });
    userCode(50, "UTS", "CLN", "Clean");
    activity(1, "PPE");
    activity(2, "FER");
    oxytetracycline();
    // Listed: statuses and a treatment. Not listed: an empty examination, and
    // an ailment of another category.
    const std::pair<std::uint32_t, std::uint32_t> ailments[] = {{1, 1}, {2, 1}, {3, 2}};
    for (const auto& [number, activity] : ailments)
        add<dict::ADMED01A>([&](auto& r) {
            r.AILNUMB = number;
            r.ANIMNUMB = 1;
            r.LACTNUMB = 1;
            r.AILDATE = Date::fromYmd(2026, 8, 10 + static_cast<unsigned>(number));
            r.AHNUMBER = activity;
        });
    add<dict::ADMED01F>([](auto& r) {
        r.PPENUMB = 1;
        r.AILNUMB = 1;
        r.EXAMDATE = Date::fromYmd(2026, 8, 11);
        r.UTERUSSTS = 50;
        r.Remarks = "Check again";
    });
    add<dict::ADMED01F>([](auto& r) {
        r.PPENUMB = 2;
        r.AILNUMB = 2;
        r.EXAMDATE = Date::fromYmd(2026, 8, 12);
    });
    add<dict::ADMED01B>([](auto& r) {
        r.TRTNUMB = 1;
        r.AILNUMB = 1;
        r.TREATDATE = Date::fromYmd(2026, 8, 11);
        r.DPENNUMB = 7;
        r.DOSAGE = Decimal::fromUnits(25, 1);
    });
    PrintAttentionsFDR(ctx(), host_, 5, kEweCardToday, kEweCardToday, "A", "A", "A", kAll, kEweCardToday);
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

// A ewe that lambed again after three years prints her inter-lambing and
// dry days of a thousand and more whole on the lambing's line, never "###".
TEST_F(EweCard, ALambingsLongIntervalAndDryPeriodPrintWhole)
{
    ewe(1, "EW-1", 2);
    lambing(2, [](auto& r) {
        r.DAMICP = 1100;
        r.DAMDRY = 1005;
        r.GESTATION = 148;
    });
    PrintAttentionsFDR(ctx(), host_, 5, kEweCardToday, kEweCardToday, "A", "A", "A", kAll, kEweCardToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "1100"), nullptr);
    EXPECT_NE(findText(page, "1005"), nullptr);
    EXPECT_NE(findText(page, "148"), nullptr);
    EXPECT_EQ(countText(previewed(), "###"), 0);
}

TEST_F(EweCard, AListedAnimalNoLongerOnFileIsToldAndGetsNoPage)
{
    ewe(1, "EW-1", 0);
    add<dict::WRKTAB01>([](auto& r) {
        r.STRSORT = "EW-0";
        r.ANIMNUMB = 77;
        r.IDENNUMB = "GONE-77";
    });
    PrintAttentionsFDR(ctx(), host_, 11, kEweCardToday, kEweCardToday, "C", "C", "C", kAll, kEweCardToday);
    EXPECT_EQ(previewed().pageCount(), 1u);
    EXPECT_EQ(port_.lastMessage().text, "Unable to Read Master Animal Record for: GONE-77");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
}

// Cards are read a block of ewes at a time: past a block's end each card
// still shows its own ewe's history, and a listed ewe no longer on file
// costs only her own card.
TEST_F(EweCard, EveryCardOfAFlockLargerThanABlockShowsItsOwnEwe)
{
    constexpr int kEwes = 70;
    char iden[16];
    for (int n = 1; n <= kEwes; ++n) {
        std::snprintf(iden, sizeof iden, "EW-%03d", n);
        ewe(static_cast<std::uint32_t>(n), iden, 1);
        // Ewe n's only heat is n days before the first of October.
        if (n != 66) heat(static_cast<std::uint32_t>(n), 1, Date::fromYmd(2026, 10, 1).addDays(-n), true);
    }
    add<dict::WRKTAB01>([](auto& r) {
        r.STRSORT = "EW-065Z";
        r.ANIMNUMB = 999;
        r.IDENNUMB = "GONE-999";
    });
    PrintAttentionsFDR(ctx(), host_, 11, kEweCardToday, kEweCardToday, "A", "A", "A", {0, 1, 0, 0, 0, 0}, kEweCardToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), static_cast<std::size_t>(kEwes));
    EXPECT_EQ(port_.lastMessage().text, "Unable to Read Master Animal Record for: GONE-999");
    for (int n = 1; n <= kEwes; ++n) {
        const Page& page = doc.pages[static_cast<std::size_t>(n - 1)];
        std::snprintf(iden, sizeof iden, "EW-%03d", n);
        EXPECT_NE(findText(page, iden), nullptr) << n;
        // The heat date column (the body's x 10 and the field's 8).
        std::vector<std::string> heatDates;
        for (const TextItem* t : textsOf(page))
            if (t->x == 18 && t->y > 45 && t->y < 270 && t->text.size() == 8) heatDates.push_back(t->text);
        const Date heat = Date::fromYmd(2026, 10, 1).addDays(-n);
        EXPECT_EQ(heatDates, n == 66 ? std::vector<std::string>{}
                                     : std::vector<std::string>{formatValue(std::int64_t{heat.count()}, "d05B")})
            << n;
    }
}

// The history of each ewe, however the list's order and the ewes' numbers
// fall: a list against its numbers' order, so that each block of cards
// starts below where the last one ended, and within each of the first two
// blocks an animal off the list with so many heats that the block's reads
// give up passing over them (after which the third block is read by number).
TEST_F(EweCard, EachCardShowsItsOwnEweWhateverTheOrderOfTheirNumbers)
{
    constexpr int kEwes = 150;
    char iden[16];
    const auto heatOf = [](int n) { return Date::fromYmd(2026, 10, 1).addDays(-n); };
    // The fixture's rows in one transaction.
    WriteScope rows(ctx());
    for (int n = 1; n <= kEwes; ++n) {
        std::snprintf(iden, sizeof iden, "EW-%03d", kEwes + 1 - n);
        ewe(static_cast<std::uint32_t>(2 * n), iden, 1);
        heat(static_cast<std::uint32_t>(2 * n), 1, heatOf(n), true);
    }
    for (const std::uint32_t offList : {201u, 101u}) {
        add<dict::ADATA01A>([&](auto& r) {
            r.ANIMNUMB = offList;
            r.HRDNUMB = 1;
            r.IDENNUMB = "OFF-" + std::to_string(offList);
        });
        for (int h = 0; h < 300; ++h) heat(offList, 1, Date::fromYmd(2020, 1, 1).addDays(h), false);
    }
    ASSERT_EQ(rows.commit(), 0);
    PrintAttentionsFDR(ctx(), host_, 11, kEweCardToday, kEweCardToday, "A", "A", "A", {0, 1, 0, 0, 0, 0}, kEweCardToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), static_cast<std::size_t>(kEwes));
    for (int page = 1; page <= kEwes; ++page) {
        // Page 1 is EW-001, the last ewe (number 300).
        const int n = kEwes + 1 - page;
        const Page& shown = doc.pages[static_cast<std::size_t>(page - 1)];
        std::snprintf(iden, sizeof iden, "EW-%03d", page);
        EXPECT_NE(findText(shown, iden), nullptr) << page;
        std::vector<std::string> heatDates;
        for (const TextItem* t : textsOf(shown))
            if (t->x == 18 && t->y > 45 && t->y < 270 && t->text.size() == 8) heatDates.push_back(t->text);
        EXPECT_EQ(heatDates, std::vector<std::string>{formatValue(std::int64_t{heatOf(n).count()}, "d05B")}) << page;
    }
}

// A first block of cards whose ewes come after every heat on file, then a
// block of ewes below them with their heats: the second block's heats are
// read, not taken for none because the first block's found nothing.
TEST_F(EweCard, ABlockAfterOneThatFoundNothingReadsItsOwnEwes)
{
    constexpr int kEwes = 70;
    char iden[16];
    WriteScope rows(ctx());
    for (int n = 1; n <= kEwes; ++n) {
        std::snprintf(iden, sizeof iden, "EW-%03d", kEwes + 1 - n);
        ewe(static_cast<std::uint32_t>(n), iden, 1);
        if (n <= 6) heat(static_cast<std::uint32_t>(n), 1, Date::fromYmd(2026, 10, 1).addDays(-n), true);
    }
    ASSERT_EQ(rows.commit(), 0);
    PrintAttentionsFDR(ctx(), host_, 11, kEweCardToday, kEweCardToday, "A", "A", "A", {0, 1, 0, 0, 0, 0}, kEweCardToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), static_cast<std::size_t>(kEwes));
    for (int page = 1; page <= kEwes; ++page)
        EXPECT_EQ(findText(doc.pages[static_cast<std::size_t>(page - 1)], "Reproduction Statistics") != nullptr,
                  page > kEwes - 6)
            << page;
}

// Every item of two full cards, where it stands and how it reads, pinned as
// it prints, so that a faster layout cannot change a card unnoticed.
TEST_F(EweCard, AFullHistoryPrintsItemForItemAsPinned)
{
    ewe(1, "EW-1", 2);
    ewe(9, "LAMB-9", 0);
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = "EW-1";
        ASSERT_EQ(w->fetch(dict::WRK1::STRSORTK), 0);
        w.rec().BRTDATE = Date::fromYmd(2022, 9, 3);
        w.rec().DAMIDEN = "DAM-77";
        w.rec().SIREIDEN = "RAM-5";
        w.rec().DAYSLACTAT = 123;
        w.rec().PRODGROUP = "PG1";
        w.rec().FEEDGROUP = "FG2";
        w.rec().SYSCODE03 = "CMP";
        w.rec().RWFIELD01 = "Good";
        ASSERT_EQ(w->update(), 0);
    }
    userCode(40, "BLK", "KCK", "Kicks at milking");
    userCode(50, "UTS", "CLN", "Clean");
    blackMark(1, 0, 40);
    add<dict::GUSER06A>([](auto& r) {
        r.HOPRNUMB = 3;
        r.HOPRIDEN = "JVD";
    });
    for (int w = 0; w < 2; ++w) {
        const Date on = Date::fromYmd(2026, 11, 1).addDays(w * 20);
        add<dict::ADGRW01A>([&](auto& r) {
            r.ANIMNUMB = 1;
            r.MEASDATE = on;
            r.WEIGHT = Decimal::fromUnits(615 + w, 1);
        });
        add<dict::ADGRW02A>([&](auto& r) {
            r.ANIMNUMB = 1;
            r.MEASDATE = on;
            r.HEIGHT = static_cast<std::uint16_t>(70 + w);
        });
    }
    add<dict::ADGRW03A>([](auto& r) {
        r.ANIMNUMB = 1;
        r.EVALDATE = Date::fromYmd(2026, 11, 15);
        r.CONDSCORE = Decimal::fromUnits(35, 1);
    });
    for (std::uint16_t l = 1; l <= 2; ++l)
        add<dict::ADREP01A>([&](auto& r) {
            r.BNOTNUMB = l;
            r.ANIMNUMB = 1;
            r.LACTNUMB = l;
            r.CALFDATE = Date::fromYmd(2024 + l, 8, 1);
            r.PROGBORN = 1;
            r.PROGNUMB = l == 2 ? 9 : 0;
            r.GENDER = codeNumber("GENC", "001");
            r.IMPREGNATION = codeNumber("IMPC", "003");
            r.Remarks = l == 2 ? "Easy lambing, a long remark that runs on past the end of the line it starts on "
                                 "and so has to wrap onto another line below it, and then on again to a third line "
                                 "of its own under the other two"
                               : "";
        });
    heat(1, 2, Date::fromYmd(2026, 10, 2), true);
    heat(1, 2, Date::fromYmd(2026, 9, 10), true, Date::fromYmd(2026, 10, 20), false, true);
    heat(1, 1, Date::fromYmd(2025, 10, 2), true, Date::fromYmd(2025, 11, 20), true);
    {
        auto h = ctx().access<dict::ADREP02A>();
        h->clear();
        h.rec().OESNUMB = 1;
        ASSERT_EQ(h->fetch(dict::ADOES::OESNUMBK), 0);
        h.rec().OESTIME = Time::fromHms(7, 30);
        h.rec().MATTIME = Time::fromHms(18, 0);
        h.rec().OESCODE = codeNumber("OESC", "001");
        h.rec().OESHOPRNUMB = 3;
        h.rec().MATHOPRNUMB = 3;
        h.rec().SIRENUMB = 9;
        h.rec().OesRemarks = "Standing heat";
        h.rec().MatRemarks = "Second service";
        ASSERT_EQ(h->update(), 0);
    }
    activity(1, "PPE");
    oxytetracycline();
    for (std::uint32_t n = 1; n <= 2; ++n) {
        const Date on = Date::fromYmd(2024 + n, 8, 10);
        add<dict::ADMED01A>([&](auto& r) {
            r.AILNUMB = n;
            r.ANIMNUMB = 1;
            r.LACTNUMB = static_cast<std::uint16_t>(n);
            r.AILDATE = on;
            r.AHNUMBER = 1;
        });
        add<dict::ADMED01F>([&](auto& r) {
            r.PPENUMB = n;
            r.AILNUMB = n;
            r.EXAMDATE = on;
            r.UTERUSSTS = 50;
            r.Remarks = "Check again";
        });
        for (std::uint32_t t = 0; t < n; ++t)
            add<dict::ADMED01B>([&](auto& r) {
                r.TRTNUMB = n * 10 + t;
                r.AILNUMB = n;
                r.TREATDATE = on;
                r.TREATTIME = Time::fromHms(8 + t, 0);
                r.DPENNUMB = 7;
                r.DOSAGE = Decimal::fromUnits(25 + static_cast<std::int64_t>(t), 1);
            });
    }
    ewe(2, "EW-2", 0);
    PrintAttentionsFDR(ctx(), host_, 5, Date::fromYmd(2026, 12, 1), kEweCardToday, "A", "A", "A", kAll, kEweCardToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 3u);
    EXPECT_EQ(doc.title, "Post Partum (Speculum) Examination Attention List");
    EXPECT_EQ(documentDigest(doc), 4429251262715056333ull) << describeDocument(doc);
}

}  // namespace
}  // namespace vlk::test
