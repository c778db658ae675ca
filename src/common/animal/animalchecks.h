// Checks the forms and imports make before they accept an animal's event:
// whether a treatment group fits the animal, whether two breeds may be
// crossed, and whether a lamb's herd-book section agrees with its dam's.
// None of them changes stored data; a "no" comes back as a result code with
// a message for the caller to show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// 1 when the treatment group (a TRGC code) fits the animal's gender,
// lactation and pregnancy; otherwise -1 to -8 with the reason in `message`.
// Groups "000" and "999" fit every animal without reading anything.
std::int16_t CheckTreatmentGroup(DataContext& ctx, std::uint32_t animal, std::string_view treatmentGroup,
                                 std::string& message);

// 1 when the two breeds may be crossed (or either is blank); otherwise 0 with
// "<species 1> cannot be\r\ncrossed with <species 2>" in `message`.
std::uint8_t CheckSpecieCode(DataContext& ctx, std::string_view breed1, std::string_view breed2,
                             std::string& message);

// 1 when the section the breed society gave a lamb agrees with its biological
// dam's section (or the lamb's breed has no section rules); otherwise 0 with a
// warning, or with the record that could not be read, in `message`.
std::uint8_t CheckProgenySection(DataContext& ctx, std::uint32_t biologicalDam, std::string_view identity,
                                 std::string_view breed, std::string_view section, std::string& message);

}  // namespace vlk::common
