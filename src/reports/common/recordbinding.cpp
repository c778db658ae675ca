/*
 * Works out once, in the constructor, which of a table's fields a layout binds, then copies their
 * values into the report variables for each record given to apply.
 */
#include "reports/common/recordbinding.h"

#include <algorithm>

#include "runtime/recordio.h"

namespace vlk::reports {

RecordBinding::RecordBinding(const ReportLayout& layout, std::string_view prefix, const TableDecl& decl) : decl_(decl)
{
    for (const Band& band : layout.bands)
        for (const Control& c : band.controls) {
            if (c.kind != ControlKind::Field) continue;
            const std::string_view name = c.text;
            // The size test comes first to keep name[prefix.size()] in range; with prefix WRK1 the
            // colon must stand at index 4.
            if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != ':')
                continue;
            const int field = findField(decl, name);
            const bool known = std::any_of(fields_.begin(), fields_.end(),
                                           [&](const auto& f) { return f.first == name; });
            // Names the table lacks are dropped, and one bound in several places is kept once.
            if (field >= 0 && !known) fields_.emplace_back(std::string(name), field);
        }
}

void RecordBinding::apply(ReportVariables& variables, const void* record) const
{
    for (const auto& [name, field] : fields_) variables.set(name, getFieldValue(decl_, record, field));
}

}  // namespace vlk::reports
