// Text encodings at the program's edges.
//
// Text is UTF-8 inside the program. Files for outside parties are written
// byte-exact in Windows-1252; files read from outside may be either.
//
// Malformed UTF-8 is taken one "maximal subpart" at a time (the longest start
// of a sequence that could still have become valid, else a single byte), so a
// truncated three-byte character counts as one bad character, not three. The
// length, prefix and conversion functions below all step through text the
// same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vlk {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// Every byte has a character: 0x80-0x9F follow the Windows code page, and its
// five unassigned bytes (0x81 0x8D 0x8F 0x90 0x9D) become the C1 controls of
// the same number, so any byte string survives a round trip.
std::string utf8FromWindows1252(std::string_view bytes);

// A character with no Windows-1252 byte, and each malformed piece of input,
// becomes one `replacement` byte.
std::string windows1252FromUtf8(std::string_view utf8, char replacement = '?');

// Text from a file of unknown encoding: a UTF-8 byte-order mark is dropped,
// well-formed UTF-8 is kept as it is, anything else is read as Windows-1252.
// The result is always well-formed UTF-8.
std::string decodeExternalText(std::string_view bytes);

// The number of characters (a malformed piece counts as one).
std::size_t utf8Length(std::string_view text);

// The first `chars` characters of `text` (all of it when it is shorter); a
// multi-byte character is never cut.
std::string_view utf8Prefix(std::string_view text, std::size_t chars);

}  // namespace vlk
