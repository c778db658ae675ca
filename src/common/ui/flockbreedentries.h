// The flock and breed entries above a list of one flock and breed's rows (the
// breed society's notifications, their results): a flock the
// flocks do not hold is chosen in the flock lookup, a breed the flock does
// not hold among the flock's breeds, each shown with its name, and a breed
// the window cannot work on refused with the window's warning.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/maintenancebrowse.h"

namespace vlk::common {

inline constexpr int kFlockEntry = 1;
inline constexpr int kBreedEntry = 2;

// The warning for a breed the window refuses, nullopt when it takes it.
using BreedRule = std::function<std::optional<std::string>(DataContext&, std::uint16_t flock, std::string_view breed)>;

// `accepted` runs once a breed the flock keeps was accepted (or chosen).
using BreedAccepted = std::function<void(ui::MaintenanceBrowse&, std::string_view breed)>;
std::vector<ui::HeaderEntry> flockBreedEntries(int flockChars, const std::string& flockPicture, BreedRule rule,
                                               BreedAccepted accepted = {});

// The flock entered, nullopt while none (or none a flock can have) is.
std::optional<std::uint16_t> enteredFlock(const ui::MaintenanceBrowse& w);
std::string enteredBreed(const ui::MaintenanceBrowse& w);
// The entries' checks as leaving them runs them, for a button that needs both.
bool flockAndBreedHold(ui::MaintenanceBrowse& w, const BreedRule& rule);
// Shows the flock and breed with their names.
void showFlockAndBreed(ui::MaintenanceBrowse& w, std::uint16_t flock, std::string_view flockName, std::string_view breed,
                       std::string_view breedName);

}  // namespace vlk::common
