// The flock roll-call register: three columns of animals to a page, the
// lines of a page from the system parameters, every page on one sheet.
#include <gtest/gtest.h>

#include <optional>

#include "dictionary/generated/GDATA03A.h"
#include "reports/documentdigest.h"
#include "reports/reportfixture.h"
#include "reports/summaries/flockrollcall.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kRollCallToday = Date::fromYmd(2026, 12, 19);
// Paper x of the three identity columns, and the top of the page footer.
constexpr double kRollCallLeft = 11, kRollCallMiddle = 103, kRollCallRight = 195, kFooterTop = 190;

class FlockRollCall : public ReportTest {
protected:
    void setLines(std::optional<int> lines)
    {
        db().exec("DELETE FROM " + db().storeTable(dict::GDATA03A::decl()).qualifiedName());
        if (!lines) return;
        auto p = ctx().access<dict::GDATA03A>();
        p->clear();
        p.rec().LINESPPL = static_cast<std::uint8_t>(*lines);
        p.rec().LINESPPP = 7;   // the portrait lists' lines, not the register's
        ASSERT_EQ(p->insert(), 0);
    }
    void addAnimals(int n)
    {
        for (int i = 1; i <= n; ++i) {
            auto w = ctx().access<dict::WRKTAB01>();
            w->clear();
            char iden[16];
            std::snprintf(iden, sizeof iden, "A%04d", i);
            w.rec().STRSORT = iden;
            w.rec().IDENNUMB = iden;
            w.rec().BRD_GROUP = "BG1";
            w.rec().WISACODE = "CMP";
            ASSERT_EQ(w->insert(), 0);
        }
    }
    static std::vector<std::string> column(const Page& page, double x)
    {
        std::vector<std::string> out;
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->x - x) < 0.01 && t->y >= 30 && t->y < kFooterTop && t->text != "Identity")
                out.push_back(t->text);
        return out;
    }
    // Nothing of the lines reaches into the page footer.
    static void expectOnOneSheet(const Page& page)
    {
        for (const TextItem* t : textsOf(page))
            if (t->y >= 30 && t->y < kFooterTop) {
                EXPECT_LE(t->y + t->height, kFooterTop + 1e-9) << t->text;
            }
        for (const auto& item : page.items)
            if (const auto* b = std::get_if<BoxItem>(&item)) {
                EXPECT_LE(b->y + b->height, kFooterTop + 1e-9);
            }
    }
};

