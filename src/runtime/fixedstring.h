// Fixed-length text fields.
//
// A STRING(n) field holds at most n characters and reads back padded with
// blanks; a CSTRING(n) holds at most n-1 (the last byte of the old record was
// its terminator). Velkora stores both without trailing blanks, so assignment
// cuts to the field's length and clipping removes the padding. Keys compare
// text without regard to ASCII case or trailing blanks, the same order the
// table engine's indexes use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vlk {

// What a STRING(n) keeps of `value`: its first n characters, trailing blanks
// removed.
std::string assignString(std::string_view value, std::size_t n);
// What a CSTRING(n) keeps: at most n-1 characters, trailing blanks removed.
std::string assignCString(std::string_view value, std::size_t n);

// The text without trailing blanks (the runtime's CLIP).
std::string_view clip(std::string_view text);
// The text without leading and trailing blanks.
std::string_view trimmed(std::string_view text);
// The text cut or padded with blanks to exactly n characters.
std::string padded(std::string_view text, std::size_t n);

// Key order: ASCII letters fold to one case, trailing blanks are ignored,
// everything else compares by byte (which for UTF-8 is code-point order).
int compareKeyText(std::string_view a, std::string_view b);
inline bool equalKeyText(std::string_view a, std::string_view b) { return compareKeyText(a, b) == 0; }

std::string upperAscii(std::string_view text);

}  // namespace vlk
