// The line of a list's heading that says what the list was filtered on: the
// words of every flag that is set, in the flags' order, each after the text
// so far with its trailing blanks cut, the last character (the closing
// ";") removed; "No Filter was applied" when no flag is set. A word's
// leading blank stays, so the line starts with one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vlk::reports {

// `words[i]` belongs to `flags[i]`; a flag without a word adds nothing.
std::string filterWordsText(std::span<const std::uint8_t> flags, std::span<const std::string_view> words);

}  // namespace vlk::reports
