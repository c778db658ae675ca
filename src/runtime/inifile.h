// Settings files in the classic INI format: [Section] headers and one
// key=value per line.
//
// The file is edited in place: lines that a change does not touch (comments,
// blank lines, other sections, odd spacing, lines before the first header)
// are written back as they were. Section and key names match without regard
// to ASCII case, and a name keeps the spelling it was first written with.
// Where a key appears twice in a section the first one counts; a section
// whose header appears twice is read as one section.
//
// Files are read as UTF-8 (with or without a byte-order mark) or, failing
// that, as Windows-1252, with LF or CRLF line ends; they are written as UTF-8
// with the line ends they had (CRLF or LF; LF for a new file).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

class IniFile {
public:
    // Loads the file if it exists; a missing file reads as empty.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // Reads the file again, dropping unsaved changes. False when the file
    // exists but could not be read; the object is then empty and save()
    // refuses, so an unreadable file is never overwritten with a stub.
    bool reload();

    // Values are trimmed of surrounding blanks and otherwise kept as written
    // (no unquoting): everything after the first '=' is the value.
    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue = {}) const;
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    // Names in file order, each once, in their first spelling.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    bool hasSection(std::string_view section) const;

    // Changes the first line of the key, or adds the key after the last key
    // of the section (a new section goes at the end). Setting the value a key
    // already has leaves its line untouched. Line breaks in the value become
    // blanks, surrounding blanks are dropped, and bytes that are not UTF-8 are
    // taken as Windows-1252, so what is written always reads back. Throws
    // std::invalid_argument for a name that could not be read back (see
    // isValidSectionName / isValidKeyName).
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in the section.
    void remove(std::string_view section, std::string_view key);
    // Removes the section's headers and keys; comments and blank lines that
    // follow its last key stay, as they may introduce the next section.
    void removeSection(std::string_view section);

    // Changes made since the last load or save.
    bool isModified() const { return modified_; }
    // The file exists but could not be read (see reload()).
    bool loadFailed() const { return loadFailed_; }

    // Writes the file atomically (temporary file in the same folder, synced,
    // renamed over the old one), keeping the old file's permission bits. A
    // missing folder is not created. On failure the old file is untouched,
    // no temporary file is left, and the result is false.
    bool save();

    // The exact bytes save() would write.
    std::string serialize() const;

    static bool isValidSectionName(std::string_view name);
    static bool isValidKeyName(std::string_view name);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        std::string text;    // the line as it stands in the file, without its line end
        std::string name;    // trimmed section or key name
        std::string value;   // trimmed value of a key line
        bool crlf = false;   // the line end that follows it
    };

    static Line parseLine(std::string text, bool crlf);
    // The section each line belongs to: the index of its header, or -1.
    std::vector<std::ptrdiff_t> owners() const;
    bool inSection(const std::vector<std::ptrdiff_t>& owner, std::size_t line,
                   std::string_view section) const;
    std::ptrdiff_t findKeyLine(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
    bool crlf_ = false;          // line end for new lines
    bool finalNewline_ = true;   // whether the last line ends with a line end
    bool bom_ = false;
    bool loadFailed_ = false;
    bool modified_ = false;
};

// One read or write, as the old platform's entry functions did it: the file
// is read afresh each time and, for a write, saved at once. A write with no
// value removes the key; removing from a missing file does not create it.
// A failed write returns false (the caller may log it; the user is not told,
// and the next read returns the default).
std::string readIniEntry(const std::filesystem::path& path, std::string_view section,
                         std::string_view key, std::string_view defaultValue = {});
bool writeIniEntry(const std::filesystem::path& path, std::string_view section,
                   std::string_view key, std::optional<std::string_view> value);

}  // namespace vlk
