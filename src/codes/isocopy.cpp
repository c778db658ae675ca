/*
 * Replaces one dictionary's user tables, field types, units, table groups and items with copies of
 * another's. A caller first resolves the destination with findDestination, then can use heldKinds
 * and removalQuestion to ask about records already there, because copyDictionary removes them
 * without asking. Removal and copy run in one write scope, and tablesOf gives the shared routines
 * the table, key and failure steps of each kind. Each copyKind returns a map from old to new
 * numbers; the items are copied last so that their links can be rewritten through those maps.
 */
#include "codes/isocopy.h"

#include "codes/isodictionary.h"

#include <map>
#include <optional>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08A.h"
#include "dictionary/generated/GDATA08B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

constexpr std::string_view Procedure = IsoCopyProcedure;

// How each kind is kept: its member (table, numbering alias and number),
// its key by dictionary and the first step of its copy's failures.
struct KindTables {
    FormMember member;
    KeyId byDictionary;
    // Each kind takes three consecutive steps: user tables are read at 11, numbered at 12 and
    // added at 13, so field types begin at 14.
    std::uint16_t firstCopyStep;   // starting the copy; the number read and the add follow

    const TableDecl* table() const { return member.table; }
    const TableDecl* alias() const { return member.numberAlias; }
    FieldId number() const { return member.numberField; }
};

KindTables tablesOf(DictionaryKind kind)
{
    switch (kind) {
    case DictionaryKind::UserTables: return {isoUserTableMember(), GDUSR::DICTNUMBUTCODEK, 11};
    case DictionaryKind::FieldTypes: return {isoFieldTypeMember(), GDTYP::DICTNUMBTYPECODEK, 14};
    case DictionaryKind::Units: return {isoUnitMember(), GDUNT::DICTNUMBUNITCODEK, 17};
    case DictionaryKind::TableGroups: return {isoTableGroupMember(), GDTGR::DICTNUMBTABGROUPK, 20};
    case DictionaryKind::Items: break;
    }
    // Items leave the switch by their break and land here, as would a value outside the
    // enumeration.
    return {isoItemMember(), GDITM::DICTDDINUMBK, 23};
}

// The order in which heldKinds reports. copyDictionary copies in this same order but removes in
// the reverse one, and spells both out itself, so a new kind must be added there too.
constexpr DictionaryKind AllKinds[] = {DictionaryKind::UserTables, DictionaryKind::FieldTypes, DictionaryKind::Units,
                                      DictionaryKind::TableGroups, DictionaryKind::Items};

// The highest number of the whole table plus one, read inside the copy's scope.
std::int64_t nextNumberOf(DataContext& ctx, const KindTables& kind)
{
    // Changed on a local copy, so the failure handler set here stays out of the caller's
    // KindTables.
    FormMember member = kind.member;
    // The step is captured by value and moved on by one, which gives 12 for user tables and 24 for
    // items.
    member.numberFailure = [step = kind.firstCopyStep](DataContext& c, const FormMember& m, int code) {
        common::GLOBALERRORHANDLER(c, Procedure, static_cast<std::uint16_t>(step + 1), 1, code, m.numberAlias->label,
                                   common::readErrorText(c, code), "Unable to Read Last Record");
    };
    return nextNumber(ctx, member).value_or(0);
}

void addOrHalt(DataContext& ctx, TableManager& alias, std::uint16_t step)
{
    // Adds whatever the alias's record buffer holds, so the caller must have filled it first.
    if (const int rc = alias.tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, Procedure, step, 1, rc, alias.decl().label, common::readErrorText(ctx, rc),
                                   "Unable to Add new User Table Description record");
}

// Copies the source's records of one kind under new numbers; `fill` sets the
// new record from the source's (the numbers and dictionary are set after).
// The source's numbers mapped to the new ones.
template <class Tag, class Alias>
std::map<std::int64_t, std::int64_t> copyKind(DataContext& ctx, DictionaryKind kind, std::uint32_t source,
                                              std::uint32_t destination,
                                              const std::function<void(typename Tag::Record&)>& adjust)
{
    // The kind must match Tag and Alias: t.table() describes the layout by which the row's memory
    // is read and written below, and nothing checks that the two agree.
    const KindTables t = tablesOf(kind);
    const ReadFailure failure{Procedure, t.firstCopyStep, "Unable to Read Source records"};
    std::map<std::int64_t, std::int64_t> numbers;
    auto alias = ctx.access<Alias>();
    for (typename Tag::Record row : recordsWith<Tag>(ctx, t.byDictionary, source, failure)) {
        // Taken before the row is overwritten, since the old number is the key by which links find
        // the copy.
        const std::int64_t was = std::get<std::int64_t>(elementSqlValue(*t.table(), &row, t.number().index, 0));
        // Read again for each row, because every add raises the highest number: with 40 as the
        // highest, the first copy takes 41 and the second 42.
        const std::int64_t number = nextNumberOf(ctx, t);
        row.DICTNUMB = destination;
        setElementFromSql(*t.table(), &row, t.number().index, 0, SqlValue(number));
        // Runs on a row that already has its new number and dictionary, while its other fields
        // still hold the source's values.
        if (adjust) adjust(row);
        alias->clear();
        alias.rec() = row;
        addOrHalt(ctx, alias.manager(), static_cast<std::uint16_t>(t.firstCopyStep + 2));
        numbers[was] = number;
    }
    return numbers;
}

