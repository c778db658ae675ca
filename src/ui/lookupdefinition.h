// One place that turns a lookup's definition (its table, orders, filter,
// queue, list format, caption and size) into a LookupWindow and runs it.
// The caller hands in its context, the context globals as they stand and the
// window-settings file, so the kit needs nothing above the runtime.
//
// Every Sel... lookup is a definition plus one call of runLookup. The calling
// protocol is the system's: the caller sets the context globals and the
// select request, calls, and finds the response completed with the chosen
// record in the table's buffer of its context (and the joined records in their
// buffers), or cancelled with every buffer as it was. Each Sel... returns
// whether the call completed.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <filesystem>

#include "ui/lookupwindow.h"

class QWidget;

namespace vlk {
class DataContext;
class TableManager;
}  // namespace vlk

namespace vlk::ui {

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
    BrowseOrder order;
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
    std::vector<BrowseOrder> orders;     // in the order of the tabs: the first is in force at opening
    std::vector<LookupJoin> joins;
    // The filter and ranges, from the context copied at opening and the
    // table's buffer as the caller left it.
    std::function<std::vector<BrowseCondition>(const LookupContext&, TableManager&)> conditions;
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
    std::function<void(LookupWindow&, DataContext&)> dress;
    // Cells the list shows that no field holds (an icon); nullopt: the model's.
    std::function<std::optional<QVariant>(const BrowseModel&, int row, int column, int role)> cells;
};

// The value of a text field as the table stores it: cut to the field, trailing blanks dropped.
SqlValue storedText(const TableDecl& decl, FieldId field, std::string_view text);

// What a lookup opens on: the caller's request and buffers in `ctx`, the
// context globals it copies, the window-settings file (empty: no place kept).
struct LookupCall {
    DataContext& ctx;
    LookupContext context;
    std::filesystem::path settingsFile;
};

// Opens the window of `def`, runs it modally (through the modal driver) and,
// on completion, reads the joined records into their buffers. True when the
// call completed.
bool runLookup(const LookupCall& call, const LookupDefinition& def, QWidget* parent = nullptr);

// Builds the window without running it.
std::unique_ptr<LookupWindow> makeLookupWindow(const LookupCall& call, const LookupDefinition& def,
                                               QWidget* parent = nullptr);

}  // namespace vlk::ui
