// Backup archives, damaged or made by hand: listed, checked and extracted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/archive.h"
#include "scratchfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = vlk::fuzz::writeScratch(data, size, "fuzz.zip");
    std::vector<vlk::ArchiveEntryInfo> entries;
    // Input that cannot be listed ends here, since the extraction below needs the listed names.
    if (!vlk::listArchive(path, entries).ok()) return 0;
    (void)vlk::checkArchive(path);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    const auto folder = vlk::fuzz::scratchFolder() / "extracted";
    // Emptied before extraction too, so that files left by a run that ended before the removal
    // below do not mix with this input's files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    (void)vlk::extractArchive(path, folder, names);
    std::filesystem::remove_all(folder);
    return 0;
}