// A link of the source re-pointed to the destination's copy; 0, and a link
// to nothing the source holds, stay 0.
template <class Number>
Number repointed(const std::map<std::int64_t, std::int64_t>& numbers, Number link)
{
    // With 7 mapped to 41, a link of 7 becomes 41, while a link of 9 that has no entry becomes 0.
    const auto it = numbers.find(static_cast<std::int64_t>(link));
    return it == numbers.end() ? Number{0} : static_cast<Number>(it->second);
}

// The first link of the catalogue that names one of the dictionary's items:
// its item number and subset code, or nothing.
std::optional<std::pair<std::string, std::string>> linkedItem(DataContext& ctx, std::uint32_t dictionary)
{
    const ReadFailure failure{Procedure, 2, "Unable to Read Data Item records"};
    auto links = ctx.access<GDATA08B>();
    auto subsets = ctx.access<GDDSLH99>();
    for (const GDITM::Record& item : recordsWith<GDATA07B>(ctx, GDITM::DICTDDINUMBK, dictionary, failure)) {
        links->clear();
        links.rec().DDINUMBER = item.DDINUMBER;
        if (links->fetch(GDDSD::DDINUMBERK) != 0) continue;
        subsets->clear();
        subsets.rec().DDSNUMB = links.rec().DDSNUMB;
        // A link whose subset cannot be fetched still counts and still blocks the copy; only the
        // subset code is left blank.
        const bool named = subsets->fetch(GDDSHZ::DDSNUMBK) == 0;
        return std::pair{std::string(clip(item.DDINUMB)), named ? std::string(clip(subsets.rec().DDSUBSET)) : ""};
    }
    return std::nullopt;
}

// Deletes the dictionary's records of the kind through the relation rules
// (a user table takes its code rows with it); the code of the first refusal.
int removeKind(DataContext& ctx, DictionaryKind kind, std::uint32_t dictionary)
{
    const KindTables t = tablesOf(kind);
    TableManager& table = ctx.manager(*t.table());
    const ReadFailure failure{Procedure, 1, "Unable to Read Destination records"};
    // The row ids are gathered before the first delete, so removing rows does not disturb the
    // walk.
    for (const std::int64_t rowid : rowidsWith(table, t.byDictionary, dictionary, failure)) {
        if (const int rc = table.fetchRowid(rowid); rc != 0) return rc;
        // Rows deleted before a refusal are not restored here; the caller has to roll its scope
        // back.
        if (const int rc = ctx.relation(*t.table()).remove(); rc != 0) return rc;
    }
    return 0;
}

}  // namespace

std::vector<std::int64_t> rowidsWith(TableManager& table, KeyId key, std::int64_t value, const ReadFailure& failure)
{
    return common::rowidsOrHalt(table, key.index, {SqlValue(value)}, failure.procedure, failure.step, failure.message);
}

Destination findDestination(DataContext& ctx, std::uint32_t source, std::string_view code, std::string_view version)
{
    Destination d;
    // A blank code returns the default outcome without a lookup.
    if (trimmed(code).empty()) return d;
    auto dictionaries = ctx.access<GDDICT99>();
    dictionaries->clear();
    dictionaries.rec().DICTCODE = std::string(code);
    dictionaries.rec().DICTVER = std::string(version);
    // Code and version are looked up together, so a known code with another version is Missing.
    if (dictionaries->fetch(GDDICZ::DICTCODEVERK) != 0) {
        d.outcome = Destination::Outcome::Missing;
        return d;
    }
    // Told apart from Found because removing the destination's records would then remove the
    // source's own. Number and description are filled for Found alone.
    if (dictionaries.rec().DICTNUMB == source) {
        d.outcome = Destination::Outcome::IsSource;
        return d;
    }
    d.outcome = Destination::Outcome::Found;
    d.number = dictionaries.rec().DICTNUMB;
    d.description = std::string(clip(dictionaries.rec().DICTDESC));
    return d;
}

