/*
 * Finds the user's data and configuration folders from the environment, and gives the file
 * operations that work in them: creating, joining, replacing and testing for containment. Paths
 * are brought to one normal form before they are compared. Scratch folders rest on a lock kept as
 * long as their object: the clean-up takes a folder it can lock to be abandoned, so creation,
 * removal and clean-up must keep to the same locking.
 */
#include "runtime/folders.h"

#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vlk::Folders {
namespace {

constexpr std::string_view kAppFolder = "velkora";

bool isSeparator(fs::path::value_type c)
{
    return c == '/' || (fs::path::preferred_separator == '\\' && c == '\\');
}

fs::path currentFolder()
{
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? fs::path(".") : p;
}

// Normal form without a trailing separator, so that comparisons and joins see
// "/a/b/" and "/a/b" alike.
fs::path tidy(const fs::path& p)
{
    fs::path n = p.lexically_normal();
    // "/a/b/" has no file name, and its parent path is "/a/b". The root has no relative part and
    // is left alone.
    if (!n.has_filename() && n.has_relative_path())
        n = n.parent_path();
    return n;
}

fs::path absoluteOf(const fs::path& p)
{
    if (p.is_absolute())
        return p;
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? currentFolder() / p : a;
}

// An environment variable naming a folder; nullopt when unset or empty, and
// for a relative value when the variable must hold an absolute one.
std::optional<fs::path> folderFromEnv(const char* name, bool mustBeAbsolute)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute() && mustBeAbsolute)
        return std::nullopt;
    return tidy(absoluteOf(p));
}

fs::path homeFolder()
{
    if (auto home = folderFromEnv("HOME", false))
        return *home;
#if !defined(_WIN32)
    // Without HOME (a service, a stripped environment) the password database
    // still knows the user's home.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir)
        return tidy(absoluteOf(pw->pw_dir));
#endif
    return currentFolder();
}

fs::path userFolder(const char* overrideVar, const char* xdgVar, const fs::path& underHome)
{
    // The override names the folder itself, while the other two get the application folder added:
    // VELKORA_PROGRAM_DIR=/srv/v gives /srv/v, but XDG_DATA_HOME=/d gives /d/velkora. A relative
    // XDG value counts as unset and falls through to the home folder.
    if (auto own = folderFromEnv(overrideVar, false))
        return *own;
    if (auto xdg = folderFromEnv(xdgVar, true))
        return *xdg / kAppFolder;
    return homeFolder() / underHome / kAppFolder;
}

// Where p really leads: symbolic links of the parts that exist resolved, the
// rest normalised lexically.
fs::path resolved(const fs::path& p)
{
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    // When the links cannot be resolved, the comparison falls back to the lexical form.
    return tidy(ec ? p : c);
}

std::string quoted(const fs::path& p)
{
    return "\"" + p.string() + "\"";
}

}  // namespace

fs::path programFolder()
{
    return userFolder("VELKORA_PROGRAM_DIR", "XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path machineFolder()
{
    return userFolder("VELKORA_MACHINE_DIR", "XDG_CONFIG_HOME", ".config");
}

fs::path executableFolder()
{
#if defined(__linux__)
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute())
        return exe.parent_path();
#endif
    return currentFolder();
}

bool ensureFolder(const fs::path& folder, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error != nullptr)
            *error = std::move(reason);
        return false;
    };
    if (folder.empty())
        return fail("No folder was given.");

    // Say which file is in the way rather than the system's "File exists".
    std::error_code ec;
    fs::path partial;
    // Goes down from the root and stops at the first part that does not exist, since nothing below
    // it can be in the way.
    for (const fs::path& part : folder) {
        partial /= part;
        const fs::file_status st = fs::status(partial, ec);
        if (!fs::exists(st))
            break;
        if (!fs::is_directory(st))
            return fail("Cannot create the folder " + quoted(folder) + ": " + quoted(partial)
                        + " is a file, not a folder.");
    }

    fs::create_directories(folder, ec);
    // The error code is tested rather than the result, because create_directories also returns
    // false when the folder already exists.
    if (ec)
        return fail("Cannot create the folder " + quoted(folder) + ": " + ec.message() + ".");
    if (!fs::is_directory(folder, ec))
        return fail("Cannot create the folder " + quoted(folder) + ".");
    return true;
}

