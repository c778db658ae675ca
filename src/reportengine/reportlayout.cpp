/*
 * Builds report layouts from controls and bands, works out the text of page numbers and totals,
 * and checks a layout before it is printed. The factories return controls by value, and the
 * copy-and-change members refine them into bands. The checks read a finished layout and return one
 * message per problem, so an empty vector means none was found. Both geometry checks take their
 * places from placeOf(), which measures the widest text a control can show; for page numbers and
 * totals that text comes from pageNumberText() and totalText(), so a change to either moves the
 * checks as well.
 */
#include "reportengine/reportlayout.h"

#include <algorithm>
#include <cstdio>

#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"

namespace vlk::reports {

namespace {

// Only these two kinds hold a bound name in `text`; for fixed text the same member holds the words
// themselves. A new kind that binds a name has to be added here, or unknownBindings() passes over
// it.
bool bindsName(const Control& c)
{
    return c.kind == ControlKind::Field || c.kind == ControlKind::Sum;
}

// A name with no colon is unknown at once. The search goes on past a table whose prefix matches
// but which lacks the name, so two tables may share a prefix.
bool fieldExists(std::string_view name, std::span<const TableDecl* const> tables)
{
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view prefix = name.substr(0, colon);
    const std::string_view rest = name.substr(colon + 1);
    for (const TableDecl* decl : tables) {
        if (!equalKeyText(decl->prefix, prefix)) continue;
        // Fields are looked up by the whole name, prefix included, but memos by the part after the
        // colon: "WRK1:Remarks" is compared with memo names as "Remarks".
        if (findField(*decl, name) >= 0) return true;
        for (const MemoDecl& m : decl->memos)
            if (equalKeyText(m.name, rest)) return true;
    }
    return false;
}

const char* kindName(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader: return "page header";
    case BandKind::Detail: return "detail";
    case BandKind::GroupHeader: return "group header";
    case BandKind::GroupFooter: return "group footer";
    case BandKind::PageFooter: return "page footer";
    case BandKind::ClosingFooter: return "closing footer";
    }
    return "band";
}

}  // namespace

FontSpec titleFont()
{
    FontSpec f;
    f.pointSize = 10;
    f.bold = true;
    f.underline = true;
    return f;
}

// Like the other members of this family, it changes a copy and leaves the original alone, so calls
// can be chained on a temporary and one control can be the base of several.
Control Control::withFont(FontSpec f) const
{
    Control c = *this;
    c.font = std::move(f);
    return c;
}

Control Control::aligned(HAlign a) const
{
    Control c = *this;
    c.align = a;
    return c;
}

Control Control::growing() const
{
    Control c = *this;
    c.grows = true;
    return c;
}

Control Control::printedWhole() const
{
    Control c = *this;
    c.whole = true;
    return c;
}

Control Control::narrowedToFit() const
{
    Control c = *this;
    c.narrows = true;
    return c;
}

Control Control::inSet(std::string name) const
{
    Control c = *this;
    c.set = std::move(name);
    return c;
}

// Sets both dimensions: with `h` left out the height goes back to 0, one line of the font. The far
// corner in x2 and y2 stays as it was.
Control Control::sized(double w, double h) const
{
    Control c = *this;
    c.width = w;
    c.height = h;
    return c;
}

Control text(double x, double y, std::string shown, double width)
{
    Control c;
    c.kind = ControlKind::Text;
    c.x = x;
    c.y = y;
    c.width = width;
    c.text = std::move(shown);
    return c;
}

// Built on text(), so the bound name lands in `text`, where unknownBindings() and nameOf() read
// it.
Control field(double x, double y, std::string name, std::string picture, double width)
{
    Control c = text(x, y, std::move(name), width);
    c.kind = ControlKind::Field;
    c.picture = std::move(picture);
    return c;
}

Control line(double x1, double y1, double x2, double y2)
{
    Control c;
    c.kind = ControlKind::Line;
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    return c;
}

// A box carries its extent twice: box(10, 5, 50, 20) has its far corner at (60, 25) as well as
// width 50 and height 20. The band check reads the width and height, so a change to one form needs
// the same change to the other.
Control box(double x, double y, double width, double height)
{
    Control c = line(x, y, x + width, y + height);
    c.kind = ControlKind::Box;
    return c.sized(width, height);
}

namespace {

// Leaves `text` empty, since these kinds make their own value; sumTotal() is the one that fills in
// a bound name afterwards.
Control pictured(ControlKind kind, double x, double y, std::string picture, double width)
{
    Control c = text(x, y, {}, width);
    c.kind = kind;
    c.picture = std::move(picture);
    return c;
}

}  // namespace

