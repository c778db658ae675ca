// What a list over one table of the engine is: its table, the list format,
// the fields behind the format's columns and those carried after them, the
// tables joined to it, the orders of its tabs, its filter, how its header
// sorts. Lookups, tick lists and browses are each one of these plus what the
// window adds; the browse model reads by the layout made from it.
//
// Columns are named by the field they show, never by their position: the kit
// finds a field's column and refuses a field the list does not hold.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/browsemodel.h"

namespace vlk {
class DataContext;
class TableManager;
}  // namespace vlk

namespace vlk::ui {

class BrowseView;

// What the caller hands over; the window keeps its own copy from the moment it opens.
struct LookupContext {
    std::string category;     // GBL:CATEGORY
    std::string breed;        // GBL:BRDCODE
    std::int64_t flock = 0;   // GBL:FLKNUMB
    std::int64_t animal = 0;  // GBL:ANIMNUMB
    std::int64_t lactation = 0;
    std::int64_t sire = 0;
    std::string sendGroup;
    std::string filterType;   // GBL:FILTYPE
};

// A table read beside the list's own: the record of `table` whose key
// `key` (one component) equals the list's field `link`, or, `through` an
// earlier join, that join's record's field `link`.
struct ListJoin {
    const TableDecl* table = nullptr;
    KeyId key{-1};
    FieldId link{-1};
    int through = -1;
};

// One queue entry: a field of the list's table, or (join >= 0) of a joined
// table. A drawn entry is a column the window draws itself (a tick, a
// priority, an icon) in place of the field it names; nothing is read for it.
struct ListField {
    int field = -1;
    int join = -1;
    bool drawn = false;
    int element = 0;          // of an array field of the list's table
    ListField(FieldId id) : field(id.index) {}
    ListField(int joinIndex, FieldId id) : field(id.index), join(joinIndex) {}
    static ListField drawnFor(FieldId id)
    {
        ListField f(id);
        f.drawn = true;
        return f;
    }
    // Element `index` (0, 1, ...) of an array field of the list's table.
    static ListField elementOf(FieldId id, int index)
    {
        ListField f(id);
        f.element = index;
        return f;
    }
    // The same field, read from the table or drawn by the window.
    bool names(FieldId id, int joinIndex) const { return field == id.index && join == joinIndex; }
};

// A column shown as an icon for its field's value (a tick for 1): the icon
// of the value, none for any other; the value's text is not shown, and a
// header click still sorts by it.
struct ListIcon {
    FieldId field;
    std::vector<std::pair<std::int64_t, QIcon>> icons;
    // The element of an array field whose column it is.
    int element = 0;
    // The icons of a text field's values (compared without trailing blanks).
    std::vector<std::pair<QString, QIcon>> textIcons{};
    // The join whose field it is (-1: the list's own table).
    int join = -1;
};

// The marks lists show: a tick, and a red mark (what the user should notice).
enum class ListMark { Tick, Red };
QIcon listMark(ListMark mark);
// A status mark: a letter on a disc of `colour`.
QIcon letterMark(QChar letter, const QColor& colour);

struct ListDefinition {
    const TableDecl* table = nullptr;
    // The table whose records the list offers, where its own table is a work
    // table filled from them (null: its own table); an empty list names the
    // menu item whose window adds them.
    const TableDecl* offers = nullptr;
    const TableDecl* offered() const { return offers ? offers : table; }
    std::string procedure;                   // the settings section
    QString caption;
    QString listTip;                         // the list's tooltip and status text
    int widthDlu = 300;                      // window size in dialog units
    int heightDlu = 300;
    std::string format;                      // the list format, in the list-format notation
    std::vector<ListField> queue;            // the list's fields, then those carried
    std::vector<BrowseOrder> orders;         // in the order of the tabs: the first is in force at opening
    std::vector<ListJoin> joins;
    // The filter and ranges, from the context copied at opening and the
    // table's buffer as the caller left it.
    std::function<std::vector<BrowseCondition>(const LookupContext&, TableManager&)> conditions;
    bool headerSort = true;                  // false: header clicks do nothing, none is saved
    bool headerSortKept = true;              // false: a header sort lasts while the window is open
    int listControl = 1;                     // the number in "SortHeader_<n>"
    SortColours sortColours;                 // how a header sort marks its column
    // Columns shown as icons; each field must be one of the list's columns.
    std::vector<ListIcon> icons{};
    // Cells the list shows that no one field holds (an icon worked out from
    // several); nullopt: the model's.
    std::function<std::optional<QVariant>(const BrowseModel&, int row, int column, int role)> cells{};

    // The list column that shows `field` (of join `join`, -1: the list's
    // table). Throws std::invalid_argument when no column shows it.
    int columnOf(FieldId field, int join = -1) const;
    // The column of element `element` of an array field of the list's table
    // (or of join `join`'s).
    int columnOfElement(FieldId field, int element, int join = -1) const;
    // Refuses, as columnOf does, a carried field that is not in the queue.
    void requireQueued(FieldId field, int join = -1) const;
};

// A column of a list laid out in code: the heading over it and the columns
// after it that share it (empty: none), its own heading (empty: carried
// unseen, no width), the room of its widest value in characters and its
// picture without the "@".
struct HeadedColumn {
    std::string_view group;
    std::string_view header;
    FieldId field;
    int chars;
    std::string_view picture;
};
// The list format of the columns, each group heading over its columns.
std::string groupedListFormat(const std::vector<HeadedColumn>& columns);
// The queue of the columns' fields, in order.
std::vector<ListField> listQueueOf(const std::vector<HeadedColumn>& columns);

// The browse spec of a list: its queue, then each join's link field and each
// field of `carried` that the queue does not already read.
BrowseSpec listSpec(const ListDefinition& def, const std::vector<FieldId>& carried = {});

// Puts the list's tip and header sort on its view (the locator prompts come
// with the orders); the header sort is kept in `settingsFile` under the
// procedure's name, kept nowhere, or switched off.
void configureView(BrowseView& view, const ListDefinition& def, const std::filesystem::path& settingsFile);
// What a list to choose from (a lookup, a tick list) says in its rows' place
// while it holds nothing to choose.
QString nothingToChooseText();

// Shows the joined fields of a list's queue, its icon columns, and what
// `extra` supplies (first).
void installJoinedCells(DataContext& ctx, BrowseModel& model, const ListDefinition& def,
                        std::function<std::optional<QVariant>(const BrowseModel&, int, int, int)> extra = {});

// The rows the record in `decl`'s buffer joins, into their own buffers.
void readJoins(DataContext& ctx, const TableDecl& decl, const std::vector<ListJoin>& joins);

}  // namespace vlk::ui

// These vectors are made once, beside the header's own code, rather than
// again in every unit that builds or copies a definition. Only clang is
// told so: g++ 12 leaves some of their constexpr members out of the one
// explicit instantiation, so under it each unit still makes its own.
#if defined(__clang__)
extern template class std::vector<vlk::ui::ListJoin>;
extern template class std::vector<vlk::ui::ListIcon>;
#endif
