// The headed reader of readers' and scales' files on any bytes: the heading
// row searched with and without folded case, every row's values taken and
// read as numbers and amounts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readerfiles/headedcsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vlk::readerfiles;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool fold : {true, false}) {
        HeadedCsvFile f;
        f.setData(bytes);
        if (!f.findHeadings({{"EID", "VID"}, {"W-MASS", "PD RESULT"}, fold, fold ? 10u : 5u, 80}))
            continue;
        while (f.next()) {
            (void)isAllDigits(f.value("EID", 24));
            (void)readWhole(f.value("PD RESULT", 1));
            (void)readAmount(f.value("W-MASS", 7), 1);
            (void)f.column(9, 20);
        }
    }
    return 0;
}
