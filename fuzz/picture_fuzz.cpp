// Pictures as report definitions store them, and the text typed into them:
// the input is the picture, a newline, then the value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>

#include "runtime/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto cut = input.find('\n');
    const std::string_view picture = input.substr(0, cut);
    const std::string_view value = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const auto p = vlk::Picture::parse(picture);
    if (!p) return 0;
    (void)p->format(value);
    if (const auto typed = p->deformat(value, vlk::Date::fromYmd(2026, 12, 17))) {
        if (const auto* d = std::get_if<vlk::Decimal>(&*typed)) (void)p->format(*d);
    }
    // The value's first bytes as any integer or double a field may hold.
    std::int64_t integer = 0;
    double real = 0;
    if (!value.empty()) {
        std::memcpy(&integer, value.data(), std::min(value.size(), sizeof integer));
        std::memcpy(&real, value.data(), std::min(value.size(), sizeof real));
    }
    (void)p->format(integer);
    (void)p->format(real);
    return 0;
}
