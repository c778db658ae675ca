#include "reportengine/textwrap.h"

#include <algorithm>

namespace vlk::reports {

namespace {

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Splits a word wider than `width` into pieces that fit, at character
// boundaries; each piece holds at least one character.
void breakWord(const std::string& word, double width, const FontSpec& font, const TextMeasure& measure,
               std::vector<std::string>& out, std::string& line)
{
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t end = i + 1;
        while (end < word.size() && isContinuation(word[end])) ++end;
        const std::string next = piece + word.substr(i, end - i);
        if (!piece.empty() && measure.width(next, font) > width) {
            out.push_back(piece);
            piece = word.substr(i, end - i);
        } else {
            piece = next;
        }
        i = end;
    }
    line = piece;
}

void wrapParagraph(const std::string& para, double width, const FontSpec& font, const TextMeasure& measure,
                   std::vector<std::string>& out)
{
    // Words that fit as they stand are their own line: one measure instead
    // of one a word.
    const bool trimmedAlready = !para.empty() && para.front() != ' ' && para.back() != ' ';
    if (trimmedAlready && measure.width(para, font) <= width) {
        out.push_back(para);
        return;
    }
    std::string line;
    std::size_t i = 0;
    bool any = false;
    while (i < para.size()) {
        // The blanks between two words on one line stay as the text has
        // them ("Flock:  Karoo", a heading's spaced parts); at a break they go.
        const std::size_t gap = i;
        while (i < para.size() && para[i] == ' ') ++i;
        if (i >= para.size()) break;
        const std::string blanks = para.substr(gap, i - gap);
        std::size_t end = para.find(' ', i);
        if (end == std::string::npos) end = para.size();
        const std::string word = para.substr(i, end - i);
        i = end;
        any = true;
        const std::string joined = line.empty() ? word : line + blanks + word;
        if (measure.width(joined, font) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) out.push_back(line);
        line.clear();
        if (measure.width(word, font) <= width) line = word;
        else breakWord(word, width, font, measure, out, line);
    }
    if (any) out.push_back(line);
    else out.emplace_back();
}

}  // namespace

std::vector<std::string> wrapText(const std::string& text, double width, const FontSpec& font,
                                  const TextMeasure& measure)
{
    std::vector<std::string> out;
    // A text of one paragraph, as most are, is wrapped as it stands, not
    // copied out of itself first.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; })) {
        wrapParagraph(text, width, font, measure, out);
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        // A walk for either line end: find_first_of would search the two
        // for every character of the text.
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        wrapParagraph(text.substr(start, end - start), width, font, measure, out);
        if (end >= text.size()) break;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

}  // namespace vlk::reports
