/*
 * Backs the forms on which a selection and its conditions are edited. selectionMember and
 * conditionMember describe the two tables to the shared form code, with the checks and the save
 * steps special to them. For a single condition, openConditionForm fills a ConditionForm,
 * openControls and chooseConditionField fit it to the field's type, and saveCondition stores it;
 * closeConditionForm then sets the joining operators of the whole selection. The work tables
 * WRKTAB05 and WRKTAB06 are shared state: they are emptied, refilled and flagged for the category
 * each time before they are relied on.
 */
#include "udr/selectionforms.h"

#include <vector>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/WRKTAB05.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "udr/definitions.h"
#include "udr/designcategory.h"
#include "udr/tableflags.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

UserPort& port(DataContext& ctx) { return ctx.errors().port(); }

// The stored conditions of `selection`, in position order.
std::vector<std::int64_t> conditionRows(DataContext& ctx, std::uint32_t selection)
{
    // The row ids are gathered before anything is edited, so the callers' removals and updates
    // cannot disturb the walk.
    std::vector<std::int64_t> rows;
    auto c = ctx.access<GUSCRD99>();
    c->clear();
    c.rec().SELNUMB = selection;
    c->setRange(GURSDZ::SELSEQNUMBK, 1);
    while (c->next() == 0) rows.push_back(c->currentRowid());
    return rows;
}

// The conditions of the header in `record` whose tables its category does not
// test: the design catalogue is flagged for the category on the form's own
// work tables; a condition whose field the catalogue no longer holds is told
// and goes too.
std::vector<std::int64_t> conditionsToDrop(DataContext& ctx, const GURSH::Record& header)
{
    std::vector<std::int64_t> dropped;
    const std::vector<std::int64_t> rows = conditionRows(ctx, header.SELNUMB);
    if (rows.empty()) return dropped;
    // The order matters: both tables are emptied, then filled from the catalogue, then flagged, so
    // no flag of an earlier category survives.
    common::EMPTYWORKTABLE06(ctx, SelectionFormProcedure);
    common::EMPTYWORKTABLE05(ctx, SelectionFormProcedure);
    PRIMETABLEFIELDW56(ctx);
    const auto category = categoryNumbered(ctx, header.SELCATEG);
    // An unknown or non-operational category sets no flags, and TABSELECT stays as the filling
    // left it.
    if (category && operational(category->code)) PRIMESELECTTABLEFLAGS(ctx, category->code);
    auto condition = ctx.access<GUSCRD99>();
    auto field = ctx.access<WRKTAB06>();
    auto table = ctx.access<WRKTAB05>();
    for (const std::int64_t rowid : rows) {
        // A condition that can no longer be read is skipped, as there is nothing left to drop.
        if (condition->fetchRowid(rowid) != 0) continue;
        field->clear();
        field.rec().FLDNUMB = condition.rec().FLDNUMB;
        if (field->fetch(WRK6::FLDNUMBERK) != 0) {
            port(ctx).message("Condition " + std::to_string(condition.rec().SEQNUMB) + " of the Selection " +
                                  std::string(clip(header.SELIDEN)) + " names field number " +
                                  std::to_string(condition.rec().FLDNUMB) +
                                  ", which the Field Definitions no longer offer.\rIt is removed from the selection.",
                              "Warning", Icon::Exclamation, Button::Ok);
            dropped.push_back(rowid);
            continue;
        }
        table->clear();
        table.rec().TABNUMB = field.rec().TABNUMB;
        // A condition on a table the category does not test is dropped without a message, unlike
        // the missing field above.
        if (table->fetch(WRK5::TABNUMBK) != 0 || table.rec().TABSELECT == 0) dropped.push_back(rowid);
    }
    return dropped;
}

