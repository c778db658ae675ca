#include "reports/userdefined/userdefinedreport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "dictionary/seed.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/tablemanager.h"
#include "runtime/textencoding.h"
#include "runtime/textlinefile.h"

namespace vlk::reports {

namespace {

constexpr const char* kDesign = "UserDefinedReport";
constexpr int kSlots = 50;
// Report units in millimetres: 485 across the portrait page's 185, and a
// line of the 8-point font nine units down.
constexpr double kAcross = 185.0 / 485.0;
constexpr double kDown = 0.4;

double ax(double units) { return units * kAcross; }
double dy(double units) { return units * kDown; }
// A page position: the design's page header stands at x 15, y 20.
double pageX(double units) { return 10 + ax(units - 15); }
double pageY(double units) { return 10 + dy(units - 20); }

std::string slotName(const char* stem, int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, stem, slot);
    return name;
}
std::string headingName(int line, int slot) { return slotName(line == 1 ? "LAR:HEADING1_%d" : "LAR:HEADING2_%d", slot); }
std::string cellName(int slot) { return slotName("LOC:RWFIELD%02d", slot); }
std::string totalName(int slot) { return slotName("LAR:SASTRINGS_%d", slot); }

Band pageHeader()
{
    Band b(BandKind::PageHeader, dy(45));
    // Both heading lines print whole: one wider than its line prints in a
    // smaller size.
    b.controls = {field(0, dy(2), "LOC:HEAD00", "s80", ax(485)).withFont(titleFont()).centred()
                      .narrowedToFit(),
                  field(ax(3), dy(15), "LOC:HEAD01", "s80", ax(485 - 3))
                      .withFont(FontSpec{"Arial", 8, false, false, true})
                      .narrowedToFit()};
    for (int k = 1; k <= kSlots; ++k) {
        b.controls.push_back(field(ax(3 + 5 * (k - 1)), dy(25), headingName(1, k), "s1", ax(4)).centred().printedWhole());
        b.controls.push_back(field(ax(3 + 5 * (k - 1)), dy(33), headingName(2, k), "s1", ax(4)).centred().printedWhole());
    }
    b.controls.push_back(line(0, dy(42), ax(485), dy(42)));
    return b;
}

Band slotBand(std::string name, double height, double y, std::string (*slotVariable)(int))
{
    Band b(BandKind::Detail, dy(height), {}, -1, std::move(name));
    for (int k = 1; k <= kSlots; ++k)
        b.controls.push_back(field(ax(3 + 5 * (k - 1)), dy(y), slotVariable(k), "s1", ax(4)).printedWhole());
    return b;
}

ReportLayout makeDesign()
{
    ReportLayout l = ReportLayout::a4(kDesign);
    l.header = {pageX(15), pageY(20), ax(485), dy(45)};
    l.body = {pageX(15), pageY(65), ax(485), dy(575)};
    l.footer = {pageX(15), pageY(640), ax(485), dy(25)};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:FOOT00"};
    for (int k = 1; k <= kSlots; ++k)
        for (const std::string& v : {headingName(1, k), headingName(2, k), cellName(k), totalName(k)})
            l.variables.push_back(v);
    Band totals = slotBand("totals", 20, 2, totalName);
    totals.controls.insert(totals.controls.begin(), line(0, dy(1), ax(485), dy(1)));
    totals.controls.push_back(field(ax(3), dy(11), "LOC:FOOT00", "s80", ax(320)));
    totals.controls.push_back(line(0, dy(19), ax(485), dy(19)));
    Band footer(BandKind::PageFooter, dy(25));
    footer.controls = {line(0, 0, ax(485), 0), dateStamp(ax(3), dy(2), "d06B", ax(60)),
                       pageNumber(ax(437), dy(2), "pPage: <<<#p", ax(48))};
    l.bands = {pageHeader(), slotBand("detail", 9, 0, cellName), totals,
               Band(BandKind::Detail, dy(2), {line(0, dy(1), ax(485), dy(1))}, -1, "separator"), footer};
    return l;
}

bool bindsSlot(const Control& c, int slot)
{
    return c.text == headingName(1, slot) || c.text == headingName(2, slot) || c.text == cellName(slot) ||
           c.text == totalName(slot);
}

int slotOf(const Control& c)
{
    for (int k = 1; k <= kSlots; ++k)
        if (bindsSlot(c, k)) return k;
    return 0;
}

int slotChars(const UserDefinedColumn& column)
{
    return column.width >= 1 && column.width <= 80 ? column.width : 80;
}

// A total's slot holds its whole text, up to the 20 characters a total
// has, where that is more than its column's: a sum outgrows the column.
constexpr int kTotalChars = 20;
int totalChars(const UserDefinedColumn& column) { return std::max(slotChars(column), kTotalChars); }

std::string cutHeading(std::string_view text, std::uint16_t width)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(utf8Prefix(text, width));
}