std::vector<DictionaryKind> heldKinds(DataContext& ctx, std::uint32_t dictionary)
{
    std::vector<DictionaryKind> held;
    for (const DictionaryKind kind : AllKinds) {
        const KindTables t = tablesOf(kind);
        const ReadFailure failure{Procedure, 1, "Unable to Read Destination records"};
        // One row is enough for the kind to be listed, and it is listed once however many there
        // are.
        if (!rowidsWith(ctx.manager(*t.alias()), t.byDictionary, dictionary, failure).empty()) held.push_back(kind);
    }
    return held;
}

std::string removalQuestion(DictionaryKind kind)
{
    const char* what = "Data Item";
    switch (kind) {
    case DictionaryKind::UserTables: what = "User Table"; break;
    case DictionaryKind::FieldTypes: what = "Field Type"; break;
    case DictionaryKind::Units: what = "Unit Definition"; break;
    case DictionaryKind::TableGroups: what = "Table Group"; break;
    case DictionaryKind::Items: break;
    }
    return std::string("There is already ") + what +
           " records\rfor the Destination Dictionary\r\rCan these records be removed?";
}

CopyOutcome copyDictionary(DataContext& ctx, std::uint32_t source, std::uint32_t destination,
                           const std::function<void(int)>& progress)
{
    CopyOutcome outcome;
    // Returns without setting a refusal, which tells this case from a blocked removal. Equal
    // numbers must stop here, or the removal below would delete the very records to be copied.
    if (destination == 0 || destination == source) return outcome;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, Procedure, 1, "GDUSER99,GDTYPE99,GDUNIT99,GDTGRP99,GDITEM99");

    // An item a link of the catalogue still names cannot go, and nothing goes then.
    if (const auto linked = linkedItem(ctx, destination)) {
        // Nothing has been removed yet, so this only closes the scope before the refusal is
        // returned.
        scope.rollback();
        outcome.refusal = "The Data Item " + linked->first + " of the Destination Dictionary\ris linked to the " +
                          "catalogue in the Subset " + linked->second +
                          ".\r\rRemove those links first: nothing was removed or copied.";
        return outcome;
    }
    // Items first: the other kinds hold them back while they are there.
    for (const DictionaryKind kind : {DictionaryKind::Items, DictionaryKind::TableGroups, DictionaryKind::Units,
                                      DictionaryKind::FieldTypes, DictionaryKind::UserTables}) {
        // One refusal undoes the earlier kinds too: if the units refuse, the rollback brings back
        // the items and table groups already removed.
        if (removeKind(ctx, kind, destination) != 0) {
            scope.rollback();
            outcome.refusal = "The records of the Destination Dictionary could not be removed.\r\r"
                              "Nothing was removed or copied.";
            return outcome;
        }
    }

    // Steps 1 to 5 are told before each kind is copied; the removal and the commit report none.
    const auto tell = [&](int step) {
        if (progress) progress(step);
    };
    tell(1);
    const auto userTables = copyKind<GDATA07F, GDUSER99>(ctx, DictionaryKind::UserTables, source, destination, {});
    tell(2);
    const auto types = copyKind<GDATA07E, GDTYPE99>(ctx, DictionaryKind::FieldTypes, source, destination, {});
    tell(3);
    const auto units = copyKind<GDATA07D, GDUNIT99>(ctx, DictionaryKind::Units, source, destination, {});
    tell(4);
    const auto groups = copyKind<GDATA07C, GDTGRP99>(ctx, DictionaryKind::TableGroups, source, destination, {});
    tell(5);
    // The four maps must be complete before this call. The items' own map is dropped, as no later
    // copy here links to items.
    copyKind<GDATA07B, GDITEM99>(ctx, DictionaryKind::Items, source, destination, [&](GDITM::Record& item) {
        // The item still carries the source's link here: if it names group 3 and that group was
        // copied as 58, it is stored with 58.
        item.DDTGNUMB = repointed(groups, item.DDTGNUMB);
        item.DDUDNUMB = repointed(units, item.DDUDNUMB);
        item.DDFTNUMB = repointed(types, item.DDFTNUMB);
        item.DDUTNUMB = repointed(userTables, item.DDUTNUMB);
    });
    common::commitOrHalt(scope, ctx, Procedure, 25, "GDUSER99,GDTYPE99,GDUNIT99,GDTGRP99,GDITEM99");
    // Set once the commit has returned, so a caller never sees it for a copy still open.
    outcome.copied = true;
    return outcome;
}

}  // namespace vlk::codes
