// The record a form's rules asked the user to choose in one of the
// selection windows, handed back as the rules take it: its internal number,
// its code and its description. The areas' ports of selection windows (the
// master record's, the lambing forms') are these calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/listdefinition.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

enum class RecordLookup : std::uint8_t {
    Flock,       // the flock's number and name
    FlockBreed,  // the membership's number and the breed
    EweFamily,   // the family's number and name
    SystemCode,  // the code's number, code and description
    UserCode,
    ProductionGroup,  // the group's number, code and description
    FeedingGroup,
    FlockOperator,  // the operator's number, identity and name
    Mating,         // the mating's number
    Animals,        // the animal's number, identity and name
};

struct ChosenRecord {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
};

// Opens the selection window over `parent`, told `context`; the animals'
// lookup offers the animals of `sex` ('M', 'F', 'G'). Nullopt when cancelled.
std::optional<ChosenRecord> chooseRecordFor(DataContext& ctx, QWidget* parent, RecordLookup which,
                                            const ui::LookupContext& context, char sex = 'G');

}  // namespace vlk::common
