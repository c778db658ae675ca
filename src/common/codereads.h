// System-code reads shared by the animal calculations.
//
// The rules of these calculations test coded fields against three-character
// codes, never against the stored numbers, because the numbers differ from one
// installation to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The code of system-code number `number`: GetExtSystemCodeData (0 is no
// code; a number the table does not hold ends the procedure).
std::string systemCodeOf(DataContext& ctx, std::uint16_t number);

// The same read without a message: nullopt when the table does not hold the
// number (a lamb whose gender was never recorded).
std::optional<std::string> findSystemCode(DataContext& ctx, std::uint16_t number);

enum class GenderClass { Female, Male, Neither };

// "001" and "003" count as female, "002" and "004" as male.
GenderClass genderClass(std::string_view code);

// The runtime's text for a failed read, for the error log and warnings.
std::string readErrorText(DataContext& ctx, int code);

}  // namespace vlk::common
