// The links between an ISO data dictionary's items and the catalogue's
// fields: subsets of a dictionary, each a record definition of linked items;
// their copy into another dictionary, their export for other parties and the
// lines of their printed record definitions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "codes/isocopy.h"
#include "reports/reference/isolinkprint.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::codes {

inline constexpr std::string_view LinkBrowse = "BrwISODDtoPRXDDLink";
inline constexpr std::string_view SubsetForm = "UpdISODDtoPRXDDLinkHeader";
inline constexpr std::string_view LinkForm = "UpdISODDtoPRXDDLinkDetail";
inline constexpr std::string_view LinkCopyProcedure = "CopyDataDictLinkInformation";
inline constexpr std::string_view LinkPrint = reports::LinkPrintProcedure;
inline constexpr std::string_view LinkExportProcedure = "ExportISODataDictionaryLink";

inline constexpr std::string_view LinkRemovalQuestion =
    "There is already Link Table records\rfor the Destination Dictionary\r\rCan these records be removed?";

// The subsets of `dictionary`: numbered over all dictionaries, the
// dictionary put in on insert (with 0 the record keeps its own).
FormMember subsetMember(std::uint32_t dictionary);
// The links of `subset`.
FormMember linkMember(std::uint32_t subset);

// The item of the dictionary with that number: its internal number and
// description, or 0 when there is none.
struct FoundItem {
    std::uint32_t number = 0;
    std::string itemNumber;
    std::string description;
    std::uint16_t length = 0;
};
FoundItem findItem(DataContext& ctx, std::uint32_t dictionary, std::string_view itemNumber);
FoundItem itemByNumber(DataContext& ctx, std::uint32_t internalNumber);
// The first catalogue field with that prefix and name, or 0.
struct FoundField {
    std::uint32_t number = 0;
    std::string prefixField;
    std::string description;
};
FoundField findField(DataContext& ctx, std::string_view prefixField);
FoundField fieldByNumber(DataContext& ctx, std::uint32_t number);

bool hasSubsets(DataContext& ctx, std::uint32_t dictionary);

// Removes the destination's subsets and links, then adds a copy of each of
// the source's subsets under a new number with its links, each link naming
// the destination's item of the same item number. One transaction: a link
// whose item number the destination lacks, or a row that is there already,
// refuses the copy with nothing changed.
CopyOutcome copyLinks(DataContext& ctx, std::uint32_t source, std::uint32_t destination);

// "DDL_" + code + "_" + version + ".CSV" (exportFileName()).
std::string linkFileName(std::string_view code, std::string_view version);

struct LinkExportCounts {
    std::uint16_t subsets = 0;
    std::uint16_t items = 0;
};
struct LinkExport {
    std::filesystem::path file;   // empty when there was no dictionary to export
    bool written = false;
    std::string error;            // why the file could not be written
    LinkExportCounts counts;
};

// Writes the dictionary's link file into `folder` (the general export
// folder, generalExportFolder): the HEAD row, then each subset's row
// followed by its item rows, 200 fields a row, in the window "Export ISO
// Data Dictionary Link" with its message line and progress. An older file is
// replaced only once the new one is complete; a file that cannot be written
// (no folder at all included) is told under "Warning" and the old one stays.
// Dictionary 0 exports nothing; one that is not there ends the procedure.
LinkExport exportLinks(DataContext& ctx, std::uint32_t dictionary, const std::filesystem::path& folder);
// What the user is told once the file is written.
std::string linkExportMessage(std::string_view code, const std::filesystem::path& file, const LinkExportCounts& counts);

using reports::RecordDefinition;
using reports::RecordLine;
// The dictionary's subsets that have links, in subset-code order, their
// items in item-number order: the first at position 9, each further one
// after the one before it.
std::vector<RecordDefinition> recordDefinitions(DataContext& ctx, std::uint32_t dictionary);

}  // namespace vlk::codes
