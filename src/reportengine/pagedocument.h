// A laid-out report: pages of placed items, in millimetres from the paper's
// top-left corner. The layout engine makes it without Qt; the window kit
// draws it into the preview, onto a printer or into a PDF file. Nothing here
// knows a table or a band: whatever produced a page, drawing it is the same.
//
// A long report does not stay in memory: each page, once the next one
// starts, is packed (its fonts shared with the other pages, its texts kept
// as bytes) and, past a few megabytes, written to a temporary file that has
// no name in the folder, so that it goes when the document goes, however
// the program ends. A page is read back whole when it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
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
    // A value made smaller to fit its box stands on the line of the size
    // it was made smaller from, not raised above its neighbours; 0: its own.
    double linePointSize = 0;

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

    bool operator==(const Page&) const = default;
};

// The pages could not be written to their temporary file, or read back
// from it; what() says so for the user, with the folder and the reason.
class PageStoreFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PageStore;

// The pages of a document, in order. The last page stays open for its
// maker to fill (back(), emplace_back()); every page before it is packed
// in the store, which copies of the list share.
class PageList {
public:
    // What the store keeps in memory before it goes to its file.
    static constexpr std::size_t DefaultMemory = std::size_t{1} << 20;

    PageList();
    ~PageList();
    PageList(const PageList& other);
    PageList& operator=(const PageList& other);
    PageList(PageList&& other) noexcept;
    PageList& operator=(PageList&& other) noexcept;

    // Where the file goes should the pages pass `memory` bytes; until then
    // they stay in memory. Asked before the pages first went to a file.
    void keepIn(std::filesystem::path folder, std::size_t memory = DefaultMemory);
    // Whether the pages went to a file; the bytes the closed pages take
    // there and in memory.
    bool onDisk() const;
    std::uint64_t packedBytes() const;

    std::size_t size() const { return packedCount() + (open_ ? 1 : 0); }
    bool empty() const { return size() == 0; }

    // A page read back for the caller, kept by nobody else: the preview,
    // the printer and the PDF read a long report page by page this way.
    // Throws PageStoreFailure when the page cannot be read.
    Page load(std::size_t page) const;
    void load(std::size_t page, Page& into) const;
    std::size_t itemCount(std::size_t page) const;

    // A page read back and kept while the list lives, for those that look
    // at a few pages (the tests of a report).
    const Page& operator[](std::size_t page) const;
    const Page& at(std::size_t page) const;
    const Page& front() const { return (*this)[0]; }
    const Page& back() const { return (*this)[size() - 1]; }

    // The open last page, to be filled.
    Page& back() { return openPage(); }
    // Closes the open page (packed into the store) and opens a new one.
    Page& emplace_back();
    void push_back(Page page);

    // Each page in turn, read back as the walk comes to it and let go of as
    // it moves on: a walk over every page holds one at a time.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = const Page*;
        using reference = const Page&;

        const_iterator() = default;
        const Page& operator*() const;
        const Page* operator->() const { return &**this; }
        const_iterator& operator++()
        {
            ++at_;
            shown_ = nullptr;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        friend class PageList;
        const_iterator(const PageList* list, std::size_t at) : list_(list), at_(at) {}
        const PageList* list_ = nullptr;
        std::size_t at_ = 0;
        mutable const Page* shown_ = nullptr;
        mutable std::shared_ptr<const Page> page_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Packed {
        std::uint64_t offset = 0;
        std::uint32_t bytes = 0;
        std::uint32_t items = 0;
    };
    // The closed pages' places go to the store a block at a time, so that
    // what the list holds of a long report does not grow with its pages.
    static constexpr std::size_t BlockPages = 4096;
    std::size_t packedCount() const { return blocks_.size() * BlockPages + recent_.size(); }
    const Packed& packed(std::size_t page) const;
    Page& openPage();
    void closeOpen();
    PageStore& store();

    std::shared_ptr<PageStore> store_;
    std::filesystem::path folder_;
    std::size_t memory_ = DefaultMemory;
    std::vector<std::uint64_t> blocks_;   // where each full block of places stands in the store
    std::vector<Packed> recent_;          // the places of the block being filled
    std::uint64_t packedBytes_ = 0;
    mutable std::vector<Packed> read_;    // the block last read back
    mutable std::size_t readBlock_ = ~std::size_t{0};
    std::unique_ptr<Page> open_;
    mutable std::unordered_map<std::size_t, std::unique_ptr<Page>> kept_;
};

struct PageDocument {
    std::string title;   // the report's name: the preview's caption, the PDF's title
    Orientation orientation = Orientation::Portrait;
    double paperWidth = 210.0;    // mm, as the page lies (A4 landscape is 297 x 210)
    double paperHeight = 297.0;
    PageList pages;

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
