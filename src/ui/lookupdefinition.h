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

#include "ui/listdefinition.h"
#include "ui/lookupwindow.h"

class QWidget;

namespace vlk {
class DataContext;
class TableManager;
}  // namespace vlk

namespace vlk::ui {

// The second list of a two-list lookup: its rows are those of `table` whose
// `links` fields equal the first list's fields on its highlighted row. Its
// first order is the one it reads in.
struct LookupDetail : ListDefinition {
    struct Link {
        FieldId detail;    // a field of the detail's table
        FieldId master;    // the field of the lookup's table it must equal
    };
    std::vector<Link> links;
    bool focusMaster = false;                // the focus goes back to the first list after each change
    LookupDetail() { listControl = 2; }
};

struct LookupDefinition : ListDefinition {
    bool closeButton = false;                // "Close" in place of "Cancel"
    // Also a plain browse: called without the select request, Select is
    // hidden and Close completes.
    bool browseOrSelect = false;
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
