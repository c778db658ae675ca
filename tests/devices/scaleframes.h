// Masses and the frames the weighing indicators stream, for the scale's
// tests: type "L" "ST,GS,+   52.35 KG" (20 bytes), type "A" the 9-character
// mass before "KG" in a 44-byte frame.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/decimal.h"

namespace vlk::test {

inline Decimal kg(const char* text)
{
    return *Decimal::parse(text);
}

inline std::string loadtech(std::string_view mass)
{
    std::string field(mass);
    field.insert(0, 8 - std::min<std::size_t>(8, field.size()), ' ');
    return "ST,GS,+" + field + " KG\r\n";
}

inline std::string adam(std::string_view mass)
{
    std::string field(mass);
    field.insert(0, 9 - std::min<std::size_t>(9, field.size()), ' ');
    std::string frame = "ST,GS,ID0001," + field + "KG";
    frame.resize(42, ' ');
    return frame + "\r\n";
}

}  // namespace vlk::test
