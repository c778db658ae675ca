// The installation's data sets (GDATA00A in the program folder): one record
// per flock's data, numbered by the table, with a name and a folder that
// neither have to be unique.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
class DataContext;
}

namespace vlk::session {

// The data-set list's rights: opening it (and so switching data sets),
// adding a data set, renaming one.
inline constexpr std::string_view DataSetWindow = "SelectFlockDataset";
inline constexpr std::string_view DataSetControlList = "Access|InsertBtn|EditBtn";
inline constexpr std::size_t DataSetAccessRight = 0;
inline constexpr std::size_t DataSetInsertRight = 1;
inline constexpr std::size_t DataSetEditRight = 2;

struct DataSetRecord {
    std::uint16_t number = 0;
    std::string name;
    std::string folder;
};

// Every data set, sorted by name (then by number, as the key keeps them).
std::vector<DataSetRecord> listDataSets(DataContext& ctx);

// The folder a new data set is offered: DATA in the program folder.
std::string proposedDataSetFolder(const std::filesystem::path& programFolder);

// The refusal of a data set's folder left blank, which names no folder of
// its own (it would make the program folder the data folder); nullopt for a
// folder given.
std::optional<std::string> blankFolderRefusal(std::string_view folder);

// Adds a data set and gives back its number; 0 when the logged-in user has
// no insert right, the folder is blank or too long, or the table refused it
// (the reason has been shown through the context's error manager).
std::uint16_t addDataSet(DataContext& ctx, AccessControl& access, std::string_view name, std::string_view folder);
// Records the data set in use when the list holds none yet (a new
// installation's first data set, which the start-up made without the list),
// so that it can be chosen again after a switch. Checked and written in one
// transaction, so two stations starting at once record it once.
void recordFirstDataSet(DataContext& ctx, std::string_view name, std::string_view folder);
// Renames the data set `asRead` (its record as the caller read it); its
// folder stays. False when the logged-in user has no edit right, when it was
// refused, or when another station changed or removed the record since it
// was read: that has been said, and `asRead` then holds the record as stored
// now.
bool renameDataSet(DataContext& ctx, AccessControl& access, DataSetRecord& asRead, std::string_view name);

// The data-set list as a member of the form kit: its table, rights, and an
// insert that keeps the folder whole (addDataSet); a rename is the kit's
// only-if-unchanged change. Data sets are never deleted here.
FormMember dataSetMember(AccessControl& access);

}  // namespace vlk::session
