// Turns a checked dictionary into C++: per main table a header with its
// typed record and names and a source with its constant TableDecls, plus
// the catalogue of all declarations and a header that includes them all.
#pragma once

#include <map>
#include <string>

#include "dictionary/gen/model.h"

namespace vlk::dictgen {

// File name -> content, for every file the dictionary generates.
std::map<std::string, std::string> emitDictionary(const Dictionary& dictionary, const std::string& ns);

}  // namespace vlk::dictgen
