// Bringing a registry result file into the system: a zip the registry sent
// unpacked in process into the import folder (only its CSV entries, and
// nothing at all from an archive with an entry that would land outside the
// folder), the CSV file chosen, handed to its importer, and the used files
// moved into the archive folder when the import changed something.
//
// The dialogs go through the user port and start in the import folder, or
// the data folder; nothing here changes the process's current folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::exchange {

enum class IntakeKind { Cancellations, Lambs, AnimalInformation };

// The texts of one intake, as its dialogs and messages show them.
struct IntakeTexts {
    std::string_view zipTitle;
    std::string_view zipFilter;
    std::string_view missingZip;   // followed by the path, "\r\r" and "Is not Available...?"
    std::string_view csvTitle;
};
const IntakeTexts& intakeTexts(IntakeKind kind);
inline constexpr std::string_view kCsvFilter = "Comma Separator Value (*.CSV) File|*.CSV";

// The registry's import and archive folders of the folder paths; a record
// that cannot be read sets neither.
struct IntakeFolders {
    std::filesystem::path import;      // empty: none set
    std::filesystem::path archive;
    // The archive folder is set and not stored as the import folder is.
    bool offersMove = false;
};
IntakeFolders readIntakeFolders(DataContext& ctx);

// The most one unpacked entry may hold: the program settings' "Imports"
// "UnpackLimitMiB" (a whole number of MiB), else 512 MiB; never more than
// the space free in the folder less kUnpackMargin.
inline constexpr std::uint64_t kDefaultUnpackLimit = std::uint64_t{512} << 20;
inline constexpr std::uint64_t kUnpackMargin = std::uint64_t{64} << 20;
inline constexpr std::string_view kUnpackSettingsSection = "Imports";
inline constexpr std::string_view kUnpackSettingsKey = "UnpackLimitMiB";
std::uint64_t unpackLimitSetting(const std::filesystem::path& programSettings);
std::uint64_t unpackLimitIn(const std::filesystem::path& folder, std::uint64_t limit);

// Unpacks the CSV entries of `zip` into `folder`, each entry stopped at
// `limit` bytes (unpackLimitIn); the message that ends the intake when it
// cannot (a missing zip, damage, an unsafe entry, no CSV entry, an entry
// past the limit). A refused archive leaves nothing in the folder.
std::optional<std::string> unpackResultArchive(IntakeKind kind, const std::filesystem::path& zip,
                                               const std::filesystem::path& folder,
                                               std::uint64_t limit = kDefaultUnpackLimit);

// Moves a used file into the archive folder, replacing one of its name
// there; what went wrong, each as the message the user is shown.
std::vector<std::string> moveToArchive(const std::filesystem::path& file, const std::filesystem::path& archiveFolder,
                                       bool zip);

// One intake run after the file-type choice (`unzipFirst`): the zip chosen
// and unpacked, the CSV file chosen, `import` run on it (the records it
// changed), and the move offered. Messages and dialogs through `port`.
struct IntakeRun {
    IntakeKind kind = IntakeKind::Cancellations;
    bool unzipFirst = false;
    std::filesystem::path dataFolder;
    std::function<std::uint32_t(const std::filesystem::path& csv)> import;
    std::uint64_t unpackLimit = kDefaultUnpackLimit;
};
// The records the import changed; 0 when the run ended before it.
std::uint32_t runResultIntake(DataContext& ctx, UserPort& port, const IntakeRun& run);

}  // namespace vlk::exchange
