/*
 * Turns a checked dictionary into C++ text: a header and a source for each table, plus
 * catalogue.cpp and tables.h for the whole. emitDictionary returns everything as a map from file
 * name to contents and writes nothing to disk. A table's source puts its arrays and record
 * functions first and then the TableDecl objects that refer to them. Field and key indices,
 * offsets and targets are used as checkDictionary left them, so that check has to succeed first.
 */
#include "dictionary/gen/emitter.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "dictionary/gen/names.h"

namespace vlk::dictgen {
namespace {

// Gives the bare enumerator name; the caller writes the FieldType:: before it. The switch has no
// default, so a compiler that warns about unhandled enumerators can point here when a type is
// added.
std::string_view typeName(FieldType type)
{
    switch (type) {
    case FieldType::BYTE: return "BYTE";
    case FieldType::SHORT: return "SHORT";
    case FieldType::USHORT: return "USHORT";
    case FieldType::DATE: return "DATE";
    case FieldType::TIME: return "TIME";
    case FieldType::LONG: return "LONG";
    case FieldType::ULONG: return "ULONG";
    case FieldType::SREAL: return "SREAL";
    case FieldType::REAL: return "REAL";
    case FieldType::DECIMAL: return "DECIMAL";
    case FieldType::BFLOAT4: return "BFLOAT4";
    case FieldType::STRING: return "STRING";
    case FieldType::CSTRING: return "CSTRING";
    }
    return "";
}

// The C++ type of one element in the Record. STRING and CSTRING both become std::string, and SREAL
// and BFLOAT4 both become float, so only the generated FieldDecl still tells them apart.
std::string_view cppType(FieldType type)
{
    switch (type) {
    case FieldType::BYTE: return "std::uint8_t";
    case FieldType::SHORT: return "std::int16_t";
    case FieldType::USHORT: return "std::uint16_t";
    case FieldType::LONG: return "std::int32_t";
    case FieldType::ULONG: return "std::uint32_t";
    case FieldType::SREAL:
    case FieldType::BFLOAT4: return "float";
    case FieldType::REAL: return "double";
    case FieldType::DATE: return "Date";
    case FieldType::TIME: return "Time";
    case FieldType::DECIMAL: return "Decimal";
    case FieldType::STRING:
    case FieldType::CSTRING: return "std::string";
    }
    return "";
}

// Returns the name with its qualifier, ready for an initialiser, as the four functions after it do
// for their enumerations.
std::string_view keyKind(KeyKind kind)
{
    switch (kind) {
    case KeyKind::Primary: return "KeyKind::Primary";
    case KeyKind::Unique: return "KeyKind::Unique";
    case KeyKind::Duplicates: return "KeyKind::Duplicates";
    }
    return "";
}

std::string_view checkKind(CheckKind kind)
{
    switch (kind) {
    case CheckKind::Exists: return "CheckKind::Exists";
    case CheckKind::InList: return "CheckKind::InList";
    case CheckKind::InRange: return "CheckKind::InRange";
    case CheckKind::AtMost: return "CheckKind::AtMost";
    }
    return "";
}

std::string_view ruleName(RelationRule rule)
{
    switch (rule) {
    case RelationRule::None: return "RelationRule::None";
    case RelationRule::Clear: return "RelationRule::Clear";
    case RelationRule::Restrict: return "RelationRule::Restrict";
    case RelationRule::Cascade: return "RelationRule::Cascade";
    }
    return "";
}

std::string_view locationName(Location location)
{
    switch (location) {
    case Location::Data: return "Location::Data";
    case Location::Program: return "Location::Program";
    case Location::User: return "Location::User";
    case Location::Work: return "Location::Work";
    case Location::Import: return "Location::Import";
    case Location::Export: return "Location::Export";
    }
    return "";
}

std::string_view fileArrayName(FileArray array)
{
    switch (array) {
    case FileArray::None: return "FileArray::None";
    case FileArray::GDTPSTABLE: return "FileArray::GDTPSTABLE";
    case FileArray::GUTPSTABLE: return "FileArray::GUTPSTABLE";
    case FileArray::WRKTABLE: return "FileArray::WRKTABLE";
    case FileArray::IMPTABLE: return "FileArray::IMPTABLE";
    case FileArray::EXPTABLE: return "FileArray::EXPTABLE";
    }
    return "";
}

// Goes through a stream so that numbers and text can be mixed: 3 and "true" give {3, true}.
template <typename A, typename B> std::string pair(const A& a, const B& b)
{
    std::ostringstream o;
    o << "{" << a << ", " << b << "}";
    return o.str();
}

// The separator goes in only once there is text before it, so an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

std::string banner(const Table& t)
{
    return "// Generated from " + t.fileName + " by vlk_dictgen; edit the declaration, not this file.\n";
}

// The member's type, with std::array around it for each dimension.
std::string memberType(const Field& f)
{
    std::string type(cppType(f.type));
    // The inner dimension is wrapped first, which leaves dim1 outermost: a 3 by 4 field becomes an
    // array of 3 rows with 4 elements each.
    if (f.dims == 2) type = "std::array<" + type + ", " + std::to_string(f.dim2) + ">";
    if (f.dims >= 1) type = "std::array<" + type + ", " + std::to_string(f.dim1) + ">";
    return type;
}

// Builds one member of the Record together with its starting value. Plain numbers get 0 and arrays
// empty braces, while single strings, dates, times and decimals without places rely on their own
// default constructors.
std::string member(const Field& f)
{
    const std::string name = cppName(f.name);
    const std::string type = memberType(f);
    if (f.type == FieldType::DECIMAL && f.places > 0) {
        // A zero that already carries the field's places.
        const std::string zero = "Decimal::fromUnits(0, " + std::to_string(f.places) + ")";
        if (f.dims == 0) return type + " " + name + " = " + zero + ";";
        // With two dimensions the outer array's fill would expect a whole row, so the zero is put
        // in row by row.
        std::string fill = f.dims == 1 ? "a.fill(" + zero + ");" : "for (auto& row : a) row.fill(" + zero + ");";
        // A default member initialiser has to be an expression, so the array is filled inside a
        // lambda that is called on the spot.
        return type + " " + name + " = [] { " + type + " a; " + fill + " return a; }();";
    }
    if (f.dims > 0) return type + " " + name + "{};";
    if (f.isText() || f.type == FieldType::DATE || f.type == FieldType::TIME || f.type == FieldType::DECIMAL)
        return type + " " + name + ";";
    return type + " " + name + " = 0;";
}

// Emits a type that ties a table or alias to its Record and its TableDecl. For an alias the main
// table's prefix is passed, so both have the same Record type.
std::string tableStruct(const std::string& label, const std::string& prefix)
{
    return "struct " + cppName(label) + " { using Record = " + cppName(prefix)
           + "::Record; static const TableDecl& decl() { return " + label + "_decl; } };\n";
}

// Emits the header in the order its parts depend on each other: the extern declarations, the
// prefix's namespace with the Record and the ids, the alias namespaces, and last the structs that
// name both a Record and a declaration.
std::string header(const Table& t, const std::string& ns)
{
    std::ostringstream o;
    const std::string prefix = cppName(t.prefix);
    o << banner(t);
    for (const std::string& line : t.comment) o << (line.empty() ? "//" : "// " + line) << "\n";
    o << "#pragma once\n"
      << "#include <array>\n#include <cstdint>\n#include <string>\n"
      << "#include \"runtime/date.h\"\n#include \"runtime/decimal.h\"\n#include \"runtime/tabledecl.h\"\n"
      << "namespace " << ns << " {\n"
      << "extern const TableDecl " << t.label << "_decl;\n";
    for (const auto& a : t.aliases) o << "extern const TableDecl " << a.label << "_decl;\n";
    o << "namespace " << prefix << " {\nstruct Record {\n";
    for (const auto& f : t.fields) o << "    " << member(f) << "\n";
    // Memos are strings behind the fields. They have no part in the record size, which checkLayout
    // adds up from the fields alone.
    for (const auto& m : t.memos) o << "    std::string " << cppName(m.name) << ";\n";
    o << "};\n";
    // A FieldId is the position in t.fields, the same number that the generated fieldAddress
    // switches on and that key components and links hold. All of them have to come from the same
    // field order.
    for (std::size_t i = 0; i < t.fields.size(); ++i)
        o << "inline constexpr FieldId " << cppName(t.fields[i].name) << "{" << i << "};\n";
    for (std::size_t i = 0; i < t.keys.size(); ++i)
        o << "inline constexpr KeyId " << cppName(t.keys[i].name) << "{" << i << "};\n";
    for (std::size_t i = 0; i < t.memos.size(); ++i)
        o << "inline constexpr MemoId " << cppName(t.memos[i].name) << "{" << i << "};\n";
    o << "}  // namespace " << prefix << "\n";
    // The using directive makes the main table's Record and ids reachable under the alias's prefix
    // without defining them again.
    for (const auto& a : t.aliases)
        o << "namespace " << cppName(a.prefix) << " { using namespace " << prefix << "; }\n";
    o << tableStruct(t.label, t.prefix);
    for (const auto& a : t.aliases) o << tableStruct(a.label, t.prefix);
    o << "}  // namespace " << ns << "\n";
    return o.str();
}

std::string decimalCount(const Field& f) { return std::to_string(f.digits) + ", " + std::to_string(f.places); }

// The relations registered on the table (`of` empty) or on one of its
// aliases, as constant arrays; returns what the TableDecl's span is set to.
std::string relations(std::ostringstream& o, const Table& t, const std::string& of, const std::string& name)
{
    std::vector<const Relation*> list;
    for (const auto& r : t.relations) {
        if (r.of == of) list.push_back(&r);
    }
    // C++ has no arrays of length zero, so an empty list emits nothing and the span becomes {}.
    if (list.empty()) return "{}";
    // The link arrays go out before the array whose entries name them. The number counts within
    // this list, not within t.relations: for the name Alias0Relations the first is
    // kAlias0RelationsLinks0.
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::vector<std::string> links;
        for (const auto& l : list[i]->links) links.push_back(pair(l.parentIndex, l.childIndex));
        o << "constexpr RelationLink k" << name << "Links" << i << "[] = {" << joined(links) << "};\n";
    }
    o << "constexpr RelationDecl k" << name << "[] = {\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Relation& r = *list[i];
        o << "    {&" << r.child.label << "_decl, " << ruleName(r.onUpdate) << ", " << ruleName(r.onDelete) << ", "
          << r.childKeyIndex << ", k" << name << "Links" << i << "},\n";
    }
    o << "};\n";
    return "k" + name;
}

