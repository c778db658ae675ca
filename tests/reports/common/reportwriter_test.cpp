// The layout engine on small layouts of its own: growing bands, page breaks,
// groups, totals and page numbers, checked on the placed items.
#include <gtest/gtest.h>

#include "dictionary/generated/ADREP01A.h"
#include "reportengine/reportwriter.h"
#include "reportengine/textmetrics.h"
#include "reportengine/textwrap.h"
#include "reports/reportfixture.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"

namespace vlk::reports {
namespace {

using test::columnAt;
using test::countText;
using test::findText;
using test::textsOf;

const Date kToday = Date::fromYmd(2026, 12, 17);

// A portrait layout with a page header that shows LOC:NAME, a one-line
// detail of LOC:NAME and the standard work-table page footer.
ReportLayout smallLayout()
{
    ReportLayout l = ReportLayout::a4("Small");
    l.variables = {"LOC:NAME", "LOC:GROUP", "LOC:SUB", "LOC:AMOUNT", "LOC:REMARK"};
    l.bands = {
        {BandKind::PageHeader, 20, {field(0, 0, "LOC:GROUP", "s20", 60), line(0, 19, 185, 19)}},
        {BandKind::Detail, 4, {field(1, 0, "LOC:NAME", "s14", 30), field(1, 4, "LOC:REMARK", "", 100).growing()}},
        workTablePageFooter(),
    };
    return l;
}

struct Rows {
    ReportVariables vars;
    const ReportLayout& layout;
    ReportWriter writer;
    explicit Rows(const ReportLayout& l) : layout(l), writer(l, standardTextMeasure(), {&vars}, kToday) {}
    void row(const std::string& name, const std::string& group = {}, const std::string& remark = {})
    {
        vars.set("LOC:NAME", name);
        vars.set("LOC:GROUP", group);
        vars.set("LOC:REMARK", remark);
        writer.row();
    }
};

TEST(ReportWriter, FullBodyMovesTheNextRowToAPageWithItsHeaderAndNumber)
{
    const ReportLayout layout = smallLayout();
    Rows run(layout);
    for (int i = 0; i < 61; ++i) run.row("A" + std::to_string(100 + i), "G");   // 60 rows of 4 mm fill 240 mm
    const PageDocument doc = run.writer.finish();

    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(columnAt(doc.pages[0], 11).size(), 60u);
    EXPECT_EQ(columnAt(doc.pages[1], 11), std::vector<std::string>{"A160"});
    EXPECT_DOUBLE_EQ(findText(doc.pages[1], "A160")->y, 30.0);
    for (std::size_t p = 0; p < 2; ++p) {
        ASSERT_NE(findText(doc.pages[p], "G"), nullptr) << p;
        const TextItem* number = findText(doc.pages[p], std::to_string(p + 1));
        ASSERT_NE(number, nullptr) << p;
        EXPECT_DOUBLE_EQ(number->y, 271.0);
        EXPECT_EQ(number->align, HAlign::Right);
        EXPECT_EQ(findText(doc.pages[p], "17/12/2026")->x, 11.0);
    }
}

// A text value wider than its box is left off at the box's edge, whole
// characters at a time, so it never runs into the next column; one that fits
// and a fixed text are printed whole, and so is a value whose width the
// design gives as its picture's characters.
TEST(ReportWriter, ATextValueIsCutAtItsBox)
{
    ReportLayout l = ReportLayout::a4("Cut");
    l.variables = {"LOC:NAME"};
    l.bands = {{BandKind::Detail,
                4,
                {field(5, 0, "LOC:NAME", "s14", 14), text(19, 0, "Fixed text wider than it", 5),
                 field(100, 0, "LOC:NAME", "s5", 4).printedWhole()}}};
    ReportVariables vars;
    ReportWriter writer(l, standardTextMeasure(), {&vars}, kToday);
    for (const char* name : {"IVOMEC", "WWWWWWWWWWWW", "Ab\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"}) {
        vars.set("LOC:NAME", std::string(name));
        writer.row();
    }
    const PageDocument doc = writer.finish();
    const auto names = columnAt(doc.pages.at(0), 15);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "IVOMEC");
    for (const std::string& n : names) {
        EXPECT_LE(standardTextMeasure().width(n, l.font), 14.0 + 1e-6) << n;
        EXPECT_FALSE(n.empty());
    }
    EXPECT_LT(names[1].size(), 12u);
    EXPECT_EQ(names[2].rfind("Ab", 0), 0u);
    EXPECT_EQ((static_cast<unsigned char>(names[2].back()) & 0xC0), 0x80) << "a character cut in half";
    EXPECT_EQ(countText(doc, "Fixed text wider than it"), 3);
    EXPECT_EQ(columnAt(doc.pages.at(0), 110), (std::vector<std::string>{"IVOME", "WWWWW", "Ab\u00e9\u00e9\u00e9"}));
}

// A value narrowed to its box prints whole, in the largest size in which it
// fits; one that fits keeps the layout's size, and nothing else of the band
// changes size. The overprint check takes it as its box.
TEST(ReportWriter, ANarrowedValuePrintsWholeWithinItsBox)
{
    ReportLayout l = ReportLayout::a4("Narrow");
    l.variables = {"LOC:NAME"};
    l.bands = {{BandKind::Detail,
                4,
                {field(5, 0, "LOC:NAME", "s3", 4.6).narrowedToFit().centred(), field(10.7, 0, "LOC:NAME", "s3", 4.6)}}};
    EXPECT_TRUE(overprintingControls(l, standardTextMeasure()).empty());
    ReportVariables vars;
    ReportWriter writer(l, standardTextMeasure(), {&vars}, kToday);
    for (const char* name : {"OVA", "WWW", "ab"}) {
        vars.set("LOC:NAME", std::string(name));
        writer.row();
    }
    const PageDocument doc = writer.finish();
    const auto narrowed = columnAt(doc.pages.at(0), 15);
    EXPECT_EQ(narrowed, (std::vector<std::string>{"OVA", "WWW", "ab"}));
    double size = 8;
    for (const PageItem& item : doc.pages.at(0).items) {
        const auto& t = std::get<TextItem>(item);
        EXPECT_LE(standardTextMeasure().width(t.text, t.font), 4.6 + 1e-6) << t.text << " at " << t.x;
        if (t.x > 15.5) {
            EXPECT_DOUBLE_EQ(t.font.pointSize, 8.0) << t.text;
        }
        if (t.x < 15.5 && t.text == "WWW") {
            size = t.font.pointSize;
            // It stands on the line of the value beside it, not raised above it.
            EXPECT_DOUBLE_EQ(t.font.linePointSize, 8.0);
        }
        if (t.text == "ab") {
            EXPECT_DOUBLE_EQ(t.font.pointSize, 8.0);
        }
    }
    // The largest tenth of a point: a tenth more would not fit.
    FontSpec larger = l.font;
    larger.pointSize = size + 0.1;
    EXPECT_LT(size, 8.0);
    EXPECT_GT(standardTextMeasure().width("WWW", larger), 4.6);
}

TEST(ReportWriter, GrowingTextWrapsOnWordsAndPushesTheNextRowDown)
{
    const ReportLayout layout = smallLayout();
    Rows run(layout);
    const std::string remark =
        "The ewe lambed twice this season and was treated for foot rot before the second lambing; "
        "watch her udder at the next weighing.\nSecond paragraph.";
    run.row("A1", "", remark);
    run.row("A2");
    const PageDocument doc = run.writer.finish();

    const Page& page = doc.pages.at(0);
    std::vector<const TextItem*> lines;
    for (const TextItem* t : textsOf(page))
        if (t->x == 11 && t->y > 30 && t->y < 260 && t->text != "A2") lines.push_back(t);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const TextItem* t : lines) {
        EXPECT_LE(standardTextMeasure().width(t->text, t->font), 100.0) << t->text;
        EXPECT_NE(t->text.front(), ' ');
        joined += (joined.empty() ? "" : " ") + t->text;
    }
    EXPECT_EQ(lines.back()->text, "Second paragraph.");
    EXPECT_EQ(joined, std::string(remark).replace(remark.find('\n'), 1, " "));
    const double lineHeight = standardTextMeasure().lineHeight(layout.font);
    EXPECT_NEAR(findText(page, "A2")->y, lines.back()->y + lineHeight, 1e-9);
}

