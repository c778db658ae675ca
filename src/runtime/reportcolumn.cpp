#include "runtime/reportcolumn.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <map>
#include <span>
#include <utility>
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
        "that", "the", "their", "them", "this", "to",   "was",   "were", "which", "who", "with", "made"};
    const std::string w = lowered(word);
    return std::find(std::begin(small), std::end(small), w) != std::end(small);
}

// Words that say what kind of value a column holds rather than of what: the
// first to go where a heading must keep the words that tell it apart.
bool isKindWord(std::string_view word)
{
    static constexpr std::string_view kinds[] = {"code", "flag", "no", "number", "status", "total", "type"};
    const std::string w = lowered(word);
    return std::find(std::begin(kinds), std::end(kinds), w) != std::end(kinds);
}

// Units keep their letters as written.
bool isUnit(std::string_view word)
{
    static constexpr std::string_view units[] = {"kg", "cm", "g", "mm", "ml", "g/day", "kg/day"};
    return std::find(std::begin(units), std::end(units), word) != std::end(units);
}

}  // namespace

std::string_view usualShortForm(std::string_view word)
{
    struct Form {
        std::string_view word, form;
    };
    static constexpr Form forms[] = {
        {"average", "Avg"},         {"flock", "Flk"},          {"identity", "Id"},        {"maximum", "Max"},
        {"minimum", "Min"},         {"number", "No"},          {"numbers", "Nos"},        {"percent", "%"},
        {"percentage", "%"},        {"first", "1st"},          {"second", "2nd"},         {"third", "3rd"},
        {"fourth", "4th"},          {"fifth", "5th"},          {"first-choice", "1st"},   {"second-choice", "2nd"},
        {"third-choice", "3rd"},    {"fourth-choice", "4th"},  {"insemination", "AI"},    {"embryo transfer", "ET"},
        {"artificial insemination", "AI"}, {"embryo-transfer", "ET"},
        // Kept apart from a word of the same first letters.
        {"internal", "Int."},       {"interval", "Intv."},     {"inter-lambing", "ILP"},  {"inter-lamb", "ILP"},
        {"theave", "Thv."},         {"theaves", "Thv."},       {"theave's", "Thv."},      {"template", "Tmpl."},
        {"conductivity", "Cdct."},  {"famacha", "FAM"},        {"follow-up", "F-up"},     {"mature", "Mtr."},
        {"treated", "Trtd."},       {"breeder", "Brdr."},      {"breeder's", "Brdr."},    {"breeding", "Brdg."},
        {"expected", "Expd."},      {"transfer", "Trsf."},     {"transferred", "Trsf."},  {"within", "Wthn"},
        {"without", "W/o"},         {"withdrawal", "Wdrw."},   {"out-of-flock", "Out"},   {"where-is-animal", "Where-is"},
    };
    const std::string w = lowered(word);
    for (const Form& f : forms)
        if (f.word == w) return f.form;
    return {};
}

namespace {

// A word as headings compare it: in lower case, a plural or possessive "s"
// aside, so that "Theave" and "Theaves" are one word.
std::string wordKey(std::string_view word)
{
    std::string key = lowered(word);
    if (key.ends_with("'s")) key.resize(key.size() - 2);
    if (key.size() > 3 && key.back() == 's' && key[key.size() - 2] != 's') key.pop_back();
    return key;
}

struct HeadingWord {
    std::string text;
    bool saying = true;   // kept where the heading is shortened
    bool telling = false; // kept before any other, to tell the field from another
};

// Two words the catalogue writes as one idea, shortened as one.
bool joinsAsPhrase(std::string_view first, std::string_view second)
{
    const std::string phrase = lowered(first) + " " + lowered(second);
    return phrase == "embryo transfer" || phrase == "artificial insemination";
}

// The description's words, capitalised; a list of values in braces
// ("{Date, Logical, ...}") goes, a single braced qualifier ("{Right}") stays.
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
    bool afterThe = false;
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
        const std::string low = lowered(w.text);
        // Every internal number is unique, and the animal ("of the animal")
        // is whose the field is: a heading need not say either.
        if (isSmallWord(w.text) || low == "animal's" || low == "unique" || (afterThe && low == "animal"))
            w.saying = false;
        afterThe = low == "the";
        if (w.text.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos)
            w.saying = false;
        if (!isSmallWord(w.text) && !isUnit(w.text) && std::islower(static_cast<unsigned char>(w.text.front())))
            w.text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(w.text.front())));
        if (!words.empty() && w.saying && words.back().saying && joinsAsPhrase(words.back().text, w.text)) {
            words.back().text += " " + w.text;
            continue;
        }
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