// Emits the functions that let code holding only a TableDecl create, delete and copy a Record and
// reach its fields and memos by number. The generated casts from void* check nothing, so the
// pointer passed in has to be a Record of this same table.
void recordFunctions(std::ostringstream& o, const Table& t)
{
    o << "using Record = " << cppName(t.prefix) << "::Record;\n\n"
      << "void* newRecord() { return new Record(); }\n"
      << "void deleteRecord(void* record) { delete static_cast<Record*>(record); }\n"
      << "void copyRecord(void* to, const void* from)\n"
      << "{\n    *static_cast<Record*>(to) = *static_cast<const Record*>(from);\n}\n\n"
      << "void* fieldAddress(void* record, int field, int element)\n{\n"
      << "    auto& r = *static_cast<Record*>(record);\n"
      << "    switch (field) {\n";
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const Field& f = t.fields[i];
        const std::string name = cppName(f.name);
        o << "    case " << i << ": return ";
        // The generated code gives nullptr for an element outside the field, and a field without
        // dimensions has only element 0. Two dimensions take one running number: in a 3 by 4
        // field, element 7 is row 7 / 4 = 1, column 7 % 4 = 3, and element 12 gives nullptr.
        if (f.dims == 0) o << "element == 0 ? &r." << name;
        else if (f.dims == 1) o << "element >= 0 && element < " << f.dim1 << " ? &r." << name << "[element]";
        else
            o << "element >= 0 && element < " << f.dim1 * f.dim2 << " ? &r." << name << "[element / " << f.dim2
              << "][element % " << f.dim2 << "]";
        o << " : nullptr;\n";
    }
    o << "    default: return nullptr;\n    }\n}\n\n";
    // Without memos there is nothing to switch on, and the parameters stay unnamed because they
    // are not used.
    if (t.memos.empty()) {
        o << "void* memoAddress(void*, int) { return nullptr; }\n";
        return;
    }
    o << "void* memoAddress(void* record, int memo)\n{\n"
      << "    auto& r = *static_cast<Record*>(record);\n"
      << "    switch (memo) {\n";
    for (std::size_t i = 0; i < t.memos.size(); ++i)
        o << "    case " << i << ": return &r." << cppName(t.memos[i].name) << ";\n";
    o << "    default: return nullptr;\n    }\n}\n";
}

