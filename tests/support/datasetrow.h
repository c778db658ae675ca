// A data set put into the installation's list as a test's starting point,
// as an earlier session would have left it: written to the table directly,
// since the list's own operations answer to the logged-in user's rights.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/generated/GDATA00A.h"
#include "runtime/datacontext.h"

namespace vlk::test {

inline std::uint16_t listedDataSet(DataContext& ctx, std::string_view name, std::string_view folder)
{
    auto table = ctx.access<dict::GDATA00A>();
    table->clear();
    table.rec().DSNAME = std::string(name);
    table.rec().DSDIRECTORY = std::string(folder);
    return table->insert() == 0 ? table.rec().DSNUMBER : std::uint16_t{0};
}

}  // namespace vlk::test
