// The hand-held reader's tag file read into the tag batch's rows without its
// window: one line per animal, its tag in the fourth field and its identity
// number in the fifth. A line naming an animal in the flock with a tag of
// figures only becomes a selected row carrying the new tag; any other line
// with both fields is logged with its reason, a line of WRKTAB01 for the
// log's print as it is read, so that a file of any size holds nothing in
// memory. Nothing of the animals is written: the rows wait for the tag
// batch's posting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}  // namespace vlk

namespace vlk::batch {

inline constexpr std::string_view TagImportProcedure = "ImportAgridentAPR600CSVFile";

// The tag as a row stores it: its blanks removed; nullopt when what is left
// is not all figures (every character counts, however long the tag) or is
// longer than a tag number holds.
std::optional<std::string> importedTag(std::string_view tag);

// Why the log refuses a tag importedTag does not store: one of figures only
// that has more of them than a tag number holds, or one that is not numeric.
std::string importedTagRefusal(std::string_view tag);

struct TagImport {
    std::uint32_t received = 0;  // every line read
    std::uint32_t recorded = 0;  // rows added
    std::uint32_t rejected = 0;  // lines logged
    std::string fileError;       // the file could not be read to its end: nothing of it was recorded
};

// The caller's WRKTAB02 emptied and filled from the file, and WRKTAB01
// emptied and filled with the log's lines, each refused line by its
// identity (STRSORT: the identity, then the order the lines were logged
// in), committed every hundred lines read. With `progress` each line read
// is a step of its bar, which comes round every hundred lines; the user's
// Cancel there (WorkCancelled, thrown on) leaves both tables empty.
TagImport ImportAgridentAPR600CSVFile(DataContext& ctx, const std::filesystem::path& file,
                                      WorkerProgress* progress = nullptr);

// After an import that recorded lines: the file offered for moving into the
// archive folder (not when that is blank or the import folder itself) and
// moved there on Yes, replacing a file of its name; what stops the move is
// told. True when the file was moved.
bool offerArchiveMove(UserPort& port, const std::filesystem::path& file, const std::filesystem::path& importFolder,
                      const std::filesystem::path& archiveFolder);

}  // namespace vlk::batch
