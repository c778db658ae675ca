// The cancellation register: the classes animals fall into by sex, age and
// lactation, the summaries' percentages over animals or over cases, and the
// flock and breed parameters every row must have.
#include <gtest/gtest.h>

#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/notificationfixture.h"
#include "reports/registers/cancellationregister.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Checks the class function directly against a table of cases, then prints the register from rows
// placed in two work tables: WRKTAB01 holds an animal per row, WRKTAB02 a count of cases per
// reason. The printed page is read back by finding a label and collecting the texts to its right.
// The request chooses details, summaries or both, and the tests check that a section not asked for
// is absent.
const Date kCancellationRegisterToday = Date::fromYmd(2026, 12, 19);
// Each case's age is added to this date as whole days, so an age of 2 gives 3 January 2024.
const Date kCancellationBorn = Date::fromYmd(2024, 1, 1);

TEST(CancellationClass, SexAgeAndLactationChooseTheClass)
{
    struct Case {
        bool female;
        std::uint16_t lactation;
        bool pregnant;
        int age;
        const char* label;
    };
    // The cases sit on both sides of the limits: day 2 is still the first class and day 3 the
    // next, and a male changes class between days 548 and 549. Pregnancy outweighs age, so a
    // pregnant female one day old is a theave, and a male's lactation number is ignored. A date
    // before birth (-1) falls into the oldest class without lactation: "60 days to in Lamb" or
    // "Mature Rams".
    const Case cases[] = {
        {true, 0, false, 2, "Female Lambs 0 - 2 days"},  {true, 0, false, 3, "Female Lambs 2 - 60 days"},
        {true, 0, false, 61, "60 days to in Lamb"},      {true, 0, true, 1, "Pregnant Theaves"},
        {true, 1, false, 900, "1st Lactations"},         {true, 2, false, 900, "2nd Lactations"},
        {true, 5, false, 900, "3+ Lactations"},          {false, 0, false, 2, "Male Lambs 0 - 2 days"},
        {false, 0, false, 60, "Male Lambs 2 - 60 days"}, {false, 0, false, 548, "Male Lambs 2 - 18 Months"},
        {false, 0, false, 549, "Mature Rams"},           {false, 3, false, 100, "Male Lambs 2 - 18 Months"},
        {true, 0, false, -1, "60 days to in Lamb"},      {false, 0, false, -1, "Mature Rams"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(cancellationClassLabel(cancellationClass(c.female, c.lactation, c.pregnant, kCancellationBorn,
                                                              kCancellationBorn.addDays(c.age))),
                     c.label)
            << c.female << " " << c.lactation << " " << c.age;
}

class CancellationRegister : public NotificationTest {
protected:
    // Runs before every test of this fixture; the base set-up must come first because addFlock
    // works on what it prepares.
    void SetUp() override
    {
        NotificationTest::SetUp();
        addFlock("");
    }
    // Adds one cancelled animal. The number n makes the identity, sort key and registration number
    // distinct, so a test must not use the same n twice. Each animal is female in lactation 2, so
    // all of them fall under "2nd Lactations". The default breed prints; the last test passes
    // another one to make the report halt.
    void addLeft(int n, const std::string& code, const std::string& reason, const std::string& breed = "MER")
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        auto& r = w.rec();
        r.DAMIDEN = "A-" + std::to_string(100 + n);
        r.STRSORT = "20261101-" + r.DAMIDEN;
        r.OUTDATE = Date::fromYmd(2026, 11, 1);
        r.BRTDATE = Date::fromYmd(2022, 1, 1);
        r.SYSCODE01 = "001";
        r.SCDESC01 = "Female";
        r.LACTNUMB = 2;
        r.SYSCODE02 = code;
        r.SCDESC02 = reason;
        r.FLKNUMB = 1;
        r.ICARBRDCODE = breed;
        r.Remarks = "Pneumonia";
        // Thirteen fixed characters and two digits: n = 5 gives 15 at the end. The length holds
        // for n from 0 to 89.
        r.REGNUMB = "ZA20261234567" + std::to_string(10 + n);   // all fifteen characters
        ASSERT_EQ(w->insert(), 0);
    }
    // Adds the case count of one reason. The kind groups the reasons, and the sort key joins both,
    // as in "011-001".
    void addReason(const std::string& kind, const std::string& code, const std::string& description,
                   std::uint16_t cases)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().GRPBREAK = kind;
        w.rec().PRODGROUP = code;
        w.rec().PGDESC = description;
        w.rec().NUMTOT = cases;
        w.rec().STRSORT = kind + "-" + code;
        ASSERT_EQ(w->insert(), 0);
    }
    // The texts on the line of `label`, left to right after it.
    static std::vector<std::string> lineOf(const Page& page, const std::string& label)
    {
        std::vector<std::string> out;
        const TextItem* l = findText(page, label);
        // An absent label gives "missing", which a label with nothing beside it, an empty list,
        // cannot be confused with.
        if (!l) return {"missing"};
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->y - l->y) < 0.01 && t->x > l->x) out.push_back(t->text);
        return out;
    }
    // The period covers the 1 November on which addLeft dates its animals. Flock and breed stay
    // unset, which the heading words as "All the Flocks; All the Breeds".
    CancellationRegisterRequest request(RegisterSections sections = RegisterSections::Both) const
    {
        CancellationRegisterRequest r;
        r.sections = sections;
        r.first = Date::fromYmd(2026, 11, 1);
        r.last = Date::fromYmd(2026, 11, 30);
        return r;
    }
};

