// Zip archives for backup and restore, written and read in process.
//
// An archive holds plain files under plain names (no folders, no paths). A
// written archive appears under its final name only when it is complete: it
// is built under a temporary name in the target folder and renamed at the
// end, so a failed or cancelled write leaves the old archive of that name as
// it was and nothing else behind; so does a read of the same user action
// that failed unanswered (ReplacingFile::commit), a Fatal failure. A volume
// set is the finished zip cut into plain pieces NAME.ZIP.001, NAME.ZIP.002,
// ... of one size (the last may be shorter), joined back for reading.
//
// Reading checks every entry name before anything is written and refuses the
// whole archive over a single unsafe name, a duplicate, or damage. Extracted
// files are put in place only after every chosen entry was read whole. An
// entry is never taken past the length its header states, nor past the limit
// the caller sets: either is refused at the header or at the block that
// passes it, so a small archive cannot unpack into a huge file; nor past a
// look at its first bytes that the caller may take, so an entry that is
// plainly not what its name says is refused at its first block.
//
// Nothing here throws; every operation answers with an ArchiveResult.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

// Why an operation failed, in the kinds the backup program reports.
enum class ArchiveFailure {
    None,
    Fatal,        // unreadable source, unwritable target, damaged or unsafe archive
    BadRequest,   // the caller asked for something impossible (bad entry name, no such entry)
    OutOfMemory,
    Cancelled,    // the progress callback said stop
};

// The words the backup and restore messages use for each kind: "Fatal Error",
// "Command Line Error", "Not Enough Memory for Operation", "User Stopped the
// Process"; empty for None.
std::string_view archiveFailureText(ArchiveFailure failure);

struct ArchiveResult {
    ArchiveFailure failure = ArchiveFailure::None;
    // For a failure: archiveFailureText(failure), ": " and what went wrong.
    std::string message;

    bool ok() const { return failure == ArchiveFailure::None; }
    explicit operator bool() const { return ok(); }
};

// One entry to write: its name in the archive and the file it is taken from.
struct ArchiveSource {
    std::string name;
    std::filesystem::path file;
};

struct ArchiveEntryInfo {
    std::string name;
    std::uint64_t size = 0;
};

struct ArchiveProgress {
    std::string_view entry;    // the entry being written or read
    std::uint64_t done = 0;    // bytes of entry data handled so far
    std::uint64_t total = 0;   // bytes of entry data in all
};
// Called as the work goes on; answering false cancels it.
using ArchiveProgressFn = std::function<bool(const ArchiveProgress&)>;
// The most bytes the entry `name` may hold; none given: no limit but its stated length.
using ArchiveLimitFn = std::function<std::uint64_t(std::string_view name)>;
// A look at an entry's first bytes before anything of it is taken: `head`
// holds ArchiveHeadBytes of them (all of them when the entry is shorter).
// Empty when the entry may be read on; otherwise why not, which refuses it.
using ArchiveHeadFn = std::function<std::string(const ArchiveEntryInfo& entry, std::string_view head)>;
inline constexpr std::size_t ArchiveHeadBytes = 100;

inline constexpr std::uint64_t kVolumeSizeOneMegabyte = 1048576;
inline constexpr std::uint64_t kVolumeSizeTwoMegabytes = 2097152;

// True when `name` may name an entry: not empty, no "/" or "\\", no "..",
// not "." and no drive letter or other ":".
bool isPlainEntryName(std::string_view name);

// The path of volume `number` (1, 2, ...) of the set `archive`: "X.ZIP" -> "X.ZIP.001".
std::filesystem::path archiveVolumePath(const std::filesystem::path& archive, int number);

// Writes `sources` as the zip `target`, replacing an existing file of that
// name only on success.
ArchiveResult writeZipArchive(const std::filesystem::path& target, const std::vector<ArchiveSource>& sources,
                              const ArchiveProgressFn& progress = {});

// Writes `sources` as a zip cut into volumes of `volumeSize` bytes named
// archiveVolumePath(target, 1), 2, ...; `volumes` receives their paths. Higher
// volumes of an older set of the same name are removed once the new set is in
// place, so the set cannot be joined with stale pieces.
ArchiveResult writeZipVolumes(const std::filesystem::path& target, const std::vector<ArchiveSource>& sources,
                              std::uint64_t volumeSize, std::vector<std::filesystem::path>& volumes,
                              const ArchiveProgressFn& progress = {});

// The reading operations take a zip file or the first volume of a set (a
// path ending ".001"), whose further volumes are found beside it.

// Lists the entries, checking their names and stated lengths.
ArchiveResult listArchive(const std::filesystem::path& archive, std::vector<ArchiveEntryInfo>& entries,
                          const ArchiveLimitFn& limit = {});

// Reads every entry to its end, checking names, sizes and checksums; writes
// nothing.
ArchiveResult checkArchive(const std::filesystem::path& archive, const ArchiveProgressFn& progress = {},
                           const ArchiveLimitFn& limit = {}, const ArchiveHeadFn& head = {});

// Extracts the entries named in `names` (exact entry names) into `folder`,
// replacing files of the same names. All names of the archive are checked
// first; the files are put in place only after all chosen entries were read
// whole, so a failure leaves `folder` as it was.
ArchiveResult extractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                             const std::vector<std::string>& names, const ArchiveProgressFn& progress = {},
                             const ArchiveLimitFn& limit = {}, const ArchiveHeadFn& head = {});

}  // namespace vlk
