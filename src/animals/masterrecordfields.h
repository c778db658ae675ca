// What the master record form does when the user leaves a field (or presses
// the tag button): codes looked up and completed, a selection window opened
// for a code not found, descriptions filled in, dependent controls locked or
// opened and made required, default dates proposed, the breed's parameters
// read again, the identity parts proposed and joined, and the rules that
// refuse at once (a birth date in the future, an udder status against the
// sex, a parent of the wrong sex, a classification rating not on file, the
// "Animal Bought" status). The dates and identity parts that OK checks are
// checked here too, as soon as they are left.
//
// The window calls leaveField after storing what was typed into the
// MasterRecord, then shows the MasterRecord again (values, descriptions and
// control states); a refused field keeps the focus on the control named.
#pragma once

#include <optional>
#include <string>

#include "animals/masterrecord.h"

namespace vlk {
class UserPort;
}

namespace vlk::animals {

class MasterRecordLookups;

struct FieldOutcome {
    bool accepted = true;
    Control focus = Control::None;  // where the focus goes when not accepted
};

FieldOutcome leaveField(DataContext& ctx, MasterRecord& form, Control control, UserPort& port,
                        MasterRecordLookups& lookups);

inline constexpr std::string_view FutureBirthText = "The Birth Date cannot be a date in the future ?";
inline constexpr std::string_view AnimalBoughtText =
    "The 'Animal Bought' Status is only applicable to the\rHistorical Information Transactions for the "
    "recording\rof Seller Particulars associated with purchased animals";

// The tag button's result, by the electronic tag type: 'H' (a new HF tag
// programmed for the animal: its sequence number becomes the identity) or
// 'L' (a tag read from the stick reader). Nothing read leaves the number as it stood.
// The focus goes to the electronic number.
struct TagRead {
    bool read = false;
    std::string identity;  // 'H': the new tag's sequence number
    std::string tag;
};
FieldOutcome takeTagRead(MasterRecord& form, char tagType, const TagRead& result);

}  // namespace vlk::animals
