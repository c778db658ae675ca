/*
 * Validates a parsed dictionary and writes the resolved positions into it, so that later steps can
 * work with indices instead of names. Checker::run gathers labels into targets_, then passes over
 * the tables twice: first for layout, keys and groups, then for checks, relations and generated
 * names. Errors go to the shared Diagnostics and checking carries on, with -1 standing for a field
 * or key that did not resolve. Sorting comes last.
 */
#include "dictionary/gen/checker.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "dictionary/gen/names.h"

namespace vlk::dictgen {
namespace {

// Whatever is not text counts as a number here, so linked fields need only agree on being text or
// not; their widths are not compared.
bool isNumeric(const Field& f) { return !f.isText(); }

// Where a label or prefix was first seen, so that a clash can point back to it.
struct Declared {
    const Table* table;
    int line;
};

// Meant for one run per dictionary: checkChecks appends to each check's links, and checkGroups
// takes a group name already on a field for an earlier claim.
class Checker {
public:
    Checker(Dictionary& dictionary, Diagnostics& diagnostics) : dictionary_(dictionary), diagnostics_(diagnostics) {}

    void run()
    {
        collectLabels();
        // Keys of every table resolve first: checks and relations use other tables' keys.
        for (auto& table : dictionary_.tables) {
            checkLayout(*table);
            checkKeys(*table);
            checkGroups(*table);
        }
        for (auto& table : dictionary_.tables) {
            checkChecks(*table);
            checkRelations(*table);
            checkGeneratedNames(*table);
        }
        // The elements are pointers, so sorting moves no Table and the addresses kept in the
        // resolved targets stay valid.
        std::sort(dictionary_.tables.begin(), dictionary_.tables.end(),
                  [](const auto& a, const auto& b) { return folded(a->label) < folded(b->label); });
    }

private:
    void error(const Table& t, int line, const std::string& message) { diagnostics_.error(t.path, line, message); }

    // Labels and prefixes of every file share one namespace: each is an SQL
    // table or a C++ name beside all the others.
    void collectLabels()
    {
        std::map<std::string, Declared> names;
        // Names are compared folded, so two labels that differ only in case clash, and so does a
        // prefix that equals its own table's label.
        auto declare = [&](const Table& t, const std::string& name, const char* what, int line) {
            const auto [it, fresh] = names.emplace(folded(name), Declared{&t, line});
            if (!fresh)
                error(t, line,
                      std::string(what) + " " + name + " is already declared at " + it->second.table->fileName + ":"
                          + std::to_string(it->second.line));
        };
        for (auto& table : dictionary_.tables) {
            const Table& t = *table;
            // The comparison is exact, case included: label HERD needs HERD.vdd, and herd.vdd is
            // reported.
            if (t.fileName != t.label + ".vdd")
                error(t, t.line,
                      "the file of table " + t.label + " must be named " + t.label + ".vdd, not " + t.fileName);
            declare(t, t.label, "label", t.line);
            declare(t, t.prefix, "prefix", t.line);
            // Keyed by the label as written, unlike the folded names above, so a reference has to
            // repeat the label's exact case.
            targets_.emplace(t.label, Target{&t, t.label});
            for (const auto& a : t.aliases) {
                declare(t, a.label, "label", a.line);
                declare(t, a.prefix, "prefix", a.line);
                // An alias leads to the main table's fields and keys but keeps its own label,
                // which the emitter writes as the name of the declaration.
                targets_.emplace(a.label, Target{&t, a.label});
            }
        }
    }

    // A prefix written before a name must be that of the table or one of its aliases.
    bool prefixOk(const Table& t, const std::string& prefix, int line, const Table& reporter)
    {
        // An empty prefix means that the name was written without one.
        if (prefix.empty() || prefix == t.prefix) return true;
        for (const auto& a : t.aliases) {
            if (a.prefix == prefix) return true;
        }
        error(reporter, line,
              "prefix " + prefix + " belongs neither to " + t.label + " (" + t.prefix + ") nor to one of its aliases");
        return false;
    }

