// The standards sheet of a flock/breed: its heading names the flock and the
// breed, and its three columns show every standard of the row through its
// picture, zeros included.
#include <gtest/gtest.h>

#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reports/referencelistfixture.h"
#include "reports/reference/standardssheet.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using Rows = std::vector<std::string>;

// Seeds one flock/breed row with a few known standards and checks the sheet that
// PrintFlockBreedStandards lays out for it. The print starts from the row's number, and the
// heading's names are reached through the row's flock number and breed code. Standards that are
// not set stay zero and must still appear. The other tests cover a row number of zero, a row that
// does not exist, and names long enough to strain the heading.
const Date kStandardsSheetToday = Date::fromYmd(2026, 12, 17);

class StandardsSheet : public ReferenceListTest {
protected:
    void SetUp() override
    {
        ReferenceListTest::SetUp();
        add<dict::HDATA01A>([](auto& r) {
            r.HRDNUMB = 7;
            // The trailing blanks stand for a padded stored name; the heading expected below does
            // not widen its gap by them.
            r.HERDNAME = "Karoo Flock     ";
        });
        add<dict::HDATA01B>([](auto& r) {
            r.BRDNUMB = 3;
            r.HRDNUMB = 7;
            // The row holds only the code. The heading's "Merino" comes from a breed the base
            // fixture already provides.
            r.BRDCODE = "MER";
            r.LACTLEN_1ST = 65;
            r.AVGGESTATION = 146;
            r.MINBREDWGHT = *Decimal::parse("29.0");
            r.PPRDAYS4 = 21;
            r.SSLREORDER = 15;
            r.MORTPERC = *Decimal::parse("10.25");
            r.PBPERCENTAGE = *Decimal::parse("87.5");
            r.MAXEMBAGE = 7;
        });
    }
};

TEST_F(StandardsSheet, PrintsTheRowsStandardsInThreeColumnsOnOnePage)
{
    EXPECT_EQ(PrintFlockBreedStandards(ctx(), host_, 3, kStandardsSheetToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(bodyRows(page, 10, 30), (Rows{"Flock/Breed Standards", "Flock: Karoo Flock            Breed: Merino"}));

    // Returns where a caption stands and the value beside it, so one comparison checks both. The
    // value is the first other text on the same line less than 60 to the right. From a caption at
    // 11 that reaches 71, past the next column's captions at 67, so the order in which textsOf
    // gives the texts matters. A caption that is not found gives -1 and its own name, which makes
    // the failure readable.
    const auto at = [&](const std::string& caption) -> std::pair<double, std::string> {
        const TextItem* c = findText(page, caption);
        if (!c) return {-1, "missing " + caption};
        for (const TextItem* t : textsOf(page))
            if (t != c && std::abs(t->y - c->y) < 0.01 && t->x > c->x && t->x < c->x + 60) return {c->x, t->text};
        return {c->x, ""};
    };
    // Captions at x 1, 57 and 128 of the band (paper 11, 67, 138).
    EXPECT_EQ(at("Lactation Length (1st) .:"), std::pair(11.0, std::string("65")));
    EXPECT_EQ(at("Average Gestation .:"), std::pair(11.0, std::string("146")));
    EXPECT_EQ(at("Minimum Bred Mass .:"), std::pair(11.0, std::string("29.0")));
    // Never set in SetUp, so this shows a zero printed as 0, just as the sale percentage below
    // prints as 0.00 through its two-place picture.
    EXPECT_EQ(at("Max Wean Date Variance .:"), std::pair(11.0, std::string("0")));
    EXPECT_EQ(at("PP-Recheck Days (4) .:"), std::pair(67.0, std::string("21")));
    EXPECT_EQ(at("Semen Reorder  (Lim. Avail) .:"), std::pair(67.0, std::string("15")));
    EXPECT_EQ(at("Mortality Percentage .:"), std::pair(138.0, std::string("10.25")));
    EXPECT_EQ(at("Minimum Pure Bred Percentage .:"), std::pair(138.0, std::string("87.5")));
    EXPECT_EQ(at("Sale Percentage .:"), std::pair(138.0, std::string("0.00")));
    // A whole number printed with a decimal place.
    EXPECT_EQ(at("Maximum Embryo Age .:"), std::pair(138.0, std::string("7.0")));
    EXPECT_EQ(countText(doc, "AI's 3rd Bull .:"), 1);
    EXPECT_EQ(countText(doc, "17/12/2026"), 1);
}

TEST_F(StandardsSheet, RowZeroPrintsNothingAndAMissingRowEndsThePrint)
{
    // Zero ends quietly as a cancel, while row 4, which was never added, is an error: it shows a
    // message and halts by exception.
    EXPECT_EQ(PrintFlockBreedStandards(ctx(), host_, 0, kStandardsSheetToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
    EXPECT_THROW(PrintFlockBreedStandards(ctx(), host_, 4, kStandardsSheetToday), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Flock/Breed Header record"), std::string::npos);
}

TEST_F(StandardsSheet, ALongFlockAndBreedNamePrintWholeAboveTheStandards)
{
    const std::string flock = kLongFlockName, breed = kLongBreedName;
    addLongNamedFlockAndBreed();
    // Flock 8 and code LNG must match the rows addLongNamedFlockAndBreed adds, or the heading
    // would not find the long names.
    add<dict::HDATA01B>([](auto& r) {
        r.BRDNUMB = 5;
        r.HRDNUMB = 8;
        r.BRDCODE = "LNG";
    });
    ASSERT_EQ(PrintFlockBreedStandards(ctx(), host_, 5, kStandardsSheetToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    // The first caption marks where the heading area ends; its height serves only to list the
    // texts above it when the check fails.
    const TextItem* first = findText(page, "Lactation Length (1st) .:");
    ASSERT_NE(first, nullptr);
    // The heading whole on its one line, spaced as it is made.
    EXPECT_NE(findText(page, "Flock: " + flock + "            Breed: " + breed), nullptr) << joinedTexts(page, first->y);
    EXPECT_EQ(textsCutByTheirBox(page), std::vector<std::string>{});
}

}  // namespace
}  // namespace vlk::test
