#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <utility>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "dictionary/generated/GUSER09A.h"
#include "reportengine/headlesshost.h"
#include "udr/columnform.h"
#include "udr/layoutform.h"
#include "udr/printreport.h"
#include "udr/tableflags.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

class LayoutForms : public UdrTest {
protected:
    // The design catalogue's rows of a field, as the lists hand them to Include.
    std::pair<WRK6::Record, WRK5::Record> offered(std::string_view table, std::string_view name)
    {
        auto f = ctx().access<WRKTAB06>();
        f->clear();
        f.rec().FLDNUMB = field(table, name);
        EXPECT_EQ(f->fetch(WRK6::FLDNUMBERK), 0) << name;
        auto t = ctx().access<WRKTAB05>();
        t->clear();
        t.rec().TABNUMB = f.rec().TABNUMB;
        EXPECT_EQ(t->fetch(WRK5::TABNUMBK), 0);
        return {f.rec(), t.rec()};
    }
    void include(std::string_view table, std::string_view name, std::uint16_t width = 0)
    {
        const auto [f, t] = offered(table, name);
        ASSERT_TRUE(includeColumn(ctx(), f, t)) << name;
        if (width == 0) return;
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().INTNUMB = f.FLDNUMB;
        ASSERT_EQ(w->fetch(WRK2Z::INTNUMBK), 0);
        w.rec().PRTWIDTH = width;
        ASSERT_EQ(w->update(), 0);
    }
    // The work list: each column's field description by position.
    std::vector<std::string> workList()
    {
        std::vector<std::string> out;
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w->setOrder(WRK2Z::SEQNUMBK);
        std::int16_t expected = 1;
        while (w->next() == 0) {
            EXPECT_EQ(w.rec().SEQNUMB, expected++);
            out.emplace_back(clip(w.rec().FLDDESC));
        }
        return out;
    }
    std::int64_t rowAt(std::int16_t position)
    {
        auto w = ctx().access<WRK02TAB>();
        w->clear();
        w.rec().SEQNUMB = position;
        EXPECT_EQ(w->fetch(WRK2Z::SEQNUMBK), 0);
        return w->currentRowid();
    }
    std::vector<std::pair<std::int16_t, std::uint32_t>> storedColumns(std::uint32_t layout)
    {
        std::vector<std::pair<std::int16_t, std::uint32_t>> out;
        auto c = ctx().access<GUSER07B>();
        c->clear();
        c.rec().REPNUMB = layout;
        c->setRange(GUSRD::REPSEQNUMBK, 1);
        while (c->next() == 0) out.emplace_back(c.rec().SEQNUMB, c.rec().FLDNUMB);
        return out;
    }
};

TEST_F(LayoutForms, TheWorkListTakesFiftyColumnsEachOnceAndKeepsItsPositions)
{
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "1"), CategoryStep::Accepted);
    EXPECT_EQ(form.code, "001");
    EXPECT_EQ(form.codeDescription, "Master Animal");
    EXPECT_EQ(printLineWidth(ctx()), 0);
    include("ADATA01A", "IDENNUMB", 10);
    EXPECT_EQ(printLineWidth(ctx()), 10);
    include("ADATA01A", "NAME", 12);
    include("ADATA01A", "BRTDATE", 8);
    EXPECT_EQ(printLineWidth(ctx()), 32);

    const auto [name, animals] = offered("ADATA01A", "NAME");
    EXPECT_FALSE(includeColumn(ctx(), name, animals));
    EXPECT_EQ(port_.lastMessage().text, "This Field is already in the Report");

    // Up to 50, and the 51st told in four lines.
    auto w = ctx().access<WRKTAB06>();
    w->clear();
    w.rec().TABNUMB = animals.TABNUMB;
    w->setRange(WRK6::TABNUMBDESCRIPTIONK, 1);
    std::vector<WRK6::Record> more;
    while (w->next() == 0) more.push_back(w.rec());
    int count = 3;
    for (const WRK6::Record& f : more)
        if (count < 50 && includeColumn(ctx(), f, animals)) ++count;
    ASSERT_EQ(workList().size(), 50u);
    port_.clear();
    EXPECT_FALSE(includeColumn(ctx(), more.back(), animals));
    EXPECT_EQ(port_.lastMessage().caption, "WaRNING");
    EXPECT_EQ(port_.lastMessage().text.substr(0, 61),
              "The Maximum Number of Report Fields/Columns per report is 50\r");
    EXPECT_EQ(workList().size(), 50u);
}

