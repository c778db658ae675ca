// What the windows about one flock/breed row share: what they show at their
// top (the flock's number and name and the breed's code and name, worked out
// from the record they hold: a flock/breed row, or a row that holds the number
// of one), and the running of a form over the row itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "runtime/tabledecl.h"
#include "ui/updateform.h"

namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::settings {

enum class FlockBreedText { FlockNumber, FlockName, BreedCode, BreedName };

// A field shown only, of a record of `table` holding the flock/breed row's
// number in `through` (a row of HDATA01B itself: the row as it stands); a
// row, flock or breed that is not there shows blank.
ui::FormField flockBreedShown(const TableDecl& table, FieldId through, FlockBreedText text, const char* label,
                              const char* tab = "");

// The four of them, flock above breed, each name beside its code.
std::vector<ui::FormField> flockBreedHeading(const TableDecl& table, FieldId through, const char* tab = "");
// The heading of a flock/breed row's own forms: the same with the flock's
// registration status between flock and breed, shown only.
std::vector<ui::FormField> flockBreedRowHeading(const char* tab);

// Runs, for a change, the form `make` builds for row `flockBreed` as read;
// row 0 opens none, and a row that cannot be read ends the procedure (step 1).
Response runFlockBreedForm(DataContext& ctx, std::uint32_t flockBreed, std::string_view procedure,
                           const std::function<ui::FormDefinition(const dict::HDHBT::Record&)>& make,
                           AccessControl* access, const std::filesystem::path& settings, QWidget* parent);

}  // namespace vlk::settings
