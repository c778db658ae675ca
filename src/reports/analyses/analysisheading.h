// The flock and breed lines of a stored analysis's heading: a text that
// stands for all of them, or the name read from its table; a record that
// cannot be read is told to the user ("Unable to read Flock record:" and
// the read's text), and the report then prints nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::reports {

// The "Warning" notice of a record the report cannot do without.
void warnUnreadable(DataContext& ctx, std::string_view what, int code);

// Flock 0: `allFlocks`; otherwise the flock's name without trailing blanks.
std::optional<std::string> analysisFlockText(DataContext& ctx, std::uint16_t flock, std::string_view allFlocks);
// Breed "000" or blank: `allBreeds`; otherwise the breed's name.
std::optional<std::string> analysisBreedText(DataContext& ctx, std::string_view breed, std::string_view allBreeds);

}  // namespace vlk::reports
