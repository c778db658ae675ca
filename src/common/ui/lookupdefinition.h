// One place that turns a lookup's definition (its table, orders, filter,
// queue, list format, caption and size) into a LookupWindow and runs it.
//
// Every Sel... lookup is a definition plus one call of runLookup. The calling
// protocol is the system's: the caller sets the context globals and
// GLOBALREQUEST = 4, calls, and finds GLOBALRESPONSE 1 with the chosen record
// in the table's buffer of its context (and the joined records in their
// buffers), or 2 with every buffer as it was. Each Sel... returns whether the
// call completed.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/lookupwindow.h"

class QWidget;

namespace vlk {
class DataContext;
class TableManager;
}  // namespace vlk

namespace vlk::common {

// A table read beside the lookup's own: the record of `table` whose key
// `key` (one component) equals the primary record's field `link`.
struct LookupJoin {
    const TableDecl* table = nullptr;
    KeyId key{-1};
    FieldId link{-1};
};

// One browse-queue entry: a field of the lookup's table, or (join >= 0) of a joined table.
struct LookupField {
    int field = -1;
    int join = -1;
    LookupField(FieldId id) : field(id.index) {}
    LookupField(int joinIndex, FieldId id) : field(id.index), join(joinIndex) {}
    static LookupField supplied()
    {
        LookupField f(FieldId{-1});
        return f;
    }
};

// The second list of a two-list lookup: its rows are those of `table` whose
// `links` fields equal the first list's fields on its highlighted row.
struct LookupDetail {
    struct Link {
        FieldId detail;    // a field of the detail's table
        FieldId master;    // the field of the lookup's table it must equal
    };
    const TableDecl* table = nullptr;
    QString listTip;
    std::string format;
    std::vector<LookupField> queue;          // joins index `joins` below
    ui::BrowseOrder order;
    std::vector<LookupJoin> joins;
    std::vector<Link> links;
    int listControl = 2;                     // the number in "SortHeader_<n>"
    bool focusMaster = false;                // the focus goes back to the first list after each change
};

struct LookupDefinition {
    const TableDecl* table = nullptr;
    std::string procedure;
    QString caption;
    QString listTip;
    int widthDlu = 300;
    int heightDlu = 300;
    std::string format;                      // the list format, in the list-format notation
    std::vector<LookupField> queue;          // the list's fields, then those carried
    std::vector<ui::BrowseOrder> orders;     // in the order of the tabs: the first is in force at opening
    std::vector<LookupJoin> joins;
    // The filter and ranges, from the context copied at opening and the
    // table's buffer as the caller left it.
    std::function<std::vector<ui::BrowseCondition>(const ui::LookupContext&, TableManager&)> conditions;
    bool headerSort = true;                  // false: header clicks do nothing, none is saved
    bool closeButton = false;                // "Close" in place of "Cancel"
    // Also a plain browse: called without the select request, Select is
    // hidden and Close completes.
    bool browseOrSelect = false;
    int listControl = 1;                     // the number in "SortHeader_<n>"
    QString locatorPrompt;                   // the label before an entry locator
    // A second list that follows the highlighted row; on completion its row
    // (and the rows it joins) are in their tables' buffers, cleared when it is empty.
    std::optional<LookupDetail> detail;
    // Anything the member adds to the window (a heading, a detail panel).
    std::function<void(ui::LookupWindow&, DataContext&)> dress;
    // Cells the list shows that no field holds (an icon); nullopt: the model's.
    std::function<std::optional<QVariant>(const ui::BrowseModel&, int row, int column, int role)> cells;
};

// The context globals as they stand now: what a lookup copies when it opens.
ui::LookupContext currentLookupContext();

// The value of a text field as the table stores it: cut to the field, trailing blanks dropped.
SqlValue storedText(const TableDecl& decl, FieldId field, std::string_view text);

// Opens the window of `def` on the caller's request and context, runs it
// modally and, on completion, reads the joined records into their buffers.
// True when the call completed (GLOBALRESPONSE 1).
bool runLookup(DataContext& ctx, const LookupDefinition& def, QWidget* parent = nullptr);

// Builds the window without running it.
std::unique_ptr<ui::LookupWindow> makeLookupWindow(DataContext& ctx, const LookupDefinition& def,
                                                   QWidget* parent = nullptr);

// What runs a lookup window in place of exec(): tests drive the window
// (show, locate, select or cancel) and return. An empty driver restores exec().
using LookupDriver = std::function<void(ui::LookupWindow&)>;
void setLookupDriver(LookupDriver driver);

}  // namespace vlk::common
