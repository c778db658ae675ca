// The catalogue of tables and fields that the user-defined reports read
// (GDATA00C, GDATA00D): the rules of its forms without windows, and the one
// way a name stored in it reaches a field of the program.
//
// A report evaluates the names the catalogue stores (PREFIXFIELD, RELFIELD,
// EXPRELFLD): they are checked when saved and later resolved only through
// resolveFieldName, a fixed map of the fields the program declares. Nothing
// stored in the catalogue is ever made into SQL text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/fieldregistry.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/tabledecl.h"

namespace vlk::codes {

// A field of a declared table or alias, named "PREFIX:FIELD", and the one way
// a stored name reaches it (dictionary/fieldregistry.h).
using KnownField = dict::FieldRef;
using dict::resolveFieldName;

// The fifteen type words a field definition may carry, and the class each
// gives ('D' 'L' 'N' 'S' 'T' 'U'); 0 for any other word (compared exactly).
char typeClassOf(std::string_view typeWord);
// The warning that lists the valid words.
std::string fieldTypeWarning();

inline constexpr std::string_view MissingRelatedField = "There is not a Field Definition record with the entered Prefix/Name";
inline constexpr std::string_view SameTableRelatedField = "Fields in the same table are not allowed to reference each other";
inline constexpr std::string_view SumOfNonNumber = "Only Numerical Fields can be Averaged or Summed";
inline constexpr std::string_view UnknownFieldName = "The Prefix/Name is not a Field of a Table of this program";
inline constexpr std::string_view AliasNameTaken = "There is already a Table with the Alias Name";
inline constexpr std::string_view AliasPrefixTaken = "There is already a Table with the Alias Prefix";
inline constexpr std::string_view UnknownAlias = "The Alias Name and Prefix are not those of an Alias of this Table in this program";

// The table-and-field name a field form stores (PREFIXFIELD): blank, or a
// field the program knows; the warning otherwise.
std::optional<std::string> checkFieldName(std::string_view name);
// A related field or related export field of a field of table `tableNumber`:
// blank, or a field definition of another table whose name the program
// knows; the warning otherwise.
std::optional<std::string> checkRelatedField(DataContext& ctx, std::string_view name, std::uint32_t tableNumber);
// Sum or average only for a number.
std::optional<std::string> checkSumAverage(std::string_view flag, std::string_view typeClass);

inline constexpr std::string_view UnknownComputedField = "The Calculated Field Function Name is not the name of a Computed Report Field";

// The computed-field function a column calls (CFFNAME): blank, or a name as
// the computed report fields are named (upper-case letters, digits and "_",
// beginning with a letter), which a report looks up in its own fixed list and
// never runs as text; the warning otherwise.
std::optional<std::string> checkComputedFieldName(std::string_view name);

// What a new field definition takes from what was typed: a blank class from
// a valid type word, a blank prefix-and-field name from the owning table's
// prefix and the field name.
void completeNewField(void* record, std::string_view tablePrefix);
// "PREFIX:FIELD" of a field of the table with `tablePrefix`.
std::string prefixAndField(std::string_view tablePrefix, std::string_view fieldName);

// Whether a report column, a selection line or a data-dictionary link names
// the field; a read that fails counts as in use.
bool fieldInUse(DataContext& ctx, std::uint32_t fieldNumber);

// How many field definitions table `tableNumber` holds and the sum of their
// print widths, shown under the field list.
struct FieldTotals {
    std::int64_t fields = 0;
    std::int64_t width = 0;
};
FieldTotals fieldTotals(DataContext& ctx, std::uint32_t tableNumber);

// The entries of the alias form.
struct AliasEntries {
    std::string name;
    std::string prefix;
    std::uint8_t type = 0;
    std::string description;
};

// The table the alias form adds an alias of, its values as the entries
// start; nullopt, after the warning (AliasBaseUnreadable, a line break and
// the read's error text), when it cannot be read.
std::optional<AliasEntries> aliasBase(DataContext& ctx, std::uint32_t baseNumber);
inline constexpr std::string_view AliasBaseUnreadable = "Unable to read Table Definition Record:";

// What adding an alias came to: the warning that refused it (nothing was
// written), or the new table's number. A failed read or write ends the
// procedure (ProcedureHalted) with nothing kept.
struct AliasOutcome {
    std::optional<std::string> warning;
    std::uint32_t tableNumber = 0;
};

// Adds table `baseNumber`'s alias as a table of the catalogue with a copy of
// each of its fields under the alias prefix, numbered in one write scope.
// The alias must be one the program declares for that table, since a report
// reads its fields by the prefix.
AliasOutcome addAlias(DataContext& ctx, std::uint32_t baseNumber, const AliasEntries& alias);

// The catalogue's tables and fields as members of the form kit: their tables
// and how their numbers are taken.
FormMember tableDefinitionMember();
FormMember fieldDefinitionMember();

// Sets the mark of every table in one write scope, or of the table `rowid`;
// a failure ends the procedure.
void markAllTables(DataContext& ctx, bool marked);
void markTable(DataContext& ctx, std::int64_t rowid, bool marked);
// Turns the mark of the table `rowid` over.
void toggleTableMark(DataContext& ctx, std::int64_t rowid);

inline constexpr std::string_view CatalogueBrowse = "BrwTableDefinitions";
inline constexpr std::string_view AliasForm = "UpdAliasDefinitions";
// The imports from a dictionary text file, started by the browse's two Import buttons.
inline constexpr std::string_view ImpTablesProcedure = "ImpTables";
inline constexpr std::string_view ImpFieldsProcedure = "ImpFields";

}  // namespace vlk::codes