Control pageNumber(double x, double y, std::string picture, double width)
{
    return pictured(ControlKind::PageNumber, x, y, std::move(picture), width);
}

Control dateStamp(double x, double y, std::string picture, double width)
{
    return pictured(ControlKind::DateStamp, x, y, std::move(picture), width);
}

Control countTotal(double x, double y, std::string picture, double width)
{
    return pictured(ControlKind::Count, x, y, std::move(picture), width);
}

Control sumTotal(double x, double y, std::string name, std::string picture, double width)
{
    Control c = pictured(ControlKind::Sum, x, y, std::move(picture), width);
    c.text = std::move(name);
    return c;
}

Control runningCount(double x, double y, std::string picture, double width)
{
    return pictured(ControlKind::RunningCount, x, y, std::move(picture), width);
}

// The three areas touch without a gap. Portrait: header 10 to 30, body 30 to 270, footer 270 to
// 280 mm down; landscape: body 30 to 190, footer 190 to 200. Moving one edge means moving its
// neighbour, as checkAreas() takes the header's room from the top of the body.
ReportLayout ReportLayout::a4(std::string name, Orientation orientation)
{
    ReportLayout l;
    l.name = std::move(name);
    l.orientation = orientation;
    if (orientation == Orientation::Landscape) {
        l.header = {10, 10, 270, 20};
        l.body = {10, 30, 270, 160};
        l.footer = {10, 190, 270, 10};
    } else {
        l.header = {10, 10, 185, 20};
        l.body = {10, 30, 185, 240};
        l.footer = {10, 270, 185, 10};
    }
    return l;
}

