/*
 * Reads the text of a TXD dictionary line by line and turns its TopSpeed tables into records with
 * their fields. The parser finds a table line, lets a filter choose the prefix, waits for the
 * record line and then gathers field entries until the next table line. A line that belongs to the
 * next step is put back, so that it is looked at again from the start. Small helpers cut names,
 * types and attributes out of the lines by searching for fixed pieces of text, and the same parser
 * runs over lines in memory or over a file.
 */
#include "codes/txdimport.h"

#include <array>
#include <cctype>

#include "runtime/fixedstring.h"
#include "runtime/reportcolumn.h"
#include "runtime/textencoding.h"
#include "runtime/textlinefile.h"

namespace vlk::codes {
namespace {

constexpr auto npos = std::string_view::npos;

// Where the table line's label, prefix and description are looked for.
constexpr std::size_t TableLineHead = 255;
// The declaration line's name ends at a space within these columns.
constexpr std::size_t NameColumns = 27;

bool contains(std::string_view line, std::string_view text)
{
    return line.find(text) != npos;
}

bool isTableLine(std::string_view line)
{
    return contains(line, "FILE,DRIVER(");
}

// Tests the first six bytes, so an indented RECORD does not count, while upper and lower case both
// do.
bool isRecordLine(std::string_view line)
{
    return line.size() >= 6 && upperAscii(line.substr(0, 6)) == "RECORD";
}

bool isAttributeLine(std::string_view line)
{
    return contains(line, "!!> IDENT");
}

bool isContinuationByte(char c)
{
    // In UTF-8 every byte after a character's first has the bit pattern 10xxxxxx. The bytes of "é"
    // are C3 A9: C3 fails this test and A9 passes it.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte length of the character that starts at `at` (the lines are
// well-formed UTF-8 once decoded).
std::size_t charLengthAt(std::string_view text, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < text.size() && isContinuationByte(text[end])) ++end;
    return end - at;
}

// Where the character just before `at` starts.
std::size_t charBefore(std::string_view text, std::size_t at)
{
    // Needs `at` above zero, since the unsigned subtraction would wrap. The callers' `at` lies
    // behind a key such as "HEADER(".
    std::size_t start = at - 1;
    while (start > 0 && isContinuationByte(text[start])) --start;
    return start;
}

// Goes through the text once and does not look again at what it has put in, so four quotes in a
// row become two, not one. `pair` must not be empty, or the loop would never move on.
std::string replaceAll(std::string text, std::string_view pair, std::string_view by)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, pair.size(), pair) == 0) {
            out += by;
            at += pair.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::optional<TxdTable> topSpeedTable(std::string_view line)
{
    // A table of another driver gives no result here, yet its line still counts as a table line
    // and so ends the fields of the table before it.
    if (!isTableLine(line) || !contains(line, "TOPSPEED")) return std::nullopt;
    const std::string_view head = utf8Prefix(line, TableLineHead);
    const auto space = head.find(' ');
    // The label has to start in the first column; a line that begins with a space is not taken as
    // a table.
    if (space == npos || space == 0) return std::nullopt;
    TxdTable table;
    table.label = utf8Prefix(head.substr(0, space), 20);
    if (const auto pre = head.find("PRE(", 1); pre != npos) {
        // The 4 is the length of "PRE(": with "PRE(ADA)" at position 10 the bracket is at 17, and
        // three characters from 14 give "ADA".
        const auto close = head.find(')', pre + 4);
        if (close != npos) table.prefix = utf8Prefix(head.substr(pre + 4, close - pre - 4), 20);
    }
    // The mark must lie within the head, but the text is taken from the whole line, so a
    // description that starts near the end of the head is not cut there.
    if (const auto bang = head.find('!', 1); bang != npos) table.description = utf8Prefix(line.substr(bang + 1), 128);
    const std::string_view two = std::string_view(table.label).substr(0, 2);
    // "GDATA02A" is marked restricted, "ADATA01A" is not.
    table.restricted = two == "GD" || two == "GU" || two == "WR" ? 1 : 0;
    return table;
}

// The prefix-and-field name of a field marker line of `prefix`.
std::optional<std::string> markedField(std::string_view line, std::string_view marker)
{
    const auto at = line.find(marker);
    if (at == npos) return std::nullopt;
    const auto close = line.find(')', at + marker.size());
    if (close == npos) return std::nullopt;
    // The marker begins with "USE(", whose four characters are skipped, while the prefix after it
    // is kept: "USE(ADA:Name)" gives "ADA:NAME".
    return upperAscii(utf8Prefix(line.substr(at + 4, close - at - 4), 45));
}

void readDeclaration(std::string_view line, TxdField& field)
{
    const auto space = line.find(' ');
    // Leaves the field without a name and a type word, which deriveFieldClass later turns into
    // class 'U'.
    if (space == npos || utf8Length(line.substr(0, space)) >= NameColumns) return;
    field.name = upperAscii(utf8Prefix(line.substr(0, space), 30));
    const auto start = line.find_first_not_of(' ', space);
    if (start == npos) return;
    const auto paren = line.find('(', start);
    // The type word ends at its bracket, or at the next space or the end of the line when there is
    // none: "STRING(20)" gives "STRING".
    const auto end = paren != npos ? paren : line.find(' ', start);
    field.typeWord = clip(utf8Prefix(line.substr(start, end == npos ? npos : end - start), 20));
}

// The text of KEY('...'): from after its opening quote to before the
// character in front of the next ")"; nullopt without that ")".
std::optional<std::string> quotedAttribute(std::string_view line, std::string_view key, std::size_t most)
{
    const auto at = line.find(key);
    if (at == npos) return std::nullopt;
    const auto open = at + key.size();
    const auto close = line.find(')', open);
    if (close == npos) return std::nullopt;
    if (close == open) return std::string();
    // Steps over the opening quote and, below, back over the closing one by whole characters, so
    // that a quote of several bytes is not split.
    const auto start = open + charLengthAt(line, open);
    const auto stop = charBefore(line, close);
    // With only one character between the brackets, stop lies before start, and the unsigned
    // length below would wrap.
    if (stop <= start) return std::string();
    return std::string(utf8Prefix(line.substr(start, stop - start), most));
}

void readAttributes(std::string_view line, TxdField& field)
{
    // The limit of 80 applies to the raw text, before doubled quotes and braces are folded:
    // "Owner''s name" becomes "Owner's name".
    if (auto text = quotedAttribute(line, "MESSAGE(", 80))
        field.description = replaceAll(replaceAll(*text, "''", "'"), "{{", "{");
    if (auto heading = quotedAttribute(line, "HEADER(", 40)) {
        splitHeading(clip(*heading), field.headline1, field.headline2);
        field.headline1 = replaceAll(field.headline1, "''", "'");
        field.headline2 = replaceAll(field.headline2, "''", "'");
    }
    if (const auto at = line.find("PICTURE("); at != npos) {
        const auto close = line.find(')', at + 8);
        if (close != npos) field.picture = utf8Prefix(line.substr(at + 8, close - at - 8), 20);
    }
    // Has to come last, because the width of a number or text is worked out from the picture read
    // just above. The type word must already be there from readDeclaration.
    deriveFieldClass(field, contains(line, "VALID(BOOLEAN)"));
}

}  // namespace

