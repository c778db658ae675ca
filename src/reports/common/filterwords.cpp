/*
 * Joins the words whose flag is exactly 1: " Ewes;" and " Rams;" give " Ewes; Rams;", which loses
 * its last character and becomes " Ewes; Rams".
 */
#include "reports/common/filterwords.h"

#include "runtime/fixedstring.h"

namespace vlk::reports {

std::string filterWordsText(std::span<const std::uint8_t> flags, std::span<const std::string_view> words)
{
    std::string text;
    for (std::size_t i = 0; i < flags.size() && i < words.size(); ++i)
        if (flags[i] == 1) text = std::string(clip(text)) + std::string(words[i]);
    text = std::string(clip(text));
    if (text.empty()) return "No Filter was applied";
    text.pop_back();
    return text;
}

}  // namespace vlk::reports
