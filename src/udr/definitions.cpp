/*
 * Turns a stored report layout or selection into resolved columns or criteria. The Load functions
 * read the stored rows in sequence, find the field and table of each, and pass them to makeColumn
 * or makeCriterion, which copy what is needed and resolve names to fields, functions and look-up
 * routes. A fault in a definition is kept in the result, to be raised on use or asked for through
 * definitionFault. The field handles must be bound to a DataContext before valueOf, textIn or the
 * PrimeLookUp functions can read through them.
 */
#include "udr/definitions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "common/errorhandler.h"
#include "dictionary/fieldregistry.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/reportcolumn.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::udr {

using namespace vlk::dict;

// The handler gets the procedure and step stored in the fault, so the message names the place the
// fault belongs to, even when it was found earlier, while the definition loaded.
void raise(DataContext& ctx, const Fault& fault)
{
    common::GLOBALERRORHANDLER(ctx, fault.procedure, fault.step, 1, -999, "",
                               fault.error, fault.message);
    throw ProcedureHalted(-999, fault.message);   // not reached: the handler halts
}

// An unknown name is no error here: the handle stays without a table, bind then gives it no
// buffer, and valueOf answers an empty text.
FieldHandle resolveField(std::string_view name)
{
    FieldHandle h;
    if (const auto found = resolveFieldName(name)) {
        h.table = found->table;
        h.field = found->field;
    }
    return h;
}

// Keeps a pointer to the context's table manager, so the context must outlive the handle's use,
// and a handle meant for another context must be bound again.
void bind(FieldHandle& handle, DataContext& ctx)
{
    handle.buffer = handle.table ? &ctx.manager(*handle.table) : nullptr;
}

FieldValue valueOf(const FieldHandle& handle)
{
    if (!handle.buffer) return FieldValue{std::string()};
    return getFieldValue(*handle.table, handle.buffer->record(), handle.field);
}

const std::string* textIn(const FieldHandle& handle)
{
    if (!handle.buffer) return nullptr;
    return fieldText(*handle.table, handle.buffer->record(), handle.field);
}

LookUpRoute routeLookUp(std::string_view related, std::string_view procedure)
{
    LookUpRoute route;
    const std::string_view text = clip(related);
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        route.fault = Fault{std::string(procedure), 1,
                            "The related table prefix & field name: " + std::string(text) + " does not have a \":\"",
                            ""};
        return route;
    }
    // Only the part before the colon counts, in capitals, without trailing blanks and at most 20
    // characters long: adamd:ANIMNUMB gives ADAMD. A prefix that has no look-up gives the step 2
    // fault.
    const std::string prefix(clip(upperAscii(text.substr(0, std::min<std::size_t>(colon, 20)))));
    route.lookUp = reportLookUp(prefix);
    if (!route.lookUp)
        route.fault = Fault{std::string(procedure), 2,
                            "The Prime Related Look-up Record function does not cater for a Table with Prefix: " + prefix,
                            ""};
    return route;
}

// The two ask different catalogue fields: a column looks up by EXPRELFLD, a criterion by RELFIELD.
// Both read the row, so it must be filled before they are asked.
bool ReportColumn::looksUp() const { return !clip(row.EXPRELFLD).empty(); }
bool Criterion::looksUp() const { return !clip(row.RELFIELD).empty(); }

