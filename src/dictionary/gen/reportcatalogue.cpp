/*
 * Turns a dictionary into C++ source text with one row for each table that is neither import nor
 * export, and one for each of its fields. emitReportCatalogue makes a single pass: presentField
 * settles a field's type word, picture, width and headings, and tableDescription shortens the
 * table's opening comment. The functions keep no state between calls, and rows come out in the
 * dictionary's own order.
 */
#include "dictionary/gen/reportcatalogue.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "dictionary/gen/names.h"
#include "runtime/reportcolumn.h"

namespace vlk::dictgen {
namespace {

std::string trimmed(std::string_view text)
{
    // Only spaces are stripped, so tabs stay. Blank text returns early, which leaves both
    // positions valid for the subtraction.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// At most `length` characters, cut at a word where one is near.
std::string clipped(std::string_view text, std::size_t length)
{
    if (text.size() <= length) return std::string(text);
    // Searching one character past the limit keeps a last word that ends exactly on it: with
    // length 10, "abcdefghij klm" has its space at 10 and yields "abcdefghij". A space in the
    // first half would lose too much text, so the cut then falls inside a word at the limit.
    const auto space = text.substr(0, length + 1).rfind(' ');
    return trimmed(text.substr(0, space != std::string_view::npos && space > length / 2 ? space : length));
}

bool holdsFlock(const Field& field)
{
    return field.type == FieldType::USHORT && namesFlockNumber(field.name);
}

std::string numberPicture(unsigned width, int places, bool sign)
{
    std::string p = std::string("@n") + (sign ? "-" : "") + std::to_string(width);
    if (places > 0) p += "." + std::to_string(places);
    return p;
}

// The system, user and work tables are not offered to reports, except the
// user tables that report categories of their own print: the user codes,
// the health activities, the dispensary items and their purchases.
bool isRestricted(std::string_view label)
{
    // These labels also start with "GU", so they must be let through before the prefix test.
    for (std::string_view offered : {"GUSER01A", "GUSER02A", "GUSER02B", "GUSER02C"})
        if (label == offered) return false;
    return label.starts_with("GD") || label.starts_with("GU") || label.starts_with("WR");
}

}  // namespace

// A field that holds a record's internal number ("Unique Internal Number of
// the Animal"): a number no one reads grouped with commas.
bool holdsInternalNumber(const Field& field)
{
    std::string text = field.description;
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // accented letters can give.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("internal") != std::string::npos && text.find("number") != std::string::npos;
}

FieldPresentation presentField(const Field& field)
{
    FieldPresentation p;
    p.typeClass = 'N';
    // Numeric cases keep this class and sum flag and set only the word and picture; date, time and
    // text cases replace the whole struct.
    p.sumAverage = 'S';
    switch (field.type) {
    case FieldType::BYTE: p.typeWord = "BYTE"; p.picture = numberPicture(3, 0, false); break;
    case FieldType::SHORT: p.typeWord = "SHORT"; p.picture = numberPicture(6, 0, true); break;
    // A flock number shows its five figures without a thousands comma.
    case FieldType::USHORT:
        p.typeWord = "USHORT";
        p.picture = holdsFlock(field) || holdsInternalNumber(field) ? "@n_5" : numberPicture(5, 0, false);
        break;
    case FieldType::LONG: p.typeWord = "LONG"; p.picture = numberPicture(11, 0, true); break;
    case FieldType::ULONG:
        p.typeWord = "ULONG";
        p.picture = holdsInternalNumber(field) ? "@n_10" : numberPicture(10, 0, false);
        break;
    // A four-byte real is printed and sorted as the single real it holds.
    case FieldType::BFLOAT4:
    case FieldType::SREAL: p.typeWord = "SREAL"; p.picture = numberPicture(12, 4, true); break;
    case FieldType::REAL: p.typeWord = "REAL"; p.picture = numberPicture(15, 4, true); break;
    case FieldType::DECIMAL: {
        // Sign, whole digits, point and places.
        const int whole = std::max(field.digits - field.places, 1);
        // With 13 digits and 4 places this is 1 + 9 + 1 + 4 = 15, giving "@n-15.4". With 4 digits
        // and 4 places, whole is raised to 1, giving "@n-7.4".
        const auto width = static_cast<unsigned>(1 + whole + (field.places > 0 ? 1 + field.places : 0));
        p.typeWord = "DECIMAL";
        p.picture = numberPicture(width, field.places, true);
        break;
    }
    case FieldType::DATE: p = {"DATE", 'D', 'N', "@d6", 0, {}, {}}; break;
    case FieldType::TIME: p = {"TIME", 'T', 'N', "@t1", 0, {}, {}}; break;
    case FieldType::STRING:
    case FieldType::CSTRING:
        // A CSTRING's size counts its terminating zero, which never prints: size 21 gives "@s20",
        // while a STRING of 21 gives "@s21".
        p = {field.type == FieldType::STRING ? "STRING" : "CSTRING", 'S', 'N',
             "@s" + std::to_string(field.type == FieldType::CSTRING ? field.size - 1 : field.size), 0, {}, {}};
        break;
    }
    // The width must be settled before the heading is fitted to it below.
    switch (p.typeClass) {
    case 'D': p.width = 10; break;
    case 'T': p.width = 5; break;
    default: p.width = pictureWidth(p.picture); break;
    }
    // The description makes the heading, as wide as the column prints.
    const std::string description = trimmed(field.description);
    fitHeading(description.empty() ? field.name : description, p.width, p.headline1, p.headline2);
    return p;
}

std::string tableDescription(const Table& table)
{
    std::string text;
    for (const std::string& line : table.comment) {
        if (!text.empty()) text += ' ';
        text += trimmed(line);
    }
    auto end = text.find(':');
    const auto stop = text.find(". ");
    // A missing mark is npos, the largest value, so the smaller position is the first mark
    // present. Lines were joined with a space, so a full stop at a line's end also counts, while
    // one inside "1.5" does not.
    if (stop < end) end = stop;
    if (end == std::string::npos && !text.empty() && text.back() == '.') end = text.size() - 1;
    const std::string first = trimmed(std::string_view(text).substr(0, end));
    return first.empty() ? table.label : clipped(first, 128);
}

std::string emitReportCatalogue(const Dictionary& dictionary)
{
    std::ostringstream o;
    o << "// Generated by vlk_dictgen --report-catalogue; edit the declarations, not this file.\n"
      << "#include \"dictionary/reportcatalogue.h\"\n\nnamespace vlk::dict {\nnamespace {\n\n";
    // Table rows collect here while field arrays go straight to the output, because each array
    // must be declared before kTables refers to it.
    std::ostringstream tables;
    for (const auto& t : dictionary.tables) {
        if (t->location == Location::Import || t->location == Location::Export) continue;
        // C++ has no zero-length arrays, so a table without fields gets an empty list in place of
        // an array name.
        if (t->fields.empty()) {
            tables << "    {" << literal(t->label) << ", " << literal(t->prefix) << ", "
                   << literal(tableDescription(*t)) << ", " << (isRestricted(t->label) ? "true" : "false") << ", {}},\n";
            continue;
        }
        o << "constexpr CatalogueFieldRow k" << t->label << "[] = {\n";
        for (const Field& f : t->fields) {
            const FieldPresentation p = presentField(f);
            const std::string description = trimmed(f.description);
            // Values are written by position, so their order must match the members of
            // CatalogueFieldRow.
            o << "    {" << literal(f.name) << ", " << literal(p.typeWord) << ", '" << p.typeClass << "', '"
              << (f.dims > 0 ? 'S' : 'I') << "', '" << p.sumAverage << "', "
              << literal(clipped(description.empty() ? f.name : description, 80)) << ", " << literal(p.headline1)
              << ", " << literal(p.headline2) << ", " << literal(p.picture) << ", " << p.width << "},\n";
        }
        o << "};\n";
        tables << "    {" << literal(t->label) << ", " << literal(t->prefix) << ", " << literal(tableDescription(*t))
               << ", " << (isRestricted(t->label) ? "true" : "false") << ", k" << t->label << "},\n";
    }
    o << "\nconstexpr CatalogueTableRow kTables[] = {\n" << tables.str() << "};\n\n}  // namespace\n\n"
      << "std::span<const CatalogueTableRow> reportCatalogue() { return kTables; }\n\n}  // namespace vlk::dict\n";
    return o.str();
}

}  // namespace vlk::dictgen
