// One place that turns a lookup's definition (its table, orders, filter,
// queue, list format, caption and size) into a LookupWindow and runs it.
// The caller hands in its context, the context globals as they stand and the
// window-settings file, so the kit needs nothing above the runtime.
//
// Every Sel... lookup is a definition. It runs two ways:
// - runLookup, the system's calling protocol: the caller sets the context
//   globals and the select request, calls, and finds the response completed
//   with the chosen record in the table's buffer of its context (and the
//   joined records in their buffers), or cancelled with every buffer as it was;
// - chooseRecord, for a window that wants the chosen record: the record comes
//   back as a value, and the request, the response and the buffers stay as
//   they were. A form's code field names the definition and the kit does this.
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
    // What the lookup settles as it opens, from the caller's data and the
    // context it copied (a caption naming the category, a heading read from the
    // tables); it may end the procedure. False: the lookup does not open and
    // reports cancelled.
    std::function<bool(LookupDefinition&, DataContext&, const LookupContext&)> opening;

    // What a form's code field reads through the lookup. A typed code is found
    // along `codeKey`: its last component is the code, the ones before it are
    // held equal by the lookup's conditions. `description` is shown beside the
    // code (none: nothing). A field that stores the internal number of the
    // record takes `number`, and a stored number is found along `numberKey`.
    KeyId codeKey{-1};
    FieldId description{-1};
    FieldId number{-1};
    KeyId numberKey{-1};
    // The field the code is, the last component of `codeKey`.
    FieldId codeField() const;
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

// A call from a window: `context` told, the lookup's place kept in the
// window-settings file of the window `parent` stands in.
LookupCall callFrom(DataContext& ctx, const QWidget* parent, LookupContext context = {});

// Opens the window of `def`, runs it modally (through the modal driver) and,
// on completion, reads the joined records into their buffers. True when the
// call completed.
bool runLookup(const LookupCall& call, const LookupDefinition& def, QWidget* parent = nullptr);

// Builds the window without running it; null when the definition's opening refused.
std::unique_ptr<LookupWindow> makeLookupWindow(const LookupCall& call, const LookupDefinition& def,
                                               QWidget* parent = nullptr);

// Runs the lookup with the select request: the chosen record (of the
// definition's table) as a value, null when the user cancelled. The caller's
// request, response and buffers are as they were before.
RecordPtr chooseRecord(const LookupCall& call, const LookupDefinition& def, QWidget* parent = nullptr);

// The record chosen, as its table's record; nullopt when the user cancelled.
template <class Tag>
std::optional<typename Tag::Record> choose(const LookupCall& call, const LookupDefinition& def,
                                           QWidget* parent = nullptr)
{
    const RecordPtr chosen = chooseRecord(call, def, parent);
    if (!chosen) return std::nullopt;
    return *static_cast<const typename Tag::Record*>(chosen.get());
}

// The record whose code is `code` among those the lookup lists for
// `context` (along its codeKey), or null; a code longer than the code field
// names none. Read on the side: the table's buffer stays as it was.
RecordPtr findCode(DataContext& ctx, const LookupDefinition& def, const LookupContext& context,
                   std::string_view code);
// The record whose internal number is `number` (along numberKey), or null for 0 or none.
RecordPtr findNumber(DataContext& ctx, const LookupDefinition& def, std::int64_t number);

}  // namespace vlk::ui

// These vectors are made once, beside the header's own code, rather than
// again in every unit that builds or copies a definition. Only clang is
// told so: g++ 12 leaves some of their constexpr members out of the one
// explicit instantiation, so under it each unit still makes its own.
#if defined(__clang__)
extern template class std::vector<vlk::ui::LookupDetail::Link>;
#endif
