/*
 * Turns list notation into columns and groups in one pass from left to right. The readers share
 * one cursor, i_, and leave it just past the text they took. run() hands an opening bracket to
 * parseGroup() and the rest to parseColumn(), and both finish in modifiers(), which reads flags
 * and header until the next item starts. The first mistake throws ListFormatError, so no half-read
 * result gets out. The two ListFormat methods at the end work on the finished columns.
 */
#include "runtime/listformat.h"

#include <cctype>

namespace vlk {

namespace {

// Good for one run() only, which moves the result out. The text is held as a view and must outlive
// the parser.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    ListFormat run()
    {
        while (!atEnd()) {
            if (peek() == '[')
                parseGroup();
            else
                parseColumn(-1);
        }
        return std::move(out_);
    }

private:
    // The message counts positions from 1 for people, while the exception's position() counts from
    // 0.
    [[noreturn]] void fail(const std::string& what) const
    {
        throw ListFormatError("list format: " + what + " at position " + std::to_string(i_ + 1), i_);
    }
    bool atEnd() const { return i_ >= s_.size(); }
    // The '\0' at the end is no digit, alignment or bracket, so callers may test the next
    // character without asking atEnd() first.
    char peek() const { return atEnd() ? '\0' : s_[i_]; }
    static bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
    static bool isAlign(char c)
    {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u == 'L' || u == 'C' || u == 'R' || u == 'D';
    }

    // A colour of E(...): decimal, or hexadecimal ending in H; -1 when empty or not a number.
    static long colourValue(std::string_view text)
    {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (text.empty()) return -1;
        const bool hex = text.back() == 'H' || text.back() == 'h';
        if (hex) text.remove_suffix(1);
        // "0FFFFFFH" loses its H, leaves seven digits and gives 0xFFFFFF, the largest value taken.
        if (text.empty() || text.size() > 8) return -1;
        long value = 0;
        for (const char c : text) {
            // Without the closing H a letter is no digit, so "FF" gives -1 while "0FFH" gives 255.
            const int digit = isDigit(c) ? c - '0' : hex && std::isxdigit(static_cast<unsigned char>(c)) != 0
                                                         ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                                                         : -1;
            if (digit < 0) return -1;
            value = value * (hex ? 16 : 10) + digit;
        }
        return value > 0xFFFFFF ? -1 : value;
    }

    int number()
    {
        if (!isDigit(peek())) fail("a number expected");
        long value = 0;
        while (isDigit(peek())) {
            value = value * 10 + (s_[i_++] - '0');
            // Tested after each digit, so the value cannot overflow however many digits follow.
            if (value > 100000) fail("a number too large");
        }
        return static_cast<int>(value);
    }
    // "(n)"; the value when present.
    bool bracketed(int& value)
    {
        // Without a bracket neither the cursor nor `value` changes, so the caller's default
        // stands. Once "(" is seen, a number and ")" must follow.
        if (peek() != '(') return false;
        ++i_;
        value = number();
        if (peek() != ')') fail("\")\" expected");
        ++i_;
        return true;
    }
    // The caller has already checked isAlign(), which leaves D as the default case.
    void alignment(ListAlign& align, int& indent)
    {
        switch (std::toupper(static_cast<unsigned char>(s_[i_++]))) {
        case 'L': align = ListAlign::Left; break;
        case 'C': align = ListAlign::Centre; break;
        case 'R': align = ListAlign::Right; break;
        default: align = ListAlign::Decimal; break;
        }
        indent = 0;
        bracketed(indent);
    }
    // Starts on the opening mark and runs to the next `end`. There is no escape, so the text
    // cannot contain its own delimiter; it may be empty.
    std::string delimited(char end, const char* what)
    {
        ++i_;
        const std::size_t close = s_.find(end, i_);
        if (close == std::string_view::npos) fail(std::string("unclosed ") + what);
        std::string text(s_.substr(i_, close - i_));
        i_ = close + 1;
        return text;
    }

