// What the reports' catalogue of tables and fields (GDATA00C, GDATA00D)
// holds of the tables the program itself declares, read at every opening of
// a data set to bring the catalogue up to those declarations.
//
// A catalogue may hold far more than the program declares (an imported
// dictionary brings hundreds of thousands of fields): the reader keeps only
// the rows of the declared tables, and of the rest only the highest numbers,
// so what it holds does not grow with what else the catalogue holds.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vlk {
class DataContext;
}

namespace vlk::dict {

struct CatalogueTableRow;
struct CatalogueFieldRow;

// A name as the catalogue's keys compare it: without trailing blanks or case.
std::string catalogueName(std::string_view text);

// What a stored field row shows, as the upgrade compares it.
struct StoredField {
    std::int64_t rowid = 0;
    std::string description;
    std::string headline1;
    std::string headline2;
    std::string picture;
    std::uint32_t number = 0;
    std::uint16_t width = 0;
};

// A stored field row of the catalogue's own and the row this version gives it.
struct CataloguedField {
    const CatalogueTableRow* table = nullptr;
    const CatalogueFieldRow* field = nullptr;
    const StoredField* stored = nullptr;
};

// What the catalogue holds of the declared tables.
struct StoredCatalogue {
    std::map<std::string, std::uint32_t> tables;  // declared label -> number
    std::map<std::uint32_t, std::pair<std::int64_t, std::string>> descriptions;  // number -> rowid, description
    std::set<std::string> prefixes;  // the declared prefixes some stored table uses
    std::map<std::pair<std::uint32_t, std::string>, StoredField> fields;  // (table number, field name)
    std::map<std::uint32_t, CataloguedField> byNumber;  // field number -> what the catalogue gives it
    std::uint32_t lastTable = 0;  // the highest numbers stored, of any table or field
    std::uint32_t lastField = 0;
};

// Reads into `stored` the catalogue's tables whose label `rows` declare, the
// stored tables that use a prefix `rows` declare, the fields of those tables
// alone, and the highest table and field numbers. 0, or the failed read's code
// with the last error set.
int readStoredCatalogue(DataContext& ctx, std::span<const CatalogueTableRow> rows, StoredCatalogue& stored);

}  // namespace vlk::dict
