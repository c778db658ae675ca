// What the tag windows and the tag search show of an animal: its parents'
// identities and its particulars, each read through an alias of its own so
// the caller's buffers stay as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::devices::hftag {

struct CodeText {
    std::string code;
    std::string description;
};

enum class Parent { Sire, Dam };
// The parent's identity number, blank when none is recorded.
std::string parentIdentity(DataContext& ctx, std::uint32_t animal, Parent parent);

// What a tag window shows of the animal that receives a tag.
struct AnimalParticulars {
    std::uint32_t animal = 0;
    std::string identity;
    std::uint16_t flock = 0;
    std::string tag;
    Date birth;
    CodeText productionGroup;
    CodeText feedingGroup;
    CodeText whereIs;
};
AnimalParticulars particularsOf(DataContext& ctx, const dict::ADAMD::Record& animal);

// All digits once trailing blanks are cut (an empty text passes).
bool numericText(std::string_view text);

}  // namespace vlk::devices::hftag
