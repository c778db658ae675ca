/*
 * Finds which of one table's fields and memos a band binds, and copies their values from a record
 * into the report variables under the same full names. The variables keep the last record's
 * values, so setBandFields must run again for each record before its band prints.
 */
#include "reports/common/bandfields.h"

#include <string>

#include "runtime/fixedstring.h"
#include "runtime/recordio.h"

namespace vlk::reports {

namespace {

// The part of `name` after the table's prefix and colon, or empty.
std::string_view ownName(std::string_view name, const TableDecl& decl)
{
    // The text before the first colon must match the prefix: with prefix WRK1, "WRK1:Remarks"
    // gives "Remarks", while "LOC:HEAD00" and a name without a colon give empty.
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos || !equalKeyText(name.substr(0, colon), decl.prefix)) return {};
    return name.substr(colon + 1);
}

}  // namespace

std::vector<std::string> bandFieldNames(const Band& band, const TableDecl& decl)
{
    std::vector<std::string> names;
    for (const Control& c : band.controls)
        if ((c.kind == ControlKind::Field || c.kind == ControlKind::Sum) && !ownName(c.text, decl).empty())
            names.push_back(c.text);
    return names;
}

void setBandFields(ReportVariables& vars, const Band& band, const TableDecl& decl, const void* record)
{
    for (const std::string& name : bandFieldNames(band, decl)) {
        const std::string_view own = ownName(name, decl);
        bool memo = false;
        for (std::size_t m = 0; m < decl.memos.size(); ++m)
            if (equalKeyText(decl.memos[m].name, own)) {
                // The accessor takes a writable record; nothing is written through it.
                const auto* text = static_cast<const std::string*>(decl.memoAddress(const_cast<void*>(record),
                                                                                     static_cast<int>(m)));
                vars.set(name, *text);
                memo = true;
            }
        // Memos are tried first, by bare name; only when none matches is the full name, prefix
        // included, looked up as a field.
        if (!memo) vars.set(name, getFieldValue(decl, record, findField(decl, name)));
    }
}

}  // namespace vlk::reports
