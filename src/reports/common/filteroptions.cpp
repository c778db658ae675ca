/*
 * Clips the line's trailing blanks before each part, then adds a semicolon unless the line still
 * ends in a colon.
 */
#include "reports/common/filteroptions.h"

#include "runtime/fixedstring.h"

namespace vlk::reports {

std::string filterOptionsLine(std::span<const std::string> parts)
{
    std::string line = "Filter Options:";
    for (const std::string& part : parts) {
        line = std::string(clip(line));
        line += (line.ends_with(':') ? "" : ";") + part;
    }
    return line;
}

}  // namespace vlk::reports
