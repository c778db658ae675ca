/*
 * Finds a heading row in a comma-separated file and then hands out the values of the rows below it
 * by heading or by column. Call open() or setData() first, then findHeadings(), then next() for
 * each row; value() and column() read the row next() last took. The search given to findHeadings()
 * stays in force, as its column and character limits also cut the data rows. The free functions at
 * the end turn the text into numbers and tell blank, unusable and valid input apart where the
 * caller needs it.
 */
#include "readerfiles/headedcsv.h"

#include <algorithm>
#include <cctype>

#include "runtime/textencoding.h"

namespace vlk::readerfiles {

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Blanks go before the cut, so they do not use up the width: "  12" taken one wide is "1".
std::string takeValue(std::string_view raw, std::size_t width)
{
    return std::string(utf8Prefix(trimmed(raw), width));
}

std::string unreadableFileText(std::string_view error)
{
    return "The File Selected for Import cannot be Read to its End, so Nothing was Imported:\r\r" +
           std::string(error);
}

bool HeadedCsvFile::open(const std::filesystem::path& path)
{
    openError_.clear();
    path_ = path;
    if (!reader_.open(path)) {
        openError_ = reader_.error();
        return false;
    }
    return true;
}

void HeadedCsvFile::setData(std::string_view bytes)
{
    openError_.clear();
    path_.clear();
    data_ = bytes;
    reader_.setData(bytes);
}

bool HeadedCsvFile::findHeadings(const HeadingSearch& search)
{
    search_ = search;
    const auto key = [&](std::string_view s) { return search_.foldCase ? upper(s) : std::string(s); };
    while (next()) {
        map_.clear();
        // The map keeps each heading as the search spells it, not as the file does. has() and
        // value() compare exactly, so they must be asked with the search's spelling even when case
        // is folded.
        const auto mapAll = [&](const std::vector<std::string>& headings) {
            for (const std::string& h : headings)
                for (std::size_t c = 0; c < fields_.size(); ++c)
                    if (key(takeValue(fields_[c], std::string::npos)) == key(h)) {
                        map_.emplace_back(h, c);
                        break;
                    }
        };
        mapAll(search_.required);
        const bool all = std::ranges::all_of(search_.required, [&](const std::string& h) { return has(h); });
        // A record that lacks one required heading is passed over, and its partial map is dropped
        // at the next turn.
        if (!all) continue;
        mapAll(search_.optional);
        return true;
    }
    map_.clear();
    return false;
}

bool HeadedCsvFile::has(std::string_view heading) const
{
    return std::ranges::any_of(map_, [&](const auto& m) { return m.first == heading; });
}

bool HeadedCsvFile::readsThrough()
{
    if (!openError_.empty()) return false;
    // A reader of its own, so that this one stays where it stands.
    CsvReader check;
    if (path_.empty()) {
        check.setData(data_);
    } else if (!check.open(path_)) {
        openError_ = check.error();
        return false;
    }
    std::vector<std::string> fields;
    while (check.next(fields)) {
    }
    if (!check.failed()) return true;
    // The error is kept in openError_, so next() also returns false from here on and failed()
    // reports it.
    openError_ = check.error();
    return false;
}

bool HeadedCsvFile::next()
{
    // Each record is replaced by the next, so values must be taken before the next call.
    if (!openError_.empty() || !reader_.next(fields_)) return false;
    if (search_.columns > 0 && fields_.size() > search_.columns) fields_.resize(search_.columns);
    if (search_.fieldChars > 0)
        for (std::string& f : fields_) f = std::string(utf8Prefix(f, search_.fieldChars));
    return true;
}

std::string HeadedCsvFile::value(std::string_view heading, std::size_t width) const
{
    for (const auto& [h, c] : map_)
        if (h == heading) return column(c, width);
    return {};
}

std::string HeadedCsvFile::column(std::size_t index, std::size_t width) const
{
    // A row may be shorter than the heading row; a column it lacks reads as empty.
    return index < fields_.size() ? takeValue(fields_[index], width) : std::string();
}

bool isAllDigits(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<long> readWhole(std::string_view text)
{
    text = trimmed(text);
    // Nine digits at most keep the sum within a 32-bit long: 999999999 fits. Leading zeros count
    // towards the nine.
    if (text.size() > 9) return std::nullopt;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

Amount readAmount(std::string_view text, int places)
{
    Amount a;
    a.value = Decimal::fromUnits(0, places);
    text = trimmed(text);
    if (text.empty()) {
        a.kind = Amount::Kind::NotPositive;
        return a;
    }
    const auto parsed = Decimal::parse(text);
    // Text that does not parse, or has more than 15 digits, returns with the kind still NotNumber
    // and the value 0.
    if (!parsed || parsed->digitCount() > 15) return a;
    const Decimal r = parsed->rounded(places);
    // The sign is tested after rounding: "0.04" to one place becomes 0.0 and is NotPositive.
    if (r.isZero() || r.isNegative()) {
        a.kind = Amount::Kind::NotPositive;
        return a;
    }
    a.kind = Amount::Kind::Valid;
    a.value = r;
    return a;
}

}  // namespace vlk::readerfiles
