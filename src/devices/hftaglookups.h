// The few code and particulars lookups the tag windows and the tag search
// need, each one keyed read through an alias of its own so the caller's
// buffers stay as they were. They behave as the system's lookups of the same
// names (given to the error handler) and give way to those once they are part
// of the common services.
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

// The three-character code of system code `number`; a number the table does
// not hold ends the procedure.
std::string systemCode(DataContext& ctx, std::uint16_t number);
// The number of a system code; a code the table does not hold ends the procedure.
std::uint16_t systemCodeNumber(DataContext& ctx, std::string_view category, std::string_view breed,
                               std::string_view code);
// Blank for 0; a number without its record ends the procedure.
CodeText productionGroup(DataContext& ctx, std::uint32_t group);
CodeText feedingGroup(DataContext& ctx, std::uint32_t group);
CodeText userCode(DataContext& ctx, std::uint16_t number);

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