// Every branch sets the class and the width, and sumAverage is reset first, so it can be run again
// after the type word or the picture has changed.
void deriveFieldClass(TxdField& field, bool logical)
{
    static constexpr std::array<std::string_view, 7> numbers{"SHORT", "USHORT", "LONG", "ULONG",
                                                             "REAL", "SREAL", "DECIMAL"};
    static constexpr std::array<std::string_view, 4> texts{"STRING", "CSTRING", "PSTRING", "MEMO"};
    const std::string word = upperAscii(clip(field.typeWord));
    const auto among = [&word](const auto& words) {
        for (std::string_view w : words)
            if (w == word) return true;
        return false;
    };
    field.sumAverage = 'N';
    // Must be tested before the numbers, as a BYTE without the boolean check counts as one. The
    // logical flag is ignored for other types.
    if (word == "BYTE" && logical) {
        field.typeClass = 'L';
        field.width = 1;
    } else if (word == "BYTE" || among(numbers)) {
        field.typeClass = 'N';
        field.width = pictureWidth(field.picture);
        field.sumAverage = 'S';
    } else if (among(texts)) {
        field.typeClass = 'S';
        field.width = pictureWidth(field.picture, false);
    } else if (word == "DATE") {
        field.typeClass = 'D';
        field.width = 10;
    } else if (word == "TIME") {
        field.typeClass = 'T';
        field.width = 5;
    } else {
        // Takes every type word not named above, an empty one included.
        field.typeClass = 'U';
        field.width = 0;
    }
}

std::vector<std::string> txdLines(std::string_view bytes)
{
    TextLineReader reader;
    reader.setData(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) lines.emplace_back(utf8Prefix(line, TxdLineLength));
    return lines;
}

TxdParser::TxdParser(TxdNextLine nextLine, TxdTableFilter filter)
    : nextLine_(std::move(nextLine)), filter_(std::move(filter))
{
}