// A name that holds a line break (pasted, or read from a file) prints on its
// one line with a blank where the break was, whichever break it is, also when
// it is cut to its box or right-aligned; a growing text still breaks there.
TEST(ReportWriter, ALineBreakInAOneLineCellPrintsAsOneBlank)
{
    ReportLayout l = ReportLayout::a4("Breaks");
    l.variables = {"LOC:NAME"};
    l.bands = {{BandKind::Detail,
                4,
                {field(5, 0, "LOC:NAME", "s20", 60), field(70, 0, "LOC:NAME", "", 12),
                 field(90, 0, "LOC:NAME", "s20", 40).aligned(HAlign::Right)}}};
    ReportVariables vars;
    ReportWriter writer(l, standardTextMeasure(), {&vars}, kToday);
    for (const char* name : {"Mother\r\nEwe", "Mother\nEwe", "Mother\rEwe"}) {
        vars.set("LOC:NAME", std::string(name));
        writer.row();
    }
    const PageDocument doc = writer.finish();
    const Page& page = doc.pages.at(0);
    EXPECT_EQ(columnAt(page, 15), (std::vector<std::string>{"Mother Ewe", "Mother Ewe", "Mother Ewe"}));
    for (const TextItem* t : textsOf(page)) EXPECT_EQ(t->text.find_first_of("\r\n"), std::string::npos) << t->text;
    const auto cut = columnAt(page, 80);
    ASSERT_EQ(cut.size(), 3u);
    for (const std::string& c : cut) EXPECT_EQ(c.rfind("Mother", 0), 0u) << c;

    const ReportLayout growing = smallLayout();
    Rows run(growing);
    run.row("A1", "", "Mother\r\nEwe");
    const PageDocument grown = run.writer.finish();
    EXPECT_EQ(countText(grown, "Mother"), 1);
    EXPECT_EQ(countText(grown, "Ewe"), 1);
}

