// Where the records of a table are added: the window a menu item opens whose
// list inserts into that table. A lookup or tick-list with nothing to choose
// from names that item, so that a new user knows which window makes what the
// field asks for.
#pragma once

#include <QString>

#include <functional>

namespace vlk {
struct TableDecl;
}

namespace vlk::ui {

// The table a registered procedure's list adds records to, null when it adds
// none; asked only when a list over a table needs to know (the kit's browse
// registration notes each browse).
void noteRecordsAddedBy(const QString& procedure, std::function<const TableDecl*()> table);

// The frame names the menu item of each procedure it offers, in menu order
// ("Flock > User Codes").
void setMenuItemOf(const QString& procedure, const QString& item);

// The table the noted procedure's list adds records to; null when it adds
// none or was not noted.
const TableDecl* tableAddedBy(const QString& procedure);

// The first menu item whose window adds records of `table`; empty when no
// menu item does.
QString menuItemAdding(const TableDecl& table);

// "There are no records to choose from." and, when a menu item adds them,
// where ("They are added in Flock > User Codes.").
QString nothingToChooseText(const TableDecl* table);

}  // namespace vlk::ui