namespace {

// The computed fields' groups as columns store them: the type each needs
// and the step of the fault when the column's type differs.
struct ColumnGroup {
    ComputedKind kind;
    char type;
    std::uint16_t step;
};

ColumnGroup columnGroup(ComputedField f)
{
    // Fields not named here fall to the default, whole numbers of type N with step 2, so a new
    // field of another kind needs its own case.
    switch (f) {
    case ComputedField::EstimatedInterLambing:
    case ComputedField::MastitisIncidents:
    case ComputedField::AgeInMonths: return {ComputedKind::Whole, 'N', 4};
    case ComputedField::BirthMass:
    case ComputedField::SemenPrice: return {ComputedKind::Decimal, 'N', 6};
    case ComputedField::VoluntaryWaitingEnd: return {ComputedKind::Date, 'D', 8};
    case ComputedField::ConceivedCode:
    case ComputedField::AgeInYears: return {ComputedKind::Text, 'S', 10};
    case ComputedField::Dummy: return {ComputedKind::None, ' ', 7};
    default: return {ComputedKind::Whole, 'N', 2};
    }
}

char typeOf(const std::string& fieldType) { return fieldType.empty() ? ' ' : fieldType[0]; }

Fault unknownFunction(std::string_view procedure, std::uint16_t step, std::string_view name)
{
    return Fault{std::string(procedure), step, "Unknown Calculated Field Function Name", std::string(clip(name))};
}

void resolveComputedColumn(ReportColumn& c)
{
    constexpr std::string_view procedure = "ExtCalculatedFieldReport";
    c.computed = computedFieldNamed(c.row.CFFNAME);
    if (!c.computed) {
        c.reachFault = unknownFunction(procedure, 11, c.row.CFFNAME);
        return;
    }
    const ColumnGroup g = columnGroup(*c.computed);
    // Dummy is a known name but no function, so it is caught before the type check; it gets its
    // own step, 7, where an unknown name gets 11.
    if (*c.computed == ComputedField::Dummy) {
        c.reachFault = unknownFunction(procedure, g.step, c.row.CFFNAME);
        return;
    }
    // With a wrong type the function is still known, so the fault goes in storeFault and not in
    // reachFault. AgeInYears on a column of type N gives step 10.
    if (typeOf(c.row.FLDTYPE) != g.type)
        c.storeFault = Fault{std::string(procedure), g.step, "Unknown Field Type", std::string(clip(c.row.FLDTYPE))};
}

// The texts of an operator a field's type does not admit, by the step of
// the selection's table of them.
struct OperatorFault {
    char type;
    std::uint8_t op;
    std::string_view error;
    std::string_view message;
};
// The place in the table is part of the result: operatorFault adds the index to the first step, so
// a row moved or put in between changes the steps told for others. A pair of type and operator
// without a row is allowed.
constexpr std::array<OperatorFault, 12> kOperatorFaults{{
    {'D', 7, "Substring Comparison not applicable to Date Fields", "Date"},
    {'L', 2, "Less than not applicable to Logical Fields", "Logical"},
    {'L', 3, "Greater than not applicable to Logical Fields", "Logical"},
    {'L', 5, "Less than or equal to not applicable to Logical Fields", "Logical"},
    {'L', 6, "Greater than or equal to not applicable to Logical Fields", "Logical"},
    {'L', 7, "Substring Comparison not applicable to Logical Fields", "Logical"},
    {'N', 7, "Substring Comparison not applicable to Numeric Fields", "Numeric"},
    {'S', 2, "Less than not applicable to String Fields", "String"},
    {'S', 3, "Greater than not applicable to String Fields", "String"},
    {'S', 5, "Less than or equal to not applicable to String Fields", "String"},
    {'S', 6, "Greater than or equal to not applicable to String Fields", "String"},
    {'T', 7, "Substring Comparison not applicable to Time Fields", "Time"},
}};

std::optional<Fault> operatorFault(char type, std::uint8_t op, std::string_view procedure, std::uint16_t firstStep = 1,
                                   std::string_view onlyType = {})
{
    for (std::size_t i = 0; i < kOperatorFaults.size(); ++i) {
        const OperatorFault& f = kOperatorFaults[i];
        if (f.type != type || f.op != op) continue;
        if (!onlyType.empty() && onlyType.find(type) == std::string_view::npos) continue;
        // With the default first step of 1, type S with operator 2 stands at index 7 and gives
        // step 8.
        return Fault{std::string(procedure), static_cast<std::uint16_t>(firstStep + i), std::string(f.error),
                     std::string(f.message)};
    }
    return std::nullopt;
}

// A computed criterion's group: the type it needs, the steps of its faults.
void resolveComputedCriterion(Criterion& c)
{
    constexpr std::string_view procedure = "ValidateCalculatedFields";
    c.computed = computedFieldNamed(c.row.CFFNAME);
    const char type = typeOf(c.row.FLDTYPE);
    const std::uint8_t op = c.row.CONDOPER;
    const auto fault = [&](std::uint16_t step, std::string_view error, std::string_view message) {
        c.compareFault = Fault{std::string(procedure), step, std::string(error), std::string(message)};
    };
    // AgeInYears can be a column but not a criterion, so it is turned away like an unknown name.
    // An empty `computed` must be caught here, as the switch below reads its value.
    if (!c.computed || *c.computed == ComputedField::AgeInYears) {
        c.reachFault = unknownFunction(procedure, 19, c.row.CFFNAME);
        return;
    }
    switch (*c.computed) {
    case ComputedField::Dummy: c.reachFault = unknownFunction(procedure, 10, c.row.CFFNAME); return;
    case ComputedField::VoluntaryWaitingEnd:
        // The type is tested before the operator, so a criterion wrong in both gets the type's
        // fault.
        if (type != 'D') fault(12, "Unknown Field Type", c.row.FLDTYPE);
        else if (op == 7) fault(11, "Substring Comparison not applicable to Date Fields", "Date");
        return;
    case ComputedField::ConceivedCode:
        if (type != 'S') fault(18, "Unknown Field Type", c.row.FLDTYPE);
        else if (const auto f = operatorFault('S', op, procedure, 7)) c.compareFault = f;
        return;
    default: break;
    }
    // Each numeric group has two steps in a row, the first for the substring test and the next for
    // a wrong type: 2 and 3 by default, 5 and 6 for the three whole-number fields named below, 8
    // and 9 for the decimals.
    std::uint16_t first = 2;
    if (*c.computed == ComputedField::AgeInMonths || *c.computed == ComputedField::MastitisIncidents ||
        *c.computed == ComputedField::EstimatedInterLambing)
        first = 5;
    else if (*c.computed == ComputedField::SemenPrice || *c.computed == ComputedField::BirthMass)
        first = 8;
    if (type != 'N') fault(first + 1, "Unknown Field Type", c.row.FLDTYPE);
    else if (op == 7) fault(first, "Substring Comparison not applicable to Numeric Fields", "Numeric");
}

}  // namespace