// The word's short form in a column `width` wide, whatever room its line
// leaves: its usual form, else its first letters and a point, ending on
// neither a vowel nor a mark ("Desig.", "Oper."): five letters of a long word,
// four of a shorter, fewer only where the width is too small for them. So a
// word reads the same in every column of a width.
std::string shortWord(std::string_view word, std::size_t width)
{
    if (const std::string_view usual = usualShortForm(word); !usual.empty() && charsOf(usual) <= width)
        return std::string(usual);
    if (width < 4) return tinyWord(word, width);
    const std::size_t room = std::min<std::size_t>(width, charsOf(word) >= 8 ? 6 : 5);
    std::string cut(utf8Prefix(word, room - 1));
    const auto mark = [&] { return cut.size() > 1 && !std::isalnum(static_cast<unsigned char>(cut.back())); };
    while (mark() || (cut.size() > 3 && isVowel(cut.back()))) cut.pop_back();
    return cut + ".";
}

// As many of the words as the lines hold, in order, each whole where it
// fits and short where it does not; `placed` counts the words that went.
std::vector<std::string> packedLines(const std::vector<std::string>& words, std::size_t width, std::size_t lines,
                                     std::size_t* placed = nullptr)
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
            const std::string usual(usualShortForm(word));
            const std::string cut = shortWord(word, width);
            // Short where the word would not fit a line of its own either,
            // or on the last line, where it would not come at all.
            if (!usual.empty() && charsOf(usual) <= room)
                put = usual;
            else if (charsOf(cut) <= room
                     && (line.empty() || (room >= 4 && charsOf(word) > width) || (room >= 5 && out.size() == lines)))
                put = cut;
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
    if (placed) *placed = i;
    return out;
}

// The heading of `words` that keeps every telling word and as many of the
// others as fit, those that say what the column holds of before those that
// say only its kind ("No", "Code"), and earlier words before later; false
// when the telling words alone do not fit.
bool keptApart(const std::vector<HeadingWord>& words, std::size_t width, std::size_t lines, std::string& line1,
               std::string& line2)
{
    std::vector<const HeadingWord*> saying;
    for (const HeadingWord& w : words)
        if (w.saying) saying.push_back(&w);
    // Descriptions are short; a long one keeps its first words to choose from.
    if (saying.size() > 14) saying.resize(14);
    const std::size_t n = saying.size();
    std::uint32_t mustHave = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (saying[i]->telling) mustHave |= 1u << i;
    struct Score {
        std::size_t sayingOf = 0, kept = 0;
        std::uint32_t earlier = 0;   // bit n-1-i for word i: earlier words weigh more
        bool operator>(const Score& o) const
        {
            if (sayingOf != o.sayingOf) return sayingOf > o.sayingOf;
            if (kept != o.kept) return kept > o.kept;
            return earlier > o.earlier;
        }
    };
    bool found = false;
    Score best;
    std::vector<std::string> bestLines;
    for (std::uint32_t set = 0; set < (1u << n); ++set) {
        if ((set & mustHave) != mustHave || set == 0) continue;
        Score score;
        std::vector<std::string> chosen;
        for (std::size_t i = 0; i < n; ++i) {
            if (!(set & (1u << i))) continue;
            chosen.push_back(saying[i]->text);
            ++score.kept;
            if (!isKindWord(saying[i]->text)) ++score.sayingOf;
            score.earlier |= 1u << (n - 1 - i);
        }
        if (found && !(score > best)) continue;
        std::vector<std::string> put;
        if (width <= 3) {
            if (chosen.size() > lines) continue;
            for (const std::string& w : chosen) put.push_back(tinyWord(w, width));
        } else {
            std::size_t placed = 0;
            put = packedLines(chosen, width, lines, &placed);
            if (placed < chosen.size()) continue;
        }
        found = true;
        best = score;
        bestLines = std::move(put);
    }
    if (!found) return false;
    line1.clear();
    line2.clear();
    if (bestLines.size() == 1) {
        line2 = bestLines[0];
    } else {
        line1 = bestLines[0];
        line2 = bestLines[1];
    }
    return true;
}

