// The shape of a table declaration as the engine reads it.
//
// Declarations are written once, as data, in the dictionary's declaration
// files; the dictionary generator turns each into a constant TableDecl plus a
// typed record struct. Everything here is constant-initialised, so
// declarations may point at each other across translation units without
// any start-up ordering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vlk {

// Compile-time names of a table's fields, keys and memos: the generated
// ADAMD::ANIMNUMB is a FieldId, ADAMD::ANIMNUMBK a KeyId.
struct FieldId {
    int index;
};
struct KeyId {
    int index;
};
struct MemoId {
    int index;
};

enum class FieldType : std::uint8_t {
    BYTE = 1,
    SHORT = 2,
    USHORT = 3,
    DATE = 4,
    TIME = 5,
    LONG = 6,
    ULONG = 7,
    SREAL = 8,
    REAL = 9,
    DECIMAL = 10,
    BFLOAT4 = 11,
    STRING = 18,
    CSTRING = 19,
};

struct FieldDecl {
    std::string_view name;          // without the prefix: "ANIMNUMB"
    FieldType type;
    std::uint16_t size;             // bytes of one element in the old record
    std::uint8_t digits;            // DECIMAL: total digits
    std::uint8_t places;            // DECIMAL: digits after the point
    std::uint16_t dim1;             // array dimensions; 1 for a plain field
    std::uint16_t dim2;
    std::uint32_t offset;           // in the old record
    std::string_view description;   // what a check message calls the field
    std::string_view group;         // "ARR" of SDFLT:ARR:SELFILCAT; empty when in none

    constexpr int elements() const { return dim1 * dim2; }
    // STRING(n) holds n characters, CSTRING(n) n-1.
    constexpr std::size_t textLength() const { return type == FieldType::CSTRING ? size - 1u : size; }
};

struct MemoDecl {
    std::string_view name;   // as registered: "Remarks"
    std::uint32_t size;
};

enum class KeyKind : std::uint8_t { Primary, Unique, Duplicates };

struct KeyComponent {
    std::uint16_t field;     // index into fields
    bool descending;
};

struct KeyDecl {
    std::string_view name;          // without the prefix: "ANIMNUMBK"
    std::string_view description;   // what message 15 shows
    KeyKind kind;
    bool optional;                  // records whose key values are all blank or zero are left out
    bool autoNumber;                // inserting numbers the record: highest + 1
    std::span<const KeyComponent> components;

    constexpr bool unique() const { return kind != KeyKind::Duplicates; }
};

enum class CheckKind : std::uint8_t { Exists, InList, InRange, AtMost };

struct CheckLink {
    std::uint16_t field;        // field of this table
    std::uint16_t component;    // component of the other table's key it is copied into
};

struct CheckDecl {
    std::uint16_t field;                // the checked field (index)
    CheckKind kind;
    std::string_view list;              // InList: "]S[]F["
    std::string_view low;               // InRange: lower bound as text
    std::string_view high;              // InRange, AtMost: upper bound as text
    std::string_view messageText;       // %Message, verbatim
    const struct TableDecl* other;      // Exists: the table looked in
    std::uint16_t otherKey;             // Exists: its key
    std::span<const CheckLink> links;   // Exists: what is copied into the key
};

enum class RelationRule : std::uint8_t { None = 0, Clear = 1, Restrict = 2, Cascade = 3 };

struct RelationLink {
    std::uint16_t parentField;
    std::uint16_t childField;
};

struct RelationDecl {
    const struct TableDecl* child;
    RelationRule onUpdate;
    RelationRule onDelete;
    std::uint16_t childKey;                 // its leading components are the linking fields
    std::span<const RelationLink> links;    // in the order of the child key's components
};

// Where a table's data lives.
enum class Location : std::uint8_t {
    Data,      // the data folder of the current data set
    Program,   // the program folder
    User,      // program or data folder, by the UserType setting
    Work,      // the per-run work database
    Import,    // an outside file read through a file driver
    Export,    // an outside file written through a file driver
};

// The file-name array entry that names a table's file, where it has one.
enum class FileArray : std::uint8_t { None, GDTPSTABLE, GUTPSTABLE, WRKTABLE, IMPTABLE, EXPTABLE };

struct TableDecl {
    std::string_view label;     // "ADATA01A": the SQL table name of a main table
    std::string_view prefix;    // "ADAMD"
    Location location;
    FileArray fileArray;
    std::uint8_t fileEntry;     // 1-based entry of fileArray
    std::uint32_t recordSize;   // bytes of the old record (checked against the fields)
    bool create;                // a missing file may be created
    bool exclusive;             // opened with all sharing denied
    const TableDecl* aliasOf;   // the main table, for an alias

    std::span<const FieldDecl> fields;
    std::span<const MemoDecl> memos;
    std::span<const KeyDecl> keys;
    std::span<const CheckDecl> checks;
    std::span<const RelationDecl> relations;

    // Typed record access, generated per table.
    void* (*newRecord)();
    void (*deleteRecord)(void*);
    void (*copyRecord)(void* to, const void* from);
    void* (*fieldAddress)(void* record, int field, int element);   // element 0 for a plain field
    void* (*memoAddress)(void* record, int memo);

    constexpr const TableDecl& main() const { return aliasOf ? *aliasOf : *this; }
    constexpr bool isAlias() const { return aliasOf != nullptr; }
};

}  // namespace vlk

// These vectors are made once, beside the header's own code, rather than
// again in every unit that builds or copies a definition. Only clang is
// told so: g++ 12 leaves some of their constexpr members out of the one
// explicit instantiation, so under it each unit still makes its own.
#if defined(__clang__)
extern template class std::vector<vlk::FieldId>;
#endif