TEST_F(CancellationRegister, PercentagesAreOverAnimalsOrOverCases)
{
    // Two died, three were culled and three sold, eight in all; the ranges of i do not overlap, so
    // the identities stay unique.
    for (int i = 0; i < 2; ++i) addLeft(i, "011", "Died");
    for (int i = 2; i < 5; ++i) addLeft(i, "013", "Culled");
    for (int i = 5; i < 8; ++i) addLeft(i, "021", "Sold");
    addReason("011", "001", "Disease", 3);   // one animal had two reasons: cases, not animals
    addReason("011", "002", "Accident", 1);
    // Its 3 cases print as 75.0, a share of the four cases of kind 011 (3 + 1). Over its own kind
    // alone it would be 100.0.
    addReason("911", "001-PNE", "Pneumonia", 3);
    addReason("013", "005", "Old age", 3);
    // The nine cases of this kind neither print nor enter a total: Disease remains 3 of 4.
    addReason("999", "XXX", "Never counted", 9);
    EXPECT_EQ(PrintCancellationRegister(ctx(), host_, request(RegisterSections::Summaries), kCancellationRegisterToday),
              Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "All the Flocks; All the Breeds"), nullptr);
    // Pairs of count and percentage, the total last: 2 of 8 is 25.0 and 3 of 8 is 37.5.
    EXPECT_EQ(lineOf(page, "2nd Lactations"),
              (std::vector<std::string>{"2", "25.0", "3", "37.5", "3", "37.5", "8", "100.0"}));
    EXPECT_EQ(lineOf(page, "Disease"), (std::vector<std::string>{"3", "75.0"}));
    EXPECT_EQ(lineOf(page, "Accident"), (std::vector<std::string>{"1", "25.0"}));
    EXPECT_EQ(lineOf(page, "Pneumonia"), (std::vector<std::string>{"3", "75.0"}));
    EXPECT_EQ(lineOf(page, "Old age"), (std::vector<std::string>{"3", "100.0"}));
    EXPECT_EQ(lineOf(page, "Female"), (std::vector<std::string>{"8", "100.0"}));
    EXPECT_EQ(lineOf(page, "Sold"), (std::vector<std::string>{"3", "37.5"}));
    EXPECT_EQ(findText(page, "Never counted"), nullptr);
    EXPECT_EQ(findText(page, "Records Printed .:"), nullptr);
    for (const char* heading : {"Gender Summary", "Cancellation Summary", "Mortality Category Summary",
                                "Mortality Reason Summary", "Culling Summary", "Lactation Summary"})
        EXPECT_NE(findText(page, heading), nullptr) << heading;
}

TEST_F(CancellationRegister, TheLinesShowEachAnimalWithItsReasons)
{
    for (int i = 0; i < 6; ++i) addLeft(i, "011", "Died");
    PrintCancellationRegister(ctx(), host_, request(RegisterSections::Details), kCancellationRegisterToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    // The word comes from the Remarks of each row, so six animals give six.
    EXPECT_EQ(countText(doc, "Pneumonia"), 6);
    EXPECT_NE(findText(page, "01/11/2026"), nullptr);
    // The registration number in its fifteen characters.
    EXPECT_NE(findText(page, "ZA2026123456715"), nullptr);
    EXPECT_EQ(lineOf(page, "Records Printed .:"), (std::vector<std::string>{"6"}));
    EXPECT_EQ(findText(page, "Gender Summary"), nullptr);
}

TEST_F(CancellationRegister, ARowWithoutItsFlockAndBreedParametersEndsTheReport)
{
    addLeft(0, "011", "Died", "DOR");
    // The exception must leave the print call itself, and the check after it shows that no partial
    // register reached the preview.
    EXPECT_THROW(PrintCancellationRegister(ctx(), host_, request(), kCancellationRegisterToday), ProcedureHalted);
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