    // Gives each field its byte offset by adding up the sizes in declaration order, and holds any
    // written offset and the declared record size against that sum. Fields of 4, 2 and 8 bytes get
    // the offsets 0, 4 and 6 and need a declared size of 14.
    void checkLayout(Table& t)
    {
        if (t.fields.empty()) error(t, t.line, "table " + t.label + " has no fields");
        std::map<std::string, int> columns;  // fields and memos are both columns
        auto column = [&](const std::string& name, const char* what, int line) {
            const auto [it, fresh] = columns.emplace(folded(name), line);
            if (!fresh)
                error(t, line,
                      "duplicate " + std::string(what) + " name " + name + " (first declared on line "
                          + std::to_string(it->second) + ")");
        };
        std::uint64_t running = 0;
        for (auto& f : t.fields) {
            prefixOk(t, f.writtenPrefix, f.line, t);
            column(f.name, "field", f.line);
            // Multiplied in 64 bits so that large dimensions cannot wrap to a small product: 256
            // by 255 gives 65280 and passes, 256 by 256 gives 65536 and is reported.
            if (std::uint64_t{f.dim1} * f.dim2 > std::numeric_limits<std::uint16_t>::max())
                error(t, f.line, "array " + f.name + " has more than 65535 elements");
            if (f.givenOffset && *f.givenOffset != running)
                error(t, f.line,
                      "field " + f.name + " is declared at @" + std::to_string(*f.givenOffset)
                          + " but the fields before it take " + std::to_string(running) + " bytes");
            // The clamp keeps the cast to 32 bits from wrapping a huge sum to a small offset.
            f.offset =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(running, std::numeric_limits<std::uint32_t>::max()));
            running += f.totalSize();
        }
        // A table without fields was reported above, so its size is not compared as well.
        if (!t.fields.empty() && running != t.size)
            error(t, t.line,
                  "the field sizes add up to " + std::to_string(running) + " bytes, not the declared size "
                      + std::to_string(t.size));
        for (const auto& m : t.memos) {
            prefixOk(t, m.writtenPrefix, m.line, t);
            column(m.name, "memo", m.line);
        }
    }

    // The index of field `ref` of table `t`, or -1 after reporting it.
    int field(const Table& t, const NameRef& ref, const Table& reporter, const std::string& role)
    {
        // `reporter` is the table whose file holds the reference, so the error points there even
        // when the field is looked for in another table.
        if (!prefixOk(t, ref.prefix, ref.line, reporter)) return -1;
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            if (t.fields[i].name == ref.name) return static_cast<int>(i);
        }
        error(reporter, ref.line, role + " " + ref.name + " is not a field of " + t.label);
        return -1;
    }

    // As field(), for keys: the position in t.keys, or -1 after reporting it against the file of
    // `reporter`.
    int key(const Table& t, const NameRef& ref, const Table& reporter)
    {
        if (!prefixOk(t, ref.prefix, ref.line, reporter)) return -1;
        for (std::size_t i = 0; i < t.keys.size(); ++i) {
            if (t.keys[i].name == ref.name) return static_cast<int>(i);
        }
        error(reporter, ref.line, "key " + ref.name + " is not a key of " + t.label);
        return -1;
    }

    // Returns null after reporting an unknown label. The pointer leads into targets_, which
    // collectLabels has filled and nothing changes later.
    const Target* target(const Table& reporter, const std::string& label, int line)
    {
        const auto it = targets_.find(label);
        if (it != targets_.end()) return &it->second;
        error(reporter, line, "unknown table " + label);
        return nullptr;
    }