// Gives the line that was put back, if there is one, before it asks the source for another. The
// counter goes up in both cases, and unread takes it down, so a line read twice keeps its number.
bool TxdParser::read(std::string& line)
{
    if (pending_) {
        line = std::move(*pending_);
        pending_.reset();
    } else {
        if (!nextLine_(line)) return false;
        // Cut where utf8Prefix ends, so that no character is split. A line with no more bytes than
        // the limit needs no cut.
        if (line.size() > TxdLineLength) line.resize(utf8Prefix(line, TxdLineLength).size());
    }
    ++lineNumber_;
    return true;
}

// The line just read is looked at afresh by the next read.
void TxdParser::unread(std::string line)
{
    // There is room for one line only, so a second unread before the next read would lose the
    // first.
    pending_ = std::move(line);
    --lineNumber_;
}

bool TxdParser::next(TxdTable& out)
{
    std::string line;
    while (read(line)) {
        std::optional<TxdTable> table = topSpeedTable(line);
        if (!table) continue;
        table->line = lineNumber_;
        // The filter sees the table with its line number but still without fields. It may answer
        // with a prefix other than the table's own; no value skips the table, whose remaining
        // lines the outer loop then passes over.
        const std::optional<std::string> prefix = filter_ ? filter_(*table) : table->prefix;
        if (!prefix) continue;
        // The colon closes the prefix, so a search for "AD" does not pick up fields of "ADA".
        const std::string marker = "USE(" + std::string(clip(*prefix)) + ":";
        // The line after the table line is not looked at.
        std::string skipped;
        // The result is ignored: at the end of the input the loop below ends at once and the table
        // is handed out without fields. The source must therefore keep returning false when it is
        // asked again after its end.
        read(skipped);
        bool recordSeen = false;
        while (read(line)) {
            if (isTableLine(line)) {
                // Put back so that the next call of next() starts with this table.
                unread(std::move(line));
                break;
            }
            if (!recordSeen) {
                // Markers that come before the record line are passed over, as they do not belong
                // to fields of the record.
                recordSeen = isRecordLine(line);
                continue;
            }
            const auto marked = markedField(line, marker);
            if (!marked) continue;
            // The entry runs to its attribute line; another marker or a table
            // line drops it and is looked at afresh. At the end of the file
            // the last line is both declaration and attribute line.
            const int markerLine = lineNumber_;
            std::string declaration = std::move(line);
            std::string attributes;
            enum class End { Attributes, Dropped, File } end = End::File;
            while (read(attributes)) {
                if (isAttributeLine(attributes)) {
                    end = End::Attributes;
                    break;
                }
                if (isTableLine(attributes) || markedField(attributes, marker)) {
                    end = End::Dropped;
                    break;
                }
                // Each line overwrites the one before, so when the attribute line arrives this
                // holds the line directly above it. If nothing stands between them, that is the
                // marker line itself.
                declaration = std::move(attributes);
            }
            if (end == End::Dropped) {
                // The unfinished entry adds no field, and the outer loop decides what the line
                // that ended it means.
                unread(std::move(attributes));
                continue;
            }
            TxdField field;
            field.prefixField = *marked;
            field.line = markerLine;
            readDeclaration(declaration, field);
            readAttributes(end == End::Attributes ? attributes : declaration, field);
            table->fields.push_back(std::move(field));
        }
        // Written only when a table is complete; when next() returns false, the caller's table is
        // untouched.
        out = std::move(*table);
        return true;
    }
    return false;
}

// Feeds the parser copies of the lines, so the caller's list is not changed. The position is held
// here by reference, which works because the parser does not outlive this function.
std::vector<TxdTable> parseTxd(const std::vector<std::string>& lines, const TxdTableFilter& filter)
{
    std::size_t at = 0;
    TxdParser parser(
        [&lines, &at](std::string& line) {
            if (at == lines.size()) return false;
            line = lines[at++];
            return true;
        },
        filter);
    std::vector<TxdTable> tables;
    TxdTable table;
    while (parser.next(table)) tables.push_back(std::move(table));
    return tables;
}

bool TxdFile::open(TxdTableFilter filter)
{
    // Dropped before the file is opened, so that after a failed open next() returns false instead
    // of reading on with the old parser.
    parser_.reset();
    if (!lines_.open(path_)) return false;
    lines_.limitLines(TxdLineLength);
    // The source keeps a pointer to this object, so the object must stay where it is for as long
    // as its parser is used.
    parser_.emplace([this](std::string& line) { return lines_.next(line); }, std::move(filter));
    return true;
}

bool TxdFile::next(TxdTable& table)
{
    return parser_ && parser_->next(table);
}

}  // namespace vlk::codes
