// The line protocol of the high-frequency tag reader: its commands, the
// parsing of its replies, the tag numbers taken from a tag URI, and the
// collecting of a reply that arrives in pieces.
//
// The reader answers a query with one line, "SUCCESS:", one separator
// character and a URI, ended by CR LF. It names itself with an SGLN-96 URI
// (company prefix, location, serial number) and reports a tag with an
// SGTIN-96 URI, which is read by fixed positions:
//
//   urn:epc:tag:sgtin-96:F.CCCCCCCCCC.IIS.NNNNNNNNNNNN
//   1                   22 24        35 38 39        50
//
// The second item-reference digit is the species, the third and the last
// five serial digits make the visual number printed on the tag.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vlk::devices {

inline constexpr std::string_view kIdentifyCommand = "SGLN?\r";
inline constexpr std::string_view kReadTagCommand = "SGTIN1?\r";      // the read window's tag request
inline constexpr std::string_view kProgramTagCommand = "SGTIN?\r";    // the programming windows' request
inline constexpr std::size_t kIdentityReplyMinimum = 24;
inline constexpr std::size_t kTagReplyMinimum = 12;

enum class ReplyStatus {
    NoSuccess,   // no "SUCCESS:" in the reply
    Unusable,    // "SUCCESS:" but too short, without its URI, or garbled
    Ok,
};

struct ReaderIdentity {
    ReplyStatus status = ReplyStatus::Unusable;
    std::string prefix;     // the company prefix
    std::string location;
    std::string serial;     // at most 13 characters
};

// The 50-character tag URI of an SGTIN-96 reply.
class TagUri {
public:
    static constexpr std::size_t kLength = 50;

    TagUri() = default;
    // Cut or padded with blanks to 50 characters.
    explicit TagUri(std::string_view text);

    const std::string& text() const { return text_; }
    std::string companyPrefix() const;   // positions 24-33, clipped
    char speciesCode() const { return text_[35]; }
    std::string serial() const { return text_.substr(38, 12); }
    // Serial 1-7, the third item-reference digit, serial 8-12: the number
    // stored as the animal's electronic tag number.
    std::string tagNumber() const;
    // The number printed on the tag: the last six characters of tagNumber().
    std::string visualNumber() const;
    // Whether every fixed position holds what the encoding puts there: the
    // dots, and digits in the filter, prefix, item reference and serial.
    bool wellFormed() const;

private:
    std::string text_ = std::string(kLength, ' ');
};

// The tag number a serial gives with the item reference of `uri`.
std::string tagNumberWithSerial(const TagUri& uri, std::string_view serial);

struct TagReply {
    ReplyStatus status = ReplyStatus::Unusable;
    TagUri uri;
};

// The reply text as the windows show and parse it: blanks around it removed.
std::string replyText(std::string_view received);
ReaderIdentity parseIdentityReply(std::string_view reply);
TagReply parseTagReply(std::string_view reply);

// "SGTIN=" and the URI with its serial replaced, to write a tag.
std::string programCommand(const TagUri& uri, std::string_view newSerial);

// Collects the bytes of one reply across timer ticks. A reply is complete
// once it has at least the reply's minimum of bytes and either its line end
// after the "SUCCESS:" marker has arrived or the line has been quiet for two
// polls; a reply read before it is whole would be judged on a fragment.
class ReplyCollector {
public:
    static constexpr std::size_t kCapacity = 512;
    static constexpr int kQuietPolls = 2;

    // Adds what arrived since the last poll (nothing is a quiet poll).
    void poll(std::string_view arrived);
    bool complete(std::size_t minimum) const;
    std::string reply() const { return replyText(bytes_); }
    void clear();

private:
    std::string bytes_;
    int quiet_ = 0;
};

}  // namespace vlk::devices
