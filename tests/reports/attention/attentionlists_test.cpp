// The work-table shape on its model, the due-to-lamb list: rows of WRKTAB01
// in sort order through the "Progress..." window into the preview.
#include <gtest/gtest.h>

#include <tuple>

#include "reports/common/haltingreads.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/attention/attentionlists.h"
#include "reportengine/viewreport.h"
#include "runtime/procedurehalted.h"
#include "runtime/writescope.h"
#include "reports/reportfixture.h"
#include "support/refusedread.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Drives the attention list prints and the view engine under them without a screen. The tests fill
// the work tables of a context, and sometimes the animals' table, run a report against a headless
// host and compare the texts, positions and page counts left there. The first fixture checks the
// due-to-lamb list, the second builds its own layouts and views to reach ordering, look-ups,
// filters and failing reads, and the last runs the family's members. Rows have to be in place
// before a print, and a new host for each further print keeps the previews apart.
const Date kAttentionListsToday = Date::fromYmd(2026, 12, 17);
const Date kFrom = Date::fromYmd(2026, 12, 1);
const Date kTo = Date::fromYmd(2026, 12, 31);

class AttentionsDTL : public ReportTest {};

TEST_F(AttentionsDTL, OneRowPrintsItsRowSeparatorAndCountOnOnePage)
{
    addWork1("20261220-ZA1", "ZA1", "", 0);
    // A request is set beforehand so that its return to None below shows that the print consumed
    // it.
    ctx().GLOBALREQUEST = Request::View;
    EXPECT_EQ(PrintAttentionsDTL(ctx(), host_, kFrom, kTo, 2, kAttentionListsToday), Response::Completed);

    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Completed);
    EXPECT_EQ(ctx().GLOBALREQUEST, Request::None);
    EXPECT_EQ(host_.progressKind(), ProgressKind::Progress);
    EXPECT_FALSE(host_.progressOpen());
    EXPECT_EQ(host_.procedure(), "PrintAttentionsDTL");
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(findText(page, "Ewes Due to Lamb Attention List")->align, HAlign::Centre);
    EXPECT_TRUE(findText(page, "Ewes Due to Lamb Attention List")->font.bold);
    EXPECT_NE(findText(page, "Attention Window Period: 01/12/2026 to 31/12/2026"), nullptr);
    EXPECT_EQ(findText(page, "ZA1")->x, 42.0);
    EXPECT_EQ(findText(page, "ZA1")->y, 30.0);
    EXPECT_EQ(findText(page, "Records Printed .:")->y, 36.0);   // after the 4 mm row and 2 mm separator
    EXPECT_EQ(findText(page, "1")->x, 170.0);
    EXPECT_NE(findText(page, "17/12/2026"), nullptr);
    EXPECT_EQ(lineCount(page), 3u);   // under the header, between rows, under the count
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(AttentionsDTL, SeveralPagesRepeatTheHeaderAndCloseOnceAfterTheLastRow)
{
    // Counting from 1000 keeps every number at four digits, so text order is number order; with
    // plain numbers S10 would come before S9.
    for (int i = 0; i < 100; ++i) addWork1("S" + std::to_string(1000 + i), "ZA" + std::to_string(1000 + i));
    PrintAttentionsDTL(ctx(), host_, kFrom, kTo, 1, kAttentionListsToday);

    const PageDocument& doc = previewed();
    // The 100 rows fill two pages of 40 and leave 20 for the third, which has room for the closing
    // count.
    ASSERT_EQ(doc.pageCount(), 3u);   // 40 rows of 6 mm to a page
    std::vector<std::string> idens;
    for (std::size_t p = 0; p < doc.pageCount(); ++p) {
        const Page& page = doc.pages[p];
        EXPECT_NE(findText(page, "Theaves Due to Lamb Attention List"), nullptr) << p;
        EXPECT_NE(findText(page, "Identity No."), nullptr) << p;
        EXPECT_NE(findText(page, std::to_string(p + 1)), nullptr) << p;
        // Collected over all the pages, a row lost or printed twice at a page break shows up in
        // the count of 100.
        for (const auto& s : columnAt(page, 42)) idens.push_back(s);
    }
    ASSERT_EQ(idens.size(), 100u);
    EXPECT_EQ(idens.front(), "ZA1000");
    EXPECT_EQ(idens.back(), "ZA1099");
    EXPECT_EQ(countText(doc, "Records Printed .:"), 1);
    const TextItem* closing = findText(doc.pages[2], "Records Printed .:");
    ASSERT_NE(closing, nullptr);
    EXPECT_GT(closing->y, findText(doc.pages[2], "ZA1099")->y);
    EXPECT_NE(findText(doc.pages[2], "100"), nullptr);
}

