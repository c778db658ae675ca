// The fields the element forms of templates and plans share: the parent
// shown above them (the plan or template, the activity), the target of an
// element as its six options, the feeding material and dispensary item
// typed as codes and stored as numbers (the item bringing its default
// dosage), and the browses' deletes through a procedure of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/decimal.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

namespace vlk::plans {

// An entry shown and typed through `picture`.
ui::FormField entry(FieldId field, const char* label, const char* picture, const char* tip = "");

// A field shown only, never stored: its text and the description beside it.
ui::FormField shownField(FieldId field, const char* label, std::function<QString(ui::UpdateForm&)> text,
                         std::function<QString(ui::UpdateForm&)> description);

// The target of an element: "(0) - Not Applicable" to "(5) - Ewes & Lambs"
// under `caption`.
ui::FormField targetField(FieldId field, const char* caption);

// "Feeding Material .:", a material's code storing its number.
ui::FormField materialField(FieldId material);
// "Dispensary Item .:", an item's code storing its number; with the dosage
// field of `table`, the item's default dosage comes with it
// (plans/elementdefaults.h).
ui::FormField itemField(FieldId item, const TableDecl* table = nullptr, FieldId dosage = FieldId{-1});

// The code and name of a template or plan, and the number and description
// of one of its activities, read through the alias as the form stands.
QString templateCode(DataContext& ctx, std::uint32_t number, QString* name = nullptr);
QString planCode(DataContext& ctx, std::uint32_t number, QString* name = nullptr);
QString templateActivity(DataContext& ctx, std::uint32_t number, const Decimal& activity, QString* description);
QString planActivity(DataContext& ctx, std::uint32_t number, const Decimal& activity, QString* description);

// The member's Delete runs `remove` on the number `numberOf` reads from the
// stored record (0 deleted, 3 nothing); Insert, Edit and View the member's form.
void deletesThrough(ui::BrowseMember& member, AccessControl* access,
                    std::function<std::uint32_t(DataContext&, std::int64_t rowid)> numberOf,
                    std::function<std::uint8_t(DataContext&, std::uint32_t number)> remove);

}  // namespace vlk::plans
