// Text and number utilities: the remarks-section stripper, padding and
// character removal for exchange files, character-class checks and the check
// digit of the breed society's registration numbers.
//
// Texts follow the fixed-width rules: trailing blanks do not count. Working
// copies hold a fixed number of characters (given below); longer input is
// cut. Characters are UTF-8; the class checks pass ASCII characters only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class UserPort;
}

namespace vlk::common {

// Remarks carry the program's own notes as sections after the user's text:
// a tag (a double quote, a slash and a title), the content, the end marker
// backslash + double quote, optionally followed by CR LF.
//
// Mode 1 removes the section that `tag` opens (with the CR LF after it) and
// joins what stood before and after it; any other mode gives the section's
// title and content. A tag that does not occur, or a section without an end
// marker, leaves the text as it is (up to 1024 characters).
std::string STRIPMEMOTEXT(std::uint8_t mode, std::string_view text, std::string_view tag);

// A count shown beside a list ("101,000"): the whole number with its
// thousands grouped, however many rows the list holds.
std::string countText(std::int64_t n);

// The text without leading and trailing blanks (up to 255 characters), filled
// out to `length` characters by repeating `pad` before (LEFT) or after
// (RIGHT) it, then cut to `length`. An empty pad pads with blanks.
std::string LEFTPADSTRING(std::string_view text, std::string_view pad, std::uint16_t length);
std::string RIGHTPADSTRING(std::string_view text, std::string_view pad, std::uint16_t length);

// Removes, from the trimmed text (up to 1024 characters), the character at
// which `search` (at its full length, blanks included) begins, for as long as
// it occurs; blanks left before each removal are dropped. With a one-character
// search string: the text without that character.
std::string STRIPSPECIALSTRING(std::string_view search, std::string_view text);

// Replaces each `marker` (searched at its full length, skipped at its length
// without trailing blanks) in the trimmed text by CR LF, dropping the blanks
// before it. A marker made only of blanks, carriage returns and line feeds
// would be found again in what replaced it, so it leaves the text as it is.
std::string STRIPCRLFSTRING(std::string_view marker, std::string_view text);

// 1 when every character (trailing blanks cut) is of the class, else 0; an
// empty text passes. A text of more than 256 characters is refused with a
// warning and 0.
std::uint8_t CHECKALPHAUPPER(UserPort& port, std::string_view text);       // A-Z, blanks pass
std::uint8_t CHECKALPHALOWER(UserPort& port, std::string_view text);       // a-z, blanks pass
std::uint8_t CHECKALPHACHARACTER(UserPort& port, std::string_view text);   // A-Z a-z, blanks pass
std::uint8_t CHECKNUMERICSTR(UserPort& port, std::string_view text);       // 0-9, blanks fail

// 1 when the registration number (up to 10 digits, blanks around it ignored)
// carries the right check digit: from the left, digits at odd positions
// doubled (less 9 above 9), even ones kept, all but the last added; the last
// must be 10 minus the sum's last digit (0 when that is 0).
std::uint8_t VALIDATEREGISTRATIONNUMBER(std::string_view number);

}  // namespace vlk::common
