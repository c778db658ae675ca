// Reads declaration files. The parser knows the language's lines and their
// words; whether the names they use exist is the checker's business.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dictionary/gen/diagnostics.h"
#include "dictionary/gen/model.h"

namespace vlk::dictgen {

// The table declared by `text`; nullptr when the file declares none. Errors
// are reported against `path`, and parsing goes on after them so that one
// run shows every mistake of a file.
std::unique_ptr<Table> parseDeclaration(const std::string& path, std::string_view text, Diagnostics& diagnostics);

}  // namespace vlk::dictgen
