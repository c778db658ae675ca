// What the purchase, price-list and sales forms of a feeding material share:
// the material shown at the top, the date that a change never moves, and
// the forms' run for the material given (0 opens nothing).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/feedingstock.h"
#include "ui/updateform.h"

namespace vlk::settings {

// A form of one material's records: `member` with its captions and Ctrl+H,
// a new record of the material (its number in `materialField`), and at the
// top "Feeding Material Code .:" with the description beside it, read-only.
ui::FormDefinition materialForm(FormMember member, const char* insertCaption, const char* changeCaption,
                                FieldId materialField, const FeedMaterial& material);

// A field shown and typed through `picture`, its history kept.
ui::FormField pictured(FieldId field, const char* label, const char* picture);

// A date of the record: on a change read-only, since a record's date never moves.
ui::FormField recordDate(FieldId field, const char* label);

// A partner's code (supplier or buyer) that stores its number; left blank the
// record keeps the number it holds.
ui::FormField partnerCode(FieldId field, const char* label, ui::LookupDefinition lookup);

// The form of `def` for the material `material` with the caller's request:
// 0 opens nothing, a delete asks and deletes without the form.
Response runMaterialForm(DataContext& ctx, std::string_view procedure, std::uint32_t material,
                         ui::FormDefinition (*make)(const FeedMaterial&, Request), std::int64_t rowid,
                         AccessControl* access, const std::filesystem::path& settings, QWidget* parent,
                         std::int64_t* written);

// A date's warning, told under "Warning" as the field is left: true when
// there is none, else the focus goes back to the field.
bool standsUnless(ui::UpdateForm& form, FieldId field, const std::optional<std::string>& warning);

}  // namespace vlk::settings
