/*
 * Checks the entries of the catalogue forms, fills gaps in a new field, adds alias tables and sets
 * the marks on tables. The check functions answer nullopt for an acceptable entry and the warning
 * text otherwise, and write nothing. The functions that write open a WriteScope first and keep
 * their work only by reaching commitOrHalt; an earlier return leaves the stored rows as they were.
 * Record buffers are shared through the DataContext, so several reads go through the aliases
 * GDTABLES and GDFIELDS, or save and restore the buffer, to leave a form's record alone.
 */
#include "codes/catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/errorhandler.h"
#include "dictionary/catalogue.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA08B.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER08B.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::codes {
namespace {

using namespace vlk::dict;

struct TypeWord {
    std::string_view word;
    char typeClass;
};
// The order counts: fieldTypeWarning lists the words in this order and breaks the line by
// position. The array size is fixed at 15, so a new word needs a new size too.
constexpr std::array<TypeWord, 15> kTypeWords{{
    {"SHORT", 'N'}, {"USHORT", 'N'}, {"LONG", 'N'}, {"ULONG", 'N'}, {"REAL", 'N'},
    {"SREAL", 'N'}, {"DECIMAL", 'N'}, {"STRING", 'S'}, {"CSTRING", 'S'}, {"PSTRING", 'S'},
    {"MEMO", 'S'}, {"DATE", 'D'}, {"TIME", 'T'}, {"BYTE", 'L'}, {"UNKNOWN", 'U'},
}};

}  // namespace

char typeClassOf(std::string_view typeWord)
{
    // The comparison is exact, so "DECIMAL" gives 'N' while "decimal" or a word with trailing
    // blanks gives 0. Callers clip the word first.
    for (const TypeWord& t : kTypeWords)
        if (t.word == typeWord) return t.typeClass;
    return 0;
}

std::string fieldTypeWarning()
{
    std::string text = "The Valid Field Types are:\r";
    for (std::size_t i = 0; i < kTypeWords.size(); ++i) {
        text += '"';
        text += kTypeWords[i].word;
        text += '"';
        // Index 6 is DECIMAL, the last of the number words, so the second line of the message
        // starts with STRING. A word inserted before it moves the break. The last word gets no
        // separator.
        if (i == 6) text += ",\r";
        else if (i + 1 < kTypeWords.size()) text += ", ";
    }
    return text;
}

std::optional<std::string> checkFieldName(std::string_view name)
{
    if (clip(name).empty() || resolveFieldName(name)) return std::nullopt;
    return std::string(UnknownFieldName);
}

// The order of the tests decides which warning is told: first that the catalogue holds the name,
// then that it belongs to another table, and last that the program declares it. A name the program
// knows but the catalogue lacks is therefore refused as missing.
std::optional<std::string> checkRelatedField(DataContext& ctx, std::string_view name, std::uint32_t tableNumber)
{
    if (clip(name).empty()) return std::nullopt;
    auto other = ctx.access<GDFIELDS>();
    other->clear();
    other.rec().PREFIXFIELD = upperAscii(clip(name));
    if (other->fetch(GDFLDZ::PREFIXFIELDK) != 0) return std::string(MissingRelatedField);
    if (other.rec().TABNUMB == tableNumber) return std::string(SameTableRelatedField);
    return checkFieldName(name);
}

// Only the flags "S" and "A" are tested; with another flag, or a blank one, a field of whatever
// class passes.
std::optional<std::string> checkSumAverage(std::string_view flag, std::string_view typeClass)
{
    if ((flag == "S" || flag == "A") && typeClass != "N") return std::string(SumOfNonNumber);
    return std::nullopt;
}

