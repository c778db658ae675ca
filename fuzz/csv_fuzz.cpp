// The comma-separated reader on any bytes, with the separators files use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/csvfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char separator : {',', ';', '\t'}) {
        vlk::CsvReader reader(separator);
        reader.setData(bytes);
        std::vector<std::string> fields;
        while (reader.next(fields)) {
        }
    }
    return 0;
}