TEST_F(AttentionsDTL, ALongRemarkGrowsItsRowAndTheNextStartsBelowIt)
{
    std::string remark;
    for (int i = 0; i < 40; ++i) remark += "lambed early, check udder and feet ";
    addWork1("1", "ZA1", remark);
    addWork1("2", "ZA2");
    PrintAttentionsDTL(ctx(), host_, kFrom, kTo, 2, kAttentionListsToday);

    const Page& page = previewed().pages.at(0);
    double lastRemarkY = 0;
    int remarkLines = 0;
    // A wrapped line is known by its left edge and by the word lambed, which returns every 35
    // characters; the last one met gives the height the next row is measured from.
    for (const TextItem* t : textsOf(page))
        if (t->x == 11 && t->y > 30 && t->y < 260 && t->text.find("lambed") != std::string::npos) {
            ++remarkLines;
            lastRemarkY = t->y;
        }
    EXPECT_GE(remarkLines, 5);
    // The remark is set in the default font, so that font's line height is the height of its last
    // line.
    const double lineHeight = host_.measure().lineHeight(FontSpec{});
    // The separator (2 mm) follows the remark's last line, then the next row.
    EXPECT_NEAR(findText(page, "ZA2")->y, lastRemarkY + lineHeight + 2, 1e-9);
}

TEST_F(AttentionsDTL, TheKindChoosesTitleAndHeadingLine)
{
    // A null title means that neither title nor heading line may appear.
    struct Case {
        std::uint8_t kind;
        Date first;
        const char* title;
        const char* heading;
    };
    const Case cases[] = {
        {1, kFrom, "Theaves Due to Lamb Attention List", "Attention Window Period: 01/12/2026 to 31/12/2026"},
        {2, Date(), "Ewes Due to Lamb Attention List", "Attention Window Period:  to 31/12/2026"},
        {3, kFrom, "Potential Problem Animal List - Lambing Overdue", "Potential Problem Date: 01/12/2026"},
        {7, kFrom, nullptr, nullptr},
    };
    addWork1("1", "ZA1");
    for (const Case& c : cases) {
        // Each kind gets its own host, as the preview of an earlier case would otherwise still be
        // there to satisfy the checks.
        HeadlessReportHost host;
        PrintAttentionsDTL(ctx(), host, c.first, kTo, c.kind, kAttentionListsToday);
        ASSERT_TRUE(host.previewed()) << int(c.kind);
        const Page& page = host.previewed()->pages.at(0);
        // The title stands at the header's top, the heading line 7 mm lower.
        std::vector<std::string> head;
        // Only texts exactly at 10 and 17 mm are taken, in page order. For kind 7 the list must
        // stay empty although the row itself still prints, and for kind 2 the blank first date
        // leaves two spaces before the word to.
        for (const TextItem* t : textsOf(page))
            if (t->y == 10 || t->y == 17) head.push_back(t->text);
        std::vector<std::string> expected;
        if (c.title) expected = {c.title, c.heading};
        EXPECT_EQ(head, expected) << int(c.kind);
        EXPECT_NE(findText(page, "ZA1"), nullptr);
    }
}

TEST_F(AttentionsDTL, AnEmptyTableSaysSoAndOpensNoPreview)
{
    EXPECT_EQ(PrintAttentionsDTL(ctx(), host_, kFrom, kTo, 2, kAttentionListsToday), Response::Cancelled);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    EXPECT_FALSE(host_.previewed());
    // No progress kind was recorded: the empty table is noticed before the window is opened.
    EXPECT_FALSE(host_.progressKind());
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "No Records");
    EXPECT_EQ(port_.lastMessage().text, "There are no records available to process.");
}

TEST_F(AttentionsDTL, CancelStopsTheRunWithoutPreview)
{
    // With 300 rows the run is long enough to reach its third progress step, where the host
    // cancels.
    for (int i = 0; i < 300; ++i) addWork1(std::to_string(1000 + i), "ZA" + std::to_string(i));
    host_.cancelAtProgress(3);
    EXPECT_EQ(PrintAttentionsDTL(ctx(), host_, kFrom, kTo, 2, kAttentionListsToday), Response::Cancelled);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    // Exactly three calls: the run asks no further once it was told to stop.
    EXPECT_EQ(host_.progressCalls(), 3);
    EXPECT_FALSE(host_.previewed());
    EXPECT_FALSE(host_.progressOpen());
}

// The engine's own view: a look-up on a key, and an order chosen from the
// view's fixed list.
class WorkTableView : public ReportTest {
protected:
    // The fields stand 10 mm in from the paper's edge, so x 1 and x 40 here are found at 11 and 50
    // by the tests. A band of 4 mm puts successive rows at 30, 34 and 38 mm.
    ReportLayout layout()
    {
        ReportLayout l = ReportLayout::a4("Joined");
        l.bands = {{BandKind::Detail,
                    4,
                    {field(1, 0, "WRK1:IDENNUMB", "s14", 30), field(40, 0, "ADAMD:IDENNUMB", "s14", 30),
                     field(80, 0, "ADAMD:BRDCODE", "s3", 10)}}};
        return l;
    }
    // A report picks an order by its place in the list: 0 is the sort text, 1 the identity. The
    // look-up pairs the work row's animal number with the animals' key field, so the ADAMD fields
    // of the layout belong to the animal the row names.
    ViewDefinition view()
    {
        ViewDefinition v;
        v.table = &dict::WRKTAB01::decl();
        v.orders = {dict::WRK1::STRSORTK, dict::WRK1::IDENNUMBK};
        v.lookups = {{&dict::ADATA01A::decl(), dict::ADAMD::ANIMNUMBK, {{dict::WRK1::ANIMNUMB, dict::ADAMD::ANIMNUMB}}}};
        return v;
    }
};

