// Reads of system codes for procedures that decide themselves what a miss
// means: the registry conversions end with their own name and message, or
// treat an unknown code as an answer (a country the registry knows and the
// system does not). GetIntSystemCodeData and GetExtSystemCodeData end the
// procedure on a miss with the lookup's own message, so these stand beside
// them for those callers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
class TableManager;
}  // namespace vlk

namespace vlk::common {

struct SystemCodeRead {
    int rc = 0;                // the fetch's code; 0 when found
    std::uint16_t number = 0;  // GDSCD:SCNUMBER of the record found
    std::string code;          // its GDSCD:SYSCODE
    std::string error;         // the runtime's text of a failed read
    bool found() const { return rc == 0; }
};

// Category + breed + code (each cut to its field) through GDSCDE99.
SystemCodeRead FindSystemCode(DataContext& ctx, std::string_view category, std::string_view breed,
                              std::string_view code);
// By internal number through GDSCDE99.
SystemCodeRead FindSystemCodeNumber(DataContext& ctx, std::uint16_t number);

// Ends the calling procedure over a read it cannot do without
// (GLOBALERRORHANDLER, halt 1), naming the main table as the error log does.
void EndOnFailedRead(DataContext& ctx, TableManager& table, std::string_view procedure, std::uint16_t step, int code,
                     const std::string& message);
void EndOnFailedRead(DataContext& ctx, const SystemCodeRead& read, std::string_view procedure, std::uint16_t step,
                     const std::string& message);

}  // namespace vlk::common