// Follows the condition to its field and the field to its table, refusing at the first link that
// is missing. The record must be a GURSD::Record, since the cast is unchecked.
std::optional<RecordRefusal> checkCondition(DataContext& ctx, void* record)
{
    const auto& c = *static_cast<const GURSD::Record*>(record);
    auto field = ctx.access<GDATA00D>();
    field->clear();
    field.rec().FLDNUMB = c.FLDNUMB;
    if (c.FLDNUMB == 0 || field->fetch(GDFLD::FLDNUMBERK) != 0)
        return RecordRefusal{GURSD::FLDNUMB, requiredText("Field Description")};
    auto table = ctx.access<GDATA00C>();
    table->clear();
    table.rec().TABNUMB = field.rec().TABNUMB;
    if (table->fetch(GDTAB::TABNUMBK) != 0) return RecordRefusal{GURSD::FLDNUMB, requiredText("Field Description")};
    // A criterion is built from the three records just to ask whether its definition holds. Its
    // fault is reported against the operator column.
    if (const auto fault = definitionFault(makeCriterion(c, field.rec(), table.rec(), 1)))
        return RecordRefusal{GURSD::CONDOPER, fault->error};
    return std::nullopt;
}

}  // namespace

FormMember selectionMember()
{
    FormMember m;
    m.table = &GUSER08A_decl;
    m.procedure = std::string(SelectionFormProcedure);
    m.numberAlias = &GUSCRH99_decl;
    m.numberKey = GURSHZ::SELNUMBK;
    m.numberField = GURSH::SELNUMB;
    m.numberReadMessage = "Unable to read GUSCRH99 Record";
    m.rights = selectionRights();
    m.change = [](DataContext& ctx, void* record, void* asRead) {
        // Worked out before the write scope opens, because it may show messages and wait for the
        // user, and a write should not stay open meanwhile.
        const std::vector<std::int64_t> dropped = conditionsToDrop(ctx, *static_cast<const GURSH::Record*>(record));
        WriteScope scope(ctx);
        if (!scope.started()) {
            scope.reportUnlessStarted(ctx.errors(), "GUSER08B");
            return ErrorCode::IsLocked;
        }
        auto condition = ctx.access<GUSER08B>();
        // The removals and the header's update share one scope. Any error returns before the
        // commit, so the header is not saved with only some of its conditions removed.
        for (const std::int64_t rowid : dropped) {
            if (const int rc = condition->fetchRowid(rowid)) return rc;
            if (const int rc = condition->remove()) return rc;
        }
        if (const int rc = ctx.relation(GUSER08A_decl).updateIfUnchanged(asRead)) return rc;
        return scope.commit();
    };
    return m;
}

std::optional<std::string> checkSelectionCategory(DataContext& ctx, std::uint16_t category)
{
    const auto code = categoryNumbered(ctx, category);
    // A category number that is not found is not refused here; only a known one that is not
    // operational is.
    if (code && !operational(code->code)) return std::string(SelectionNotOperational);
    return std::nullopt;
}

FormMember conditionMember()
{
    FormMember m;
    m.table = &GUSER08B_decl;
    m.procedure = std::string(ConditionFormProcedure);
    m.rights = conditionRights();
    m.recordCheck = checkCondition;
    return m;
}