// A flock column the user includes as the catalogue offers it prints every
// flock number whole, five figures without a comma.
TEST_F(LayoutForms, AFlockColumnIncludedAsTheCatalogueOffersItPrintsEveryFlockWhole)
{
    auto a = ctx().access<ADATA01A>();
    for (const auto& [number, flock] : std::vector<std::pair<std::uint32_t, std::uint16_t>>{{1, 1234}, {2, 65535}}) {
        addAnimal(number, "E" + std::to_string(number));
        addPedigree(number, 0, 0);
        a->clear();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().HRDNUMB = flock;
        ASSERT_EQ(a->update(), 0);
    }
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "FLOCKS";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "001"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    include("ADATA01A", "HRDNUMB");
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    addSelection(1, "SEL", "001");
    addCriterion(1, 1, field("ADATA01A", "IDENNUMB"), 4, {.text = "NOTSUCH"});
    auto r = ctx().access<GUSER09A>();
    r->clear();
    r.rec().RPTNUMB = 1;
    r.rec().RPTIDEN = "FLOCKS";
    r.rec().SELNUMB = 1;
    r.rec().REPNUMB = form.header.REPNUMB;
    ASSERT_EQ(r->insert(), 0);

    reports::HeadlessReportHost host;
    host.userPrints(true);
    ASSERT_EQ(printStandardReport(ctx(), host, r.rec()), Response::Completed);
    ASSERT_TRUE(host.previewed());
    std::vector<std::string> printed;
    for (const auto& item : host.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) printed.emplace_back(trimmed(t->text));
    for (const char* flock : {"1234", "65535"})
        EXPECT_NE(std::find(printed.begin(), printed.end(), flock), printed.end()) << flock;
    for (const std::string& text : printed) {
        EXPECT_EQ(text.find("1,234"), std::string::npos) << text;
        EXPECT_EQ(text.find("#####"), std::string::npos) << text;
    }
}

TEST_F(LayoutForms, ExcludeAndTheMovesKeepTheOrderGapless)
{
    openLayoutForm(ctx(), Request::Insert);
    PRIMEPRINTTABLEFLAGS(ctx(), "001");
    for (std::string_view name : {"IDENNUMB", "NAME", "BRTDATE", "BRDCODE", "HRDNUMB"}) include("ADATA01A", name);
    const std::vector<std::string> before = workList();
    excludeColumn(ctx(), rowAt(2));
    EXPECT_EQ(workList(), (std::vector<std::string>{before[0], before[2], before[3], before[4]}));
    moveColumn(ctx(), rowAt(1), -1);
    moveColumn(ctx(), rowAt(4), +1);
    EXPECT_EQ(workList(), (std::vector<std::string>{before[0], before[2], before[3], before[4]}));
    moveColumn(ctx(), rowAt(3), -1);
    EXPECT_EQ(workList(), (std::vector<std::string>{before[0], before[3], before[2], before[4]}));
}

TEST_F(LayoutForms, OkWritesTheHeaderAndItsColumnsAndAChangeOfCategoryPrunes)
{
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "TREATED";
    form.header.REPDESC = "Treated animals";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "008"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    include("ADMED01A", "AILDATE");
    include("ADATA01B", "SIRENUMB");
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    EXPECT_EQ(form.header.REPNUMB, 1u);
    EXPECT_EQ(storedColumns(1).size(), 3u);

    // The stored layout changed to category 001 loses the treatment's column.
    LayoutForm change = openLayoutForm(ctx(), Request::Change, form.rowid);
    EXPECT_EQ(change.code, "008");
    EXPECT_EQ(workList().size(), 3u);
    ASSERT_EQ(acceptLayoutCategory(ctx(), change, "001"), CategoryStep::Accepted);
    EXPECT_EQ(workList().size(), 2u);
    ASSERT_EQ(saveLayout(ctx(), change, nullptr), 0);
    EXPECT_EQ(storedColumns(1),
              (std::vector<std::pair<std::int16_t, std::uint32_t>>{{1, field("ADATA01A", "IDENNUMB")},
                                                                  {2, field("ADATA01B", "SIRENUMB")}}));

    // A category without reports of its own is told and changes nothing.
    LayoutForm again = openLayoutForm(ctx(), Request::Change, form.rowid);
    EXPECT_EQ(acceptLayoutCategory(ctx(), again, "030"), CategoryStep::NotOperational);
    EXPECT_EQ(port_.lastMessage().text, "The Selected Report Category is not Operational yet");
    EXPECT_EQ(workList().size(), 2u);
    EXPECT_EQ(acceptLayoutCategory(ctx(), again, "777"), CategoryStep::Missing);
    EXPECT_EQ(acceptLayoutCategory(ctx(), again, ""), CategoryStep::Kept);
}

