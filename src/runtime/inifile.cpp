/*
 * Keeps a settings file as a list of lines, each with its original text beside the section, key or
 * value parsed from it, so that lines nobody edits are written back with the text they were read
 * with. Loading fills the list, lookups scan it, edits change it and mark it modified, and saving
 * joins it again and replaces the file by a rename. Names match without regard to ASCII case, and
 * sections that repeat a name are read as one. A load that failed blocks saving, so a file that
 * could not be read is not overwritten. The two functions at the end do a whole load, and where
 * needed a save, for one entry.
 */
#include "runtime/inifile.h"

#include "runtime/textencoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vlk {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool isBlank(std::string_view s) { return trim(s).empty(); }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds A to Z only, so accented letters must match byte for byte.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool containsAny(std::string_view s, std::string_view chars)
{
    return s.find_first_of(chars) != std::string_view::npos;
}

bool hasOuterBlanks(std::string_view s)
{
    return !s.empty() && (kBlanks.find(s.front()) != std::string_view::npos
                          || kBlanks.find(s.back()) != std::string_view::npos);
}

// Gives the value the form parseLine would read back: one line without outer blanks. Each CR and
// LF becomes its own blank, so "a\r\nb" turns into "a", two blanks and "b". Bytes that are not
// valid UTF-8 are taken as Windows-1252.
std::string cleanValue(std::string_view value)
{
    std::string v = isValidUtf8(value) ? std::string(value) : utf8FromWindows1252(value);
    std::replace(v.begin(), v.end(), '\r', ' ');
    std::replace(v.begin(), v.end(), '\n', ' ');
    return std::string(trim(v));
}

bool readWholeFile(const fs::path& path, std::string& out)
{
    // Read in blocks: a character at a time costs more than the parse, and
    // the settings files are read each time a window opens.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0) out.append(block, static_cast<std::size_t>(in.gcount()));
    // The last block usually comes up short, which sets eof and fail although its bytes count;
    // only bad tells of a real read error.
    return !in.bad();
}

// write may take only part of the data or be interrupted by a signal, so this goes on with the
// rest until nothing is left.
bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens a new file next to `target` that no one else can have opened.
int createTemporary(const fs::path& target, fs::path& tmp)
{
    std::random_device random;
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x%08x", random(), random());
        tmp = dir / ("." + target.filename().string() + suffix);
        // O_EXCL makes open fail when the name exists, even as a symbolic link. Only that failure
        // earns another random name; any other error goes back to the caller as a negative
        // descriptor.
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

// A file that can't be read doesn't throw here; it leaves the list empty and loadFailed_ set.
IniFile::IniFile(fs::path path) : path_(std::move(path)) { reload(); }

// Accepts just the names that parseLine would give back unchanged: a "]" would end the header
// early, a line break would split it, and outer blanks would be trimmed away.
bool IniFile::isValidSectionName(std::string_view name)
{
    return !name.empty() && !hasOuterBlanks(name) && !containsAny(name, "]\r\n")
        && isValidUtf8(name);
}

// A leading ';' or '#' would turn the line into a comment and a leading '[' could make it a
// header, while '=' would cut the name short.
bool IniFile::isValidKeyName(std::string_view name)
{
    return !name.empty() && !hasOuterBlanks(name) && !containsAny(name, "=\r\n")
        && name.front() != ';' && name.front() != '#' && name.front() != '['
        && isValidUtf8(name);
}

// A line that is neither a header nor a key keeps its default kind and survives as text: comments,
// blanks, "[name" without a bracket, "=x" without a name. Text after the "]" is ignored, and only
// the first '=' splits, so "a = b=c" gives "a" and "b=c".
IniFile::Line IniFile::parseLine(std::string text, bool crlf)
{
    Line line;
    line.crlf = crlf;
    const std::string_view t = trim(text);
    if (t.starts_with('[')) {
        const auto close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = trim(t.substr(1, close - 1));
        }
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
        const auto eq = t.find('=');
        if (eq != std::string_view::npos && !trim(t.substr(0, eq)).empty()) {
            line.kind = Kind::Key;
            line.name = trim(t.substr(0, eq));
            line.value = trim(t.substr(eq + 1));
        }
    }
    // Moved last, because t is a view into text.
    line.text = std::move(text);
    return line;
}