std::optional<ConditionForm> openConditionForm(DataContext& ctx, Request request, std::uint32_t selection,
                                               std::int64_t rowid)
{
    // Without a selection number the form does not open, and nothing is told.
    if (selection == 0) return std::nullopt;
    // A selection, or a condition to change, another station deleted since
    // the lists showed it is told so; the form does not open on nothing.
    auto header = ctx.access<GUSER08A>();
    header->clear();
    header.rec().SELNUMB = selection;
    if (const int found = header->fetch(GURSH::SELNUMBK); found == ErrorCode::NoRecord) {
        ctx.errors().recordDeleted(GUSER08A_decl.label);
        return std::nullopt;
    } else if (found != 0) {
        // Only a missing record is an ordinary outcome; any other read error halts.
        common::haltOnFailedRead(header.manager(), ConditionFormProcedure, 1, found,
                                 "Unable to read Selection Header record");
    }
    // An insert has no stored row to look for. This check comes before the work tables are
    // refilled, so a form that does not open leaves them alone.
    if (request != Request::Insert && !readStillStored(ctx, conditionMember(), rowid)) return std::nullopt;
    common::EMPTYWORKTABLE06(ctx, ConditionFormProcedure);
    common::EMPTYWORKTABLE05(ctx, ConditionFormProcedure);
    PRIMETABLEFIELDW56(ctx);

    ConditionForm form;
    form.request = request;
    form.selection = selection;
    form.selectionIdentity = std::string(clip(header.rec().SELIDEN));
    form.selectionDescription = std::string(clip(header.rec().SELDESC));
    if (const auto category = categoryNumbered(ctx, header.rec().SELCATEG)) {
        form.code = category->code;
        form.codeDescription = category->description;
        if (operational(form.code)) PRIMESELECTTABLEFLAGS(ctx, form.code);
    }
    if (request == Request::Insert) {
        primeCondition(ctx, form);
        return form;
    }
    auto row = ctx.access<GUSER08B>();
    common::haltOnFailure(ctx, row->fetchRowid(rowid), ConditionFormProcedure, 1, "GUSER08B",
                          "Unable to read Selection Criteria record");
    form.rowid = rowid;
    // row is what the user edits, while asRead stays untouched until a save, as the copy against
    // which another user's change is noticed.
    form.row = form.asRead = row.rec();
    auto field = ctx.access<GDATA00D>();
    field->clear();
    field.rec().FLDNUMB = form.row.FLDNUMB;
    // When the field is gone from the catalogue its description and type stay empty, and
    // openControls then opens no entry and no operator.
    if (field->fetch(GDFLD::FLDNUMBERK) == 0) {
        form.fieldDescription = std::string(clip(field.rec().DESCRIPTION));
        form.fieldType = std::string(clip(field.rec().FLDTYPE));
    }
    return form;
}

std::string conditionNumberText(DataContext& ctx, std::uint32_t field, const Decimal& value, const Picture& wide)
{
    // No value is blank, in the list and in the entry: a 0 shown there was
    // typed after, "5" reading back as 50 or 05.
    if (value.isZero()) return {};
    // Read aside: the catalogue's own buffer may be a list's joined row.
    auto f = ctx.access<GDFIELDS>();
    f->clear();
    f.rec().FLDNUMB = field;
    std::optional<Picture> own;
    if (field != 0 && f->fetch(GDFLDZ::FLDNUMBERK) == 0) own = Picture::parse(clip(f.rec().PICTURE));
    // A field's picture that is missing, unreadable or not numeric leaves the choice to the wide
    // picture.
    if (own && own->kind() == PictureKind::Number) {
        std::string shown(trimmed(own->format(value)));
        // Shown only where it reads back as the value, through its own picture
        // and through the one the value is typed through.
        const auto back = own->deformatNumber(shown);
        const auto typed = wide.deformatNumber(shown);
        // With 2.75 and a picture of one decimal, the text would read back as 2.7 or 2.8, not
        // 2.75, so the wide picture is used instead.
        if (shown.find('#') == std::string::npos && back && *back == value && typed && *typed == value) return shown;
    }
    return std::string(trimmed(wide.format(value)));
}

void primeCondition(DataContext& ctx, ConditionForm& form)
{
    GURSD::Record row;
    row.SELNUMB = form.selection;
    auto last = ctx.access<GUSCRD99>();
    last->clear();
    last.rec().SELNUMB = form.selection;
    // The range holds this selection only, and previous() starts from its end. Positions 1, 2 and
    // 5 therefore give 6: gaps are not filled, and an empty selection starts at 1.
    last->setRange(GURSDZ::SELSEQNUMBK, 1);
    // Counted in one byte, as the position is stored: after 255 comes 0, which
    // the position's range refuses until the user types a free one.
    row.SEQNUMB = last->previous() == 0 ? static_cast<std::uint8_t>(last.rec().SEQNUMB + 1) : 1;
    // A new condition starts with operator 1, "equal", and with 3, the joining value
    // closeConditionForm gives the last condition.
    row.CONDOPER = 1;
    row.BOOLOPER = 3;
    form.row = row;
    form.fieldDescription.clear();
}