TEST_F(FlockRollCall, FortyLinesAPageByDefaultRunDownTheColumnsInTurn)
{
    setLines(std::nullopt);
    addAnimals(121);
    EXPECT_EQ(PrintFlockRollCallRegister(ctx(), host_, 1, kRollCallToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    const Page& first = doc.pages[0];
    EXPECT_EQ(column(first, kRollCallLeft).size(), 40u);
    EXPECT_EQ(column(first, kRollCallMiddle).front(), "A0041");
    EXPECT_EQ(column(first, kRollCallRight).back(), "A0120");
    EXPECT_EQ(column(doc.pages[1], kRollCallLeft), (std::vector<std::string>{"A0121"}));
    EXPECT_TRUE(column(doc.pages[1], kRollCallMiddle).empty());
    for (const Page& page : doc.pages) {
        expectOnOneSheet(page);
        EXPECT_NE(findText(page, "Animals on List = 121"), nullptr);
        EXPECT_NE(findText(page, "All the Compiled Animals"), nullptr);
    }
}

TEST_F(FlockRollCall, TheLastPageFillsItsLeftColumnFirst)
{
    setLines(40);
    addAnimals(50);
    PrintFlockRollCallRegister(ctx(), host_, 2, kRollCallToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_EQ(column(page, kRollCallLeft).size(), 40u);
    EXPECT_EQ(column(page, kRollCallMiddle).size(), 10u);
    EXPECT_TRUE(column(page, kRollCallRight).empty());
    // A box to tick beside every animal of every column, the empty ones too.
    std::size_t boxes = 0;
    for (const auto& item : page.items) boxes += std::holds_alternative<BoxItem>(item);
    EXPECT_EQ(boxes, 120u);
    EXPECT_NE(findText(page, "Accounted for Animals"), nullptr);
}

TEST_F(FlockRollCall, TheParameterSetsTheLinesAndNeverLetsAPageSpill)
{
    struct Case {
        std::optional<int> parameter;
        std::size_t lines;
        double spacing;
    };
    const Case cases[] = {{10, 10, 5}, {32, 32, 5}, {0, 40, 4}, {50, 40, 4}, {255, 40, 4}};
    addAnimals(130);
    for (const Case& c : cases) {
        setLines(c.parameter);
        HeadlessReportHost host;
        PrintFlockRollCallRegister(ctx(), host, 3, kRollCallToday);
        ASSERT_TRUE(host.previewed()) << c.parameter.value_or(-1);
        const PageDocument& doc = *host.previewed();
        const std::size_t perPage = 3 * c.lines;
        EXPECT_EQ(doc.pageCount(), (130 + perPage - 1) / perPage) << *c.parameter;
        const std::vector<std::string> left = column(doc.pages[0], kRollCallLeft);
        EXPECT_EQ(left.size(), c.lines) << *c.parameter;
        EXPECT_EQ(findText(doc.pages[0], "A0002")->y - findText(doc.pages[0], "A0001")->y, c.spacing);
        for (const Page& page : doc.pages) expectOnOneSheet(page);
    }
}

TEST_F(FlockRollCall, AnEmptySelectionPrintsNoLine)
{
    addAnimals(0);
    EXPECT_EQ(PrintFlockRollCallRegister(ctx(), host_, 9, kRollCallToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_TRUE(column(page, kRollCallLeft).empty());
    EXPECT_NE(findText(page, "Animals on List = 0"), nullptr);
}

// Each window fills work tables of its own: the register reads and counts its
// caller's rows, never another window's.
TEST_F(FlockRollCall, TheRegisterReadsTheWorkTableItsCallerHandsIt)
{
    addAnimals(2);
    DataContext otherWindow(db(), ctx().errors());
    {
        auto w = otherWindow.access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = w.rec().IDENNUMB = "OTHER-1";
        ASSERT_EQ(w->insert(), 0);
    }
    PrintFlockRollCallRegister(ctx(), host_, 1, kRollCallToday);
    EXPECT_EQ(column(previewed().pages.at(0), kRollCallLeft), (std::vector<std::string>{"A0001", "A0002"}));
    EXPECT_NE(findText(previewed().pages.at(0), "Animals on List = 2"), nullptr);
    PrintFlockRollCallRegister(otherWindow, host_, 1, kRollCallToday);
    EXPECT_EQ(column(previewed().pages.at(0), kRollCallLeft), (std::vector<std::string>{"OTHER-1"}));
    EXPECT_NE(findText(previewed().pages.at(0), "Animals on List = 1"), nullptr);
}

TEST_F(FlockRollCall, AFailedReadEndsTheRegisterRatherThanPrintingAShortOne)
{
    addAnimals(3);
    const TableDecl& work = dict::WRKTAB01::decl();
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(work, ctx().workInstanceFor(work)).qualifiedName()), 0);
    EXPECT_THROW(PrintFlockRollCallRegister(ctx(), host_, 1, kRollCallToday), ProcedureHalted);
    EXPECT_FALSE(host_.previewed().has_value());
}

// Every item of a two-page register, where it stands and how it reads,
// pinned as it prints, so that a faster layout cannot change a page
// unnoticed. A group longer than its picture prints its first fourteen
// characters; a text column keeps a millimetre before the next one.
TEST_F(FlockRollCall, TheRegisterPrintsItemForItemAsPinned)
{
    setLines(3);
    for (int i = 1; i <= 11; ++i) {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = w.rec().IDENNUMB = "ZA" + std::to_string(1000 + i);
        w.rec().BRD_GROUP = i == 4 ? "A group name far too long" : "BG" + std::to_string(i % 3);
        w.rec().PRODGROUP = "PG" + std::to_string(i % 4);
        w.rec().FEEDGROUP = i % 2 ? "FG1" : "";
        w.rec().WISACODE = "C" + std::to_string(i % 5);
        ASSERT_EQ(w->insert(), 0);
    }
    PrintFlockRollCallRegister(ctx(), host_, 1, kRollCallToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(documentDigest(doc), 5521229688355338219ull) << describeDocument(doc);
}

}  // namespace
}  // namespace vlk::test
