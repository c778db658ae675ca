// The general export folder of a data set's folder paths, set as a test's
// starting point (a new data set has its folder-paths record).
#pragma once

#include <string>

#include "dictionary/generated/SDATA02A.h"
#include "runtime/datacontext.h"

namespace vlk::test {

// False when the record cannot be read or written.
inline bool setGeneralExportFolder(DataContext& ctx, const std::string& folder)
{
    auto paths = ctx.access<dict::SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    if (paths->next() != 0) return false;
    paths.rec().GENDIREXP = folder;
    return paths->update() == 0;
}

}  // namespace vlk::test
