// The three in-flock lists as data: the females (BrwInFlockFemaleRecords over
// WRKTAB03), the males (BrwInFlockMaleRecords over WRKTAB04) and all animals
// (BrwInFlockAnimalRecords over WRKTAB14). One list, three configurations:
// their captions, columns, icons, sort tabs with their locators, statistics
// buttons, popup, counters and texts, which a list window on the kit shows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/tabledecl.h"

namespace vlk::inflock {

enum class ListKind { Female, Male, All };

// How a tab's locator finds a row: a value accepted in its entry (Tab), at
// every character typed (in its entry, or on the list when it has no
// prompt), or the next row whose value begins with the key typed.
enum class Locator { Entry, Incremental, Step };

struct SortOrder {
    std::string_view tab;
    KeyId key;
    Locator locator;
    FieldId field;               // what the locator searches: the key's leading field
    std::string_view prompt;     // the entry's; empty: typed on the list
    std::string_view picture;
    std::string_view tip{};
    bool readsTag = false;       // the tab holds "Read Electronic Number"
};

// A column's icon for each value it may hold (any other shows none); icons
// are numbered from 1 in the list's icon table.
struct IconRule {
    std::string_view value;
    int icon;
};

struct ListColumn {
    std::string_view header;     // group and header, "Days / Lact"
    std::string_view picture;    // empty: none
    FieldId field;
    bool master = false;         // a field of the animal's master record, not of the row
    std::span<const IconRule> icons{};
    bool fixed = false;          // stays in place when the list scrolls sideways
    bool centred = false;
    bool colours = false;        // four colours that stay the list's own
};

// A statistics window of the highlighted animal, started by a toolbar
// button or a popup item.
struct StatisticsEntry {
    std::string_view text;
    std::string_view procedure;
};

// The popup, in order: a separator has no text, the items of a submenu
// follow its caption with `submenu` set, and the last item is the Edit
// button's ("EditButton"), enabled only at level 3.
struct PopupItem {
    std::string_view text;
    std::string_view procedure;
    bool submenu = false;
};

struct CounterField {
    std::string_view label;
    enum class Count { Rows, Females, Males, Lactating, Pregnant } count;
};

struct ListSetup {
    ListKind kind;
    std::string_view procedure;
    std::string_view caption;
    std::string_view listTip;
    std::string_view filterType;      // SDFLT:FILTYPE
    const TableDecl* workTable;
    std::span<const ListColumn> columns;
    std::span<const std::string_view> iconFiles;
    std::span<const SortOrder> orders;    // the first is the default
    std::span<const StatisticsEntry> toolbar;
    std::span<const PopupItem> popup;
    std::span<const CounterField> counters;
    std::string_view refreshTip;
    std::string_view filterTip;
    // The daily notice and the print and export: female and all-animal lists.
    bool problemNotice;
    std::string_view filterWarning;
    std::string_view printTip;
    std::string_view exportTip;
    std::string_view printCategoryText;   // the close of the layout-category warning
    std::string_view exportCategoryText;
};

const ListSetup& listSetup(ListKind kind);

// "Access|EditBrn": position 1 opens the window, 2 shows the Edit button.
inline constexpr std::string_view kControlList = "Access|EditBrn";
inline constexpr std::string_view kEditTip = "Edit the Highlighted Master Animal Record";
inline constexpr std::string_view kCloseTip = "Close the Browse Window";
inline constexpr std::string_view kReadTagButton = "Read Electronic Number";

// The statistics buttons and the popup act on the highlighted row: with none
// they are disabled. The popup's Edit item needs level 3 as well.
bool statisticsEnabled(bool rowHighlighted);
bool popupEditEnabled(bool rowHighlighted, std::int32_t level);
// Below level 3 the list ignores Insert, Delete and a double click.
bool listKeysIgnored(std::int32_t level);

}  // namespace vlk::inflock
