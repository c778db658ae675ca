// The scale reader's procedure: ScaleMassReading, the window's logic around
// the scale's line protocol (devices/scaleprotocol.h): reading the
// communication parameters and opening the port.
#pragma once

#include <optional>
#include <string_view>

#include "devices/scaleprotocol.h"
#include "runtime/decimal.h"
#include "runtime/serialport.h"

namespace vlk {
class DataContext;
}

namespace vlk::devices {

// The window "Read the Mass from a Scale Electronically...": opened with the
// caller's mass, which it sets to 0 and, when a reading completes, to the
// final mass. Its window (devices/ui/scalereader.h) drives it: tick() on each
// timer event while polling, readMassElectronically() for its button,
// cancel() for "Cancel".
class ScaleMassReading {
public:
    static constexpr std::string_view kProcedure = "ReadScaleMassElectronicly";
    static constexpr std::string_view kCaption = "Read the Mass from a Scale Electronically...";

    enum class State {
        NotOpened,   // the communication parameters could not be read; mass untouched
        Polling,
        Finished,    // mass holds the final mass
        Closed,      // cancelled, or the port could not be opened; mass 0
    };

    ScaleMassReading(DataContext& ctx, Decimal& mass);

    State state() const { return state_; }
    // "Read Mass Electronically": opens the port on first use and starts the
    // reading over.
    void readMassElectronically();
    // True when this event completed the reading.
    bool tick();
    void cancel();
    // The live reading, for the window to show; nullptr before it starts.
    const ScaleReader* reader() const { return reader_ ? &*reader_ : nullptr; }

private:
    DataContext& ctx_;
    Decimal& mass_;
    State state_ = State::NotOpened;
    ScaleType type_ = ScaleType::Unknown;
    LineSettings line_;
    int readings_ = 0;
    Decimal minimum_;
    std::optional<ScaleReader> reader_;
};

}  // namespace vlk::devices
