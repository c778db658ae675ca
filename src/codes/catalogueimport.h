// The reports' catalogue of tables and fields built or refreshed from a
// dictionary text file (txdimport.h reads it).
//
// The file is read a table at a time, and what the import removes and adds is
// one write scope: a cancelled choice, a file that cannot be read or one the
// catalogue cannot hold leaves the catalogue as it was. Report columns, selection lines and data-dictionary links name a field
// by its number, so a table or field the catalogue already holds keeps its
// number (matched by table label and field name; a field without a name
// matches nothing and is added anew), and one the file lacks but something
// uses stays; the outcome lists both.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/workrunner.h"

namespace vlk::codes {

// Rows an import names in its summary: the first names alone are held,
// however many rows there are, with their count.
struct NamedRows {
    static constexpr std::size_t Held = 20;
    std::vector<std::string> names;
    std::size_t count = 0;
    void add(std::string name)
    {
        if (names.size() < Held) names.push_back(std::move(name));
        ++count;
    }
};

struct CatalogueImport {
    bool written = false;
    std::string refusal;                  // why nothing was written
    int tablesAdded = 0;                  // new numbers
    int tablesMatched = 0;                // numbers kept
    int fieldsAdded = 0;
    int fieldsMatched = 0;
    NamedRows removed;     // "LABEL" or "LABEL FIELD": not in the file, gone
    NamedRows keptInUse;   // not in the file, but used: kept with its number
    NamedRows skipped;     // entries without a name whose table keeps one in use ("line N")
};

// Every TopSpeed table of the file with its fields, in place of the
// catalogue's rows (the launcher asked first). With `progress`, its bar
// follows the bytes read, and a cancel there leaves the catalogue as it was.
// The catalogue is read a table at a time, as the file names its tables.
CatalogueImport importCatalogueTables(DataContext& ctx, const std::filesystem::path& file,
                                      WorkerProgress* progress = nullptr);

// The fields of the marked tables from their blocks in the file: a field the
// file names is updated (its related fields and computed-field function
// stay), a new one added, one the file lacks removed. With `renumber` the
// marked tables' fields take new numbers, but for those in use.
CatalogueImport importCatalogueFields(DataContext& ctx, const std::filesystem::path& file, bool renumber,
                                      WorkerProgress* progress = nullptr);

// What the user is told once the import is over.
std::string importSummary(const CatalogueImport& outcome);

// The two launchers: the question, the file dialog (starting in
// `programFolder`; the process's current folder is left alone), the import
// where `run` puts it (a window's worker under its bar; at once without)
// and its summary, all through the context's user port. A failed write ends
// the procedure (ProcedureHalted) with nothing kept. False when the import
// was cancelled: nothing changed, nothing told.
bool runImpTables(DataContext& ctx, const std::filesystem::path& programFolder, const WorkRunner& run = {});
bool runImpFields(DataContext& ctx, const std::filesystem::path& programFolder, const WorkRunner& run = {});

inline constexpr std::string_view TxdDialogCaption = "Select the Database 'TXD' File...";
inline constexpr std::string_view TxdDialogFilter = "Database Export Files|*.TXD";
inline constexpr std::string_view RemoveAllQuestion = "Must all the records in Table/Field Tables be removed";
inline constexpr std::string_view ImportTablesTitle = "Import Table Information...";
inline constexpr std::string_view ImportFieldsTitle = "Import Field Information...";
inline constexpr std::string_view RemoveFieldsQuestion =
    "Must all the Field Definition records for the Selected Tables be removed";

}  // namespace vlk::codes
