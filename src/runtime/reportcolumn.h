// How a report column's print width and two-line heading follow from a
// picture and a heading text; shared by whatever fills the reports' catalogue
// of fields (the declarations at build time, a dictionary text file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

// The whole number a picture carries from its third character on ("@n13",
// "@s20", "@n10.2" give 13, 20, 10), read with its sign and counted as
// positive ("@s-20" gives 20). With `markAllowed`, a mark in the third
// place that is not a digit is passed over ("@n-10.2", "@n_10", "@n_-10"
// give 10). 0 when there is none; at most the largest USHORT.
std::uint16_t pictureWidth(std::string_view picture, bool markAllowed = true);

// A heading of up to 40 characters (trailing blanks aside) on two lines of
// 20, split at its first space; when that space stands after the 20th
// character, line 1 is the first 20 and line 2 the next 20, a leading blank
// kept. A one-line heading stands on the lower line with the upper one blank.
void splitHeading(std::string_view heading, std::string& line1, std::string& line2);

}  // namespace vlk
