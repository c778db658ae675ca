// The duplicate searches of a new lamb's identity, tattoo, flock
// designation mark with year and sequence, and electronic tag: among the
// master animals, the lambings (their first lambs) and the multiple-lamb
// rows, in that order. Both lambing forms ask them at OK and word what they
// find their own way; the completion asks the identity's again inside its
// write scope, where another user's lamb saved meanwhile is seen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::lambing {

enum class Holder : std::uint8_t { Animal, Lambing, MultiLamb };

struct Duplicate {
    Holder holder = Holder::Animal;
    std::string identity;  // the holder's (lamb's) identity number
};

// What a search passes over: the lamb's own master record, its own lambing,
// its own row; and whether the rows are searched at all.
struct Except {
    std::uint32_t animal = 0;
    std::uint32_t lambing = 0;
    std::uint32_t row = 0;
    bool rows = true;
};

// By flock and identity number.
std::optional<Duplicate> identityHeld(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                      const Except& except);
// By flock designation mark, year and sequence; nothing for an all-blank triple.
std::optional<Duplicate> tripleHeld(DataContext& ctx, std::string_view mark, std::string_view year,
                                    std::string_view sequence, const Except& except);
std::optional<Duplicate> tattooHeld(DataContext& ctx, std::string_view tattoo, const Except& except);
std::optional<Duplicate> tagHeld(DataContext& ctx, std::string_view tag, const Except& except);

// The messages: what holds it, and (except for the identity) whose identity
// it is.
std::string identityHeldText(Holder holder, bool rowsSayRecord = true);
std::string tripleHeldText(const Duplicate& d);
std::string tattooHeldText(const Duplicate& d);
std::string tagHeldText(const Duplicate& d);

}  // namespace vlk::lambing