TEST_F(LayoutForms, ARefusedLayoutWritesNothingAndKeepsWhatWasTyped)
{
    addLayout(7, "TAKEN");
    LayoutForm form = openLayoutForm(ctx(), Request::Insert);
    form.header.REPIDEN = "taken";
    ASSERT_EQ(acceptLayoutCategory(ctx(), form, "001"), CategoryStep::Accepted);
    include("ADATA01A", "IDENNUMB");
    EXPECT_NE(saveLayout(ctx(), form, nullptr), 0);
    EXPECT_EQ(form.header.REPIDEN, "taken");
    EXPECT_EQ(form.header.REPNUMB, 0u);
    EXPECT_TRUE(storedColumns(8).empty());
    // Typed anew, the next number after the highest.
    form.header.REPIDEN = "FREE";
    ASSERT_EQ(saveLayout(ctx(), form, nullptr), 0);
    EXPECT_EQ(form.header.REPNUMB, 8u);
    EXPECT_EQ(storedColumns(8).size(), 1u);
}

TEST_F(LayoutForms, TheColumnFormSortsByTypeAndTotalsOnlyNumbers)
{
    struct Case {
        std::string name;
        std::uint16_t width;
        std::string picture;
        std::uint16_t sortWidth;
    };
    for (const Case& c : {Case{"NAME", 20, "@s20", 20}, Case{"BRTDATE", 10, "@d012", 8},
                          Case{"LACTNUMB", 5, "@n017.4", 17}, Case{"USERTIME", 5, "@t05", 6}}) {
        GUSRD::Record column;
        column.FLDNUMB = field("ADATA01A", c.name);
        column.PRTWIDTH = c.width;
        column.SORTFIELD = 1;
        ASSERT_TRUE(sortChanged(ctx(), column));
        EXPECT_EQ(column.SORTPICTURE, c.picture) << c.name;
        EXPECT_EQ(column.SORTWIDTH, c.sortWidth) << c.name;
        column.SORTFIELD = 0;
        sortChanged(ctx(), column);
        EXPECT_EQ(column.SORTPICTURE, "");
        EXPECT_EQ(column.SORTWIDTH, 0);
    }

    GUSRD::Record total;
    total.PICTURE = "@n7.1";
    total.SUMAVGFLD = "A";
    totalChanged(total);
    EXPECT_EQ(total.SAPICTURE, "@n7.1");
    total.SAPICTURE = "@n9.2";
    totalChanged(total);
    EXPECT_EQ(total.SAPICTURE, "@n9.2");
    total.SUMAVGFLD = "N";
    totalChanged(total);
    EXPECT_EQ(total.SAPICTURE, "");

    // OK refuses a sum of a date, and a computed column of the wrong type.
    addLayout(1, "LAY");
    addColumn(1, 1, field("ADATA01A", "BRTDATE"), {.total = "S"});
    const FormMember member = columnMember();
    auto stored = ctx().access<GUSER07B>();
    stored->clear();
    stored.rec().REPNUMB = 1;
    stored.rec().SEQNUMB = 1;
    ASSERT_EQ(stored->fetch(GUSRD::REPSEQNUMBK), 0);
    auto refused = member.recordCheck(ctx(), stored.manager().record());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Only Numerical Fields can be Averaged or Summed");
    stored.rec().SUMAVGFLD = "N";
    EXPECT_FALSE(member.recordCheck(ctx(), stored.manager().record()));
    stored.rec().FLDNUMB = field("ADATACFF", "CFFVWPENDDATE");
    auto f = ctx().access<GDATA00D>();
    f->clear();
    f.rec().FLDNUMB = stored.rec().FLDNUMB;
    ASSERT_EQ(f->fetch(GDFLD::FLDNUMBERK), 0);
    f.rec().FLDTYPE = "N";
    ASSERT_EQ(f->update(), 0);
    refused = member.recordCheck(ctx(), stored.manager().record());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Unknown Field Type");
}

}  // namespace
}  // namespace vlk::test