// The row is filled before anything is resolved from it, because looksUp and resolveComputedColumn
// read it. No fault is raised here, so one bad column does not stop the others from loading.
ReportColumn makeColumn(const GUSRD::Record& stored, const GDFLD::Record& field, const GDTAB::Record& table,
                        std::int16_t sequence)
{
    ReportColumn c;
    UdRepRow& r = c.row;
    r.SEQNUMB = sequence;
    r.FLDNUMB = stored.FLDNUMB;
    r.TABPREFIX = std::string(clip(table.TABPREFIX));
    r.FLDTYPE = std::string(clip(field.FLDTYPE));
    r.FIELDTYPE = std::string(clip(field.FIELDTYPE));
    r.PREFIXFIELD = std::string(clip(field.PREFIXFIELD));
    r.EXPRELFLD = std::string(clip(field.EXPRELFLD));
    r.CFFNAME = std::string(clip(field.CFFNAME));
    r.CFFPARAM = field.CFFPARAM;
    r.HEADLINE1 = stored.HEADLINE1;
    r.HEADLINE2 = stored.HEADLINE2;
    r.PICTURE = std::string(clip(stored.PICTURE));
    r.PRTWIDTH = stored.PRTWIDTH;
    r.SUMAVGFLD = std::string(clip(stored.SUMAVGFLD));
    r.SAPICTURE = std::string(clip(stored.SAPICTURE));
    r.SORTFIELD = stored.SORTFIELD;
    r.SORTPICTURE = std::string(clip(stored.SORTPICTURE));
    r.SORTWIDTH = stored.SORTWIDTH;

    c.picture = Picture::parse(r.PICTURE);
    c.sortPicture = Picture::parse(r.SORTPICTURE);
    c.own = resolveField(r.PREFIXFIELD);
    // A computed column stops here: it gets no statistic and no look-up, whatever EXPRELFLD holds.
    if (r.TABPREFIX == "ADCFF") {
        resolveComputedColumn(c);
        return c;
    }
    // A column of ADRAT needs a statistic. One of ADPED needs it only when it names a function and
    // has no EXPRELFLD; otherwise it is treated as a plain or looked-up column.
    const bool related = r.TABPREFIX == "ADRAT" || (r.TABPREFIX == "ADPED" && !c.looksUp() && !r.CFFNAME.empty());
    if (related) {
        c.statistic = statisticNamed(r.CFFNAME);
        if (!c.statistic)
            c.reachFault = Fault{"ExtRelatedAnimalFieldReport", 1, "Unknown Related Table Function Name", r.CFFNAME};
    }
    if (c.looksUp()) {
        LookUpRoute route = routeLookUp(r.EXPRELFLD, "PrimeLookUpRecordExport");
        c.lookUp = route.lookUp;
        // The first fault is kept: an unknown statistic found above is not replaced by a fault of
        // the route.
        if (!c.reachFault) c.reachFault = route.fault;
        c.shown = resolveField(r.EXPRELFLD);
    }
    return c;
}

