// A report's layout as data: its page areas, bands and controls in
// millimetres, its group breaks and the names its controls bind.
//
// A fixed report is one of these plus its data step, written once as a table
// of bands and controls (see attentionlists.cpp). Controls bind values by
// name: a field or memo of a table as "PREFIX:FIELD" ("WRK1:IDENNUMB",
// "WRK1:Remarks"), or a report variable that the data step sets, declared in
// `variables` ("LOC:HEAD00"). unknownBindings() lists the names that are
// neither, so that a test refuses a bad layout before any run meets it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/pagedocument.h"
#include "runtime/decimal.h"
#include "runtime/tabledecl.h"

namespace vlk::reports {

enum class ControlKind : std::uint8_t {
    Text,           // fixed text
    Field,          // a bound value through its picture
    Line,           // from (x, y) to (x2, y2)
    Box,            // x, y, width, height
    PageNumber,     // the page number through its picture ("N3", "pPage: <<<#p")
    DateStamp,      // the report's date (today) through its picture
    Count,          // detail rows of the band's group (of the report outside a group)
    Sum,            // the sum of a bound number over those rows
    RunningCount,   // rows printed so far in the report, for a page footer
};

// The title of both shapes' page headers: 10 point, bold, underlined.
FontSpec titleFont();

struct Control {
    ControlKind kind = ControlKind::Text;
    double x = 0, y = 0;
    double width = 0;    // 0: to the band's right edge
    double height = 0;   // 0: one line of its font
    double x2 = 0, y2 = 0;
    std::string text;      // Text: what it shows; Field, Sum: the bound name
    std::string picture;   // as report definitions store it: "s14", "n-4B", "d06B"
    std::optional<FontSpec> font;   // none: the layout's page font
    std::optional<HAlign> align;    // none: numbers right, everything else left
    // Wraps on words to its width and grows its band; what stands below its
    // first line across from it moves down by the lines it took beyond that
    // one (in a page header, the page's body too).
    bool grows = false;
    // The design gives the value's width as its picture's characters ("its
    // first 16 characters"): they print whole, never cut at the box.
    bool whole = false;
    // A value wider than its box prints whole in a smaller size that fits
    // the box: a column given as so many characters of the font's average
    // width holds its values even where capitals need more room.
    bool narrows = false;
    // A named set of controls that a hand-driven report shows or hides as a
    // whole (the captions of one section of several); empty: always shown.
    // Controls of two different sets are alternatives and never print together.
    std::string set;

    // Copies with one property changed, so that layouts read as one line per control.
    Control withFont(FontSpec f) const;
    Control aligned(HAlign a) const;
    Control centred() const { return aligned(HAlign::Centre); }
    Control growing() const;
    Control printedWhole() const;
    Control narrowedToFit() const;
    Control inSet(std::string name) const;
    Control sized(double w, double h = 0) const;
};

Control text(double x, double y, std::string shown, double width = 0);
Control field(double x, double y, std::string name, std::string picture, double width = 0);
Control line(double x1, double y1, double x2, double y2);
Control box(double x, double y, double width, double height);
Control pageNumber(double x, double y, std::string picture = "N3", double width = 12);
Control dateStamp(double x, double y, std::string picture = "d06B", double width = 25);
Control countTotal(double x, double y, std::string picture, double width = 22);
Control sumTotal(double x, double y, std::string name, std::string picture, double width = 22);
Control runningCount(double x, double y, std::string picture, double width = 22);

enum class BandKind : std::uint8_t {
    PageHeader,      // at the top of every page, with the values of the row that opens the page
    Detail,          // once per row, in layout order
    GroupHeader,     // when its group starts
    GroupFooter,     // when its group ends
    PageFooter,      // at the foot of every page
    ClosingFooter,   // once, after the last row
};

struct Band {
    Band(BandKind k = BandKind::Detail, double h = 0, std::vector<Control> c = {}, int g = -1, std::string n = {})
        : kind(k), height(h), controls(std::move(c)), group(g), name(std::move(n))
    {
    }

    BandKind kind = BandKind::Detail;
    double height = 0;    // the least height; growing controls may add to it
    std::vector<Control> controls;
    int group = -1;       // GroupHeader, GroupFooter: the index in ReportLayout::groups
    std::string name;     // how a hand-driven report names the band it prints
};

// A run of consecutive rows with the same value of `breakOn` (a bound name).
// Groups nest in their order, the outermost first.
struct GroupBreak {
    std::string breakOn;
    bool newPageBefore = false;   // every group but the first starts a page
};

struct Area {
    double x = 0, y = 0, width = 0, height = 0;
};

struct ReportLayout {
    std::string name;   // the procedure's name: where the preview keeps its place
    // The bound name of the page-header field that says what the report is,
    // where its first line says something else (the flock's name); empty:
    // the first line. Its text on the first page is the document's title.
    std::string titleField;
    Orientation orientation = Orientation::Portrait;
    FontSpec font;      // the page font
    Area header, body, footer;
    std::vector<std::string> variables;
    std::vector<GroupBreak> groups;
    std::vector<Band> bands;

