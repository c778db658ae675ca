// UpdUserReportsHeader without its window: a report layout's header (its
// identity, description, category and sort sequence) and its columns, chosen
// from the tables its category prints and ordered in the window's own work
// list (WRKTAB02) until OK writes them.
//
// The work list, the design catalogue (WRKTAB05, WRKTAB06) and the state are
// the window's own. OK writes the header and every column in one write scope:
// the number of a new layout is taken inside it, a change another user saved
// meanwhile (to the header or to any of its columns) is refused and the form
// opened again on the layout as stored, and any other refused write leaves
// the layout as stored and the form as the user typed it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
}

namespace vlk::udr {

inline constexpr std::string_view LayoutFormProcedure = "UpdUserReportsHeader";
inline constexpr int MaximumColumns = 50;

// The layout's writes, guarded by the layout browse's rights, numbered
// through GUSRDH99; the delete takes the columns with it and is refused while
// a standard report uses the layout.
FormMember layoutMember(AccessControl* access = nullptr);

struct LayoutForm {
    Request request = Request::Insert;
    dict::GUSRH::Record header;     // as typed
    dict::GUSRH::Record asRead;     // a change: the stored header as read
    std::int64_t rowid = 0;         // a change: the stored header
    // A change: the stored columns as read, in position order, which OK
    // finds unchanged before it writes over them.
    std::vector<dict::GUSRD::Record> columnsAsRead;
    std::string code;               // LOC:UDRCODE
    std::string codeDescription;    // LOC:UDRDESC
    bool okPressed = false;         // from OK on, the category neither warns, primes nor prunes
};

// Opens the form: the work tables emptied and the design catalogue copied;
// a change reads the stored header `rowid` and its columns into the work
// list, and marks the tables its category prints.
LayoutForm openLayoutForm(DataContext& ctx, Request request, std::int64_t rowid = 0);

// The category code as the field is left.
enum class CategoryStep {
    Kept,            // blank: the layout keeps its category
    Accepted,        // found, and what it prints offered
    Missing,         // no such code: the caller opens the codes' lookup
    NotOperational,  // told: "The Selected Report Category is not Operational yet"
};
CategoryStep acceptLayoutCategory(DataContext& ctx, LayoutForm& form, std::string_view typed);
// A code chosen in the lookup: taken as the field's text (its checks run as
// the field is left); nullopt clears the category (a lookup that was cancelled).
void chooseLayoutCategory(LayoutForm& form, const std::optional<std::pair<std::uint16_t, std::string>>& chosen,
                          std::string_view description = {});

// The work list: Include takes the field (the field list's row) of the table
// (the table list's row) as the last column, refused with its message at 50
// columns or when the field is a column already; Exclude removes a column,
// the moves swap a column with its neighbour; each keeps the positions 1 to n.
bool includeColumn(DataContext& ctx, const dict::WRK6::Record& field, const dict::WRK5::Record& table);
void excludeColumn(DataContext& ctx, std::int64_t rowid);
void moveColumn(DataContext& ctx, std::int64_t rowid, int by);
void renumberColumns(DataContext& ctx);
// The columns whose tables the category does not print are removed.
void pruneColumns(DataContext& ctx);
// The characters of a print line: the widths and one space between columns,
// of the work list or of a stored layout's columns (read through GUSRDD99).
std::uint32_t printLineWidth(DataContext& ctx);
std::uint32_t storedPrintLineWidth(DataContext& ctx, std::uint32_t layout);
// What OK tells, before it keeps them, of columns wider than the landscape
// page of the settings: the print line's characters and how many the page
// holds. Empty when they fit.
std::string layoutWidthWarning(DataContext& ctx);

// OK: the header and the columns written (0), or the refusal's code with the
// form as typed; after another user's change of the header or of its columns
// (a column changed, added or removed: ChangedByOther, told as "Record
// Changed") the form as openLayoutForm opens it on the layout as stored now.
int saveLayout(DataContext& ctx, LayoutForm& form, AccessControl* access);

}  // namespace vlk::udr
