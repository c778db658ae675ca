// The lambing register from a work table of lambs: a line each with a
// separating line after every fifth, the number of rows, then the lambs
// counted by code and by the dam's lactation.
#include <gtest/gtest.h>

#include "dictionary/generated/HDATA01A.h"
#include "reports/reportfixture.h"
#include "reports/registers/lambingregister.h"
#include "reports/registers/registerparts.h"
#include "reportengine/textmetrics.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kLambingRegisterToday = Date::fromYmd(2026, 12, 19);

class LambingRegister : public ReportTest {
protected:
    void addLamb(int n, std::uint16_t lactation, const std::string& gender = "001",
                 const std::string& genderText = "Female", const std::string& impregnation = "")
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        auto& r = w.rec();
        const std::string iden = "L-" + std::to_string(100 + n);
        r.STRSORT = "20260801-" + iden;
        r.LAMBDATE = Date::fromYmd(2026, 8, 1);
        r.IDENNUMB = iden;
        r.DAMIDEN = "EWE-" + std::to_string(n);
        r.LACTNUMB = lactation;
        r.SYSCODE01 = gender;
        r.SCDESC01 = genderText;
        r.SYSCODE04 = impregnation;
        r.SCDESC04 = "Natural service";
        ASSERT_EQ(w->insert(), 0);
    }
    LambingRegisterRequest request(RegisterSections sections = RegisterSections::Both) const
    {
        LambingRegisterRequest r;
        r.first = Date::fromYmd(2026, 8, 1);
        r.last = Date::fromYmd(2026, 8, 31);
        r.sections = sections;
        return r;
    }
    // The summary line whose label reads `label`: its count.
    // The count beside `label`, in the summaries' column of counts.
    static std::string countOf(const Page& page, const std::string& label, double x = 178)
    {
        const TextItem* l = findText(page, label);
        if (!l) return "missing";
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->y - l->y) < 0.01 && std::abs(t->x - (10 + x)) < 0.01) return t->text;
        return "none";
    }
};

constexpr const char* kLongFemale = "Female lamb: born alive of a natural service, no assistance at birth";

TEST_F(LambingRegister, LinesThenSummariesCountedByCodeAndLactationClass)
{
    const std::uint16_t lactations[] = {1, 1, 2, 3, 4, 9, 0, 1, 2, 2, 1, 1};
    for (int i = 0; i < 12; ++i)
        addLamb(i, lactations[i], i < 7 ? "001" : "002", i == 0 ? kLongFemale : (i < 7 ? "Ewe lamb" : "Male"),
                i < 2 ? "001" : "");
    EXPECT_EQ(PrintLambingRegister(ctx(), host_, request(), kLambingRegisterToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u) << "the summaries start on a page of their own";
    const Page& lines = doc.pages[0];
    EXPECT_NE(findText(lines, "Lambing Register"), nullptr);
    EXPECT_NE(findText(lines, "All the Flocks; All the Breeds"), nullptr);
    EXPECT_NE(findText(lines, "Report Period: 01/08/2026 to 31/08/2026"), nullptr);
    const std::vector<std::string> lambs = columnAt(lines, 10 + 147);
    ASSERT_EQ(lambs.size(), 13u);
    EXPECT_EQ(lambs.front(), "Lamb Identity") << "the heading's second row stands at the body's top";
    // The header's lines (five), a separator after rows 5 and 10, one closing
    // the lines, the records band's and the page footer's.
    EXPECT_EQ(lineCount(lines), 5u + 3u + 1u + 1u);
    const TextItem* records = findText(lines, "Records Printed .:");
    ASSERT_NE(records, nullptr);
    EXPECT_NE(findText(lines, "12"), nullptr);

    const Page& summaries = doc.pages[1];
    EXPECT_EQ(countOf(summaries, "3+ Lactation Lambings"), "3");
    EXPECT_EQ(countOf(summaries, "1st Lactation Lambings"), "5");
    EXPECT_EQ(countOf(summaries, "2nd Lactation Lambings"), "3");
    // A description of all its 68 characters, whole and clear of its count.
    EXPECT_EQ(countOf(summaries, kLongFemale), "7") << "the first row's description, every row of the code";
    const TextItem* described = findText(summaries, kLongFemale);
    ASSERT_NE(described, nullptr);
    EXPECT_LT(described->x + standardTextMeasure().width(kLongFemale, described->font), 10 + 178.0);
    EXPECT_EQ(findText(summaries, "Ewe lamb"), nullptr);
    EXPECT_EQ(countOf(summaries, "Male"), "5");
    EXPECT_EQ(countOf(summaries, "Natural service"), "2") << "blank codes count nowhere";
    for (const char* empty : {"Summary of Lamb Status Codes", "Summary of Dystokia Codes"})
        EXPECT_EQ(findText(summaries, empty), nullptr) << empty;
    EXPECT_NE(findText(summaries, "Lactation Number Summary"), nullptr);
}

TEST_F(LambingRegister, TheOptionChoosesTheSections)
{
    for (int i = 0; i < 3; ++i) addLamb(i, 1);
    PrintLambingRegister(ctx(), host_, request(RegisterSections::Summaries), kLambingRegisterToday);
    ASSERT_EQ(previewed().pageCount(), 1u);
    EXPECT_EQ(findText(previewed().pages[0], "Records Printed .:"), nullptr);
    EXPECT_NE(findText(previewed().pages[0], "Summary of Gender Codes"), nullptr);

    PrintLambingRegister(ctx(), host_, request(RegisterSections::Details), kLambingRegisterToday);
    ASSERT_EQ(previewed().pageCount(), 1u);
    EXPECT_NE(findText(previewed().pages[0], "Records Printed .:"), nullptr);
    EXPECT_EQ(findText(previewed().pages[0], "Summary of Gender Codes"), nullptr);
}

TEST_F(LambingRegister, TheHeadingNamesWhatTheCallerFilteredOn)
{
    auto h = ctx().access<dict::HDATA01A>();
    h->clear();
    h.rec().HRDNUMB = 1;
    h.rec().HERDNAME = "Karoo Stud";
    ASSERT_EQ(h->insert(), 0);
    LambingRegisterRequest r = request();
    r.flock = 1;
    r.breed = "MER";
    r.gender = codeNumber("GENC", "002");
    r.breedingGroups = true;
    EXPECT_EQ(lambingRegisterFilterText(ctx(), r), "Flock:- Karoo Stud; Breed:- Merino; Gender:- Male; Breeding Group(s)");
    r.first = Date();
    EXPECT_EQ(periodText(r.first, r.last), "Report Period:  to 31/08/2026");
}

// A read of the rows that fails ends the report: it never passes for the end
// of the table, so no register short of its lambs is shown as complete.
TEST_F(LambingRegister, AFailedReadEndsTheReportInsteadOfPrintingAShortRegister)
{
    for (int i = 0; i < 3; ++i) addLamb(i, 1);
    const TableDecl& work = dict::WRKTAB01::decl();
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(work, ctx().workInstanceFor(work)).qualifiedName()), 0);
    EXPECT_THROW(PrintLambingRegister(ctx(), host_, request(), kLambingRegisterToday), ProcedureHalted);
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
