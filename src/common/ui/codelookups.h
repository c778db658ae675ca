// The lookups over system and user codes, breeds, species, dispensary items
// and body parts. Each is a definition run as lookupdefinition.h says: through
// the lookup protocol (context globals and the select request in,
// GLOBALRESPONSE and the chosen record in the table's buffer of `ctx` out), or
// by a form's code field, which gets the chosen record as a value.
#pragma once

#include <cstdint>

#include "ui/lookupdefinition.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// GDATA02A, the codes of GBL:CATEGORY stored with exactly GBL:BRDCODE.
ui::LookupDefinition SelSystemCode();
// What SelSystemCode is told for the codes of `category` stored with `breed`.
ui::LookupContext systemCodesOf(std::string_view category, std::string_view breed);
// GUSER01A, the user codes of GBL:CATEGORY (its first three characters).
ui::LookupDefinition SelUserCode();
// GDATA01A, every breed.
ui::LookupDefinition SelBreedCode();
ui::LookupDefinition SelICARBreedCode();
// ZGDATA01B (GDSPCZ), the GS1 species codes.
ui::LookupDefinition SelGS1SpecieCode();
// GUSER02B, every dispensary item, with the highlighted item's remarks shown below the list.
ui::LookupDefinition SelDispensaryItem();
// GDATA05A, in the order the records were added.
ui::LookupDefinition SelBodyPart();

// GUSER02A, the activities of the health category named by GBL:CATEGORY
// (an "AHAC" code of every breed), with the highlighted activity's remarks;
// a category not on file goes to the global error handler.
ui::LookupDefinition SelHealthActivity();
// The activities of the health category whose system-code number is `category`.
ui::LookupDefinition SelHealthActivity(std::uint16_t category);
// ZGDATA01C with the application species code each link names. Also a plain
// browse: called without the select request, Select is hidden and Close
// completes with no row chosen.
ui::LookupDefinition SelAppSpecieCode();
// The mortality categories (system codes "MOCC") beside the reasons (user
// codes) of the highlighted one, built in WRKTAB05 and WRKTAB06 for the call
// and emptied after it. On completion `category` is the chosen category's
// number and `reason` the highlighted reason's, 0 for "UNK" or when the
// category has none; both 0 on cancel.
bool SelMortalityReason(DataContext& ctx, std::uint16_t& category, std::uint16_t& reason, QWidget* parent = nullptr);
// The lookup SelMortalityReason runs over the rows it fills.
ui::LookupDefinition SelMortalityReason();

}  // namespace vlk::common