Criterion makeCriterion(const GURSD::Record& stored, const GDFLD::Record& field, const GDTAB::Record& table,
                        std::uint8_t sequence)
{
    Criterion c;
    ScrtRow& r = c.row;
    r.SEQNUMB = sequence;
    r.FLDNUMB = stored.FLDNUMB;
    r.STRVALUE = std::string(clip(stored.STRVALUE));
    r.NUMVALUE = stored.NUMVALUE;
    r.DATVALUE = stored.DATVALUE;
    r.TIMVALUE = stored.TIMVALUE;
    r.LOGVALUE = stored.LOGVALUE;
    r.CONDOPER = stored.CONDOPER;
    r.BOOLOPER = stored.BOOLOPER;
    r.TABPREFIX = std::string(clip(table.TABPREFIX));
    r.FLDTYPE = std::string(clip(field.FLDTYPE));
    r.PREFIXFIELD = std::string(clip(field.PREFIXFIELD));
    r.RELFIELD = std::string(clip(field.RELFIELD));
    r.EXPRELFLD = std::string(clip(field.EXPRELFLD));
    r.CFFNAME = std::string(clip(field.CFFNAME));
    r.CFFPARAM = field.CFFPARAM;

    c.own = resolveField(r.PREFIXFIELD);
    if (r.TABPREFIX == "ADCFF") {
        // An empty CFFNAME is not a fault here: the criterion comes back with `computed` unset.
        if (!r.CFFNAME.empty()) resolveComputedCriterion(c);
        return c;
    }
    if (r.TABPREFIX == "ADRAT") {
        c.statistic = statisticNamed(r.CFFNAME);
        if (!c.statistic)
            c.reachFault = Fault{"ValidateRelaTableRecord", 2, "Unknown Related Table Function Name", r.CFFNAME};
    }
    if (c.looksUp()) {
        // Where a column uses one name for both, a criterion has two: RELFIELD gives the table to
        // look up and EXPRELFLD the related field.
        LookUpRoute route = routeLookUp(r.RELFIELD, "PrimeLookUpRecordSelect");
        c.lookUp = route.lookUp;
        if (!c.reachFault) c.reachFault = route.fault;
        c.related = resolveField(r.EXPRELFLD);
    }
    // This is set even beside a reachFault, which definitionFault then prefers. An L field with
    // operator 7 gives step 6, and the procedure named depends on whether the criterion looks up.
    c.compareFault = operatorFault(typeOf(r.FLDTYPE), r.CONDOPER,
                                   c.looksUp() ? "ValidatePrimaryLookUpRecord" : "ValidatePrimaryTableRecord");
    return c;
}

std::optional<Fault> definitionFault(const ReportColumn& column)
{
    return column.reachFault ? column.reachFault : column.storeFault;
}

std::optional<Fault> definitionFault(const Criterion& criterion)
{
    return criterion.reachFault ? criterion.reachFault : criterion.compareFault;
}