    // The flags, header and picture after a column's alignment or a group's
    // closing bracket. Stops at what starts the next column or group.
    template <class Item>
    void modifiers(Item& item, bool& headerAlignGiven)
    {
        // An alignment letter counts only directly after the header. In "40L~Name~C(2)|M" the C(2)
        // centres the header with indent 2, then come the border and the resizable flag.
        bool afterHeader = false;
        while (!atEnd()) {
            const char c = peek();
            // A digit starts the next column's width. A column without a width can therefore stand
            // only at the start of the text or right after "[", since elsewhere its letter would
            // be read here.
            if (isDigit(c) || c == '[' || c == ']') return;
            const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (afterHeader && isAlign(c)) {
                alignment(item.headerAlign, item.headerIndent);
                headerAlignGiven = true;
                afterHeader = false;
                continue;
            }
            afterHeader = false;
            if (c == '|') {
                item.rightBorder = true;
                ++i_;
            } else if (u == 'F') {
                item.fixed = true;
                ++i_;
            } else if (u == 'M') {
                item.resizable = true;
                ++i_;
            } else if (c == '_') {
                item.underline = true;
                ++i_;
            } else if (u == 'S') {
                ++i_;
                if (!bracketed(item.scrollWidth)) fail("S without its width");
            } else if (c == '~') {
                item.header = delimited('~', "header");
                afterHeader = true;
            } else if (!columnModifier(item, c, u)) {
                fail(std::string("unknown mark '") + c + "'");
            }
        }
    }
    // A group has no marks beyond the shared ones, so a column's mark such as "?" after "]" ends
    // as an unknown mark.
    bool columnModifier(ListGroup&, char, char) { return false; }
    bool columnModifier(ListColumn& col, char c, char u)
    {
        if (c == '@') {
            col.picture = "@" + delimited('@', "picture");
        } else if (c == '#') {
            // delimitedNumber() lets through one to five digits only, so std::stoi cannot throw
            // here.
            col.fieldNumber = std::stoi(delimitedNumber());
        } else if (c == '/') {
            col.lastOnLine = true;
            ++i_;
        } else if (c == '?') {
            col.locator = true;
            ++i_;
        } else if (c == '*') {
            col.colours = true;
            ++i_;
        } else if (u == 'E' && i_ + 1 < s_.size() && s_[i_ + 1] == '(') {
            // Fixed cell colours: up to four, each a number ("0FFFFFFH" in
            // hexadecimal) or empty; anything else leaves its colour as usual.
            const std::size_t close = s_.find(')', i_);
            if (close == std::string_view::npos) fail("an unclosed colour list");
            col.colours = true;
            std::string_view list = s_.substr(i_ + 2, close - i_ - 2);
            // "E(,0FFH)" leaves the first colour at -1, sets the second to 255 and keeps -1 for
            // the other two. Entries after the fourth are ignored.
            for (std::size_t n = 0; n < col.cellColours.size() && !list.empty(); ++n) {
                const std::size_t comma = list.find(',');
                col.cellColours[n] = colourValue(list.substr(0, comma));
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
            i_ = close + 1;
        } else if (u == 'Y' || u == 'I' || u == 'T' || u == 'P') {
            (u == 'Y' ? col.style : u == 'I' ? col.icon : u == 'T' ? col.tree : col.tip) = true;
            ++i_;
            // A number in brackets after T is accepted and dropped; without this step its "("
            // would be an unknown mark.
            if (u == 'T') {
                int ignored = 0;
                bracketed(ignored);
            }
        } else {
            return false;
        }
        return true;
    }
    std::string delimitedNumber()
    {
        std::string text = delimited('#', "field number");
        if (text.empty() || text.size() > 5) fail("a bad field number");
        for (char c : text)
            if (!isDigit(c)) fail("a bad field number");
        if (std::stoi(text) < 1) fail("a bad field number");
        return text;
    }

    void parseColumn(int group)
    {
        ListColumn col;
        col.group = group;
        if (isDigit(peek())) col.width = number();
        if (!isAlign(peek())) fail("the column's alignment expected");
        alignment(col.align, col.indent);
        bool headerAlignGiven = false;
        modifiers(col, headerAlignGiven);
        // The column's own alignment is copied only after the modifiers are read, because only
        // then is it known whether the header brought one.
        if (!headerAlignGiven) {
            col.headerAlign = col.align;
            col.headerIndent = col.indent;
        }
        out_.columns.push_back(std::move(col));
    }

    void parseGroup()
    {
        const std::size_t open = i_++;
        ListGroup group;
        group.firstColumn = static_cast<int>(out_.columns.size());
        const int index = static_cast<int>(out_.groups.size());
        // The group's place is taken before its columns are read, as they store its index; the
        // finished group is moved in at the end.
        out_.groups.emplace_back();
        while (peek() != ']') {
            if (atEnd()) {
                // The cursor goes back so that the error points at the opening bracket rather than
                // at the end of the text.
                i_ = open;
                fail("unclosed group");
            }
            if (peek() == '[') fail("a group inside a group");
            parseColumn(index);
        }
        ++i_;
        // Columns are appended in order and groups do not nest, so a group's columns are one
        // unbroken run.
        group.columnCount = static_cast<int>(out_.columns.size()) - group.firstColumn;
        if (group.columnCount == 0) fail("an empty group");
        bracketed(group.width);
        bool headerAlignGiven = false;
        modifiers(group, headerAlignGiven);
        out_.groups[static_cast<std::size_t>(index)] = std::move(group);
    }

    std::string_view s_;
    std::size_t i_ = 0;
    ListFormat out_;
};

}  // namespace

ListFormat ListFormat::parse(std::string_view text)
{
    return Parser(text).run();
}

// The group must belong to this ListFormat, as its column indexes are used unchecked. "[20L30R]"
// gives 50, and "[20L30R](60)" gives 60.
int ListFormat::groupWidth(const ListGroup& group) const
{
    if (group.width > 0) return group.width;
    int sum = 0;
    for (int c = group.firstColumn; c < group.firstColumn + group.columnCount; ++c)
        sum += columns[static_cast<std::size_t>(c)].width;
    return sum;
}

// A field number also moves the count for the columns after it: no number, #3#, no number gives 0,
// 2, 3.
std::vector<int> ListFormat::columnFields() const
{
    std::vector<int> out;
    int next = 0;
    for (const ListColumn& c : columns) {
        const int field = c.fieldNumber > 0 ? c.fieldNumber - 1 : next;
        out.push_back(field);
        next = field + 1;
    }
    return out;
}

}  // namespace vlk
