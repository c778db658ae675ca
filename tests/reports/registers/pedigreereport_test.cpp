// The printed three-generation pedigree: a page per animal of the work
// table, each box with its ancestor's particulars, a cross-bred animal's
// share in the section column, the dams' lambing line, and the heading the
// lactation option names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/referencelistfixture.h"
#include "reports/registers/pedigreereport.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kPedigreeReportToday = Date::fromYmd(2024, 6, 1);

class PedigreeReport : public ReferenceListTest {
protected:
    void animal(std::uint32_t number, const std::string& iden, const std::string& gender,
                const std::string& breed = "DOP", const std::string& section = "051")
    {
        add<dict::ADATA01A>([&](auto& r) {
            r.ANIMNUMB = number;
            r.HRDNUMB = 1;
            r.IDENNUMB = iden;
            r.NAME = "Name of " + iden;
            r.REGNUMB = "R" + iden;
            r.BRDCODE = breed;
            r.BRTDATE = Date::fromYmd(2020, 3, 4);
            r.GENDER = codeNumber("GENC", gender);
            r.HBSECTION = codeNumber("SECC", section, breed);
            r.COUNTRY = codeNumber("CTYC", "ZA");
        });
    }
    // The animal's pedigree record: its sire and genetic dam, 0 where not recorded.
    void parents(std::uint32_t number, std::uint32_t sire, std::uint32_t dam)
    {
        add<dict::ADATA01B>([&](auto& r) {
            r.ANIMNUMB = number;
            r.SIRENUMB = sire;
            r.GDAMNUMB = dam;
        });
    }
    void row(const std::string& sort, std::uint32_t number, const std::string& iden, const std::string& name)
    {
        add<dict::WRKTAB09>([&](auto& r) {
            r.INTNUMB = number;
            r.STRSORT = sort;
            r.IDENNUMB = iden;
            r.GROUPDESC = name;
        });
    }
    // The text placed right of the box's first row: its column at x.
    std::string at(const Page& page, double x, double y)
    {
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->x - x) < 0.01 && std::abs(t->y - y) < 0.01) return t->text;
        return "<none>";
    }
};

TEST_F(PedigreeReport, APagePerAnimalWithItsAncestors)
{
    animal(1, "A-1", "001");
    animal(2, "SIRE-2", "002", "MER", "091");
    animal(3, "DAM-3", "001");
    animal(7, "MGD-7", "001", "SXS", "091");
    animal(9, "R-9", "002");
    parents(1, 2, 3);
    parents(3, 0, 7);
    add<dict::ADATA01D>([](auto& r) {
        r.ANIMNUMB = 7;
        r.BRDCODE = "DOP";
        r.PERCENTAGE = Decimal::fromUnits(750000, 4);
    });
    // Her lambings and, for the animal itself, her newest service.
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 3;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().EXPCALFDATE = Date::fromYmd(2024, 9, 1);
        ASSERT_EQ(a->update(), 0);
        a->clear();
        a.rec().ANIMNUMB = 1;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().LASTCALFDATE = Date::fromYmd(2024, 1, 2);
        a.rec().LACTNUMB = 1;
        ASSERT_EQ(a->update(), 0);
    }
    add<dict::ADREP02A>([](auto& r) {
        r.OESNUMB = 1;
        r.ANIMNUMB = 1;
        r.LACTNUMB = 1;
        r.OESDATE = Date::fromYmd(2024, 3, 9);
        r.MATDATE = Date::fromYmd(2024, 3, 10);
        r.SIRENUMB = 9;
    });
    row("A-1", 1, "A-1", "Name of A-1");
    row("R-9", 9, "R-9", "Name of R-9");

    EXPECT_EQ(Print3GenPedigreeReport(ctx(), host_, LactationOption::Official305, kPedigreeReportToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "TORVAN Pedigree Report"), nullptr);
    EXPECT_NE(findText(page, "A-1 - Name of A-1"), nullptr);
    EXPECT_NE(findText(page, "3-Generations with Official Lactation data (305 Day Production Values)"), nullptr);
    // The body starts at (10, 20); a box's first row at x0 = box x + 1.
    EXPECT_EQ(at(page, 12, 22), "A-1");
    EXPECT_EQ(at(page, 12 + 23, 22), "RA-1");
    EXPECT_EQ(at(page, 12 + 42, 22), "04/03/20");
    EXPECT_EQ(at(page, 12 + 62, 22), "Pure Bred");
    EXPECT_EQ(at(page, 12, 28), "Last Lamb Date: 02/01/24");
    EXPECT_EQ(at(page, 12, 34), "Service Date: 10/03/24    Service Sire: R-9");
    EXPECT_EQ(at(page, 12, 79), "SIRE-2");
    EXPECT_EQ(at(page, 12 + 55, 79), "MER");
    EXPECT_EQ(at(page, 12 + 62, 79), "Commercial");
    EXPECT_EQ(at(page, 12, 130), "DAM-3");
    EXPECT_EQ(at(page, 12, 136), "Exp Lamb Date: 01/09/24");
    // The maternal granddam (84, 134): a cross-bred animal's largest share.
    EXPECT_EQ(at(page, 95, 155), "MGD-7");
    EXPECT_EQ(at(page, 95 + 55, 155), "DOP");
    EXPECT_EQ(at(page, 95 + 63, 155), "(75%)");
    EXPECT_NE(findText(page, "Paternal Sire"), nullptr);
    // The paternal grandsire is not recorded: its box is empty.
    EXPECT_EQ(at(page, 95, 28), "<none>");

    // A ram on the first box: no body lines.
    const Page& ram = doc.pages[1];
    EXPECT_EQ(at(ram, 12, 22), "R-9");
    EXPECT_EQ(at(ram, 12, 28), "<none>");
    EXPECT_EQ(countText(doc, "01/06/2024"), 2);
}