// What a slot of `chars` characters prints of `text`, as the writer prints
// it: the picture's characters, without trailing blanks, on one line.
std::string shownIn(std::string_view text, int chars)
{
    std::string_view s = utf8Prefix(text, static_cast<std::size_t>(chars));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return oneLine(s);
}

// Where the slots of a run stand across the page, in millimetres, and the
// type size their texts print in.
struct ColumnPlaces {
    std::vector<double> x;       // each slot's left edge
    std::vector<double> width;   // its box
    double pointSize = 8.0;
};

// Each column takes its print width in average characters (four units a
// character), or the width its widest heading, value or total takes in the
// report's type where that is more (capitals); one character apart. A line
// that then passes the page where its characters alone would not prints in
// the largest smaller size, to a tenth of a point, in which it fits: every
// text whole and apart from the next.
ColumnPlaces placeColumns(const UserDefinedPrint& print, const TextMeasure& measure, const FontSpec& font,
                          double across)
{
    const std::size_t n = std::min<std::size_t>(print.columns.size(), kSlots);
    std::vector<double> grid(n), widest(n, 0.0);
    const auto widen = [&](std::size_t i, std::string_view text, int chars) {
        const std::string shown = shownIn(text, chars);
        if (!shown.empty()) widest[i] = std::max(widest[i], measure.width(shown, font));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const UserDefinedColumn& c = print.columns[i];
        // The next column starts the print width on, also where the width
        // is 0 or past 80 and the picture holds 80: a width of 0 takes only
        // the room its texts need, not 80 characters that push the columns
        // after it off the page.
        grid[i] = ax(4.0 * c.width);
        widen(i, cutHeading(c.heading1, c.width), slotChars(c));
        widen(i, cutHeading(c.heading2, c.width), slotChars(c));
        if (i < print.totals.size()) widen(i, print.totals[i], totalChars(c));
    }
    for (std::uint64_t r = 0; r < print.rows; ++r) {
        // A row that cannot be read ends the print itself, which meets it too.
        const std::vector<std::string>* cells = print.row(r);
        if (!cells) break;
        for (std::size_t i = 0; i < n && i < cells->size(); ++i) widen(i, (*cells)[i], slotChars(print.columns[i]));
    }
    const auto place = [&](double size, bool onGrid) {
        ColumnPlaces p;
        p.pointSize = size;
        double x = ax(3);
        for (std::size_t i = 0; i < n; ++i) {
            // A column past the 80 characters its picture holds shows over
            // those 80 (its heading centred there, a number ending there);
            // the next column still starts its print width on.
            const double room = std::min(grid[i], ax(4.0 * slotChars(print.columns[i])));
            const double w = onGrid ? room : std::max(room, widest[i] * size / font.pointSize);
            p.x.push_back(x);
            p.width.push_back(w);
            x += std::max(grid[i], w) + ax(4);
        }
        return p;
    };
    const auto end = [](const ColumnPlaces& p) { return p.x.empty() ? 0.0 : p.x.back() + p.width.back(); };
    ColumnPlaces full = place(font.pointSize, false);
    // A line whose characters alone pass the page loses its last columns at
    // the edge whatever the size (the layout form warns of it).
    if (end(full) <= across + 1e-6 || end(place(font.pointSize, true)) > across + 1e-6) return full;
    for (double size = std::round(font.pointSize * 10 - 1) / 10; size > 1.05; size = std::round(size * 10 - 1) / 10)
        if (ColumnPlaces p = place(size, false); end(p) <= across + 1e-6) return p;
    return place(1.0, false);
}

