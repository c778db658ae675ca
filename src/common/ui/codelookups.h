// The lookups over system and user codes, breeds, species, dispensary items
// and body parts. Each follows the lookup protocol of lookupdefinition.h:
// context globals and the select request in, GLOBALRESPONSE and the chosen
// record in the table's buffer of `ctx` out; true when the call completed.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/lookupdefinition.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// GDATA02A, the codes of GBL:CATEGORY stored with exactly GBL:BRDCODE.
bool SelSystemCode(DataContext& ctx, QWidget* parent = nullptr);
// Its list over the codes of `category` stored with `breed`, for a form's code field.
ui::LookupDefinition systemCodeLookup(std::string_view category, std::string_view breed);
// SelSystemCode with the select request over the codes of `category` and
// `breed`: the chosen code and its description, nullopt when cancelled.
std::optional<std::pair<std::string, QString>> chooseSystemCode(DataContext& ctx, std::string_view category,
                                                                std::string_view breed, QWidget* parent);
// GUSER01A, the user codes of GBL:CATEGORY (its first three characters).
bool SelUserCode(DataContext& ctx, QWidget* parent = nullptr);
// GDATA01A, every breed.
bool SelBreedCode(DataContext& ctx, QWidget* parent = nullptr);
ui::LookupDefinition breedCodeLookup();
bool SelICARBreedCode(DataContext& ctx, QWidget* parent = nullptr);
// ZGDATA01B (GDSPCZ), the GS1 species codes.
bool SelGS1SpecieCode(DataContext& ctx, QWidget* parent = nullptr);
// GUSER02B, every dispensary item, with the highlighted item's remarks shown below the list.
bool SelDispensaryItem(DataContext& ctx, QWidget* parent = nullptr);
// GDATA05A, in the order the records were added.
bool SelBodyPart(DataContext& ctx, QWidget* parent = nullptr);

// GUSER02A, the activities of the health category named by GBL:CATEGORY
// (an "AHAC" code of every breed), with the highlighted activity's remarks;
// a category not on file goes to the global error handler.
bool SelHealthActivity(DataContext& ctx, QWidget* parent = nullptr);
// Its list over the activities of the health category whose system-code number is `category`.
ui::LookupDefinition healthActivityLookup(std::uint16_t category);
// ZGDATA01C with the application species code each link names. Also a plain
// browse: called without the select request, Select is hidden and Close
// completes with no row chosen.
bool SelAppSpecieCode(DataContext& ctx, QWidget* parent = nullptr);
// The mortality categories (system codes "MOCC") beside the reasons (user
// codes) of the highlighted one, built in WRKTAB05 and WRKTAB06 for the call
// and emptied after it. On completion `category` is the chosen category's
// number and `reason` the highlighted reason's, 0 for "UNK" or when the
// category has none; both 0 on cancel.
bool SelMortalityReason(DataContext& ctx, std::uint16_t& category, std::uint16_t& reason, QWidget* parent = nullptr);

}  // namespace vlk::common
