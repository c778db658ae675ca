// The category window the marking and the clearing of entries share: the
// flock whose animals' entries are worked on (0 every flock), the 29 codes
// ticked and the group buttons that tick or untick a box of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attention/attentioncodes.h"
#include "common/flockbreed.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}

namespace vlk::attention {

inline constexpr std::string_view kAllFlocksText = "Include Animals regardless of Flock Number";
// The prompt of the flock field the attention list's windows share.
inline constexpr std::string_view kFlockPrompt = "Flock Number .:";

// A run over the flock field as it shows `shown`, the window holding `flock`
// (`onFile` whether it was found; 0, every flock, always is): refused with
// what the field wants while what it shows is no flock on file, a number not
// on file or text that is no number, its lookup left unchosen. Such a run
// would reach no animal (or the animals of the flock that stood before),
// the user told nothing.
std::optional<std::string> unchosenFlockRefusal(std::uint16_t flock, bool onFile, std::string_view shown);

// The flock a window of the attention list opens with.
using common::presetFlock;

// The option range of each group box, in the window's order.
struct OptionGroup {
    std::string_view name;
    int first;
    int last;
};
extern const std::array<OptionGroup, 6> kOptionGroups;

class CategoryForm {
public:
    // Opens with the preset flock; every option ticked or none.
    CategoryForm(DataContext& ctx, bool allTicked);

    std::uint16_t flock() const { return flock_; }
    const std::string& flockName() const { return flockName_; }
    // A flock typed in: false (the name blank) when it is not on file and
    // the flock lookup must open.
    bool enterFlock(std::uint16_t flock);
    // The action's refusal of the flock field as it shows `shown`.
    std::optional<std::string> flockRefusal(std::string_view shown) const
    {
        return unchosenFlockRefusal(flock_, flockOnFile_, shown);
    }

    bool ticked(int option) const { return ticked_.at(static_cast<std::size_t>(option - 1)); }
    void setTicked(int option, bool on) { ticked_.at(static_cast<std::size_t>(option - 1)) = on; }
    void setGroup(std::size_t group, bool on);
    void setAll(bool on) { ticked_.fill(on); }
    bool anyTicked() const;
    const std::array<bool, kCodeCount>& options() const { return ticked_; }

private:
    DataContext& ctx_;
    std::uint16_t flock_ = 0;
    bool flockOnFile_ = true;
    std::string flockName_;
    std::array<bool, kCodeCount> ticked_{};
};

// Whether an entry's animal passes the flock: flock 0 takes every entry,
// one whose animal is gone included; another flock only its own animals'.
bool inFlock(DataContext& ctx, std::uint32_t animal, std::uint16_t flock);

}  // namespace vlk::attention

namespace vlk::attention {

// The entries the window works on: those of the ticked codes, in option
// order, whose animal passes the flock; user entries never. On a window's
// worker `progress` is stepped once an entry read (a cancel met there).
std::vector<std::int64_t> chosenEntries(DataContext& ctx, const CategoryForm& form,
                                        WorkerProgress* progress = nullptr);

}  // namespace vlk::attention
