#include "devices/scaleprotocol.h"

#include <algorithm>

#include "runtime/fixedstring.h"

namespace vlk::devices {

namespace {

// A DECIMAL(5,1) mass field.
constexpr DecimalSpec kMassSpec{5, 1};
// A unit mark counts only with this many characters before it.
constexpr std::size_t kBeforeMark = 11;

std::string_view unitMark(ScaleType type)
{
    return type == ScaleType::Adam ? "KG" : " KG";
}

}  // namespace

ScaleType scaleTypeFrom(std::string_view code)
{
    code = clip(code);
    if (code == "A") return ScaleType::Adam;
    if (code == "L") return ScaleType::Loadtech;
    return ScaleType::Unknown;
}

Decimal emptyScaleSlot()
{
    return Decimal::fromUnits(-9999, 1);
}

ScaleFrame takeScaleFrame(ScaleType type, std::string& received)
{
    if (type == ScaleType::Unknown) {
        received.clear();
        return {};
    }
    const std::string_view mark = unitMark(type);
    // Kept while no mark has come: enough for a mark cut anywhere by the end
    // of a read still to have its 11 characters before it.
    const std::size_t keep = kBeforeMark + mark.size() - 1;
    std::size_t at = std::string::npos;
    while (received.size() > keep) {
        at = received.find(mark);
        if (at != std::string::npos && at >= kBeforeMark) break;
        // Text up to an early mark is no frame; without a mark the text is
        // worn down from the front.
        received.erase(0, at == std::string::npos ? received.size() - keep : at + 2);
        at = std::string::npos;
    }
    if (at == std::string::npos) return {};

    std::string_view text;
    bool found = true;
    if (type == ScaleType::Adam) {
        text = std::string_view(received).substr(at - 9, 9);
    } else {
        const std::size_t plus = received.find('+');
        if (plus == std::string::npos || plus >= at) found = false;
        else text = std::string_view(received).substr(plus + 1, at - plus - 1);
    }
    std::optional<Decimal> mass;
    if (found) {
        text = trimmed(text);
        // Decimal's parse would also take tabs around the number.
        if (!text.empty() && text.front() != '\t' && text.back() != '\t') mass = Decimal::parse(text);
    }
    const std::string number(text);
    received.erase(0, at + mark.size());
    if (!mass) return {ScaleFrame::Kind::NoReading, {}, {}};
    // Fitting rounds in a wider type: rounding the parsed number first
    // would overflow on the longest numbers a frame can carry.
    const auto fitted = mass->tryFitted(kMassSpec);
    if (!fitted) return {ScaleFrame::Kind::TooLarge, {}, number};
    return {ScaleFrame::Kind::Reading, *fitted, {}};
}

Decimal scaleFinalMass(const ScaleRing& slots, int readings)
{
    readings = std::clamp(readings, 0, kScaleSlots);
    const int first = readings >= 35 ? 5 : readings >= 25 ? 3 : 1;
    const Decimal empty = emptyScaleSlot();
    Decimal sum = Decimal::fromUnits(0, 1);
    Decimal lowest;
    Decimal highest;
    int count = 0;
    for (int s = first; s <= readings; ++s) {
        const Decimal& v = slots[static_cast<std::size_t>(s - 1)];
        if (v <= empty) continue;
        sum = sum + v;
        if (count == 0 || v < lowest) lowest = v;
        if (count == 0 || v > highest) highest = v;
        ++count;
    }
    if (count == 0) return Decimal::fromUnits(0, 1);
    if (count >= 6) {
        sum = sum - lowest - highest;
        count -= 2;
    }
    return Decimal::divide(sum, Decimal::fromInt(count), 1);
}

ScaleReader::ScaleReader(SerialPort& port, ScaleType type, int readings, Decimal minimumMass)
    : port_(port), type_(type), readings_(std::clamp(readings, 0, kScaleSlots)), minimum_(minimumMass)
{
    slots_.fill(emptyScaleSlot());
}

void ScaleReader::start()
{
    port_.purge();
    received_.clear();
    refused_.clear();
    slots_.fill(emptyScaleSlot());
    current_ = Decimal::fromUnits(0, 1);
    final_ = Decimal::fromUnits(0, 1);
    pass_ = 0;
    slot_ = 0;
    finished_ = false;
}

void ScaleReader::store(Decimal mass)
{
    current_ = mass;
    if (pass_ == 0) pass_ = 1;
    if (++slot_ > readings_) {
        slot_ = 1;
        ++pass_;
    }
    slots_[static_cast<std::size_t>(slot_ - 1)] = mass;
}

bool ScaleReader::tick()
{
    if (finished_) return true;
    if (type_ == ScaleType::Unknown) return false;
    const bool adam = type_ == ScaleType::Adam;
    if (port_.waiting() < (adam ? 44u : 20u)) return false;
    // What is left of the last read may be the start of a frame the new
    // bytes complete.
    received_ += upperAscii(port_.read(adam ? 44 : 512));

    for (;;) {
        const ScaleFrame frame = takeScaleFrame(type_, received_);
        if (frame.kind == ScaleFrame::Kind::Incomplete) return false;
        if (frame.kind == ScaleFrame::Kind::NoReading) continue;
        if (frame.kind == ScaleFrame::Kind::TooLarge) {
            refused_ = frame.text;
            continue;
        }
        if (frame.mass >= minimum_) store(frame.mass);
        // The next reading comes from a fresh frame, not from what queued
        // up while this one was taken.
        received_.clear();
        port_.purge();
        if (pass_ >= 2) {
            final_ = scaleFinalMass(slots_, readings_);
            finished_ = true;
            return true;
        }
        return false;
    }
}

}  // namespace vlk::devices
