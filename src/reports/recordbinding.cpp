#include "reports/recordbinding.h"

#include "runtime/recordio.h"

namespace vlk::reports {

void bindRecord(ReportVariables& variables, const ReportLayout& layout, std::string_view prefix, const TableDecl& decl,
                const void* record)
{
    for (const Band& band : layout.bands)
        for (const Control& c : band.controls) {
            if (c.kind != ControlKind::Field) continue;
            const std::string_view name = c.text;
            if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != ':')
                continue;
            if (const int field = findField(decl, name); field >= 0)
                variables.set(name, getFieldValue(decl, record, field));
        }
}

}  // namespace vlk::reports
