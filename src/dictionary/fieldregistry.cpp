/*
 * Turns stored names into declarations through two maps that are built from allTables() on first
 * use and only read afterwards. Both lookups clip and upper-case the name before searching, just
 * as the build upper-cases its keys, so the two sides must go on folding alike.
 */
#include "dictionary/fieldregistry.h"

#include <map>
#include <string>

#include "dictionary/catalogue.h"
#include "runtime/fixedstring.h"

namespace vlk::dict {
namespace {

// Every "PREFIX:FIELD" and every prefix of the declarations, built once.
struct Registry {
    std::map<std::string, FieldRef, std::less<>> fields;
    std::map<std::string, const TableDecl*, std::less<>> prefixes;
};

const Registry& registry()
{
    static const Registry built = [] {
        Registry r;
        for (const TableDecl* table : allTables()) {
            const std::string prefix = upperAscii(table->prefix);
            // emplace keeps the first entry should a prefix come up again.
            r.prefixes.emplace(prefix, table);
            for (std::size_t f = 0; f < table->fields.size(); ++f)
                r.fields.emplace(prefix + ":" + upperAscii(table->fields[f].name), FieldRef{table, static_cast<int>(f)});
        }
        return r;
    }();
    return built;
}

}  // namespace

std::optional<FieldRef> resolveFieldName(std::string_view name)
{
    const auto& fields = registry().fields;
    const auto found = fields.find(upperAscii(clip(name)));
    if (found == fields.end()) return std::nullopt;
    return found->second;
}

const TableDecl* tableOfPrefix(std::string_view prefix)
{
    const auto& prefixes = registry().prefixes;
    const auto found = prefixes.find(upperAscii(clip(prefix)));
    return found == prefixes.end() ? nullptr : found->second;
}

}  // namespace vlk::dict
