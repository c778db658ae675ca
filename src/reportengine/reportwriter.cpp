#include "reportengine/reportwriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <optional>
#include <type_traits>

#include "reportengine/textwrap.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/textencoding.h"
#include "runtime/textlinefile.h"

namespace vlk::reports {

namespace {

bool isNumberPicture(const std::optional<Picture>& p)
{
    return p && p->kind() == PictureKind::Number;
}

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// `s` without its blanks at the end, cut where it stands.
void trimRight(std::string& s)
{
    std::size_t end = s.size();
    while (end > 0 && blank(s[end - 1])) --end;
    s.resize(end);
}

std::string trimmedRight(std::string s)
{
    trimRight(s);
    return s;
}

// `text` without its blanks at the end, as a text of its own.
std::string trimmedRight(std::string_view text)
{
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// `s` without its spaces at either end: handed back as it is when it has none.
std::string trimmedBoth(std::string s)
{
    const std::string_view t = trimmed(s);
    return t.size() == s.size() ? std::move(s) : std::string(t);
}

// `s` on one print line: a break prints as one blank (CR LF as one too).
// Most texts hold none and are handed back as they are.
std::string onOneLine(std::string s)
{
    for (const char c : s)
        if (c == '\r' || c == '\n') return oneLine(s);
    return s;
}

Decimal asDecimal(const FieldValue& v)
{
    if (const auto* d = std::get_if<Decimal>(&v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return Decimal::fromInt(*i);
    if (const auto* r = std::get_if<double>(&v)) return Decimal::fromDouble(*r, 6);
    return Decimal::parse(std::get<std::string>(v)).value_or(Decimal());
}

}  // namespace

struct ReportWriter::Impl {
    struct Bound {
        int source = -1;
        int slot = -1;
    };
    // A whole number and its text through a field's picture.
    struct ShownNumber {
        std::int64_t value = 0;
        bool made = false;
        std::string text;
    };
    // How many texts of whole numbers a field keeps: one a value of its
    // hash's top bits.
    static constexpr unsigned kShownNumberBits = 6;
    static constexpr std::size_t kShownNumbers = std::size_t{1} << kShownNumberBits;
    struct Prepared {
        const Control* control = nullptr;
        Bound bound;
        std::optional<Picture> picture;
        FontSpec font;
        HAlign align = HAlign::Left;
        double lineHeight = 0;
        bool cut = false;           // a text value: cut at the right edge of its box
        int total = -1;             // Count, Sum: its accumulator
        bool fromLastRow = false;   // a group footer's field: the value of the group's last row
        std::string lastText;
        // A fixed text as it prints, made once: every band placed prints the same.
        std::string fixedLine;
        // The texts of the whole numbers last shown through the picture, by
        // the number: made when the field first needs one.
        mutable std::vector<ShownNumber> shownNumbers;
    };
    struct PreparedBand {
        const Band* band = nullptr;
        std::vector<Prepared> controls;
        double width = 0;
        bool grows = false;   // a control of it wraps
        bool rulesOnly = true;   // nothing but lines (a table's closing rule), or nothing at all
    };
    struct Total {
        int resetGroup = -1;   // started again with this group; -1: the whole report
        std::uint64_t count = 0;
        Decimal sum;
        int sumControl = -1;   // Sum: its band and control
        int sumBand = -1;
    };

    const ReportLayout& layout;
    const TextMeasure& measure;
    std::vector<const ReportValues*> sources;
    Date today;

    std::vector<PreparedBand> bands;
    std::vector<Total> totals;
    std::vector<Bound> breaks;
    std::vector<std::string> lastBreak;
    bool groupsStarted = false;
    std::vector<std::string> hiddenSets;
    struct NamedBand {
        const char* text = nullptr;
        std::size_t size = 0;
        const PreparedBand* band = nullptr;
    };
    std::array<NamedBand, 16> namedBands{};

    PageDocument doc;
    // The items the last page held: the next is made room for at once
    // rather than grown item by item.
    std::size_t lastPageItems = 0;
    bool pageOpen = false;
    double cursor = 0;   // mm used of the body on the open page
    double pageTop = 0;  // where the body's first band stands: below what the page header grew
    std::uint32_t placedRows = 0;
    std::vector<std::vector<std::string>> wrappedLines;
    std::vector<std::vector<std::string>> headerLines;   // a page header's growing controls', apart from the body's

    Impl(const ReportLayout& l, const TextMeasure& m, std::vector<const ReportValues*> s, Date t)
        : layout(l), measure(m), sources(std::move(s)), today(t)
    {
        doc = PageDocument::a4(layout.orientation, layout.name);
        for (const Band& b : layout.bands) prepare(b);
        for (const GroupBreak& g : layout.groups) breaks.push_back(bind(g.breakOn));
        lastBreak.resize(layout.groups.size());
    }

    Bound bind(const std::string& name) const
    {
        if (name.empty()) return {};
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const int slot = sources[i]->slot(name);
            if (slot >= 0) return {static_cast<int>(i), slot};
        }
        return {};
    }

    FieldValue valueOf(const Bound& b) const
    {
        if (b.source < 0) return std::string();
        return sources[static_cast<std::size_t>(b.source)]->value(b.slot);
    }

    // `use` given the bound value, read where its source keeps it when it
    // keeps it, else made for the call.
    template <class Use>
    auto withValue(const Bound& b, Use use) const
    {
        if (b.source >= 0)
            if (const FieldValue* kept = sources[static_cast<std::size_t>(b.source)]->held(b.slot)) return use(*kept);
        return use(valueOf(b));
    }

    double widthOf(const Band& b) const
    {
        if (b.kind == BandKind::PageHeader) return layout.header.width;
        if (b.kind == BandKind::PageFooter) return layout.footer.width;
        return layout.body.width;
    }

    void prepare(const Band& b)
    {
        PreparedBand pb;
        pb.band = &b;
        pb.width = widthOf(b);
        for (const Control& c : b.controls) {
            Prepared p;
            p.control = &c;
            p.font = c.font.value_or(layout.font);
            p.lineHeight = measure.lineHeight(p.font);
            if (!c.picture.empty() && !isPagePattern(c.picture)) p.picture = Picture::parse(c.picture);
            p.align = alignmentOf(c);
            p.cut = cutAtItsBox(c);
            if (c.kind == ControlKind::Field || c.kind == ControlKind::Sum) p.bound = bind(c.text);
            if (c.kind == ControlKind::Field && b.kind == BandKind::GroupFooter) p.fromLastRow = true;
            if (c.kind == ControlKind::Text) p.fixedLine = oneLine(c.text);
            pb.grows = pb.grows || c.grows;
            pb.rulesOnly = pb.rulesOnly && c.kind == ControlKind::Line;
            if (c.kind == ControlKind::Count || c.kind == ControlKind::Sum) {
                Total t;
                t.resetGroup = b.kind == BandKind::GroupFooter || b.kind == BandKind::GroupHeader ? b.group : -1;
                if (c.kind == ControlKind::Sum) {
                    t.sumBand = static_cast<int>(bands.size());
                    t.sumControl = static_cast<int>(pb.controls.size());
                }
                p.total = static_cast<int>(totals.size());
                totals.push_back(t);
            }
            pb.controls.push_back(std::move(p));
        }
        bands.push_back(std::move(pb));
    }

    std::string textOf(const Prepared& p) const
    {
        const Control& c = *p.control;
        switch (c.kind) {
        case ControlKind::Text: return c.text;
        case ControlKind::Field: {
            if (p.fromLastRow) return p.lastText;
            return withValue(p.bound, [&](const FieldValue& v) { return shown(p, v); });
        }
        case ControlKind::PageNumber: {
            return pageNumberText(c, static_cast<std::int64_t>(doc.pages.size()));
        }
        case ControlKind::DateStamp: return shown(p, std::int64_t{today.count()});
        // A total widens to its value rather than print "#".
        case ControlKind::Count:
            return total(p, static_cast<std::int64_t>(totals[static_cast<std::size_t>(p.total)].count));
        case ControlKind::Sum: {
            const Decimal& sum = totals[static_cast<std::size_t>(p.total)].sum;
            return isNumberPicture(p.picture) ? totalText(c.picture, sum) : shown(p, sum);
        }
        case ControlKind::RunningCount: return total(p, std::int64_t{placedRows});
        case ControlKind::Line:
        case ControlKind::Box: break;
        }
        return {};
    }

    static std::string total(const Prepared& p, std::int64_t value)
    {
        return isNumberPicture(p.picture) ? totalText(p.control->picture, value) : shown(p, value);
    }

    static std::string shown(const Prepared& p, const FieldValue& v)
    {
        // An empty text through a text picture is only blanks, trimmed away.
        if (const auto* text = std::get_if<std::string>(&v);
            text && text->empty() && (!p.picture || p.picture->kind() == PictureKind::String))
            return {};
        // A text through a text picture is the text cut to the picture's
        // width: the blanks the picture pads it with would only be trimmed.
        if (const auto* text = std::get_if<std::string>(&v); text && p.picture && p.picture->kind() == PictureKind::String)
            return trimmedRight(p.picture->width() > 0
                                    ? utf8Prefix(*text, static_cast<std::size_t>(p.picture->width()))
                                    : std::string_view(*text));
        const auto trim = [&](std::string s) {
            return isNumberPicture(p.picture) ? trimmedBoth(std::move(s)) : trimmedRight(std::move(s));
        };
        // The same whole numbers come again and again in a column (a
        // lactation, the day a group was mated or weighed, a time, a zero
        // shown blank): the text of each is kept, so that one met again
        // costs no formatting.
        if (const auto* n = std::get_if<std::int64_t>(&v); n && p.picture) {
            if (p.shownNumbers.empty()) p.shownNumbers.resize(kShownNumbers);
            ShownNumber& kept =
                p.shownNumbers[(static_cast<std::uint64_t>(*n) * 0x9E3779B97F4A7C15ull) >> (64 - kShownNumberBits)];
            if (kept.made && kept.value == *n) return kept.text;
            kept.text = trim(overflowed(p, p.picture->format(*n), *n));
            kept.value = *n;
            kept.made = true;
            return kept.text;
        }
        if (p.picture)
            return trim(std::visit([&](const auto& x) { return overflowed(p, p.picture->format(x), x); }, v));
        return trim(plainText(v));
    }

    // A number too large for its picture prints whole rather than as "#"
    // (a count of a flock of a hundred thousand through "n6"), as a total
    // does; emit() narrows it into its box.
    template <class Value>
    static std::string overflowed(const Prepared& p, std::string text, const Value& value)
    {
        if constexpr (std::is_same_v<Value, std::int64_t> || std::is_same_v<Value, Decimal>) {
            if (isNumberPicture(p.picture) && text.find('#') != std::string::npos)
                return totalText(p.control->picture, value);
        }
        return text;
    }

    // Whether `s`, the text of a number field, is wider than its picture
    // (overflowed() widened it).
    static bool widerThanItsPicture(const Prepared& p, const std::string& s)
    {
        return p.control->kind == ControlKind::Field && isNumberPicture(p.picture) && p.picture->width() > 0 &&
               s.size() > static_cast<std::size_t>(p.picture->width());
    }

    // A value never runs into the next column: what passes its box is left off,
    // whole characters at a time.
    void fit(std::string& s, double width, const FontSpec& font) const
    {
        while (!s.empty() && measure.width(s, font) > width + 1e-6) {
            while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
            if (!s.empty()) s.pop_back();
        }
        trimRight(s);
    }

    // A value too wide for its box, in the largest size, to a tenth of a
    // point, in which it fits the box whole.
    FontSpec narrowed(const std::string& s, double width, FontSpec font) const
    {
        const double full = measure.width(s, font);
        if (full <= width + 1e-6 || full <= 0 || width <= 0) return font;
        const double size = std::floor(font.pointSize * width / full * 10) / 10;
        if (font.linePointSize <= 0) font.linePointSize = font.pointSize;
        for (font.pointSize = size; font.pointSize > 0.15 && measure.width(s, font) > width + 1e-6;)
            font.pointSize = std::round(font.pointSize * 10 - 1) / 10;
        return font;
    }

    bool hidden(const Control& c) const
    {
        return !c.set.empty() && std::find(hiddenSets.begin(), hiddenSets.end(), c.set) != hiddenSets.end();
    }

    // A growing control that took more lines than its first: what stands
    // across from it below that line moves down by `push`.
    struct Pusher {
        double left = 0, right = 0;
        double firstLineBottom = 0;
        double push = 0;
    };
    // How a band placed with its growing controls' lines stands: how far its
    // growing controls push what is below them, and its height.
    struct Growth {
        std::vector<Pusher> pushers;
        double height = 0;
    };

    static double controlWidth(const PreparedBand& pb, const Control& c)
    {
        return c.width > 0 ? c.width : pb.width - c.x;
    }

    // How far down a thing that spans `left` to `right` (a point when they
    // meet: a line down) and stands at `y` of its band is moved.
    static double shiftAt(const Growth& g, double left, double right, double y)
    {
        constexpr double kTolerance = 0.05;
        double shift = 0;
        for (const Pusher& p : g.pushers) {
            if (y < p.firstLineBottom - kTolerance) continue;
            const bool across = right - left < kTolerance
                                    ? left > p.left + kTolerance && left < p.right - kTolerance
                                    : std::min(right, p.right) - std::max(left, p.left) > kTolerance;
            if (across) shift = std::max(shift, p.push);
        }
        return shift;
    }

    // The growth of `pb` with its growing controls' lines in `wrapped`:
    // each growing control moves down with what pushes it, then pushes what
    // is below it by that and by the lines it took beyond its first. The
    // band is as tall as its growing controls' lines need and, when
    // anything of it was moved, as much taller than its own height as the
    // furthest it was moved.
    Growth growthOf(const PreparedBand& pb, const std::vector<std::vector<std::string>>& wrapped) const
    {
        Growth g;
        g.height = pb.band->height;
        std::vector<std::size_t> growing;
        for (std::size_t i = 0; i < pb.controls.size(); ++i)
            if (pb.controls[i].control->grows && !(!hiddenSets.empty() && hidden(*pb.controls[i].control)))
                growing.push_back(i);
        std::stable_sort(growing.begin(), growing.end(), [&](std::size_t a, std::size_t b) {
            return pb.controls[a].control->y < pb.controls[b].control->y;
        });
        double furthest = 0;
        for (const std::size_t i : growing) {
            const Prepared& p = pb.controls[i];
            const Control& c = *p.control;
            const double w = controlWidth(pb, c);
            const double shift = shiftAt(g, c.x, c.x + w, c.y);
            const double taken = static_cast<double>(wrapped[i].size()) * p.lineHeight;
            g.height = std::max(g.height, c.y + shift + taken);
            furthest = std::max(furthest, shift);
            // Its first line ends with its glyphs (the font's em), as the layout check
            // places it; its box, when it is given one.
            const double first = c.height > 0 ? c.height : p.font.pointSize * 25.4 / 72;
            const double added = taken - (c.height > 0 ? c.height : p.lineHeight);
            if (added > 1e-9) g.pushers.push_back({c.x, c.x + w, c.y + first, shift + added});
        }
        if (!g.pushers.empty())
            for (const Prepared& p : pb.controls) {
                const Control& c = *p.control;
                if (c.grows) continue;
                const double left = c.kind == ControlKind::Line ? std::min(c.x, c.x2) : c.x;
                const double right = c.kind == ControlKind::Line ? std::max(c.x, c.x2)
                                     : c.kind == ControlKind::Box ? c.x + c.width
                                                                  : c.x + controlWidth(pb, c);
                const double bottom = c.kind == ControlKind::Line ? std::max(c.y, c.y2)
                                      : c.kind == ControlKind::Box ? c.y + c.height
                                                                   : c.y;
                furthest = std::max(furthest, shiftAt(g, left, right, bottom));
            }
        if (furthest > 0) g.height = std::max(g.height, pb.band->height + furthest);
        return g;
    }

    // Wraps the lines of the growing controls of `pb` into `wrapped`.
    void wrapGrowing(const PreparedBand& pb, std::vector<std::vector<std::string>>& wrapped) const
    {
        if (wrapped.size() < pb.controls.size()) wrapped.resize(pb.controls.size());
        for (std::size_t i = 0; i < pb.controls.size(); ++i) {
            const Prepared& p = pb.controls[i];
            if (!p.control->grows) continue;
            wrapped[i] = wrapText(textOf(p), controlWidth(pb, *p.control), p.font, measure);
        }
    }

    // Places `band` with its top-left corner at (x, y) of the paper, its
    // growing controls' lines in `wrapped` and standing as `growth` says;
    // returns the height it took.
    double emit(const PreparedBand& pb, double x, double y, std::vector<std::vector<std::string>>* wrapped,
                const Growth* growth = nullptr)
    {
        auto& items = doc.pages.back().items;
        const bool moves = growth && !growth->pushers.empty();
        for (std::size_t i = 0; i < pb.controls.size(); ++i) {
            const Prepared& p = pb.controls[i];
            const Control& c = *p.control;
            if (!hiddenSets.empty() && hidden(c)) continue;
            const double w = controlWidth(pb, c);
            if (c.kind == ControlKind::Line) {
                const double left = std::min(c.x, c.x2), right = std::max(c.x, c.x2);
                const double y1 = moves ? c.y + shiftAt(*growth, left, right, c.y) : c.y;
                const double y2 = moves ? c.y2 + shiftAt(*growth, left, right, c.y2) : c.y2;
                items.emplace_back(LineItem{x + c.x, y + y1, x + c.x2, y + y2});
                continue;
            }
            if (c.kind == ControlKind::Box) {
                const double top = moves ? c.y + shiftAt(*growth, c.x, c.x + c.width, c.y) : c.y;
                const double bottom =
                    moves ? c.y + c.height + shiftAt(*growth, c.x, c.x + c.width, c.y + c.height) : c.y + c.height;
                items.emplace_back(BoxItem{x + c.x, y + top, c.width, bottom - top});
                continue;
            }
            const double h = c.height > 0 ? c.height : p.lineHeight;
            const double cy = c.y + (moves ? shiftAt(*growth, c.x, c.x + w, c.y) : 0);
            if (c.grows && wrapped) {
                // The lines were wrapped for this placing alone: they go to the page as they are.
                auto& lines = (*wrapped)[i];
                for (std::size_t k = 0; k < lines.size(); ++k)
                    items.emplace_back(std::in_place_type<TextItem>, x + c.x,
                                       y + cy + static_cast<double>(k) * p.lineHeight, w, p.lineHeight,
                                       std::move(lines[k]), p.font, p.align);
                continue;
            }
            if (c.kind == ControlKind::Text && !c.narrows) {
                if (!p.fixedLine.empty())
                    items.emplace_back(std::in_place_type<TextItem>, x + c.x, y + cy, w, h, p.fixedLine, p.font,
                                       p.align);
                continue;
            }
            // A print line holds no break: one typed into a name prints as one blank.
            std::string s = onOneLine(textOf(p));
            if (p.cut) fit(s, w, p.font);
            if (s.empty()) continue;
            if (c.narrows || widerThanItsPicture(p, s)) {
                // A widened number keeps a blank's room from the column before it.
                const double room = c.narrows ? w : std::max(w / 2, w - measure.width(" ", p.font));
                FontSpec font = narrowed(s, room, p.font);
                items.emplace_back(std::in_place_type<TextItem>, x + c.x, y + cy, w, h, std::move(s), std::move(font),
                                   p.align);
            } else
                items.emplace_back(std::in_place_type<TextItem>, x + c.x, y + cy, w, h, std::move(s), p.font, p.align);
        }
        return growth ? growth->height : pb.band->height;
    }

    void openPage()
    {
        if (!doc.pages.empty()) lastPageItems = doc.pages.back().items.size();
        doc.pages.emplace_back().items.reserve(lastPageItems);
        pageOpen = true;
        cursor = 0;
        // A page header whose growing field wraps takes the lines it needs:
        // the body of the page starts lower by as much as the header grew.
        for (const PreparedBand& pb : bands) {
            if (pb.band->kind != BandKind::PageHeader) continue;
            if (!pb.grows) {
                emit(pb, layout.header.x, layout.header.y, nullptr);
                continue;
            }
            wrapGrowing(pb, headerLines);
            const Growth growth = growthOf(pb, headerLines);
            emit(pb, layout.header.x, layout.header.y, &headerLines, &growth);
            cursor = std::max(cursor, growth.height - pb.band->height);
        }
        pageTop = cursor;
        if (doc.pages.size() == 1) takeTitle();
    }

    // The document is titled by the report's own heading as its first page
    // shows it, not by the procedure that printed it; a page without one
    // keeps the procedure's name.
    void takeTitle()
    {
        for (const Control* line : titleLines(layout)) {
            if (hidden(*line)) continue;
            for (const PreparedBand& pb : bands)
                for (const Prepared& p : pb.controls) {
                    if (p.control != line) continue;
                    std::string shown(trimmed(textOf(p)));
                    if (shown.empty()) continue;
                    doc.title = std::move(shown);
                    return;
                }
        }
    }

    void closePage()
    {
        if (!pageOpen) return;
        for (const PreparedBand& pb : bands)
            if (pb.band->kind == BandKind::PageFooter) emit(pb, layout.footer.x, layout.footer.y, nullptr);
        pageOpen = false;
    }

    void place(const PreparedBand& pb)
    {
        // The wrapped lines of a band's growing controls, kept from band to
        // band so that a band placed row after row makes no list of them anew.
        // Each growing control's lines are wrapped afresh before they are read.
        std::vector<std::vector<std::string>>& wrapped = wrappedLines;
        Growth growth;
        if (pb.grows) {
            wrapGrowing(pb, wrapped);
            growth = growthOf(pb, wrapped);
        }
        const double height = pb.grows ? growth.height : pb.band->height;
        if (!pageOpen) openPage();
        // A band of rules alone closes the rows above it: with too little
        // room left it is drawn in that room, its lines no lower than the
        // body's foot, and fills the page, rather than opening a page that
        // would hold nothing but it (a spacer with nothing to draw, likewise).
        if (pb.rulesOnly && cursor > pageTop && cursor + height > layout.body.height + 1e-6) {
            const double foot = layout.body.y + layout.body.height;
            auto& items = doc.pages.back().items;
            for (const Prepared& p : pb.controls) {
                const Control& c = *p.control;
                if (!hiddenSets.empty() && hidden(c)) continue;
                const double top = layout.body.y + cursor;
                items.emplace_back(LineItem{layout.body.x + c.x, std::min(top + c.y, foot), layout.body.x + c.x2,
                                            std::min(top + c.y2, foot)});
            }
            cursor = layout.body.height;
            return;
        }
        // A band taller than the whole body is placed on a page of its own
        // rather than moved on for ever.
        if (cursor > pageTop && cursor + height > layout.body.height + 1e-6) {
            closePage();
            openPage();
        }
        emit(pb, layout.body.x, layout.body.y + cursor, pb.grows ? &wrapped : nullptr, pb.grows ? &growth : nullptr);
        cursor += height;
    }

    // The prepared band of a name a hand-driven loop prints by, found
    // once for the text the caller keeps it in (its literal, mostly): a
    // band printed row after row costs one compare, not a walk over the
    // layout's bands.
    const PreparedBand* named(std::string_view name)
    {
        NamedBand& recent = namedBands[((reinterpret_cast<std::uintptr_t>(name.data()) >> 3) ^ name.size()) %
                                       namedBands.size()];
        if (recent.text == name.data() && recent.size == name.size() && recent.band
            && (recent.band->band->name == name || equalKeyText(recent.band->band->name, name)))
            return recent.band;
        const Band* b = layout.band(name);
        const PreparedBand* found = b ? preparedOf(*b) : nullptr;
        if (found) recent = {name.data(), name.size(), found};
        return found;
    }

    const PreparedBand* preparedOf(const Band& band) const
    {
        for (const PreparedBand& pb : bands)
            if (pb.band == &band) return &pb;
        return nullptr;
    }

    // One band a hand-driven loop prints; a Detail band counts as a row
    // for the totals. The rows it printed: 1 or 0.
    std::uint32_t printBand(const PreparedBand& pb)
    {
        const bool detail = pb.band->kind == BandKind::Detail;
        if (detail) countRow();
        place(pb);
        if (!detail) return 0;
        ++placedRows;
        return 1;
    }

    void placeAll(BandKind kind, int group = -1)
    {
        for (const PreparedBand& pb : bands)
            if (pb.band->kind == kind && (group < 0 || pb.band->group == group)) place(pb);
    }

    void countRow()
    {
        for (Total& t : totals) {
            ++t.count;
            if (t.sumBand >= 0) {
                const Prepared& p = bands[static_cast<std::size_t>(t.sumBand)]
                                        .controls[static_cast<std::size_t>(t.sumControl)];
                t.sum = t.sum + withValue(p.bound, asDecimal);
            }
        }
    }

    void rememberFooterValues()
    {
        for (PreparedBand& pb : bands)
            for (Prepared& p : pb.controls)
                if (p.fromLastRow) p.lastText = withValue(p.bound, [&](const FieldValue& v) { return shown(p, v); });
    }

    void startGroups(std::size_t from)
    {
        for (std::size_t g = from; g < layout.groups.size(); ++g) {
            if (groupsStarted && layout.groups[g].newPageBefore) closePage();
            for (Total& t : totals)
                if (t.resetGroup >= static_cast<int>(g)) {
                    t.count = 0;
                    t.sum = Decimal();
                }
            placeAll(BandKind::GroupHeader, static_cast<int>(g));
        }
        groupsStarted = true;
    }

    void endGroups(std::size_t from)
    {
        for (std::size_t g = layout.groups.size(); g-- > from;) placeAll(BandKind::GroupFooter, static_cast<int>(g));
    }

    void row()
    {
        if (!layout.groups.empty()) {
            std::vector<std::string> now;
            now.reserve(breaks.size());
            for (const Bound& b : breaks) now.push_back(withValue(b, plainText));
            std::size_t changed = 0;
            if (groupsStarted) {
                changed = layout.groups.size();
                for (std::size_t g = 0; g < now.size(); ++g)
                    if (now[g] != lastBreak[g]) {
                        changed = g;
                        break;
                    }
                endGroups(changed);
            }
            startGroups(changed);
            lastBreak = std::move(now);
        }
        countRow();
        placeAll(BandKind::Detail);
        ++placedRows;
        rememberFooterValues();
    }
};

ReportWriter::ReportWriter(const ReportLayout& layout, const TextMeasure& measure,
                           std::vector<const ReportValues*> sources, Date today)
    : d_(std::make_unique<Impl>(layout, measure, std::move(sources), today))
{
}

ReportWriter::~ReportWriter() = default;

void ReportWriter::row()
{
    ++rows_;
    d_->row();
}

void ReportWriter::print(std::string_view bandName)
{
    if (const auto* pb = d_->named(bandName)) rows_ += d_->printBand(*pb);
}

void ReportWriter::print(const Band& band)
{
    if (const auto* pb = d_->preparedOf(band)) rows_ += d_->printBand(*pb);
}

void ReportWriter::endPage()
{
    d_->closePage();
}

PageDocument ReportWriter::finish()
{
    if (d_->groupsStarted) d_->endGroups(0);
    d_->placeAll(BandKind::ClosingFooter);
    if (d_->doc.pages.empty()) d_->openPage();
    d_->closePage();
    return std::move(d_->doc);
}

void ReportWriter::keepPagesIn(const std::filesystem::path& folder, std::size_t memory)
{
    d_->doc.pages.keepIn(folder, memory);
}

void ReportWriter::showSet(std::string_view set, bool shown)
{
    auto& hidden = d_->hiddenSets;
    const auto at = std::find(hidden.begin(), hidden.end(), set);
    if (shown && at != hidden.end()) hidden.erase(at);
    if (!shown && at == hidden.end()) hidden.emplace_back(set);
}

int ReportWriter::pagesStarted() const
{
    return static_cast<int>(d_->doc.pages.size());
}

}  // namespace vlk::reports
