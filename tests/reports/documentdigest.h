// A laid-out document as text, one line per placed item with its place,
// size, font and text, and a digest of that text: a test pins a report's
// whole printed output with the digest and shows the text when it moves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>

#include "reportengine/pagedocument.h"

namespace vlk::test {

inline std::string describeDocument(const reports::PageDocument& doc)
{
    std::string out = doc.title + (doc.orientation == reports::Orientation::Landscape ? " landscape\n" : " portrait\n");
    char buf[160];
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        std::snprintf(buf, sizeof buf, "page %zu\n", p + 1);
        out += buf;
        for (const auto& item : doc.pages[p].items) {
            if (const auto* t = std::get_if<reports::TextItem>(&item)) {
                std::snprintf(buf, sizeof buf, "T %.3f %.3f %.3f %.3f %s %.1f%s%s%s a%d c%06x |", t->x, t->y,
                              t->width, t->height, t->font.family.c_str(), t->font.pointSize, t->font.bold ? "b" : "",
                              t->font.italic ? "i" : "", t->font.underline ? "u" : "", static_cast<int>(t->align),
                              t->colour);
                out += buf + t->text + "|\n";
            } else if (const auto* l = std::get_if<reports::LineItem>(&item)) {
                std::snprintf(buf, sizeof buf, "L %.3f %.3f %.3f %.3f %.3f c%06x\n", l->x1, l->y1, l->x2, l->y2,
                              l->thickness, l->colour);
                out += buf;
            } else if (const auto* b = std::get_if<reports::BoxItem>(&item)) {
                std::snprintf(buf, sizeof buf, "B %.3f %.3f %.3f %.3f %.3f %d %06x c%06x\n", b->x, b->y, b->width,
                              b->height, b->thickness, b->filled ? 1 : 0, b->fill, b->colour);
                out += buf;
            }
        }
    }
    return out;
}

// FNV-1a over the description.
inline std::uint64_t documentDigest(const reports::PageDocument& doc)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : describeDocument(doc)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace vlk::test