namespace {

// A definition's warning, told with no read lock held (a caller may read the
// definitions under one).
void warnOfDefinition(DataContext& ctx, const std::string& text)
{
    ctx.db().endOpenRead();
    ctx.errors().port().notify(text, "Warning", Icon::Exclamation);
}

// The catalogued field and table of a stored row into their buffers; false
// (told) when either is gone.
bool catalogued(DataContext& ctx, std::uint32_t fieldNumber, std::string_view row)
{
    // On success both buffers keep the records found, and the Load functions take them from there,
    // so they must do so before these aliases are read again.
    auto field = ctx.access<GDATA00D>();
    auto table = ctx.access<GDATA00C>();
    field->clear();
    field.rec().FLDNUMB = fieldNumber;
    bool found = field->fetch(GDFLD::FLDNUMBERK) == 0;
    if (found) {
        table->clear();
        table.rec().TABNUMB = field.rec().TABNUMB;
        found = table->fetch(GDTAB::TABNUMBK) == 0;
    }
    if (!found)
        warnOfDefinition(ctx, std::string(row) + " names field number " + std::to_string(fieldNumber) +
                                  ", which the Field Definitions no longer hold.\rIt is left out of the report.");
    return found;
}

// A field that holds the internal number of a code or of another animal (a
// lamb's status, its sire) prints what that number stands for, as its own
// look-up row ("... - Code", "... - Identity") does: the number means nothing
// to a reader. The column keeps its place, width and headings.
void showsWhatItNumbers(DataContext& ctx, GDFLD::Record& field, GUSRD::Record& column)
{
    if (!clip(field.EXPRELFLD).empty() || !clip(field.CFFNAME).empty()) return;
    auto sibling = ctx.access<GDFIELDS>();
    sibling->clear();
    sibling.rec().TABNUMB = field.TABNUMB;
    // The look-up row is found by name within the same table: a field named STATUS is paired with
    // STATUS.CODE.
    sibling.rec().FLDNAME = std::string(clip(field.FLDNAME)) + ".CODE";
    const int rc = sibling->fetch(GDFLDZ::TABNUMBFLDNAMEK);
    // No such row means that the field is shown as it is, so the column stays unchanged; another
    // failure of the read halts.
    if (rc == ErrorCode::NoRecord) return;
    if (rc != 0) {
        common::haltOnFailedRead(sibling.manager(), "LoadUserDefReportColumns", 1, rc,
                                 "Unable to Read Table Field Definition record");
        return;
    }
    const GDFLD::Record& shown = sibling.rec();
    if (clip(shown.EXPRELFLD).empty()) return;
    // The field takes over the sibling's look-up, types and picture, but PREFIXFIELD stays its
    // own, as that holds the number the look-up starts from.
    field.EXPRELFLD = shown.EXPRELFLD;
    field.FLDTYPE = shown.FLDTYPE;
    field.FIELDTYPE = shown.FIELDTYPE;
    column.PICTURE = shown.PICTURE;
    if (column.SORTFIELD != 0) column.SORTPICTURE = shown.PICTURE;
}

// A flock number is 1 to 65535: 0 is none (an aborted lamb has no progeny's
// flock) and prints blank, as the forms show it, whatever the column's picture.
void showsNoFlockBlank(const GDFLD::Record& field, GUSRD::Record& column)
{
    if (clip(field.FIELDTYPE) != "USHORT" || !namesFlockNumber(clip(field.FLDNAME))) return;
    // The b is added only to a number picture that parses and does not blank zeros yet, so it is
    // not added twice and an unreadable picture stays as stored.
    const std::optional<Picture> picture = Picture::parse(clip(column.PICTURE));
    if (picture && picture->kind() == PictureKind::Number && !picture->blankZero())
        column.PICTURE = std::string(clip(column.PICTURE)) + "b";
}

}  // namespace

