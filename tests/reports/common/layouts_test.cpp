// Every fixed report's layout binds only fields the dictionary has and
// variables it declares, so a bad layout fails here rather than in a run.
#include <gtest/gtest.h>

#include "dictionary/reportcatalogue.h"
#include "dictionary/reporttables.h"
#include "reportengine/reportwriter.h"
#include "reportengine/textmetrics.h"
#include "reports/common/layouts.h"
#include "runtime/picture.h"

namespace vlk::reports {
namespace {

TEST(Layouts, EveryRegisteredLayoutBindsKnownNames)
{
    const auto layouts = registeredLayouts();
    ASSERT_FALSE(layouts.empty());
    for (const ReportLayout* l : layouts) {
        EXPECT_FALSE(l->name.empty());
        EXPECT_EQ(unknownBindings(*l), std::vector<std::string>{}) << l->name;
    }
}

// No column of a fixed report prints over its neighbour.
TEST(Layouts, NoControlOfAnyRegisteredLayoutPrintsOverAnother)
{
    for (const ReportLayout* l : registeredLayouts())
        EXPECT_EQ(overprintingControls(*l, standardTextMeasure()), std::vector<std::string>{}) << l->name;
}

// Every control of a fixed report prints inside its band, every band in its
// page area and every area on the paper: a new layout is held to it at once.
TEST(Layouts, EveryControlOfEveryRegisteredLayoutStandsInsideItsBandAndThePage)
{
    for (const ReportLayout* l : registeredLayouts())
        EXPECT_EQ(controlsOutsideTheirBand(*l, standardTextMeasure()), std::vector<std::string>{}) << l->name;
}

// `shown` standing where control `i` of `band` stands, aligned as it is:
// it prints over nothing of the band and stays inside it.
void expectPlacedWhole(const ReportLayout& layout, const Band& band, std::size_t i, const std::string& shown,
                       const std::string& where)
{
    const Control& c = band.controls[i];
    ReportLayout placed = layout;
    Band alone = band;
    Control number = text(c.x, c.y, shown, c.width).aligned(alignmentOf(c));
    number.font = c.font;
    alone.controls[i] = number;
    placed.bands = {alone};
    EXPECT_EQ(overprintingControls(placed, standardTextMeasure()), std::vector<std::string>{}) << where;
    EXPECT_EQ(controlsOutsideTheirBand(placed, standardTextMeasure()), std::vector<std::string>{}) << where;
}

// Every page number of every fixed report prints whole on the pages a long
// report reaches (a roll call of 100,000 animals has 926 pages, the ewe
// cards of 100,000 ewes as many pages), never as "#", and so placed it
// prints over nothing of its band and stays inside it.
TEST(Layouts, EveryPageNumberOfEveryRegisteredLayoutPrintsWholeOnALongReport)
{
    int numbers = 0;
    for (const ReportLayout* l : registeredLayouts())
        for (const Band& b : l->bands)
            for (std::size_t i = 0; i < b.controls.size(); ++i) {
                const Control& c = b.controls[i];
                if (c.kind != ControlKind::PageNumber) continue;
                ++numbers;
                for (const std::int64_t page : {1000, 10000, 100000}) {
                    const std::string shown = pageNumberText(c, page);
                    const std::string where = l->name + " on page " + std::to_string(page) + ": \"" + shown + "\"";
                    EXPECT_NE(shown.find(std::to_string(page)), std::string::npos) << where;
                    EXPECT_EQ(shown.find('#'), std::string::npos) << where;
                    // That text where the number stands, aligned as the number is.
                    expectPlacedWhole(*l, b, i, shown, where);
                }
            }
    EXPECT_GT(numbers, 80);
}

// Every count, running count and sum of every fixed report prints whole up
// to six figures (a result import of 100,000 transactions, a flushing's
// 10,000 embryos), never as "#", and so placed it prints over nothing of its
// band and stays inside it.
TEST(Layouts, EveryTotalOfEveryRegisteredLayoutPrintsWholeOnALongReport)
{
    int totals = 0;
    for (const ReportLayout* l : registeredLayouts())
        for (const Band& b : l->bands)
            for (std::size_t i = 0; i < b.controls.size(); ++i) {
                const Control& c = b.controls[i];
                if (c.kind != ControlKind::Count && c.kind != ControlKind::RunningCount && c.kind != ControlKind::Sum)
                    continue;
                ++totals;
                for (const std::int64_t value : {10000, 100000, 999999}) {
                    const std::string shown = totalText(c.picture, value);
                    const std::string where = l->name + " at " + std::to_string(value) + ": \"" + shown + "\"";
                    std::string figures = shown;
                    std::erase(figures, ',');
                    EXPECT_EQ(figures.substr(0, figures.find('.')), std::to_string(value)) << where;
                    expectPlacedWhole(*l, b, i, shown, where);
                }
            }
    EXPECT_GT(totals, 30);
}

// Every name bound holds the name itself, so that every field of a layout prints.
class NamesAsValues : public ReportValues {
public:
    int slot(std::string_view name) const override
    {
        names_.emplace_back(name);
        return static_cast<int>(names_.size()) - 1;
    }
    FieldValue value(int slot) const override { return names_.at(static_cast<std::size_t>(slot)); }

private:
    mutable std::vector<std::string> names_;
};

// A document takes its report's heading for its title (the preview's
// caption, the PDF's title and file name), never the procedure's name.
TEST(Layouts, EveryRegisteredLayoutTitlesItsDocumentByItsHeading)
{
    for (const ReportLayout* l : registeredLayouts()) {
        NamesAsValues values;
        ReportWriter writer(*l, standardTextMeasure(), {&values});
        const PageDocument doc = writer.finish();
        EXPECT_FALSE(doc.title.empty()) << l->name;
        EXPECT_NE(doc.title, l->name);
    }
    // Its first line, the larger font first; a line that prints nothing is passed over.
    ReportLayout l = ReportLayout::a4("PrintTitled");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:CODE"};
    l.bands = {{BandKind::PageHeader, 20,
                {field(0, 8, "LOC:HEAD01", "s40", 100), field(0, 2, "LOC:CODE", "s8", 20),
                 field(30, 2, "LOC:HEAD00", "s40", 100).withFont(titleFont())}}};
    ReportVariables vars;
    const auto titled = [&] { return ReportWriter(l, standardTextMeasure(), {&vars}).finish().title; };
    vars.set("LOC:CODE", "ICAR");
    vars.set("LOC:HEAD00", "Ewe Card");
    vars.set("LOC:HEAD01", "Flock 1234");
    EXPECT_EQ(titled(), "Ewe Card");
    vars.set("LOC:HEAD00", "  ");
    EXPECT_EQ(titled(), "ICAR");
    l.titleField = "loc:head01";
    EXPECT_EQ(titled(), "Flock 1234");
    vars.set("LOC:HEAD01", "");
    vars.set("LOC:CODE", "");
    EXPECT_EQ(titled(), "PrintTitled");
}

// A field that holds a flock number: its name after the prefix ends in the
// flock's name ("WRK1:FLKNUMB", "WRK9:PROGFLKNUMB", "ADAMD:HRDNUMB").
bool holdsFlock(const Control& c)
{
    if (c.kind != ControlKind::Field) return false;
    const std::string_view name(c.text);
    const auto colon = name.find(':');
    const std::string_view field = colon == std::string_view::npos ? name : name.substr(colon + 1);
    return field.ends_with("FLKNUMB") || field.ends_with("HRDNUMB");
}

// Every flock a layout prints reads whole, from 12 to 65535: its picture
// shows five figures (the overprint test above gives them their room), and
// a flock printed as text is not held to fewer characters.
TEST(Layouts, EveryFlockNumberOfEveryRegisteredLayoutPrintsWhole)
{
    int flockFields = 0;
    for (const ReportLayout* l : registeredLayouts())
        for (const Band& b : l->bands)
            for (const Control& c : b.controls) {
                if (!holdsFlock(c)) continue;
                ++flockFields;
                const auto picture = Picture::parse(c.picture);
                ASSERT_TRUE(picture) << l->name << ": " << c.text << " " << c.picture;
                for (const std::int64_t flock : {12, 123, 1234, 65535}) {
                    const std::string shown = picture->format(flock);
                    EXPECT_NE(shown.find(std::to_string(flock)), std::string::npos)
                        << l->name << ": " << c.text << " through " << c.picture << " shows \"" << shown << "\"";
                }
            }
    EXPECT_GT(flockFields, 15);
}

// A report writer's column takes its catalogue field's picture and print
// width: every flock field of the catalogue prints whole through them too.
TEST(Layouts, EveryFlockFieldOfTheReportCatalogueTakesAPictureThatPrintsItWhole)
{
    int flockFields = 0;
    for (const dict::CatalogueTableRow& table : dict::offeredReportCatalogue())
        for (const dict::CatalogueFieldRow& f : table.fields) {
            // Its own number, not a look-up's code or name of another record.
            if (!f.field.empty() || !f.cffName.empty() || !(f.name.ends_with("FLKNUMB") || f.name.ends_with("HRDNUMB")))
                continue;
            ++flockFields;
            const std::string where = std::string(table.label) + " " + std::string(f.name) + " through " +
                                      std::string(f.picture);
            const auto picture = Picture::parse(f.picture);
            ASSERT_TRUE(picture) << where;
            for (const std::int64_t flock : {12, 123, 1234, 54321, 65535}) {
                const std::string shown = picture->format(flock);
                EXPECT_EQ(shown.find_first_not_of(' '), shown.find(std::to_string(flock))) << where << ": \"" << shown << "\"";
                EXPECT_LE(shown.size(), f.width) << where;
            }
        }
    EXPECT_GT(flockFields, 10);
}

// The growth analyses' last column stands under its heading, not at the
// page's right edge.
TEST(Layouts, TheGrowthAnalysesLastColumnStandsUnderItsHeading)
{
    const std::pair<const char*, std::pair<const char*, double>> wanted[] = {
        {"PrintGrowthAnalysisMass", {"WRK2:ADA", 210}}, {"PrintGrowthAnalysisProgeny", {"WRK2:LACTNUMB", 262}}};
    for (const auto& [name, column] : wanted) {
        const ReportLayout* layout = nullptr;
        for (const ReportLayout* l : registeredLayouts())
            if (l->name == name) layout = l;
        ASSERT_NE(layout, nullptr) << name;
        const Band* row = layout->band("row");
        ASSERT_NE(row, nullptr) << name;
        bool found = false;
        for (const Control& c : row->controls) {
            if (c.text != column.first) continue;
            found = true;
            // Right-aligned, its figures end within 10 mm of the heading's start.
            EXPECT_LE(c.x + c.width, column.second + 10) << name;
            EXPECT_LE(c.x + c.width, layout->body.width) << name;
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST(Layouts, ControlsOutsideTheirBandAreNamed)
{
    ReportLayout l = ReportLayout::a4("Bad");
    l.variables = {"LOC:RECORDS", "LOC:NAME"};
    Band footer(BandKind::ClosingFooter, 5, {}, -1, "closing");
    footer.controls = {
        text(170, 0, "Records Printed .:"),                // its own width runs past 185
        field(175, 0, "LOC:RECORDS", "n6", 12),            // a box past the edge
        field(10, 0, "LOC:NAME", "s20", 40),               // inside
    };
    l.bands = {footer};
    const auto found = controlsOutsideTheirBand(l, standardTextMeasure());
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("Bad: closing: \"Records Printed .:\" (170.0 to ", 0), 0u) << found[0];
    EXPECT_NE(found[0].find("outside 0.0 to 185.0 mm"), std::string::npos) << found[0];
    EXPECT_EQ(found[1].rfind("Bad: closing: LOC:RECORDS (", 0), 0u) << found[1];
}

// Down as well as across: a text as tall as its font's em, lines and boxes,
// a growing control only where it starts, a band against its page area.
TEST(Layouts, ControlsBelowTheirBandAndBandsTallerThanTheirAreaAreNamed)
{
    ReportLayout l = ReportLayout::a4("Low");
    l.variables = {"LOC:NOTE"};
    Band header(BandKind::PageHeader, 22, {text(0, 0, "Title")});   // the body starts 20 below the header's top
    Band row(BandKind::Detail, 4, {}, -1, "row");
    row.controls = {
        text(1, 0, "Fits"),                                 // 0 to 2.8 mm down
        text(1, 2, "Second line"),                          // 2 to 4.8: past the row
        field(1, 5, "LOC:NOTE", "", 100).growing(),         // grows the row from 5: fine
        line(0, 4, 185, 4),                                 // on the edge: fine
        line(0, 5, 185, 5),
        box(180, 0, 10, 4),                                 // past 185
    };
    Band footer(BandKind::PageFooter, 10, {pageNumber(174, 8, "N3", 8)});   // 8 to 10.8 down
    l.bands = {header, row, footer};
    const auto found = controlsOutsideTheirBand(l, standardTextMeasure());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Low: page header: 0.0 to 22.0 mm high, taller than its 0.0 to 20.0 mm",
                         "Low: row: \"Second line\" (2.0 to 4.8 mm down) outside 0.0 to 4.0 mm",
                         "Low: row: line (5.0 to 5.0 mm down) outside 0.0 to 4.0 mm",
                         "Low: row: box (180.0 to 190.0 mm) outside 0.0 to 185.0 mm",
                         "Low: page footer: page number (8.0 to 10.8 mm down) outside 0.0 to 10.0 mm",
                     }));
    l.footer.y = 290;   // its area past the paper's foot
    EXPECT_EQ(controlsOutsideTheirBand(l, standardTextMeasure())[0],
              "Low: the page footer area (10.0 to 195.0 mm across, 290.0 to 300.0 mm down) outside the paper");
}

TEST(Layouts, ControlsThatPrintOverEachOtherAreNamed)
{
    ReportLayout l = ReportLayout::a4("Bad");
    l.variables = {"LOC:CODE", "LOC:DESC", "LOC:UNITS", "LOC:NOTE"};
    Band detail(BandKind::Detail, 8, {}, -1, "detail");
    detail.controls = {
        field(5, 0, "LOC:CODE", "s6", 11),         // text values are cut at their boxes: these touch nothing
        field(16, 0, "LOC:DESC", "s30", 60),
        field(70, 0, "LOC:UNITS", "n-12.1", 8),    // twelve digits, right-aligned, run back into the description
        text(100, 0, "Stock"), text(106, 0, "Value"),   // the fixed texts' own widths: "Stock" passes 107
        text(100, 4, "Below"),                           // another line: apart
        field(150, 0, "LOC:NOTE", "s40", 30).growing(),  // moves what stands under it down: apart
        text(155, 6, "Under"),
        text(170, 1, "Beside"),                          // on its first line: over it
        line(0, 0, 185, 0),                              // rules print no text
        field(120, 4, "LOC:CODE", "s10", 5).printedWhole(),   // ten characters reach past its box
        text(130, 4, "Next"),
    };
    l.bands = {detail};
    const auto found = overprintingControls(l, standardTextMeasure());
    ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("Bad: detail: LOC:DESC (16.0 to 76.0 mm) and LOC:UNITS (", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("Bad: detail: \"Stock\" (100.0 to 107.", 0), 0u) << found[1];
    EXPECT_NE(found[1].find("and \"Value\""), std::string::npos) << found[1];
    EXPECT_EQ(found[2].rfind("Bad: detail: LOC:NOTE (150.0 to 180.0 mm) and \"Beside\" (170.0 to ", 0), 0u) << found[2];
    EXPECT_EQ(found[3].rfind("Bad: detail: LOC:CODE (120.0 to 135.7 mm) and \"Next\"", 0), 0u) << found[3];
}

TEST(Layouts, UnknownFieldsAndUndeclaredVariablesAreNamed)
{
    ReportLayout l = ReportLayout::a4("Bad");
    l.variables = {"LOC:HEAD00"};
    l.groups = {{"WRK1:NOSUCH", false}};
    l.bands = {{BandKind::Detail,
                4,
                {field(0, 0, "WRK1:IDENNUMB", "s14"), field(0, 0, "wrk1:remarks", ""), field(0, 0, "loc:head00", ""),
                 field(0, 0, "WRK1:IDENNUMBX", "s14"), field(0, 0, "LOC:HEAD01", ""), field(0, 0, "XYZ9:A", ""),
                 sumTotal(0, 0, "IDENNUMB", "n4")}}};
    EXPECT_EQ(unknownBindings(l), (std::vector<std::string>{"Bad: WRK1:IDENNUMBX (detail)", "Bad: LOC:HEAD01 (detail)",
                                                            "Bad: XYZ9:A (detail)", "Bad: IDENNUMB (detail)",
                                                            "Bad: WRK1:NOSUCH (group break)"}));
}

}  // namespace
}  // namespace vlk::reports
