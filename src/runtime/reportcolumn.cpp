#include "runtime/reportcolumn.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <vector>

#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"

namespace vlk {
namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::uint16_t pictureWidth(std::string_view picture, bool markAllowed)
{
    if (picture.size() < 3) return 0;
    std::size_t at = 2;
    if (markAllowed && !isDigit(picture[at])) at = 3;
    // The whole-number part of the text from there: blanks, a sign, digits.
    while (at < picture.size() && picture[at] == ' ') ++at;
    if (at < picture.size() && (picture[at] == '-' || picture[at] == '+')) ++at;
    constexpr unsigned most = std::numeric_limits<std::uint16_t>::max();
    unsigned width = 0;
    // A negative width counts as positive, so the sign plays no part in it.
    for (; at < picture.size() && isDigit(picture[at]); ++at)
        width = std::min(most, width * 10 + static_cast<unsigned>(picture[at] - '0'));
    return static_cast<std::uint16_t>(width);
}

void splitHeading(std::string_view heading, std::string& line1, std::string& line2)
{
    // Characters, not bytes: a heading may hold letters of more than one byte.
    // Only trailing blanks go: a split falling on a blank keeps it on line 2.
    const std::string text(clip(utf8Prefix(heading, 40)));
    const auto space = text.find(' ');
    const std::size_t spaceAt = space == std::string::npos ? 0 : utf8Length(std::string_view(text).substr(0, space));
    std::string first;
    std::string second;
    if (space == std::string::npos) {
        first = utf8Prefix(text, 20);
    } else if (spaceAt >= 20) {
        first = utf8Prefix(text, 20);
        second = utf8Prefix(std::string_view(text).substr(first.size()), 20);
    } else {
        first = text.substr(0, space);
        second = utf8Prefix(std::string_view(text).substr(space + 1), 20);
    }
    second = std::string(clip(second));
    if (!second.empty() || first.empty()) {
        line1 = first;
        line2 = second;
    } else {
        line1.clear();
        line2 = first;
    }
}

}  // namespace vlk

namespace vlk {
namespace {

std::size_t charsOf(std::string_view text)
{
    return utf8Length(text);
}

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isVowel(char c)
{
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return true;
    default: return false;
    }
}

std::string lowered(std::string_view word)
{
    std::string out(word);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The small words of a description: kept where the whole text fits, left
// out where the heading is shortened, and never capitalised.
bool isSmallWord(std::string_view word)
{
    static constexpr std::string_view small[] = {
        "a",   "an",   "and",   "are", "as",   "at",    "be",    "been", "by",   "for", "from",  "had",
        "has", "have", "her",   "his", "in",   "is",    "it",    "its",  "of",   "on",  "or",    "per",
        "that", "the", "their", "them", "this", "to",   "was",   "were", "which", "who", "with"};
    const std::string w = lowered(word);
    return std::find(std::begin(small), std::end(small), w) != std::end(small);
}

// Units keep their letters as written.
bool isUnit(std::string_view word)
{
    static constexpr std::string_view units[] = {"kg", "cm", "g", "mm", "ml", "g/day", "kg/day"};
    return std::find(std::begin(units), std::end(units), word) != std::end(units);
}

// The usual short forms of words the catalogue's descriptions often hold.
std::string_view usualShortForm(std::string_view word)
{
    struct Form {
        std::string_view word, form;
    };
    static constexpr Form forms[] = {{"average", "Avg"}, {"flock", "Flk"},    {"identity", "Id"},
                                     {"maximum", "Max"}, {"minimum", "Min"},  {"number", "No"},
                                     {"numbers", "Nos"}, {"percent", "%"},    {"percentage", "%"}};
    const std::string w = lowered(word);
    for (const Form& f : forms)
        if (f.word == w) return f.form;
    return {};
}

struct HeadingWord {
    std::string text;
    bool saying = true;   // kept where the heading is shortened
};

// The description's words, capitalised; a list of values in braces
// ("{Date, Logical, ...}") goes, a single braced word ("{Right}") stays.
std::vector<HeadingWord> headingWords(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '{') {
            const auto close = text.find('}', at);
            const std::string_view inner = text.substr(at + 1, close == std::string_view::npos ? close : close - at - 1);
            if (inner.find(',') == std::string_view::npos) plain += inner;
            if (close == std::string_view::npos) break;
            at = close;
            continue;
        }
        plain += text[at] == '}' ? ' ' : text[at];
    }
    std::vector<HeadingWord> words;
    int depth = 0;
    std::size_t at = 0;
    while (at < plain.size()) {
        const auto end = std::min(plain.find(' ', at), plain.size());
        std::string word = plain.substr(at, end - at);
        at = end + 1;
        const bool opens = !word.empty() && word.front() == '(';
        const bool closes = !word.empty() && word.back() == ')';
        while (!word.empty() && (word.back() == ',' || word.back() == ';' || word.back() == ':')) word.pop_back();
        if (word.empty()) continue;
        HeadingWord w{word, depth == 0 && !opens};
        if (opens) ++depth;
        if (closes && depth > 0) --depth;
        // Every internal number is unique, and the animal is whose the field is.
        if (isSmallWord(w.text) || lowered(w.text) == "animal's" || lowered(w.text) == "unique") w.saying = false;
        if (w.text.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos)
            w.saying = false;
        if (!isSmallWord(w.text) && !isUnit(w.text) && std::islower(static_cast<unsigned char>(w.text.front())))
            w.text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(w.text.front())));
        words.push_back(std::move(w));
    }
    return words;
}