bool IniFile::reload()
{
    lines_.clear();
    crlf_ = false;
    finalNewline_ = true;
    bom_ = false;
    loadFailed_ = false;
    modified_ = false;

    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    // Tested before ec, which may be set for a missing file too. No file counts as an empty one,
    // so a later save can create it.
    if (status.type() == fs::file_type::not_found) return true;
    std::string bytes;
    if (ec || status.type() != fs::file_type::regular || !readWholeFile(path_, bytes)) {
        loadFailed_ = true;
        return false;
    }

    bom_ = bytes.starts_with(kUtf8Bom);
    const std::string text = decodeExternalText(bytes);
    if (text.empty()) return true;

    // The first line's ending becomes the style for lines added later; each line read keeps its
    // own, so mixed files stay mixed.
    const auto firstNewline = text.find('\n');
    crlf_ = firstNewline != std::string::npos && firstNewline > 0 && text[firstNewline - 1] == '\r';
    finalNewline_ = text.back() == '\n';

    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        std::string raw = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A last line without a newline has no ending of its own and takes the file's style, which
        // shows once another line follows it.
        bool crlf = crlf_;
        if (end != std::string::npos) {
            crlf = !raw.empty() && raw.back() == '\r';
            if (crlf) raw.pop_back();
        }
        lines_.push_back(parseLine(std::move(raw), crlf));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// Gives each line the index of the header above it, a header its own index, and lines before the
// first header -1. The result holds only until lines_ gains or loses a line.
std::vector<std::ptrdiff_t> IniFile::owners() const
{
    std::vector<std::ptrdiff_t> owner(lines_.size(), -1);
    std::ptrdiff_t current = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) current = static_cast<std::ptrdiff_t>(i);
        owner[i] = current;
    }
    return owner;
}

// Compares the header's name rather than its index, which is what joins repeated sections. Keys
// above the first header belong to no section and are never found.
bool IniFile::inSection(const std::vector<std::ptrdiff_t>& owner, std::size_t line,
                        std::string_view section) const
{
    return owner[line] >= 0 && sameName(lines_[static_cast<std::size_t>(owner[line])].name, section);
}

// The first match in file order wins; a later duplicate stays hidden until the first is gone.
std::ptrdiff_t IniFile::findKeyLine(std::string_view section, std::string_view key) const
{
    const auto owner = owners();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key) && inSection(owner, i, section))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const
{
    const auto i = findKeyLine(section, key);
    if (i < 0) return std::nullopt;
    return lines_[static_cast<std::size_t>(i)].value;
}

// The default stands in for a missing key only; a key with nothing after its '=' reads as an empty
// string.
std::string IniFile::read(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const
{
    auto value = find(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

// Names come in file order, a repeated one once, in its first spelling.
std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind != Kind::Section) continue;
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return sameName(n, line.name); }))
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const
{
    const auto owner = owners();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Key || !inSection(owner, i, section)) continue;
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return sameName(n, line.name); }))
            names.push_back(line.name);
    }
    return names;
}

bool IniFile::hasSection(std::string_view section) const
{
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.kind == Kind::Section && sameName(line.name, section);
    });
}

// Both names are checked before anything changes, so a throw leaves the list as it was.
void IniFile::set(std::string_view section, std::string_view key, std::string_view value)
{
    if (!isValidSectionName(section))
        throw std::invalid_argument("settings file: bad section name \"" + std::string(section) + '"');
    if (!isValidKeyName(key))
        throw std::invalid_argument("settings file: bad key name \"" + std::string(key) + '"');
    std::string v = cleanValue(value);

    if (const auto at = findKeyLine(section, key); at >= 0) {
        Line& line = lines_[static_cast<std::size_t>(at)];
        // An equal value leaves the line's own spacing alone and the file unmodified, which spares
        // a save.
        if (line.value == v) return;
        // Rewrites the whole line with the key's spelling from the file: setting "size" to 9 on
        // "Size = 8" gives "Size=9".
        line.text = line.name + '=' + v;
        line.value = std::move(v);
        modified_ = true;
        return;
    }

    // A new key goes into the first section of that name, even if the name comes again further
    // down.
    const auto header = std::find_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.kind == Kind::Section && sameName(line.name, section);
    });
    Line entry{Kind::Key, std::string(key) + '=' + v, std::string(key), v, crlf_};
    if (header != lines_.end()) {
        // After the section's last key, so its trailing blank lines and any
        // comment that introduces the next section stay where they are.
        auto insertAt = header + 1;
        for (auto it = header + 1; it != lines_.end() && it->kind != Kind::Section; ++it) {
            if (it->kind == Kind::Key) insertAt = it + 1;
        }
        lines_.insert(insertAt, std::move(entry));
    } else {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines_.empty() && !isBlank(lines_.back().text)) lines_.push_back(Line{Kind::Other, {}, {}, {}, crlf_});
        lines_.push_back(Line{Kind::Section, '[' + std::string(section) + ']', std::string(section), {}, crlf_});
        lines_.push_back(std::move(entry));
    }
    modified_ = true;
}