    // A4 with the areas both report shapes use: page header at (10,10) 20
    // high, body at (10,30), page footer at (10,270) or, landscape, (10,190);
    // 185 or 270 wide. No bands.
    static ReportLayout a4(std::string name, Orientation orientation = Orientation::Portrait);

    // The band of `kind` (the first one), or nullptr.
    const Band* band(BandKind kind) const;
    const Band* band(std::string_view bandName) const;
};

// The page footer of the work-table shape: the date stamp at (1,1), "Page:"
// and the page number in "N3" at x 163 and 174 (landscape 251 and 263): the
// caption stands clear of a number of six figures.
Band workTablePageFooter(Orientation orientation = Orientation::Portrait);
// The page footer of the hand-driven shape: a line across at y 0, the date
// stamp at (1,1) and "pPage: <<<#p" at x 166.
Band handDrivenPageFooter(double width = 185, double pageNumberX = 166);

// The page header's texts and fields in the order a document looks for its
// title among them, the first that prints taken: the layout's `titleField`,
// then its lines from the top, on one line a larger font first.
std::vector<const Control*> titleLines(const ReportLayout& layout);

// True for a name the data step sets rather than a table field: it has
// the report-variable prefix LOC or LAR (any case).
bool isVariableName(std::string_view name);

// The bound names of `layout` that name no field or memo of `tables` (the
// program's dictionary) and no declared variable, each with the band it is in.
std::vector<std::string> unknownBindings(const ReportLayout& layout, std::span<const TableDecl* const> tables);

// A page-number picture of the pattern kind ("pPage: <<<#p").
bool isPagePattern(std::string_view picture);
// What a page-number control prints on `page`: its picture widened to the
// number, so that no page prints as "#", and without a thousands separator,
// as the preview counts its pages: "N3" shows page 1234 as "1234",
// "pPage: <<<#p" page 12345 as "Page: 12345".
std::string pageNumberText(const Control& c, std::int64_t page);
// The page a layout makes room for in its footer: six figures, a report of
// up to 999,999 pages. A longer one still prints its number whole.
inline constexpr std::int64_t kWidestPageNumber = 888888;
// What a count, a running count or a sum prints through its number picture:
// widened to its value where the picture is too narrow for it, so that no
// total prints as "#": "n6" shows 1234567 as "1,234,567".
std::string totalText(std::string_view picture, std::int64_t value);
std::string totalText(std::string_view picture, const Decimal& value);
// The total a layout makes room for: six figures, grouped as its picture
// groups them ("888,888" through "n6"). A larger one still prints whole.
inline constexpr std::int64_t kWidestTotal = 888888;
// How a control's text stands in its box: as it says, else numbers (totals,
// counts and page numbers too) right and everything else left.
HAlign alignmentOf(const Control& c);
// Whether the writer cuts the control's text at the right edge of its box:
// the text of a bound value of no number, date or time picture, unless the
// design gives its width in characters (`whole`) or narrows it to its box
// (`narrows`). Fixed texts and numbers are never cut.
bool cutAtItsBox(const Control& c);

// What would print over what: each pair of controls of one band that can
// print in the same place, as "layout: band: what (where) and what (where)".
// A control's place is its box (a text value is cut there; one printed
// whole reaches at least as far as its characters, taken as figures);
// fixed text, numbers, dates and times take the room their widest text
// needs, aligned in the box; a growing control takes its first line, what
// is below it moving down as it grows; each stands as high as its font's em.
std::vector<std::string> overprintingControls(const ReportLayout& layout, const TextMeasure& measure);

// What would print beyond its band (across: the page body's, the header's or
// the footer's width; down: the band's height, a text as tall as its font's
// em), placed as overprintingControls() places it, lines and boxes too: each
// as "layout: band: what (where) outside 0.0 to 185.0 mm". Also each band
// taller than its page area (a page header runs to the body) and each area
// off the paper.
std::vector<std::string> controlsOutsideTheirBand(const ReportLayout& layout, const TextMeasure& measure);


}  // namespace vlk::reports
