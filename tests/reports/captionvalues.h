// Reading a printed summary back: the value that stands on a caption's line.
#pragma once

#include <cmath>
#include <string>

#include "reportfixture.h"

namespace vlk::test {

// The nearest text to the right of `c` on its line, "" when nothing follows it.
inline std::string valueAfterAt(const reports::Page& page, const reports::TextItem* c)
{
    const reports::TextItem* best = nullptr;
    for (const reports::TextItem* t : textsOf(page))
        if (t != c && std::abs(t->y - c->y) < 0.01 && t->x > c->x && (!best || t->x < best->x)) best = t;
    return best ? best->text : std::string();
}

// The same for the first text reading `caption`; "missing" when it is not on the page.
inline std::string valueAfter(const reports::Page& page, const std::string& caption)
{
    const reports::TextItem* c = findText(page, caption);
    return c ? valueAfterAt(page, c) : "missing";
}

}  // namespace vlk::test
