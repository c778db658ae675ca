// The lists the reproduction browses and views share: a ewe's reproduction
// rows (heat, mating and diagnosis in one row, newest lactation and heat
// first, the diagnosis and re-check shown as icons) and her sire
// recommendations (newest first, each choice's sire marked when he is an
// active breeding sire), each with the remarks of the highlighted row.
#pragma once

#include <cstdint>

#include "ui/maintenancebrowse.h"

namespace vlk::reproduction {

// The rows of ADREP02A; the browse's list (`browse`) shows more of the
// diagnosis than the view's. Ranged by the caller on ADOES:ANIMNUMB.
ui::BrowseMember reproductionList(bool browse);
// The rows of ADREP03A, ranged by the caller on ADRES:ANIMNUMB.
ui::BrowseMember recommendationList(bool browse);

}  // namespace vlk::reproduction
