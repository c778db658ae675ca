// How a report column's print width and two-line heading follow from a
// picture and a heading text; shared by whatever fills the reports' catalogue
// of fields (the declarations at build time, a dictionary text file).
#pragma once

#include <cstdint>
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
// the words that say the field are kept (the small ones, parentheses and a
// list of values in braces go) and a word too long for its line is written
// short with a point ("Desig.", "Preg.") or in its usual form ("No", "Avg").
// At widths of 1 to 3 each line is one word's short form of at most the
// width ("Brd", "P"). A heading of one line stands on the lower line with the
// upper one blank.
void fitHeading(std::string_view text, std::size_t width, std::string& line1, std::string& line2);
// One such line: the text's words in at most `width` characters.
std::string fitHeadingLine(std::string_view text, std::size_t width);

// The heading earlier versions made of a description: two lines of at most
// 20 characters broken between words (one line, the lower, when it fits,
// else the break that evens the lines, else as many words as the lines hold).
void twentyCharacterHeading(std::string_view text, std::string& line1, std::string& line2);

}  // namespace vlk