// A page header whose filter line wraps moves the captions and the rule
// below it down by the lines it took, and every page's body starts that much
// lower; a caption beside the line's box stays where it is, and a line that
// fits moves nothing.
TEST(ReportWriter, AWrappingHeaderFieldMovesWhatIsBelowItDown)
{
    ReportLayout l = ReportLayout::a4("Headed");
    l.variables = {"LOC:FILTER", "LOC:NAME"};
    l.bands = {
        {BandKind::PageHeader, 20,
         {text(0, 0, "Headed List"), field(1, 5, "LOC:FILTER", "", 100).growing(), text(150, 5, "Beside"),
          text(1, 12, "Name"), text(40, 12, "Code"), line(0, 19, 185, 19), line(60, 12, 60, 19)}},
        {BandKind::Detail, 4, {field(1, 0, "LOC:NAME", "s14", 30)}},
        workTablePageFooter(),
    };
    const double lineHeight = standardTextMeasure().lineHeight(l.font);
    const auto print = [&](const std::string& filter, int rows) {
        ReportVariables vars;
        vars.set("LOC:FILTER", filter);
        ReportWriter writer(l, standardTextMeasure(), {&vars}, kToday);
        for (int i = 0; i < rows; ++i) {
            vars.set("LOC:NAME", "A" + std::to_string(100 + i));
            writer.row();
        }
        return writer.finish();
    };
    const auto ruleAt = [](const Page& page, double x) -> const LineItem* {
        for (const auto& item : page.items)
            if (const auto* line = std::get_if<LineItem>(&item); line && line->x1 == x) return line;
        return nullptr;
    };

    std::string filter = "Filter Options:";
    for (int i = 0; i < 20; ++i) filter += (i ? "; Group" : " Group") + std::to_string(10000000 + i);
    ASSERT_GT(filter.size(), 200u);
    const PageDocument wrapped = print(filter, 60);
    ASSERT_EQ(wrapped.pageCount(), 2u);
    for (const Page& page : wrapped.pages) {
        ASSERT_NE(findText(page, "Name"), nullptr);
        std::string whole;
        std::size_t filterLines = 0;
        for (const TextItem* t : textsOf(page))
            if (t->x == 11 && t->y < findText(page, "Name")->y) {
                whole += (whole.empty() ? "" : " ") + t->text;
                ++filterLines;
            }
        ASSERT_GE(filterLines, 3u);
        EXPECT_EQ(whole, filter);   // whole, nothing cut
        const double grown = static_cast<double>(filterLines - 1) * lineHeight;
        EXPECT_NEAR(findText(page, "Name")->y, 10 + 12 + grown, 1e-9);
        EXPECT_NEAR(findText(page, "Code")->y, 10 + 12 + grown, 1e-9);
        EXPECT_NEAR(findText(page, "Beside")->y, 10 + 5, 1e-9);
        EXPECT_NEAR(findText(page, "Headed List")->y, 10, 1e-9);
        ASSERT_NE(ruleAt(page, 10), nullptr);
        EXPECT_NEAR(ruleAt(page, 10)->y1, 10 + 19 + grown, 1e-9);
        ASSERT_NE(ruleAt(page, 70), nullptr);
        EXPECT_NEAR(ruleAt(page, 70)->y1, 10 + 12 + grown, 1e-9);
        EXPECT_NEAR(ruleAt(page, 70)->y2, 10 + 19 + grown, 1e-9);
        // The first row stands below the grown header, and the last fits the body.
        const TextItem* first = nullptr;
        const TextItem* last = nullptr;
        for (const TextItem* t : textsOf(page))
            if (t->text.rfind("A1", 0) == 0) {
                if (!first) first = t;
                last = t;
            }
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->y, 30 + grown, 1e-9);
        EXPECT_LE(last->y + 4, 270 + 1e-9);
    }

    // Sixty rows fill the body under a header of one line.
    const PageDocument short_ = print("Filter Options: None", 60);
    ASSERT_EQ(short_.pageCount(), 1u);
    EXPECT_DOUBLE_EQ(findText(short_.pages[0], "Name")->y, 22.0);
    EXPECT_DOUBLE_EQ(findText(short_.pages[0], "A100")->y, 30.0);
    EXPECT_DOUBLE_EQ(ruleAt(short_.pages[0], 10)->y1, 29.0);
}

