/*
 * Turns the text of one declaration file into a Table. Each physical line is split into tokens,
 * lines joined by a trailing backslash share one token list, and each finished list goes to a
 * handler chosen by its first word, which takes the words in order and adds to the table. Errors
 * are thrown as ParseError and caught per line or statement, so one run can report several. The
 * table line comes first, then fields, then the rest. Names are kept as written here; their
 * indices stay at -1.
 */
#include "dictionary/gen/parser.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/decimal.h"

namespace vlk::dictgen {
namespace {

struct Token {
    std::string text;
    // Tells a quoted string from a word with the same text, so a description "from" is never taken
    // for the keyword. Only a quoted token can have empty text.
    bool quoted = false;
};

// Carries the message alone; whoever catches it adds the path and line number.
struct ParseError {
    std::string message;
};

// Carriage return counts as blank, so files with CRLF line ends read the same as those with plain
// line feeds.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isIdentifier(std::string_view s)
{
    if (s.empty() || !isLetter(s.front())) return false;
    for (char c : s) {
        if (!isLetter(c) && !isDigit(c)) return false;
    }
    return true;
}

std::string quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Splits one physical line into words, quoted strings and "=" signs. Returns
// true when the line ends in a continuation backslash.
bool tokenize(std::string_view line, std::vector<Token>& tokens)
{
    // Tokens of earlier joined lines are already in the list. Comparing with this count keeps a
    // blank or comment line from being judged by a token it did not add, and back() from being
    // called on an empty list.
    const std::size_t before = tokens.size();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == '#') {
            // A comment runs to the end of the line. Inside a string or inside parentheses '#' is
            // ordinary text and does not get here.
            break;
        } else if (c == '=') {
            // Being a token of its own, the sign needs no blanks around it: A=B gives A, = and B,
            // just as A = B does.
            tokens.push_back({"=", false});
            ++i;
        } else if (c == '"') {
            Token t{"", true};
            ++i;
            for (;;) {
                // A string must close on the line it opens on; a backslash at the line's end does
                // not carry it over.
                if (i >= line.size()) throw ParseError{"unterminated string"};
                const char d = line[i++];
                if (d == '"') break;
                if (d == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw ParseError{"only \\\" and \\\\ may follow a backslash in a string"};
                    t.text += line[i++];
                } else {
                    t.text += d;
                }
            }
            tokens.push_back(std::move(t));
        } else {
            // A word; blanks inside parentheses belong to it, as in DECIMAL(9, 2).
            Token t;
            // Counts open parentheses. While it is above zero, blanks are dropped and '=', '#' and
            // quotes are kept, so DECIMAL(9, 2) becomes the single word DECIMAL(9,2). An unclosed
            // parenthesis takes in the rest of the line.
            int depth = 0;
            while (i < line.size()) {
                const char d = line[i];
                if (d == '(') ++depth;
                if (d == ')') --depth;
                if (depth <= 0 && (isBlank(d) || d == '"' || d == '#' || d == '=')) break;
                if (depth > 0 && isBlank(d)) {
                    ++i;
                    continue;
                }
                t.text += d;
                ++i;
            }
            tokens.push_back(std::move(t));
        }
    }
    // Only an unquoted last token can continue the line, so a string ending in an escaped
    // backslash does not. Blanks or a comment may follow the backslash, since neither leaves a
    // token.
    if (tokens.size() > before && !tokens.back().quoted && tokens.back().text.back() == '\\') {
        tokens.back().text.pop_back();
        if (tokens.back().text.empty()) tokens.pop_back();
        return true;
    }
    return false;
}