std::optional<std::string> checkComputedFieldName(std::string_view name)
{
    const std::string_view text = clip(name);
    if (text.empty()) return std::nullopt;
    // The first character must be an upper-case letter, which the loop alone would not ensure:
    // "SUM_1" passes, while "1SUM", "_SUM" and "Sum" are refused. The casts to unsigned char are
    // needed because isupper and isdigit are undefined for negative char values.
    bool wellFormed = std::isupper(static_cast<unsigned char>(text.front())) != 0;
    for (const char c : text)
        wellFormed = wellFormed
                     && (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_');
    if (wellFormed) return std::nullopt;
    return std::string(UnknownComputedField);
}

std::string prefixAndField(std::string_view tablePrefix, std::string_view fieldName)
{
    return std::string(clip(tablePrefix)) + ":" + std::string(clip(fieldName));
}

void completeNewField(void* record, std::string_view tablePrefix)
{
    // The pointer must be to a GDFLD::Record, as the cast is not checked. Values already typed are
    // kept. With FIELDTYPE "DATE" and a blank FLDTYPE the class becomes "D"; an unknown type word
    // leaves it blank.
    auto& r = *static_cast<GDFLD::Record*>(record);
    if (clip(r.FLDTYPE).empty())
        if (const char typeClass = typeClassOf(clip(r.FIELDTYPE)); typeClass != 0) r.FLDTYPE = std::string(1, typeClass);
    if (clip(r.PREFIXFIELD).empty() && !clip(r.FLDNAME).empty())
        r.PREFIXFIELD = prefixAndField(tablePrefix, clip(r.FLDNAME));
}

namespace {

// Whether a row of `Table` names the field by `key`; its buffer is left as it was.
template <class Table>
bool namesField(DataContext& ctx, KeyId key, std::uint32_t fieldNumber)
{
    auto t = ctx.access<Table>();
    // The state is saved before clear, because the same buffer may be holding the record of a
    // caller or a form, and is put back once the answer is known.
    const TableState saved = t->saveState();
    t->clear();
    t.rec().FLDNUMB = fieldNumber;
    const int rc = t->fetch(key);
    t->restoreState(saved);
    return rc != ErrorCode::NoRecord;
}

}  // namespace

bool fieldInUse(DataContext& ctx, std::uint32_t fieldNumber)
{
    // The search stops at the first table that names the field. These are the same three tables
    // that fieldDefinitionMember lists as references; a new table that names fields belongs in
    // both places.
    return namesField<GUSER07B>(ctx, GUSRD::FLDNUMBK, fieldNumber) || namesField<GUSER08B>(ctx, GURSD::FLDNUMBK, fieldNumber)
           || namesField<GDATA08B>(ctx, GDDSD::FLDNUMBK, fieldNumber);
}

std::optional<AliasEntries> aliasBase(DataContext& ctx, std::uint32_t baseNumber)
{
    auto table = ctx.access<GDTABLES>();
    table->clear();
    table.rec().TABNUMB = baseNumber;
    if (const int rc = table->fetch(GDTABZ::TABNUMBK); rc != 0) {
        ctx.errors().port().message(std::string(AliasBaseUnreadable) + "\r" + common::readErrorText(ctx, rc), "Warning",
                                    Icon::Exclamation, Button::Ok);
        return std::nullopt;
    }
    const auto& r = table.rec();
    return AliasEntries{std::string(clip(r.TABNAME)), std::string(clip(r.TABPREFIX)), r.TABTYPE,
                        std::string(clip(r.TABDESC))};
}

// Steps told to the error handler: 1 for reading and numbering the table, 2 for inserting it, 3
// for reading and numbering fields, 4 for inserting fields and for the commit.
AliasOutcome addAlias(DataContext& ctx, std::uint32_t baseNumber, const AliasEntries& alias)
{
    const std::string name = upperAscii(clip(alias.name));
    const std::string prefix = upperAscii(clip(alias.prefix));
    auto tables = ctx.access<GDTABLES>();
    auto fields = ctx.access<GDFIELDS>();
    auto& procedure = AliasForm;

    // The scope opens before the name and prefix are looked up, so that the checks, the numbering
    // and the inserts belong to one write. The refusals below return without a commit.
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    tables->clear();
    tables.rec().TABNUMB = baseNumber;
    common::fetchOrHalt(tables.manager(), GDTABZ::TABNUMBK, procedure, 1, "Unable to read GDTables Table");
    // Copied out now, since the next clear empties the buffer that holds it.
    const std::string baseLabel(clip(tables.rec().TABNAME));

    tables->clear();
    tables.rec().TABNAME = name;
    if (tables->fetch(GDTABZ::TABNAMEK) == 0) return {std::string(AliasNameTaken)};
    tables->clear();
    tables.rec().TABPREFIX = prefix;
    if (tables->fetch(GDTABZ::TABPREFIXK) == 0) return {std::string(AliasPrefixTaken)};
    // Reports read the alias's fields by its prefix: only a declared alias of
    // this very table has them.
    const TableDecl* declared = findTable(name);
    // Three things must hold: the program declares the name, it is an alias of this base table,
    // and its prefix is the one entered. Labels and prefixes are compared in upper case.
    if (!declared || !declared->aliasOf || upperAscii(declared->aliasOf->label) != upperAscii(baseLabel)
        || upperAscii(declared->prefix) != prefix)
        return {std::string(UnknownAlias)};

    // The numbers are taken here, inside the write; a failed read ends the
    // procedure at its step.
    const auto haltAt = [](std::uint16_t step) {
        // Replaces the member's way of handling a failed number read, so that the failure is told
        // under the alias form's name and step instead of the member's own procedure.
        return [step](DataContext& c, const FormMember& m, int rc) {
            common::haltOnFailedRead(c.manager(*m.numberAlias), AliasForm, step, rc, m.numberReadMessage);
        };
    };
    FormMember tableMember = tableDefinitionMember();
    tableMember.numberFailure = haltAt(1);
    FormMember fieldMember = fieldDefinitionMember();
    fieldMember.numberFailure = haltAt(3);
    const auto nextTable = nextNumber(ctx, tableMember);
    const auto nextField = nextNumber(ctx, fieldMember);
    if (!nextTable || !nextField) return {tableMember.numberReadMessage};
    const auto number = static_cast<std::uint32_t>(*nextTable);
    // Only the first field number is asked for; the loop counts on from it. If it is 501, three
    // copied fields get 501, 502 and 503.
    auto fieldNumber = static_cast<std::uint32_t>(*nextField);

    tables->clear();
    tables.rec().TABNUMB = number;
    tables.rec().TABNAME = name;
    tables.rec().TABPREFIX = prefix;
    tables.rec().TABDESC = alias.description;
    tables.rec().TABTYPE = alias.type;
    if (const int rc = tables->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 2, 1, rc, "GDATA00C", ErrorManager::lastError().text,
                                   "Unable to Add new Alias Table record");

    // The base fields are walked through GDATA00D while the copies are inserted through GDFIELDS.
    // With one buffer for both, the clear before each insert would wipe the row being copied and
    // the position of the walk.
    auto base = ctx.access<GDATA00D>();
    base->clear();
    base.rec().TABNUMB = baseNumber;
    base->setRange(GDFLD::TABNUMBFLDNAMEK, 1);
    int rc = 0;
    while ((rc = base->next()) == 0) {
        fields->clear();
        auto& f = fields.rec();
        const auto& b = base.rec();
        f.TABNUMB = number;
        f.FLDNUMB = fieldNumber++;
        f.FLDNAME = b.FLDNAME;
        f.FLDTYPE = b.FLDTYPE;
        f.FIELDTYPE = b.FIELDTYPE;
        f.FLDSTATUS = b.FLDSTATUS;
        f.DESCRIPTION = b.DESCRIPTION;
        f.HEADLINE1 = b.HEADLINE1;
        f.HEADLINE2 = b.HEADLINE2;
        f.PRTWIDTH = b.PRTWIDTH;
        f.PICTURE = b.PICTURE;
        f.SUMAVGFLD = b.SUMAVGFLD;
        f.RELFIELD = b.RELFIELD;
        f.EXPRELFLD = b.EXPRELFLD;
        // This name is built anew with the alias prefix, while RELFIELD and EXPRELFLD are copied
        // unchanged and so still name the fields that the base's fields relate to.
        f.PREFIXFIELD = prefix + ":" + std::string(clip(b.FLDNAME));
        if (const int added = fields->tryInsert(); added != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 4, 1, added, "GDATA00D", ErrorManager::lastError().text,
                                       "Unable to Add Alias Field record");
    }
    // NoRecord is the normal end of the range; another code means the copy is incomplete and ends
    // the procedure before the commit.
    if (rc != ErrorCode::NoRecord) common::haltOnFailedRead(base.manager(), procedure, 3, rc, "Unable to read GDFields Table");
    common::commitOrHalt(scope, ctx, procedure, 4, "GDATA00C,GDATA00D");
    return {std::nullopt, number};
}

FieldTotals fieldTotals(DataContext& ctx, std::uint32_t tableNumber)
{
    // Through the alias: the field list's own buffer may hold a form's record.
    auto fields = ctx.access<GDFIELDS>();
    fields->clear();
    fields.rec().TABNUMB = tableNumber;
    fields->setRange(GDFLDZ::TABNUMBFLDNAMEK, 1);
    // Both totals start at 0, which is the answer for a table without fields. Two fields of widths
    // 10 and 8 give 2 and 18.
    FieldTotals totals;
    while (fields->next() == 0) {
        ++totals.fields;
        totals.width += fields.rec().PRTWIDTH;
    }
    return totals;
}

// Marking reports steps 1 and 2, unmarking 4 and 5; markTable uses 3 and 6, and toggleTableMark 7,
// so an error tells which action failed.
void markAllTables(DataContext& ctx, bool marked)
{
    auto tables = ctx.access<GDATA00C>();
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, CatalogueBrowse, marked ? 1 : 4, "GDATA00C");
    tables->clear();
    tables->setOrder(GDTAB::TABNUMBK);
    int rc = 0;
    while ((rc = tables->next()) == 0) {
        // Rows that already have the wanted mark are not written again. The walk runs along the
        // table number, which the update leaves unchanged, so it keeps its place.
        if ((tables.rec().TABSELECT != 0) == marked) continue;
        tables.rec().TABSELECT = marked ? 1 : 0;
        if (const int put = tables->tryUpdate(); put != 0)
            common::GLOBALERRORHANDLER(ctx, CatalogueBrowse, marked ? 2 : 5, 1, put, "GDATA00C",
                                       ErrorManager::lastError().text, "Unable to Update Table Definition record");
    }
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(tables.manager(), CatalogueBrowse, marked ? 2 : 5, rc,
                                 "Unable to Update Table Definition record");
    common::commitOrHalt(scope, ctx, CatalogueBrowse, marked ? 2 : 5, "GDATA00C");
}

