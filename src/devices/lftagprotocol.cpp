#include "devices/lftagprotocol.h"

#include <algorithm>
#include <optional>

#include "runtime/fixedstring.h"

namespace vlk::devices {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// How much of a read the formatters look at.
constexpr std::size_t kWorkLength = 44;
// A text this short is taken as one record.
constexpr std::size_t kOneRecord = 17;
// A record counts when at least this many characters stand before its end.
constexpr std::size_t kBeforeEnd = 16;
constexpr std::size_t kTagLength = 24;
constexpr std::size_t kPartLength = 16;
// A read shorter than this is not looked at yet.
constexpr std::size_t kLeastRead = 15;
constexpr std::size_t kReadAtMost = 512;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// A record as the window shows it: without its line ends, each byte that
// is no printable character shown as "?".
std::string shownRecord(std::string_view record)
{
    while (!record.empty() && isLineEnd(record.back())) record.remove_suffix(1);
    std::string shown;
    for (char c : record) shown += c >= ' ' && c <= '~' ? c : '?';
    return shown;
}

char recordEnd(std::string_view readerType)
{
    return readerType == "R" ? '\n' : '\r';
}

struct Skipped {
    std::string_view text;
    std::size_t end = npos;   // the end of the first record that counts
};

// Drops the short records ahead of the first one that counts, and wears a
// text without any end down from the front.
Skipped skipShortRecords(std::string_view text, char end)
{
    for (;;) {
        if (text.size() <= kOneRecord) return {text, npos};
        const std::size_t at = text.find(end);
        if (at != npos && at >= kBeforeEnd) return {text, at};
        if (at == npos) return {text.substr(text.size() - kOneRecord), npos};
        // The dropped record's line end may be two characters; a third
        // character is the next record's first.
        text.remove_prefix(at + 1);
        if (!text.empty() && isLineEnd(text.front())) text.remove_prefix(1);
    }
}

// Digits only, trailing blanks ignored; nullopt otherwise.
std::optional<std::string_view> digitsOnly(std::string_view text)
{
    text = clip(text);
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return text;
}

LowFrequencyTag digitsTag(std::string_view text)
{
    if (text.size() > kTagLength) return {};
    const auto digits = digitsOnly(text);
    if (!digits || digits->empty()) return {};
    return {true, std::string(*digits), std::string(*digits)};
}

// An "LA"/"LR" line whose record ends at d.
LowFrequencyTag taggedLine(std::string_view text, std::size_t d, std::string_view separator)
{
    const std::size_t e = text.find('L');
    if (e == npos || e >= d || separator.empty()) return {};
    const std::string_view raw = text.substr(e, d - e);
    if (raw.size() > kTagLength) return {};
    if (!raw.starts_with("LA") && !raw.starts_with("LR")) return {};
    const std::size_t s1 = text.find(separator, e);
    if (s1 == npos || s1 <= e || s1 >= d) return {};
    const std::size_t s2 = text.find(separator, s1 + separator.size());
    if (s2 == npos || s2 >= d) return {};
    const std::string_view country = text.substr(s1 + separator.size(), s2 - s1 - separator.size());
    const std::string_view national = text.substr(s2 + separator.size(), d - s2 - separator.size());
    if (country.size() > kPartLength || national.size() > kPartLength) return {};
    const auto c = digitsOnly(country);
    const auto n = digitsOnly(national);
    if (!c || !n || n->empty()) return {};
    return {true, std::string(clip(raw)), std::string(*c) + std::string(*n)};
}

}  // namespace

LowFrequencyTag formatLowFrequencyTag(std::string_view readerType, std::string_view line, std::string_view separator)
{
    readerType = clip(readerType);
    separator = clip(separator);
    std::string_view text = clip(line).substr(0, kWorkLength);

    if (readerType == "A") {
        // Only "LA"/"LR" lines, and only a record that counts.
        const Skipped s = skipShortRecords(text, '\r');
        return s.end == npos ? LowFrequencyTag{} : taggedLine(s.text, s.end, separator);
    }
    if (readerType == "I" || readerType == "T") {
        const std::string_view t = skipShortRecords(text, '\r').text;
        const std::size_t d = t.find('\r');
        if (d == npos) return {};
        // An "L" past the record's end belongs to the next record.
        const std::size_t e = t.find('L');
        return e == npos || e > d ? digitsTag(t.substr(0, d)) : taggedLine(t, d, separator);
    }
    if (readerType == "R") {
        const std::string_view t = skipShortRecords(text, '\n').text;
        const std::size_t m = t.find("\x01\x10");
        const std::size_t f = t.find('\n');
        if (m == npos || f == npos || m >= f) return {};
        return digitsTag(t.substr(m + 2, f - m - 2));
    }
    return {};
}

LowFrequencyTagReader::LowFrequencyTagReader(SerialPort& port, std::string readerType, std::string separator)
    : port_(port), type_(clip(readerType)), separator_(std::move(separator)), end_(recordEnd(type_))
{
}

void LowFrequencyTagReader::start()
{
    port_.purge();
    pending_.clear();
    quiet_ = 0;
    tag_ = {};
    refused_.clear();
}

bool LowFrequencyTagReader::tick()
{
    if (tag_.valid) return true;
    if (const std::size_t waiting = port_.waiting(); waiting > 0) {
        pending_ += port_.read(std::min(waiting, kReadAtMost));
        quiet_ = 0;
    } else if (!pending_.empty()) {
        ++quiet_;
    }
    // A record never begins with a line end: these close the one before.
    auto dropLineEnds = [this] {
        std::size_t n = 0;
        while (n < pending_.size() && isLineEnd(pending_[n])) ++n;
        pending_.erase(0, n);
    };
    dropLineEnds();

    // Records that came whole are read in turn; one still coming is waited
    // for, however the reads cut it.
    while (pending_.size() >= kLeastRead) {
        LowFrequencyTag read = formatLowFrequencyTag(type_, pending_, separator_);
        if (read.valid) {
            tag_ = std::move(read);
            pending_.clear();
            return true;
        }
        const std::size_t end = pending_.find(end_);
        if (end == npos) break;
        refused_ = shownRecord(std::string_view(pending_).substr(0, end));
        pending_.erase(0, end + 1);
        dropLineEnds();
    }
    // Noise that never ends is kept to what the formatters look at.
    if (pending_.size() > kWorkLength) pending_.erase(0, pending_.size() - kWorkLength);
    // A record that has ended, or a line gone quiet, without giving a tag is
    // given up.
    if (!pending_.empty() && (quiet_ >= kQuietTicks || isLineEnd(pending_.back()))) {
        refused_ = shownRecord(pending_);
        pending_.clear();
        quiet_ = 0;
    }
    return false;
}

}  // namespace vlk::devices
