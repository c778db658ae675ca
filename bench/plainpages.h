// What a print written by hand does besides reading its rows: it puts them
// on paper. Each band it prints goes at the next line of the page body, on a
// new page (header and footer placed) when it does not fit; every control
// becomes an item of the page: a line, a box, a fixed text as it stands, a
// field as the text the twin made of the value it read (an empty one places
// nothing); in the page footer the page number and the day's date. No picture, measure or wrap: the least a layout costs, so that a
// report's print is weighed against reading and laying out its rows, not
// against reading them alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "reportengine/pagedocument.h"
#include "reportengine/reportlayout.h"

namespace vlk::bench {

class PlainPages {
public:
    explicit PlainPages(const reports::ReportLayout& layout)
        : layout_(layout), doc_(reports::PageDocument::a4(layout.orientation, layout.name)),
          header_(layout.band(reports::BandKind::PageHeader)), footer_(layout.band(reports::BandKind::PageFooter))
    {
        const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
        char text[16];
        std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(day.day()),
                      static_cast<unsigned>(day.month()), static_cast<int>(day.year()));
        today_ = text;
    }

    // Ends the page: the next band starts a new one.
    void endPage() { open_ = false; }

    // Places `band`; `text(i)` makes the text of its control `i`, a field,
    // and `header(i)` that of the page header's, should a page open.
    template <class Text, class HeaderText>
    void print(const reports::Band& band, Text&& text, HeaderText&& header)
    {
        if (!open_ || (y_ > 0 && y_ + band.height > layout_.body.height)) openPage(header);
        place(band, layout_.body.x, layout_.body.y + y_, text);
        y_ += band.height;
    }

    const reports::PageDocument& document() const { return doc_; }
    // Counted as they are placed: reading the pages back is no part of a print.
    std::size_t items() const { return items_; }

private:
    template <class HeaderText>
    void openPage(HeaderText& header)
    {
        doc_.pages.emplace_back();
        open_ = true;
        y_ = 0;
        if (header_) place(*header_, layout_.header.x, layout_.header.y, header);
        if (footer_)
            place(*footer_, layout_.footer.x, layout_.footer.y, [&](std::size_t i) {
                switch (footer_->controls[i].kind) {
                case reports::ControlKind::PageNumber: return std::to_string(doc_.pages.size());
                case reports::ControlKind::DateStamp: return today_;
                default: return std::string();
                }
            });
    }

    // Each control's alignment, found once: a print by hand has it written in.
    const std::vector<reports::HAlign>& alignments(const reports::Band& band)
    {
        auto [at, added] = alignments_.try_emplace(&band);
        if (added)
            for (const reports::Control& c : band.controls) at->second.push_back(reports::alignmentOf(c));
        return at->second;
    }

    template <class Text>
    void place(const reports::Band& band, double x, double y, Text&& text)
    {
        const std::vector<reports::HAlign>& align = alignments(band);
        auto& items = doc_.pages.back().items;
        const std::size_t before = items.size();
        for (std::size_t i = 0; i < band.controls.size(); ++i) {
            const reports::Control& c = band.controls[i];
            switch (c.kind) {
            case reports::ControlKind::Line:
                items.emplace_back(reports::LineItem{x + c.x, y + c.y, x + c.x2, y + c.y2});
                continue;
            case reports::ControlKind::Box:
                items.emplace_back(reports::BoxItem{x + c.x, y + c.y, c.width, c.height});
                continue;
            case reports::ControlKind::Text:
                items.emplace_back(std::in_place_type<reports::TextItem>, x + c.x, y + c.y, c.width, 3.0, c.text,
                                   c.font ? *c.font : layout_.font, align[i]);
                continue;
            default: break;
            }
            std::string s = text(i);
            if (s.empty()) continue;
            items.emplace_back(std::in_place_type<reports::TextItem>, x + c.x, y + c.y, c.width, 3.0, std::move(s),
                               c.font ? *c.font : layout_.font, align[i]);
        }
        items_ += items.size() - before;
    }

    const reports::ReportLayout& layout_;
    reports::PageDocument doc_;
    const reports::Band* header_;
    const reports::Band* footer_;
    std::map<const reports::Band*, std::vector<reports::HAlign>> alignments_;
    std::string today_;
    std::size_t items_ = 0;
    bool open_ = false;
    double y_ = 0;
};

}  // namespace vlk::bench
