// Copying what one ISO data dictionary holds into another that exists: the
// destination chosen by code and version, and the copy of its user tables,
// field types, units, table groups and items, each under a new internal
// number, the items re-pointed to the destination's copies.
//
// The destination's old contents go inside the copy's own transaction, so a
// copy that is cancelled or refused leaves both dictionaries as they were.
// The link copy and the code-table copy choose their destination the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/tabledecl.h"

namespace vlk::codes {

inline constexpr std::string_view DestinationMissing = "Unable to Locate Destination Dictionary record";
inline constexpr std::string_view DestinationIsSource =
    "The Destination and Source Dictionaries\r       cannot be the same Dictionary";

struct Destination {
    enum class Outcome { Blank, Missing, IsSource, Found };
    Outcome outcome = Outcome::Blank;
    std::uint32_t number = 0;
    std::string description;
};

// The dictionary of that code and version, when it is not `source`.
Destination findDestination(DataContext& ctx, std::uint32_t source, std::string_view code, std::string_view version);

// The kinds of record a dictionary holds, in the order they are asked about and copied.
enum class DictionaryKind { UserTables, FieldTypes, Units, TableGroups, Items };

// The kinds of which the dictionary already holds at least one record.
std::vector<DictionaryKind> heldKinds(DataContext& ctx, std::uint32_t dictionary);
// "There is already ... records ..." for the kind.
std::string removalQuestion(DictionaryKind kind);

// What a copy came to: done, or refused with the warning to show (nothing
// written then).
struct CopyOutcome {
    bool copied = false;
    std::string refusal;
};

// Removes whatever the destination holds of the five kinds (the code rows
// of its user tables with them), then copies the source's, all in one
// transaction. Refused, with nothing changed, while a link of the catalogue
// still names one of the destination's items. `progress` is told 1 to 5 as
// the kinds are copied. A failed read or write ends the procedure through the
// error handler, rolled back.
CopyOutcome copyDictionary(DataContext& ctx, std::uint32_t source, std::uint32_t destination,
                           const std::function<void(int)>& progress = {});

// Where a read of the copies that fails ends the procedure.
struct ReadFailure {
    std::string_view procedure;
    std::uint16_t step = 0;
    std::string_view message;
};

// The rowids of the records of `table` whose first component of `key` is
// `value`, in the key's order; a table that cannot be read ends the procedure.
std::vector<std::int64_t> rowidsWith(TableManager& table, KeyId key, std::int64_t value, const ReadFailure& failure);

// Those records themselves, each as a record of the table.
template <class Tag>
std::vector<typename Tag::Record> recordsWith(DataContext& ctx, KeyId key, std::int64_t value,
                                              const ReadFailure& failure)
{
    auto table = ctx.access<Tag>();
    std::vector<typename Tag::Record> rows;
    for (const std::int64_t rowid : rowidsWith(table.manager(), key, value, failure)) {
        if (table->fetchRowid(rowid) == 0) rows.push_back(table.rec());
    }
    return rows;
}

}  // namespace vlk::codes