fs::path joinFolderFile(const fs::path& folder, std::string_view file)
{
    fs::path::string_type name = fs::path(file).native();
    std::size_t skip = 0;
    while (skip < name.size() && isSeparator(name[skip]))
        ++skip;
    // With its leading separators the name would count as absolute, and the path operator / would
    // drop the folder. Here "/data/" and "/a.txt" give "/data/a.txt".
    name.erase(0, skip);

    fs::path::string_type joined = folder.native();
    if (joined.empty())
        return fs::path(name);
    if (name.empty())
        return folder;
    // Doubled separators at the end shrink to one. The last is kept, so the root "/" joined with
    // "x" gives "/x".
    while (joined.size() > 1 && isSeparator(joined.back()) && isSeparator(joined[joined.size() - 2]))
        joined.pop_back();
    if (!isSeparator(joined.back()))
        joined += fs::path::preferred_separator;
    return fs::path(joined + name);
}

std::error_code copyIntoPlace(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and can replace the target in one step.
    const fs::path temporary = to.parent_path() / ("." + to.filename().string() + ".placing");
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temporary, to, ec);
    if (ec) {
        // A separate code keeps the clean-up from overwriting the error to be returned.
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return ec;
}

std::error_code moveFileReplacing(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    // Success returns here as well; only a move between file systems goes on to the copy.
    if (ec != std::errc::cross_device_link) return ec;
    ec = copyIntoPlace(from, to);
    // The source goes only after the copy stands. An error from this step means that the source
    // remains, with the copy already in place.
    if (!ec) fs::remove(from, ec);
    return ec;
}

bool isInside(const fs::path& folder, const fs::path& candidate)
{
    if (folder.empty() || candidate.empty())
        return false;
    const fs::path base = absoluteOf(folder);
    const fs::path outer = resolved(base);
    // An absolute candidate replaces base here; a relative one is under it.
    const fs::path inner = resolved(base / candidate);

    auto o = outer.begin();
    auto i = inner.begin();
    // Whole path elements are compared, not characters, so "/a/bc" is not inside "/a/b". A
    // candidate "../c" under "/a/b" resolves to "/a/c" and fails at the second name.
    for (; o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *o != *i)
            return false;
    }
    // Something must be left over: a candidate equal to the folder ends here together with it and
    // gives false.
    return i != inner.end();
}

namespace {

// A lock on `folder` held through the descriptor returned, or -1 when
// another process holds it (or the folder cannot be opened).
int lockFolder(const std::filesystem::path& folder)
{
    // Close-on-exec keeps a program started from this one from inheriting the descriptor, and with
    // it the lock.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::filesystem::path& parent, std::string_view prefix)
{
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes the unique name over the six X's in place, so the pattern must be a writable
    // string. On failure the path stays empty, which is what ok() tests.
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    lock_ = lockFolder(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    // The folder is removed while the lock is still held, so a clean-up running in another process
    // leaves it alone until it is gone.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    if (lock_ >= 0) ::close(lock_);
}

int removeAbandonedScratchFolders(const std::filesystem::path& parent, std::string_view prefix)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    // A parent that cannot be opened sets ec and ends the loop at once, giving 0.
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name mkdtemp gives: the prefix and six characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code sec;
        // symlink_status does not follow links, so a link with a matching name is passed over and
        // its target left untouched.
        if (it->symlink_status(sec).type() != fs::file_type::directory) continue;
        const int lock = lockFolder(it->path());
        if (lock < 0) continue;
        std::error_code rec;
        // Removal happens under the lock, so two clean-ups cannot work on the same folder at once.
        fs::remove_all(it->path(), rec);
        ::close(lock);
        if (!rec) ++removed;
    }
    return removed;
}

}  // namespace vlk::Folders
