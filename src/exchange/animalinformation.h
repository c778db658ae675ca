// ImportVozeAnimalInformation without its window: the registry's extract of
// the member's registered animals and their ancestors, one animal per line,
// staged into the window's own WRKTAB12, made into animals of one flock (or
// matched to the animals that already hold their registration numbers),
// linked to their sires and dams, and every animal's breed composition
// rebuilt from its parents. What cannot be imported is logged with its
// reason, labelled with the registry's number of the animal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/resultimport.h"
#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::exchange {

inline constexpr std::string_view kAnimalInformation = "ImportVozeAnimalInformation";
// The intake the menu starts, whose Access entry the import asks for.
inline constexpr std::string_view kAnimalInformationIntake = "ImpVozeAnimalInformation";
inline constexpr std::size_t kAnimalInformationFields = 54;
// The import's refusal until a flock of the data set is chosen.
inline constexpr std::string_view kNoImportFlockText =
    "Choose the Flock the Animals are to be Imported into...\r\rThe Animal Information was NOT Imported!";

// A registry number in its canonical form: blank stays blank, a whole number
// above 0 its digits without leading zeros, 0 or less blank, anything that is
// not a number "0".
std::string NormaliseRegistryNumber(std::string_view text);

// "The Selected Animal Information Import File:" ... naming `file`.
std::string notAnimalInformationWarning(const std::filesystem::path& file);
// False, with the warning, when the file's first line does not name its
// second column "ANIMAL_NUMBER" (in any case); an empty or unreadable file,
// or no file named, passes.
bool CheckImportFileTypeANIMAL(const std::filesystem::path& file, std::string& warning);

struct AnimalImportOutcome {
    bool notAllowed = false;            // the logged-in user may not import (told): nothing changed
    std::string refusal;                // not an animal information file: nothing changed
    std::uint32_t imported = 0;         // data lines staged
    std::uint32_t added = 0;            // animals created
    std::uint32_t duplicates = 0;       // lines of animals the data set held already
    ImportLog errors;
    std::uint32_t posted() const { return std::uint32_t{added} + duplicates; }
};

// "Animal Information Import Statistics" with the five counts.
std::string animalImportSummary(const AnimalImportOutcome& outcome);

// The passes in turn, each on the caller's work tables; given a worker's
// progress, each shows its rows on the bar, and a cancel there ends it
// (WorkCancelled).
// Stages the file's data lines (those whose second field is a number),
// committed every hundred lines read.
void stageAnimalInformation(DataContext& ctx, ResultFile& lines, AnimalImportOutcome& outcome,
                            WorkerProgress* progress = nullptr);
// Creates or matches an animal of `flock` for each staged row.
void importMasterRecords(DataContext& ctx, std::uint16_t flock, Date today, AnimalImportOutcome& outcome,
                         WorkerProgress* progress = nullptr);
// Links each created or matched animal to its sire and dam of the file.
void linkImportedPedigrees(DataContext& ctx, AnimalImportOutcome& outcome, WorkerProgress* progress = nullptr);

// Whether `flock` is a flock of the data set the import may go into.
bool importFlockChosen(DataContext& ctx, std::uint16_t flock);

// The reminder to back up before importing, from the date of the last backup.
std::string backupReminder(Date lastBackup, Date today);

// What the import asks of the logged-in user: the intake's Access entry.
RightsList animalInformationRights();

// The whole import into `flock` (a flock number is a whole 16-bit number),
// refused with kNoImportFlockText, the file unread, when the data set holds
// no such flock; nothing is read or changed for a user the rights refuse,
// or with nobody logged in. The passes' blocks are savepoints of one write
// scope: an import that halts or is cancelled part way (on a worker, its
// progress given) leaves every record as it was.
AnimalImportOutcome importAnimalInformation(DataContext& ctx, AccessControl& access, const std::filesystem::path& file,
                                            std::uint16_t flock, Date today = Date::today(),
                                            WorkerProgress* progress = nullptr);

}  // namespace vlk::exchange