// The namespace of a table's arrays and record functions. Named by the table,
// so that the generated sources can be compiled several to a unit.
std::string partsOf(const Table& t) { return t.label + "_parts"; }

// Emits the definition of one TableDecl. An alias shares the main table's fields, memos, keys,
// record functions and file settings, and differs in label, prefix, aliasOf, checks and relations.
void tableDecl(std::ostringstream& o, const Table& t, const std::string& label, const std::string& prefix, bool alias,
               const std::string& checks, const std::string& relationSpan)
{
    const std::string parts = partsOf(t) + "::";
    // An empty span stays a bare {}, since a namespace qualifier before braces would not compile.
    const auto part = [&parts](const std::string& name) { return name == "{}" ? name : parts + name; };
    // constinit makes the compiler refuse a declaration that needs code at start-up, so other
    // static initialisers can read it whatever their order. Designated initialisers have to follow
    // the order of the members in TableDecl, so a member added there needs the matching place
    // here.
    o << "constinit const TableDecl " << label << "_decl = {\n"
      << "    .label = " << literal(label) << ",\n"
      << "    .prefix = " << literal(prefix) << ",\n"
      << "    .location = " << locationName(t.location) << ",\n"
      << "    .fileArray = " << fileArrayName(t.fileArray) << ",\n"
      << "    .fileEntry = " << t.fileEntry << ",\n"
      << "    .recordSize = " << t.size << ",\n"
      << "    .create = " << (t.create ? "true" : "false") << ",\n"
      << "    .exclusive = " << (t.exclusive ? "true" : "false") << ",\n"
      << "    .aliasOf = " << (alias ? "&" + t.label + "_decl" : "nullptr") << ",\n"
      << "    .fields = " << part("kFields") << ",\n"
      << "    .memos = " << part(t.memos.empty() ? "{}" : "kMemos") << ",\n"
      << "    .keys = " << part(t.keys.empty() ? "{}" : "kKeys") << ",\n"
      << "    .checks = " << part(checks) << ",\n"
      << "    .relations = " << part(relationSpan) << ",\n"
      << "    .newRecord = " << part("newRecord") << ",\n"
      << "    .deleteRecord = " << part("deleteRecord") << ",\n"
      << "    .copyRecord = " << part("copyRecord") << ",\n"
      << "    .fieldAddress = " << part("fieldAddress") << ",\n"
      << "    .memoAddress = " << part("memoAddress") << ",\n"
      << "};\n";
}

