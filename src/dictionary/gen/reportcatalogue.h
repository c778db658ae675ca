// The starting rows of the reports' catalogue of tables and fields, written
// as C++ from the checked declarations (see dictionary/reportcatalogue.h).
#pragma once

#include <string>
#include <string_view>

#include "dictionary/gen/model.h"

namespace vlk::dictgen {

// What a field's row says about it, derived from its declaration.
struct FieldPresentation {
    std::string typeWord;
    char typeClass = 'U';
    char sumAverage = 'N';
    std::string picture;
    unsigned width = 0;
    std::string headline1;
    std::string headline2;
};
FieldPresentation presentField(const Field& field);

// The table's description: its declaration's opening comment up to the end
// of its first clause.
std::string tableDescription(const Table& table);

// The source file that defines vlk::dict::reportCatalogue().
std::string emitReportCatalogue(const Dictionary& dictionary);

}  // namespace vlk::dictgen