TEST_F(PedigreeReport, TwoEqualSharesShowTheSiresBreed)
{
    animal(1, "X-1", "001", "SXS", "091");
    animal(2, "SIRE-2", "002", "MER");
    parents(1, 2, 0);
    for (const char* breed : {"DOP", "SAM"})
        add<dict::ADATA01D>([&](auto& r) {
            r.ANIMNUMB = 1;
            r.BRDCODE = breed;
            r.PERCENTAGE = Decimal::fromUnits(500000, 4);
        });
    row("X-1", 1, "X-1", "Name of X-1");
    Print3GenPedigreeReport(ctx(), host_, LactationOption::Unofficial, kPedigreeReportToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_EQ(at(page, 12 + 55, 22), "MER");
    EXPECT_EQ(at(page, 12 + 62, 22), "(50%)");
    EXPECT_NE(findText(page, "3-Generations with Un-Official Lactation data"), nullptr);
}

// A name of the field's whole length, in capitals and in its widest
// letters, on the ewe and on both her parents, each with an identity and a
// registration number of theirs in capitals, and a ram of such an identity
// on her newest service: every value prints whole in its place, a smaller
// size where the letters need more than the box, and the heading wraps
// under itself rather than losing the name's end.
TEST_F(PedigreeReport, LongestValuesPrintWholeAndApart)
{
    animal(1, "ZAF2021ABC1234", "001");
    animal(2, "ZAF2019SIR0002", "002");
    animal(3, "ZAF2018DAM0003", "001");
    animal(4, "ZAF2017RAM0004", "002");
    parents(1, 2, 3);
    add<dict::ADREP02A>([](auto& r) {
        r.OESNUMB = 1;
        r.ANIMNUMB = 1;
        r.OESDATE = Date::fromYmd(2024, 3, 9);
        r.MATDATE = Date::fromYmd(2024, 3, 10);
        r.SIRENUMB = 4;
    });
    const TextMeasure& measure = host_.measure();
    std::uint32_t sort = 0;
    for (const std::string& name : {std::string("BERGVLEI MAGNIFICENT DOUBLE TROUBLE SUPREME CHAMPION OF THE KAROO"),
                                   std::string(65, 'W')}) {
        ASSERT_EQ(name.size(), 65u);
        for (std::uint32_t number : {1u, 2u, 3u}) {
            auto a = ctx().access<dict::ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = number;
            ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
            a.rec().NAME = name;
            ASSERT_EQ(a->update(), 0);
        }
        ctx().access<dict::WRKTAB09>()->removeAll();
        row(std::to_string(++sort), 1, "ZAF2021ABC1234", name);
        Print3GenPedigreeReport(ctx(), host_, LactationOption::Official305, kPedigreeReportToday);
        const Page& page = previewed().pages.at(0);
        SCOPED_TRACE(name);

        // The heading's lines at (12, 15) down: the whole identity and name.
        std::string heading;
        double headingBottom = 0;
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->x - 12) < 0.01 && t->y < 25 && t->font.bold) {
                heading += t->text;
                headingBottom = std::max(headingBottom, t->y + t->font.pointSize * 25.4 / 72);
            }
        auto blankless = [](std::string s) {
            std::erase(s, ' ');
            return s;
        };
        EXPECT_EQ(blankless(heading), blankless("ZAF2021ABC1234 - " + name));
        for (const auto& item : page.items)
            if (const auto* l = std::get_if<LineItem>(&item); l && l->y1 < 40)
                EXPECT_GE(l->y1, headingBottom) << "the heading's rule crosses its lines";
        for (const auto& item : page.items)
            if (const auto* b = std::get_if<BoxItem>(&item)) EXPECT_GE(b->y, headingBottom);

        // The labels beside the boxes are fixed texts that print whole past their box.
        std::vector<std::string> cut = textsCutByTheirBox(page);
        std::erase_if(cut, [](const std::string& t) { return t.starts_with("Paternal") || t.starts_with("Maternal"); });
        EXPECT_EQ(cut, std::vector<std::string>{});
        EXPECT_EQ(countText(previewed(), name), 3);
        for (const char* whole : {"ZAF2021ABC1234", "RZAF2021ABC1234", "ZAF2019SIR0002", "RZAF2019SIR0002",
                                  "ZAF2018DAM0003", "RZAF2018DAM0003",
                                  "Service Date: 10/03/24    Service Sire: ZAF2017RAM0004"})
            EXPECT_EQ(countText(previewed(), whole), 1) << whole;

        // Two values on one line of the body keep a blank's room between them.
        const double blank = measure.width(" ", pedigreeReportLayout().font);
        std::vector<const TextItem*> texts = textsOf(page);
        auto extent = [&](const TextItem* t) {
            const double w = measure.width(t->text, t->font);
            const double left = t->align == HAlign::Right ? t->x + t->width - w
                                : t->align == HAlign::Centre ? t->x + (t->width - w) / 2
                                                               : t->x;
            return std::pair{left, left + w};
        };
        for (const TextItem* a : texts)
            for (const TextItem* b : texts) {
                if (a == b || a->y < 20 || std::abs(a->y - b->y) > 0.01 || a->x >= b->x) continue;
                const auto [aLeft, aRight] = extent(a);
                const auto [bLeft, bRight] = extent(b);
                EXPECT_GE(bLeft - aRight, blank - 0.01) << a->text << " runs into " << b->text;
            }
    }
}