TEST(ReportWriter, WrapKeepsBlankLinesAndSpacingAndBreaksAWordWiderThanTheColumn)
{
    const FontSpec font;
    const auto& m = standardTextMeasure();
    EXPECT_TRUE(wrapText("", 50, font, m).empty());
    EXPECT_TRUE(wrapText("  \r\n\n", 50, font, m).empty());
    EXPECT_EQ(wrapText("one\r\n\r\ntwo", 50, font, m), (std::vector<std::string>{"one", "", "two"}));
    // The blanks between words on a line stay as written; those at a break go.
    EXPECT_EQ(wrapText("Flock:  Karoo            Breed: Merino", 180, font, m),
              (std::vector<std::string>{"Flock:  Karoo            Breed: Merino"}));
    const auto spaced = wrapText("Flock:  Karoo            Breed: Merino", m.width("Flock:  Karoo  Breed:", font), font, m);
    EXPECT_EQ(spaced, (std::vector<std::string>{"Flock:  Karoo", "Breed: Merino"}));
    const auto pieces = wrapText(std::string(40, 'W'), 20, font, m);
    ASSERT_GT(pieces.size(), 1u);
    std::string whole;
    for (const auto& p : pieces) {
        EXPECT_LE(m.width(p, font), 20.0);
        whole += p;
    }
    EXPECT_EQ(whole, std::string(40, 'W'));
    // Accented letters are never cut inside their bytes.
    for (const auto& p : wrapText("ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", 10, font, m)) EXPECT_EQ(p.size() % 2, 0u) << p;
}

TEST(ReportWriter, ABandTallerThanTheBodyTakesAPageOfItsOwnAndTheRunEnds)
{
    const ReportLayout layout = smallLayout();
    Rows run(layout);
    std::string huge;
    for (int i = 0; i < 3000; ++i) huge += "word ";
    run.row("A1");
    run.row("A2", "", huge);
    run.row("A3");
    const PageDocument doc = run.writer.finish();
    ASSERT_EQ(doc.pageCount(), 3u);
    EXPECT_EQ(columnAt(doc.pages[1], 11).front(), "A2");
    EXPECT_EQ(columnAt(doc.pages[2], 11), std::vector<std::string>{"A3"});
}

// Groups on LOC:GROUP (a page each) and LOC:SUB, with count and sum totals
// in their footers and the report's in the closing footer.
ReportLayout groupedLayout()
{
    ReportLayout l = smallLayout();
    l.groups = {{"LOC:GROUP", true}, {"LOC:SUB", false}};
    l.bands.push_back({BandKind::GroupHeader, 5, {field(1, 0, "LOC:GROUP", "s10", 40)}, 0});
    l.bands.push_back({BandKind::GroupFooter,
                       5,
                       {text(1, 0, "Sub"), field(20, 0, "LOC:SUB", "s4", 20), countTotal(60, 0, "n4", 20),
                        sumTotal(100, 0, "LOC:AMOUNT", "n9.2", 30)},
                       1});
    l.bands.push_back({BandKind::GroupFooter, 5, {text(1, 0, "Group"), countTotal(60, 0, "n4", 20)}, 0});
    l.bands.push_back({BandKind::ClosingFooter, 5, {text(1, 0, "All"), countTotal(60, 0, "n4", 20),
                                                    sumTotal(100, 0, "LOC:AMOUNT", "n9.2", 30)}});
    l.bands.push_back({BandKind::PageFooter, 10, {runningCount(120, 1, "n5", 20)}});
    return l;
}

