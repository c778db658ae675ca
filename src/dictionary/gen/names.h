// Names as C++ and SQL see them.
#pragma once

#include <string>
#include <string_view>

namespace vlk::dictgen {

// The identifier generated code uses for a declared name: the name itself,
// or with a trailing '_' when it is a C++ keyword or a macro of the platform
// headers (EOF, NULL, ERROR...) that would otherwise be replaced in it.
std::string cppName(std::string_view name);

// Labels, prefixes and column names compare without regard to ASCII case,
// as SQL does; folded to lower case, the way the table catalogue orders them.
std::string folded(std::string_view name);

// `text` as a C++ string literal, quotes and control characters escaped.
std::string literal(std::string_view text);

}  // namespace vlk::dictgen
