// The progeny list printed through a user-defined layout: the layout's
// columns side by side under their headings, one line per animal of work
// table 9 by internal number on the user-defined reports' print, nothing
// printed without a row or a column.
#include "reports/registers/progenyinformation.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/WRKTAB09.h"
#include <cmath>

#include "reports/reportfixture.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// The fixture fills the two inputs a print needs, which the tests set independently: the columns
// of a layout and the progeny rows of the work table. Leaving one of them out gives the cases
// where nothing prints.
class ProgenyInformation : public ReportTest {
protected:
    // The column refers to its field by number, so the field is first looked up by name in the
    // dictionary table, and a name not stored there fails the helper. An ASSERT leaves only this
    // helper; the calling test runs on.
    void addColumn(std::int16_t seq, const std::string& field, const std::string& heading, const std::string& picture,
                   std::uint16_t width)
    {
        auto f = ctx().access<dict::GDATA00D>();
        f->clear();
        f.rec().PREFIXFIELD = field;
        ASSERT_EQ(f->fetch(dict::GDFLD::PREFIXFIELDK), 0) << field;
        auto c = ctx().access<dict::GUSER07B>();
        c->clear();
        // The layout's number must equal the 9 the tests pass to LoadUserDefReportColumns, or the
        // column is not found.
        c.rec().REPNUMB = 9;
        c.rec().SEQNUMB = seq;
        c.rec().FLDNUMB = f.rec().FLDNUMB;
        c.rec().HEADLINE1 = heading;
        c.rec().PICTURE = picture;
        c.rec().PRTWIDTH = width;
        c.rec().SUMAVGFLD = "N";
        ASSERT_EQ(c->insert(), 0);
    }
    // The master record and the work row share the internal number, through which the birth date
    // is reached. The day of birth comes from that number: 5 gives 06/03/2025 and 12 gives
    // 13/03/2025, and the remainder by 28 keeps it a valid day of March.
    void addProgeny(std::uint32_t number, const std::string& iden)
    {
        addAnimal(number, iden, "001", Date::fromYmd(2025, 3, number % 28 + 1));
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().INTNUMB = number;
        w.rec().IDENNUMB = iden;
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(ProgenyInformation, TheColumnsStandSideBySideUnderTheirHeadings)
{
    addColumn(1, "ADAMD:IDENNUMB", "Identity", "@s14", 14);
    addColumn(2, "ADAMD:BRTDATE", "Born", "@d06B", 10);
    // The higher number goes in first, so a print in order of insertion would fail the expected
    // lists below.
    addProgeny(12, "P-12");
    addProgeny(5, "P-05");
    const auto columns = LoadUserDefReportColumns(ctx(), port_, 9, "LAYOUT");
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(BldPrtProgenyInformation(ctx(), host_, port_, columns, "Progeny Information for: E-1",
                                       Date::fromYmd(2026, 1, 5)),
              Response::Completed);
    const reports::Page& page = previewed().pages.at(0);
    ASSERT_NE(findText(page, "Progeny Information for: E-1"), nullptr);
    const auto* identity = findText(page, "Identity");
    const auto* born = findText(page, "Born");
    // Both headings are dereferenced from here on, so a missing one must end the test.
    ASSERT_TRUE(identity && born);
    EXPECT_LT(identity->x, born->x);
    // Each column's values under its heading, down to the count under the rows.
    const auto* count = findText(page, "Records Printed = 2");
    ASSERT_TRUE(count);
    // Values are matched by the heading's left edge, and the strict bounds on y keep out the
    // heading itself and the count line.
    const auto under = [&page, count](const TextItem* heading) {
        std::vector<std::string> out;
        for (const auto* t : textsOf(page))
            if (std::abs(t->x - heading->x) < 0.01 && t->y > heading->y && t->y < count->y) out.push_back(t->text);
        return out;
    };
    EXPECT_EQ(under(identity), (std::vector<std::string>{"P-05", "P-12"}));
    EXPECT_EQ(under(born), (std::vector<std::string>{"06/03/2025", "13/03/2025"}));
}

TEST_F(ProgenyInformation, NoColumnOrNoRowPrintsNothing)
{
    // No column is stored for number 9 yet, so the load comes back empty. The message shows the
    // layout's name without its trailing blanks.
    EXPECT_TRUE(LoadUserDefReportColumns(ctx(), port_, 9, "EMPTY  ").empty());
    EXPECT_EQ(port_.lastMessage().text, "There is not any Report Layout Definition Records for: EMPTY");
    addColumn(1, "ADAMD:IDENNUMB", "Identity", "@s14", 14);
    const auto columns = LoadUserDefReportColumns(ctx(), port_, 9, "LAYOUT");
    // A column exists now but the work table has no row, which alone must cancel the print before
    // a preview is made.
    EXPECT_EQ(BldPrtProgenyInformation(ctx(), host_, port_, columns, "Heading"), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "There is not any qualifying records that can be printed");
    EXPECT_FALSE(host_.previewed());
    // The export reports the same lack with a result of 0, and must find it out before creating
    // the file, since not even an empty one may remain.
    EXPECT_EQ(BldExpProgenyInformation(ctx(), port_, columns, dir_.path() / "none.CSV"), 0);
    EXPECT_EQ(port_.lastMessage().text, "There is not any qualifying records that can be exported");
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "none.CSV"));
}

}  // namespace
}  // namespace vlk::test