std::string source(const Table& t, const std::string& ns)
{
    std::ostringstream o;
    // The table's own header has to be included: a const object at namespace scope is local to its
    // source unless an extern declaration comes before it, and the header supplies that.
    o << banner(t) << "#include \"" << t.label << ".h\"\n\nnamespace " << ns << " {\n";

    // The table's own labels are declared by its header, so only labels of other tables need an
    // extern line.
    std::set<std::string> own{t.label};
    for (const auto& a : t.aliases) own.insert(a.label);
    // A set names each table once, however many checks and relations refer to it, and keeps the
    // order of the lines the same from run to run.
    std::set<std::string> others;
    for (const auto& c : t.checks) {
        if (c.kind == CheckKind::Exists && !own.count(c.other.label)) others.insert(c.other.label);
    }
    for (const auto& r : t.relations) {
        if (!own.count(r.child.label)) others.insert(r.child.label);
    }
    // Declaring the objects instead of including the other headers lets two tables refer to each
    // other.
    for (const auto& label : others) o << "extern const TableDecl " << label << "_decl;\n";

    // Emitted without a test for emptiness, unlike memos and keys, because checkLayout reports a
    // table that has no fields.
    o << "\nnamespace {\nnamespace " << partsOf(t) << " {\n\nconstexpr FieldDecl kFields[] = {\n";
    for (const auto& f : t.fields) {
        // The values are positional, so they have to stay in the order of FieldDecl's members. The
        // pair for digits and places is 0, 0 for every type but DECIMAL.
        o << "    {" << literal(f.name) << ", FieldType::" << typeName(f.type) << ", " << f.size << ", "
          << (f.type == FieldType::DECIMAL ? decimalCount(f) : "0, 0") << ", " << f.dim1 << ", " << f.dim2 << ", "
          << f.offset << ", " << literal(f.description) << ", " << literal(f.group) << "},\n";
    }
    o << "};\n";
    if (!t.memos.empty()) {
        o << "constexpr MemoDecl kMemos[] = {\n";
        for (const auto& m : t.memos) o << "    {" << literal(m.name) << ", " << m.size << "},\n";
        o << "};\n";
    }
    if (!t.keys.empty()) {
        // Each key's components get an array of their own first, because entry i of kKeys refers
        // to kKeyComponents followed by i. A key on field 2 ascending and field 0 descending gives
        // {2, false}, {0, true}.
        for (std::size_t i = 0; i < t.keys.size(); ++i) {
            std::vector<std::string> components;
            for (const auto& c : t.keys[i].components)
                components.push_back(pair(c.index, c.descending ? "true" : "false"));
            o << "constexpr KeyComponent kKeyComponents" << i << "[] = {" << joined(components) << "};\n";
        }
        o << "constexpr KeyDecl kKeys[] = {\n";
        for (std::size_t i = 0; i < t.keys.size(); ++i) {
            const Key& k = t.keys[i];
            o << "    {" << literal(k.name) << ", " << literal(k.description) << ", " << keyKind(k.kind) << ", "
              << (k.optional ? "true" : "false") << ", " << (k.autoNumber ? "true" : "false") << ", kKeyComponents" << i
              << "},\n";
        }
        o << "};\n";
    }
    std::string checks = "{}";
    if (!t.checks.empty()) {
        for (std::size_t i = 0; i < t.checks.size(); ++i) {
            // A check without links gets no array, and its entry below gets {} instead. The number
            // is the check's own position, so gaps are normal: links on checks 0 and 2 give
            // kCheckLinks0 and kCheckLinks2.
            if (t.checks[i].links.empty()) continue;
            std::vector<std::string> links;
            for (const auto& [field, component] : t.checks[i].links) links.push_back(pair(field, component));
            o << "constexpr CheckLink kCheckLinks" << i << "[] = {" << joined(links) << "};\n";
        }
        o << "constexpr CheckDecl kChecks[] = {\n";
        for (std::size_t i = 0; i < t.checks.size(); ++i) {
            const Check& c = t.checks[i];
            // Only an Exists check has another table; for the other kinds the pointer is nullptr
            // and the key number 0 has no meaning.
            const bool exists = c.kind == CheckKind::Exists;
            o << "    {" << c.fieldIndex << ", " << checkKind(c.kind) << ", " << literal(c.list) << ", "
              << literal(c.low) << ", " << literal(c.high) << ", " << literal(c.message) << ", "
              << (exists ? "&" + c.other.label + "_decl" : "nullptr") << ", " << (exists ? c.otherKeyIndex : 0) << ", "
              << (c.links.empty() ? "{}" : "kCheckLinks" + std::to_string(i)) << "},\n";
        }
        o << "};\n";
        checks = "kChecks";
    }
    // Called before tableDecl because it writes the arrays into `o` at once and returns only the
    // name to refer to them by.
    const std::string mainRelations = relations(o, t, "", "Relations");
    std::vector<std::string> aliasRelations;
    for (std::size_t i = 0; i < t.aliases.size(); ++i)
        aliasRelations.push_back(relations(o, t, t.aliases[i].label, "Alias" + std::to_string(i) + "Relations"));
    o << "\n";
    recordFunctions(o, t);
    o << "\n}  // namespace " << partsOf(t) << "\n}  // namespace\n\n";

    // Written after the unnamed namespace is closed, so that the sources of other tables and the
    // catalogue can link to these objects. Aliases are given no checks, and only the relations
    // registered under their own label.
    tableDecl(o, t, t.label, t.prefix, false, checks, mainRelations);
    for (std::size_t i = 0; i < t.aliases.size(); ++i)
        tableDecl(o, t, t.aliases[i].label, t.aliases[i].prefix, true, "{}", aliasRelations[i]);
    o << "\n}  // namespace " << ns << "\n";
    return o.str();
}