// The words of one statement, consumed from the front.
class Statement {
public:
    // Takes over the tokens; from then on only pos_ moves, and only forward, when a token is
    // accepted.
    explicit Statement(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool atEnd() const { return pos_ >= tokens_.size(); }

    bool nextIsWord() const { return !atEnd() && !tokens_[pos_].quoted; }

    // Takes the next unquoted token. `what` is used only to name the missing or misplaced item in
    // the error.
    std::string word(std::string_view what)
    {
        if (atEnd()) throw ParseError{"missing " + std::string(what)};
        const Token& t = tokens_[pos_];
        if (t.quoted) throw ParseError{"expected " + std::string(what) + ", found a quoted string"};
        ++pos_;
        return t.text;
    }

    std::string text(std::string_view what)
    {
        if (atEnd() || !tokens_[pos_].quoted) throw ParseError{"missing " + std::string(what) + " (a quoted string)"};
        return tokens_[pos_++].text;
    }

    // Moves on only when the keyword matches, so a caller can try an optional word and then read
    // the same token as something else.
    bool accept(std::string_view keyword)
    {
        if (nextIsWord() && tokens_[pos_].text == keyword) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(std::string_view keyword)
    {
        if (atEnd()) throw ParseError{"missing '" + std::string(keyword) + "'"};
        // accept leaves pos_ alone when it fails, so the message quotes the very token that was in
        // the way.
        if (!accept(keyword))
            throw ParseError{"expected '" + std::string(keyword) + "', found " + quote(tokens_[pos_].text)};
    }

    // Catches words left over after a handler took what it needs; without it, extra words on an
    // alias line, for example, would pass unnoticed.
    void end() const
    {
        if (!atEnd()) throw ParseError{"unexpected " + quote(tokens_[pos_].text)};
    }

private:
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
};

// Takes plain decimal digits only. from_chars skips no blanks and reads no sign for an unsigned
// type, reports a value beyond 64 bits through ec, and stops at the first other character, so 12x
// fails because p is not at the end.
std::uint64_t number(std::string_view text, std::string_view what)
{
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || p != end)
        throw ParseError{std::string(what) + " must be a whole number, not " + quote(text)};
    return value;
}

// The callers pass a max that fits the type they cast to, which is what keeps their casts from
// losing bits.
std::uint64_t positive(std::string_view text, std::string_view what, std::uint64_t max)
{
    const std::uint64_t value = number(text, what);
    if (value == 0 || value > max)
        throw ParseError{std::string(what) + " must be 1 to " + std::to_string(max) + ", not " + quote(text)};
    return value;
}

void needIdentifier(std::string_view name, std::string_view what)
{
    if (!isIdentifier(name))
        throw ParseError{quote(name) + " is not a valid " + std::string(what)
                         + " (letters, digits and '_', not starting with a digit)"};
}

// FIELD or PREFIX:FIELD.
NameRef nameRef(const std::string& word, std::string_view what, int line)
{
    NameRef ref;
    ref.line = line;
    // Splits at the first colon. A second one ends up in the name and is refused there, as in
    // A:B:C, whose name would be B:C.
    const auto colon = word.find(':');
    if (colon == std::string::npos) {
        ref.name = word;
    } else {
        ref.prefix = word.substr(0, colon);
        ref.name = word.substr(colon + 1);
        // A word such as :NAME is refused here, so an empty prefix in the result means that no
        // colon was written.
        needIdentifier(ref.prefix, "prefix");
    }
    needIdentifier(ref.name, what);
    return ref;
}

struct TypeInfo {
    std::string_view name;
    FieldType type;
    std::uint32_t size;  // 0: given in parentheses
};

// Names match exactly, in upper case. Sizes are bytes per element, before any array dimensions.
constexpr TypeInfo kTypes[] = {
    {"BYTE", FieldType::BYTE, 1},       {"SHORT", FieldType::SHORT, 2},     {"USHORT", FieldType::USHORT, 2},
    {"LONG", FieldType::LONG, 4},       {"ULONG", FieldType::ULONG, 4},     {"SREAL", FieldType::SREAL, 4},
    {"REAL", FieldType::REAL, 8},       {"BFLOAT4", FieldType::BFLOAT4, 4}, {"DATE", FieldType::DATE, 4},
    {"TIME", FieldType::TIME, 4},       {"STRING", FieldType::STRING, 0},   {"CSTRING", FieldType::CSTRING, 0},
    {"DECIMAL", FieldType::DECIMAL, 0},
};

// TYPE, TYPE(n) or DECIMAL(d,p), then up to two [n].
void parseType(const std::string& text, Field& field)
{
    // The base name is the leading run of letters and digits, so BFLOAT4 keeps its digit and
    // STRING(20) stops at the parenthesis.
    std::size_t i = 0;
    while (i < text.size() && (isLetter(text[i]) || isDigit(text[i]))) ++i;
    const std::string base = text.substr(0, i);
    const TypeInfo* info = nullptr;
    for (const auto& t : kTypes) {
        if (t.name == base) info = &t;
    }
    // When the text starts with some other character base is empty, and the whole text is quoted
    // instead.
    if (!info) throw ParseError{"unknown type " + quote(base.empty() ? text : base)};
    field.type = info->type;
    field.size = info->size;

    std::vector<std::string> args;
    if (i < text.size() && text[i] == '(') {
        const auto close = text.find(')', i);
        if (close == std::string::npos) throw ParseError{"missing ')' in type " + quote(text)};
        std::string inside = text.substr(i + 1, close - i - 1);
        // Empty pieces are kept: (9,) gives "9" and "", and the empty one is later refused as a
        // number. Even () gives one empty piece, so BYTE() is refused for having parentheses at
        // all.
        for (std::size_t start = 0;;) {
            const auto comma = inside.find(',', start);
            args.push_back(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        i = close + 1;
    }
    if (info->size != 0 && !args.empty()) throw ParseError{std::string(info->name) + " takes no size in parentheses"};
    if (field.type == FieldType::STRING || field.type == FieldType::CSTRING) {
        if (args.size() != 1)
            throw ParseError{std::string(info->name) + " needs a length: " + std::string(info->name) + "(n)"};
        field.size = static_cast<std::uint32_t>(positive(args[0], "a string length", 65535));
    } else if (field.type == FieldType::DECIMAL) {
        if (args.size() != 2) throw ParseError{"DECIMAL needs digits and places: DECIMAL(digits,places)"};
        const auto digits = number(args[0], "DECIMAL digits");
        const auto places = number(args[1], "DECIMAL places");
        // The limit is the one the runtime's Decimal can hold. Checking digits and places before
        // the casts below keeps both small enough for int.
        if (digits < 1 || digits > static_cast<std::uint64_t>(Decimal::kMaxDigits))
            throw ParseError{"DECIMAL digits must be 1 to 18, not " + args[0]};
        if (places > digits) throw ParseError{"DECIMAL places (" + args[1] + ") exceed its digits (" + args[0] + ")"};
        field.digits = static_cast<int>(digits);
        field.places = static_cast<int>(places);
        // Integer division: 9 digits take 5 bytes, 8 digits also take 5 and 10 take 6.
        field.size = static_cast<std::uint32_t>(digits / 2 + 1);
    }

    // What remains must be dimensions in brackets. LONG[3][4] sets dim1 to 3 and dims to 1, then
    // dim2 to 4 and dims to 2; with an element size of 4 that makes 48 bytes in all. A blank
    // before the bracket would have ended the word earlier.
    while (i < text.size()) {
        if (text[i] != '[') throw ParseError{"unexpected " + quote(text.substr(i)) + " in type " + quote(text)};
        const auto close = text.find(']', i);
        if (close == std::string::npos) throw ParseError{"missing ']' in type " + quote(text)};
        // Tested before the assignment below; otherwise a third dimension would overwrite dim2.
        if (field.dims == 2) throw ParseError{"an array has at most two dimensions"};
        const auto dim =
            static_cast<std::uint32_t>(positive(text.substr(i + 1, close - i - 1), "an array dimension", 65535));
        (field.dims == 0 ? field.dim1 : field.dim2) = dim;
        ++field.dims;
        i = close + 1;
    }
}

std::string checkedNumber(const std::string& text, std::string_view what)
{
    // The parse serves only as a test. The text is returned as written, so the declaration's own
    // spelling of the number is what gets stored.
    if (!Decimal::parse(text)) throw ParseError{std::string(what) + " must be a number, not " + quote(text)};
    return text;
}

// Shared by the update and delete parts of a relation; the words are matched in lower case only.
RelationRule rule(const std::string& word)
{
    if (word == "none") return RelationRule::None;
    if (word == "clear") return RelationRule::Clear;
    if (word == "restrict") return RelationRule::Restrict;
    if (word == "cascade") return RelationRule::Cascade;
    throw ParseError{"unknown rule " + quote(word) + " (none, clear, restrict or cascade)"};
}

// Holds the state for one file. It is made for a single call of parse, which gives the table away
// at its end.
class Parser {
public:
    Parser(const std::string& path, Diagnostics& diagnostics) : path_(path), diagnostics_(diagnostics) {}

    std::unique_ptr<Table> parse(std::string_view text)
    {
        int number = 0;
        int first = 0;
        std::vector<Token> tokens;
        bool continued = false;
        std::size_t start = 0;
        // The comparison is <= so that the empty piece after a final line feed is read as well. It
        // adds no tokens, but it ends a statement whose last line finished with a backslash.
        while (start <= text.size()) {
            auto eol = text.find('\n', start);
            if (eol == std::string_view::npos) eol = text.size();
            const auto line = text.substr(start, eol - start);
            start = eol + 1;
            ++number;
            if (!continued) {
                // A statement spread over several lines is reported under the number of its first
                // one.
                first = number;
                // Needed even after a statement was passed on, since a moved-from vector has no
                // guaranteed content. It also drops what a failed line left behind.
                tokens.clear();
            }
            try {
                continued = tokenize(line, tokens);
            } catch (const ParseError& e) {
                // A line that can't be split is reported under its own number, and the statement
                // it belongs to is given up. The next line starts a new one.
                diagnostics_.error(path_, number, e.message);
                continued = false;
                continue;
            }
            // Blank and comment lines leave no tokens and so never reach statement().
            if (!continued && !tokens.empty()) statement(std::move(tokens), first);
        }
        // Reached when the text ends right after a continuation backslash with no line feed, so
        // that the last statement isn't lost.
        if (continued && !tokens.empty()) statement(std::move(tokens), first);
        // When sawTable_ is set the problem has been reported already, either as a faulty table
        // line or as a line before it.
        if (!table_ && !sawTable_) diagnostics_.error(path_, 1, "the file declares no table");
        if (table_) table_->comment = leadingComment(text);
        // Null when no table line was read successfully. A table is also returned when other lines
        // failed, so the caller must look at the diagnostics too. The move is spelled out because
        // a member, unlike a local, is not moved on return by itself.
        return std::move(table_);
    }

private:
    // The comment block the file opens with, which says what the table is for;
    // it ends at the first line that is not a comment.
    static std::vector<std::string> leadingComment(std::string_view text)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            auto eol = text.find('\n', start);
            if (eol == std::string_view::npos) eol = text.size();
            std::string_view line = text.substr(start, eol - start);
            start = eol + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Only a '#' in the first column counts, and a blank line ends the block as well.
            if (line.empty() || line.front() != '#') break;
            line.remove_prefix(1);
            // Drops a single space, so deeper indentation survives, and a bare '#' gives an empty
            // line.
            if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            lines.emplace_back(line);
        }
        return lines;
    }

    void statement(std::vector<Token> tokens, int line)
    {
        // The handlers read the line number from here for the entries and names they create.
        line_ = line;
        Statement s(std::move(tokens));
        try {
            const std::string keyword = s.word("keyword");
            if (keyword == "table") {
                tableLine(s);
            } else if (!table_) {
                // Said once: without a table the other lines mean nothing.
                if (sawTable_) return;
                sawTable_ = true;
                throw ParseError{"the file must begin with its 'table' line"};
            } else if (keyword == "field") {
                if (pastFields_)
                    throw ParseError{"'field' lines come right after the 'table' line, before memos, keys, aliases, "
                                     "checks and relations"};
                fieldLine(s);
            } else {
                // Any statement that gets here closes the field section for good.
                pastFields_ = true;
                if (keyword == "memo") memoLine(s);
                else if (keyword == "key") keyLine(s);
                else if (keyword == "alias") aliasLine(s);
                else if (keyword == "check") checkLine(s);
                else if (keyword == "relation") relationLine(s);
                else if (keyword == "group") groupLine(s);
                else throw ParseError{"unknown keyword " + quote(keyword)};
            }
            // Runs after the handler has stored its entry, so a line with extra words leaves its
            // entry in the table along with the error.
            s.end();
        } catch (const ParseError& e) {
            diagnostics_.error(path_, line, e.message);
        }
    }

    void tableLine(Statement& s)
    {
        if (table_)
            throw ParseError{"a file declares one table; " + table_->label + " is declared on line "
                             + std::to_string(table_->line)};
        // Set before anything is read, so that a faulty table line is reported once and not
        // followed by a complaint on each line after it.
        sawTable_ = true;
        // Filled as a local and moved into table_ only when the whole line was good; table_ is
        // therefore either null or has a valid label and prefix.
        auto t = std::make_unique<Table>();
        t->path = path_;
        t->fileName = std::filesystem::path(path_).filename().string();
        t->line = line_;
        t->label = s.word("table label");
        needIdentifier(t->label, "label");
        s.expect("prefix");
        t->prefix = s.word("prefix");
        needIdentifier(t->prefix, "prefix");
        s.expect("size");
        t->size = number(s.word("record size"), "the record size");
        // Options may come in any order. When one is repeated, the last value stands.
        while (!s.atEnd()) {
            const std::string option = s.word("table option");
            if (option == "in") t->location = location(s.word("location"));
            else if (option == "file") {
                t->fileArray = fileArray(s.word("file-name array"));
                t->fileEntry = static_cast<std::uint32_t>(
                    positive(s.word("file-name array entry"), "the file-name array entry", 255));
            } else if (option == "nocreate") t->create = false;
            else if (option == "exclusive") t->exclusive = true;
            else throw ParseError{"unknown table option " + quote(option) + " (in, file, nocreate or exclusive)"};
        }
        table_ = std::move(t);
    }

    static Location location(const std::string& word)
    {
        if (word == "data") return Location::Data;
        if (word == "program") return Location::Program;
        if (word == "user") return Location::User;
        if (word == "work") return Location::Work;
        if (word == "import") return Location::Import;
        if (word == "export") return Location::Export;
        throw ParseError{"unknown location " + quote(word) + " (data, program, user, work, import or export)"};
    }

    // These names are matched in upper case, unlike the location words.
    static FileArray fileArray(const std::string& word)
    {
        if (word == "GDTPSTABLE") return FileArray::GDTPSTABLE;
        if (word == "GUTPSTABLE") return FileArray::GUTPSTABLE;
        if (word == "WRKTABLE") return FileArray::WRKTABLE;
        if (word == "IMPTABLE") return FileArray::IMPTABLE;
        if (word == "EXPTABLE") return FileArray::EXPTABLE;
        throw ParseError{"unknown file-name array " + quote(word)};
    }

    void fieldLine(Statement& s)
    {
        Field f;
        f.line = line_;
        const NameRef name = nameRef(s.word("field name"), "field name", line_);
        f.name = name.name;
        f.writtenPrefix = name.prefix;
        parseType(s.word("field type"), f);
        // The offset is a bare word and the description a quoted string, so the quoting alone
        // tells which of the two optional parts comes next.
        if (s.nextIsWord()) {
            const std::string at = s.word("offset");
            // The length test refuses a lone '@' before its digits are taken; @12 gives 12.
            if (at.size() < 2 || at.front() != '@')
                throw ParseError{"unexpected " + quote(at) + " (an offset is written @N)"};
            // Kept as an optional, so that a written @0 differs from no offset at all.
            f.givenOffset = number(std::string_view(at).substr(1), "an offset");
        }
        if (!s.atEnd()) f.description = s.text("description");
        table_->fields.push_back(std::move(f));
    }

    void memoLine(Statement& s)
    {
        Memo m;
        m.line = line_;
        const NameRef name = nameRef(s.word("memo name"), "memo name", line_);
        m.name = name.name;
        m.writtenPrefix = name.prefix;
        // The limit is the largest 32-bit value, so the cast can't cut the size.
        m.size = static_cast<std::uint32_t>(
            positive(s.word("memo size"), "a memo size", std::numeric_limits<std::uint32_t>::max()));
        table_->memos.push_back(std::move(m));
    }

    void keyLine(Statement& s)
    {
        Key k;
        k.line = line_;
        const NameRef name = nameRef(s.word("key name"), "key name", line_);
        k.name = name.name;
        k.writtenPrefix = name.prefix;
        const std::string kind = s.word("key kind");
        if (kind == "primary") k.kind = KeyKind::Primary;
        else if (kind == "unique") k.kind = KeyKind::Unique;
        else if (kind == "duplicates") k.kind = KeyKind::Duplicates;
        else throw ParseError{"unknown key kind " + quote(kind) + " (primary, unique or duplicates)"};
        // The flags may come in either order, but they must stand before the description.
        for (;;) {
            if (s.accept("optional")) k.optional = true;
            else if (s.accept("autonumber")) k.autoNumber = true;
            else break;
        }
        if (k.optional && k.kind == KeyKind::Primary) throw ParseError{"a primary key cannot be optional"};
        // The description is required; it also separates the flags from the components that
        // follow.
        k.description = s.text("key description");
        while (!s.atEnd()) {
            std::string word = s.word("key component");
            Component c;
            // The minus sign comes before any prefix: -PRE:NAME is a descending component with
            // prefix PRE and name NAME. A lone minus leaves an empty name, which nameRef refuses.
            if (!word.empty() && word.front() == '-') {
                c.descending = true;
                word.erase(0, 1);
            }
            c.field = nameRef(word, "field name", line_);
            k.components.push_back(std::move(c));
        }
        // Tested before the key is stored, so each key in the table has at least one component.
        if (k.components.empty()) throw ParseError{"key " + k.name + " has no components"};
        table_->keys.push_back(std::move(k));
    }

    void aliasLine(Statement& s)
    {
        Alias a;
        a.line = line_;
        a.label = s.word("alias label");
        needIdentifier(a.label, "label");
        s.expect("prefix");
        a.prefix = s.word("alias prefix");
        needIdentifier(a.prefix, "prefix");
        table_->aliases.push_back(std::move(a));
    }

    void groupLine(Statement& s)
    {
        Group g;
        g.line = line_;
        g.name = s.word("group name");
        needIdentifier(g.name, "group name");
        while (!s.atEnd()) g.fields.push_back(nameRef(s.word("field name"), "field name", line_));
        // A group is stored only with at least one field; whether those fields exist is not asked
        // here.
        if (g.fields.empty()) throw ParseError{"group " + g.name + " names no field"};
        table_->groups.push_back(std::move(g));
    }

    void checkLine(Statement& s)
    {
        Check c;
        c.line = line_;
        c.field = nameRef(s.word("checked field"), "field name", line_);
        // The kind decides which words follow and in what order. Members of the other kinds keep
        // their defaults, so low stays empty for atmost.
        const std::string kind = s.word("check kind");
        if (kind == "list") {
            c.kind = CheckKind::InList;
            c.list = s.text("list string");
            c.message = s.text("message text");
        } else if (kind == "range") {
            c.kind = CheckKind::InRange;
            c.low = checkedNumber(s.word("lower bound"), "the lower bound");
            c.high = checkedNumber(s.word("upper bound"), "the upper bound");
            // Both bounds have just passed checkedNumber, so the two parses hold a value.
            // Comparing them as numbers puts 9 below 10, which text would not; equal bounds are
            // allowed and admit one value.
            if (*Decimal::parse(c.low) > *Decimal::parse(c.high))
                throw ParseError{"the range " + c.low + " .. " + c.high
                                 + " is empty: its lower bound is above its upper bound"};
            c.message = s.text("message text");
        } else if (kind == "atmost") {
            c.kind = CheckKind::AtMost;
            c.high = checkedNumber(s.word("bound"), "the bound");
            c.message = s.text("message text");
        } else if (kind == "exists") {
            c.kind = CheckKind::Exists;
            c.otherLabel = s.word("table label");
            needIdentifier(c.otherLabel, "label");
            c.otherKey = nameRef(s.word("key name"), "key name", line_);
            c.message = s.text("message text");
            // Without 'from' the list stays empty, which is accepted. Writing the word and naming
            // no field is an error, so an empty list always means it was left out.
            if (s.accept("from")) {
                while (!s.atEnd()) c.from.push_back(nameRef(s.word("field name"), "field name", line_));
                if (c.from.empty()) throw ParseError{"'from' needs at least one field"};
            }
        } else {
            throw ParseError{"unknown check kind " + quote(kind) + " (list, range, atmost or exists)"};
        }
        table_->checks.push_back(std::move(c));
    }

    void relationLine(Statement& s)
    {
        Relation r;
        r.line = line_;
        // Tried before the child label is read, so a child table can't be labelled with the
        // lower-case word of.
        if (s.accept("of")) {
            r.of = s.word("alias label");
            needIdentifier(r.of, "label");
        }
        r.childLabel = s.word("child table label");
        needIdentifier(r.childLabel, "label");
        s.expect("key");
        r.childKey = nameRef(s.word("child key"), "key name", line_);
        // Both rules must be written, update before delete; even none has to be spelled out.
        s.expect("update");
        r.onUpdate = rule(s.word("update rule"));
        s.expect("delete");
        r.onDelete = rule(s.word("delete rule"));
        s.expect("link");
        // Takes three tokens per turn, so A=B C=D gives two links. A pair that breaks off throws,
        // and the whole relation is dropped.
        while (!s.atEnd()) {
            Link l;
            l.parent = nameRef(s.word("parent field"), "field name", line_);
            s.expect("=");
            l.child = nameRef(s.word("child field"), "field name", line_);
            r.links.push_back(std::move(l));
        }
        if (r.links.empty()) throw ParseError{"'link' needs at least one PARENTFIELD=CHILDFIELD"};
        table_->relations.push_back(std::move(r));
    }

    // A reference, so the caller's string must outlive the parser.
    const std::string& path_;
    Diagnostics& diagnostics_;
    std::unique_ptr<Table> table_;
    // Set once a table line was tried or its absence reported. Together with a null table_ it
    // means that the error is already out and further lines are skipped in silence.
    bool sawTable_ = false;
    bool pastFields_ = false;
    int line_ = 0;
};

}  // namespace

std::unique_ptr<Table> parseDeclaration(const std::string& path, std::string_view text, Diagnostics& diagnostics)
{
    // The parser lives only for this expression, so its references to path and diagnostics can't
    // outlast them, and no state passes from one file to the next.
    return Parser(path, diagnostics).parse(text);
}

}  // namespace vlk::dictgen