TEST_F(WorkTableView, AMissingLookedUpRecordLeavesItsFieldsBlank)
{
    addAnimal(7, "DOR7");
    addWork1("1", "W-A", "", 7);
    // No animal 99 exists. The row stands between two that do find theirs, so a record left over
    // from the row before would print a third DOR7.
    addWork1("2", "W-B", "", 99);
    addWork1("3", "W-C", "", 7);
    const ReportLayout l = layout();
    ViewProcessReport report(l, view(), haltingReads());
    EXPECT_EQ(report.run(ctx(), host_), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_EQ(columnAt(page, 11), (std::vector<std::string>{"W-A", "W-B", "W-C"}));
    EXPECT_EQ(columnAt(page, 50), (std::vector<std::string>{"DOR7", "DOR7"}));
    EXPECT_EQ(findText(page, "DOR7")->y, 30.0);
    EXPECT_EQ(findText(page, "W-C")->y, 38.0);
    // The first row puts down three texts, items 0 to 2. Item 3 is then the middle row's identity
    // and item 4 already the next row's, so blank fields add no text at all.
    EXPECT_EQ(textsOf(page)[3]->text, "W-B");   // nothing but its own identity on the middle row
    EXPECT_EQ(textsOf(page)[4]->text, "W-C");
}

TEST_F(WorkTableView, TheOrderIsChosenFromTheViewsList)
{
    addWork1("1", "ZC");
    addWork1("2", "ZA");
    addWork1("3", "ZB");
    const ReportLayout l = layout();
    // Place 9 is beyond the two orders and falls back to the first, giving the same sequence as
    // place 0.
    const std::pair<std::size_t, std::vector<std::string>> cases[] = {
        {0, {"ZC", "ZA", "ZB"}}, {1, {"ZA", "ZB", "ZC"}}, {9, {"ZC", "ZA", "ZB"}}};
    for (const auto& [choice, expected] : cases) {
        HeadlessReportHost host;
        ViewProcessReport report(l, view(), haltingReads());
        report.chooseOrder(choice);
        report.run(ctx(), host);
        ASSERT_TRUE(host.previewed());
        EXPECT_EQ(columnAt(host.previewed()->pages.at(0), 11), expected) << choice;
    }
}

// More rows than one read brings, a filter and a step that read a field the
// layout does not show: every kept row prints once, in order, with what the
// step read from its own row.
TEST_F(WorkTableView, ReadsOnPastAPageOfRowsAndLoadsWhatTheStepReads)
{
    {
        // All 1300 rows go in under one scope, and its commit comes before the report reads them.
        WriteScope scope(ctx(), Writes::WorkOnly);
        auto w = ctx().access<dict::WRKTAB01>();
        for (int i = 0; i < 1300; ++i) {
            w->clear();
            // 7 shares no factor with 1300, so i * 7 modulo 1300 takes each value from 0 to 1299
            // once but out of order: i = 200 gives 100 and the sort text 10100. The added 10000
            // keeps five digits, so the texts sort as numbers.
            w.rec().STRSORT = std::to_string(10000 + (i * 7) % 1300);
            w.rec().IDENNUMB = "Z" + w.rec().STRSORT;
            w.rec().PRODGROUP = i % 2 == 0 ? "EVEN" : "ODD";
            // The code holds the last two digits of the sort text, C00 for 10100, so a code taken
            // from a neighbouring row would not match.
            w.rec().SYSCODE03 = "C" + w.rec().STRSORT.substr(3);
            ASSERT_EQ(w->insert(), 0);
        }
        ASSERT_EQ(scope.commit(), 0);
    }
    ReportLayout l = ReportLayout::a4("Filtered");
    l.variables = {"LOC:CODE"};
    l.bands = {{BandKind::Detail, 2, {field(1, 0, "WRK1:IDENNUMB", "s14", 30), field(40, 0, "LOC:CODE", "s4", 20)}}};
    ViewDefinition v = view();
    v.filter = [](const TableView& row) {
        // The field comes back as a variant, so asking for a string throws unless the field holds
        // text.
        return std::get<std::string>(row.field(dict::WRK1::PRODGROUP)) == "EVEN";
    };
    ViewProcessReport report(l, v, haltingReads());
    // The step runs before its row's band is printed and passes the field on through the variable
    // that the layout names.
    report.onRow([](const TableView& row, ReportVariables& vars) {
        vars.set("LOC:CODE", row.field(dict::WRK1::SYSCODE03));
    });
    EXPECT_EQ(report.run(ctx(), host_), Response::Completed);
    // Half of the 1300 have an even i; rows the filter drops are not counted.
    EXPECT_EQ(report.recordsPrinted(), 650u);
    std::vector<std::string> idens, codes;
    for (const Page& page : previewed().pages) {
        for (const auto& s : columnAt(page, 11)) idens.push_back(s);
        for (const auto& s : columnAt(page, 50)) codes.push_back(s);
    }
    ASSERT_EQ(idens.size(), 650u);
    ASSERT_EQ(codes.size(), 650u);
    EXPECT_TRUE(std::is_sorted(idens.begin(), idens.end()));
    for (std::size_t i = 0; i < idens.size(); ++i) {
        const int n = std::stoi(idens[i].substr(1)) - 10000;
        // 7 * 743 = 5201 = 4 * 1300 + 1, so multiplying by 743 gives back i: Z10100 has n = 100,
        // and 74300 modulo 1300 is 200, an even i.
        EXPECT_EQ((n * 743) % 1300 % 2, 0) << idens[i];   // 743 undoes the * 7: only even rows were kept
        EXPECT_EQ(codes[i], "C" + idens[i].substr(4)) << i;
    }
}

// A second sort field orders rows of equal key values, and a look-up that
// gives every record prints the row once per record (once, blank, with none).
TEST_F(WorkTableView, ASecondSortFieldAndOneRowPerLinkedRecord)
{
    struct Head {
        std::uint32_t number;
        const char *group, *iden;
    };
    // Heads 2 and 3 share group A and go in with Z3 before Z1, so Z1 coming first is owed to the
    // second sort field. Head 1 sorts last by its group B.
    for (const Head& h : {Head{1, "B", "Z2"}, Head{2, "A", "Z3"}, Head{3, "A", "Z1"}}) {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().INTNUMB = h.number;
        w.rec().PRODGROUP = h.group;
        w.rec().IDENNUMB = h.iden;
        ASSERT_EQ(w->insert(), 0);
    }
    // Head 3 has two lines, head 1 has one and head 2 none, which covers the three outcomes of the
    // look-up.
    for (const auto& [number, line] : {std::pair{3u, "L1"}, {3u, "L2"}, {1u, "L3"}}) {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = number;
        w.rec().IDENNUMB = line;
        ASSERT_EQ(w->insert(), 0);
    }
    ReportLayout l = ReportLayout::a4("Lines");
    l.bands = {{BandKind::Detail, 4, {field(1, 0, "WRK1:IDENNUMB", "s14", 30), field(40, 0, "WRK2:IDENNUMB", "s14", 30)}}};
    ViewDefinition v;
    v.table = &dict::WRKTAB01::decl();
    v.orders = {dict::WRK1::PRODGROUPK};
    v.thenBy = {dict::WRK1::IDENNUMB};
    // The closing true asks for every linked record instead of one, so a head with lines prints as
    // often as it has them.
    v.lookups = {{&dict::WRKTAB02::decl(), dict::WRK2::INTNUMBK, {{dict::WRK1::INTNUMB, dict::WRK2::INTNUMB}}, true}};
    ViewProcessReport report(l, v, haltingReads());
    EXPECT_EQ(report.run(ctx(), host_), Response::Completed);
    const Page& page = previewed().pages.at(0);
    std::vector<std::string> rows;
    // A text at 11 mm opens a row and the others are added to it. The layout has no header, so the
    // first text on the page is an identity and rows.back() does not meet an empty list.
    for (const TextItem* t : textsOf(page)) {
        if (t->x == 11) rows.push_back(t->text);
        else rows.back() += "/" + t->text;
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Z1/L1", "Z1/L2", "Z3", "Z2/L3"}));
    EXPECT_EQ(report.recordsPrinted(), 4u);
}

// Rows that go missing while the report reads (as a read that fails would
// end the walk early) end the procedure; the report never passes for done.
TEST_F(WorkTableView, RowsLostDuringTheReadEndTheProcedureInsteadOfCompleting)
{
    {
        WriteScope scope(ctx(), Writes::WorkOnly);
        for (int i = 0; i < 600; ++i) addWork1(std::to_string(1000 + i), "Z" + std::to_string(i));
        ASSERT_EQ(scope.commit(), 0);
    }
    const ReportLayout l = layout();
    ViewProcessReport report(l, view(), haltingReads());
    bool emptied = false;
    report.onRow([&](const TableView&, ReportVariables&) {
        // The table is emptied once, at the first row. Rows already read are still in hand, but
        // the next read finds none, and the shortfall has to halt the run rather than look like
        // the end.
        if (!emptied) ctx().manager(dict::WRKTAB01::decl()).removeAll();
        emptied = true;
    });
    EXPECT_THROW(report.run(ctx(), host_), ProcedureHalted);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
    EXPECT_FALSE(host_.previewed());
    EXPECT_FALSE(host_.progressOpen());
}

// A read that fails is no end of the rows: a first page, a later page of a
// data table (whose rows no count at the start accounts for) or a look-up's
// record that cannot be read ends the procedure with the read's failure,
// never "No Records", a blank field or a print passed off as whole.
TEST_F(WorkTableView, AReadThatFailsEndsThePrintWithItsFailure)
{
    {
        // Animals live in a data table, so this scope is opened without the limit to work tables
        // that the next one has.
        WriteScope scope(ctx());
        for (std::uint32_t i = 0; i < 600; ++i) addAnimal(100 + i, "ZA" + std::to_string(i));
        ASSERT_EQ(scope.commit(), 0);
    }
    {
        WriteScope scope(ctx(), Writes::WorkOnly);
        // The three rows name animals 100 to 102, which all exist, so a blank looked-up field
        // could only come from the refused read.
        for (std::uint32_t i = 0; i < 3; ++i) addWork1(std::to_string(1000 + i), "W" + std::to_string(i), "", 100 + i);
        ASSERT_EQ(scope.commit(), 0);
    }
    ReportLayout animalLayout = ReportLayout::a4("Animals");
    animalLayout.bands = {{BandKind::Detail, 4, {field(1, 0, "ADAMD:IDENNUMB", "s14", 30)}}};
    ViewDefinition animals;
    animals.table = &dict::ADATA01A::decl();
    animals.orders = {dict::ADAMD::ANIMNUMBK};
    const ReportLayout joined = layout();
    // Layouts and table declarations are held by reference, so the layouts above have to outlive
    // the cases; afterFirstRow tells when the refusal starts.
    struct Case {
        const char* name;
        const ReportLayout& layout;
        ViewDefinition view;
        const TableDecl& refused;
        bool afterFirstRow;
    };
    const Case cases[] = {
        {"the work table's first page", joined, view(), dict::WRKTAB01::decl(), false},
        {"the animals' first page", animalLayout, animals, dict::ADATA01A::decl(), false},
        {"a later page of the animals", animalLayout, animals, dict::ADATA01A::decl(), true},
        {"a looked-up animal", joined, view(), dict::ADATA01A::decl(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The port is shared by the cases, unlike the host, so old messages are cleared before the
        // next run.
        port_.clear();
        HeadlessReportHost host;
        std::unique_ptr<RefusedRead> refused;
        if (!c.afterFirstRow) refused = std::make_unique<RefusedRead>(ctx(), c.refused);
        ViewProcessReport report(c.layout, c.view, haltingReads());
        report.onRow([&](const TableView&, ReportVariables&) {
            // Starting at the first row lets the first page through, so the refusal meets the read
            // for a later one; the pointer's check keeps it to a single start.
            if (!refused) refused = std::make_unique<RefusedRead>(ctx(), c.refused);
        });
        EXPECT_THROW(report.run(ctx(), host), ProcedureHalted);
        // made() tells that a read was really refused, so the halt is not credited to some other
        // cause.
        ASSERT_TRUE(refused && refused->made());
        refused.reset();
        EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
        EXPECT_FALSE(host.previewed());
        EXPECT_FALSE(host.progressOpen());
        // The failure recorded here is not a fatal one, so the remaining cases still run; the skip
        // keeps lastMessage() from being asked of an empty list.
        if (port_.messages().empty()) {
            ADD_FAILURE() << "nothing told";
            continue;
        }
        EXPECT_EQ(port_.lastMessage().caption, "Fatal Data Access Error...") << port_.lastMessage().text;
        // An empty reason would leave the label followed directly by the next line break, which is
        // the text searched for.
        EXPECT_EQ(port_.lastMessage().text.find("\rError: \r"), std::string::npos) << "no reason given";
        for (const auto& m : port_.messages()) EXPECT_NE(m.caption, "No Records");
    }
}

}  // namespace
}  // namespace vlk::test

namespace vlk::test {
namespace {

using namespace vlk::reports;
using M = AttentionMember;

const Date kDay = Date::fromYmd(2026, 12, 17);
const Date kStart = Date::fromYmd(2026, 12, 1);
const Date kEnd = Date::fromYmd(2026, 12, 31);

class AttentionFamily : public ReportTest {
protected:
    // The identity doubles as the sort text, so rows print in identity order.
    void addRow(const std::string& iden, const std::string& remarks, std::uint16_t services, std::uint16_t period)
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = iden;
        w.rec().IDENNUMB = iden;
        w.rec().Remarks = remarks;
        w.rec().NOSERVICES = services;
        w.rec().INTLAMBPER = period;
        ASSERT_EQ(w->insert(), 0);
    }
};

// Each member's page: its orientation, its title, the identity under its
// heading, a heading of its own and its closing count where its layout puts them.
TEST_F(AttentionFamily, EachMemberPrintsItsPageModel)
{
    struct Case {
        M member;
        // The two numbers choose the wording: {2, 5} gives Ewe 2nd PD or Post PD Heat, {1, 1}
        // gives Theave 1st PD. A text, where there is one, follows the title after a dash, as
        // Vaccine does for FER.
        AttentionCall call;
        Orientation orientation;
        std::string title;
        double identityX;   // paper mm
        std::string heading;
        double headingX;
        double countLabelX;
    };
    const Orientation P = Orientation::Portrait;
    const Orientation L = Orientation::Landscape;
    const Case cases[] = {
        {M::PD1Condensed, {2, 5, kStart, kEnd, ""}, L, "Ewe 2nd PD or Post PD Heat Examination Attention List", 11, "PD Results", 251, 11},
        {M::PD1Shortened, {1, 1, kStart, kEnd, ""}, P, "Theave 1st PD Examination Attention List", 11, "PD Results/Notes", 48, 146},
        {M::HOD, {2, 4, kStart, kEnd, ""}, L, "Potential Problem Animal List - Ewes Breeding Overdue", 11, "Current", 129, 234},
        {M::NIL, {0, 2, kStart, kEnd, ""}, L, "Ewes Not in Lamb Warnings Attention List", 11, "Last Service or Heat", 207, 234},
        {M::D21, {1, 1, kStart, kEnd, ""}, P, "Theaves Due to Show Heat (21 Day Cycle) Attention List", 11, "Observation Period", 117, 146},
        {M::D4B, {0, 1, kStart, kEnd, ""}, L, "Theaves Due for Breeding Attention List", 11, "Current", 107, 235},
        {M::DTL, {0, 1, kStart, kEnd, ""}, P, "Theaves Due to Lamb Attention List", 42, "Previous Dystokia", 158, 146},
        {M::DTS, {0, 2, kStart, kEnd, ""}, P, "Ewes Due to Steam Up Attention List", 48, "WiA", 104, 146},
        {M::DTW, {0, 1, kStart, kEnd, ""}, P, "Animal(s) Due to Wean Attention List", 25, "Mastitis Statistics (Incidents)", 159, 146},   // ends at the page's edge
        {M::FER, {0, 1, kStart, kEnd, "Vaccine"}, P, "Fertility Related Treatment Attention List - Vaccine", 11, "Notes", 146, 146},
        {M::EDC, {0, 2, kStart, kEnd, "Heat"}, P, "Follow-Up Endocrine System Treatment Attention List - Heat", 11, "to Dry", 81, 146},
        {M::EDCCmb, {0, 4, kStart, kEnd, "CIDR"}, P, "Endocrine System Related Treatment Attention List - CIDR", 11, "Notes", 125, 146},
        {M::FUM, {0, 0, kStart, kEnd, ""}, P, "Follow-Up Medical Treatment Attention List", 11, "Dispensary Item", 139, 146},
        {M::MED, {0, 0, kStart, kEnd, ""}, P, "Animals for Medical Examination Attention List", 11, "Notes", 120, 146},
        {M::MAS, {0, 2, kStart, kEnd, ""}, P, "Ewes with Mastitis Attention List", 11, "Right Udd", 102, 146},
        {M::MTW, {0, 0, kStart, kEnd, ""}, P, "Meat Withdrawal Attention List", 12, "Withdrawal Period", 52, 146},
        {M::MKW, {0, 0, kStart, kEnd, ""}, P, "Milk Withdrawal Attention List", 11, "End Date", 80, 146},
        {M::PGV, {0, 1, kStart, kEnd, ""}, P, "Theaves Production Group Variance Attention List", 11, "Brd", 38, 146},
        {M::FGV, {0, 0, kStart, kEnd, ""}, P, "Feeding Group Variance Attention List", 11, "F Grp", 46, 146},
        {M::COM, {0, 0, kStart, kEnd, ""}, P, "Comment/Black Mark Animal Attention List", 11, "C.S.", 129, 146},
        {M::SEM, {0, 0, kStart, kEnd, ""}, P, "Low Semen Stock Attention List", 11, "Straw Colour", 70, 146},
        {M::UAR, {0, 0, kStart, kEnd, ""}, P, "User Defined Attention List", 62, "Attention Description", 11, 146},
    };
    // One row serves all the cases, since every member listed reads the same work table and a
    // print leaves its rows in place.
    addRow("ZA1", "", 0, 0);
    for (const Case& c : cases) {
        HeadlessReportHost host;
        SCOPED_TRACE(std::string(procedureName(c.member)));
        EXPECT_EQ(PrintAttentionList(ctx(), host, c.member, c.call, kDay), Response::Completed);
        EXPECT_EQ(host.procedure(), procedureName(c.member));
        ASSERT_TRUE(host.previewed());
        const PageDocument& doc = *host.previewed();
        EXPECT_EQ(doc.orientation, c.orientation);
        ASSERT_EQ(doc.pageCount(), 1u);
        const Page& page = doc.pages[0];
        ASSERT_NE(findText(page, c.title), nullptr);
        EXPECT_EQ(findText(page, c.title)->align, HAlign::Centre);
        ASSERT_NE(findText(page, "ZA1"), nullptr);
        EXPECT_EQ(findText(page, "ZA1")->x, c.identityX);
        ASSERT_NE(findText(page, c.heading), nullptr);
        EXPECT_EQ(findText(page, c.heading)->x, c.headingX);
        ASSERT_NE(findText(page, "Records Printed .:"), nullptr);
        EXPECT_EQ(findText(page, "Records Printed .:")->x, c.countLabelX);
        // The window line on every member but the user-attention list.
        EXPECT_EQ(findText(page, "Attention Window Period: 01/12/2026 to 31/12/2026") != nullptr,
                  c.member != M::UAR && c.member != M::HOD);
    }
}

// Days lactating and in lamb, and days to drying off and to lambing, print
// whole to four figures on every list that carries them: a ewe never dried
// off, a service never diagnosed, a lambing date long past.
TEST_F(AttentionFamily, DaysLactatingAndInLambPrintWholeToFourFigures)
{
    // The last argument fills further fields of the record before it is inserted; the negative
    // values need a place for the sign besides their four figures.
    addWork1("ZA1", "ZA1", "", 0, [](dict::WRK1::Record& r) {
        r.DAYSLACTAT = 1059;
        r.DAYSINLAMB = 9999;
        r.DAYSTOWEAN = -1100;
        r.DAYSTOLAMB = -1200;
    });
    for (const M member : {M::PD1Condensed, M::PD1Shortened, M::HOD, M::NIL, M::D21, M::D4B, M::DTL, M::DTW,
                           M::FER, M::FUM, M::MED, M::MAS, M::PGV, M::FGV, M::COM, M::UAR}) {
        HeadlessReportHost host;
        SCOPED_TRACE(std::string(procedureName(member)));
        ASSERT_EQ(PrintAttentionList(ctx(), host, member, {0, 2, kStart, kEnd, "Heat"}, kDay), Response::Completed);
        const Page& page = host.previewed()->pages.at(0);
        // The lists differ in which of these figures they carry, so one of the three is enough
        // here.
        EXPECT_TRUE(findText(page, "1059") || findText(page, "9999") || findText(page, "-1100"));
        // A figure too wide for its picture prints as # signs, so a single one on the page means a
        // column too narrow.
        for (const TextItem* t : textsOf(page)) EXPECT_EQ(t->text.find('#'), std::string::npos) << t->text;
    }
}

// The user-attention list prints a user code's description and a
// dispensary item's, each of its field's whole 68 characters, side by side
// and readable, the notes under them.
TEST_F(AttentionFamily, TheUserAttentionListPrintsBothDescriptionsWhole)
{
    const std::string code = "Check the feet before the show season: all rams and ewes in a group.";
    // The size is checked so that a later change of wording cannot shorten the sample below the
    // field's full length.
    ASSERT_EQ(code.size(), 68u);
    const std::string item = "Long-acting oxytetracycline injection, 100 ml bottle, keep cool 2-8C";
    ASSERT_EQ(item.size(), 68u);
    addWork1("ZA1", "ZA1", "the left hind hoof", 0, [&](dict::WRK1::Record& r) {
        r.SCDESC02 = code;
        r.SCDESC03 = item;
    });
    ASSERT_EQ(PrintAttentionsUAR(ctx(), host_, kDay), Response::Completed);
    const Page& page = previewed().pages.at(0);
    const TextItem* shownCode = findText(page, code);
    const TextItem* shownItem = findText(page, item);
    ASSERT_NE(shownCode, nullptr);
    ASSERT_NE(shownItem, nullptr);
    // The first column's box, not just its ink, has to end before the second begins.
    EXPECT_LE(shownCode->x + shownCode->width, shownItem->x);
    EXPECT_GE(shownCode->font.pointSize, 6.5);
    EXPECT_GE(shownItem->font.pointSize, 6.5);
    EXPECT_GT(findText(page, "the left hind hoof")->y, shownCode->y);
    EXPECT_EQ(findText(page, "Dispensary Item")->x, shownItem->x);
}

// A production group code of eight capitals and an identity of fourteen
// print whole in their columns, clear of the column beside them, in every
// member that shows them.
TEST_F(AttentionFamily, GroupCodesAndIdentitiesPrintWhole)
{
    // W is about the widest capital, so fourteen of them and a group of eight are the worst case
    // for the columns.
    addWork1("ZA1", "WWWWWWWWWWWWWW", "", 0, [&](dict::WRK1::Record& r) {
        r.PRODGROUP = "WWWWWWWW";
        r.LACTNUMB = 3;
    });
    using M = AttentionMember;
    // The member, the column after the group's and the heading it stands under.
    const std::tuple<M, const char*> cases[] = {{M::UAR, "Birth Date"}, {M::COM, "LN"}, {M::MED, nullptr}};
    for (const auto& [member, after] : cases) {
        HeadlessReportHost host;
        ASSERT_EQ(PrintAttentionList(ctx(), host, member, {0, 0, kStart, kEnd, ""}, kDay), Response::Completed);
        ASSERT_TRUE(host.previewed());
        const Page& page = host.previewed()->pages.at(0);
        const TextItem* identity = findText(page, "WWWWWWWWWWWWWW");
        ASSERT_NE(identity, nullptr) << int(member);
        if (!after) continue;
        const TextItem* group = findText(page, "WWWWWWWW");
        ASSERT_NE(group, nullptr) << int(member);
        EXPECT_LE(group->x + host.measure().width(group->text, group->font), findText(page, after)->x) << int(member);
    }
}

TEST_F(AttentionFamily, TheShortenedPdListPrintsNoRemarksAndCountsItsRows)
{
    addRow("ZA1", "check the udder", 1, 0);
    addRow("ZA2", "lame on the left", 2, 0);
    addRow("ZA3", "", 1, 0);
    PrintAttentions1PDShortened(ctx(), host_, 1, kStart, kEnd, 2, kDay);
    const Page& page = previewed().pages.at(0);
    for (const TextItem* t : textsOf(page)) EXPECT_EQ(t->text.find("udder"), std::string::npos);
    EXPECT_EQ(findText(page, "ZA2")->y - findText(page, "ZA1")->y, 5.0);   // one 5 mm band, no separator
    const TextItem* label = findText(page, "Records Printed .:");
    ASSERT_NE(label, nullptr);
    bool three = false;
    // A 3 may stand elsewhere on the page, so it counts only at the height of the closing label.
    for (const TextItem* t : textsOf(page)) three |= t->text == "3" && t->y == label->y;
    EXPECT_TRUE(three);
}

TEST_F(AttentionFamily, TheCondensedPdListAveragesServicesAndPeriodOverItsRows)
{
    addRow("ZA1", "", 1, 360);
    addRow("ZA2", "", 2, 370);
    // The period of 0 is counted as a value: (360 + 370 + 0) / 3 = 243.3, where leaving it out
    // would give 365.0. Services are 7 / 3 = 2.3.
    addRow("ZA3", "", 4, 0);
    PrintAttentions1PDCondensed(ctx(), host_, 1, kStart, kEnd, 2, kDay);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Averages .:"), nullptr);
    EXPECT_NE(findText(page, "2.3"), nullptr);
    EXPECT_NE(findText(page, "243.3"), nullptr);
}

TEST_F(AttentionFamily, NumbersPrintAsTheirPicturesSay)
{
    auto w = ctx().access<dict::WRKTAB01>();
    w->clear();
    w.rec().STRSORT = "1";
    w.rec().IDENNUMB = "ZA1";
    w.rec().SEMSTOCK = Decimal::parse("-3.50").value();
    ASSERT_EQ(w->insert(), 0);
    PrintAttentionsSEM(ctx(), host_, kStart, kEnd, 0, kDay);
    EXPECT_NE(findText(previewed().pages.at(0), "-3.50"), nullptr);

    // The comment list prints a mass and score of nothing as 0.0, the others blank.
    HeadlessReportHost com;
    // The row above serves these two lists as well; its mass and score were not set and are zero.
    PrintAttentionsCOM(ctx(), com, kStart, kEnd, 0, kDay);
    EXPECT_EQ(countText(*com.previewed(), "0.0"), 2);
    HeadlessReportHost hod;
    PrintAttentionsHOD(ctx(), hod, 2, kStart, kEnd, 2, kDay);
    EXPECT_EQ(countText(*hod.previewed(), "0.0"), 0);
}

// Two windows each fill their own work table: a print reads only the rows of
// the context it is handed.
TEST_F(AttentionFamily, APrintReadsTheWorkTableOfItsCallerOnly)
{
    // A second context over the same database. Both rows go in before either print, with the same
    // sort text, so a shared table would show both identities on each page.
    DataContext other(db(), errors_);
    auto mine = ctx().access<dict::WRKTAB01>();
    auto theirs = other.access<dict::WRKTAB01>();
    mine->clear();
    mine.rec().STRSORT = "1";
    mine.rec().IDENNUMB = "MINE";
    ASSERT_EQ(mine->insert(), 0);
    theirs->clear();
    theirs.rec().STRSORT = "1";
    theirs.rec().IDENNUMB = "THEIRS";
    ASSERT_EQ(theirs->insert(), 0);

    PrintAttentionsMTW(ctx(), host_, kStart, kEnd, kDay);
    EXPECT_NE(findText(previewed().pages.at(0), "MINE"), nullptr);
    EXPECT_EQ(findText(previewed().pages.at(0), "THEIRS"), nullptr);
    HeadlessReportHost second;
    PrintAttentionsMTW(other, second, kStart, kEnd, kDay);
    ASSERT_TRUE(second.previewed());
    EXPECT_NE(findText(second.previewed()->pages.at(0), "THEIRS"), nullptr);
    EXPECT_EQ(findText(second.previewed()->pages.at(0), "MINE"), nullptr);
}

}  // namespace
}  // namespace vlk::test
