// Where the records of a table are added: the window a menu item opens whose
// list inserts into that table. A lookup or tick-list with nothing to choose
// from names that item, so that a new user knows which window makes what the
// field asks for.
#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace vlk {
struct TableDecl;
}

namespace vlk::ui {

// The tables a registered procedure's lists add records to, its main list's
// first (null when it adds none); asked only when a list over a table needs
// to know (the kit's browse registration notes each browse).
void noteRecordsAddedBy(const QString& procedure, std::function<std::vector<const TableDecl*>()> tables);

// The frame names the menu item of each procedure it offers, in menu order
// ("Flock > User Codes").
void setMenuItemOf(const QString& procedure, const QString& item);

// The table the noted procedure's main list adds records to; null when it
// adds none or was not noted.
const TableDecl* tableAddedBy(const QString& procedure);

// The first menu item whose window adds records of `table`, else the first
// whose window adds them through another view of the same stored table;
// empty when no menu item does.
QString menuItemAdding(const TableDecl& table);

// "There are no records to choose from." and, when a menu item adds them,
// where ("They are added in Flock > User Codes.").
QString nothingToChooseText(const TableDecl* table);

// The lists to choose from (lookups and tick lists) a window library offers,
// each noted with the table whose records it offers: for a tick list filled
// into a work table, the table it was filled from.
void noteChoiceList(const QString& procedure, const TableDecl* offers);
// A lookup's second list is noted under its procedure and this suffix.
inline QString secondListSuffix() { return QStringLiteral(" (second list)"); }
// The noted lists and what each offers, in order of their names.
std::vector<std::pair<QString, const TableDecl*>> choiceLists();

}  // namespace vlk::ui
