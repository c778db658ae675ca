// The low-frequency stick readers' procedures: the exported formatters,
// which read the separator setting, and LowFrequencyTagReading, the window's
// logic around the line protocol (devices/lftagprotocol.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devices/lftagprotocol.h"
#include "runtime/serialport.h"

namespace vlk {
class DataContext;
}

namespace vlk::devices {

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
    // What the reader sent of the last record without a tag while waiting.
    std::string refusedRecord() const { return reader_ ? reader_->refusedRecord() : std::string(); }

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