// The pointer goes into `bands` and is good only until that vector changes.
const Band* ReportLayout::band(BandKind kind) const
{
    for (const Band& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

const Band* ReportLayout::band(std::string_view bandName) const
{
    // Unnamed bands are skipped, so asking for an empty name finds nothing rather than the first
    // band without one.
    for (const Band& b : bands)
        if (!b.name.empty() && equalKeyText(b.name, bandName)) return &b;
    return nullptr;
}

Band workTablePageFooter(Orientation orientation)
{
    const bool landscape = orientation == Orientation::Landscape;
    Band b;
    b.kind = BandKind::PageFooter;
    b.height = 10;
    // The number's box ends inside the footer: 174 + 8 = 182 of 185, landscape 263 + 7 = 270 of
    // 270. A number wider than its box is aligned right and so runs left, towards the caption.
    b.controls = {dateStamp(1, 1),
                  text(landscape ? 251 : 163, 1, "Page:", 10),
                  pageNumber(landscape ? 263 : 174, 1, "N3", landscape ? 7 : 8)};
    return b;
}

// The two arguments belong together: the page number's box is 19 wide, and 166 + 19 = 185. A
// caller with another width has to move the number too.
Band handDrivenPageFooter(double width, double pageNumberX)
{
    Band b;
    b.kind = BandKind::PageFooter;
    b.height = 10;
    b.controls = {line(0, 0, width, 0), dateStamp(1, 1), pageNumber(pageNumberX, 1, "pPage: <<<#p", 19)};
    return b;
}

// The pointers go into the layout's own bands, so the layout must outlive the result and keep its
// bands unchanged.
std::vector<const Control*> titleLines(const ReportLayout& layout)
{
    std::vector<const Control*> lines;
    for (const Band& b : layout.bands)
        if (b.kind == BandKind::PageHeader)
            for (const Control& c : b.controls)
                if (c.kind == ControlKind::Text || c.kind == ControlKind::Field) lines.push_back(&c);
    const auto size = [&](const Control* c) { return c->font.value_or(layout.font).pointSize; };
    // Only a bound field can be the title field; a fixed text with the same words does not count.
    const auto named = [&](const Control* c) {
        return !layout.titleField.empty() && c->kind == ControlKind::Field && equalKeyText(c->text, layout.titleField);
    };
    // The stable sort keeps layout order for controls equal in all three tests. Heights are
    // compared exactly, so a control at y 1 comes before a larger one at y 1.5; font size decides
    // only at the same y.
    std::stable_sort(lines.begin(), lines.end(), [&](const Control* a, const Control* b) {
        if (named(a) != named(b)) return named(a);
        if (a->y != b->y) return a->y < b->y;
        return size(a) > size(b);
    });
    return lines;
}

bool isVariableName(std::string_view name)
{
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return false;
    // The whole prefix is compared, so "LOCAL:X" is not a variable name.
    const std::string_view prefix = name.substr(0, colon);
    return equalKeyText(prefix, "LOC") || equalKeyText(prefix, "LAR");
}

std::vector<std::string> unknownBindings(const ReportLayout& layout, std::span<const TableDecl* const> tables)
{
    std::vector<std::string> unknown;
    auto check = [&](const std::string& name, const std::string& where) {
        bool known = false;
        // The prefix alone decides where a name is looked up: a LOC or LAR name must be declared
        // in `variables` and is not sought in the tables, even if one has that prefix.
        if (isVariableName(name)) {
            known = std::any_of(layout.variables.begin(), layout.variables.end(),
                                [&](const std::string& v) { return equalKeyText(v, name); });
        } else {
            known = fieldExists(name, tables);
        }
        if (!known) unknown.push_back(layout.name + ": " + name + " (" + where + ")");
    };
    for (const Band& b : layout.bands)
        for (const Control& c : b.controls)
            if (bindsName(c)) check(c.text, kindName(b.kind));
    // A group with an empty `breakOn` is passed over, while a Field or Sum control with an empty
    // name is reported.
    for (const GroupBreak& g : layout.groups)
        if (!g.breakOn.empty()) check(g.breakOn, "group break");
    return unknown;
}

bool isPagePattern(std::string_view picture)
{
    // At least three characters, so that formatPattern() has something between the marks, and both
    // marks in the same case: "pPage: <<<#P" is no pattern.
    return picture.size() > 2 && (picture.front() == 'p' || picture.front() == 'P') && picture.back() == picture.front();
}

namespace {

// "pPage: <<<#p": the text between the two p's, with the number in the
// positions marked < (blank for a leading zero) and # (always a digit); a
// number with more digits than positions takes as many more before them.
std::string formatPattern(std::int64_t value, std::string_view picture)
{
    // Callers test isPagePattern() first; on a picture shorter than two characters the length
    // would wrap round.
    std::string pattern(picture.substr(1, picture.size() - 2));
    const std::string digits = std::to_string(value < 0 ? -value : value);
    const auto isPosition = [](char c) { return c == '<' || c == '#'; };
    const auto first = std::find_if(pattern.begin(), pattern.end(), isPosition);
    // A pattern without a position prints its text alone, without the number.
    if (first == pattern.end()) return pattern;
    const auto positions = static_cast<std::size_t>(std::count_if(pattern.begin(), pattern.end(), isPosition));
    // Page 12345 in "Page: <<<#" has five digits for four positions, so one more < goes in before
    // the first. The insertion invalidates `first`, which must not be used after it.
    if (digits.size() > positions) pattern.insert(first, digits.size() - positions, '<');
    std::size_t next = digits.size();
    // Filled from the right, so the last digit takes the last position. Page 12 in "<<<#" puts 2
    // in the #, 1 in the < before it and blanks in the other two; 5 in "##" gives "05".
    for (std::size_t i = pattern.size(); i-- > 0;) {
        char& c = pattern[i];
        if (!isPosition(c)) continue;
        if (next > 0) c = digits[--next];
        else c = c == '#' ? '0' : ' ';
    }
    return pattern;
}

// A number picture without its width ("N3" -> "N"), which takes the room its
// value needs: its sign, fill and blank marks kept.
std::string withoutWidth(std::string_view picture)
{
    std::string out;
    std::size_t i = 0;
    if (i < picture.size() && picture[i] == '@') out += picture[i++];
    if (i < picture.size()) out += picture[i++];   // n
    if (i < picture.size() && picture[i] == '-') out += picture[i++];
    // The fill mark is taken before the digits are skipped, or a leading 0 would be lost as part
    // of the width: "n06" becomes "n0", "n-4B" becomes "n-B".
    if (i < picture.size() && (picture[i] == '0' || picture[i] == '_')) out += picture[i++];
    while (i < picture.size() && picture[i] >= '0' && picture[i] <= '9') ++i;
    out += picture.substr(i);
    return out;
}

// A number picture without its thousands separator ("N3" -> "N_3"): a
// fill mark of its own kept.
std::string withoutGrouping(std::string_view picture)
{
    std::string out;
    std::size_t i = 0;
    if (i < picture.size() && picture[i] == '@') out += picture[i++];
    if (i < picture.size()) out += picture[i++];   // n
    if (i < picture.size() && picture[i] == '-') out += picture[i++];
    // The mark goes after the sign: "n-4B" becomes "n-_4B". A picture that ends here, such as "n",
    // stays as it is.
    if (i < picture.size() && picture[i] != '0' && picture[i] != '_') out += '_';
    out += picture.substr(i);
    return out;
}

// Nothing for a picture of no number.
template <class Value>
std::optional<std::string> widened(std::string_view picture, const Value& value)
{
    const auto fixed = Picture::parse(picture);
    if (!fixed || fixed->kind() != PictureKind::Number) return std::nullopt;
    std::string shown = fixed->format(value);
    // A # in the result is the sign that the value did not fit; only then is it formatted again
    // without the width. Should the widened picture not parse, the first result stands.
    if (shown.find('#') != std::string::npos)
        if (const auto wider = Picture::parse(withoutWidth(picture))) shown = wider->format(value);
    // The padding goes, so that the text is measured and aligned by its own characters.
    return std::string(trimmed(shown));
}

}  // namespace

// The pattern kind is tested first because widened() knows number pictures only. For page 1234,
// "N3" becomes "N_3", which is too narrow, and then "N_", which gives "1234". A picture of no
// number falls back to the plain digits.
std::string pageNumberText(const Control& c, std::int64_t page)
{
    if (isPagePattern(c.picture)) return std::string(clip(formatPattern(page, c.picture)));
    // As the preview counts its pages: "Page 1234 of 1699".
    return widened(withoutGrouping(c.picture), page).value_or(std::to_string(page));
}

std::string totalText(std::string_view picture, std::int64_t value)
{
    return widened(picture, value).value_or(std::to_string(value));
}

// Falls back to the decimal's own text where the picture is of no number, without a detour through
// an integer.
std::string totalText(std::string_view picture, const Decimal& value)
{
    return widened(picture, value).value_or(value.toString());
}

namespace {

// Page patterns are kept from Picture::parse(), as they have a notation of their own.
std::optional<Picture> pictureOf(const Control& c)
{
    if (c.picture.empty() || isPagePattern(c.picture)) return std::nullopt;
    return Picture::parse(c.picture);
}

bool showsNumber(const Control& c)
{
    // Must come before the test of the kind: a page pattern is a caption with a number in it, so
    // it stands left although its control is a PageNumber. Totals and other page numbers count as
    // numbers even when their picture does not parse.
    if (isPagePattern(c.picture)) return false;
    const auto picture = pictureOf(c);
    return (picture && picture->kind() == PictureKind::Number) || c.kind == ControlKind::Count ||
           c.kind == ControlKind::Sum || c.kind == ControlKind::RunningCount || c.kind == ControlKind::PageNumber;
}

bool printsText(const Control& c)
{
    return c.kind != ControlKind::Line && c.kind != ControlKind::Box;
}

// The widest text a control of fixed width can show; nullopt for a text
// value, which is cut at its box, and for a picture that takes the room its
// value needs.
std::optional<std::string> widestText(const Control& c)
{
    // Kinds whose text is known without parsing their picture come first; fields and date stamps
    // go on to the picture below.
    if (c.kind == ControlKind::Text) return c.text;
    if (c.kind == ControlKind::PageNumber) return pageNumberText(c, kWidestPageNumber);
    if (c.kind == ControlKind::Count || c.kind == ControlKind::RunningCount || c.kind == ControlKind::Sum)
        return totalText(c.picture, kWidestTotal);
    const auto picture = pictureOf(c);
    if (!picture) return std::nullopt;
    switch (picture->kind()) {
    case PictureKind::Number:
        if (picture->width() <= 0) return std::nullopt;
        // One figure for each character of the picture's width, separators included: a width of 5
        // is measured as "88888".
        return std::string(static_cast<std::size_t>(picture->width()), '8');
    // A two-digit day in September, the longest English month name, stands for every date; the
    // time below has two digits in each part.
    case PictureKind::Date: return picture->format(Date::fromYmd(2088, 9, 28));
    case PictureKind::Time: return picture->format(Time::fromHms(23, 58, 58));
    case PictureKind::String: return std::nullopt;
    }
    return std::nullopt;
}

// Names a control in the messages: fixed text in quotes, to tell it from a bound name. Lines and
// boxes get their names from nameOfRule().
std::string nameOf(const Control& c)
{
    switch (c.kind) {
    case ControlKind::Text: return "\"" + c.text + "\"";
    case ControlKind::Field:
    case ControlKind::Sum: return c.text;
    case ControlKind::PageNumber: return "page number";
    case ControlKind::DateStamp: return "date stamp";
    case ControlKind::Count: return "count";
    case ControlKind::RunningCount: return "running count";
    case ControlKind::Line:
    case ControlKind::Box: break;
    }
    return "control";
}

// Prints tenths, so 0 and 185 give "0.0 to 185.0 mm". Text longer than the buffer is cut, not
// written past its end.
std::string millimetres(double from, double to)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f to %.1f mm", from, to);
    return text;
}

// Where a control prints, in millimetres from its band's top left corner. The control is borrowed
// from the layout.
struct Place {
    const Control* control = nullptr;
    double left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace

HAlign alignmentOf(const Control& c)
{
    return c.align.value_or(showsNumber(c) ? HAlign::Right : HAlign::Left);
}

bool cutAtItsBox(const Control& c)
{
    // A field with a string picture, or with none, has no widest text, and that is what makes it
    // subject to the cut.
    return c.kind == ControlKind::Field && !c.grows && !c.whole && !c.narrows && !widestText(c);
}

namespace {

// Bands of every other kind print in the body, closing footer included.
double bandWidthOf(const ReportLayout& layout, const Band& b)
{
    return b.kind == BandKind::PageHeader   ? layout.header.width
           : b.kind == BandKind::PageFooter ? layout.footer.width
                                            : layout.body.width;
}

std::string bandPlace(const ReportLayout& layout, const Band& b)
{
    return layout.name + ": " + (b.name.empty() ? kindName(b.kind) : b.name) + ": ";
}

// Where the text of a control of `b` can print: its box (a text value is cut
// there or narrowed to it; one printed whole reaches at least as far as its
// characters, taken as figures), or for fixed text, numbers, dates and times the room their
// widest text needs, aligned in the box.
Place placeOf(const ReportLayout& layout, const Band& b, const Control& c, const TextMeasure& measure)
{
    const FontSpec font = c.font.value_or(layout.font);
    // Without a width the box runs to the band's right edge: at x 163 in a band 185 wide it is 22
    // wide.
    const double boxWidth = c.width > 0 ? c.width : bandWidthOf(layout, b) - c.x;
    // Glyphs stand within the font's em; lines set closer than the
    // line spacing do not print over each other.
    const double em = font.pointSize * 25.4 / 72;
    // A growing control's later lines move what stands below it down, so it
    // takes no more room than its first line.
    Place p{&c, c.x, c.x + boxWidth, c.y, c.y + (c.height > 0 ? c.height : em)};
    // The text shrinks to the box, so its widest text must not be measured below.
    if (c.narrows) return p;
    // Only ever extends the right edge: a picture 16 characters wide is measured as sixteen
    // figures, and a box wider than that keeps its own edge.
    if (c.whole)
        if (const auto picture = pictureOf(c); picture && picture->width() > 0)
            p.right = std::max(p.right,
                               c.x + measure.width(std::string(static_cast<std::size_t>(picture->width()), '8'), font));
    // The measured text replaces the box, so it can reach out on either side. In a box from 263 to
    // 270, a number 10 mm wide aligned right stands from 260 to 270; centred in a box from 20 to
    // 30, a text 14 mm wide stands from 18 to 32. A growing control wraps within its width and
    // keeps its box.
    if (const auto widest = c.grows ? std::nullopt : widestText(c)) {
        const double w = measure.width(*widest, font);
        const HAlign align = alignmentOf(c);
        p.left = align == HAlign::Right ? c.x + boxWidth - w
                 : align == HAlign::Centre ? c.x + (boxWidth - w) / 2
                                           : c.x;
        p.right = p.left + w;
    }
    return p;
}

}  // namespace

namespace {

// Where a line or a box of `b` stands, for the band check.
Place placeOfRule(const Control& c)
{
    // A line may be drawn from either end, so its ends are put in order first; otherwise its left
    // could lie beyond its right.
    if (c.kind == ControlKind::Line)
        return {&c, std::min(c.x, c.x2), std::max(c.x, c.x2), std::min(c.y, c.y2), std::max(c.y, c.y2)};
    return {&c, c.x, c.x + c.width, c.y, c.y + c.height};
}

std::string nameOfRule(const Control& c)
{
    return c.kind == ControlKind::Line ? "line" : "box";
}

// Each band printed in its page area: the page header's between the top of
// that area and the body, the page footer's in its own area, the rest in the
// body; and each area on the paper.
void checkAreas(const ReportLayout& layout, std::vector<std::string>& found)
{
    constexpr double kTolerance = 0.05;
    // Made only for the paper's size in this orientation.
    const PageDocument paper = PageDocument::a4(layout.orientation);
    const std::pair<const char*, const Area*> areas[] = {
        {"page header", &layout.header}, {"body", &layout.body}, {"page footer", &layout.footer}};
    for (const auto& [name, a] : areas)
        if (a->x < -kTolerance || a->y < -kTolerance || a->x + a->width > paper.paperWidth + kTolerance ||
            a->y + a->height > paper.paperHeight + kTolerance)
            found.push_back(layout.name + ": the " + name + " area (" + millimetres(a->x, a->x + a->width) + " across, " +
                            millimetres(a->y, a->y + a->height) + " down) outside the paper");
    for (const Band& b : layout.bands) {
        // The header's room is 30 - 10 = 20 mm in the A4 layouts. It comes from where the body
        // starts, not from the header area's own height.
        const double room = b.kind == BandKind::PageHeader   ? layout.body.y - layout.header.y
                            : b.kind == BandKind::PageFooter ? layout.footer.height
                                                             : layout.body.height;
        // Compares the band's stated height, the least it takes; what growing controls add is not
        // counted.
        if (b.height > room + kTolerance)
            found.push_back(bandPlace(layout, b) + millimetres(0, b.height) + " high, taller than its " +
                            millimetres(0, room));
    }
}

}  // namespace

std::vector<std::string> controlsOutsideTheirBand(const ReportLayout& layout, const TextMeasure& measure)
{
    // Half of the tenth that millimetres() prints, so rounding in the sums alone raises no
    // message.
    constexpr double kTolerance = 0.05;
    std::vector<std::string> found;
    checkAreas(layout, found);
    for (const Band& b : layout.bands) {
        const double bandWidth = bandWidthOf(layout, b);
        for (const Control& c : b.controls) {
            const bool rule = !printsText(c);
            const Place p = rule ? placeOfRule(c) : placeOf(layout, b, c, measure);
            const std::string what = rule ? nameOfRule(c) : nameOf(c);
            // A control that leaves its band both across and down gets two messages, one from each
            // test.
            if (p.left < -kTolerance || p.right > bandWidth + kTolerance)
                found.push_back(bandPlace(layout, b) + what + " (" + millimetres(p.left, p.right) + ") outside " +
                                millimetres(0, bandWidth));
            // A growing control makes its band as tall as it needs, from wherever it starts.
            if (p.top < -kTolerance || (!c.grows && p.bottom > b.height + kTolerance))
                found.push_back(bandPlace(layout, b) + what + " (" + millimetres(p.top, p.bottom) + " down) outside " +
                                millimetres(0, b.height));
        }
    }
    return found;
}

std::vector<std::string> overprintingControls(const ReportLayout& layout, const TextMeasure& measure)
{
    constexpr double kTolerance = 0.05;
    std::vector<std::string> found;
    for (const Band& b : layout.bands) {
        const std::string where = bandPlace(layout, b);
        std::vector<Place> places;
        for (const Control& c : b.controls) {
            // Lines and boxes are left out: a box drawn around a text would otherwise be reported
            // as printing over it.
            if (!printsText(c)) continue;
            places.push_back(placeOf(layout, b, c, measure));
        }
        // Starting at i + 1 compares each pair once and no control with itself. Controls of
        // different bands are not compared.
        for (std::size_t i = 0; i < places.size(); ++i)
            for (std::size_t j = i + 1; j < places.size(); ++j) {
                const Place& a = places[i];
                const Place& o = places[j];
                // The overlap is the nearer right edge less the farther left one: 0 to 25 and 20
                // to 40 share 5 mm, while 0 to 25 and 25 to 40 share 0 and pass.
                const bool across = std::min(a.right, o.right) - std::max(a.left, o.left) > kTolerance;
                const bool down = std::min(a.bottom, o.bottom) - std::max(a.top, o.top) > kTolerance;
                // Both controls must name a set, and not the same one. A control without a set can
                // print beside any set, so it is still compared with them all.
                const bool alternatives =
                    !a.control->set.empty() && !o.control->set.empty() && a.control->set != o.control->set;
                if (across && down && !alternatives)
                    found.push_back(where + nameOf(*a.control) + " (" + millimetres(a.left, a.right) + ") and " +
                                    nameOf(*o.control) + " (" + millimetres(o.left, o.right) + ")");
            }
    }
    return found;
}

}  // namespace vlk::reports