TEST(ReportWriter, GroupsBreakPagesNestAndTotalTheirRows)
{
    const ReportLayout layout = groupedLayout();
    Rows run(layout);
    struct R {
        const char *group, *sub, *name;
        double amount;
    };
    const R rows[] = {{"NORTH", "S1", "A1", 1.5}, {"NORTH", "S1", "A2", 2.25}, {"NORTH", "S2", "A3", 10},
                      {"SOUTH", "S2", "A4", 4}};
    for (const R& r : rows) {
        run.vars.set("LOC:SUB", r.sub);
        run.vars.set("LOC:AMOUNT", Decimal::fromDouble(r.amount, 2));
        run.row(r.name, r.group);
    }
    const PageDocument doc = run.writer.finish();

    ASSERT_EQ(doc.pageCount(), 2u);
    // The header of each page shows the group of the row that opened it.
    EXPECT_EQ(findText(doc.pages[0], "NORTH")->y, 10.0);
    EXPECT_EQ(findText(doc.pages[1], "SOUTH")->y, 10.0);
    EXPECT_NE(findText(doc.pages[1], "2"), nullptr);   // page numbering continues
    EXPECT_EQ(columnAt(doc.pages[0], 11),
              (std::vector<std::string>{"NORTH", "A1", "A2", "Sub", "A3", "Sub", "Group"}));
    EXPECT_EQ(columnAt(doc.pages[0], 30), (std::vector<std::string>{"S1", "S2"}));   // the ending group's value
    EXPECT_EQ(columnAt(doc.pages[0], 70), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(columnAt(doc.pages[0], 110), (std::vector<std::string>{"3.75", "10.00"}));
    EXPECT_EQ(columnAt(doc.pages[1], 11), (std::vector<std::string>{"SOUTH", "A4", "Sub", "Group", "All"}));
    EXPECT_EQ(columnAt(doc.pages[1], 70), (std::vector<std::string>{"1", "1", "4"}));
    EXPECT_EQ(columnAt(doc.pages[1], 110), (std::vector<std::string>{"4.00", "17.75"}));
    // The running count in the footers: rows printed by the end of each page.
    EXPECT_NE(findText(doc.pages[0], "3"), nullptr);
    EXPECT_EQ(countText(doc, "4"), 2);   // the closing count and the last footer
    EXPECT_EQ(countText(doc, "All"), 1);
}

// Sums too wide for their columns' room alternate between two lines of a
// closing footer, each ending under the column it adds up: they total every
// row of every page, a sum of 0 prints blank through its picture, and a
// filter line that wraps on one of the lines pushes the band that follows.
TEST(ReportWriter, SumsOnTwoStaggeredFooterLinesTotalEveryPage)
{
    ReportLayout l = ReportLayout::a4("Staggered");
    l.variables = {"LOC:A", "LOC:B", "LOC:C", "LOC:REMARK"};
    l.bands = {
        {BandKind::Detail, 4,
         {field(20, 0, "LOC:A", "n3B", 6), field(27, 0, "LOC:B", "n3B", 6), field(34, 0, "LOC:C", "n3B", 6)}},
        {BandKind::ClosingFooter, 9,
         {sumTotal(17, 1, "LOC:A", "n5B", 9), sumTotal(24, 5, "LOC:B", "n5B", 9), sumTotal(31, 1, "LOC:C", "n5B", 9),
          field(1, 5, "LOC:REMARK", "", 12).growing()}},
        {BandKind::ClosingFooter, 1, {line(0, 0, 185, 0)}},
    };
    EXPECT_TRUE(overprintingControls(l, standardTextMeasure()).empty());
    Rows run(l);
    run.vars.set("LOC:C", std::int64_t{0});
    for (int i = 0; i < 70; ++i) {
        run.vars.set("LOC:A", std::int64_t{i % 2 ? 3 : 4});
        run.vars.set("LOC:B", std::int64_t{20});
        run.writer.row();
    }
    run.vars.set("LOC:REMARK", std::string("one two three four five"));
    const PageDocument doc = run.writer.finish();
    ASSERT_EQ(doc.pageCount(), 2u);
    const Page& last = doc.pages[1];
    const TextItem* a = findText(last, "245");
    const TextItem* b = findText(last, "1,400");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const double top = 30 + 10 * 4;
    EXPECT_DOUBLE_EQ(a->y, top + 1);
    EXPECT_DOUBLE_EQ(b->y, top + 5);
    EXPECT_DOUBLE_EQ(a->x + a->width, 10 + 20 + 6.0);   // right-aligned with the column it sums
    EXPECT_DOUBLE_EQ(b->x + b->width, 10 + 27 + 6.0);
    EXPECT_EQ(a->align, HAlign::Right);
    EXPECT_EQ(columnAt(last, 41), std::vector<std::string>{});   // LOC:C summed to nothing
    // The remark took several lines: the closing rule stands below them.
    const auto wrapped = columnAt(last, 11);
    ASSERT_GE(wrapped.size(), 3u);
    double rule = 0;
    for (const auto& item : last.items)
        if (const auto* ln = std::get_if<LineItem>(&item); ln && ln->y1 > top) rule = ln->y1;
    EXPECT_GT(rule, top + 5 + 2 * standardTextMeasure().lineHeight(FontSpec{}));
}

// A text through a text picture prints as the picture shows it: cut to its
// characters (a character of several bytes whole), the blanks it ends in
// left off, the ones it starts with kept.
TEST(ReportWriter, TextThroughATextPicturePrintsAsThePictureShowsIt)
{
    struct Case {
        const char* picture;
        std::string value;
        std::string printed;
    };
    const Case cases[] = {
        {"s5", "abcdefg", "abcde"},
        {"s5", "ab   ", "ab"},
        {"s8", "  lead", "  lead"},
        {"s3", "\u00e9\u00e0\u00fc x", "\u00e9\u00e0\u00fc"},
        {"s4", "ab c", "ab c"},
        {"s2", "a  b", "a"},
        {"s6", "", ""},
    };
    for (const Case& c : cases) {
        ReportLayout l = ReportLayout::a4("Text");
        l.variables = {"LOC:NAME"};
        l.bands = {{BandKind::Detail, 4, {field(5, 0, "LOC:NAME", c.picture, 100)}}};
        ReportVariables vars;
        ReportWriter writer(l, standardTextMeasure(), {&vars}, kToday);
        vars.set("LOC:NAME", c.value);
        writer.row();
        const PageDocument doc = writer.finish();
        const auto texts = columnAt(doc.pages.at(0), 15);
        const std::string shown(clip(formatPicture(c.value, c.picture)));
        EXPECT_EQ(c.printed, shown) << c.picture << " " << c.value;
        EXPECT_EQ(texts, c.printed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.printed})
            << c.picture << " " << c.value;
    }
}

