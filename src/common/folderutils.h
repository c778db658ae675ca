// Creating a folder with all its parents.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlk {
class UserPort;
}

namespace vlk::common {

// Creates the folder of a native path (trailing blanks and separators
// dropped) with any missing parents. 1 when it made the folder; 0, with
// "Unable to Create Folder: ..." (and the cause on the next line, where the
// system gave one), when it could not or the folder was already there.
std::uint8_t CREATENEWFOLDER(UserPort& port, std::string_view path);

}  // namespace vlk::common
