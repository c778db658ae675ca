// What vlk_dictgen knows about a dictionary: the declarations as written
// (names and line numbers, filled by the parser) and what they resolve to
// (indices and tables, filled by the checker for the emitter).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/tabledecl.h"

namespace vlk::dictgen {

struct Table;

// A field or key name as written, with its prefix (if any) taken apart.
struct NameRef {
    std::string prefix;  // empty when written without one
    std::string name;
    int line = 0;
};

struct Field {
    std::string name;
    std::string writtenPrefix;
    FieldType type = FieldType::BYTE;
    std::uint32_t size = 0;  // one element
    int digits = 0;
    int places = 0;
    int dims = 0;  // array dimensions written: 0, 1 or 2
    std::uint32_t dim1 = 1;
    std::uint32_t dim2 = 1;
    std::optional<std::uint64_t> givenOffset;
    std::uint32_t offset = 0;  // computed
    std::string description;
    std::string group;  // the group it belongs to, or empty; set by the checker
    int line = 0;

    bool isText() const { return type == FieldType::STRING || type == FieldType::CSTRING; }
    std::uint64_t totalSize() const { return std::uint64_t{size} * dim1 * dim2; }
};

struct Memo {
    std::string name;
    std::string writtenPrefix;
    std::uint32_t size = 0;
    int line = 0;
};

struct Component {
    NameRef field;
    bool descending = false;
    int index = -1;
};

struct Key {
    std::string name;
    std::string writtenPrefix;
    KeyKind kind = KeyKind::Duplicates;
    bool optional = false;
    bool autoNumber = false;
    std::string description;
    std::vector<Component> components;
    int line = 0;
};

// A main table or one of its aliases, as something a check or relation names.
struct Target {
    const Table* table = nullptr;  // the main table, whose keys and fields apply
    std::string label;             // what was named: the main label or an alias's
};

struct Check {
    NameRef field;
    CheckKind kind = CheckKind::InList;
    std::string list;
    std::string low;
    std::string high;
    std::string message;
    std::string otherLabel;     // exists
    NameRef otherKey;           // exists
    std::vector<NameRef> from;  // exists
    int line = 0;

    int fieldIndex = -1;
    Target other;
    int otherKeyIndex = -1;
    std::vector<std::pair<int, int>> links;  // (field, component)
};

struct Link {
    NameRef parent;
    NameRef child;
    int parentIndex = -1;
    int childIndex = -1;
};

struct Relation {
    std::string of;  // an alias of this table, or empty for the table itself
    std::string childLabel;
    NameRef childKey;
    RelationRule onUpdate = RelationRule::None;
    RelationRule onDelete = RelationRule::None;
    std::vector<Link> links;
    int line = 0;

    Target child;
    int childKeyIndex = -1;
};

// Fields that the system names together as PREFIX:GROUP:FIELD.
struct Group {
    std::string name;
    std::vector<NameRef> fields;
    int line = 0;
};

struct Alias {
    std::string label;
    std::string prefix;
    int line = 0;
};

struct Table {
    std::string path;      // as given on the command line, for messages
    std::string fileName;  // "ADATA01A.vdd"
    std::vector<std::string> comment;  // the file's leading comment lines, without their '#'
    std::string label;
    std::string prefix;
    std::uint64_t size = 0;
    Location location = Location::Data;
    FileArray fileArray = FileArray::None;
    std::uint32_t fileEntry = 0;
    bool create = true;
    bool exclusive = false;
    int line = 0;

    std::vector<Field> fields;
    std::vector<Memo> memos;
    std::vector<Key> keys;
    std::vector<Check> checks;
    std::vector<Alias> aliases;
    std::vector<Relation> relations;
    std::vector<Group> groups;
};

struct Dictionary {
    std::vector<std::unique_ptr<Table>> tables;  // sorted by label once checked
};

}  // namespace vlk::dictgen
