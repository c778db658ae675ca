// The line protocol of the scale: an animal's mass from a weighing
// indicator on a serial port.
//
// The indicator streams frames. Each frame carries a mass before a unit mark
// ("KG" for type "A" indicators, " KG" for type "L"). The readings that reach
// the minimum mass go into a ring of up to 45 slots; once the ring has been
// filled and one more reading has come, the settled readings are averaged.
//
// ScaleReader is the protocol, driven by the window's timer ten times a
// second; takeScaleFrame and scaleFinalMass are its pure parts. All of it
// stands on the runtime alone.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/decimal.h"
#include "runtime/serialport.h"

namespace vlk::devices {

enum class ScaleType { Unknown, Adam, Loadtech };

// "A" and "L"; anything else reads nothing.
ScaleType scaleTypeFrom(std::string_view code);

inline constexpr int kScaleSlots = 45;
using ScaleRing = std::array<Decimal, kScaleSlots>;

// A slot not written during this reading.
Decimal emptyScaleSlot();

struct ScaleFrame {
    enum class Kind { Incomplete, NoReading, TooLarge, Reading };
    Kind kind = Kind::Incomplete;
    Decimal mass;       // Reading: rounded to 0.1 kg
    std::string text;   // TooLarge: the number as the scale sent it
};

// Takes the next frame off the front of `received` (upper case). A unit mark
// counts only with at least 11 characters before it; text up to an earlier
// mark is dropped. Type "A" reads the 9 characters before the mark, type "L"
// what stands between the first "+" and the mark. A frame without a number
// is NoReading, one whose number a mass field cannot hold TooLarge.
// Incomplete leaves in `received` only the tail that may still begin a
// frame, for the next bytes to complete.
ScaleFrame takeScaleFrame(ScaleType type, std::string& received);

// The final mass of a full ring of `readings` slots: the early slots taken
// while the animal settled are left out (from slot 5 for 35 to 45 readings,
// from slot 3 for 25 to 34); of six or more readings the lowest and the
// highest are dropped; the mean is rounded to 0.1 kg; 0 with no readings.
Decimal scaleFinalMass(const ScaleRing& slots, int readings);

class ScaleReader {
public:
    // `readings` is kept within the ring's 45 slots.
    ScaleReader(SerialPort& port, ScaleType type, int readings, Decimal minimumMass);

    // Starts a reading over: purges the port, empties the ring.
    void start();
    // One timer event. True once the reading is complete and finalMass() set.
    bool tick();

    bool finished() const { return finished_; }
    Decimal currentMass() const { return current_; }
    Decimal finalMass() const { return final_; }
    const ScaleRing& ring() const { return slots_; }
    // The pass counter (1 while the ring fills, 2 when full) and the slot
    // written last (1-based; 0 before the first reading).
    int passCounter() const { return pass_; }
    int slotCounter() const { return slot_; }
    int readings() const { return readings_; }
    // The last number of this reading that no mass field can hold (passed
    // over, as a frame without a number is); empty when none came.
    const std::string& refusedReading() const { return refused_; }

private:
    void store(Decimal mass);

    SerialPort& port_;
    ScaleType type_;
    int readings_;
    Decimal minimum_;
    std::string received_;
    std::string refused_;
    ScaleRing slots_;
    Decimal current_;
    Decimal final_;
    int pass_ = 0;
    int slot_ = 0;
    bool finished_ = false;
};

}  // namespace vlk::devices