// Main tables and aliases go into one list, so it is sorted here even though the tables already
// are: an alias's label may belong far from its table's.
std::vector<std::string> allLabels(const Dictionary& dictionary)
{
    std::vector<std::string> labels;
    for (const auto& t : dictionary.tables) {
        labels.push_back(t->label);
        for (const auto& a : t->aliases) labels.push_back(a.label);
    }
    // This has to agree with the order of compareKeyText, by which findTable searches the
    // generated array.
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return folded(a) < folded(b); });
    return labels;
}

std::string catalogue(const Dictionary& dictionary, const std::string& ns)
{
    const auto labels = allLabels(dictionary);
    std::ostringstream o;
    o << "// Generated by vlk_dictgen; edit the declarations, not this file.\n"
      << "#include <span>\n#include \"runtime/tabledecl.h\"\n\nnamespace " << ns << " {\n";
    // An array without elements cannot be declared, so an empty dictionary gets a function that
    // returns an empty span.
    if (labels.empty()) {
        o << "\nstd::span<const TableDecl* const> allTables() { return {}; }\n";
    } else {
        for (const auto& label : labels) o << "extern const TableDecl " << label << "_decl;\n";
        o << "\nnamespace {\n// By label, in the order of key text, so that a lookup can search it.\n"
          << "constexpr const TableDecl* kTables[] = {\n";
        for (const auto& label : labels) o << "    &" << label << "_decl,\n";
        o << "};\n}  // namespace\n\nstd::span<const TableDecl* const> allTables() { return kTables; }\n";
    }
    o << "\n}  // namespace " << ns << "\n";
    return o.str();
}

