// The human titles of the system-code categories, for the captions of code
// lookups and the headings of code lists. They are fixed here; no table
// holds them.
#pragma once

#include <string>
#include <string_view>

namespace vlk::common {

// The category is matched exactly, case included, trailing blanks not
// counting; any other gives "Unrecognisable Catagory".
std::string GETSYSTEMCODECATDESCRIPTION(std::string_view category);

}  // namespace vlk::common
