// Where Velkora keeps its files.
//
// The old system kept its system tables, error log and work tables in the
// program's own folder (the EXE's folder) and its window settings in the
// per-machine folder C:\TORVAN. Velkora keeps the same two roles in the user's
// data and configuration folders, each overridable by an environment variable:
//
//   program folder  $VELKORA_PROGRAM_DIR, else $XDG_DATA_HOME/velkora,
//                   else $HOME/.local/share/velkora
//   machine folder  $VELKORA_MACHINE_DIR, else $XDG_CONFIG_HOME/velkora,
//                   else $HOME/.config/velkora
//
// The maintenance programs are found beside the running executable.
//
// Paths are native and kept as given: never upper-cased, no fixed length, no
// drive letter. Relative values of the VELKORA_* variables are made absolute
// against the current folder; relative XDG values are ignored, as the XDG base
// directory standard asks.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vlk::Folders {

std::filesystem::path programFolder();
std::filesystem::path machineFolder();
// The folder of the running executable; the current folder when it cannot be
// told.
std::filesystem::path executableFolder();

// Creates folder with its parents when missing. False, with a reason the user
// can read in *error, when it cannot (for example a file is in the way).
bool ensureFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// folder + separator + file, with exactly one separator between them however
// the folder ends or the file begins (the old system joined "folder\" + file).
// Only joins: whether the result stays inside folder is isInside's question.
std::filesystem::path joinFolderFile(const std::filesystem::path& folder, std::string_view file);

// Whether candidate lies strictly inside folder after lexical normalisation
// and, for the parts that exist, resolving symbolic links, so that names taken
// from files and archive entries never escape the folder meant for them. A
// relative candidate is taken relative to folder. The folder itself is not
// inside itself.
bool isInside(const std::filesystem::path& folder, const std::filesystem::path& candidate);

// Copies the file `from` into the place of `to` through a file written beside
// `to` and renamed over it, so that `to` is never seen half written and a
// file it replaces goes only as the copy takes its place; nothing is left
// beside `to` when it fails. `from` stays where it is.
std::error_code copyIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves the file `from` to `to`, replacing a file of that name there: a
// rename, and onto another file system (a USB stick, a network share) a copy
// written beside `to` and renamed into its place, `from` removed once the
// copy stands. A file `to` replaces goes only as the moved one takes its
// place, and `to` is never left half written. The error when the file could
// not be moved; `from` is then where it was.
std::error_code moveFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// A fresh folder made inside `parent` under a unique name beginning with
// `prefix`, removed with all it holds when the object goes; ok() is false when
// it could not be made. While the object stands its process holds a lock on
// the folder, which the system lets go of however the process ends.
class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& parent, std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

// Removes the folders ScratchFolder made in `parent` with `prefix` that no
// process holds any more: those of a run killed or stopped with the machine
// before it could remove them. One at work is left. The number removed.
int removeAbandonedScratchFolders(const std::filesystem::path& parent, std::string_view prefix);

}  // namespace vlk::Folders
