// What a new installation starts with.
//
// The program folder gets the system codes, breeds and species of the seed
// files, and the one record each of the system parameters, communication
// parameters and landscape report settings with their defaults; a data set
// gets its folder-paths record. The reports' catalogue of tables and fields
// describes the tables the program declares. Each table is filled only while it is empty,
// so starting again changes nothing and what the user changed stays.
#pragma once

#include <filesystem>
#include <string>
#include <span>
#include <string_view>
#include <vector>

namespace vlk {
class DataContext;
}

namespace vlk::dict {

struct CatalogueTableRow;

// The single-record parameter tables every start fills when they are empty:
// the system parameters, the data set's folder paths and the communication
// parameters.
enum class ParameterRecord { System, FolderPaths, Communication };
// Whether the seeding of the program tables includes them, or leaves them to
// a caller that reports a failure in its own way.
enum class ParameterRecords { Seeded, LeftToCaller };

// Adds the record when its table is empty; `folder` is the program folder for
// the system parameters (its "backups" is the proposed backup folder) and the
// data folder for the folder paths. 0 when the record is there afterwards,
// otherwise the failed add's code (its text in ErrorManager::lastError()).
int seedParameterRecord(DataContext& ctx, ParameterRecord record, const std::filesystem::path& folder);
// "Unable to Add System Parameter record" and its like.
std::string_view parameterRecordAddFailure(ParameterRecord record);

// Puts the landscape report settings' defaults into a cleared GDATA05A
// record (a GDLSS::Record).
void primeLandscapeSettings(void* record);

// What the parameter records start with, put into a cleared record of their
// table: the system parameters (GDSPT::Record; the proposed backup folder is
// `programFolder`'s "backups"), the communication parameters (GDCPA::Record)
// and the folder paths (SDDIR::Record: the exchange folders below
// `dataFolder`, the hand-held equipment's only when `handHeld`).
void primeSystemParameters(void* record, const std::filesystem::path& programFolder);
void primeCommunicationParameters(void* record);
void primeFolderPaths(void* record, const std::filesystem::path& dataFolder, bool handHeld);
// Makes the exchange folders a new data set's folder paths name below
// `dataFolder` (the hand-held equipment's are not among them) where they are
// missing; gives back those that could not be made, which their writers name
// when they come to write there.
std::vector<std::filesystem::path> makeExchangeFolders(const std::filesystem::path& dataFolder);

// Fills the program folder's empty seeded tables; false with `error` when a
// seed file or a write fails, in which case nothing of it is kept.
bool seedProgramTables(DataContext& ctx, const std::filesystem::path& programFolder, std::string* error = nullptr,
                       ParameterRecords parameters = ParameterRecords::Seeded);

// Brings the reports' catalogue (GDATA00C, GDATA00D) up to `rows`: a table
// whose label it lacks is added with the next table number, a field its table
// lacks with the next field number. Rows already there keep their numbers and
// whatever the user changed in them, since report columns name fields by
// number. Once, at the first start of a version that changed what the
// catalogue gives its fields, a description, heading or picture still as an
// earlier version gave it (formerPresentation, reporttables.h) takes the
// row's value now, and so does a report layout's column (GUSER07B) that still
// shows what an earlier version gave its field; the level each upgrade
// reached is stored (GDATA00E beside the catalogue, GUSER00A beside the
// layouts), so what the user types afterwards stands through every start. A
// row another station changed meanwhile is left as it stands. A catalogue
// that lacks nothing and whose upgrades ran is only read. A table whose prefix
// another table of the catalogue already uses is left out, with its fields.
// `offeredRecord` (a file; empty: none) remembers every table and field the
// catalogue was ever given, so that one the user deleted is not given again:
// a start adds only what a newer version declares.
// seedProgramTables runs it with offeredReportCatalogue() and the program folder's
// ReportCatalogueRecord.
bool seedReportCatalogue(DataContext& ctx, std::span<const CatalogueTableRow> rows, std::string* error = nullptr,
                         const std::filesystem::path& offeredRecord = {});
inline constexpr std::string_view ReportCatalogueRecord = "VLK_CATALOGUE.LST";

// Adds the folder-paths record of the data set in `dataFolder` when it has
// none: the exchange folders below the data folder.
bool seedDataSetTables(DataContext& ctx, const std::filesystem::path& dataFolder, std::string* error = nullptr);

}  // namespace vlk::dict