// False when telling words were asked for and do not fit.
bool fitted(std::string_view text, std::size_t width, std::size_t lines, std::span<const std::string> telling,
            std::string& line1, std::string& line2)
{
    width = width == 0 ? 20 : std::min<std::size_t>(width, 20);
    line1.clear();
    line2.clear();
    std::vector<HeadingWord> words = headingWords(text);
    bool anyTelling = false;
    for (HeadingWord& w : words)
        if (std::find(telling.begin(), telling.end(), wordKey(w.text)) != telling.end()) {
            w.saying = true;
            w.telling = true;
            anyTelling = true;
            // A word from parentheses tells without them.
            if (w.text.size() > 2 && w.text.front() == '(' && w.text.back() == ')') w.text = w.text.substr(1, w.text.size() - 2);
        }
    std::vector<std::string> all;
    std::vector<std::string> saying;
    for (const HeadingWord& w : words) {
        all.push_back(w.text);
        if (w.saying) saying.push_back(w.text);
    }
    if (saying.empty()) saying = all;
    if (saying.empty()) return !anyTelling && telling.empty();
    const auto whole = [&](const std::vector<std::string>& these) {
        if (lines == 2) return wholeWords(these, width, line1, line2);
        const std::string one = joined(these, 0, these.size());
        if (charsOf(one) > width) return false;
        line2 = one;
        return true;
    };
    if (whole(all) || whole(saying)) return anyTelling || telling.empty();
    if (anyTelling && keptApart(words, width, lines, line1, line2)) return true;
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
    return telling.empty();
}

// The words of a description as its heading compares them: every word; or
// those that may tell it apart, the ones a shortened heading keeps first,
// then the others but for the small ones and "unique".
std::vector<std::string> wordsOfHeading(std::string_view text, bool tellingOnly)
{
    std::vector<std::string> out;
    const auto add = [&](const HeadingWord& w) {
        std::string key = wordKey(w.text);
        if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(std::move(key));
    };
    const std::vector<HeadingWord> words = headingWords(text);
    for (const HeadingWord& w : words)
        if (w.saying || !tellingOnly) add(w);
    if (tellingOnly)
        for (const HeadingWord& w : words)
            if (!w.saying && !isSmallWord(w.text) && wordKey(w.text) != "unique"
                && w.text.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                       != std::string::npos)
                add(w);
    return out;
}

}  // namespace

void fitHeading(std::string_view text, std::size_t width, std::string& line1, std::string& line2,
                std::span<const std::string> telling)
{
    fitted(text, width, 2, telling, line1, line2);
}

std::string fitHeadingLine(std::string_view text, std::size_t width, std::span<const std::string> telling)
{
    std::string unused;
    std::string line;
    fitted(text, width, 1, telling, unused, line);
    return line;
}

