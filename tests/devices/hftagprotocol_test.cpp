/*
 * Checks the text side of the tag reader dialogue, with no port or window involved. Raw bytes go
 * through ReplyCollector until a reply counts as complete, then parseTagReply or
 * parseIdentityReply judges it and cuts out the fields. TagUri derives the printed numbers from a
 * tag's URI, and programCommand turns a URI and a new serial into the command for writing a tag.
 */
#include "devices/hftagprotocol.h"

#include <gtest/gtest.h>

#include <string>

namespace vlk::devices {
namespace {

// The last three fields are company prefix 6001234567, item reference 025 and serial 123456789012;
// the expectations below are built from these.
const std::string kUri = "urn:epc:tag:sgtin-96:1.6001234567.025.123456789012";

TEST(HfTagUri, TagAndVisualNumbersComeFromFixedPositions)
{
    struct Case {
        std::string uri;
        std::string tag, visual, prefix;
        char species;
    };
    // The tag number is the serial's first seven digits, the third item-reference digit, then the
    // serial's last five: 1234567, 5, 89012. The visual number is the part from that inserted
    // digit on, 589012.
    const Case cases[] = {
        {kUri, "1234567589012", "589012", "6001234567", '2'},
        // The first item-reference digit is never read; the second is the species.
        {"urn:epc:tag:sgtin-96:3.6001234567.937.000000100007", "0000001700007", "700007", "6001234567", '3'},
        {"urn:epc:tag:sgtin-96:0.9991234567.420.987654321000", "9876543021000", "021000", "9991234567", '2'},
    };
    for (const auto& c : cases) {
        const TagUri uri(c.uri);
        EXPECT_EQ(uri.tagNumber(), c.tag) << c.uri;
        EXPECT_EQ(uri.visualNumber(), c.visual) << c.uri;
        EXPECT_EQ(uri.companyPrefix(), c.prefix) << c.uri;
        EXPECT_EQ(uri.speciesCode(), c.species) << c.uri;
        EXPECT_EQ(uri.tagNumber().substr(7), uri.visualNumber()) << c.uri;
    }
}

TEST(HfTagReplies, TagReplyIsJudgedByItsMarkerLineEndAndPositions)
{
    struct Case {
        const char* name;
        std::string reply;
        ReplyStatus status;
    };
    // NoSuccess means the SUCCESS: marker is absent, even when a good URI follows. Unusable means
    // the marker came but the text behind it cannot be relied on, and the reader window treats the
    // two differently.
    const Case cases[] = {
        {"space after the marker", "SUCCESS: " + kUri + "\r\n", ReplyStatus::Ok},
        {"any one separator", "SUCCESS:\t" + kUri + "\r\n", ReplyStatus::Ok},
        {"noise before the marker", "\xff#OK SUCCESS: " + kUri + "\r\n", ReplyStatus::Ok},
        {"more after the line end", "SUCCESS: " + kUri + "\r\nSUCCESS: 1\r\n", ReplyStatus::Ok},
        {"no marker", "ERROR: NO TAG IN THE FIELD " + kUri + "\r\n", ReplyStatus::NoSuccess},
        {"too short after the marker", "SUCCESS: urn:epc:tag:sgtin-96:1.6001234\r\n", ReplyStatus::Unusable},
        {"no line end", "SUCCESS: " + kUri + "   ", ReplyStatus::Unusable},
        {"URI marker after the line end", "SUCCESS: \r\nurn:epc:tag:sgtin-96:1.6001234567.025.123456789012\r\n",
         ReplyStatus::Unusable},
        {"not an SGTIN", "SUCCESS: urn:epc:tag:sgln-96:0.6001234567.12.RDR000123456789\r\n", ReplyStatus::Unusable},
        {"digit lost on the line", "SUCCESS: urn:epc:tag:sgtin-96:1.6001234567.025.12345678901\r\n",
         ReplyStatus::Unusable},
        {"digit garbled on the line", "SUCCESS: urn:epc:tag:sgtin-96:1.60012?4567.025.123456789012\r\n",
         ReplyStatus::Unusable},
        {"no separator", "SUCCESS:" + kUri + "\r\n", ReplyStatus::Unusable},
    };
    for (const auto& c : cases) {
        const TagReply r = parseTagReply(c.reply);
        EXPECT_EQ(r.status, c.status) << c.name;
        // The URI is compared for accepted replies only; it must come out without the separator,
        // leading noise or anything after the first line end.
        if (c.status == ReplyStatus::Ok) {
            EXPECT_EQ(r.uri.text(), kUri) << c.name;
        }
    }
}

TEST(HfTagReplies, IdentityReplyGivesPrefixLocationAndSerial)
{
    struct Case {
        const char* name;
        std::string reply;
        ReplyStatus status;
        std::string prefix, location, serial;
    };
    // The fields are split at the dots after the URI's header, so a missing dot makes the reply
    // Unusable. A refused reply leaves prefix, location and serial empty, and a serial of 17
    // characters keeps its first 13.
    const Case cases[] = {
        {"reader", "SUCCESS: urn:epc:tag:sgln-96:0.6001234567.12.RDR000123\r\n", ReplyStatus::Ok, "6001234567", "12",
         "RDR000123"},
        {"serial cut to 13", "SUCCESS: urn:epc:tag:sgln-96:0.6001234567.12.12345678901234567\r\n", ReplyStatus::Ok,
         "6001234567", "12", "1234567890123"},
        {"only two dots", "SUCCESS: urn:epc:tag:sgln-96:0.6001234567.12RDR000123456789\r\n", ReplyStatus::Unusable,
         "", "", ""},
        {"short", "SUCCESS: urn:epc:tag:sgln-96:0.6001.1.1\r\n", ReplyStatus::Unusable, "", "", ""},
        {"marker after the line end", "SUCCESS: \r\nurn:epc:tag:sgln-96:0.6001234567.12.RDR000123\r\n",
         ReplyStatus::Unusable, "", "", ""},
        {"no marker", "BUSY urn:epc:tag:sgln-96:0.6001234567.12.RDR000123\r\n", ReplyStatus::NoSuccess, "", "", ""},
    };
    for (const auto& c : cases) {
        const ReaderIdentity id = parseIdentityReply(c.reply);
        EXPECT_EQ(id.status, c.status) << c.name;
        EXPECT_EQ(id.prefix, c.prefix) << c.name;
        EXPECT_EQ(id.location, c.location) << c.name;
        EXPECT_EQ(id.serial, c.serial) << c.name;
    }
}

TEST(HfTagReplies, ProgramCommandReplacesOnlyTheSerial)
{
    const TagUri uri(kUri);
    EXPECT_EQ(programCommand(uri, "130010089012"), "SGTIN=urn:epc:tag:sgtin-96:1.6001234567.025.130010089012\r");
    // The new serial 1300100 89012 takes the old URI's digit 5 in the middle, so the number equals
    // what reading the programmed tag would give.
    EXPECT_EQ(tagNumberWithSerial(uri, "130010089012"), "1300100589012");
}

TEST(HfTagReplies, CollectorWaitsForTheLineEndOrAQuietLine)
{
    const std::string reply = "SUCCESS: " + kUri + "\r\n";
    ReplyCollector c;
    c.poll(reply.substr(0, 30));
    // Thirty bytes are not enough without a line end, because data has just arrived and more may
    // follow.
    EXPECT_FALSE(c.complete(kTagReplyMinimum)) << "half a line";
    c.poll(reply.substr(30));
    EXPECT_TRUE(c.complete(kTagReplyMinimum));
    EXPECT_EQ(parseTagReply(c.reply()).status, ReplyStatus::Ok);

    // A line that never ends is judged once the reader has been quiet.
    c.clear();
    c.poll("NO TAG FOUND IN FIELD");
    EXPECT_FALSE(c.complete(kTagReplyMinimum));
    // An empty poll stands for a quiet line. One is not enough, the second completes the reply,
    // provided it has the minimum length the caller asks for; these 21 bytes satisfy the tag's
    // minimum but not the identity's.
    c.poll({});
    EXPECT_FALSE(c.complete(kTagReplyMinimum));
    c.poll({});
    EXPECT_TRUE(c.complete(kTagReplyMinimum));
    EXPECT_FALSE(c.complete(kIdentityReplyMinimum)) << "fewer than the identity's minimum";

    // NULs are line noise, not the end of the text.
    c.clear();
    // The explicit length keeps both NULs; built from the literal alone, the string would end at
    // the first one and be empty.
    c.poll(std::string("\0SUCC\0", 6));
    c.poll("ESS: " + kUri + "\r\n");
    EXPECT_EQ(c.reply(), reply);
}

}  // namespace
}  // namespace vlk::devices
