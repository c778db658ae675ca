// The single records of the installation and the data set (the system
// parameters here, the communication parameters and folder paths beside it):
// opening one, added when its table is empty, and writing it back.
//
// A record is written back only while it is stored as the form read it; what
// another user saved meanwhile is refused with message 42 and shown. Every
// other failure ends the procedure through the common error handler.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/tabledecl.h"

namespace vlk::dict::GDSPT {
struct Record;
}

namespace vlk::masterdata {

// The steps and messages of one single-record form's failures.
struct SingleRecordSteps {
    std::string_view procedure;
    std::uint16_t add = 1;
    std::string_view addMessage;
    std::uint16_t read = 2;
    std::string_view readMessage;
};

// The one record of `table` in the context's buffer, its rowid. An empty
// table first gets the record `prime` fills into the cleared buffer.
std::int64_t openSingleRecord(DataContext& ctx, const TableDecl& table, const SingleRecordSteps& steps,
                              const std::function<void(void* record)>& prime);

// Writes the buffer over the stored record as read (`asRead`, which then
// holds what was written): 0, or ChangedByOther (told, `asRead` holds the
// stored values).
int writeSingleRecord(DataContext& ctx, const TableDecl& table, void* asRead, std::string_view procedure,
                      std::uint16_t step, std::string_view message);

// A parameter record's member: the rights of its form's control list
// (`entries`, "Access" first), whose OK entry guards the write (the kit's
// change checks it), and the record written back as read under `step`.
FormMember parameterMember(const TableDecl& table, std::string_view procedure,
                           const std::vector<std::string_view>& entries, std::string_view okEntry, std::uint16_t step,
                           std::string_view failure);
// The entry of a parameter form's list that guards its Defaults.
inline constexpr std::string_view DefaultsEntry = "Default Button";

// The table's own check of one field of the buffer (message 20 or 21 shown
// when it fails); true when it passes.
bool fieldPasses(DataContext& ctx, const TableDecl& table, FieldId field);

inline constexpr std::string_view SystemParametersProcedure = "UpdSystemParameters";
inline constexpr std::string_view SystemParametersUpdateFailure = "Unable to Update System Parameter record";
inline constexpr std::string_view SystemDefaultsQuestion =
    "Are you sure that you want to Reset the System Paramater Values to the Program Defaults";

// "Access|Parameters Tab|Season Tab|Default Button|Ok Button".
FormMember systemParametersMember();

// Opens the system parameters, added with the program's values when missing;
// a record without its RFID standard date or header gets both back.
std::int64_t openSystemParameters(DataContext& ctx, const std::filesystem::path& programFolder);

// What Defaults sets: the program's values, except that the two
// clear-recommendation flags and the backup sequence stay, and a backup
// folder stays unless it is blank.
void systemParameterDefaults(dict::GDSPT::Record& r, const std::filesystem::path& programFolder);

// The flock's name, or nullopt when HDATA01A does not hold the flock.
std::optional<std::string> flockName(DataContext& ctx, std::uint16_t flock);
// Whether the flock keeps the breed (HDATA01B).
bool flockKeepsBreed(DataContext& ctx, std::uint16_t flock, std::string_view breed);
// A primary breed needs a primary flock.
bool breedWithoutFlock(const dict::GDSPT::Record& r);

}  // namespace vlk::masterdata
