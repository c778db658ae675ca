// The list-format notation every list of the system is described in.
//
// Per column: its width in dialog units, its alignment (L, C, R or D, with an
// indent in brackets), then in any order a right border "|", fixed "F",
// resizable "M", underline "_", last on the line "/", locator "?", colours
// "*", style "Y", icon "I", tree "T", tip "P", a field number "#n#", a scroll
// width "S(n)", the header between tildes followed by its own alignment, and
// the display picture between @ signs. Square brackets group columns under a
// common header; the closing bracket may carry the group's width in brackets
// and is followed by the group's own flags and header.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

enum class ListAlign { Left, Centre, Right, Decimal };

struct ListColumn {
    int width = 0;
    ListAlign align = ListAlign::Left;
    int indent = 0;
    std::string header;
    ListAlign headerAlign = ListAlign::Left;   // the data's alignment unless given
    int headerIndent = 0;
    std::string picture;                       // "@s3"; empty: the value's plain text
    int scrollWidth = 0;                       // S(n): the cell scrolls within n units
    int fieldNumber = 0;                       // #n#: the queue field shown; 0: the next in turn
    bool rightBorder = false;
    bool fixed = false;
    bool resizable = false;
    bool underline = false;
    bool lastOnLine = false;
    bool locator = false;
    bool colours = false;
    // E(text,background,selected text,selected background): fixed colours of
    // the cells as 0xBBGGRR values, -1 where the list leaves the usual one.
    std::array<long, 4> cellColours{-1, -1, -1, -1};
    bool style = false;
    bool icon = false;
    bool tree = false;
    bool tip = false;
    int group = -1;                            // index into ListFormat::groups
};

struct ListGroup {
    int firstColumn = 0;
    int columnCount = 0;
    int width = 0;                             // (n) after "]"; 0: the columns' widths added up
    std::string header;
    ListAlign headerAlign = ListAlign::Left;
    int headerIndent = 0;
    int scrollWidth = 0;
    bool rightBorder = false;
    bool fixed = false;
    bool resizable = false;
    bool underline = false;
};

class ListFormatError : public std::invalid_argument {
public:
    ListFormatError(const std::string& what, std::size_t position)
        : std::invalid_argument(what), position_(position)
    {
    }
    std::size_t position() const { return position_; }

private:
    std::size_t position_;
};

struct ListFormat {
    std::vector<ListColumn> columns;
    std::vector<ListGroup> groups;

    // Throws ListFormatError, naming the position, for text that is not the notation.
    static ListFormat parse(std::string_view text);
    // The group's width as drawn: its own, or its columns' widths added up.
    int groupWidth(const ListGroup& group) const;
    // The queue field (0-based) each column shows: #n# where given, otherwise
    // the field after the previous column's.
    std::vector<int> columnFields() const;
};

}  // namespace vlk
