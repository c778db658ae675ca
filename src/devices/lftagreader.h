// The low-frequency stick readers: one scan of an animal's ISO ear tag,
// turned into the tag number the system stores.
//
// A reader sends one record per scan. Types "A", "I" and "T" end it with a
// carriage return and send either "LA"/"LR" lines (the tag's country code and
// national number between separators, "LA;982;000012345678") or, types "I"
// and "T", the bare digits; type "R" sends the digits between the start mark
// SOH DLE and a line feed. Any other type reads nothing.
//
// formatLowFrequencyTag is the pure parsing; the four formatters are the
// exported procedures that also read the separator setting;
// LowFrequencyTagReader is the protocol the window's timer drives ten times a
// second; LowFrequencyTagReading is the window's logic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/serialport.h"

namespace vlk {
class DataContext;
}

namespace vlk::devices {

struct LowFrequencyTag {
    bool valid = false;
    std::string tag;       // an "LA"/"LR" record as read, or the digits
    std::string display;   // country code and national number run together, or the digits
};

// Parses what a reader of `readerType` sent (the first 44 characters count).
// Records with fewer than 16 characters before their end are skipped when
// more follows. `separator` splits "LA"/"LR" lines; blank, no such line is
// valid. A tag holds at least one digit and at most 24 characters.
LowFrequencyTag formatLowFrequencyTag(std::string_view readerType, std::string_view line, std::string_view separator);

// The exported formatters: 1 when `line` holds a valid tag, with `tag` and,
// when given, `displayTag` set (both are blanked first). They read the
// separator from the communication parameters; a failure to read them ends
// the calling procedure through the error handler.
std::uint8_t FormatLFTagNo_AllflexRS320(DataContext& ctx, std::string_view line, std::string& tag,
                                        std::string* displayTag = nullptr);
std::uint8_t FORMATLFTAGNO_AGRIDENTAPR600(DataContext& ctx, std::string_view line, std::string& tag,
                                          std::string* displayTag = nullptr);
std::uint8_t FormatLFTagNo_TruTestXRS2(DataContext& ctx, std::string_view line, std::string& tag,
                                       std::string* displayTag = nullptr);
std::uint8_t FormatLFTagNo_RPD403Reader(DataContext& ctx, std::string_view line, std::string& tag,
                                        std::string* displayTag = nullptr);

class LowFrequencyTagReader {
public:
    // Timer events with nothing new after which what has come of a record
    // is given up.
    static constexpr int kQuietTicks = 3;

    LowFrequencyTagReader(SerialPort& port, std::string readerType, std::string separator);

    // Waits for a new scan: purges the port, forgets what had come.
    void start();
    // One timer event. True once a scan gave a valid tag (then tag()).
    bool tick();
    const LowFrequencyTag& tag() const { return tag_; }

private:
    SerialPort& port_;
    std::string type_;
    std::string separator_;
    char end_;
    std::string pending_;
    int quiet_ = 0;
    LowFrequencyTag tag_;
};

// The window "Read & Format the Low Frequency Tag Numbers Electronicly...":
// opened with the caller's tag (and optional text, blanked on opening); when
// a scan is read the tag holds the formatted number and result() is 1. The
// window shows the number a moment before it closes. Its window
// (devices/ui/lftagreader.h) drives it: tick() on each timer event while
// waiting, openPort() and readTagNumber() for its buttons, cancel() for
// "Cancel".
class LowFrequencyTagReading {
public:
    static constexpr std::string_view kProcedure = "ReadLowFrequencyTagNumbers";
    static constexpr std::string_view kCaption = "Read & Format the Low Frequency Tag Numbers Electronicly...";
    static constexpr std::string_view kWaitingText =
        "While the Clock is Running, the Program is waiting for the External Tag Reader to Scan the RFID Tag";

    enum class State {
        NotOpened,   // the communication parameters could not be read; tag untouched
        Waiting,     // for a scan, the clock running
        Read,        // tag holds the number; result 1
        Closed,      // cancelled, or the port could not be opened; result 0
    };

    LowFrequencyTagReading(DataContext& ctx, std::string& tag, std::string* text = nullptr);

    State state() const { return state_; }
    std::uint8_t result() const { return state_ == State::Read ? 1 : 0; }
    // The number under "Tag Number .:".
    const std::string& shownTag() const { return shown_; }

    // "Open Low Frequency Tag Reader Port": opens the port unless it is open,
    // then waits for a scan.
    void openPort();
    // "Read Tag Number": waits for a new scan.
    void readTagNumber();
    // True when this event read the tag.
    bool tick();
    void cancel();

private:
    DataContext& ctx_;
    std::string& tag_;
    State state_ = State::NotOpened;
    int configuredPort_ = 0;
    LineSettings line_;
    std::string readerType_;
    std::string separator_;
    std::string shown_;
    std::optional<LowFrequencyTagReader> reader_;
};

}  // namespace vlk::devices