    // Resolves the components of every key to field indices and allows one primary key at most. An
    // unresolved component keeps -1, which matches no resolved child field when checkRelations
    // compares them.
    void checkKeys(Table& t)
    {
        std::map<std::string, int> names;
        const Key* primary = nullptr;
        for (auto& k : t.keys) {
            prefixOk(t, k.writtenPrefix, k.line, t);
            const auto [it, fresh] = names.emplace(folded(k.name), k.line);
            if (!fresh)
                error(t, k.line,
                      "duplicate key name " + k.name + " (first declared on line " + std::to_string(it->second) + ")");
            if (k.kind == KeyKind::Primary) {
                if (primary)
                    error(t, k.line,
                          "key " + k.name + " is a second primary key; " + primary->name + " on line "
                              + std::to_string(primary->line) + " is the first");
                else primary = &k;
            }
            for (auto& c : k.components) c.index = field(t, c.field, t, "key " + k.name + ": component");
        }
    }

    // Writes the group's name into each of its fields, which is where the emitter takes it from. A
    // field has room for one group: a second claim is reported and the first stays, also when one
    // group lists the same field twice.
    void checkGroups(Table& t)
    {
        std::map<std::string, int> names;
        for (const auto& g : t.groups) {
            const auto [it, fresh] = names.emplace(folded(g.name), g.line);
            if (!fresh)
                error(t, g.line,
                      "duplicate group name " + g.name + " (first declared on line " + std::to_string(it->second) + ")");
            for (const auto& ref : g.fields) {
                const int f = field(t, ref, t, "group " + g.name + ":");
                if (f < 0) continue;
                std::string& group = t.fields[static_cast<std::size_t>(f)].group;
                if (!group.empty())
                    error(t, g.line, "field " + ref.name + " is already in group " + group);
                else
                    group = g.name;
            }
        }
    }

    // Resolves the checked field and, for Exists checks, the other table, its key and the links
    // that tell which field fills which key component. With A and B in 'from', the links are
    // (index of A, 0) and (index of B, 1); without 'from', the checked field alone fills component
    // 0.
    void checkChecks(Table& t)
    {
        std::map<int, int> checked;  // field -> line of its check
        for (auto& c : t.checks) {
            c.fieldIndex = field(t, c.field, t, "checked field");
            if (c.fieldIndex >= 0) {
                const auto [it, fresh] = checked.emplace(c.fieldIndex, c.line);
                if (!fresh)
                    error(t, c.line,
                          "field " + c.field.name + " already has a check, on line " + std::to_string(it->second));
            }
            // The other kinds refer to no other table, so nothing is left to resolve.
            if (c.kind != CheckKind::Exists) continue;
            const Target* other = target(t, c.otherLabel, c.line);
            if (!other) continue;
            c.other = *other;
            c.otherKeyIndex = key(*other->table, c.otherKey, t);
            if (c.otherKeyIndex < 0) continue;
            const Key& k = other->table->keys[static_cast<std::size_t>(c.otherKeyIndex)];
            if (c.from.empty()) {
                if (c.fieldIndex >= 0) c.links.emplace_back(c.fieldIndex, 0);
                continue;
            }
            // Fewer fields than components are accepted and fill the leading ones.
            if (c.from.size() > k.components.size()) {
                error(t, c.line,
                      "'from' lists " + std::to_string(c.from.size()) + " fields but key " + k.name + " of "
                          + other->table->label + " has " + std::to_string(k.components.size()) + " components");
                continue;
            }
            bool checkedFieldCopied = false;
            for (std::size_t i = 0; i < c.from.size(); ++i) {
                const int f = field(t, c.from[i], t, "'from' field");
                if (f < 0) continue;
                checkedFieldCopied = checkedFieldCopied || f == c.fieldIndex;
                c.links.emplace_back(f, static_cast<int>(i));
            }
            // Judged only when every 'from' field resolved, so that one misspelled name does not
            // bring a second error about the same list.
            if (c.fieldIndex >= 0 && c.links.size() == c.from.size() && !checkedFieldCopied)
                error(t, c.line, "the checked field " + c.field.name + " is not among the 'from' fields");
        }
    }