namespace {

// An empty `marked` turns the stored mark over; otherwise its value is written.
void writeMark(DataContext& ctx, std::int64_t rowid, std::optional<bool> marked, std::uint16_t step)
{
    auto tables = ctx.access<GDATA00C>();
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, CatalogueBrowse, step, "GDATA00C");
    if (const int rc = tables->fetchRowid(rowid); rc != 0) {
        if (rc == ErrorCode::NoRecord) return;  // deleted meanwhile: nothing to mark
        common::haltOnFailedRead(tables.manager(), CatalogueBrowse, step, rc, "Unable to Update Table Definition record");
    }
    // The flip starts from the row just read inside the scope, not from what a browse shows: a
    // stored 1 becomes 0, and 0 becomes 1.
    tables.rec().TABSELECT = marked ? (*marked ? 1 : 0) : (tables.rec().TABSELECT ? 0 : 1);
    if (const int put = tables->tryUpdate(); put != 0)
        common::GLOBALERRORHANDLER(ctx, CatalogueBrowse, step, 1, put, "GDATA00C", ErrorManager::lastError().text,
                                   "Unable to Update Table Definition record");
    common::commitOrHalt(scope, ctx, CatalogueBrowse, step, "GDATA00C");
}

}  // namespace

void markTable(DataContext& ctx, std::int64_t rowid, bool marked)
{
    writeMark(ctx, rowid, marked, marked ? 3 : 6);
}

