// The rows the user-defined reports' catalogue of tables and fields starts
// with, made from the declarations when the program is built.
//
// reportCatalogue() is written by vlk_dictgen --report-catalogue: one entry per
// main table the reports may read (the import and export layouts are files,
// not tables, and are left out), its fields in record order. Loading the rows
// into GDATA00C/GDATA00D is seedReportCatalogue (seed.h).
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
