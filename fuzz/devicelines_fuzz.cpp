// What the serial devices send, on any bytes: the scale's frames of both
// indicator types, the stick readers' records of every reader type, and the
// HF tag reader's replies; the scale and the stick reader also as their
// readers take the bytes off a line a few at a time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/hftagprotocol.h"
#include "devices/lftagprotocol.h"
#include "devices/scaleprotocol.h"
#include "runtime/decimal.h"
#include "runtime/serialport.h"

namespace {

using namespace vlk;
using namespace vlk::devices;

// A line that has received the bytes and hands them over at most `piece` a read.
class PlayedLine : public SerialPort {
public:
    PlayedLine(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(std::max<std::size_t>(piece, 1)) {}

    std::size_t left() const { return bytes_.size(); }

    bool isOpen() const override { return true; }
    void purge() override {}
    bool write(std::string_view) override { return true; }
    std::size_t waiting() override { return bytes_.size(); }
    std::string read(std::size_t maximum) override
    {
        const std::size_t n = std::min({maximum, piece_, bytes_.size()});
        std::string out(bytes_.substr(0, n));
        bytes_.remove_prefix(n);
        return out;
    }
    void close() override {}
    const std::string& error() const override { return error_; }

private:
    std::string_view bytes_;
    std::size_t piece_;
    std::string error_;
};

void scale(std::string_view bytes, std::size_t piece, int readings)
{
    for (const ScaleType type : {ScaleType::Adam, ScaleType::Loadtech}) {
        std::string received(bytes);
        while (takeScaleFrame(type, received).kind != ScaleFrame::Kind::Incomplete) {
        }
        PlayedLine line(bytes, piece);
        ScaleReader reader(line, type, readings, Decimal::fromUnits(0, 1));
        reader.start();
        // Until the reading completes or a tick takes nothing more off the line.
        for (;;) {
            const std::size_t before = line.left();
            if (reader.tick() || line.left() == before) break;
        }
        scaleFinalMass(reader.ring(), reader.readings());
    }
}

void stickReaders(std::string_view bytes, std::size_t piece)
{
    for (const char* type : {"A", "I", "T", "R", "X"}) {
        for (const char* separator : {"", ";", ","}) formatLowFrequencyTag(type, bytes, separator);
        PlayedLine line(bytes, piece);
        LowFrequencyTagReader reader(line, type, ";");
        reader.start();
        for (int quiet = 0; quiet <= LowFrequencyTagReader::kQuietTicks && !reader.tick();)
            if (line.left() == 0) ++quiet;
    }
}

void hfReader(std::string_view bytes, std::size_t piece)
{
    parseIdentityReply(replyText(bytes));
    const TagReply reply = parseTagReply(replyText(bytes));
    const TagUri uri(bytes);
    uri.companyPrefix();
    uri.tagNumber();
    uri.visualNumber();
    uri.wellFormed();
    reply.uri.tagNumber();
    tagNumberWithSerial(uri, bytes.substr(0, 12));
    programCommand(uri, bytes.substr(0, 12));

    ReplyCollector collector;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        collector.poll(bytes.substr(at, piece));
        if (collector.complete(kTagReplyMinimum)) parseTagReply(collector.reply());
        if (collector.complete(kIdentityReplyMinimum)) parseIdentityReply(collector.reply());
    }
    collector.poll({});
    collector.poll({});
    parseTagReply(collector.reply());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses how the line cuts the rest and how many
    // readings the scale takes.
    if (size == 0) return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const int readings = data[0] % 50;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    scale(bytes, piece, readings);
    stickReaders(bytes, piece);
    hfReader(bytes, piece);
    return 0;
}