std::vector<ReportColumn> LoadUserDefReportColumns(DataContext& ctx, const GUSRH::Record& layout)
{
    std::vector<ReportColumn> columns;
    auto stored = ctx.access<GUSER07B>();
    stored->clear();
    stored.rec().REPNUMB = layout.REPNUMB;
    stored->setRange(GUSRD::REPSEQNUMBK, 1);
    // The rows are gathered first, so the walk over the stored table is finished before a warning
    // can end the open read.
    std::vector<GUSRD::Record> rows;
    while (stored->next() == 0) rows.push_back(stored.rec());
    for (const GUSRD::Record& row : rows) {
        const std::string named = "Column " + std::to_string(row.SEQNUMB) + " of the Report Layout " +
                                  std::string(clip(layout.REPIDEN));
        if (!catalogued(ctx, row.FLDNUMB, named)) continue;
        // Copies, because the next two calls change them for this report; the buffer and the
        // stored row stay as read. showsWhatItNumbers goes first, since it can replace the
        // FIELDTYPE and PICTURE that showsNoFlockBlank tests.
        GDFLD::Record field = ctx.access<GDATA00D>().rec();
        GUSRD::Record column = row;
        showsWhatItNumbers(ctx, field, column);
        showsNoFlockBlank(field, column);
        // Columns are numbered by what has been kept: if the second of three rows is left out, the
        // third becomes column 2, while a warning gives the stored number.
        columns.push_back(
            makeColumn(column, field, ctx.access<GDATA00C>().rec(), static_cast<std::int16_t>(columns.size() + 1)));
    }
    if (columns.empty())
        warnOfDefinition(ctx, "There is not any Report Layout Definition Records for: " +
                                  std::string(clip(layout.REPIDEN)));
    return columns;
}

std::vector<Criterion> LoadUserDefSelections(DataContext& ctx, const GURSH::Record& selection)
{
    std::vector<Criterion> criteria;
    auto stored = ctx.access<GUSER08B>();
    stored->clear();
    stored.rec().SELNUMB = selection.SELNUMB;
    stored->setRange(GURSD::SELSEQNUMBK, 1);
    std::vector<GURSD::Record> rows;
    while (stored->next() == 0) rows.push_back(stored.rec());
    for (const GURSD::Record& row : rows) {
        const std::string named = "Condition " + std::to_string(row.SEQNUMB) + " of the Selection " +
                                  std::string(clip(selection.SELIDEN));
        if (!catalogued(ctx, row.FLDNUMB, named)) continue;
        // The catalogue buffers are passed as they are, with no copies, since nothing here changes
        // the field for a criterion.
        criteria.push_back(makeCriterion(row, ctx.access<GDATA00D>().rec(), ctx.access<GDATA00C>().rec(),
                                         static_cast<std::uint8_t>(criteria.size() + 1)));
    }
    // Also told when rows exist but none could be used; the caller then gets an empty list.
    if (criteria.empty())
        warnOfDefinition(ctx, "There is not any Selection Criteria Detail Records for: " +
                                  std::string(clip(selection.SELIDEN)));
    return criteria;
}

// Must run before the columns are read, and again for another context. A column without a look-up
// has no table in `shown` and simply gets a null buffer.
void bind(std::vector<ReportColumn>& columns, DataContext& ctx)
{
    for (ReportColumn& c : columns) {
        bind(c.own, ctx);
        bind(c.shown, ctx);
    }
}

void bind(std::vector<Criterion>& criteria, DataContext& ctx)
{
    for (Criterion& c : criteria) {
        bind(c.own, ctx);
        bind(c.related, ctx);
    }
}

bool PrimeLookUpRecordExport(DataContext& ctx, const ReportColumn& column)
{
    // A fault kept from loading is raised here, so a column that cannot be reached halts when its
    // look-up is asked for.
    if (column.reachFault) raise(ctx, *column.reachFault);
    // A column with no route gives false without a read. `own` must be bound first, as its value
    // is what the look-up starts from.
    return column.lookUp && primeLookUp(ctx, *column.lookUp, valueOf(column.own));
}

bool PrimeLookUpRecordSelect(DataContext& ctx, const Criterion& criterion)
{
    if (criterion.reachFault) raise(ctx, *criterion.reachFault);
    return criterion.lookUp && primeLookUp(ctx, *criterion.lookUp, valueOf(criterion.own));
}

}  // namespace vlk::udr
