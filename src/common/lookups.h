// Code and name lookups: an internal number (or a category, breed and code)
// turned into the stored code, name or description with one keyed read.
//
// Each lookup reads through an alias of its table in the caller's context, so
// a record the caller holds in the main buffer stays as it was. Results and
// outputs are texts without trailing blanks, as record fields hold them; a
// blank result is empty. An optional output that is passed is cleared first
// and, from a found record, receives the field without leading or trailing
// blanks.
//
// Number 0 means "no code": every lookup by number gives blanks for it without
// reading, because 0 is what a record holds in a field that was never filled
// (a lamb whose gender was not recorded). A missing non-zero number is a
// broken link and ends the procedure through GLOBALERRORHANDLER (halt 1),
// except in GetExtFlockName and GETEXTBREEDNAME, which give blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The three-character system code; description and breed code on request.
std::string GetExtSystemCodeData(DataContext& ctx, std::uint16_t number, std::string* description = nullptr,
                                 std::string* breed = nullptr);
// The internal number of category + breed + code (each cut to its field).
std::uint16_t GetIntSystemCodeData(DataContext& ctx, std::string_view category, std::string_view breed,
                                   std::string_view code, std::string* description = nullptr);
std::string GetExtUserCodeData(DataContext& ctx, std::uint16_t number, std::string* description = nullptr,
                               std::string* category = nullptr);

std::string GetExtProductionGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtFeedingGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtDispensaryItem(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtFeedingMaterial(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtSubBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetEweFamilyName(DataContext& ctx, std::uint32_t number);

// The system code of the default country of a flock's breed; blank when the
// flock and breed parameters name none.
std::string GetDefaultCountry(DataContext& ctx, std::uint16_t flock, std::string_view breed);

// Tolerant: blank when there is no such flock or breed.
std::string GetExtFlockName(DataContext& ctx, std::uint16_t flock, std::string* prefix = nullptr);
std::string GETEXTBREEDNAME(DataContext& ctx, std::string_view breed);

}  // namespace vlk::common
