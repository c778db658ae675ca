/*
 * Holds a report layout's columns in a work table while its form is open, and writes them back as
 * the layout's stored columns on saving. openLayoutForm fills the work table and keeps the header
 * and columns as read; the column functions then change only work rows, and saveLayout compares
 * the stored records with those kept copies before it replaces them. WRKTAB02 and WRK02TAB reach
 * the same work rows through separate records, so one can be searched while the other holds a row.
 * Positions are meant to run from 1 without gaps, and renumberColumns restores that after a
 * removal.
 */
#include "udr/layoutform.h"

#include <string>
#include <vector>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "reports/userdefined/userdefinedreport.h"
#include "udr/designcategory.h"
#include "udr/tableflags.h"

namespace vlk::udr {

using namespace vlk::dict;

// Describes the table, its number field and the rights for insertRecord and changeRecord. The
// insert and change routines are not set here; saveLayout adds the one its request needs.
FormMember layoutMember(AccessControl*)
{
    FormMember m;
    m.table = &GUSER07A_decl;
    m.procedure = std::string(LayoutFormProcedure);
    m.numberAlias = &GUSRDH99_decl;
    m.numberKey = GUSRHZ::REPNUMBK;
    m.numberField = GUSRH::REPNUMB;
    m.numberReadMessage = "Unable to read GUSRDH99 Table";
    m.rights = layoutRights();
    return m;
}

namespace {

UserPort& port(DataContext& ctx) { return ctx.errors().port(); }

// The work list's rows in position order.
std::vector<std::int64_t> columnRows(DataContext& ctx)
{
    // Row ids are gathered in full first, because the callers then delete rows or change the very
    // number this walk is ordered by, which could make a running walk skip or repeat rows.
    std::vector<std::int64_t> rows;
    auto w = ctx.access<WRK02TAB>();
    w->clear();
    w->setOrder(WRK2Z::SEQNUMBK);
    while (w->next() == 0) rows.push_back(w->currentRowid());
    return rows;
}

// The stored columns of layout `layout` into the work list, each with its
// field's and table's descriptions; a column whose field left the catalogue
// is left out, told. The stored columns come back as read, every one.
std::vector<GUSRD::Record> loadColumns(DataContext& ctx, const GUSRH::Record& layout)
{
    auto stored = ctx.access<GUSER07B>();
    auto field = ctx.access<GDATA00D>();
    auto table = ctx.access<GDATA00C>();
    auto work = ctx.access<WRKTAB02>();
    stored->clear();
    stored.rec().REPNUMB = layout.REPNUMB;
    // The range is held on the first part of the key, the layout's number, so the loop ends with
    // this layout's columns.
    stored->setRange(GUSRD::REPSEQNUMBK, 1);
    std::vector<GUSRD::Record> columns;
    while (stored->next() == 0) columns.push_back(stored.rec());

    // The stored columns are all read by now; the scope covers only the inserts into the work
    // table.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, LayoutFormProcedure, 1, "WRKTAB02");
    for (const GUSRD::Record& c : columns) {
        field->clear();
        field.rec().FLDNUMB = c.FLDNUMB;
        table->clear();
        // Both reads must succeed: the field gives the table's number, and the table gives the
        // description shown with the column.
        bool found = field->fetch(GDFLD::FLDNUMBERK) == 0;
        if (found) {
            table.rec().TABNUMB = field.rec().TABNUMB;
            found = table->fetch(GDTAB::TABNUMBK) == 0;
        }
        // A column left out here is still in the returned list. columnsUnchangedSinceRead compares
        // that list with the stored rows by count, so dropping it would make an untouched layout
        // look changed by someone else.
        if (!found) {
            port(ctx).notify("Column " + std::to_string(c.SEQNUMB) + " of the Report Layout " +
                                 std::string(clip(layout.REPIDEN)) + " names field number " +
                                 std::to_string(c.FLDNUMB) +
                                 ", which the Field Definitions no longer hold.\rIt is left out of the work list.",
                             "Warning", Icon::Exclamation);
            continue;
        }
        work->clear();
        auto& w = work.rec();
        // INTNUMB carries the field number as well, since includeColumn searches by it to find a
        // field that is already in the report.
        w.INTNUMB = c.FLDNUMB;
        w.FLDNUMB = c.FLDNUMB;
        w.TABDESC = table.rec().TABDESC;
        w.FLDDESC = field.rec().DESCRIPTION;
        w.SEQNUMB = c.SEQNUMB;
        // Headings, pictures and widths come from the stored column and not from the field's
        // definition, so what was set for this layout survives reopening.
        w.HEADLINE1 = c.HEADLINE1;
        w.HEADLINE2 = c.HEADLINE2;
        w.PICTURE = c.PICTURE;
        w.PRTWIDTH = c.PRTWIDTH;
        w.SUMAVGFLD = c.SUMAVGFLD;
        w.SAPICTURE = c.SAPICTURE;
        w.SORTFIELD = c.SORTFIELD;
        w.SORTPICTURE = c.SORTPICTURE;
        w.SORTWIDTH = c.SORTWIDTH;
        common::haltOnFailure(ctx, work->insert(), LayoutFormProcedure, 4, "WRKTAB02", "Unable to Add Work Table record");
    }
    common::commitOrHalt(scope, ctx, LayoutFormProcedure, 1, "WRKTAB02");
    return columns;
}

}  // namespace

LayoutForm openLayoutForm(DataContext& ctx, Request request, std::int64_t rowid)
{
    // Emptied before anything is loaded, so rows of an earlier form do not mix with this one's.
    common::EMPTYWORKTABLE02(ctx, LayoutFormProcedure);
    common::EMPTYWORKTABLE06(ctx, LayoutFormProcedure);
    common::EMPTYWORKTABLE05(ctx, LayoutFormProcedure);
    PRIMETABLEFIELDW56(ctx);

    LayoutForm form;
    form.request = request;
    form.header.REPSORTSEQ = "A";
    // Any request other than a change ends here, with an empty column list and the sort sequence
    // "A".
    if (request != Request::Change) return form;
    auto header = ctx.access<GUSER07A>();
    common::haltOnFailure(ctx, header->fetchRowid(rowid), LayoutFormProcedure, 1, "GUSER07A",
                          "Unable to Read User Defined Report Header record");
    form.rowid = rowid;
    // One copy is for editing, the other stays as read for the comparison when saving.
    form.header = form.asRead = header.rec();
    form.columnsAsRead = loadColumns(ctx, form.header);
    // Closes the gaps of columns left out while loading: stored positions 1, 2 and 3 without the
    // second become 1 and 2. columnsAsRead keeps the stored numbers.
    renumberColumns(ctx);
    // When the category number is not found, the code and description stay empty and the form
    // opens all the same.
    if (const auto category = categoryNumbered(ctx, form.header.REPCATEG)) {
        form.code = category->code;
        form.codeDescription = category->description;
        if (operational(form.code)) PRIMEPRINTTABLEFLAGS(ctx, form.code);
    }
    return form;
}

CategoryStep acceptLayoutCategory(DataContext& ctx, LayoutForm& form, std::string_view typed)
{
    form.code = categoryCodeOf(typed);
    // Nothing typed leaves the header's category number and the description as they were.
    if (form.code.empty()) return CategoryStep::Kept;
    const auto category = findCategory(ctx, form.code);
    // The header keeps its earlier category number here, while form.code already holds what was
    // typed.
    if (!category) return CategoryStep::Missing;
    form.header.REPCATEG = category->number;
    form.code = category->code;
    form.codeDescription = category->description;
    // Once saveLayout has set okPressed, the category is accepted without the notice below and
    // without removing columns.
    if (form.okPressed) return CategoryStep::Accepted;
    // The category has already been taken into the form at this point; only the table flags and
    // the columns are left as they were.
    if (!operational(form.code)) {
        port(ctx).message("The Selected Report Category is not Operational yet", "Warning", Icon::Exclamation,
                          Button::Ok);
        return CategoryStep::NotOperational;
    }
    // The order matters: the flags are set for the new category first, then pruneColumns removes
    // the columns it does not offer, then the gaps this leaves are closed.
    PRIMEPRINTTABLEFLAGS(ctx, form.code);
    pruneColumns(ctx);
    renumberColumns(ctx);
    return CategoryStep::Accepted;
}

void chooseLayoutCategory(LayoutForm& form, const std::optional<std::pair<std::uint16_t, std::string>>& chosen,
                          std::string_view description)
{
    // Without a choice the number and description are cleared, but form.code keeps its text.
    if (!chosen) {
        form.header.REPCATEG = 0;
        form.codeDescription.clear();
        return;
    }
    form.header.REPCATEG = chosen->first;
    form.code = chosen->second;
    form.codeDescription = std::string(description);
}

bool includeColumn(DataContext& ctx, const WRK6::Record& field, const WRK5::Record& table)
{
    auto work = ctx.access<WRKTAB02>();
    // Tested before the insert, so the list can reach MaximumColumns but not pass it.
    if (work->recordCount() >= MaximumColumns) {
        port(ctx).message("The Maximum Number of Report Fields/Columns per report is 50\r"
                          "There is already 50 Fields/Columns in this report structure\r"
                          "Remove one or more of the fields already in the report to add\r"
                          "this one if it is required or design another report to compliment this one",
                          "WaRNING", Icon::Exclamation, Button::Ok);
        return false;
    }
    // The second access does the searching; a field may stand in a report only once.
    auto other = ctx.access<WRK02TAB>();
    other->clear();
    other.rec().INTNUMB = field.FLDNUMB;
    if (other->fetch(WRK2Z::INTNUMBK) == 0) {
        port(ctx).message("This Field is already in the Report", "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    std::int16_t next = 1;
    other->clear();
    other->setOrder(WRK2Z::SEQNUMBK);
    // Stepping back from a cleared record in position order reads the last row. With seven columns
    // the new one gets 8; with none the read fails and it gets 1.
    if (other->previous() == 0) next = static_cast<std::int16_t>(other.rec().SEQNUMB + 1);
    work->clear();
    auto& w = work.rec();
    w.INTNUMB = field.FLDNUMB;
    w.FLDNUMB = field.FLDNUMB;
    w.TABDESC = table.TABDESC;
    w.FLDDESC = field.DESCRIPTION;
    w.HEADLINE1 = field.HEADLINE1;
    w.HEADLINE2 = field.HEADLINE2;
    w.PICTURE = field.PICTURE;
    w.PRTWIDTH = field.PRTWIDTH;
    // Set outright; the total's picture and the sort fields stay as clear() left them.
    w.SUMAVGFLD = "N";
    w.SEQNUMB = next;
    common::haltOnFailure(ctx, work->insert(), LayoutFormProcedure, 6, "WRKTAB02", "Unable to Add Work Table record");
    return true;
}

void excludeColumn(DataContext& ctx, std::int64_t rowid)
{
    auto work = ctx.access<WRKTAB02>();
    // No row chosen, or one that is already gone, is passed over without a message.
    if (rowid == 0 || work->fetchRowid(rowid) != 0) return;
    common::haltOnFailure(ctx, work->remove(), LayoutFormProcedure, 7, "WRKTAB02", "Unable to Delete Work Table record");
    // Removing the second of three columns would leave 1 and 3; this makes them 1 and 2, as
    // moveColumn needs.
    renumberColumns(ctx);
}

void moveColumn(DataContext& ctx, std::int64_t rowid, int by)
{
    auto work = ctx.access<WRKTAB02>();
    if (rowid == 0 || work->fetchRowid(rowid) != 0) return;
    const std::int16_t at = work.rec().SEQNUMB;
    const auto count = work->recordCount();
    // Only the sign of `by` counts: a negative value moves one place up, while zero or a positive
    // one moves one place down, whatever its size.
    const int to = at + (by < 0 ? -1 : 1);
    // The row count serves as the last position, which holds only while the numbers run from 1
    // without gaps. The first column cannot go up nor the last one down.
    if (count < 2 || to < 1 || to > count) return;
    // Needs its own record, because both rows are held at once while their numbers are swapped.
    auto neighbour = ctx.access<WRK02TAB>();
    neighbour->clear();
    neighbour.rec().SEQNUMB = static_cast<std::int16_t>(to);
    if (neighbour->fetch(WRK2Z::SEQNUMBK) != 0) return;
    // Both updates share one scope, so the swap is committed as a whole. Moving column 3 up first
    // gives its neighbour 3 and then the column 2; in between, both rows carry 3.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, LayoutFormProcedure, 10, "WRKTAB02");
    neighbour.rec().SEQNUMB = at;
    common::haltOnFailure(ctx, neighbour->update(), LayoutFormProcedure, 11, "WRKTAB02",
                          "Unable to Update Work Table record");
    work.rec().SEQNUMB = static_cast<std::int16_t>(to);
    common::haltOnFailure(ctx, work->update(), LayoutFormProcedure, 12, "WRKTAB02",
                          "Unable to Update Work Table record");
    common::commitOrHalt(scope, ctx, LayoutFormProcedure, 10, "WRKTAB02");
}

void renumberColumns(DataContext& ctx)
{
    // The present order decides the new numbers: positions 1, 3 and 4 become 1, 2 and 3, and two
    // rows sharing a number are told apart again.
    const std::vector<std::int64_t> rows = columnRows(ctx);
    auto work = ctx.access<WRKTAB02>();
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, LayoutFormProcedure, 29, "WRK02TAB");
    std::int16_t position = 0;
    for (const std::int64_t rowid : rows) {
        ++position;
        common::haltOnFailure(ctx, work->fetchRowid(rowid), LayoutFormProcedure, 35, "WRKTAB02",
                              "Unable to Read Work Table record");
        // Rows already in place are not written, so a list in order costs only the reads.
        if (work.rec().SEQNUMB == position) continue;
        work.rec().SEQNUMB = position;
        common::haltOnFailure(ctx, work->update(), LayoutFormProcedure, 36, "WRKTAB02",
                              "Unable to Update Work Table record");
    }
    common::commitOrHalt(scope, ctx, LayoutFormProcedure, 29, "WRK02TAB");
}

void pruneColumns(DataContext& ctx)
{
    const std::vector<std::int64_t> rows = columnRows(ctx);
    auto work = ctx.access<WRKTAB02>();
    auto field = ctx.access<WRKTAB06>();
    auto table = ctx.access<WRKTAB05>();
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, LayoutFormProcedure, 25, "WRKTAB02");
    for (const std::int64_t rowid : rows) {
        common::haltOnFailure(ctx, work->fetchRowid(rowid), LayoutFormProcedure, 26, "WRKTAB02",
                              "Unable to Read Work Table record");
        // A field the design catalogue does not hold (a table of restricted
        // usage, or one gone) is one the category does not print either.
        field->clear();
        field.rec().FLDNUMB = work.rec().FLDNUMB;
        // Two conditions keep a column: its field is in the catalogue, and that field's table is
        // there with TABSELECT set. The table is looked up by the number from the field's record,
        // so it is read only when the field was found.
        bool offered = field->fetch(WRK6::FLDNUMBERK) == 0;
        if (offered) {
            table->clear();
            table.rec().TABNUMB = field.rec().TABNUMB;
            offered = table->fetch(WRK5::TABNUMBK) == 0 && table.rec().TABSELECT != 0;
        }
        // The removals leave gaps in the positions; the caller renumbers afterwards.
        if (!offered)
            common::haltOnFailure(ctx, work->remove(), LayoutFormProcedure, 28, "WRKTAB02",
                                  "Unable to Delete Work Table record");
    }
    common::commitOrHalt(scope, ctx, LayoutFormProcedure, 25, "WRKTAB02");
}

namespace {

// Counted wider than a column's width: fifty columns of 65535 characters
// each must not wrap to a line that seems to fit the page.
std::uint32_t lineOf(std::uint32_t widths, std::uint32_t columns)
{
    // One blank stands between neighbouring columns: widths 10, 5 and 8 make 23 + 3 - 1 = 25. The
    // test for two columns also keeps an empty list at 0, where subtracting 1 from an unsigned
    // zero would wrap to a huge width.
    return columns >= 2 ? widths + columns - 1 : widths;
}

}  // namespace

// Measures the work list as it stands, including changes not saved yet; storedPrintLineWidth
// measures the saved columns by the same rule.
std::uint32_t printLineWidth(DataContext& ctx)
{
    auto w = ctx.access<WRK02TAB>();
    w->clear();
    w->setOrder(WRK2Z::SEQNUMBK);
    std::uint32_t widths = 0;
    std::uint32_t columns = 0;
    for (; w->next() == 0; ++columns) widths += w.rec().PRTWIDTH;
    return lineOf(widths, columns);
}

std::string layoutWidthWarning(DataContext& ctx)
{
    const std::uint32_t line = printLineWidth(ctx);
    const std::uint32_t holds = reports::landscapeCharacters(reports::landscapeSettings(ctx));
    // A line exactly as wide as the page still fits; an empty text means there is nothing to warn
    // of.
    if (line <= holds) return {};
    return "The Print Line of this Report is " + std::to_string(line) + " characters wide (Inc 1 Space between fields)"
           + "\rA Landscape page holds " + std::to_string(holds) + " characters: the fields beyond them"
           + "\rwill be cut off at the edge of the page when the Report is printed.";
}

std::uint32_t storedPrintLineWidth(DataContext& ctx, std::uint32_t layout)
{
    auto c = ctx.access<GUSRDD99>();
    c->clear();
    c.rec().REPNUMB = layout;
    // Ranged on the layout's number, so only that layout's columns are added up.
    c->setRange(GUSRDZ::REPSEQNUMBK, 1);
    std::uint32_t widths = 0;
    std::uint32_t columns = 0;
    for (; c->next() == 0; ++columns) widths += c.rec().PRTWIDTH;
    return lineOf(widths, columns);
}

namespace {

// The work list as the layout's stored columns, numbered 1 to n, inside the
// caller's write scope; the stored ones of a change are removed first.
int writeColumns(DataContext& ctx, std::uint32_t layout, bool replacing)
{
    auto stored = ctx.access<GUSER07B>();
    if (replacing) {
        stored->clear();
        stored.rec().REPNUMB = layout;
        stored->setRange(GUSRD::REPSEQNUMBK, 1);
        // Row ids are collected before the first delete, so the walk does not run over rows that
        // are being removed.
        std::vector<std::int64_t> old;
        while (stored->next() == 0) old.push_back(stored->currentRowid());
        for (const std::int64_t rowid : old) {
            // The first failing step returns its code at once, here and in the insert below; the
            // caller must then not commit, as the old columns may be partly gone.
            if (const int rc = stored->fetchRowid(rowid)) return rc;
            if (const int rc = stored->remove()) return rc;
        }
    }
    auto work = ctx.access<WRK02TAB>();
    work->clear();
    work->setOrder(WRK2Z::SEQNUMBK);
    std::int16_t position = 0;
    while (work->next() == 0) {
        const WRK2::Record& w = work.rec();
        // Cleared for each row, so nothing of the previous column carries over into the next.
        stored->clear();
        auto& c = stored.rec();
        c.REPNUMB = layout;
        // Numbered by the walk and not copied from the work row, so the stored positions run from
        // 1 even if the work list had a gap.
        c.SEQNUMB = ++position;
        c.FLDNUMB = w.FLDNUMB;
        c.HEADLINE1 = w.HEADLINE1;
        c.HEADLINE2 = w.HEADLINE2;
        c.PICTURE = w.PICTURE;
        c.PRTWIDTH = w.PRTWIDTH;
        c.SUMAVGFLD = w.SUMAVGFLD;
        c.SAPICTURE = w.SAPICTURE;
        c.SORTFIELD = w.SORTFIELD;
        c.SORTPICTURE = w.SORTPICTURE;
        c.SORTWIDTH = w.SORTWIDTH;
        if (const int rc = stored->insert()) return rc;
    }
    return 0;
}

// Inside the change's write scope, before anything is written: the layout's
// columns as stored still those the form read (`asRead`, in position order).
// A column another user changed, added or removed since refuses the change
// as a change of the header does ("Record Changed", ChangedByOther).
int columnsUnchangedSinceRead(DataContext& ctx, std::uint32_t layout, std::vector<GUSRD::Record> asRead)
{
    auto stored = ctx.access<GUSER07B>();
    stored->clear();
    stored.rec().REPNUMB = layout;
    stored->setRange(GUSRD::REPSEQNUMBK, 1);
    // The stored columns are read as their delete reads them, and a read
    // that fails ends the form as that delete's would.
    const auto halt = [&](int code) {
        common::haltOnFailedRead(stored.manager(), LayoutFormProcedure, 22, code,
                                 "Unable to Delete User Report Detail record");
    };
    std::vector<std::int64_t> rows;
    int read = 0;
    while ((read = stored->next()) == 0) rows.push_back(stored->currentRowid());
    // NoRecord is the normal end of the walk; any other code is a failed read, which must not pass
    // for a shorter list.
    if (read != ErrorCode::NoRecord) halt(read);
    // A different count already shows a column added or removed. With equal counts the rows are
    // compared pair by pair in position order, so one removed and another added in its place is
    // noticed too.
    bool unchanged = rows.size() == asRead.size();
    for (std::size_t i = 0; unchanged && i < rows.size(); ++i) {
        const int rc = stored->unchangedSince(rows[i], &asRead[i], false);
        // A row changed and a row gone since the walk mean the same here; other codes are failures
        // of the read itself.
        if (rc == ErrorCode::ChangedByOther || rc == ErrorCode::RecordNotAvailable)
            unchanged = false;
        else if (rc != 0)
            halt(rc);
    }
    if (unchanged) return 0;
    MessageArgs args;
    args.file = GUSER07B_decl.label;
    args.message = "The record has been changed by another user";
    args.errorCode = ErrorCode::ChangedByOther;
    ctx.errors().throwMessage(Msg::RecordChanged, args);
    // This code makes the change routine return before its first write, and saveLayout reloads the
    // form on it.
    return ErrorCode::ChangedByOther;
}

}  // namespace

int saveLayout(DataContext& ctx, LayoutForm& form, AccessControl* access)
{
    // Set first, so that acceptLayoutCategory takes the category from now on without touching the
    // columns.
    form.okPressed = true;
    renumberColumns(ctx);
    FormMember member = layoutMember(access);
    const WindowRights rights(access, member.rights);
    auto header = ctx.access<GUSER07A>();
    // Copies only what the form lets the user enter; the record's other fields, its number among
    // them, keep what the record already holds.
    const auto typed = [&](GUSRH::Record& r) {
        r.REPIDEN = form.header.REPIDEN;
        r.REPDESC = form.header.REPDESC;
        r.REPCATEG = form.header.REPCATEG;
        r.REPSORTSEQ = form.header.REPSORTSEQ;
    };
    int rc = 0;
    if (form.request == Request::Insert) {
        member.insert = [](DataContext& c, void*) {
            // Access to the same table reaches the record that was filled through `header`, so
            // this insert writes the typed values.
            auto h = c.access<GUSER07A>();
            if (const int written = h->insert()) return written;
            // The header goes first, because the columns need its number, which is read from the
            // record after the insert.
            return writeColumns(c, h.rec().REPNUMB, false);
        };
        header->clear();
        typed(header.rec());
        rc = insertRecord(ctx, member, rights);
    } else {
        // The kit compared the header; the columns are the layout's too.
        member.change = [&form](DataContext& c, void*, void* asRead) {
            // One scope spans the comparison, the header's update and the replaced columns. Each
            // early return leaves before the commit, so a layout is not committed with a new
            // header and old columns.
            WriteScope scope(c);
            if (!scope.started()) return ErrorCode::IsLocked;
            auto h = c.access<GUSER07A>();
            // Must precede the writes: writeColumns deletes the stored columns, after which there
            // would be nothing left to compare.
            if (const int changed = columnsUnchangedSinceRead(c, form.asRead.REPNUMB, form.columnsAsRead))
                return changed;
            if (const int written = c.relation(GUSER07A_decl).updateIfUnchanged(asRead)) return written;
            if (const int written = writeColumns(c, h.rec().REPNUMB, true)) return written;
            return scope.commit();
        };
        // Read again before the typed values go in, so the fields the form does not edit come from
        // the stored record. A header deleted meanwhile ends the save with a message.
        if (header->fetchRowid(form.rowid) != 0) {
            port(ctx).message(ErrorManager::lastError().text, "Warning", Icon::Exclamation, Button::Ok);
            return ErrorCode::NoRecord;
        }
        typed(header.rec());
        rc = changeRecord(ctx, member, rights, &form.asRead);
        // Told; the user decides anew over what the other user saved.
        if (rc == ErrorCode::ChangedByOther) form = openLayoutForm(ctx, Request::Change, form.rowid);
    }
    // After an insert this gives the form its number and row id; in both cases the saved header
    // becomes the copy the next comparison starts from.
    if (rc == 0) {
        form.header = header.rec();
        form.rowid = header->currentRowid();
        form.asRead = form.header;
    }
    return rc;
}

}  // namespace vlk::udr
