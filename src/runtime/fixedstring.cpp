/*
 * Cuts, clips, pads and compares field text. Lengths are counted through the UTF-8 helpers, while
 * case folding and comparison work byte by byte.
 */
#include "runtime/fixedstring.h"

#include "runtime/textencoding.h"

namespace vlk {
namespace {

// Folds to lower case, as SQLite's NOCASE collation does, so that a
// character between the two alphabets ('_', '^') sorts the same way here and
// in an index.
char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view clip(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return clip(text);
}

std::string assignString(std::string_view value, std::size_t n)
{
    // Cutting comes first, as it can expose blanks: "ab  cd" cut to 4 leaves "ab  ", stored as
    // "ab".
    return std::string(clip(utf8Prefix(value, n)));
}

std::string assignCString(std::string_view value, std::size_t n)
{
    // n is unsigned, so 0 - 1 would wrap to a huge length.
    return assignString(value, n == 0 ? 0 : n - 1);
}

std::string padded(std::string_view text, std::size_t n)
{
    std::string out(utf8Prefix(text, n));
    const std::size_t have = utf8Length(out);
    if (have < n) out.append(n - have, ' ');
    return out;
}

int compareKeyText(std::string_view a, std::string_view b)
{
    a = clip(a);
    b = clip(b);
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Where char is signed, bytes above 127 would otherwise sort before ASCII.
        const auto x = static_cast<unsigned char>(foldAscii(a[i]));
        const auto y = static_cast<unsigned char>(foldAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // A text that begins the other sorts first: "AB" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace vlk
