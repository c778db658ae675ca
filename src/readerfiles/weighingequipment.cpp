/*
 * Packs a scale and weigh date into the browse's mode text, reads such text back strictly, and
 * refuses weigh dates after today.
 */
#include "readerfiles/weighingequipment.h"

#include <charconv>

namespace vlk::readerfiles {

std::string massBrowseMode(const MassBrowseCall& call)
{
    return std::string(call.scale == Scale::Rudd ? "1" : "2") + " " + std::to_string(call.weighDate.count());
}

std::optional<MassBrowseCall> parseMassBrowseMode(std::string_view mode)
{
    // A scale digit, a space and at least one more character are required, so "1 " fails.
    if (mode.size() < 3 || (mode[0] != '1' && mode[0] != '2') || mode[1] != ' ') return std::nullopt;
    std::int32_t count = 0;
    const std::string_view date = mode.substr(2);
    const auto [end, ec] = std::from_chars(date.data(), date.data() + date.size(), count);
    // The number must fill the rest: "2 81000x" is refused, as is a count too large for 32 bits.
    if (ec != std::errc() || end != date.data() + date.size()) return std::nullopt;
    const Date weighDate(count);
    if (!weighDate.isNull() && !weighDate.isValid()) return std::nullopt;
    return MassBrowseCall{mode[0] == '1' ? Scale::Rudd : Scale::Lmi, weighDate};
}

std::optional<std::string> weighDateRefusal(Date date, Date today)
{
    if (!date.isNull() && date > today) return std::string("The Weigh Date cannot be a Date in the Future");
    return std::nullopt;
}

}  // namespace vlk::readerfiles