// An animal without a pedigree record stands alone on its page; a recorded
// parent whose master record is gone leaves its box empty, while the
// parents its own pedigree record names still print.
TEST_F(PedigreeReport, MissingPedigreesAndAnimalsLeaveTheirBoxesEmpty)
{
    animal(1, "LONE-1", "001");
    animal(5, "ORPHAN-5", "001");
    animal(8, "GS-8", "002");
    parents(5, 6, 0);   // no master record
    parents(6, 8, 0);
    row("1", 1, "LONE-1", "Name of LONE-1");
    row("2", 5, "ORPHAN-5", "Name of ORPHAN-5");
    Print3GenPedigreeReport(ctx(), host_, LactationOption::Unofficial, kPedigreeReportToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    const Page& lone = doc.pages[0];
    EXPECT_EQ(at(lone, 12, 22), "LONE-1");
    const std::set<std::string> labels{"Sire", "Dam", "Paternal Sire", "Paternal Dam", "Maternal Sire", "Maternal Dam"};
    for (const TextItem* t : textsOf(lone))
        if (t->y > 30 && t->y < 190 && !labels.count(t->text)) ADD_FAILURE() << "another box holds " << t->text;
    const Page& orphan = doc.pages[1];
    EXPECT_EQ(at(orphan, 12, 79), "<none>");   // the sire's box
    EXPECT_EQ(at(orphan, 95, 28), "GS-8");     // his sire, from his own pedigree record
}

}  // namespace
}  // namespace vlk::test
