// The one record of the communication parameters: how the tag readers and
// the scale are reached. Two devices on one port are refused; saving hands
// the port numbers to the running program, closing the ports that moved so
// that their next use opens the new ones with the saved line settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/tabledecl.h"

namespace vlk {
class UserPort;
}

namespace vlk::dict::GDCPA {
struct Record;
}

namespace vlk::masterdata {

inline constexpr std::string_view CommunicationParametersProcedure = "UpdCommunicationParameters";
inline constexpr std::string_view CommunicationParametersUpdateFailure = "Unable to Update Communication Parameter record";

// "Access|Parameters Tab|Default Button|Ok Button".
FormMember communicationParametersMember();
inline constexpr std::string_view CommunicationDefaultsQuestion =
    "Are you sure that you want to Reset the Communication Paramater Values to the Program Defaults";

// Opens the record, added with the program's values when missing.
std::int64_t openCommunicationParameters(DataContext& ctx);

// What Defaults sets: the program's values, the minimum mass kept.
void communicationDefaults(dict::GDCPA::Record& r);

// The first of two devices on one port (0 is no port, never a clash): the
// warning and the field the focus goes to.
struct PortClash {
    std::string_view message;
    FieldId field;
};
std::optional<PortClash> portClash(const dict::GDCPA::Record& r);

// After the record was written: the devices whose port moved are closed and
// take their new numbers (a failure to close reported through `report`); a
// reader the running tag type leaves unused keeps no port.
void applySavedPorts(const dict::GDCPA::Record& r, UserPort& report);

}  // namespace vlk::masterdata
