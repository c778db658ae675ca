// The number the design catalogue gives a table's field, as a layout's
// column or a selection's condition names it; 0 when the catalogue has none.
#pragma once

#include <cstdint>
#include <string_view>

#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::test {

inline std::uint32_t catalogueField(DataContext& ctx, std::string_view table, std::string_view name)
{
    auto t = ctx.access<dict::GDATA00C>();
    t->clear();
    t.rec().TABNAME = table;
    if (t->fetch(dict::GDTAB::TABNAMEK) != 0) return 0;
    auto f = ctx.access<dict::GDATA00D>();
    f->clear();
    f.rec().TABNUMB = t.rec().TABNUMB;
    f.rec().FLDNAME = name;
    return f->fetch(dict::GDFLD::TABNUMBFLDNAMEK) == 0 ? f.rec().FLDNUMB : 0;
}

}  // namespace vlk::test