    // Resolves the child table, its key and the linked fields, then requires the links to follow
    // the leading components of the child key. For a child key over A, B and C, links to A, or to
    // A then B, pass; B alone, or B then A, is reported.
    void checkRelations(Table& t)
    {
        for (auto& r : t.relations) {
            if (!r.of.empty()) {
                const bool ours =
                    std::any_of(t.aliases.begin(), t.aliases.end(), [&](const Alias& a) { return a.label == r.of; });
                // Resolution goes on after this error, so that other mistakes in the relation show
                // up in the same run.
                if (!ours) error(t, r.line, "relation of " + r.of + ": " + r.of + " is not an alias of " + t.label);
            }
            const Target* child = target(t, r.childLabel, r.line);
            if (!child) continue;
            r.child = *child;
            const Table& c = *child->table;
            r.childKeyIndex = key(c, r.childKey, t);
            bool resolved = r.childKeyIndex >= 0;
            for (auto& l : r.links) {
                l.parentIndex = field(t, l.parent, t, "link field");
                l.childIndex = field(c, l.child, t, "link field");
                if (l.parentIndex < 0 || l.childIndex < 0) {
                    // The remaining links are still looked at, but the order test below is skipped
                    // because it needs every index.
                    resolved = false;
                    continue;
                }
                const Field& pf = t.fields[static_cast<std::size_t>(l.parentIndex)];
                const Field& cf = c.fields[static_cast<std::size_t>(l.childIndex)];
                if (isNumeric(pf) != isNumeric(cf))
                    error(t, r.line,
                          "link " + pf.name + "=" + cf.name + " joins a " + (isNumeric(pf) ? "number" : "text")
                              + " to a " + (isNumeric(cf) ? "number" : "text"));
            }
            if (!resolved) continue;
            const Key& k = c.keys[static_cast<std::size_t>(r.childKeyIndex)];
            // Too many links start the test as false, which also keeps the loop from reading past
            // the last component.
            bool leading = r.links.size() <= k.components.size();
            for (std::size_t i = 0; leading && i < r.links.size(); ++i)
                leading = k.components[i].index == r.links[i].childIndex;
            if (!leading) {
                std::string components;
                for (const auto& comp : k.components) components += (components.empty() ? "" : " ") + comp.field.name;
                error(t, r.line,
                      "the leading components of " + c.label + " key " + k.name + " (" + components
                          + ") are not the linked child fields in link order");
            }
        }
    }

    // Fields, keys and memos become names in one C++ namespace per prefix,
    // beside its Record.
    void checkGeneratedNames(const Table& t)
    {
        // Maps each generated identifier to whatever claimed it first. It starts with Record, so a
        // field that would take that name is reported.
        std::map<std::string, std::string> owners{{"Record", "the record struct"}};
        // Fields and memos share a set because checkLayout compares them as columns of one table.
        // Keys have their own, so a key named like a field still reaches the clash test.
        std::set<std::string> seenColumns;
        std::set<std::string> seenKeys;
        auto claim = [&](const std::string& name, const std::string& what, int line, std::set<std::string>& seen) {
            // A repeated name of the same kind was reported as a duplicate already.
            if (!seen.insert(folded(name)).second) return;
            const std::string id = cppName(name);
            const std::string owner = what + " " + name;
            const auto [it, fresh] = owners.emplace(id, owner);
            if (!fresh)
                error(t, line,
                      owner + " clashes with " + it->second + " as " + t.prefix + "::" + id + " in the generated code");
        };
        for (const auto& f : t.fields) claim(f.name, "field", f.line, seenColumns);
        for (const auto& k : t.keys) claim(k.name, "key", k.line, seenKeys);
        for (const auto& m : t.memos) claim(m.name, "memo", m.line, seenColumns);
    }

    Dictionary& dictionary_;
    Diagnostics& diagnostics_;
    // Main tables and aliases by label; the values point into dictionary_.
    std::map<std::string, Target> targets_;
};

}  // namespace

// The result covers all that `diagnostics` holds, so errors put there before the call make it
// false too.
bool checkDictionary(Dictionary& dictionary, Diagnostics& diagnostics)
{
    Checker(dictionary, diagnostics).run();
    return diagnostics.empty();
}

}  // namespace vlk::dictgen