// Each used slot at its column's place, in its picture; unused slots go. A
// value or heading of no more characters than the column's print width
// prints whole and apart from the next column, and only the characters
// beyond it are cut.
void placeSlots(ReportLayout& l, const std::vector<UserDefinedColumn>& columns, const ColumnPlaces& places)
{
    for (Band& b : l.bands) {
        std::vector<Control> kept;
        for (Control c : b.controls) {
            const int k = slotOf(c);
            if (k == 0) {
                kept.push_back(std::move(c));
                continue;
            }
            if (k > int(columns.size())) continue;
            const UserDefinedColumn& col = columns[std::size_t(k - 1)];
            c.x = places.x[std::size_t(k - 1)];
            c.picture = "s" + std::to_string(c.text == totalName(k) ? totalChars(col) : slotChars(col));
            c.width = places.width[std::size_t(k - 1)];
            if (places.pointSize != l.font.pointSize) {
                FontSpec smaller = c.font.value_or(l.font);
                smaller.pointSize = places.pointSize;
                c.font = smaller;
            }
            if (col.numeric && c.text != headingName(1, k) && c.text != headingName(2, k)) c = c.aligned(HAlign::Right);
            kept.push_back(std::move(c));
        }
        b.controls = std::move(kept);
    }
}

void setWidth(Band& b, std::string_view bound, double width)
{
    for (Control& c : b.controls)
        if (c.text == bound) c.width = width;
}

void setLineWidth(Band& b, double y, double width)
{
    for (Control& c : b.controls)
        if (c.kind == ControlKind::Line && std::abs(c.y - y) < 0.001) c.x2 = c.x + width;
}

// The landscape page of the settings' geometry: the areas, the title's and
// the lines' widths, the footer and its page number; the columns stay.
void turnLandscape(ReportLayout& l, const dict::GDLSS::Record& g)
{
    l.orientation = Orientation::Landscape;
    l.body = {pageX(g.UDRXPOS), pageY(g.UDRYPOS), ax(g.UDRWIDTH), dy(g.UDRHEIGHT)};
    l.header.x = pageX(g.UDRHXPOS);
    l.header.width = ax(g.UDRHWIDTH);
    l.footer = {pageX(g.UDRFXPOS), pageY(g.UDRFYPOS), ax(g.UDRFWIDTH), l.footer.height};
    for (Band& b : l.bands) {
        if (b.kind == BandKind::PageHeader) {
            setWidth(b, "LOC:HEAD00", ax(g.HDR00WIDTH));
            setWidth(b, "LOC:HEAD01", ax(g.UDRHWIDTH > 3 ? g.UDRHWIDTH - 3 : 0));
            setLineWidth(b, dy(42), ax(g.HDRL1WIDTH));
        } else if (b.name == "totals") {
            setLineWidth(b, dy(1), ax(g.D2L1WIDTH));
            setLineWidth(b, dy(19), ax(g.D2L2WIDTH));
        } else if (b.name == "separator") {
            setLineWidth(b, dy(1), ax(g.D3L1WIDTH));
        } else if (b.kind == BandKind::PageFooter) {
            setLineWidth(b, 0, ax(g.FTRLINEWIDTH));
            for (Control& c : b.controls)
                if (c.kind == ControlKind::PageNumber) c.x = ax(g.PNUMBXPOS);
        }
    }
}

}  // namespace

