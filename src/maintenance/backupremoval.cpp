/*
 * Lists a folder's old backup archives and deletes them once the user agrees. listOldBackups picks
 * files by type, name and date and sorts them; its result is shown to the user and then handed to
 * removeOldBackups, which checks name, date and file type again before each deletion, since the
 * folder can change while the question is open. Both steps rest on isBackupArchiveName to tell an
 * archive from other files.
 */
#include "maintenance/backupremoval.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "runtime/archive.h"
#include "runtime/picture.h"
#include "runtime/userport.h"

namespace vlk::maintenance {

namespace fs = std::filesystem;

namespace {

// The length test comes first, because std::equal runs over the whole prefix and would read past
// the end of a shorter text.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// A file's modification time as the local date and time.
bool localWriteTime(const fs::path& file, Date& date, Time& time)
{
    // False when the time cannot be read or converted; `date` and `time` are then left as they
    // were.
    std::error_code ec;
    const auto written = fs::last_write_time(file, ec);
    if (ec) return false;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return false;
    // tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    date = Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    time = Time::fromHms(local.tm_hour, local.tm_min, local.tm_sec);
    return true;
}

}  // namespace

bool isBackupArchiveName(std::string_view name)
{
    // "SF-VLK-" has 7 characters and ".ZIP" has 4, so a name needs at least one more between them:
    // "SF-VLK-.ZIP" is refused.
    return name.size() > 11 && startsWithNoCase(name, "SF-VLK-") && endsWithNoCase(name, ".ZIP") &&
           isPlainEntryName(name);
}

std::vector<OldBackup> listOldBackups(const fs::path& folder, Date before)
{
    std::vector<OldBackup> list;
    if (folder.empty() || before.isNull()) return list;
    std::error_code ec;
    // An error while walking ends the loop and keeps what was found so far; a folder that cannot
    // be opened gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // symlink_status does not follow links, so a link to an archive is passed over as well as
        // folders.
        if (it->symlink_status(sec).type() != fs::file_type::regular) continue;
        OldBackup backup;
        backup.name = it->path().filename().string();
        if (!isBackupArchiveName(backup.name)) continue;
        // Strictly before: a file written on the day `before` itself is kept, and so is one whose
        // time is unreadable.
        if (!localWriteTime(it->path(), backup.date, backup.time) || !(backup.date < before)) continue;
        backup.size = it->file_size(sec);
        list.push_back(std::move(backup));
    }
    // The name decides between files of the same second, which keeps the order the same from one
    // listing to the next.
    std::sort(list.begin(), list.end(), [](const OldBackup& a, const OldBackup& b) {
        if (a.date != b.date) return a.date > b.date;
        if (a.time.count() != b.time.count()) return a.time.count() > b.time.count();
        return a.name < b.name;
    });
    return list;
}

int removeOldBackups(UserPort& port, const fs::path& folder, const std::vector<OldBackup>& listed, Date before)
{
    const std::string date = formatPicture(before, "@d06");
    if (listed.empty()) {
        port.message("There is noy any Backup Files Created Before " + date, "Warning", Icon::Exclamation,
                     Button::Ok);
        return 0;
    }
    if (port.message("There is " + std::to_string(listed.size()) + " Backup Files Created Before " + date +
                         ".\rContinue to Remove these Backup Files?",
                     "Question", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return 0;

    int removed = 0;
    for (const OldBackup& backup : listed) {
        // Only this program's archives, and only inside the folder listed.
        if (!(backup.date < before) || !isBackupArchiveName(backup.name)) continue;
        const fs::path file = folder / backup.name;
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(file, ec).type();
        if (type == fs::file_type::regular) {
            if (fs::remove(file, ec)) {
                ++removed;
                continue;
            }
        } else if (!ec) {
            // When the status call gave no error of its own, one is chosen here so that the
            // message below has a reason to show.
            ec = std::make_error_code(type == fs::file_type::not_found ? std::errc::no_such_file_or_directory
                                                                       : std::errc::invalid_argument);
        }
        // fs::remove returns false without an error when the file has vanished since the check
        // above.
        if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        port.message("Unable to Remove the File: " + file.string() + "\r" + ec.message(), "Warning",
                     Icon::Exclamation, Button::Ok);
    }
    // Counts the files really deleted, and is shown even when that is 0.
    port.message(std::to_string(removed) + " Backup Files was Removed from the Backup Folder:\r" + folder.string(),
                 "Information...", Icon::Exclamation, Button::Ok);
    return removed;
}

}  // namespace vlk::maintenance