// A hand-driven loop prints bands by name, in any case, from whatever text
// holds the name: one string's buffer naming one band and then another of
// as many letters prints each, and a name no band has prints nothing.
TEST(ReportWriter, BandsPrintByTheirNamesWhateverTextHoldsThem)
{
    ReportLayout l = ReportLayout::a4("Named");
    l.bands = {
        {BandKind::Detail, 4, {text(1, 0, "first row")}, -1, "first"},
        {BandKind::Detail, 4, {text(1, 0, "other row")}, -1, "other"},
        {BandKind::Detail, 2, {line(0, 1, 185, 1)}, -1, "rule"},
    };
    ReportWriter writer(l, standardTextMeasure(), {}, kToday);
    std::string name;
    for (const char* n : {"first", "other", "FIRST", "Other", "none", "first", "rule"}) {
        name = n;
        writer.print(name);
        writer.print(std::string(n));
    }
    const PageDocument doc = writer.finish();
    EXPECT_EQ(columnAt(doc.pages.at(0), 11),
              (std::vector<std::string>{"first row", "first row", "other row", "other row", "first row", "first row",
                                        "other row", "other row", "first row", "first row"}));
    EXPECT_EQ(test::lineCount(doc.pages.at(0)), 2u);
    EXPECT_EQ(writer.rowsPrinted(), 12u);
}

// A table's closing rule stays on the page of the table's last row: where
// the room left is too little for its band, it is drawn in that room (at
// the body's foot at the lowest) and the page is full, so that the page the
// loop ends next is the last, with no page holding the rule alone. An empty
// spacer band there takes no page either.
TEST(ReportWriter, AClosingRuleStaysWithTheRowsItCloses)
{
    struct Case {
        double filled;   // mm of the body taken before the rule
        double ruleAt;   // where the rule is drawn on the first page
    };
    for (const Case& c : {Case{200, 231}, Case{237, 268}, Case{238.5, 269.5}, Case{239.5, 270}, Case{240, 270}}) {
        SCOPED_TRACE(c.filled);
        ReportLayout l = ReportLayout::a4("Closing");
        l.bands = {
            {BandKind::Detail, c.filled, {text(1, 0, "table")}, -1, "table"},
            {BandKind::Detail, 3, {line(0, 1, 185, 1)}, -1, "rule"},
            {BandKind::Detail, 4, {}, -1, "space"},
            {BandKind::Detail, 5, {text(1, 0, "next")}, -1, "next"},
        };
        ReportWriter writer(l, standardTextMeasure(), {}, kToday);
        writer.print("table");
        writer.print("rule");
        writer.print("space");
        writer.endPage();
        writer.print("next");
        const PageDocument doc = writer.finish();
        ASSERT_EQ(doc.pageCount(), 2u);
        ASSERT_EQ(test::lineCount(doc.pages[0]), 1u);
        for (const auto& item : doc.pages[0].items)
            if (const auto* rule = std::get_if<LineItem>(&item)) {
                EXPECT_DOUBLE_EQ(rule->y1, c.ruleAt);
                EXPECT_DOUBLE_EQ(rule->y2, c.ruleAt);
                EXPECT_DOUBLE_EQ(rule->x1, 10.0);
                EXPECT_DOUBLE_EQ(rule->x2, 195.0);
            }
        EXPECT_EQ(test::lineCount(doc.pages[1]), 0u);
        EXPECT_DOUBLE_EQ(findText(doc.pages[1], "next")->y, 30.0);
    }
}

TEST(ReportWriter, PagePicturesAndAnEmptyRun)
{
    ReportLayout layout = ReportLayout::a4("Hand");
    layout.bands = {handDrivenPageFooter()};
    ReportWriter writer(layout, standardTextMeasure(), {}, kToday);
    const PageDocument doc = writer.finish();
    ASSERT_EQ(doc.pageCount(), 1u);
    const TextItem* number = findText(doc.pages[0], "Page:    1");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->x, 176.0);
    EXPECT_NE(findText(doc.pages[0], "17/12/2026"), nullptr);
    EXPECT_EQ(test::lineCount(doc.pages[0]), 1u);
}

// Counts, running counts and sums print whole however far they pass their
// picture's figures ("n2" for a hundred rows, "n5B" for a sum of six
// figures), never as "#".
TEST(ReportWriter, TotalsWidenToTheirValue)
{
    ReportLayout l = ReportLayout::a4("Totals");
    l.variables = {"LOC:A"};
    l.bands = {
        {BandKind::Detail, 4, {field(20, 0, "LOC:A", "n6B", 12)}},
        {BandKind::PageFooter, 5, {runningCount(60, 0, "n2", 20)}},
        {BandKind::ClosingFooter, 5, {countTotal(60, 0, "n2", 20), sumTotal(100, 0, "LOC:A", "n5B", 20)}},
    };
    Rows run(l);
    for (int i = 0; i < 100; ++i) {
        run.vars.set("LOC:A", std::int64_t{i < 3 ? 40000 : 0});
        run.writer.row();
    }
    const PageDocument doc = run.writer.finish();
    const Page last = doc.pages.load(doc.pageCount() - 1);
    EXPECT_NE(findText(last, "120,000"), nullptr);
    EXPECT_EQ(countText(doc, "100"), 2);   // the count and the last page's running count
    for (const auto& page : doc.pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<TextItem>(&item)) {
                EXPECT_EQ(t->text.find('#'), std::string::npos) << t->text;
            }
}