// Drops every duplicate of the key, in repeated sections too; with just the first gone, find would
// return the next one's value.
void IniFile::remove(std::string_view section, std::string_view key)
{
    const auto owner = owners();
    std::vector<bool> drop(lines_.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        drop[i] = lines_[i].kind == Kind::Key && sameName(lines_[i].name, key) && inSection(owner, i, section);
        any = any || drop[i];
    }
    if (!any) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (drop[i]) continue;
        // The test avoids moving a line onto itself while nothing before it has been dropped.
        if (out != i) lines_[out] = std::move(lines_[i]);
        ++out;
    }
    lines_.resize(out);
    modified_ = true;
}

// Removes each section of that name from its header to its last key, with the blank lines right
// after. Comments behind the last key stay, as they may introduce the next section: from "[A]",
// "x=1", "", "; about B", "[B]" the first three lines go.
void IniFile::removeSection(std::string_view section)
{
    std::size_t i = 0;
    while (i < lines_.size()) {
        if (lines_[i].kind != Kind::Section || !sameName(lines_[i].name, section)) {
            ++i;
            continue;
        }
        std::size_t lastKey = i;
        std::size_t j = i + 1;
        for (; j < lines_.size() && lines_[j].kind != Kind::Section; ++j) {
            if (lines_[j].kind == Kind::Key) lastKey = j;
        }
        std::size_t end = lastKey + 1;
        while (end < j && isBlank(lines_[end].text)) ++end;
        // i stays put, since the line after the gap now stands there and may be another header of
        // the same name.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        modified_ = true;
    }
}

std::string IniFile::serialize() const
{
    std::string out;
    if (bom_) out += kUtf8Bom;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].text;
        // The last line gets an ending only if the file had one; an empty or new file counts as
        // having one.
        if (i + 1 < lines_.size() || finalNewline_) out += lines_[i].crlf ? "\r\n" : "\n";
    }
    return out;
}

// Writes a temporary file beside the target and renames it over the old one, so a reader finds
// either the old content or the new, never half of it. The same directory keeps both on one file
// system, which rename needs.
bool IniFile::save()
{
    if (loadFailed_) return false;
    const std::string data = serialize();

    // Through a symbolic link to the file it names, so the link stays a link.
    std::error_code ec;
    fs::path target = path_;
    if (fs::is_symlink(path_, ec)) {
        target = fs::weakly_canonical(path_, ec);
        if (ec) return false;
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Only a file that isn't there may be created; any other error from stat stops the save.
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(old.st_mode)) return false;
    // A settings file someone made read-only stays as it is.
    if (exists && ::access(target.c_str(), W_OK) != 0) return false;

    fs::path tmp;
    int fd = createTemporary(target, tmp);
    if (fd < 0) return false;
    // Closes the descriptor if still open and deletes the temporary file; up to the rename the
    // target is untouched.
    const auto fail = [&] {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };

    if (exists) {
        // Only root can hand the file back to its owner; others own it already.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) { /* keep ours */ }
        // Comes after fchown, which can clear the set-user and set-group bits. A new file skips
        // both and keeps the mode the umask gave it.
        if (::fchmod(fd, old.st_mode & 07777) != 0) return fail();
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an empty
    // file.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) return fail();
    const int closed = ::close(fd);
    // Marks the descriptor as gone, so that fail doesn't close it a second time.
    fd = -1;
    if (closed != 0) return fail();
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail();

    // Make the rename itself durable; the new file is complete either way.
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    modified_ = false;
    return true;
}

// Parses the whole file on each call, so several entries are cheaper from one IniFile. A missing
// or unreadable file yields the default.
std::string readIniEntry(const fs::path& path, std::string_view section, std::string_view key,
                         std::string_view defaultValue)
{
    return IniFile(path).read(section, key, defaultValue);
}

// No value removes the key, while an empty one writes "key=".
bool writeIniEntry(const fs::path& path, std::string_view section, std::string_view key,
                   std::optional<std::string_view> value)
{
    // Bad names are turned away here, so set doesn't throw for them.
    if (!IniFile::isValidSectionName(section) || !IniFile::isValidKeyName(key)) return false;
    IniFile ini(path);
    if (ini.loadFailed()) return false;
    if (value) {
        ini.set(section, key, *value);
    } else {
        ini.remove(section, key);
    }
    // True also when nothing had to change; the file isn't touched then.
    return !ini.isModified() || ini.save();
}

}  // namespace vlk
