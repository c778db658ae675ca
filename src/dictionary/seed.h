// What a new installation starts with.
//
// The program folder gets the system codes, breeds and species of the seed
// files, and the one record each of the system parameters, communication
// parameters and landscape report settings with their defaults; a data set
// gets its folder-paths record. Each table is filled only while it is empty,
// so starting again changes nothing and what the user changed stays.
#pragma once

#include <filesystem>
#include <string>

namespace vlk {
class DataContext;
}

namespace vlk::dict {

// Fills the program folder's empty seeded tables (the backup folder proposed
// is "backups" in programFolder); false with `error` when a seed file or a
// write fails, in which case nothing of it is kept.
bool seedProgramTables(DataContext& ctx, const std::filesystem::path& programFolder, std::string* error = nullptr);

// Adds the folder-paths record of the data set in `dataFolder` when it has
// none: the exchange folders below the data folder.
bool seedDataSetTables(DataContext& ctx, const std::filesystem::path& dataFolder, std::string* error = nullptr);

}  // namespace vlk::dict