// A number field too large for its picture (a count over a flock of a
// hundred thousand through "n6B", a decimal through "n5.1") prints whole,
// never as "#", narrowed into its box clear of the column before it; one
// that fits keeps the page's size.
TEST(ReportWriter, ANumberTooLargeForItsPicturePrintsWholeInsideItsBox)
{
    ReportLayout l = ReportLayout::a4("Counts");
    l.variables = {"LOC:N", "LOC:D"};
    l.bands = {{BandKind::Detail, 4, {field(20, 0, "LOC:N", "n6B", 10), field(40, 0, "LOC:D", "n5.1", 10)}}};
    const struct {
        std::int64_t count;
        const char* decimal;
        const char* countShown;
        const char* decimalShown;
        bool widened;
    } cases[] = {
        {79638, "99.5", "79,638", "99.5", false},
        {100000, "1234.5", "100,000", "1,234.5", true},
        {4294967295, "123456789.5", "4,294,967,295", "123,456,789.5", true},
    };
    for (const auto& c : cases) {
        Rows run(l);
        run.vars.set("LOC:N", std::int64_t{c.count});
        run.vars.set("LOC:D", Decimal::parse(c.decimal).value());
        run.writer.row();
        const PageDocument doc = run.writer.finish();
        const Page page = doc.pages.load(0);
        for (const char* shown : {c.countShown, c.decimalShown}) {
            const TextItem* t = findText(page, shown);
            ASSERT_NE(t, nullptr) << shown;
            const double width = standardTextMeasure().width(t->text, t->font);
            EXPECT_LE(width, 10 + 1e-6) << shown;
            if (!c.widened) {
                EXPECT_EQ(t->font.pointSize, l.font.pointSize) << shown;
            } else {
                // clear of the column before it by a blank
                EXPECT_LE(width, 10 - standardTextMeasure().width(" ", l.font) + 1e-6) << shown;
            }
        }
    }
}

// A long report's page numbers print whole on every page, through the
// footers of both shapes and a number picture that groups: none prints "#",
// and none with a thousands separator, as the preview counts its pages.
TEST(ReportWriter, PageNumbersWidenToTheNumberOnALongReport)
{
    ReportLayout layout = ReportLayout::a4("Long");
    Band grouped(BandKind::PageFooter, 10, {pageNumber(120, 1, "n6", 12)});
    layout.bands = {{BandKind::Detail, 4, {text(1, 0, "row")}, -1, "row"}, handDrivenPageFooter(),
                    workTablePageFooter(), grouped};
    ReportWriter writer(layout, standardTextMeasure(), {}, kToday);
    for (int page = 1; page <= 100000; ++page) {
        writer.print("row");
        writer.endPage();
    }
    const PageDocument doc = writer.finish();
    ASSERT_EQ(doc.pageCount(), 100000u);
    const struct {
        std::size_t page;
        std::vector<std::string> shown;
    } cases[] = {
        {9, {"Page:    9", "9", "9"}},
        {999, {"Page:  999", "999", "999"}},
        {1000, {"Page: 1000", "1000", "1000"}},
        {10000, {"Page: 10000", "10000", "10000"}},
        {100000, {"Page: 100000", "100000", "100000"}},
    };
    for (const auto& c : cases) {
        const Page page = doc.pages.load(c.page - 1);
        for (const std::string& shown : c.shown) EXPECT_NE(findText(page, shown), nullptr) << c.page << ": " << shown;
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<TextItem>(&item)) {
                EXPECT_EQ(t->text.find('#'), std::string::npos) << t->text;
            }
    }
}

// Two caption sets in one page header: the page shows the set shown when it
// opened, and the two never count as printing over each other.
TEST(ReportWriter, CaptionSetsShowPerSectionFromTheNextPage)
{
    ReportLayout l = ReportLayout::a4("Sets");
    l.variables = {"LOC:NAME"};
    l.bands = {
        {BandKind::PageHeader, 20, {text(2, 15, "Summary caption").inSet("summary"), text(2, 15, "Detail caption").inSet("detail"),
                                    text(100, 0, "Always")}},
        {BandKind::Detail, 4, {field(1, 0, "LOC:NAME", "s14", 30).inSet("detail"), text(60, 0, "row")}, -1, "line"},
    };
    EXPECT_TRUE(overprintingControls(l, standardTextMeasure()).empty());

    ReportVariables vars;
    ReportWriter writer(l, standardTextMeasure(), {&vars}, kToday);
    vars.set("LOC:NAME", "A1");
    writer.showSet("summary", false);
    writer.print("line");
    writer.showSet("summary", true);
    writer.print("line");   // the open page keeps the header it opened with
    writer.endPage();
    writer.showSet("detail", false);
    writer.print("line");
    const PageDocument doc = writer.finish();

    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_NE(findText(doc.pages[0], "Detail caption"), nullptr);
    EXPECT_EQ(findText(doc.pages[0], "Summary caption"), nullptr);
    EXPECT_EQ(columnAt(doc.pages[0], 11).size(), 2u);
    EXPECT_NE(findText(doc.pages[1], "Summary caption"), nullptr);
    EXPECT_EQ(findText(doc.pages[1], "Detail caption"), nullptr);
    EXPECT_EQ(findText(doc.pages[1], "A1"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "Always"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "row"), nullptr);

    l.bands[0].controls.push_back(text(2, 15, "Unnamed over both"));
    EXPECT_EQ(overprintingControls(l, standardTextMeasure()).size(), 2u);
}