void headApart(std::span<ApartHeading> columns)
{
    const std::size_t n = columns.size();
    std::vector<std::vector<std::string>> all(n);
    std::vector<std::vector<std::string>> candidates(n);
    std::vector<std::vector<std::string>> telling(n);
    for (std::size_t i = 0; i < n; ++i) {
        all[i] = wordsOfHeading(columns[i].description, false);
        candidates[i] = wordsOfHeading(columns[i].description, true);
    }
    const auto among = [](const std::vector<std::string>& words, const std::string& word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    // A column's heading with `words` telling it apart; false when they do
    // not fit its width.
    const auto refit = [&](std::size_t i, const std::vector<std::string>& words, std::string& line1,
                           std::string& line2) {
        const ApartHeading& c = columns[i];
        line2 = c.line2;
        if (c.lineOneOnly) {
            std::string unused;
            if (fitted(c.description, c.width, 1, words, unused, line1)) return true;
            // A first line too narrow for them: both lines say the field,
            // as its own column's do.
        }
        return fitted(c.description, c.width, 2, words, line1, line2);
    };
    // Each round gives every column that still reads like another a further
    // word of its description, the one that tells it from most of those it
    // reads like and that its width holds; told apart from one, a column
    // may meet another.
    for (int round = 0; round < 12; ++round) {
        std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> alike;
        for (std::size_t i = 0; i < n; ++i) alike[{columns[i].line1, columns[i].line2}].push_back(i);
        bool changed = false;
        for (const auto& [heading, group] : alike) {
            if (group.size() < 2) continue;
            for (const std::size_t i : group) {
                std::vector<std::pair<std::size_t, std::string>> told;   // (how many it tells apart, word)
                for (const std::string& w : candidates[i]) {
                    if (among(telling[i], w)) continue;
                    std::size_t apart = 0;
                    for (const std::size_t j : group)
                        if (i != j && columns[i].field != columns[j].field
                            && columns[i].description != columns[j].description && !among(all[j], w))
                            ++apart;
                    if (apart > 0) told.emplace_back(apart, w);
                }
                std::stable_sort(told.begin(), told.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
                // A heading no other column has, else one that differs at least.
                const auto alone = [&](const std::string& line1, const std::string& line2) {
                    for (std::size_t j = 0; j < n; ++j)
                        if (j != i && columns[j].line1 == line1 && columns[j].line2 == line2
                            && columns[i].field != columns[j].field
                            && columns[i].description != columns[j].description)
                            return false;
                    return true;
                };
                bool taken = false;
                // First the words that tell it from each of those at once.
                {
                    std::vector<std::string> words = telling[i];
                    for (const std::size_t j : group) {
                        if (i == j || columns[i].field == columns[j].field
                            || columns[i].description == columns[j].description)
                            continue;
                        if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return !among(all[j], w); }))
                            continue;
                        for (const auto& [apart, word] : told)
                            if (!among(all[j], word)) {
                                words.push_back(word);
                                break;
                            }
                    }
                    std::string line1;
                    std::string line2;
                    if (words.size() > telling[i].size() + 1 && refit(i, words, line1, line2) && alone(line1, line2)) {
                        telling[i] = std::move(words);
                        columns[i].line1 = std::move(line1);
                        columns[i].line2 = std::move(line2);
                        taken = true;
                    }
                }
                for (const bool onlyAlone : {true, false}) {
                    if (taken) break;
                    for (const auto& [apart, word] : told) {
                        // The words it has and this one; failing that, this one
                        // in place of one it has.
                        for (std::size_t without = 0; without <= telling[i].size() && !taken; ++without) {
                            std::vector<std::string> words;
                            for (std::size_t k = 0; k < telling[i].size(); ++k)
                                if (k + 1 != without) words.push_back(telling[i][k]);
                            words.push_back(word);
                            std::string line1;
                            std::string line2;
                            if (!refit(i, words, line1, line2)
                                || (line1 == columns[i].line1 && line2 == columns[i].line2))
                                continue;
                            if (onlyAlone ? !alone(line1, line2) : without != 0) continue;
                            telling[i] = std::move(words);
                            columns[i].line1 = std::move(line1);
                            columns[i].line2 = std::move(line2);
                            taken = true;
                        }
                        if (taken) break;
                    }
                    if (taken) break;
                }
                changed = changed || taken;
            }
        }
        if (!changed) break;
    }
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

bool namesFlockNumber(std::string_view name)
{
    return name.ends_with("HRDNUMB") || name.ends_with("FLKNUMB");
}

}  // namespace vlk
