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
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// At most `length` characters, cut at a word where one is near.
std::string clipped(std::string_view text, std::size_t length)
{
    if (text.size() <= length) return std::string(text);
    const auto space = text.substr(0, length + 1).rfind(' ');
    return trimmed(text.substr(0, space != std::string_view::npos && space > length / 2 ? space : length));
}

// A field that holds a flock number: its name ends in the flock's ("HRDNUMB",
// "PROGHRDNUMB", "FLKNUMB").
bool holdsFlock(const Field& field)
{
    return field.type == FieldType::USHORT && (field.name.ends_with("HRDNUMB") || field.name.ends_with("FLKNUMB"));
}

// A heading of two lines of at most 20 characters, broken between words:
// one line (the lower) when it fits, else the break that evens the lines,
// else as many words as the two lines hold.
void headingLines(const std::string& text, std::string& line1, std::string& line2)
{
    constexpr std::size_t line = 20;
    line1.clear();
    line2.clear();
    if (text.size() <= line) {
        line2 = text;
        return;
    }
    std::size_t best = std::string::npos;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        const std::size_t right = text.size() - at - 1;
        if (at > line || right > line) continue;
        if (best == std::string::npos || std::max(at, right) < std::max(best, text.size() - best - 1)) best = at;
    }
    if (best != std::string::npos) {
        line1 = text.substr(0, best);
        line2 = text.substr(best + 1);
        return;
    }
    // At most a line's characters, cut between words where there is a blank.
    const auto words = [](std::string_view rest) {
        if (rest.size() <= line) return std::string(rest);
        const auto space = rest.substr(0, line + 1).rfind(' ');
        return trimmed(rest.substr(0, space == std::string_view::npos || space == 0 ? line : space));
    };
    line1 = words(text);
    line2 = words(trimmed(std::string_view(text).substr(line1.size())));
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
    for (std::string_view offered : {"GUSER01A", "GUSER02A", "GUSER02B", "GUSER02C"})
        if (label == offered) return false;
    return label.starts_with("GD") || label.starts_with("GU") || label.starts_with("WR");
}

}  // namespace

FieldPresentation presentField(const Field& field)
{
    FieldPresentation p;
    p.typeClass = 'N';
    p.sumAverage = 'S';
    switch (field.type) {
    case FieldType::BYTE: p.typeWord = "BYTE"; p.picture = numberPicture(3, 0, false); break;
    case FieldType::SHORT: p.typeWord = "SHORT"; p.picture = numberPicture(6, 0, true); break;
    // A flock number shows its five figures without a thousands comma.
    case FieldType::USHORT: p.typeWord = "USHORT"; p.picture = holdsFlock(field) ? "@n_5" : numberPicture(5, 0, false); break;
    case FieldType::LONG: p.typeWord = "LONG"; p.picture = numberPicture(11, 0, true); break;
    case FieldType::ULONG: p.typeWord = "ULONG"; p.picture = numberPicture(10, 0, false); break;
    // A four-byte real is printed and sorted as the single real it holds.
    case FieldType::BFLOAT4:
    case FieldType::SREAL: p.typeWord = "SREAL"; p.picture = numberPicture(12, 4, true); break;
    case FieldType::REAL: p.typeWord = "REAL"; p.picture = numberPicture(15, 4, true); break;
    case FieldType::DECIMAL: {
        // Sign, whole digits, point and places.
        const int whole = std::max(field.digits - field.places, 1);
        const auto width = static_cast<unsigned>(1 + whole + (field.places > 0 ? 1 + field.places : 0));
        p.typeWord = "DECIMAL";
        p.picture = numberPicture(width, field.places, true);
        break;
    }
    case FieldType::DATE: p = {"DATE", 'D', 'N', "@d6", 0, {}, {}}; break;
    case FieldType::TIME: p = {"TIME", 'T', 'N', "@t1", 0, {}, {}}; break;
    case FieldType::STRING:
    case FieldType::CSTRING:
        p = {field.type == FieldType::STRING ? "STRING" : "CSTRING", 'S', 'N',
             "@s" + std::to_string(field.type == FieldType::CSTRING ? field.size - 1 : field.size), 0, {}, {}};
        break;
    }
    switch (p.typeClass) {
    case 'D': p.width = 10; break;
    case 'T': p.width = 5; break;
    default: p.width = pictureWidth(p.picture); break;
    }
    // The description makes the heading, broken between its words.
    const std::string description = trimmed(field.description);
    headingLines(description.empty() ? field.name : description, p.headline1, p.headline2);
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
    std::ostringstream tables;
    for (const auto& t : dictionary.tables) {
        if (t->location == Location::Import || t->location == Location::Export) continue;
        if (t->fields.empty()) {
            tables << "    {" << literal(t->label) << ", " << literal(t->prefix) << ", "
                   << literal(tableDescription(*t)) << ", " << (isRestricted(t->label) ? "true" : "false") << ", {}},\n";
            continue;
        }
        o << "constexpr CatalogueFieldRow k" << t->label << "[] = {\n";
        for (const Field& f : t->fields) {
            const FieldPresentation p = presentField(f);
            const std::string description = trimmed(f.description);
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
