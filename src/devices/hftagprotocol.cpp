/*
 * Turns the reader's bytes into replies and a tag URI into numbers and commands. A ReplyCollector
 * gathers bytes until a reply is complete, its trimmed text goes to one of the two parsers, and a
 * tag URI that passes the position check yields the tag numbers or the command that writes a new
 * serial. The parsers start out as Unusable and set another status only when they find no marker
 * or reach their end.
 */
#include "devices/hftagprotocol.h"

#include <algorithm>

#include "runtime/fixedstring.h"

namespace vlk::devices {


namespace {

constexpr std::string_view kSuccess = "SUCCESS:";
constexpr std::string_view kLineEnd = "\r\n";
// A reply must reach 51 characters past the marker's first one to hold a URI.
constexpr std::size_t kMinimumAfterMarker = 51;
// The URI starts one separator character after "SUCCESS:".
constexpr std::size_t kUriOffset = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::string clipped(std::string_view text) { return std::string(clip(text)); }

}  // namespace

TagUri::TagUri(std::string_view text) : text_(padded(text.substr(0, std::min(text.size(), kLength)), kLength)) {}

std::string TagUri::companyPrefix() const { return clipped(std::string_view(text_).substr(23, 10)); }

std::string TagUri::tagNumber() const { return tagNumberWithSerial(*this, serial()); }

std::string TagUri::visualNumber() const { return tagNumber().substr(7, 6); }

// A URI that came in short was padded with blanks, and a blank is neither digit nor dot, so it
// fails here. The first 21 characters are not compared.
bool TagUri::wellFormed() const
{
    const std::string_view t = text_;
    return isDigit(t[21]) && t[22] == '.' && allDigits(t.substr(23, 10)) && t[33] == '.'
           && allDigits(t.substr(34, 3)) && t[37] == '.' && allDigits(t.substr(38, 12));
}

std::string tagNumberWithSerial(const TagUri& uri, std::string_view serial)
{
    const std::string s = padded(serial, 12);
    // Index 36 is the third item-reference digit. With digit 3 and serial 123456789012 the result
    // is 1234567, 3, 89012, that is 1234567389012, and its last six characters, 389012, are the
    // visual number.
    return s.substr(0, 7) + uri.text()[36] + s.substr(7, 5);
}

std::string replyText(std::string_view received) { return std::string(trimmed(received)); }

ReaderIdentity parseIdentityReply(std::string_view reply)
{
    ReaderIdentity id;
    const std::size_t s = reply.find(kSuccess);
    if (s == std::string_view::npos) {
        id.status = ReplyStatus::NoSuccess;
        return id;
    }
    if (reply.size() < s + 1 + kMinimumAfterMarker) return id;
    const std::size_t end = reply.find(kLineEnd, s + 1);
    const std::size_t g = reply.find("sgln-96:", s + 1);
    // The URI must stand on the same line as the marker; one that follows the line end belongs to
    // other text.
    if (end == std::string_view::npos || g == std::string_view::npos || g >= end) return id;

    // Four parts divided by dots: 0.1234567890.12.345 gives b = 1, d = 12 and x = 15, hence prefix
    // 1234567890, location 12 and serial 345. The first part is skipped.
    const std::string_view sgln = reply.substr(g + 8, end - (g + 8));
    const std::size_t b = sgln.find('.');
    if (b == std::string_view::npos) return id;
    const std::size_t d = sgln.find('.', b + 1);
    if (d == std::string_view::npos) return id;
    const std::size_t x = sgln.find('.', d + 1);
    if (x == std::string_view::npos) return id;

    id.prefix = clipped(sgln.substr(b + 1, d - b - 1));
    id.location = clipped(sgln.substr(d + 1, x - d - 1));
    id.serial = assignCString(sgln.substr(x + 1), 14);
    id.status = ReplyStatus::Ok;
    return id;
}

TagReply parseTagReply(std::string_view reply)
{
    TagReply tag;
    const std::size_t s = reply.find(kSuccess);
    if (s == std::string_view::npos) {
        tag.status = ReplyStatus::NoSuccess;
        return tag;
    }
    if (reply.size() < s + 1 + kMinimumAfterMarker) return tag;
    const std::size_t end = reply.find(kLineEnd, s + 1);
    const std::size_t g = reply.find("sgtin-96:", s + 1);
    if (end == std::string_view::npos || g == std::string_view::npos || g >= end || end < s + kUriOffset) return tag;

    tag.uri = TagUri(reply.substr(s + kUriOffset, end - (s + kUriOffset)));
    // A digit lost or changed on the line would give another animal's number.
    if (tag.uri.wellFormed()) tag.status = ReplyStatus::Ok;
    return tag;
}

std::string programCommand(const TagUri& uri, std::string_view newSerial)
{
    // The pieces cover the first 38 characters without a gap, up to the dot before the serial, so
    // the old serial is left out and the new one is appended as given.
    static constexpr std::pair<std::size_t, std::size_t> kPieces[] = {{0, 21}, {21, 1}, {22, 1}, {23, 10}, {33, 1},
                                                                       {34, 1}, {35, 1}, {36, 1}, {37, 1}};
    std::string command = "SGTIN=";
    const std::string_view text = uri.text();
    for (const auto& [from, length] : kPieces) command += clip(text.substr(from, length));
    command += newSerial;
    command += '\r';
    return command;
}

void ReplyCollector::poll(std::string_view arrived)
{
    std::size_t taken = 0;
    for (char c : arrived) {
        if (bytes_.size() >= kCapacity) break;
        // A NUL would have ended the reply text of the old buffer; it is noise.
        if (c == '\0') continue;
        bytes_ += c;
        ++taken;
    }
    // Only bytes that were kept count, so a poll that brought nothing but NULs is a quiet one too.
    quiet_ = taken == 0 ? quiet_ + 1 : 0;
}

// Silence never completes a reply below the minimum. A longer text without the marker is not
// completed by its line end, only by two quiet polls or a full buffer.
bool ReplyCollector::complete(std::size_t minimum) const
{
    if (bytes_.size() < minimum) return false;
    if (bytes_.size() >= kCapacity || quiet_ >= kQuietPolls) return true;
    const std::size_t s = bytes_.find(kSuccess);
    return s != std::string::npos && bytes_.find(kLineEnd, s + 1) != std::string::npos;
}

void ReplyCollector::clear()
{
    bytes_.clear();
    quiet_ = 0;
}

}  // namespace vlk::devices
