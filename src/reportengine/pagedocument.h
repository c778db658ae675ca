// A laid-out report: pages of placed items, in millimetres from the paper's
// top-left corner. The layout engine makes it without Qt; the window kit
// draws it into the preview, onto a printer or into a PDF file. Nothing here
// knows a table or a band: whatever produced a page, drawing it is the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vlk::reports {

enum class Orientation : std::uint8_t { Portrait, Landscape };

// A report names the fonts of its layout ("Arial", "MS Sans Serif"); the
// renderer draws every proportional face with Liberation Sans, which has the
// same metrics as Arial, so that pages look alike on every machine.
struct FontSpec {
    std::string family = "Arial";
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

enum class HAlign : std::uint8_t { Left, Centre, Right };

// 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb Black = 0x000000;

// One line of text in its box. Text that must wrap has been split into one
// item per line by the layout engine; the renderer never wraps, and clips
// nothing (a line wider than its box is drawn whole, as measured).
struct TextItem {
    double x = 0, y = 0, width = 0, height = 0;
    std::string text;   // UTF-8
    FontSpec font;
    HAlign align = HAlign::Left;
    Rgb colour = Black;

    bool operator==(const TextItem&) const = default;
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double thickness = 0.2;   // mm
    Rgb colour = Black;

    bool operator==(const LineItem&) const = default;
};

struct BoxItem {
    double x = 0, y = 0, width = 0, height = 0;
    double thickness = 0.2;   // mm of the border; 0 draws none
    bool filled = false;
    Rgb fill = 0xFFFFFF;
    Rgb colour = Black;

    bool operator==(const BoxItem&) const = default;
};

using PageItem = std::variant<TextItem, LineItem, BoxItem>;

struct Page {
    std::vector<PageItem> items;
};

struct PageDocument {
    std::string title;   // the report's name: the preview's caption, the PDF's title
    Orientation orientation = Orientation::Portrait;
    double paperWidth = 210.0;    // mm, as the page lies (A4 landscape is 297 x 210)
    double paperHeight = 297.0;
    std::vector<Page> pages;

    static PageDocument a4(Orientation o, std::string title = {}) {
        PageDocument d;
        d.title = std::move(title);
        d.orientation = o;
        if (o == Orientation::Landscape) {
            d.paperWidth = 297.0;
            d.paperHeight = 210.0;
        }
        return d;
    }
    std::size_t pageCount() const { return pages.size(); }
};

// How wide a text is and how high its lines are, in millimetres. Layout goes
// through it so that it can be tested without Qt; the window kit gives one
// measured with the fonts the renderer draws with.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double width(const std::string& utf8, const FontSpec& font) const = 0;
    virtual double lineHeight(const FontSpec& font) const = 0;
};

}  // namespace vlk::reports
