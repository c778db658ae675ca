// System codes turned into the breed society's registry codes for the
// registry's notifications, one procedure per system-code category.
//
// Each takes the internal number of a system code and reads its code with
// GetExtSystemCodeData first, so a number the table does not hold ends the
// procedure there. Cancellation, transfer, identification method and
// horn/poll codes exist only for breeds the registry keeps under their
// species (registrybreeds.h); for any other breed they are blank. A code a
// table does not list gives that table's fallback, which goes to the files as
// it is.
//
// Results are the registry's fixed-width fields: blank-padded to their width,
// all blanks when there is no code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// `reference` is accepted as the callers pass it and has no effect.
std::string EncodeRegisAuthorityCANC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t cancellation, std::uint32_t reference = 0);   // 2 wide
std::string EncodeRegisAuthorityTRFC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t transfer);   // 3 wide
std::string EncodeRegisAuthorityIDMC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t method);   // 1 wide
std::string EncodeRegisAuthorityHORC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t hornPoll);   // 2 wide
std::string EncodeRegisAuthorityCOLC(DataContext& ctx, std::string_view breed, std::string_view species,
                                     std::uint16_t colour);   // 2 wide

// One letter or digit each.
std::string EncodeRegisAuthorityGENC(DataContext& ctx, std::uint16_t gender);
std::string EncodeRegisAuthorityDYSC(DataContext& ctx, std::uint16_t dystocia);
std::string EncodeRegisAuthorityBRSC(DataContext& ctx, std::uint16_t lambStatus);
std::string EncodeRegisAuthorityIMPC(DataContext& ctx, std::uint16_t impregnation);
// The number of lambs born, which is no system code: 3 stands for 3 or more.
std::string EncodeRegisAuthoritySIBC(std::uint16_t lambsBorn);

// The not-for-registration mark "Y" or "N" of a lamb from its required
// registration status; `genderLetter` is what EncodeRegisAuthorityGENC gave.
// A ram lamb to be recorded takes the flock and breed's setting.
std::string EncodeRegisAuthorityREQC(DataContext& ctx, std::uint16_t requiredStatus, std::uint16_t flock,
                                     std::string_view breed, std::string_view genderLetter);

// The registry's breed code (3 wide) of a lamb notification, with the
// species letter ("S", "G" or blank), the parent letter ("B" both parents
// registered, "F" not) and the dam-status letter ("R" registered, "C"
// commercial), one character each.
std::string EncodeRegisAuthorityPDRC(DataContext& ctx, std::uint16_t damStatus, std::string_view damRegistration,
                                     std::string_view damBreed, std::string_view sireRegistration,
                                     std::string* speciesLetter = nullptr, std::string* parentLetter = nullptr,
                                     std::string* damStatusLetter = nullptr);

}  // namespace vlk::common
