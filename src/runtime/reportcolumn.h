// How a report column's print width and two-line heading follow from a
// picture and a heading text; shared by whatever fills the reports' catalogue
// of fields (the declarations at build time, a dictionary text file).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vlk {

// The whole number a picture carries from its third character on ("@n13",
// "@s20", "@n10.2" give 13, 20, 10), read with its sign and counted as
// positive ("@s-20" gives 20). With `markAllowed`, a mark in the third
// place that is not a digit is passed over ("@n-10.2", "@n_10", "@n_-10"
// give 10). 0 when there is none; at most the largest USHORT.
std::uint16_t pictureWidth(std::string_view picture, bool markAllowed = true);

// A heading of up to 40 characters (trailing blanks aside) on two lines of
// 20, split at its first space; when that space stands after the 20th
// character, line 1 is the first 20 and line 2 the next 20, a leading blank
// kept. A one-line heading stands on the lower line with the upper one blank.
void splitHeading(std::string_view heading, std::string& line1, std::string& line2);

// A column heading made from a description, on two lines that each fit a
// column of `width` characters (at most 20, a line's length; 0 counts as 20).
// The description's words stand whole where they fit, broken between words,
// each word capitalised but the small ones ("of", "the"); where they do not,
// the words that say the field are kept (the small ones, parentheses, a list
// of values in braces and "the animal" whose the field is go; a single value
// in braces, "{Right}", stays) and a word too long for its line is written
// short: its usual form ("No", "Avg", "1st", "AI"), else its first letters
// and a point ("Desig.", "Oper."), the same in every column of a width and
// shorter only where the width is too small. At widths of 1 to 3 each line is
// one word's short form of at most the width ("Brd", "P"). A heading of one
// line stands on the lower line with the upper one blank. `telling` (words
// of the description, in lower case) are kept before any other, so that the
// heading tells its field from another's.
void fitHeading(std::string_view text, std::size_t width, std::string& line1, std::string& line2,
                std::span<const std::string> telling = {});
// One such line: the text's words in at most `width` characters.
std::string fitHeadingLine(std::string_view text, std::size_t width, std::span<const std::string> telling = {});

// The usual short form of a word or phrase of the catalogue's descriptions
// ("No", "1st", "ET" for "embryo transfer"), and the forms that keep
// apart words whose first letters agree ("Int." internal, "Intv." interval):
// each form stands for one word, and a word has its form wherever it fits.
// Empty for any other word.
std::string_view usualShortForm(std::string_view word);

// A column of a table whose heading is told apart from the others'.
struct ApartHeading {
    std::string_view description;   // what the heading is made of
    std::size_t width = 0;
    std::string_view field;         // the columns of one field (its own, its code's) may read alike
    bool lineOneOnly = false;       // line 2 is given (what a look-up column shows); line 1 alone is fitted
    std::string line1, line2;       // the heading made; told apart on return
};
// Where two columns of different descriptions and fields read alike, each
// takes the words of its description that the other lacks, as many as its
// width holds, until every pair that a width lets differ does.
void headApart(std::span<ApartHeading> columns);

// Whether a two-byte whole number of this name holds a flock number (its name
// ends in the flock's: "HRDNUMB", "PROGHRDNUMB", "FLKNUMB"), 1 to 65535, or 0
// where there is none.
bool namesFlockNumber(std::string_view name);

// The heading earlier versions made of a description: two lines of at most
// 20 characters broken between words (one line, the lower, when it fits,
// else the break that evens the lines, else as many words as the lines hold).
void twentyCharacterHeading(std::string_view text, std::string& line1, std::string& line2);

}  // namespace vlk