OpenControls openControls(std::string_view type)
{
    OpenControls open;
    const auto ops = [&open](std::initializer_list<int> which) {
        // Operators are numbered from 1 and the flags from 0, so operator 7 sets operators[6].
        for (const int op : which) open.operators[static_cast<std::size_t>(op - 1)] = true;
    };
    if (type == "S") {
        open.text = true;
        // These sets match what the comparison can do: textual knows 1, 4 and 7, and ordered knows
        // 1 to 6. A type not listed opens nothing.
        ops({1, 4, 7});
    } else if (type == "N" || type == "D" || type == "T") {
        open.number = type == "N";
        open.date = type == "D";
        open.time = type == "T";
        ops({1, 2, 3, 4, 5, 6});
    } else if (type == "L") {
        open.logical = true;
        ops({1, 4});
    }
    return open;
}

void chooseConditionField(ConditionForm& form, const WRK6::Record& field)
{
    // The old value belonged to the old field's type, so a change clears it, even when the same
    // field is chosen again. The operator returns to 1, which every type in openControls admits; a
    // 7 left from a text would not suit a number. On an insert, what was entered stays.
    if (form.request == Request::Change) {
        form.row.STRVALUE.clear();
        form.row.NUMVALUE = Decimal::fromUnits(0, 4);
        form.row.DATVALUE = Date();
        form.row.TIMVALUE = Time();
        form.row.CONDOPER = 1;
        form.row.LOGVALUE = 0;
    }
    form.fieldDescription = std::string(clip(field.DESCRIPTION));
    form.fieldType = std::string(clip(field.FLDTYPE));
    form.row.FLDNUMB = field.FLDNUMB;
}

int saveCondition(DataContext& ctx, ConditionForm& form, AccessControl* access)
{
    const FormMember member = conditionMember();
    const WindowRights rights(access, member.rights);
    auto row = ctx.access<GUSER08B>();
    int rc = 0;
    if (form.request == Request::Insert) {
        // insertRecord is not handed the row, so the form's values must be in the table's buffer
        // before the call.
        row->clear();
        row.rec() = form.row;
        rc = insertRecord(ctx, member, rights);
    } else {
        // The stored row is fetched first to make it the current one, and the form's values are
        // then laid over it. asRead goes along so that a change made by another user since the
        // form opened is noticed.
        if (row->fetchRowid(form.rowid) != 0) {
            port(ctx).message(ErrorManager::lastError().text, "Warning", Icon::Exclamation, Button::Ok);
            return ErrorCode::NoRecord;
        }
        row.rec() = form.row;
        rc = changeRecord(ctx, member, rights, &form.asRead);
        // Told; the user decides anew over what the other user saved.
        if (rc == ErrorCode::ChangedByOther)
            if (auto again = openConditionForm(ctx, Request::Change, form.selection, form.rowid)) form = std::move(*again);
    }
    if (rc == 0) {
        // After a save the form holds the stored row, so a further change is compared with this
        // version and not with the one first read.
        form.rowid = row->currentRowid();
        form.asRead = row.rec();
    }
    return rc;
}

void closeConditionForm(DataContext& ctx, std::uint32_t selection)
{
    const std::vector<std::int64_t> rows = conditionRows(ctx, selection);
    if (rows.empty()) return;
    auto row = ctx.access<GUSER08B>();
    // One scope covers all the rows, so the operators are stored together or the run halts before
    // the commit.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, ConditionFormProcedure, 2, "GUSER08B");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool last = i + 1 == rows.size();
        common::haltOnFailure(ctx, row->fetchRowid(rows[i]), ConditionFormProcedure, last ? 2 : 3, "GUSER08B",
                              "Unable to Update Selection Criteria Table");
        // Only rows that already hold 1 are skipped; the last row is written every time. Operators
        // 3, 1, 1 become 1, 1, 3, which also settles the order after a condition was added in
        // between or the last one was deleted.
        if (!last && row.rec().BOOLOPER == 1) continue;
        row.rec().BOOLOPER = last ? 3 : 1;
        common::haltOnFailure(ctx, row->update(), ConditionFormProcedure, last ? 2 : 3, "GUSER08B",
                              "Unable to Update Selection Criteria Table");
    }
    common::commitOrHalt(scope, ctx, ConditionFormProcedure, 2, "GUSER08B");
}

}  // namespace vlk::udr
