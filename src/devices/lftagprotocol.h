// The line protocol of the low-frequency stick readers: one scan of an
// animal's ISO ear tag, turned into the tag number the system stores.
//
// A reader sends one record per scan. Types "A", "I" and "T" end it with a
// carriage return and send either "LA"/"LR" lines (the tag's country code and
// national number between separators, "LA;982;000012345678") or, types "I"
// and "T", the bare digits; type "R" sends the digits between the start mark
// SOH DLE and a line feed. Any other type reads nothing.
//
// formatLowFrequencyTag is the pure parsing; LowFrequencyTagReader is the
// protocol the window's timer drives ten times a second. Both stand on the
// runtime alone.
#pragma once

#include <string>
#include <string_view>

#include "runtime/serialport.h"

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
    // The last record of this wait that ended, or went quiet, without a
    // tag, its unprintable bytes shown as "?"; empty while there was none.
    const std::string& refusedRecord() const { return refused_; }

private:
    SerialPort& port_;
    std::string type_;
    std::string separator_;
    char end_;
    std::string pending_;
    int quiet_ = 0;
    LowFrequencyTag tag_;
    std::string refused_;
};

}  // namespace vlk::devices