std::string tablesHeader(const Dictionary& dictionary, const std::string& ns)
{
    std::ostringstream o;
    o << "// Generated by vlk_dictgen; edit the declarations, not this file.\n#pragma once\n"
      << "#include <span>\n#include \"runtime/tabledecl.h\"\n";
    // Aliases need no include of their own, since the main table's header declares them.
    for (const auto& t : dictionary.tables) o << "#include \"" << t->label << ".h\"\n";
    o << "namespace " << ns << " {\n"
      << "// Every declaration of this dictionary, main tables and aliases, ordered by label.\n"
      << "std::span<const TableDecl* const> allTables();\n"
      << "}  // namespace " << ns << "\n";
    return o.str();
}

}  // namespace

// The keys are bare file names without a folder, which leaves the caller to decide where the files
// go.
std::map<std::string, std::string> emitDictionary(const Dictionary& dictionary, const std::string& ns)
{
    std::map<std::string, std::string> files;
    for (const auto& t : dictionary.tables) {
        files[t->label + ".h"] = header(*t, ns);
        files[t->label + ".cpp"] = source(*t, ns);
    }
    files["catalogue.cpp"] = catalogue(dictionary, ns);
    files["tables.h"] = tablesHeader(dictionary, ns);
    return files;
}

}  // namespace vlk::dictgen