std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

// The words whole on one line, or on two broken where the lines come out most
// even; false when they do not fit.
bool wholeWords(const std::vector<std::string>& words, std::size_t width, std::string& line1, std::string& line2)
{
    if (words.empty()) return false;
    if (const std::string all = joined(words, 0, words.size()); charsOf(all) <= width) {
        line1.clear();
        line2 = all;
        return true;
    }
    std::size_t best = 0;
    std::size_t longest = 0;
    for (std::size_t at = 1; at < words.size(); ++at) {
        const std::size_t a = charsOf(joined(words, 0, at));
        const std::size_t b = charsOf(joined(words, at, words.size()));
        if (a > width || b > width) continue;
        if (best == 0 || std::max(a, b) < longest) {
            best = at;
            longest = std::max(a, b);
        }
    }
    if (best == 0) return false;
    line1 = joined(words, 0, best);
    line2 = joined(words, best, words.size());
    return true;
}

// A word in at most `room` characters (2 or more): whole, in its usual short
// form, or its first letters and a point, ending on neither a vowel nor a
// mark where the word leaves enough ("Desig.", "Oper."); empty when it does
// not go.
std::string shortWord(std::string_view word, std::size_t room)
{
    if (charsOf(word) <= room) return std::string(word);
    if (const std::string_view usual = usualShortForm(word); !usual.empty() && charsOf(usual) <= room)
        return std::string(usual);
    if (room < 3) return {};
    std::string cut(utf8Prefix(word, room - 1));
    while (cut.size() > 1 && !std::isalnum(static_cast<unsigned char>(cut.back()))) cut.pop_back();
    while (cut.size() > 3 && isVowel(cut.back())) cut.pop_back();
    return cut + ".";
}

// A word in at most `width` (1 to 3) characters: whole, in its usual short
// form, or its first letter and the consonants after it ("Brd", "Sts").
std::string tinyWord(std::string_view word, std::size_t width)
{
    if (charsOf(word) <= width) return std::string(word);
    if (const std::string_view usual = usualShortForm(word); !usual.empty() && charsOf(usual) <= width)
        return std::string(usual);
    std::string out(utf8Prefix(word, 1));
    for (std::size_t at = out.size(); at < word.size() && charsOf(out) < width; ++at) {
        const char c = word[at];
        if (!std::isalnum(static_cast<unsigned char>(c)) || isVowel(c)) continue;
        // A doubled consonant counts once; the first letter stands apart.
        if (out.size() > 1 && isLetter(c)
            && std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(out.back())))
            continue;
        out += c;
    }
    return out;
}

