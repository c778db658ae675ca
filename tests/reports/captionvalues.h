// Reading a printed summary back: the value that stands on a caption's line.
#pragma once

#include <cmath>
#include <string>

#include "reportfixture.h"

namespace vlk::test {

// The nearest text to the right of `caption` on its line; "missing" when the
// caption is not on the page, "" when nothing follows it.
inline std::string valueAfter(const reports::Page& page, const std::string& caption)
{
    const reports::TextItem* c = findText(page, caption);
    if (!c) return "missing";
    const reports::TextItem* best = nullptr;
    for (const reports::TextItem* t : textsOf(page))
        if (t != c && std::abs(t->y - c->y) < 0.01 && t->x > c->x && (!best || t->x < best->x)) best = t;
    return best ? best->text : std::string();
}

}  // namespace vlk::test