dict::GDLSS::Record landscapeSettings(DataContext& ctx)
{
    auto l = ctx.access<dict::GDATA05A>();
    l->clear();
    l->setPhysicalOrder();
    if (l->next() == 0) return l.rec();
    dict::GDLSS::Record defaults;
    dict::primeLandscapeSettings(&defaults);
    return defaults;
}

std::vector<int> PlaceColumnSlots(const std::vector<UserDefinedColumn>& columns)
{
    std::vector<int> at;
    int x = 3;
    for (const UserDefinedColumn& c : columns) {
        at.push_back(x);
        x += 4 * c.width + 4;
    }
    return at;
}

std::uint32_t totalWidth(const std::vector<UserDefinedColumn>& columns)
{
    std::uint32_t w = columns.empty() ? 0 : std::uint32_t(columns.size() - 1);
    for (const UserDefinedColumn& c : columns) w += c.width;
    return w;
}

bool printsLandscape(const std::vector<UserDefinedColumn>& columns, const dict::GDLSS::Record& landscape)
{
    return totalWidth(columns) > landscape.PRTWIDTH;
}

std::uint32_t landscapeCharacters(const dict::GDLSS::Record& landscape)
{
    // The first column stands 3 units in, and every character takes 4.
    return landscape.UDRWIDTH > 3 ? (landscape.UDRWIDTH - 3u) / 4u : 0u;
}

const ReportLayout& userDefinedReportLayout()
{
    static const ReportLayout design = makeDesign();
    return design;
}

ReportLayout userDefinedReportLayoutFor(const UserDefinedPrint& print, const TextMeasure& measure)
{
    ReportLayout l = userDefinedReportLayout();
    l.name = print.procedure;
    for (Band& b : l.bands)
        for (Control& c : b.controls)
            if (c.text == "LOC:HEAD00") c.picture = "s" + std::to_string(print.heading1Width);
    if (printsLandscape(print.columns, print.landscape)) turnLandscape(l, print.landscape);
    placeSlots(l, print.columns, placeColumns(print, measure, l.font, l.body.width));
    return l;
}

bool PrintUserDefReport(DataContext& ctx, ReportHost& host, const UserDefinedPrint& print, Date today)
{
    const ReportLayout layout = userDefinedReportLayoutFor(print, host.measure());
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    report.previewToPrint(1);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", print.heading1);
    vars.set("LOC:HEAD01", print.heading2);
    vars.set("LOC:FOOT00", "Records Printed = " + std::to_string(print.rows));
    for (std::size_t i = 0; i < print.columns.size() && i < std::size_t(kSlots); ++i) {
        const int k = int(i + 1);
        vars.set(headingName(1, k), cutHeading(print.columns[i].heading1, print.columns[i].width));
        vars.set(headingName(2, k), cutHeading(print.columns[i].heading2, print.columns[i].width));
        vars.set(totalName(k), i < print.totals.size() ? print.totals[i] : std::string());
    }
    const std::size_t slots = std::min<std::size_t>(print.columns.size(), kSlots);
    report.run(ctx, host, std::int64_t(print.rows), [&](HandDrivenRun& run) {
        for (std::uint64_t r = 0; r < print.rows; ++r) {
            const std::vector<std::string>* read = print.row(r);
            if (!read) return run.abandon();
            const std::vector<std::string>& cells = *read;
            for (std::size_t i = 0; i < slots; ++i)
                run.variables().set(cellName(int(i + 1)), i < cells.size() ? cells[i] : std::string());
            run.print("detail");
            if ((r + 1) % 5 == 0) run.print("separator");
            if (!run.step()) return;
        }
        run.print("totals");
    });
    return report.printed();
}

}  // namespace vlk::reports
