// Whether a ram is a close relative of the ewe he is to mate, and the lines
// that tell the user which relation he is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The relation bits CheckInbreedingLevel sets; several may be set at once.
namespace Inbreeding {
constexpr std::uint32_t Sire = 1u << 0;
constexpr std::uint32_t PaternalSire = 1u << 1;
constexpr std::uint32_t PaternalSiresSire = 1u << 2;
constexpr std::uint32_t PaternalDamsSire = 1u << 3;
constexpr std::uint32_t MaternalSire = 1u << 4;
constexpr std::uint32_t MaternalSiresSire = 1u << 5;
constexpr std::uint32_t MaternalDamsSire = 1u << 6;
constexpr std::uint32_t Son = 1u << 7;
constexpr std::uint32_t Grandson = 1u << 8;
constexpr std::uint32_t Brother = 1u << 9;
constexpr std::uint32_t HalfBrotherDam = 1u << 10;
constexpr std::uint32_t HalfBrotherSire = 1u << 11;
constexpr std::uint32_t UnclePaternalSire = 1u << 12;
constexpr std::uint32_t UnclePaternalDam = 1u << 13;
constexpr std::uint32_t UncleMaternalSire = 1u << 14;
constexpr std::uint32_t UncleMaternalDam = 1u << 15;
constexpr std::uint32_t CousinPaternalSire = 1u << 16;
constexpr std::uint32_t CousinPaternalDam = 1u << 17;
constexpr std::uint32_t CousinMaternalSire = 1u << 18;
constexpr std::uint32_t CousinMaternalDam = 1u << 19;
constexpr std::uint32_t SecondCousinSire = 1u << 20;
constexpr std::uint32_t SecondCousinDam = 1u << 21;
}  // namespace Inbreeding

// The relations of `candidateMate` (the ram) to `animal` (the ewe), found in
// the pedigree up to her great-grandsires and down through progeny, siblings,
// uncles and cousins; 0 when he is none of them. Relatives whose gender code is
// neither female nor male are passed over. An animal without a pedigree record
// simply has no known parents.
std::int32_t CheckInbreedingLevel(DataContext& ctx, std::uint32_t animal, std::uint32_t candidateMate);

// One line per bit set, in bit order, joined by ",\r"; empty for 0.
std::string BUILDINBREEDINGMESSAGE(std::uint32_t bits, std::string_view identity);

}  // namespace vlk::common