// A number printed row after row in a column is made again whenever it
// changes: each row shows its own value through the picture, a zero shown
// blank leaves its cell empty, and the same value in another column is
// that column's picture. A fixed text with a line break prints on one line
// in every band placed.
TEST(ReportWriter, NumbersAgainAndAgainInAColumnShowEachRowsOwnValue)
{
    ReportLayout l = ReportLayout::a4("Numbers");
    l.variables = {"LOC:N"};
    l.bands = {{BandKind::Detail,
                4,
                {field(5, 0, "LOC:N", "n02", 10), field(20, 0, "LOC:N", "n3B", 10),
                 field(40, 0, "LOC:N", "d05B", 20), text(70, 0, "Fixed\r\ntext")}}};
    ReportVariables vars;
    ReportWriter writer(l, standardTextMeasure(), {&vars}, kToday);
    const int slot = vars.slot("loc:n");
    // More numbers than a column keeps the texts of, and then again.
    std::vector<std::int64_t> values = {3, 3, 2, 0, 0, 3, 45000, 45000, 1};
    for (int round = 0; round < 2; ++round)
        for (std::int64_t v = 45000; v < 45080; ++v) values.push_back(round == 0 ? v : 2 * 45000 + 79 - v);
    for (const std::int64_t v : values) {
        vars.setAt(slot, v);
        writer.row();
    }
    const PageDocument doc = writer.finish();
    const auto column = [&](double x) {
        std::vector<std::string> all;
        for (const Page& page : doc.pages)
            for (std::string& text : columnAt(page, x)) all.push_back(std::move(text));
        return all;
    };
    std::vector<std::string> twoDigits, blankZero, dates;
    for (const std::int64_t v : values) {
        // Too large for its picture, a number prints whole, as a total does.
        twoDigits.emplace_back(totalText("n02", v));
        if (v != 0) blankZero.emplace_back(totalText("n3B", v));
        if (v != 0) dates.emplace_back(trimmed(formatPicture(v, "@d05B")));
    }
    EXPECT_EQ(twoDigits.front(), "03");
    EXPECT_EQ(column(15), twoDigits);
    EXPECT_EQ(column(30), blankZero);
    EXPECT_EQ(column(50), dates);
    EXPECT_EQ(countText(doc, "Fixed text"), static_cast<int>(values.size()));
    EXPECT_EQ(std::get<std::int64_t>(vars.get("LOC:N")), 45000);
}

// A record's fields bound by name print from the record last shown, each
// band from its own; a name the record's table does not hold, and every
// other, goes on to the variables; with no record shown each field is an
// empty value (a number picture shows it as zero).
TEST(ReportWriter, ARecordsFieldsPrintFromTheRecordShown)
{
    ReportLayout l = ReportLayout::a4("Records");
    l.variables = {"LOC:NAME"};
    l.bands = {{BandKind::Detail,
                4,
                {field(5, 0, "ADREP:LACTNUMB", "n02", 10), field(20, 0, "ADREP:CALFDATE", "d06B", 20),
                 field(50, 0, "ADREP:NOSUCH", "s8", 20), field(80, 0, "LOC:NAME", "s8", 20)}}};
    dict::ADREP::Record first, second;
    first.LACTNUMB = 1;
    first.CALFDATE = Date::fromYmd(2024, 3, 5);
    second.LACTNUMB = 2;
    RecordValues lambing("ADREP", dict::ADREP01A_decl);
    ReportVariables vars;
    ReportWriter writer(l, standardTextMeasure(), {&lambing, &vars}, kToday);
    vars.set("LOC:NAME", "Ewe");
    vars.set("ADREP:NOSUCH", "Loc");
    lambing.show(&first);
    writer.row();
    lambing.show(&second);
    writer.row();
    lambing.show(nullptr);
    writer.row();
    const PageDocument doc = writer.finish();
    const Page& page = doc.pages.at(0);
    EXPECT_EQ(columnAt(page, 15), (std::vector<std::string>{"01", "02", "00"}));
    EXPECT_EQ(columnAt(page, 30), std::vector<std::string>{"05/03/2024"});
    EXPECT_EQ(columnAt(page, 60), (std::vector<std::string>{"Loc", "Loc", "Loc"}));
    EXPECT_EQ(columnAt(page, 90), (std::vector<std::string>{"Ewe", "Ewe", "Ewe"}));
}

}  // namespace
}  // namespace vlk::reports
