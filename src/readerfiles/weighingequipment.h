// What the choice of weighing equipment decides before the imported-mass
// browse opens: the scale the file comes from and the day the animals were
// weighed, handed to the browse as its mode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "readerfiles/scalemassimport.h"
#include "runtime/date.h"

namespace vlk::readerfiles {

inline constexpr std::string_view kWeighingEquipment = "SelWeighingEquipmentManufacturer";

struct MassBrowseCall {
    Scale scale = Scale::Rudd;
    Date weighDate;   // null: the rows take their dates in the browse
};

// The browse's mode text, and the call read back from it (nullopt for a
// text that names no scale).
std::string massBrowseMode(const MassBrowseCall& call);
std::optional<MassBrowseCall> parseMassBrowseMode(std::string_view mode);

// The warning a weigh date after today gets; a blank date is not checked.
std::optional<std::string> weighDateRefusal(Date date, Date today);

}  // namespace vlk::readerfiles
