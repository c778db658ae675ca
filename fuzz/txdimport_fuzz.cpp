// The dictionary text file's reader on any bytes, reading every table with
// its own prefix and, as a refresh does, with a prefix of its own choosing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codes/txdimport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = vlk::codes::txdLines(std::string_view(reinterpret_cast<const char*>(data), size));
    vlk::codes::parseTxd(lines);
    vlk::codes::parseTxd(lines, [](const vlk::codes::TxdTable& t) -> std::optional<std::string> {
        if (t.label.size() % 2 == 0) return std::nullopt;
        return t.label.substr(0, 5);
    });
    return 0;
}
