// The rows the user-defined reports' catalogue of tables and fields starts
// with, made from the declarations when the program is built.
//
// reportCatalogue() is written by vlk_dictgen --report-catalogue: one entry per
// main table the reports may read (the import and export layouts are files,
// not tables, and are left out), its fields in record order. Loading the rows
// into GDATA00C/GDATA00D is seedReportCatalogue (seed.h); what the catalogue
// holds beyond the declared fields is dictionary/reporttables.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vlk::dict {

struct CatalogueFieldRow {
    std::string_view name;         // "ANIMNUMB"
    std::string_view typeWord;     // "ULONG", "STRING", "UNKNOWN"...
    char typeClass;                // 'D' 'L' 'N' 'S' 'T' 'U'
    char status;                   // 'I', or 'S' for an array no single column can show
    char sumAverage;               // 'S' for a number, 'N' otherwise
    std::string_view description;
    std::string_view headline1;    // blank for a one-line heading
    std::string_view headline2;
    std::string_view picture;      // "@n13", "@s20", "@d6"
    std::uint16_t width;           // print width in characters
    // The name the report engine reads the value by (GDFLD:PREFIXFIELD) is
    // the table's prefix and `name`, or the table's prefix and `field` (a
    // look-up row reads a declared field under a name of its own), or
    // `prefixField` whole (a related-animal statistic reads another
    // table's). A computed field (cffName "CFF...") reads none.
    std::string_view field{};
    std::string_view prefixField{};
    std::string_view relField{};   // the related record's key (a look-up row)
    std::string_view expRelFld{};  // the related record's field shown and tested
    std::string_view cffName{};    // a computed field or related-animal statistic
    std::uint32_t cffParam = 0;
};

struct CatalogueTableRow {
    std::string_view label;        // "ADATA01A"
    std::string_view prefix;       // "ADAMD"
    std::string_view description;
    bool restricted;               // system, user and work tables are not offered to reports
    std::span<const CatalogueFieldRow> fields;
};

// Ordered by label as allTables() orders them.
std::span<const CatalogueTableRow> reportCatalogue();

}  // namespace vlk::dict
