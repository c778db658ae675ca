// The text-line reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/textlinefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vlk::TextLineReader reader;
    reader.setData(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string line;
    // The body is empty on purpose: the lines are read to the end, and nothing is done with their
    // text.
    while (reader.next(line)) {
    }
    return 0;
}