// As many of the words as the lines hold, in order, each whole where it
// fits and short where it does not.
std::vector<std::string> packedLines(const std::vector<std::string>& words, std::size_t width, std::size_t lines)
{
    std::vector<std::string> out(1);
    std::size_t i = 0;
    while (i < words.size()) {
        std::string& line = out.back();
        const std::size_t used = charsOf(line);
        const std::size_t room = line.empty() ? width : (used + 1 < width ? width - used - 1 : 0);
        const std::string& word = words[i];
        std::string put;
        if (charsOf(word) <= room) {
            put = word;
        } else if (room >= 2) {
            const std::string_view usual = usualShortForm(word);
            // Short where the word would not fit a line of its own either,
            // or on the last line, where it would not come at all.
            if (!usual.empty() && charsOf(usual) <= room)
                put = std::string(usual);
            else if (line.empty() || (room >= 4 && charsOf(word) > width) || (room >= 5 && out.size() == lines))
                put = shortWord(word, room);
        }
        if (put.empty()) {
            if (line.empty() || out.size() == lines) break;
            out.emplace_back();
            continue;
        }
        if (!line.empty()) line += ' ';
        line += put;
        ++i;
    }
    return out;
}

void fitted(std::string_view text, std::size_t width, std::size_t lines, std::string& line1, std::string& line2)
{
    width = width == 0 ? 20 : std::min<std::size_t>(width, 20);
    line1.clear();
    line2.clear();
    const std::vector<HeadingWord> words = headingWords(text);
    std::vector<std::string> all;
    std::vector<std::string> saying;
    for (const HeadingWord& w : words) {
        all.push_back(w.text);
        if (w.saying) saying.push_back(w.text);
    }
    if (saying.empty()) saying = all;
    if (saying.empty()) return;
    const auto whole = [&](const std::vector<std::string>& these) {
        if (lines == 2) return wholeWords(these, width, line1, line2);
        const std::string one = joined(these, 0, these.size());
        if (charsOf(one) > width) return false;
        line2 = one;
        return true;
    };
    if (whole(all) || whole(saying)) return;
    std::vector<std::string> put;
    if (width <= 3) {
        for (std::size_t i = 0; i < std::min(saying.size(), lines); ++i) put.push_back(tinyWord(saying[i], width));
    } else {
        put = packedLines(saying, width, lines);
    }
    if (put.size() == 1) {
        line2 = put[0];
    } else {
        line1 = put[0];
        line2 = put[1];
    }
}

}  // namespace

void fitHeading(std::string_view text, std::size_t width, std::string& line1, std::string& line2)
{
    fitted(text, width, 2, line1, line2);
}

std::string fitHeadingLine(std::string_view text, std::size_t width)
{
    std::string unused;
    std::string line;
    fitted(text, width, 1, unused, line);
    return line;
}

void twentyCharacterHeading(std::string_view text, std::string& line1, std::string& line2)
{
    constexpr std::size_t line = 20;
    line1.clear();
    line2.clear();
    if (text.size() <= line) {
        line2 = std::string(text);
        return;
    }
    std::size_t best = std::string::npos;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        const std::size_t right = text.size() - at - 1;
        if (at > line || right > line) continue;
        if (best == std::string::npos || std::max(at, right) < std::max(best, text.size() - best - 1)) best = at;
    }
    if (best != std::string::npos) {
        line1 = std::string(text.substr(0, best));
        line2 = std::string(text.substr(best + 1));
        return;
    }
    // At most a line's characters, cut between words where there is a blank.
    const auto words = [](std::string_view rest) {
        if (rest.size() <= line) return std::string(rest);
        const auto space = rest.substr(0, line + 1).rfind(' ');
        return std::string(trimmed(rest.substr(0, space == std::string_view::npos || space == 0 ? line : space)));
    };
    line1 = words(text);
    line2 = words(trimmed(text.substr(line1.size())));
}

}  // namespace vlk
