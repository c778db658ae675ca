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

// The print width a picture gives: the whole number from its third
// character on, or from its fourth after a sign or blank-fill mark.
unsigned pictureWidth(std::string_view picture);

// A heading of up to 40 characters on two lines of 20: split at its first
// space; a one-line heading stands on the lower line.
void splitHeading(std::string_view heading, std::string& line1, std::string& line2);

// The table's description: its declaration's opening comment up to the end
// of its first clause.
std::string tableDescription(const Table& table);

// The source file that defines vlk::dict::reportCatalogue().
std::string emitReportCatalogue(const Dictionary& dictionary);

}  // namespace vlk::dictgen