void toggleTableMark(DataContext& ctx, std::int64_t rowid)
{
    writeMark(ctx, rowid, std::nullopt, 7);
}

// Numbers are looked up through the alias GDTABLES, apart from the GDATA00C buffer that holds the
// record being entered. The member is returned by value, so addAlias can set its own failure
// handler on its copy.
FormMember tableDefinitionMember()
{
    FormMember m;
    m.table = &GDATA00C::decl();
    m.procedure = "UpdTableDefinitions";
    m.numberAlias = &GDTABLES::decl();
    m.numberKey = GDTABZ::TABNUMBK;
    m.numberField = GDTAB::TABNUMB;
    m.numberReadMessage = "Unable to read GDTables Table";
    return m;
}

FormMember fieldDefinitionMember()
{
    FormMember m;
    m.table = &GDATA00D::decl();
    m.procedure = "UpdFieldDefinitions";
    m.numberAlias = &GDFIELDS::decl();
    m.numberKey = GDFLDZ::FLDNUMBERK;
    m.numberField = GDFLD::FLDNUMB;
    m.numberReadMessage = "Unable to read GDFields Table";
    // A field that a report column, a selection line or a link names stays.
    m.references = {
        {&GUSER07B::decl(), GUSRD::FLDNUMBK, GDFLD::FLDNUMB,
         "The Field Definition is Referenced in the User Report Columns table"},
        {&GUSER08B::decl(), GURSD::FLDNUMBK, GDFLD::FLDNUMB,
         "The Field Definition is Referenced in the Selection Criteria table"},
        {&GDATA08B::decl(), GDDSD::FLDNUMBK, GDFLD::FLDNUMB,
         "The Field Definition is Referenced in the ISO Data Dictionary Link table"},
    };
    return m;
}

}  // namespace vlk::codes
