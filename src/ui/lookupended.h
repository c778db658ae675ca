// How the windows that choose a record for their caller (a lookup, a list
// opened to select) last ended: a check that showed one tells by it whether
// the user chose a record or left it with none, rather than by where the
// focus went.
#pragma once

#include <cstdint>

namespace vlk::ui {

struct LookupsEnded {
    std::uint64_t count = 0;    // ended so far, process-wide
    bool lastChosen = false;    // the last to end had a record chosen
};
LookupsEnded lookupsEnded();

// Told by such a window as it closes: chosen (Select), or none (Cancel,
// Escape, its title bar, a Close that chooses nothing).
void lookupEnded(bool chosen);

}  // namespace vlk::ui
