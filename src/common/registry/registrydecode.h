// The breed society's registry codes turned into system codes, one procedure
// per system-code category, as the import of the registry's animal file
// needs them for a new master record.
//
// Each gives the internal number of the system code its rules produce. Codes
// of section, identification method and colour are looked up under the
// animal's breed, the others under breed "000". A registry code the rules do
// not know gives a fallback code and a message for the import log; a system
// code the rules produce but the table lacks ends the procedure
// (GLOBALERRORHANDLER, halt 1), except for the country, which gives 0 and a
// message.
//
// Outputs passed are cleared first: a code output to three blanks, a message
// to empty, so an empty message means the registry's code was known. Code
// outputs come back blank-padded to three characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// `registrationStatus` is accepted as the import passes it and has no effect.
std::uint16_t DecodeRegisAuthoritySECC(DataContext& ctx, std::string_view section, std::string_view breed,
                                       std::string_view registrationStatus, std::string* sectionCode = nullptr,
                                       std::string* message = nullptr);
std::uint16_t DecodeRegisAuthorityREGC(DataContext& ctx, std::string_view status, std::string* statusCode = nullptr,
                                       std::string* message = nullptr);
// `statusCode` is the system code DecodeRegisAuthorityREGC gave.
std::uint16_t DecodeRegisAuthorityIDMC(DataContext& ctx, std::string_view breed, std::string_view statusCode);
std::uint16_t DecodeRegisAuthorityCOLC(DataContext& ctx, std::string_view breed, std::string_view colour);
std::uint16_t DecodeRegisAuthorityHORC(DataContext& ctx, std::string_view code, std::string* message = nullptr);
// 0 when the system does not hold the country.
std::uint16_t DecodeRegisAuthorityCTYC(DataContext& ctx, std::string_view code, std::string* message = nullptr);

}  // namespace vlk::common
