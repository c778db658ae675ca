// A second flock beside the registry flock, numbered from 1,000 on so that a
// comma would show: flock 1234 "Big Camp" keeping Dorper and Merino, made
// the system parameters' flock (the breed stays Merino), and what the
// window tests read of the breed lookups it opens.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "ui/browsemodel.h"
#include "ui/lookupwindow.h"

namespace vlk::test {

inline constexpr std::uint16_t kFlock1234 = 1234;
inline constexpr std::uint32_t kFlock1234Merino = 20;   // its flock breed's number

// False when a write failed.
inline bool addFlock1234(DataContext& ctx)
{
    WriteScope scope(ctx);
    auto flock = ctx.access<dict::HDATA01A>();
    flock->clear();
    flock.rec().HRDNUMB = kFlock1234;
    flock.rec().HERDNAME = "Big Camp";
    if (flock->insert() != 0) return false;
    auto pair = ctx.access<dict::HDATA01B>();
    for (const auto& [number, breed] : {std::pair{kFlock1234Merino, "MER"}, std::pair{kFlock1234Merino + 1, "DOP"}}) {
        pair->clear();
        pair.rec().BRDNUMB = number;
        pair.rec().HRDNUMB = kFlock1234;
        pair.rec().BRDCODE = breed;
        if (pair->insert() != 0) return false;
    }
    auto system = ctx.access<dict::GDATA03A>();
    system->setPhysicalOrder();
    if (system->next() != 0) return false;
    system.rec().HRDNUMB = kFlock1234;
    if (system->update() != 0) return false;
    return scope.commit() == 0;
}

// The codes a breed lookup lists, in its order.
inline QStringList listedBreeds(ui::LookupWindow& w)
{
    QStringList codes;
    for (int row = 0; row < w.model().rowCount(); ++row)
        codes << w.model().data(w.model().index(row, 0)).toString().trimmed();
    return codes;
}

}  // namespace vlk::test
