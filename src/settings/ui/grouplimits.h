// What the production and feeding group windows share: the rows of a
// group's admission limits (a minimum and its maximum on one line, each
// keeping its history), the age unit's options, locked while both age limits
// are 0, and the two browses' common shape.
#pragma once

#include <vector>

#include "runtime/tabledecl.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

namespace vlk::settings {

// "Minimum" and "Maximum" of one limit, on the line of `label`.
std::vector<ui::FormField> limitRow(FieldId minimum, FieldId maximum, const char* label, const char* picture);

// The condition scores' row: the table's range "0 .. 5" checked as each is left.
std::vector<ui::FormField> conditionScoreRow(FieldId minimum, FieldId maximum, const char* label);

// " Age Unit ": " Not Applicable", " Days", " Weeks", " Months", locked
// while both age limits, as typed, are 0.
ui::FormField ageUnitField(FieldId unit);
// After the age limits' fields: they are read through their pictures.
void lockAgeUnit(ui::FormDefinition& def, FieldId unit, FieldId minAge, FieldId maxAge);

// The fields appended to the form's, on `tab` (empty: the first).
void addFields(ui::FormDefinition& def, std::vector<ui::FormField> fields, const QString& tab = {});

// A group browse: Insert, Edit and Delete under the level test, the tabs
// "Group Code" and "Group Description" with their locators.
ui::BrowseMember groupBrowse(const TableDecl& table, const char* procedure, KeyId byCode, KeyId byDescription);

}  // namespace vlk::settings
