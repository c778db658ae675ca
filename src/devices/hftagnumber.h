// The serial number a re-programmed HF tag gets: a write counter, the days
// from the Standard Tag Date to the animal's date, and the last five digits
// of the serial already on the tag (so the visual number printed on the tag
// stays true).
#pragma once

#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::devices {

// The new 12-character serial for `previous`. A date before the Standard Tag
// Date, or more than 99,999 days after it, cannot be encoded: the user is told
// and the result is empty, so no tag is programmed.
std::string Generate_HF_RFID_TagNo(DataContext& ctx, Date date, std::string_view previous);

}  // namespace vlk::devices
