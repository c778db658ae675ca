/*
 * Finds a table declaration by binary search over a label-ordered span, using the key-text
 * comparison for both the search and the final match.
 */
#include "dictionary/catalogue.h"

#include <algorithm>

#include "runtime/fixedstring.h"

namespace vlk::dict {

const TableDecl* findTable(std::span<const TableDecl* const> tables, std::string_view label)
{
    // lower_bound also stops at the next greater label, so the equality test below is needed.
    const auto it = std::lower_bound(tables.begin(), tables.end(), label, [](const TableDecl* t, std::string_view l) {
        return compareKeyText(t->label, l) < 0;
    });
    return it != tables.end() && equalKeyText((*it)->label, label) ? *it : nullptr;
}

}  // namespace vlk::dict
