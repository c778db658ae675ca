// Reports run on a new installation (seeded codes and breeds, real SQLite in
// a temporary folder) with a headless host, and their documents are read
// back as placed text: what stands where, on which page.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/headlesshost.h"
#include "reportengine/pagedocument.h"
#include "reportengine/textmetrics.h"

namespace vlk::test {

// The texts of a page, in the order they were placed.
inline std::vector<const reports::TextItem*> textsOf(const reports::Page& page)
{
    std::vector<const reports::TextItem*> out;
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) out.push_back(t);
    return out;
}

// The first text item that reads `text`, or nullptr.
inline const reports::TextItem* findText(const reports::Page& page, const std::string& text)
{
    for (const auto* t : textsOf(page))
        if (t->text == text) return t;
    return nullptr;
}

inline int countText(const reports::PageDocument& doc, const std::string& text)
{
    int n = 0;
    for (const auto& page : doc.pages)
        for (const auto* t : textsOf(page)) n += t->text == text;
    return n;
}

// The texts placed at x (paper mm) from the body's top (y 30) down, in
// placing order.
inline std::vector<std::string> columnAt(const reports::Page& page, double x)
{
    std::vector<std::string> out;
    for (const auto* t : textsOf(page))
        if (std::abs(t->x - x) < 0.01 && t->y >= 30 && t->y < 270) out.push_back(t->text);
    return out;
}

// The page's texts above `above` (paper mm) joined by blanks in placing
// order, to show with a failed check what the paper held.
inline std::string joinedTexts(const reports::Page& page, double above = 1e9)
{
    std::string out;
    for (const auto* t : textsOf(page))
        if (t->y < above) out += (out.empty() ? "" : " ") + t->text;
    return out;
}

// The page's texts wider than the box they were placed in: the paper shows
// them cut at its edge.
inline std::vector<std::string> textsCutByTheirBox(const reports::Page& page)
{
    std::vector<std::string> out;
    for (const auto* t : textsOf(page))
        if (t->width > 0 && reports::standardTextMeasure().width(t->text, t->font) > t->width + 0.01)
            out.push_back(t->text);
    return out;
}

// The page holds `text` whole, wrapped or not, and no text of it is cut by its box.
inline void expectPrintedWhole(const reports::Page& page, const std::string& text)
{
    EXPECT_NE(joinedTexts(page).find(text), std::string::npos) << joinedTexts(page);
    EXPECT_EQ(textsCutByTheirBox(page), std::vector<std::string>{});
}

inline std::size_t lineCount(const reports::Page& page)
{
    std::size_t n = 0;
    for (const auto& item : page.items) n += std::holds_alternative<reports::LineItem>(item);
    return n;
}

class ReportTest : public FlockTest {
protected:
    // Flock 8 and breed LNG with names as long as their fields hold, in
    // capitals: wider than a heading's box at one line.
    static constexpr const char* kLongFlockName = "WOLWEKRAAL HOOGLAND STOETERY NOMMER TWEE";
    static constexpr const char* kLongBreedName = "DORPER AND SOUTH AFRICAN MUTTON MERINO CROSSBRED X";
    void addLongNamedFlockAndBreed()
    {
        auto h = ctx().access<dict::HDATA01A>();
        h->clear();
        h.rec().HRDNUMB = 8;
        h.rec().HERDNAME = kLongFlockName;
        ASSERT_EQ(h->insert(), 0);
        auto b = ctx().access<dict::GDATA01A>();
        b->clear();
        b.rec().BRDCODE = "LNG";
        b.rec().ICARBRDCODE = "LNG";
        b.rec().BREEDNAME = kLongBreedName;
        ASSERT_EQ(b->insert(), 0);
    }

    // A row of the report work table.
    // A work-table row with its sort, identity and remarks, and what `fill` sets besides.
    void addWork1(const std::string& sort, const std::string& iden, const std::string& remarks = {},
                  std::uint32_t animal = 0, const std::function<void(dict::WRK1::Record&)>& fill = {})
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = sort;
        w.rec().IDENNUMB = iden;
        w.rec().Remarks = remarks;
        w.rec().ANIMNUMB = animal;
        if (fill) fill(w.rec());
        ASSERT_EQ(w->insert(), 0) << iden;
    }

    const reports::PageDocument& previewed()
    {
        EXPECT_TRUE(host_.previewed().has_value());
        static const reports::PageDocument none;
        return host_.previewed() ? *host_.previewed() : none;
    }

    reports::HeadlessReportHost host_;
};

}  // namespace vlk::test
