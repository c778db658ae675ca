// How a report column's print width and two-line heading follow from a
// picture and a heading text; shared by whatever fills the reports' catalogue
// of fields (the declarations at build time, a dictionary text file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

// The whole number a picture carries from its third character on ("@n13",
// "@s20", "@n10.2" give 13, 20, 10). With `markAllowed`, a sign or fill
// mark in the third place is passed over ("@n-10.2", "@n_10" give 10).
// 0 when there is none; at most the largest USHORT.
std::uint16_t pictureWidth(std::string_view picture, bool markAllowed = true);

// A heading of up to 40 characters on two lines of 20, split at its first
// space (after the 20th character the split falls at the 20th); a one-line
// heading stands on the lower line with the upper one blank.
void splitHeading(std::string_view heading, std::string& line1, std::string& line2);

}  // namespace vlk
